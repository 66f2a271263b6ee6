/*
 * Turns text and formatting into the XML of one Word paragraph. Each append or add method for
 * content writes a complete run to the shared stream `m_runs`, so the calls' order is the reading
 * order and a run is never reopened. Text reaches the stream through `getTextElement`, which calls
 * `escapeText`, which in turn walks the bytes with `decodeUtf8`. Style and extra properties are
 * kept apart from the runs, so they may be set before or after the text; `toString` joins the
 * three.
 */
#include "export/DocxParagraph.h"

#include "data/Code.h"
#include "data/CodeColour.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"
#include "utils/xml/XmlUtils.h"

#include <cstdio>

namespace {

// Without a preference manager each key reads as off, which makes "q7Standard" the default style.
bool pref(const wxString& key)
{
    return mainPrefs != nullptr && mainPrefs->GetPrefBool(key);
}

std::string hexColour(const CodeColour& colour)
{
    // Six digits and the terminating null fit while each channel stays within 0 to 255; 94, 94, 94
    // gives "5E5E5E".
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", colour.red(), colour.green(),
                  colour.blue());
    return buffer;
}

/// The length of the well-formed UTF-8 sequence at `i` and its code point; 0 when the bytes
/// there are not one (a stray continuation byte, an overlong form, a surrogate, a cut-off end).
std::size_t decodeUtf8(const std::string& text, std::size_t i, char32_t& out)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        out = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
    // is never read past it.
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds its low six bits: for C3 A9 the lead leaves 0x03, and 0x03
        // << 6 | 0x29 gives 0xE9.
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 has a valid bit pattern but decodes to 0, below
    // the 0x80 that a two-byte sequence must reach.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return 0;
    }
    out = c;
    return length;
}

constexpr const char* SHADE_AUTO = "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"";

}  // namespace

// The preferences are read once, here; a later change does not restyle an existing paragraph.
DocxParagraph::DocxParagraph() : m_style(defaultStyle())
{
}

DocxParagraph::DocxParagraph(std::string style) : m_style(std::move(style))
{
}

DocxParagraph::DocxParagraph(const DocxParagraph& other)
    : m_properties(other.m_properties), m_style(other.m_style)
{
    // A string stream cannot be copied, so its text is. Writing it with << leaves the put position
    // at the end, ready for further runs.
    m_runs << other.m_runs.str();
}

DocxParagraph& DocxParagraph::operator=(const DocxParagraph& other)
{
    if (this != &other) {
        m_runs.str(other.m_runs.str());
        // `str` replaces the buffer but puts the write position at its start, so without the seek
        // the next run would overwrite the copied ones. The state is cleared first because a seek
        // on a failed stream does nothing.
        m_runs.clear();
        m_runs.seekp(0, std::ios::end);
        m_properties = other.m_properties;
        m_style = other.m_style;
    }
    return *this;
}

std::string DocxParagraph::defaultStyle()
{
    return pref(PREFID_TEXT_IN_FIXED_WIDTH) || pref(PREFID_TEXT_AS_MONO) ? "q7Mono" : "q7Standard";
}

std::string DocxParagraph::escapeText(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        const std::size_t length = decodeUtf8(text, i, c);
        // Only one byte is skipped, so decoding starts again at the very next one: in E2 41 the
        // broken lead is dropped and the "A" is kept.
        if (length == 0) {
            ++i;
            continue;
        }
        if (!XmlUtils::isXmlChar(c)) {
            out += ' ';
        } else {
            switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\'':
                out += "&apos;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out.append(text, i, length);
            }
        }
        i += length;
    }
    return out;
}

std::string DocxParagraph::getTextElement(const std::string& text)
{
    // Without the preserve attribute, word processors drop leading and trailing spaces, and the
    // one-space swatch of `appendCode` would vanish.
    return "<w:t xml:space=\"preserve\">" + escapeText(text) + "</w:t>";
}

void DocxParagraph::appendText(const std::string& text, unsigned char bits)
{
    m_runs << "<w:r>";
    if (bits != 0) {
        // In the order the schema's sequence of run properties demands, which word processors
        // enforce; a run carries one shading.
        m_runs << "<w:rPr>";
        if ((bits & AI_EMPHASIS) != 0) {
            m_runs << "<w:rStyle w:val=\"q7AIEmphasisChar\"/>";
        }
        if ((bits & BOLD) != 0) {
            m_runs << "<w:b/>";
        }
        if ((bits & ITALIC) != 0) {
            m_runs << "<w:i/>";
        }
        if ((bits & STRIKE) != 0) {
            m_runs << "<w:strike/>";
        }
        if ((bits & AI_EMPHASIS) != 0) {
            // AI_WORD_CLR
            m_runs << "<w:color w:val=\"0080C0\"/>";
        }
        if ((bits & UNDERLINE) != 0) {
            m_runs << "<w:u w:val=\"single\"/>";
        }
        if ((bits & COMMENT_SHADING) != 0) {
            m_runs << SHADE_AUTO << "F6F6F0\"/>";
        } else if ((bits & AI_COMMENT_SHADING) != 0) {
            m_runs << SHADE_AUTO << "E9F1F5\"/>";
        }
        m_runs << "</w:rPr>";
    }
    m_runs << getTextElement(text) << "</w:r>";
}

void DocxParagraph::appendTextWithCharStyle(const std::string& text, const std::string& style)
{
    m_runs << "<w:r>";
    if (!style.empty()) {
        // The style id goes into the attribute unescaped, so it must hold no XML special
        // characters.
        m_runs << "<w:rPr><w:rStyle w:val=\"" << style << "\"/></w:rPr>";
    }
    m_runs << getTextElement(text) << "</w:r>";
}

void DocxParagraph::appendColoredText(const std::string& text, const CodeColour& pattern,
                                      const CodeColour& fill)
{
    // With the value "clear" no pattern is drawn over the background, so the visible colour is
    // `fill`.
    m_runs << "<w:r><w:rPr><w:shd w:val=\"clear\" w:color=\""
           << (pattern.isOk() ? hexColour(pattern) : std::string("auto")) << "\" w:fill=\""
           << hexColour(fill) << "\"/></w:rPr>" << getTextElement(text) << "</w:r>";
}

void DocxParagraph::appendCode(const Code& code)
{
    // CODE_MANAGER_CODELABEL_BG_CLR
    static const CodeColour labelGrey(94, 94, 94);
    // The swatch is a single shaded space; the spaces around the name widen the grey label in the
    // same way.
    appendColoredText(" ", CodeColour(), code.getColour());
    appendColoredText(" " + Converter::wstr2str(XmlUtils::toXmlSafeText(code.getName())) + " ",
                      CodeColour(), labelGrey);
}

void DocxParagraph::addLineBreak()
{
    m_runs << "<w:r><w:br/></w:r>";
}

void DocxParagraph::addTab()
{
    m_runs << "<w:r><w:tab/></w:r>";
}

void DocxParagraph::addPageBreak()
{
    m_runs << "<w:r><w:br w:type=\"page\"/></w:r>";
}

void DocxParagraph::addProperty(const std::string& xml)
{
    m_properties += xml;
}

bool DocxParagraph::isEmpty() const
{
    // A stream in a failed state counts as empty too, whatever its buffer holds.
    return !m_runs || m_runs.view().empty();
}

std::string DocxParagraph::toString() const
{
    // The schema wants the style element first among the paragraph properties, so `m_properties`
    // follows it.
    return "<w:p><w:pPr><w:pStyle w:val=\"" + m_style + "\"/>" + m_properties + "</w:pPr>" +
           m_runs.str() + "</w:p>";
}
