/*
 * Feeds short RTF texts to RtfGrammar::parse and compares its success flag and the document it
 * fills with expected values. Table-driven cases go through runCases, which renders the document
 * with renderQ7Document, so active formatting shows up as [names:text]. Tests that need the time
 * format, the speaker list or a computed nesting depth call parse themselves. Besides text and
 * formatting, the cases fix how bytes are decoded through the font table, which groups leave no
 * text, where line breaks are ignored, and how malformed, oversized or deeply nested input ends.
 */
#include "rtf/RtfGrammar.h"

#include "rtf/RtfTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// UTF-8 for U+2029, the paragraph separator. \par, \cell and a backslash before a line break all
// come out as this character, while \line gives a plain newline.
const std::string PAR = "\xE2\x80\xA9";

struct Case {
    const char* name;
    std::string input;
    bool ok;
    std::string expected;  // rendered document; only checked when ok
};

// Each case gets its own document, so formatting cannot leak from one into the next. What a failed
// parse leaves in the document is not compared, so a case with ok set to false says nothing about
// it.
void runCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Q7Document doc;
        EXPECT_EQ(RtfGrammar::parse(c.input, doc), c.ok);
        if (c.ok) {
            EXPECT_EQ(renderQ7Document(doc), c.expected);
        }
    }
}

}  // namespace

TEST(RtfGrammarTest, TextBreaksAndSpecialCharacters)
{
    // One space after a control word belongs to the word, which is why "\PAR b" adds only "b". A
    // raw tab is text but a raw CR LF is not, so "b", tab, "c", CR LF, "d" reads as "b\tcd". The
    // symbols \-, \| and \: leave nothing behind, and bytes after the outermost closing brace do
    // not make the parse fail.
    runCases({
        {"paragraph", "{\\rtf1\\ansi Hello\\par World}", true, "Hello" + PAR + "World"},
        {"tab word and byte", "{\\rtf1 a\\tab b\tc\r\nd}", true, "a\tb\tcd"},
        {"par before pard", "{\\rtf1 a\\par\\pard b}", true, "a" + PAR + "b"},
        {"line", "{\\rtf1 a\\line b}", true, "a\nb"},
        {"backslash newline", "{\\rtf1 a\\\nb}", true, "a" + PAR + "b"},
        {"symbols", "{\\rtf1 \\~\\_\\-\\{\\}\\\\\\|\\:}", true, "\xC2\xA0\xE2\x80\x91{}\\"},
        {"quotes and dashes", "{\\rtf1 \\lquote x\\rquote \\endash\\emdash\\bullet}", true,
         "\xE2\x80\x98x\xE2\x80\x99\xE2\x80\x93\xE2\x80\x94\xE2\x80\xA2"},
        {"unknown word eats its space", "{\\rtf1 \\foo12 x}", true, "x"},
        {"trailing garbage", "{\\rtf1 x}garbage", true, "x"},
        {"case sensitive", "{\\rtf1 a\\PAR b}", true, "ab"},
    });
}

TEST(RtfGrammarTest, TablesAndTrackedChangesReadAsTheWordReaderReadsThem)
{
    // \cell and \nestcell end their text as a paragraph, and \row adds nothing more, so two cells
    // and a row give exactly two separators. \deleted hides text, tabs and \line until \deleted0,
    // \plain or the end of its group. Paragraph ends survive a deletion: "a\par{\deleted
    // gone\par}b" keeps both separators. \revised hides nothing.
    runCases({
        {"cells end as paragraphs",
         "{\\rtf1 \\trowd\\cellx1000\\cellx2000\\pard\\intbl A1\\cell B1\\cell\\row\\pard B: "
         "after}",
         true, "A1" + PAR + "B1" + PAR + "B: after"},
        {"the row's properties written again after its cells",
         "{\\rtf1 \\trowd\\irow0\\cellx1\\pard\\intbl "
         "a\\cell\\pard\\intbl{\\trowd\\irow0\\cellx1\\row}"
         "\\pard b}",
         true, "a" + PAR + "b"},
        {"a cell of two paragraphs", "{\\rtf1 \\intbl a\\par b\\cell\\row c}", true,
         "a" + PAR + "b" + PAR + "c"},
        {"a nested table", "{\\rtf1 \\intbl x\\nestcell{\\*\\nesttableprops\\nestrow}y\\cell}",
         true, "x" + PAR + "y" + PAR},
        {"a deleted word", "{\\rtf1 und {\\deleted\\revauthdel1 GEL\\'d6SCHT1 }bleibt.}", true,
         "und bleibt."},
        {"a deletion ended by its word", "{\\rtf1 a\\deleted b\\tab\\line c\\deleted0 d}", true,
         "ad"},
        {"a deletion ended by plain", "{\\rtf1 a\\deleted\\b b\\plain c}", true, "a[reset:c]"},
        {"a deleted paragraph keeps its end", "{\\rtf1 a\\par{\\deleted gone\\par}b}", true,
         "a" + PAR + PAR + "b"},
        {"an insertion stays", "{\\rtf1 a{\\revised\\revauth1  new}}", true, "a new"},
    });
}

TEST(RtfGrammarTest, Formatting)
{
    // Only the first space after \b0 is eaten, so the second one starts " plain". Closing a group
    // brings back the formatting from before it. \plain leaves the reset command active, and text
    // after it therefore renders as [reset:y] and not as a bare y.
    runCases({
        {"bold on and off", "{\\rtf1 \\b bold\\b0  plain}", true, "[bold:bold] plain"},
        {"group restores", "{\\rtf1 x{\\i y}z}", true, "x[italic:y]z"},
        {"underline words", "{\\rtf1 \\uldb a\\ulnone b\\ulwave c}", true,
         "[underline:a]b[underline:c]"},
        {"strike", "{\\rtf1 \\striked1 s\\strike0 t}", true, "[strikethrough:s]t"},
        {"plain resets", "{\\rtf1 \\b\\i x\\plain y}", true, "[bold,italic:x][reset:y]"},
    });
}

TEST(RtfGrammarTest, Escapes)
{
    // Negative numbers are taken modulo 65536: -3913 becomes 61623, which is U+F0B7 or EF 82 B7 in
    // UTF-8. 55357 and 56832 are the surrogates D83D and DE00 and join to U+1F600 although a
    // skipped fallback stands between them. A high surrogate without its partner turns into
    // U+FFFD.
    runCases({
        {"hex 1252", "{\\rtf1 \\'e9}", true, "\xC3\xA9"},
        {"hex cut", "{\\rtf1 \\'e}", false, ""},
        {"unicode skips one", "{\\rtf1 \\u233?x}", true, "\xC3\xA9x"},
        {"uc0 skips none", "{\\rtf1 \\uc0\\u233?}", true, "\xC3\xA9?"},
        {"skip hex escape", "{\\rtf1 \\u233 \\'3fx}", true, "\xC3\xA9x"},
        {"negative", "{\\rtf1 \\u-3913?}", true, "\xEF\x82\xB7"},
        {"surrogates", "{\\rtf1 \\u55357?\\u56832?}", true, "\xF0\x9F\x98\x80"},
        {"lone high", "{\\rtf1 \\u55357?\\u65?}", true,
         "\xEF\xBF\xBD"
         "A"},
        {"brace cuts skip", "{\\rtf1 {\\i \\u233}}", true, ""},
        {"uc restored by group", "{\\rtf1 {\\uc2 a}\\u8364??}", true, "a\xE2\x82\xAC?"},
        {"ul is a word", "{\\rtf1 \\ul x\\ulnone y}", true, "[underline:x]y"},
        {"raw latin byte decoded", "{\\rtf1 caf\xE9 \x93q\x94}", true,
         "caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D"},
    });
}

// The current font decides how a byte is decoded, through the code page or charset of its entry in
// the font table. Byte E9 shows the difference: it is U+0439 in code page 1251 but U+00E9 in 1252,
// which applies when no font is chosen. A font change ends with its group, so the same escape
// reads differently inside and after {\f1 ...}.
TEST(RtfGrammarTest, CodePagesFromTheFontTable)
{
    // The double-byte case splits a character: 82 waits, the raw x is written at once, and A0 then
    // completes U+3042, so x comes first. A font without an entry turns byte E9 into U+FFFD but
    // still reads 41 as A. A space between entries ends the table, and {\f0;} is no entry; in both
    // cases what is left appears as text.
    runCases({
        {"cp1251 by cpg", "{\\rtf1{\\fonttbl{\\f1\\fcharset0\\cpg1251 A;}}{\\f1 \\'e9}\\'e9}", true,
         "\xD0\xB9\xC3\xA9"},
        {"cp1251 by charset", "{\\rtf1{\\fonttbl\\f0\\fcharset204 Arial;}\\f0 \\'cf\\'f0}", true,
         "\xD0\x9F\xD1\x80"},
        {"shift-jis double byte", "{\\rtf1{\\fonttbl{\\f1\\fcharset128 Gothic;}}\\f1\\'82x\\'a0}",
         true, "x\xE3\x81\x82"},
        {"undefined font", "{\\rtf1 \\f5\\'e9\\'41}", true,
         "\xEF\xBF\xBD"
         "A"},
        {"first definition wins",
         "{\\rtf1{\\fonttbl{\\f2\\cpg1251 A;}{\\f2\\cpg1253 B;}}\\f2\\'e9}", true, "\xD0\xB9"},
        {"space ends table", "{\\rtf1{\\fonttbl{\\f0\\cpg1251 A;} {\\f1 B;}}x}", true, " B;x"},
        {"entry needs an item", "{\\rtf1{\\fonttbl{\\f0;}}y}", true, ";y"},
        {"theme font", "{\\rtf1{\\fonttbl{\\flomajor\\f31500\\fcharset204 X;}}\\f31500\\'e9}", true,
         "\xD0\xB9"},
        {"hex zero", "{\\rtf1 \\'00}", true, ""},
    });
}

TEST(RtfGrammarTest, DestinationsAndInfo)
{
    // Control words are compared whole, so \headerx is merely an unknown word and its group keeps
    // its text, while \header loses it. Inside an ignored destination {abc} is dropped, but the
    // same text one group deeper, {{abc}}, is read.
    runCases({
        {"ignored destinations", "{\\rtf1 {\\*\\generator x;}{\\stylesheet{\\s0 Normal;}}A}", true,
         "A"},
        {"nested plain group reaches", "{\\rtf1 {\\*\\x {{abc}}}}", true, "abc"},
        {"text group dropped", "{\\rtf1 {\\*\\x {abc}}}", true, ""},
        {"header", "{\\rtf1 {\\header abc}{\\headerx d}}", true, "d"},
        {"colour table", "{\\rtf1{\\colortbl;\\red0\\green0\\blue0;}x}", true, "x"},
    });
    // The document comment supplies two values without adding to the text. The time format runs
    // from "TS:" to the next space, so "TS:mm:ss and more" yields "mm:ss"; the speaker list is
    // what stands between its two markers.
    Q7Document doc;
    ASSERT_TRUE(RtfGrammar::parse("{\\rtf1{\\info{\\title T}{\\doccomm TS:hh:mm:ss "
                                  "#SPEAKER_LIST_START#A;B#SPEAKER_LIST_END#}}x}",
                                  doc));
    EXPECT_EQ(renderQ7Document(doc), "x");
    EXPECT_EQ(doc.getTsFormat(), "hh:mm:ss");
    EXPECT_EQ(doc.getSpeakerList(), "A;B");

    Q7Document more;
    ASSERT_TRUE(RtfGrammar::parse("{\\rtf1{\\info{\\doccomm TS:mm:ss and more}}{\\b x}y}", more));
    EXPECT_EQ(more.getTsFormat(), "mm:ss");
    EXPECT_EQ(renderQ7Document(more), "[bold:x]y");
}

TEST(RtfGrammarTest, MalformedInputFails)
{
    // A letter may not follow a number directly, so \fs24x fails although \fs24 followed by a
    // space would not. A space before the opening brace is fatal too, unlike a line break there.
    runCases({
        {"control symbol unknown", "{\\rtf1 \\%}", false, ""},
        {"letter after number", "{\\rtf1 \\fs24x}", false, ""},
        {"leading space", " {\\rtf1 x}", false, ""},
        {"empty group", "{}", false, ""},
        {"unclosed", "{\\rtf1 {\\b x}", false, ""},
        {"not rtf", "PK\x03\x04", false, ""},
        {"empty", "", false, ""},
    });
}

TEST(RtfGrammarTest, RawBytesAfterControlWordsAreText)
{
    // A control word and its number end at any byte that is not an ASCII letter or digit, so
    // a letter of the code page may follow them directly.
    const std::string head = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}";
    // The font entry names neither charset nor code page, and its bytes are then read as 1252, so
    // C4 gives U+00C4. The last input leaves its group open and has to fail.
    runCases({
        {"after a number", head + "\\fs24\xC4rger}", true, "\xC3\x84rger"},
        {"after a font number", head + "\\f0\xE9t\xE9}", true, "\xC3\xA9t\xC3\xA9"},
        {"after a long number", head + "\\lang1031\xEFx}", true, "\xC3\xAFx"},
        {"after a word and its space", head + "\\b \xE9}", true, "[bold:\xC3\xA9]"},
        {"after a word without number", head + "\\pard\xFC}", true, "\xC3\xBC"},
        {"after a special character", head + "a\\par\xE4}", true, "a" + PAR + "\xC3\xA4"},
        {"a byte that no word reads", "{\\j\xF7", false, ""},
    });
}

TEST(RtfGrammarTest, ParametersBeyondThirtyTwoBitsAreClampedNotFatal)
{
    runCases({
        {"binary length of 2^32", "{\\rtf1 a\\bin4294967296 b}", true, "ab"},
        {"eleven digits", "{\\rtf1 \\fs12345678901 x}", true, "x"},
        {"twenty digits keep bold on", "{\\rtf1 \\b99999999999999999999 x\\b0 y}", true,
         "[bold:x]y"},
        {"below the range of int", "{\\rtf1 \\i-99999999999 x}", true, "[italic:x]"},
        {"plus sign", "{\\rtf1 \\fs+24 x}", true, "x"},
        {"huge fallback count drops the escape only", "{\\rtf1 \\uc4294967296 \\u233 x}", true,
         "x"},
    });
}

TEST(RtfGrammarTest, DeepNestingFailsWithoutExhaustingTheStack)
{
    // Every brace is closed here, so the depth alone makes the parse fail.
    const int depth = 100000;
    std::string input = "{\\rtf1 " + std::string(depth, '{') + "x" + std::string(depth, '}') + "}";
    Q7Document doc;
    EXPECT_FALSE(RtfGrammar::parse(input, doc));

    // The limit counts the groups inside the outermost one: exactly this many still parse. Bold
    // set in the innermost group is undone on the way out, so y is plain.
    const int allowed = RtfGrammar::MAX_GROUP_DEPTH;
    std::string ok =
        "{\\rtf1 " + std::string(allowed, '{') + "\\b x" + std::string(allowed, '}') + "y}";
    Q7Document fine;
    EXPECT_TRUE(RtfGrammar::parse(ok, fine));
    EXPECT_EQ(renderQ7Document(fine), "[bold:x]y");
}

TEST(RtfGrammarTest, KeywordLookup)
{
    struct Lookup {
        const char* word;
        CommandEnum expected;
    };
    // The lookup is exact and case-sensitive. UNKNOWN means that a word carries no formatting, not
    // that the parser rejects it: \fs and \pard are read elsewhere without error.
    for (const Lookup& l :
         {Lookup{"b", BOLD}, Lookup{"uldb", UNDERLINE}, Lookup{"ulwave", UNDERLINE},
          Lookup{"ulnone", NO_UNDERLINE}, Lookup{"striked", STRIKETHROUGH}, Lookup{"plain", RESET},
          Lookup{"fs", UNKNOWN}, Lookup{"pard", UNKNOWN}, Lookup{"B", UNKNOWN}}) {
        SCOPED_TRACE(l.word);
        EXPECT_EQ(RtfGrammar::getCE(l.word), l.expected);
    }
}

TEST(RtfGrammarTest, LineBreaksOutsideTextAreIgnoredEverywhere)
{
    // "^" marks where a writer broke the line; each case is read with CR LF, LF and CR there.
    struct BreakCase {
        const char* name;
        std::string input;
        std::string expected;
        // Cases that leave these two out expect the document to hold empty values, so a comment
        // picked up by mistake would be noticed.
        std::string tsFormat = {};
        std::string speakerList = {};
    };
    const std::string pe = "\xD0\x9F";  // \'cf in code page 1251
    // \'cf serves as the probe for the font table: it reads as U+041F only if \f0 kept charset 204
    // despite the breaks, and would be U+00CF in code page 1252. In a document comment a break
    // ends the time format but vanishes inside the speaker list. After a backslash CR LF counts as
    // one break and gives one paragraph.
    const BreakCase cases[] = {
        {"after the font table word", "{\\rtf1{\\fonttbl^{\\f0\\fcharset204 Arial;}}\\f0 \\'cf}",
         pe},
        {"between and after entries",
         "{\\rtf1{\\fonttbl{\\f0\\fcharset204 A;}^{\\f1 B;}^}\\f0 \\'cf{\\f1 \\'e9}}",
         pe + "\xC3\xA9"},
        {"inside a braced entry",
         "{\\rtf1{\\fonttbl{^\\flomajor^\\f0^\\fcharset204^ Arial;^}}\\f0 \\'cf}", pe},
        {"bare entries", "{\\rtf1{\\fonttbl^\\f1 B;^\\f0\\fcharset204 A;^}\\f0 \\'cf}", pe},
        {"group inside an entry",
         "{\\rtf1{\\fonttbl{\\f0\\fcharset204{^\\*\\panose 0202^0603}Times;}}\\f0\\'cf}", pe},
        {"colour table", "{\\rtf1{^\\colortbl;^\\red0\\green0\\blue0;^}x}", "x"},
        {"stylesheet", "{\\rtf1{^\\stylesheet{^\\s0 Normal;}^{\\s1 Heading;}}x}", "x"},
        {"ignored destination", "{\\rtf1{^\\*\\generator Writer;}x}", "x"},
        {"header", "{\\rtf1{^\\header h}x}", "x"},
        {"pictures", "{\\rtf1 a{^\\*\\shppict{^\\pict^\\pngblip^8950^4e47}}{\\pict 01^02}b}", "ab"},
        {"info and document comment",
         "{\\rtf1{\\info^{\\title T}^{^\\doccomm^TS:hh:mm:ss^#SPEAKER_LIST_START#A;^B"
         "#SPEAKER_LIST_END#^}^}x}",
         "x", "hh:mm:ss", "A;B"},
        {"document comment in the info group", "{\\rtf1{\\info^\\doccomm^TS:mm:ss^}x}", "x",
         "mm:ss"},
        {"before the document", "^{\\rtf1 x}", "x"},
        {"in text", "{\\rtf1 a^b\\par^c}", "ab" + PAR + "c"},
        {"before a Unicode escape's fallback", "{\\rtf1 \\u233^?x}", "\xC3\xA9x"},
        {"after a backslash it is a paragraph", "{\\rtf1 a\\^b}", "a" + PAR + "b"},
    };
    for (const char* lineBreak : {"\r\n", "\n", "\r"}) {
        for (const BreakCase& c : cases) {
            std::string input = c.input;
            // The inserted break contains no "^", so searching again from the same position finds
            // the next mark and the loop ends.
            for (std::size_t at = input.find('^'); at != std::string::npos;
                 at = input.find('^', at)) {
                input.replace(at, 1, lineBreak);
            }
            // For the one-character strings index 1 is the terminating zero, which tells them
            // apart from CR LF.
            SCOPED_TRACE(std::string(c.name) + (lineBreak[1]           ? " CR LF"
                                                : lineBreak[0] == '\r' ? " CR"
                                                                       : " LF"));
            Q7Document doc;
            // A failed parse ends the whole test here, so the remaining cases and kinds of break
            // are not tried.
            ASSERT_TRUE(RtfGrammar::parse(input, doc));
            EXPECT_EQ(renderQ7Document(doc), c.expected);
            EXPECT_EQ(doc.getTsFormat(), c.tsFormat);
            EXPECT_EQ(doc.getSpeakerList(), c.speakerList);
        }
    }
}

TEST(RtfGrammarTest, FontEntriesAreReadOnce)
{
    // An entry is recognised by its font number and first item; one without semicolon ends with
    // its group instead of being read again as text.
    std::string nested = "{\\rtf1";
    for (int level = 0; level < 40; ++level) {
        nested += "{\\fonttbl{\\f0 ";
    }
    // Each of the 40 levels opens two groups, hence 80 closing braces before the font is used in
    // the outermost group.
    nested += "x" + std::string(80, '}') + "\\f0\\'e9}";
    // Text after an entry's semicolon belongs to the entry as well: "B" does not reach the
    // document, and \f0 keeps code page 1251.
    runCases({
        {"without semicolon", "{\\rtf1{\\fonttbl{\\f0\\fcharset204 Arial}}\\f0\\'cf}", true,
         "\xD0\x9F"},
        {"bare without semicolon", "{\\rtf1{\\fonttbl\\f0\\fcharset204 Arial}\\f0\\'cf}", true,
         "\xD0\x9F"},
        {"text after the semicolon", "{\\rtf1{\\fonttbl{\\f0\\cpg1251 A;B}}\\f0\\'cf}", true,
         "\xD0\x9F"},
        {"tables nested in entries", nested, true, "\xC3\xA9"},
    });
}

TEST(RtfGrammarTest, UnclosedGroupsFailInLinearTime)
{
    // Each of these took time exponential in the nesting depth: every failed group was read
    // again by the next alternative, and every group inside it too.
    const auto repeat = [](const std::string& piece, int count) {
        std::string result;
        for (int i = 0; i < count; ++i) {
            result += piece;
        }
        return result;
    };
    // Two below the limit, so that the unclosed groups or the bad escape cause the failure and not
    // the depth check. Pieces that open two groups are repeated half as often for the same reason.
    // No time is measured: exponential reading would show as a test that does not finish.
    const int depth = RtfGrammar::MAX_GROUP_DEPTH - 2;
    runCases({
        {"ignored groups", "{\\rtf1 " + repeat("{\\comment ", depth), false, ""},
        {"plain groups", "{\\rtf1 " + repeat("{x", depth), false, ""},
        {"pictures", "{\\rtf1 " + repeat("{\\*\\shppict{\\pict ab", depth / 2), false, ""},
        {"font entries", "{\\rtf1 " + repeat("{\\fonttbl{\\f0 ", depth / 2), false, ""},
        {"info groups", "{\\rtf1 " + repeat("{\\info{\\doccomm TS:x ", depth / 2), false, ""},
        {"closed but a bad escape inside",
         "{\\rtf1 " + repeat("{\\comment ", depth) + "\\%" + std::string(depth, '}') + "}", false,
         ""},
    });
}
