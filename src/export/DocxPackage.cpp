/*
 * Builds the constant XML parts of a Word package as strings: styles, numbering, font table,
 * settings, content types, relationships, and the text before and after the document body. Small
 * helpers make property fragments, `styleTable` and `latentStyles` combine them into tables, and
 * the `build...` functions write those out. `stylesXml` is made anew on each call because style
 * names follow the chosen language; the other part functions keep their first result in a static.
 * The parts refer to each other by id and name, so style ids, numbering ids, relationship ids,
 * font families and part names have to be changed together.
 */
#include "export/DocxPackage.h"

#include "export/DocxParagraph.h"
#include "settings/PreferenceManager.h"

#include <string_view>

namespace docx {

namespace {

// A compile-time constant, so it is ready when the strings at namespace scope below are
// initialised from it. XML allows nothing before the declaration, so it has to stand first in each
// part.
constexpr std::string_view DECLARATION =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
constexpr std::string_view W_NS = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr std::string_view R_NS =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view REL_NS = "http://schemas.openxmlformats.org/package/2006/relationships";

// Ends the declaration with a bare line feed. Parts whose lines end in CRLF start from
// `DECLARATION` itself and add their own line end.
std::string header()
{
    // Appended in place: GCC 12 misreads the temporary of `string + "\n"` here at -O2.
    std::string declaration(DECLARATION);
    declaration += '\n';
    return declaration;
}

/// The lines joined by `end`, each line ended by it.
std::string lines(std::initializer_list<std::string> parts, const char* end)
{
    std::string out;
    for (const std::string& part : parts) {
        out += part;
        out += end;
    }
    return out;
}

// `type` is just the last word of the type address, so this serves the office document
// relationships alone; `packageRelsXml` writes the one for the core properties by hand. The target
// is relative to the folder of the part that owns the relationship. Nothing is escaped here.
std::string relationship(const std::string& id, const std::string& type, const std::string& target)
{
    return "<Relationship Id=\"" + id +
           "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + type +
           "\" Target=\"" + target + "\"/>";
}

// Styles ------------------------------------------------------------------------------------

std::string border(const char* sides, int size, int space, const std::string& colour,
                   const std::string& theme = {})
{
    // Walks the sides in the order the schema demands and looks each one up in `sides`, whose own
    // order therefore does not matter. "top bottom" skips left and right and gives two lines.
    std::string out = "<w:pBdr>";
    for (const char* side : {"top", "left", "bottom", "right"}) {
        if (std::string_view(sides).find(side) == std::string_view::npos) {
            continue;
        }
        // Word counts the line width in eighths of a point and the space in whole points, so size
        // 6 is a line of 0.75 pt.
        out += std::string("<w:") + side + " w:val=\"single\" w:sz=\"" + std::to_string(size) +
               "\" w:space=\"" + std::to_string(space) + "\" w:color=\"" + colour + "\"" +
               (theme.empty() ? "" : " w:themeColor=\"" + theme + "\"") + "/>";
    }
    return out + "</w:pBdr>";
}

// Given the colour of the paragraph's shading, the lines vanish in it and the space merely widens
// the coloured box. `q7Label` passes black and so gets a visible frame.
std::string allBorder(const std::string& colour, int space = 8)
{
    return border("top left bottom right", 1, space, colour);
}

std::string shade(const std::string& fill)
{
    // The "clear" pattern draws nothing over the background, so `fill` alone decides the colour.
    return "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"" + fill + "\"/>";
}

std::string spacing(const std::string& attributes)
{
    // Takes finished attributes, so that a style names just the values it sets; the others come
    // from its base style or the document defaults.
    return "<w:spacing " + attributes + "/>";
}

// Word counts font sizes in half points, so `size(18)` is 9 pt. The second element repeats the
// size for complex scripts, which would otherwise keep the inherited one.
std::string size(int halfPoints)
{
    const std::string v = std::to_string(halfPoints);
    return "<w:sz w:val=\"" + v + "\"/><w:szCs w:val=\"" + v + "\"/>";
}

std::string font(const std::string& name)
{
    // Sets the font for Latin text only; East Asian and complex scripts keep the theme fonts of
    // the document defaults.
    return "<w:rFonts w:ascii=\"" + name + "\" w:hAnsi=\"" + name + "\"/>";
}

// These constants are initialised at run time in the order they are written, so each one must
// stand below the helpers' constants it uses and above its own users.
const std::string MAVEN = font("Maven Pro");
const std::string RIGHT = "<w:jc w:val=\"right\"/>";
const std::string CENTRE = "<w:jc w:val=\"center\"/>";
const std::string KEEP = "<w:keepNext/>";
// Spacing is in twentieths of a point: 160 leaves 8 pt after the line, and the tight form below 4
// pt. A line value of 240 with the "auto" rule is single spacing.
const std::string META_SPACING = spacing("w:before=\"0\" w:after=\"160\" w:line=\"240\" "
                                         "w:lineRule=\"auto\"");
const std::string TIGHT_META_SPACING = spacing("w:before=\"0\" w:after=\"80\" w:line=\"240\" "
                                               "w:lineRule=\"auto\"");

// `styleTable` fills this by position, so moving or inserting a field shifts the values of each
// row without a compile error where the types agree.
struct Style {
    const char* type;
    std::string id;
    std::string name;
    std::string basedOn;
    /// w:next and w:link, already written.
    std::string links;
    std::string pPr;
    std::string rPr;
    // Left out in the table rows of ordinary styles; the first two rows set it, one for paragraphs
    // and one for characters, since each type has a single default.
    bool isDefault = false;
};

// Writes the elements in the sequence the schema fixes: name, base, links, priority, quick-format
// flag, then paragraph and run properties. Empty parts are left out rather than written as empty
// elements.
std::string styleXml(const Style& s)
{
    std::string out = std::string("<w:style w:type=\"") + s.type + "\"" +
                      (s.isDefault ? " w:default=\"1\"" : "") + " w:styleId=\"" + s.id + "\">";
    // The name is inserted as it stands, so it has to be escaped already, which `name` does for
    // the translated ones.
    out += "<w:name w:val=\"" + s.name + "\"/>";
    if (!s.basedOn.empty()) {
        out += "<w:basedOn w:val=\"" + s.basedOn + "\"/>";
    }
    // Holds the following style before the linked one when both are given, as the schema orders
    // them; the row for `q7berschrift4` shows the pattern.
    out += s.links;
    out += s.isDefault ? "<w:uiPriority w:val=\"1\"/>" : "";
    out += "<w:qFormat/>";
    if (!s.pPr.empty()) {
        out += "<w:pPr>" + s.pPr + "</w:pPr>";
    }
    if (!s.rPr.empty()) {
        out += "<w:rPr>" + s.rPr + "</w:rPr>";
    }
    return out + "</w:style>";
}

// Links a paragraph style with its character style. Both rows must name each other, as
// `q7Standard` and `q7StandardZchn` do.
std::string link(const std::string& id)
{
    return "<w:link w:val=\"" + id + "\"/>";
}

// Used by the heading's paragraph style and by its linked character style, so the two look alike
// whichever one is applied. The letter spacing of 30 is 1.5 pt, and the size of 72 is 36 pt.
const std::string H1_RPR = "<w:caps/><w:color w:val=\"44546A\" w:themeColor=\"text2\"/>"
                           "<w:spacing w:val=\"30\"/>" +
                           size(72);
// The levels step down from 36 pt to 20, 16 and 13 pt. The theme attributes take precedence where
// a theme is present; the plain colour value serves otherwise.
const std::string H2_RPR =
    "<w:color w:val=\"1F4E79\" w:themeColor=\"accent1\" w:themeShade=\"80\"/>" + size(40);
const std::string H3_RPR = size(32);
const std::string H4_RPR = "<w:i/><w:iCs/><w:color w:val=\"000000\"/>" + size(26);

/// The text of a style name key in the chosen language; the key itself before the language is
/// set.
std::string styleText(const char* key)
{
    // An empty translation falls back to the key as well, so a style is not left without words in
    // its name.
    const wxString text = languagePrefs != nullptr ? languagePrefs->GetPref(key) : wxString();
    return text.empty() ? std::string(key) : text.utf8_string();
}

/// The name key's text with its one placeholder ("%s" or "%d") replaced by `value`.
std::string filled(const char* key, const std::string& value)
{
    // Cuts two characters at the first percent sign: "Heading %d" with "2" gives "Heading 2". The
    // inserted value is not searched again, so a percent sign inside it does no harm. A text with
    // no percent sign, or with one as its last character, comes back unchanged.
    std::string text = styleText(key);
    const std::size_t at = text.find('%');
    if (at != std::string::npos && at + 1 < text.size()) {
        text.replace(at, 2, value);
    }
    return text;
}

std::string mono(const char* key)
{
    // Takes a key and looks it up itself, whereas `indented` and `character` take finished words
    // and can therefore be wrapped around other results, as in `character(heading(1))`.
    return filled("EXPORT_DOCX_STYLE_MONO_OF", styleText(key));
}

std::string indented(const std::string& name)
{
    return filled("EXPORT_DOCX_STYLE_INDENTED", name);
}

std::string character(const std::string& name)
{
    return filled("EXPORT_DOCX_STYLE_CHARACTER", name);
}

std::string heading(int level)
{
    // The number is passed as text, because `filled` replaces the placeholder without regard to
    // its letter.
    return filled("EXPORT_DOCX_STYLE_HEADING", std::to_string(level));
}

/// A style's shown name, "q7 " and the words, ready for an attribute.
std::string name(const std::string& words)
{
    // Escapes once, as the last step and over the whole name. Escaping the pieces earlier would
    // turn their ampersands into doubly escaped text.
    return DocxParagraph::escapeText("q7 " + words);
}

/// The styles with their names in the chosen language; the ids stay the same in every language.
std::vector<Style> styleTable()
{
    // The impulse styles derive from the comment styles and would inherit their yellow, so they
    // state their own fill, and the non-mono ones their border too. The line spacing they leave
    // out is still inherited.
    const std::string comment = shade("FFFFCE");
    const std::string impulse = shade("CBDEF3");
    // The ids are the contract with the exporters, which name them as plain strings; renaming one
    // here makes Word fall back to the default style there. Within the paragraph properties the
    // fragments follow the schema order: keep with next, page break, numbering, border, shading,
    // spacing, indent, alignment. A new fragment has to be inserted at its place in that order,
    // not simply appended.
    return {
        {"paragraph", "Standard", "Normal", "", "", "", "", true},
        {"character", "Absatz-Standardschriftart", "Default Paragraph Font", "", "", "", "", true},
        {"paragraph", "q7Standard", name(styleText("EXPORT_DOCX_STYLE_STANDARD")), "Standard",
         link("q7StandardZchn"), "", MAVEN},
        {"paragraph", "q7Mono", name(styleText("EXPORT_DOCX_STYLE_MONO")), "Standard", "",
         "<w:ind w:right=\"170\"/>", font("Hack") + size(24)},
        {"paragraph", "q7Kommentar", name(styleText("EXPORT_DOCX_STYLE_COMMENT")), "q7Standard",
         link("q7KommentarZchn"),
         allBorder("FFFFCE") + comment + spacing("w:line=\"300\" w:lineRule=\"auto\""), ""},
        {"paragraph", "q7MonoKommentar", name(mono("EXPORT_DOCX_STYLE_COMMENT")), "q7Mono", "",
         comment + spacing("w:line=\"300\" w:lineRule=\"auto\""), ""},
        {"paragraph", "q7Memo", name(styleText("EXPORT_DOCX_STYLE_MEMO")), "q7Kommentar",
         link("q7MemoZchn"), "<w:ind w:left=\"567\"/>", ""},
        {"paragraph", "q7MonoMemo", name(mono("EXPORT_DOCX_STYLE_MEMO")), "q7MonoKommentar", "",
         "<w:ind w:left=\"720\"/>", ""},
        {"paragraph", "q7AICommentMemo", name(styleText("EXPORT_DOCX_STYLE_AI_PASSAGE_MEMO")),
         "q7Memo", "", allBorder("FFFFCE") + comment, ""},
        {"paragraph", "q7MonoAICommentMemo", name(mono("EXPORT_DOCX_STYLE_AI_PASSAGE_MEMO")),
         "q7MonoMemo", "", allBorder("FFFFCE") + comment, ""},
        {"paragraph", "q7AIImpulse", name(styleText("EXPORT_DOCX_STYLE_AI_IMPULSE")), "q7Kommentar",
         "", allBorder("CBDEF3") + impulse, ""},
        {"paragraph", "q7MonoAIImpulse", name(mono("EXPORT_DOCX_STYLE_AI_IMPULSE")),
         "q7MonoKommentar", "", impulse, ""},
        {"paragraph", "q7AIImpulseIndented",
         name(indented(styleText("EXPORT_DOCX_STYLE_AI_IMPULSE"))), "q7AIImpulse", "",
         "<w:ind w:left=\"540\"/>", ""},
        {"paragraph", "q7AIImpulseMeta", name(styleText("EXPORT_DOCX_STYLE_AI_IMPULSE_SOURCE")),
         "q7AIImpulse", "", allBorder("CBDEF3") + impulse + TIGHT_META_SPACING + RIGHT, size(18)},
        {"paragraph", "q7AIImpulseMetaIndented",
         name(indented(styleText("EXPORT_DOCX_STYLE_AI_IMPULSE_SOURCE"))), "q7AIImpulseMeta", "",
         allBorder("CBDEF3") + impulse + TIGHT_META_SPACING + "<w:ind w:left=\"540\"/>" + RIGHT,
         size(18)},
        {"character", "q7AIImpulseMetaChar",
         name(character(styleText("EXPORT_DOCX_STYLE_AI_IMPULSE_SOURCE"))), "q7KommentarZchn", "",
         "", MAVEN + size(18) + impulse},
        {"paragraph", "q7AIImpulseSourceMeta",
         name(styleText("EXPORT_DOCX_STYLE_AI_IMPULSE_REFERENCE")), "q7Standard", "",
         META_SPACING + RIGHT, size(18)},
        {"paragraph", "q7AIImpulseSourceMetaIndented",
         name(indented(styleText("EXPORT_DOCX_STYLE_AI_IMPULSE_REFERENCE"))),
         "q7AIImpulseSourceMeta", "", META_SPACING + "<w:ind w:left=\"540\"/>" + RIGHT, ""},
        {"character", "q7AIImpulseSourceMetaChar",
         name(character(styleText("EXPORT_DOCX_STYLE_AI_IMPULSE_REFERENCE"))), "q7StandardZchn", "",
         "", MAVEN + size(18)},
        {"paragraph", "q7MemoMeta", name(styleText("EXPORT_DOCX_STYLE_MEMO_SOURCE")), "q7Standard",
         "", META_SPACING + RIGHT, size(18)},
        {"paragraph", "q7MemoMetaIndented",
         name(indented(styleText("EXPORT_DOCX_STYLE_MEMO_SOURCE"))), "q7MemoMeta", "",
         META_SPACING + "<w:ind w:left=\"567\"/>" + RIGHT, size(18)},
        {"character", "q7MemoMetaChar", name(character(styleText("EXPORT_DOCX_STYLE_MEMO_SOURCE"))),
         "q7StandardZchn", "", "", MAVEN + size(18)},
        {"paragraph", "q7AIDialogSource", name(styleText("EXPORT_DOCX_STYLE_AI_DIALOG_SOURCE")),
         "q7Standard", "", allBorder("CBDEF3") + impulse, ""},
        {"paragraph", "q7AIDialogSourceMeta",
         name(styleText("EXPORT_DOCX_STYLE_AI_DIALOG_SOURCE_REFERENCE")), "q7AIDialogSource", "",
         allBorder("CBDEF3") + impulse + TIGHT_META_SPACING + RIGHT, size(18)},
        {"paragraph", "q7AIDialogChatSourceMeta",
         name(styleText("EXPORT_DOCX_STYLE_AI_DIALOG_CHAT_REFERENCE")), "q7Standard", "",
         TIGHT_META_SPACING + RIGHT, size(18)},
        {"paragraph", "q7AIDocumentationReference",
         name(styleText("EXPORT_DOCX_STYLE_AI_DOCUMENTATION_REFERENCE")), "q7Standard", "", RIGHT,
         size(18)},
        {"paragraph", "q7berschrift1", name(heading(1)), "q7Standard", link("q7berschrift1Zchn"),
         KEEP + "<w:pageBreakBefore/>" + border("top bottom", 6, 8, "A5A5A5", "accent3") +
             spacing("w:after=\"400\" w:line=\"240\" w:lineRule=\"auto\"") + CENTRE,
         H1_RPR},
        {"paragraph", "q7berschrift2", name(heading(2)), "q7Standard", link("q7berschrift2Zchn"),
         KEEP + spacing("w:before=\"320\" w:after=\"80\" w:line=\"240\" w:lineRule=\"auto\"") +
             CENTRE,
         H2_RPR},
        {"paragraph", "q7berschrift3", name(heading(3)), "q7Standard", link("q7berschrift3Zchn"),
         KEEP + spacing("w:before=\"240\" w:after=\"40\" w:line=\"240\" w:lineRule=\"auto\"") +
             CENTRE,
         H3_RPR},
        {"paragraph", "q7berschrift4", name(heading(4)), "q7Standard",
         "<w:next w:val=\"q7Standard\"/>" + link("q7berschrift4Zchn"),
         KEEP + spacing("w:before=\"160\"") + CENTRE, H4_RPR},
        {"paragraph", "q7Label", name(styleText("EXPORT_DOCX_STYLE_LABEL")), "q7Standard", "",
         allBorder("000000", 6) + shade("FFFFFF") + spacing("w:before=\"0\" w:after=\"0\""), ""},
        {"paragraph", "q7Codesystem", name(styleText("EXPORT_DOCX_STYLE_CODE_SYSTEM")), "q7Label",
         "", "", ""},
        {"paragraph", "q7CodesystemGap", name(styleText("EXPORT_DOCX_STYLE_CODE_SYSTEM_GAP")), "",
         "", spacing("w:before=\"0\" w:after=\"10\" w:line=\"0\" w:lineRule=\"exact\""), size(6)},
        {"paragraph", "q7Auswahl", name(styleText("EXPORT_DOCX_STYLE_SELECTION")), "q7Standard",
         link("q7AuswahlZchn"),
         "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"7\"/></w:numPr>"
         "<w:ind w:left=\"357\" w:hanging=\"357\"/>",
         ""},
        {"character", "q7AIWordChar", name(styleText("EXPORT_DOCX_STYLE_AI_WORD")),
         "q7StandardZchn", "", "", "<w:color w:val=\"0080C0\"/>"},
        {"character", "q7AIEmphasisChar", name(styleText("EXPORT_DOCX_STYLE_AI_EMPHASIS")),
         "q7StandardZchn", "", "", "<w:color w:val=\"0080C0\"/>"},
        {"character", "q7Quelltext", name(styleText("EXPORT_DOCX_STYLE_SOURCE_TEXT")),
         "Absatz-Standardschriftart", "", "", "<w:i/><w:iCs/>"},
        {"character", "q7StandardZchn", name(character(styleText("EXPORT_DOCX_STYLE_STANDARD"))),
         "Absatz-Standardschriftart", link("q7Standard"), "", MAVEN},
        {"character", "q7KommentarZchn", name(character(styleText("EXPORT_DOCX_STYLE_COMMENT"))),
         "q7StandardZchn", link("q7Kommentar"), "", MAVEN + comment},
        {"character", "q7MemoZchn", name(character(styleText("EXPORT_DOCX_STYLE_MEMO"))),
         "q7KommentarZchn", link("q7Memo"), "", MAVEN + comment},
        {"character", "q7AuswahlZchn", name(character(styleText("EXPORT_DOCX_STYLE_SELECTION"))),
         "q7StandardZchn", link("q7Auswahl"), "", MAVEN},
        {"character", "q7berschrift1Zchn", name(character(heading(1))), "q7StandardZchn",
         link("q7berschrift1"), "", H1_RPR},
        {"character", "q7berschrift2Zchn", name(character(heading(2))), "q7StandardZchn",
         link("q7berschrift2"), "", H2_RPR},
        {"character", "q7berschrift3Zchn", name(character(heading(3))), "q7StandardZchn",
         link("q7berschrift3"), "", H3_RPR},
        {"character", "q7berschrift4Zchn", name(character(heading(4))), "q7StandardZchn",
         link("q7berschrift4"), "", H4_RPR},
    };
}

// One entry of the latent-style list. `hidden` means hidden until the style is used, and `quick`
// puts it into the gallery of quick styles.
struct Latent {
    std::string name;
    int priority;
    bool hidden;
    bool quick;
};

/// The word processor's built-in styles, named in the latent-style list so that they keep
/// their usual priority and visibility.
std::vector<Latent> latentStyles()
{
    std::vector<Latent> out;
    // The one place where entries are made; `numbered` goes through it too, so the field order of
    // `Latent` matters only here.
    const auto add = [&](const std::string& name, int priority, bool hidden, bool quick) {
        out.push_back({name, priority, hidden, quick});
    };
    // Both ends are included: "toc" from 1 to 9 adds "toc 1" up to "toc 9". Such entries never get
    // the quick flag.
    const auto numbered = [&](const std::string& stem, int from, int to, int priority,
                              bool hidden) {
        for (int i = from; i <= to; ++i) {
            add(stem + " " + std::to_string(i), priority, hidden, false);
        }
    };
    add("Normal", 0, false, true);
    add("heading 1", 9, false, true);
    // Levels 2 to 9 are hidden until used, unlike level 1, which is why that one stands apart.
    for (int i = 2; i <= 9; ++i) {
        add("heading " + std::to_string(i), 9, true, true);
    }
    numbered("index", 1, 9, 99, true);
    numbered("toc", 1, 9, 39, true);
    // The loop variable hides the helper `name` here, so no "q7 " is put in front and nothing is
    // escaped. Word recognises its built-in styles by these exact names, and none of them holds a
    // character that needs escaping.
    for (const char* name : {"Normal Indent", "footnote text", "annotation text", "header",
                             "footer", "index heading"}) {
        add(name, 99, true, false);
    }
    add("caption", 35, true, true);
    for (const char* name :
         {"table of figures", "envelope address", "envelope return", "footnote reference",
          "annotation reference", "line number", "page number", "endnote reference", "endnote text",
          "table of authorities", "macro", "toa heading", "List", "List Bullet", "List Number"}) {
        add(name, 99, true, false);
    }
    // Starts at 2 because the first style of each of these families has no number and was added by
    // the loop above.
    numbered("List", 2, 5, 99, true);
    numbered("List Bullet", 2, 5, 99, true);
    numbered("List Number", 2, 5, 99, true);
    add("Title", 10, false, true);
    add("Closing", 99, true, false);
    add("Signature", 99, true, false);
    add("Default Paragraph Font", 1, true, false);
    add("Body Text", 99, true, false);
    add("Body Text Indent", 99, true, false);
    add("List Continue", 99, true, false);
    numbered("List Continue", 2, 5, 99, true);
    add("Message Header", 99, true, false);
    add("Subtitle", 11, false, true);
    for (const char* name :
         {"Salutation", "Date", "Body Text First Indent", "Body Text First Indent 2",
          "Note Heading", "Body Text 2", "Body Text 3", "Body Text Indent 2", "Body Text Indent 3",
          "Block Text", "Hyperlink", "FollowedHyperlink"}) {
        add(name, 99, true, false);
    }
    add("Strong", 22, false, true);
    add("Emphasis", 20, false, true);
    for (const char* name :
         {"Document Map", "Plain Text", "E-mail Signature", "HTML Top of Form",
          "HTML Bottom of Form", "Normal (Web)", "HTML Acronym", "HTML Address", "HTML Cite",
          "HTML Code", "HTML Definition", "HTML Keyboard", "HTML Preformatted", "HTML Sample",
          "HTML Typewriter", "HTML Variable", "Normal Table", "annotation subject", "No List"}) {
        add(name, 99, true, false);
    }
    numbered("Outline List", 1, 3, 99, true);
    numbered("Table Simple", 1, 3, 99, true);
    numbered("Table Classic", 1, 4, 99, true);
    numbered("Table Colorful", 1, 3, 99, true);
    numbered("Table Columns", 1, 5, 99, true);
    numbered("Table Grid", 1, 8, 99, true);
    numbered("Table List", 1, 8, 99, true);
    numbered("Table 3D effects", 1, 3, 99, true);
    for (const char* name : {"Table Contemporary", "Table Elegant", "Table Professional"}) {
        add(name, 99, true, false);
    }
    numbered("Table Subtle", 1, 2, 99, true);
    numbered("Table Web", 1, 3, 99, true);
    add("Balloon Text", 99, true, false);
    add("Table Grid", 39, false, false);
    add("Table Theme", 99, true, false);
    add("Placeholder Text", 99, true, false);
    add("No Spacing", 1, false, true);
    // Fourteen table styles with the priorities 60 to 73; each accent repeats the whole set with
    // the same priorities.
    const std::vector<std::pair<std::string, int>> tables = {
        {"Light Shading", 60},    {"Light List", 61},       {"Light Grid", 62},
        {"Medium Shading 1", 63}, {"Medium Shading 2", 64}, {"Medium List 1", 65},
        {"Medium List 2", 66},    {"Medium Grid 1", 67},    {"Medium Grid 2", 68},
        {"Medium Grid 3", 69},    {"Dark List", 70},        {"Colorful Shading", 71},
        {"Colorful List", 72},    {"Colorful Grid", 73}};
    // Accent 0 is the plain form without a suffix, so the seven rounds give "Light List", then
    // "Light List Accent 1" and so on to "Light List Accent 6".
    for (int accent = 0; accent <= 6; ++accent) {
        const std::string suffix = accent == 0 ? "" : " Accent " + std::to_string(accent);
        for (const auto& [name, priority] : tables) {
            add(name + suffix, priority, false, false);
        }
        // Met in a single round, so these four names are added once, between the groups of accent
        // 1 and accent 2.
        if (accent == 1) {
            add("Revision", 99, true, false);
            add("List Paragraph", 34, false, true);
            add("Quote", 29, false, true);
            add("Intense Quote", 30, false, true);
        }
    }
    add("Subtle Emphasis", 19, false, true);
    add("Intense Emphasis", 21, false, true);
    add("Subtle Reference", 31, false, true);
    add("Intense Reference", 32, false, true);
    add("Book Title", 33, false, true);
    add("Bibliography", 37, true, false);
    add("TOC Heading", 39, true, true);
    for (int i = 1; i <= 5; ++i) {
        // Gives "Plain Table 1" priority 41 and "Plain Table 5" priority 45, right after the 40 of
        // "Grid Table Light".
        add("Plain Table " + std::to_string(i), 40 + i, false, false);
    }
    add("Grid Table Light", 40, false, false);
    for (const char* family : {"Grid Table", "List Table"}) {
        for (int accent = 0; accent <= 6; ++accent) {
            const std::string suffix = accent == 0 ? "" : " Accent " + std::to_string(accent);
            const char* kinds[] = {" 1 Light", " 2",          " 3",         " 4",
                                   " 5 Dark",  " 6 Colorful", " 7 Colorful"};
            // The limit has to match the number of `kinds`. The priority grows with the kind and
            // ignores family and accent: "List Table 5 Dark Accent 2" has k = 4 and gets 50.
            for (int k = 0; k < 7; ++k) {
                add(std::string(family) + kinds[k] + suffix, 46 + k, false, false);
            }
        }
    }
    return out;
}

std::string buildStyles()
{
    std::string out = header();
    // Each prefix listed in `mc:Ignorable` has to be declared on the same element, otherwise Word
    // rejects the part. The list lets readers that do not know these extensions skip them.
    out += "<w:styles xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
           "xmlns:r=\"" +
           std::string(R_NS) + "\" xmlns:w=\"" + std::string(W_NS) +
           "\" xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
           "xmlns:w15=\"http://schemas.microsoft.com/office/word/2012/wordml\" "
           "mc:Ignorable=\"w14 w15\">\n";
    // What a style does not set comes from here: 11 pt type, 8 pt after a paragraph, and a line
    // height of 259/240, about 1.08 lines. A change therefore reaches the styles that leave these
    // values open.
    out += "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:asciiTheme=\"minorHAnsi\" "
           "w:eastAsiaTheme=\"minorHAnsi\" w:hAnsiTheme=\"minorHAnsi\" w:cstheme=\"minorBidi\"/>" +
           size(22) +
           "<w:lang w:val=\"de-DE\" w:eastAsia=\"en-US\" w:bidi=\"ar-SA\"/></w:rPr></w:rPrDefault>"
           "<w:pPrDefault><w:pPr><w:spacing w:after=\"160\" w:line=\"259\" "
           "w:lineRule=\"auto\"/></w:pPr></w:pPrDefault></w:docDefaults>\n";
    // Collected first, because the number of entries is written into the opening tag ahead of
    // them.
    const std::vector<Latent> latent = latentStyles();
    out += "<w:latentStyles w:defLockedState=\"0\" w:defUIPriority=\"99\" w:defSemiHidden=\"0\" "
           "w:defUnhideWhenUsed=\"0\" w:defQFormat=\"0\" w:count=\"" +
           std::to_string(latent.size()) + "\">\n";
    for (const Latent& l : latent) {
        out += "<w:lsdException w:name=\"" + l.name + "\"";
        // 99 is the default declared in the opening tag above, so it is left out here. If that
        // default changes, this comparison has to change with it.
        if (l.priority != 99) {
            out += " w:uiPriority=\"" + std::to_string(l.priority) + "\"";
        }
        // Both attributes belong together: the first hides the style, the second lets it appear
        // once it is used. "toc 3", for example, is written with priority 39 and this pair.
        if (l.hidden) {
            out += " w:semiHidden=\"1\" w:unhideWhenUsed=\"1\"";
        }
        if (l.quick) {
            out += " w:qFormat=\"1\"";
        }
        out += "/>\n";
    }
    out += "</w:latentStyles>\n";
    // The real styles have to follow the latent list, which in turn follows the document defaults;
    // the schema fixes that sequence.
    for (const Style& style : styleTable()) {
        out += styleXml(style) + "\n";
    }
    // The table and numbering defaults that every document carries.
    out += "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"NormaleTabelle\">"
           "<w:name w:val=\"Normal Table\"/><w:uiPriority w:val=\"99\"/><w:semiHidden/>"
           "<w:unhideWhenUsed/><w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/><w:tblCellMar>"
           "<w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" w:type=\"dxa\"/>"
           "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/>"
           "</w:tblCellMar></w:tblPr></w:style>\n"
           "<w:style w:type=\"numbering\" w:default=\"1\" w:styleId=\"KeineListe\">"
           "<w:name w:val=\"No List\"/><w:uiPriority w:val=\"99\"/><w:semiHidden/>"
           "<w:unhideWhenUsed/></w:style>\n";
    return out + "</w:styles>\n";
}

// Numbering ---------------------------------------------------------------------------------

std::string buildNumbering()
{
    // Each line of this part ends in CRLF, the one after the declaration too, so `header` with its
    // bare line feed is not used.
    const char* end = "\r\n";
    std::string out = std::string(DECLARATION) + end;
    out += "<w:numbering xmlns:w=\"" + std::string(W_NS) + "\">" + end;
    // Definitions 1, 7 and 8 start with a round bullet; the others have a hyphen at the top level.
    const auto levelZeroSymbol = [](int definition) {
        return definition == 1 || definition == 7 || definition == 8;
    };
    for (int definition = 0; definition < 12; ++definition) {
        // `left0` is the indent of the top level and `left1` that of the second, in twentieths of
        // a point. The four definitions named below differ from the usual pair.
        int left0 = 720;
        int left1 = 1440;
        if (definition == 4 || definition == 9) {
            left0 = 1080;
            left1 = 1800;
        } else if (definition == 7) {
            left0 = 1069;
            left1 = 2148;
        } else if (definition == 8) {
            left0 = 1429;
            left1 = 2149;
        }
        out += "<w:abstractNum w:abstractNumId=\"" + std::to_string(definition) +
               "\"><w:multiLevelType w:val=\"hybridMultilevel\"/>" + end;
        // Word list definitions have nine levels, counted from 0. Below the top level the markers
        // repeat in threes: "o" on levels 1, 4 and 7, the Wingdings sign on 2, 5 and 8, the Symbol
        // bullet on 3 and 6.
        for (int level = 0; level < 9; ++level) {
            std::string text;
            std::string fontName;
            if (level == 0) {
                // The bullet is a private-use character that has its shape only in the Symbol
                // font, so text and font have to be changed together. The same holds for the
                // Wingdings sign below.
                text = levelZeroSymbol(definition) ? "\xEF\x82\xB7" : "-";
                fontName = levelZeroSymbol(definition) ? "Symbol" : "Maven Pro";
            } else if (level % 3 == 1) {
                text = "o";
                fontName = "Courier New";
            } else if (level % 3 == 2) {
                text = "\xEF\x82\xA7";
                fontName = "Wingdings";
            } else {
                text = "\xEF\x82\xB7";
                fontName = "Symbol";
            }
            // From the second level on, each level moves 720 further in. With the usual pair that
            // gives 720, 1440, 2160, 2880 and so on; definition 8 gives 1429, 2149, 2869. The
            // marker hangs 360 to the left of the text.
            const int left = level == 0 ? left0 : left1 + 720 * (level - 1);
            out += "<w:lvl w:ilvl=\"" + std::to_string(level) +
                   "\"><w:start w:val=\"1\"/><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"" +
                   text + "\"/><w:lvlJc w:val=\"left\"/><w:pPr><w:ind w:left=\"" +
                   std::to_string(left) +
                   "\" w:hanging=\"360\"/></w:pPr><w:rPr><w:rFonts w:ascii=\"" + fontName +
                   "\" w:hAnsi=\"" + fontName + "\" w:hint=\"default\"/></w:rPr></w:lvl>" + end;
        }
        out += std::string("</w:abstractNum>") + end;
    }
    // Maps the numbering ids, which paragraphs use, to the definitions above; each definition from
    // 0 to 11 appears once. The style `q7Auswahl` uses id 7, the seventh entry, and so gets
    // definition 8 with its round bullet, while its own indent replaces the one of the list level.
    const int abstractOf[] = {1, 3, 4, 9, 5, 6, 8, 2, 10, 0, 11, 7};
    // Ids start at 1, since numbering id 0 means "no list" in Word, hence the `num - 1` in the
    // lookup. The schema wants these entries after the last definition.
    for (int num = 1; num <= 12; ++num) {
        out += "<w:num w:numId=\"" + std::to_string(num) + "\"><w:abstractNumId w:val=\"" +
               std::to_string(abstractOf[num - 1]) + "\"/></w:num>" + end;
    }
    return out + "</w:numbering>" + end;
}

// Fonts -------------------------------------------------------------------------------------

std::string buildFontTable()
{
    std::string out = header();
    out +=
        "<w:fonts xmlns:r=\"" + std::string(R_NS) + "\" xmlns:w=\"" + std::string(W_NS) + "\">\n";
    // The family has to be spelled as in `embeddedFonts` and in the calls of `font`, because the
    // embedded files are matched by it. The second name is a substitute for programs that do not
    // have the font.
    const struct {
        const char* family;
        const char* altName;
    } families[] = {{"Maven Pro", "Times New Roman"}, {"Hack", "Courier New"}};
    for (const auto& family : families) {
        out += std::string("<w:font w:name=\"") + family.family + "\"><w:altName w:val=\"" +
               family.altName +
               "\"/><w:panose1 w:val=\"00000000000000000000\"/><w:charset w:val=\"00\"/>"
               "<w:family w:val=\"auto\"/><w:pitch w:val=\"variable\"/>"
               "<w:sig w:usb0=\"A00000FF\" w:usb1=\"5000205B\" w:usb2=\"00000000\" "
               "w:usb3=\"00000000\" w:csb0=\"00000193\" w:csb1=\"00000000\"/>";
        // The schema orders the embed elements regular, bold, italic.
        for (const char* kind : {"embedRegular", "embedBold", "embedItalic"}) {
            // Going through the kinds first gives the required order although the table lists the
            // italic of "Maven Pro" before its bold. That family gets `rId1`, `rId2` and `rId1`
            // again; "Hack" gets `rId3` three times.
            for (const EmbeddedFont& font : embeddedFonts()) {
                // `buildFontTableRels` makes the same `isBuiltIn` test. The two have to stay
                // alike, or an embed element would name a relationship that does not exist.
                if (font.family != family.family || !font.isBuiltIn()) {
                    continue;
                }
                for (const std::string& embed : font.embeds) {
                    if (embed == kind) {
                        // Writes the placeholder where the format wants the font's key, a GUID, so
                        // the real keys have to be put into a copy of this text before it goes
                        // into a package.
                        out += "<w:" + embed + " r:id=\"" + font.relationshipId +
                               "\" w:fontKey=\"" + font.keyPlaceholder + "\"/>";
                    }
                }
            }
        }
        out += "</w:font>\n";
    }
    return out + "</w:fonts>\n";
}

std::string buildFontTableRels()
{
    // One relationship per font file, however many embed elements share it. The target is relative
    // to the folder of the font table, so the files belong under "word/fonts".
    std::string out = header() + "<Relationships xmlns=\"" + std::string(REL_NS) + "\">";
    for (const EmbeddedFont& font : embeddedFonts()) {
        if (font.isBuiltIn()) {
            out += relationship(font.relationshipId, "font", "fonts/" + font.file);
        }
    }
    return out + "</Relationships>\n";
}

}  // namespace

const std::vector<EmbeddedFont>& embeddedFonts()
{
    // A file may serve several kinds: the regular "Maven Pro" also stands in for the italic, and
    // the one "Hack" file for all three. Relationship ids and placeholders have to be unique,
    // since the ids link the font table to the files and each placeholder stands for the key of
    // one file.
    static const std::vector<EmbeddedFont> fonts = {
        {"Maven Pro",
         {"embedRegular", "embedItalic"},
         "MavenPro-Regular.odttf",
         "rId1",
         "#FONTKEY_MAVEN_REGULAR#",
         mavenProRegular()},
        {"Maven Pro",
         {"embedBold"},
         "MavenPro-Bold.odttf",
         "rId2",
         "#FONTKEY_MAVEN_BOLD#",
         mavenProBold()},
        {"Hack",
         {"embedRegular", "embedBold", "embedItalic"},
         "Hack-Regular.odttf",
         "rId3",
         "#FONTKEY_HACK#",
         hackRegular()},
    };
    return fonts;
}

// Leaves the body element open; the paragraphs follow, and `documentOutro` closes it. It is
// initialised at run time, so initialisers of globals in other source files must not read it.
const std::string documentIntro =
    std::string(DECLARATION) +
    "\n<w:document "
    "xmlns:wpc=\"http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
    "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\" "
    "xmlns:v=\"urn:schemas-microsoft-com:vml\" "
    "xmlns:wp14=\"http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:w10=\"urn:schemas-microsoft-com:office:word\" "
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
    "xmlns:w15=\"http://schemas.microsoft.com/office/word/2012/wordml\" "
    "xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\" "
    "xmlns:wpi=\"http://schemas.microsoft.com/office/word/2010/wordprocessingInk\" "
    "xmlns:wne=\"http://schemas.microsoft.com/office/word/2006/wordml\" "
    "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
    "mc:Ignorable=\"w14 w15 wp14\"><w:body>";

// The section properties have to be the last child of the body, which is why they open this text.
// In twentieths of a point the page is A4 upright, with margins of 2.5 cm and 2 cm at the bottom.
const std::string documentOutro =
    "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1417\" w:right=\"1417\" "
    "w:bottom=\"1134\" w:left=\"1417\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/>"
    "</w:sectPr></w:body></w:document>";

// A pattern, not a finished part: `#CURDATE#` has to be replaced by a date in the W3CDTF form that
// the element's type declares.
const std::string coreXmlPrototype =
    std::string(DECLARATION) +
    "\n<cp:coreProperties "
    "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
    "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
    "   <dcterms:created xsi:type=\"dcterms:W3CDTF\">#CURDATE#</dcterms:created>\n"
    "</cp:coreProperties>\n";

const std::string& contentTypesXml()
{
    // The lambda runs on the first call only, and the language guarantees that this happens once
    // even with several threads. Callers get a reference to the shared text and have to copy it to
    // change it.
    static const std::string xml = [] {
        const std::string wml = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
        std::string out = header();
        out += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">\n";
        // Defaults go by file extension. Without the entry for "odttf" the embedded fonts would
        // have no content type, and "rels" covers the relationship parts, which have no entries of
        // their own.
        out += "<Default Extension=\"rels\" "
               "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>\n"
               "<Default Extension=\"xml\" ContentType=\"application/xml\"/>\n"
               "<Default Extension=\"odttf\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.obfuscatedFont\"/>\n";
        // The default for "xml" is too general for Word, so each part is also named singly. The
        // main document stands outside the loop because its type ends in "document.main+xml".
        out += "<Override PartName=\"/word/document.xml\" ContentType=\"" + wml +
               "document.main+xml\"/>\n";
        // Each word serves twice, as the file name and inside the content type: "styles" gives
        // "/word/styles.xml" and "styles+xml". A part whose two names differ cannot be added to
        // this list.
        for (const char* part : {"numbering", "styles", "settings", "webSettings", "fontTable"}) {
            out += std::string("<Override PartName=\"/word/") + part + ".xml\" ContentType=\"" +
                   wml + part + "+xml\"/>\n";
        }
        out += "<Override PartName=\"/docProps/core.xml\" "
               "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>\n"
               "<Override PartName=\"/docProps/app.xml\" "
               "ContentType=\"application/"
               "vnd.openxmlformats-officedocument.extended-properties+xml\"/>\n";
        return out + "</Types>\n";
    }();
    return xml;
}

const std::string& appXml()
{
    // Holds nothing about the exported document, so one text serves each export.
    static const std::string xml =
        header() +
        "<Properties "
        "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
        "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">\n"
        "<Application>q7</Application>\n<DocSecurity>0</DocSecurity>\n"
        "<AppVersion>2025.3.0</AppVersion>\n</Properties>\n";
    return xml;
}

std::string stylesXml()
{
    // Deliberately without a static: the names are looked up on each call, so an export after a
    // change of language gets the new ones. Hence also the return by value.
    return buildStyles();
}

const std::string& fontTableXml()
{
    // Family names and ids do not depend on the language, so the first result can be kept.
    static const std::string xml = buildFontTable();
    return xml;
}

const std::string& documentRelsXml()
{
    // The targets are relative to "word/", where the main document lies. The ids need to be unique
    // within this part alone; the font table has its own relationship part and may use `rId1` to
    // `rId3` again.
    static const std::string xml =
        lines({std::string(DECLARATION), "<Relationships xmlns=\"" + std::string(REL_NS) + "\">",
               relationship("rId3", "settings", "settings.xml"),
               relationship("rId2", "styles", "styles.xml"),
               relationship("rId1", "numbering", "numbering.xml"),
               relationship("rId5", "fontTable", "fontTable.xml"),
               relationship("rId4", "webSettings", "webSettings.xml"), "</Relationships>"},
              "\r\n");
    return xml;
}

const std::string& packageRelsXml()
{
    // These targets start at the root of the package. The core properties use a type address from
    // the package namespace, not the office one, so `relationship` cannot write that line.
    static const std::string xml =
        lines({std::string(DECLARATION), "<Relationships xmlns=\"" + std::string(REL_NS) + "\">",
               relationship("rId3", "extended-properties", "docProps/app.xml"),
               "<Relationship Id=\"rId2\" "
               "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
               "core-properties\" Target=\"docProps/core.xml\"/>",
               relationship("rId1", "officeDocument", "word/document.xml"), "</Relationships>"},
              "\r\n");
    return xml;
}

const std::string& fontTableRelsXml()
{
    // Made from the same table as the font table and useful only together with it, because the ids
    // of one are resolved in the other.
    static const std::string xml = buildFontTableRels();
    return xml;
}

const std::string& numberingXml()
{
    static const std::string xml = buildNumbering();
    return xml;
}

const std::string& settingsXml()
{
    static const std::string xml = [] {
        std::string compat = "<w:compat>";
        // The first entry names the pair type and the list takes its type from it; the other
        // entries are converted to it, so the first one cannot be shortened like them.
        for (const auto& [name, value] :
             {std::pair<const char*, const char*>{"compatibilityMode", "15"},
              {"overrideTableStyleFontSizeAndJustification", "1"},
              {"enableOpenTypeFeatures", "1"},
              {"doNotFlipMirrorIndents", "1"},
              {"differentiateMultirowTableHeaders", "1"}}) {
            // Mode 15 makes Word treat the file as a current document; without this setting it
            // opens in compatibility mode with older layout rules.
            compat += std::string("<w:compatSetting w:name=\"") + name +
                      "\" w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"" + value +
                      "\"/>";
        }
        compat += "</w:compat>";
        // The entries follow the schema's fixed sequence, so a new setting has to be inserted at
        // its place. `w:embedTrueTypeFonts` tells Word to keep fonts embedded when the document is
        // saved again. The default tab stop of 708 is about 1.25 cm.
        return lines(
            {std::string(DECLARATION),
             "<w:settings xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
             "xmlns:o=\"urn:schemas-microsoft-com:office:office\" xmlns:r=\"" +
                 std::string(R_NS) +
                 "\" xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\" "
                 "xmlns:v=\"urn:schemas-microsoft-com:vml\" "
                 "xmlns:w10=\"urn:schemas-microsoft-com:office:word\" xmlns:w=\"" +
                 std::string(W_NS) +
                 "\" xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
                 "xmlns:w15=\"http://schemas.microsoft.com/office/word/2012/wordml\" "
                 "xmlns:sl=\"http://schemas.openxmlformats.org/schemaLibrary/2006/main\" "
                 "mc:Ignorable=\"w14 w15\">",
             "<w:zoom w:percent=\"100\"/>", "<w:embedTrueTypeFonts/>",
             "<w:proofState w:spelling=\"clean\" w:grammar=\"clean\"/>",
             "<w:defaultTabStop w:val=\"708\"/>", "<w:hyphenationZone w:val=\"425\"/>",
             "<w:characterSpacingControl w:val=\"doNotCompress\"/>", compat,
             "<m:mathPr><m:mathFont m:val=\"Cambria Math\"/><m:brkBin m:val=\"before\"/>"
             "<m:brkBinSub m:val=\"--\"/><m:smallFrac m:val=\"0\"/><m:dispDef/>"
             "<m:lMargin m:val=\"0\"/><m:rMargin m:val=\"0\"/><m:defJc m:val=\"centerGroup\"/>"
             "<m:wrapIndent m:val=\"1440\"/><m:intLim m:val=\"subSup\"/>"
             "<m:naryLim m:val=\"undOvr\"/></m:mathPr>",
             "<w:themeFontLang w:val=\"de-DE\"/>",
             "<w:clrSchemeMapping w:bg1=\"light1\" w:t1=\"dark1\" w:bg2=\"light2\" w:t2=\"dark2\" "
             "w:accent1=\"accent1\" w:accent2=\"accent2\" w:accent3=\"accent3\" "
             "w:accent4=\"accent4\" w:accent5=\"accent5\" w:accent6=\"accent6\" "
             "w:hyperlink=\"hyperlink\" w:followedHyperlink=\"followedHyperlink\"/>",
             "<w:shapeDefaults><o:shapedefaults v:ext=\"edit\" spidmax=\"1026\"/>"
             "<o:shapelayout v:ext=\"edit\"><o:idmap v:ext=\"edit\" data=\"1\"/></o:shapelayout>"
             "</w:shapeDefaults>",
             "<w:decimalSymbol w:val=\",\"/>", "<w:listSeparator w:val=\";\"/>",
             "<w15:chartTrackingRefBased/>",
             "<w15:docId w15:val=\"{6A3C5E1B-2F4D-4B8A-9C71-0D5E8F2A4B93}\"/>", "</w:settings>"},
            "\r\n");
    }();
    return xml;
}

const std::string& webSettingsXml()
{
    // Holds a single option, but `documentRelsXml` and `contentTypesXml` both name this part, so
    // it has to go into the package with them.
    static const std::string xml =
        lines({std::string(DECLARATION), "<w:webSettings xmlns:w=\"" + std::string(W_NS) + "\">",
               "<w:optimizeForBrowser/>", "</w:webSettings>"},
              "\r\n");
    return xml;
}

}  // namespace docx
