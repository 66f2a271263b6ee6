// The paragraphs and runs of the Word writer: the XML each operation produces.
#include "export/DocxBuilder.h"
#include "data/Code.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>

namespace {

// Preferences are shared by the whole process and choose the paragraph styles, so the fixture
// switches the three that matter off before each test and again after it.
class DocxBuilderTest : public ::testing::Test {
protected:
    DocxBuilderTest()
    {
        // Static, because the preferences go on using the folder after the constructor has
        // returned.
        static TempDir settings;
        Inits::setMainPrefs(wxString::FromUTF8(settings.path().string()) + "/");
        for (const wxString& key :
             {PREFID_TEXT_IN_FIXED_WIDTH, PREFID_TEXT_AS_MONO, PREFID_COMMENT_AS_MONO}) {
            mainPrefs->ChangePref(key, false);
        }
    }
    ~DocxBuilderTest() override
    {
        // The test of the mono preferences ends with fixed width switched on, which would change
        // the styles in tests that run later.
        for (const wxString& key :
             {PREFID_TEXT_IN_FIXED_WIDTH, PREFID_TEXT_AS_MONO, PREFID_COMMENT_AS_MONO}) {
            mainPrefs->ChangePref(key, false);
        }
    }

    // The XML of the paragraph written last. The builder must hold at least one.
    static std::string last(const DocxBuilder& builder)
    {
        return builder.getParagraphs().back().toString();
    }
};

}  // namespace

TEST_F(DocxBuilderTest, StyleBitsGiveTheirRunPropertiesInSchemaOrder)
{
    struct Case {
        unsigned char bits;
        const char* properties;
    };
    // The bits combine. In 0x41, 0x01 gives the bold and 0x40 both the character style and the
    // colour, and the bold stands between these two: the order is that of the schema, not of the
    // bits. 0x80 alone opens the properties but puts nothing in them, while 0x00 leaves them out.
    const Case cases[] = {
        {0x00, ""},
        {0x80, "<w:rPr></w:rPr>"},
        {0x41, "<w:rPr><w:rStyle w:val=\"q7AIEmphasisChar\"/><w:b/><w:color w:val=\"0080C0\"/>"
               "</w:rPr>"},
        {0x0F, "<w:rPr><w:b/><w:i/><w:strike/><w:u w:val=\"single\"/></w:rPr>"},
        {0x10, "<w:rPr><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"F6F6F0\"/></w:rPr>"},
        {0x20, "<w:rPr><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"E9F1F5\"/></w:rPr>"},
        // One shading element only: the comment's.
        {0x30, "<w:rPr><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"F6F6F0\"/></w:rPr>"},
    };
    for (const Case& c : cases) {
        // As a number, since an unsigned char would be printed as a character.
        SCOPED_TRACE(static_cast<int>(c.bits));
        DocxBuilder builder;
        builder.newStandardParagraph().addText("x", c.bits);
        EXPECT_EQ(last(builder), std::string("<w:p><w:pPr><w:pStyle w:val=\"q7Standard\"/></w:pPr>"
                                             "<w:r>") +
                                     c.properties +
                                     "<w:t xml:space=\"preserve\">x</w:t></w:r></w:p>");
    }
}

TEST_F(DocxBuilderTest, TextIsEscapedAndCharactersXmlCannotCarryBecomeSpaces)
{
    struct Case {
        const char* name;
        // A string rather than a pointer, because one case contains a zero byte, which would end a
        // C string.
        std::string text;
        std::string element;
    };
    // Some literals are split after a hex escape because the escape takes every hex digit that
    // follows, including the letter b. The controls case has four control characters and an added
    // zero byte, hence five spaces: each bad character is replaced singly, not the run as a whole.
    // Bytes that are not valid UTF-8 are dropped without a space.
    const Case cases[] = {
        {"specials", "a<b & 'c' \"d\">", "a&lt;b &amp; &apos;c&apos; &quot;d&quot;&gt;"},
        {"an entity is shown literally", "&lt;", "&amp;lt;"},
        {"tab, line feed and carriage return stay", "a\tb\nc\rd", "a\tb\nc\rd"},
        {"controls become spaces", std::string("a\x01\x08\x0B\x1F", 5) + std::string(1, '\0') + "b",
         "a     b"},
        {"U+FFFE and U+FFFF become spaces",
         "a\xEF\xBF\xBE\xEF\xBF\xBF"
         "b",
         "a  b"},
        {"an encoded surrogate, which is no UTF-8, goes",
         "a\xED\xA0\x80"
         "b",
         "ab"},
        {"broken UTF-8 goes",
         "a\xC3"
         "b\x80\xF0\x9F"
         "c",
         "abc"},
        {"overlong forms go",
         "a\xC0\xBC"
         "b",
         "ab"},
        {"non-ASCII and astral stay", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80",
         "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DocxParagraph::getTextElement(c.text),
                  "<w:t xml:space=\"preserve\">" + c.element + "</w:t>");
    }
    // Wide text differs for surrogates: the lone 0xD800, which 0xFFFE follows and so cannot
    // complete, becomes a space instead of vanishing. With the control and 0xFFFE that makes three
    // spaces, and the character beyond 16 bits comes out as four bytes.
    EXPECT_EQ(DocxBuilder::utf8(std::wstring(L"a\x01") + wchar_t(0xD800) + L"\xFFFE\U0001F600b"),
              "a   \xF0\x9F\x98\x80"
              "b");
}

TEST_F(DocxBuilderTest, TextOperationsNeedAParagraphAndATextAndEmptinessCountsRuns)
{
    DocxBuilder builder;
    // No value means that there is no paragraph to ask about, which differs from an empty one.
    EXPECT_FALSE(builder.isParaEmpty().has_value());
    // Without a paragraph these calls change nothing, open none by themselves and can still be
    // chained.
    builder.addText("lost").addText("lost", 1).newLine().addTab().addParagraphProperty("<w:x/>");
    builder.addTextWithCharStyle("lost", "s").removeLastParagraph();
    EXPECT_TRUE(builder.getParagraphs().empty());

    builder.newStandardParagraph();
    EXPECT_EQ(builder.isParaEmpty(), std::optional<bool>(true));
    // An empty text adds no run, whatever its style, and a property belongs to the paragraph, so
    // it still counts as empty. The line break below is a run without text and ends that.
    builder.addText("").addText("", 3).addTextWithCharStyle("", "s");
    builder.addParagraphProperty("<w:keepNext/>");
    EXPECT_EQ(builder.isParaEmpty(), std::optional<bool>(true));
    builder.newLine();
    EXPECT_EQ(builder.isParaEmpty(), std::optional<bool>(false));
    builder.addTab().addTextWithCharStyle("c", "q7MemoMetaChar").addTextWithCharStyle("d", "");
    EXPECT_EQ(last(builder), "<w:p><w:pPr><w:pStyle w:val=\"q7Standard\"/><w:keepNext/></w:pPr>"
                             "<w:r><w:br/></w:r><w:r><w:tab/></w:r>"
                             "<w:r><w:rPr><w:rStyle w:val=\"q7MemoMetaChar\"/></w:rPr>"
                             "<w:t xml:space=\"preserve\">c</w:t></w:r>"
                             "<w:r><w:t xml:space=\"preserve\">d</w:t></w:r></w:p>");

    // A copy has its own runs.
    DocxBuilder copy = builder;
    // Shared runs would make this text turn up in the original as well.
    copy.addText("more");
    EXPECT_NE(last(copy), last(builder));
    EXPECT_EQ(builder.getParagraphs().size(), 1u);
}

TEST_F(DocxBuilderTest, HeadingsTitlesAndPages)
{
    struct Case {
        int level;
        const char* style;
    };
    // Levels are held between 1 and 4: 0 gives the first heading style and 9 the fourth.
    for (const Case c :
         {Case{0, "q7berschrift1"}, Case{1, "q7berschrift1"}, Case{3, "q7berschrift3"},
          Case{4, "q7berschrift4"}, Case{9, "q7berschrift4"}}) {
        SCOPED_TRACE(c.level);
        DocxBuilder builder;
        builder.insertHeading("", static_cast<unsigned char>(c.level));
        EXPECT_EQ(builder.getParagraphs().back().getStyle(), c.style);
        EXPECT_EQ(builder.isParaEmpty(), std::optional<bool>(false)) << "the empty run counts";
    }

    DocxBuilder title;
    // The open paragraph becomes the title and keeps its "Pre ", the next one becomes the
    // subtitle, and an empty one stays open behind them: three in all.
    title.newStandardParagraph().addText("Pre ").insertTitle("Title").insertSubtitle("");
    ASSERT_EQ(title.getParagraphs().size(), 3u);
    EXPECT_EQ(title.getParagraphs().front().getStyle(), "Titel");
    EXPECT_NE(title.getParagraphs().front().toString().find("Pre "), std::string::npos);
    EXPECT_EQ(std::next(title.getParagraphs().begin())->getStyle(), "Untertitel");
    EXPECT_EQ(title.isParaEmpty(), std::optional<bool>(true));

    DocxBuilder page;
    // The page break opens its own paragraph when there is none, and the text that follows goes
    // into the same one.
    page.newPage().addText("after");
    EXPECT_EQ(last(page), "<w:p><w:pPr><w:pStyle w:val=\"q7Standard\"/></w:pPr>"
                          "<w:r><w:br w:type=\"page\"/></w:r>"
                          "<w:r><w:t xml:space=\"preserve\">after</w:t></w:r></w:p>");
}

TEST_F(DocxBuilderTest, MonoPreferencesChooseTheParagraphStyles)
{
    struct Case {
        const char* name;
        bool fixedWidth;
        bool textMono;
        bool commentMono;
        const char* standard;
        const char* comment;
        const char* memo;
    };
    // Fixed width switches text and comments together, the other two preferences each switch one
    // side.
    const Case cases[] = {
        {"none", false, false, false, "q7Standard", "q7Kommentar", "q7Memo"},
        {"text as mono", false, true, false, "q7Mono", "q7Kommentar", "q7Memo"},
        {"comments as mono", false, false, true, "q7Standard", "q7MonoKommentar", "q7MonoMemo"},
        {"fixed width", true, false, false, "q7Mono", "q7MonoKommentar", "q7MonoMemo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three are set for every row, since each would otherwise keep its value from the row
        // before.
        mainPrefs->ChangePref(PREFID_TEXT_IN_FIXED_WIDTH, c.fixedWidth);
        mainPrefs->ChangePref(PREFID_TEXT_AS_MONO, c.textMono);
        mainPrefs->ChangePref(PREFID_COMMENT_AS_MONO, c.commentMono);
        DocxBuilder builder;
        builder.newStandardParagraph().newCommentParagraph().newMemoParagraph();
        builder.newAIImpulseParagraph().newAICommentMemoParagraph().newSelectionParagraph();
        std::vector<std::string> styles;
        for (const DocxParagraph& paragraph : builder.getParagraphs()) {
            styles.push_back(paragraph.getStyle());
        }
        // The AI paragraphs have no preference of their own and follow the comments, so their
        // expectation derives from the comment style. The selection style is the same in every
        // row.
        const bool mono = std::string(c.comment) != "q7Kommentar";
        EXPECT_EQ(styles,
                  (std::vector<std::string>{
                      c.standard, c.comment, c.memo, mono ? "q7MonoAIImpulse" : "q7AIImpulse",
                      mono ? "q7MonoAICommentMemo" : "q7AICommentMemo", "q7Auswahl"}));
    }
}

TEST_F(DocxBuilderTest, ACodeIsASwatchAndItsNameOnTheLabelGrey)
{
    Code code(L"A & B");
    code.setColour(CodeColour(0x12, 0xAB, 0xFF));
    DocxBuilder builder;
    // The last paragraph holds just one swatch and one name, so the null code added no run and the
    // code added before the paragraph did not move into it.
    builder.addCode(&code).newStandardParagraph().addCode(nullptr).addCode(&code);
    EXPECT_EQ(last(builder),
              "<w:p><w:pPr><w:pStyle w:val=\"q7Standard\"/></w:pPr>"
              "<w:r><w:rPr><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"12ABFF\"/></w:rPr>"
              "<w:t xml:space=\"preserve\"> </w:t></w:r>"
              "<w:r><w:rPr><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"5E5E5E\"/></w:rPr>"
              "<w:t xml:space=\"preserve\"> A &amp; B </w:t></w:r></w:p>");
}

TEST(DocxFontKeys, KeyTextsGiveTheirBytesLastWrittenFirst)
{
    // Two digits make a byte and the order is turned round: the text ends in FF, which becomes the
    // first byte, and its leading 00 the last. Braces, hyphens and the case of the digits make no
    // difference. A text with 31 or 33 digits is rejected as a whole, not padded or cut.
    const std::array<unsigned char, 16> expected = {0xFF, 0xEE, 0xDD, 0xCC, 0xBB, 0xAA, 0x99, 0x88,
                                                    0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x00};
    const std::array<unsigned char, 16> zero{};
    struct Case {
        const char* text;
        std::array<unsigned char, 16> bytes;
    };
    const Case cases[] = {
        {"{00112233-4455-6677-8899-AABBCCDDEEFF}", expected},
        {"00112233-4455-6677-8899-aabbccddeeff", expected},
        {"00112233445566778899aAbBcCdDeEfF", expected},
        {"{00112233-4455-6677-8899-AABBCCDDEEF}", zero},    // 31 digits
        {"{00112233-4455-6677-8899-AABBCCDDEEFF0}", zero},  // 33 digits
        {"", zero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(q7_docx_guid_string_to_bytes_test(c.text), c.bytes);
    }
}

TEST(DocxFontKeys, FreshKeysAreUpperCaseVersionFourUuidsInBraces)
{
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string key = DocxBuilder::generateFontKey();
        SCOPED_TRACE(key);
        // Two braces, 32 digits and four hyphens make 38. The test stops here on another length,
        // as the checks below index into the key.
        ASSERT_EQ(key.size(), 38u);
        EXPECT_EQ(key.front(), '{');
        EXPECT_EQ(key.back(), '}');
        // The opening brace shifts each place by one: a bare UUID has its hyphens at 8, 13, 18 and
        // 23.
        for (const std::size_t hyphen : {9u, 14u, 19u, 24u}) {
            EXPECT_EQ(key[hyphen], '-');
        }
        EXPECT_EQ(key[15], '4');
        // The digit after the third hyphen starts with the bits 10 in a UUID of this kind, which
        // leaves 8, 9, A and B.
        EXPECT_NE(std::string("89AB").find(key[20]), std::string::npos);
        EXPECT_EQ(key.find_first_not_of("{}-0123456789ABCDEF"), std::string::npos);
        seen.insert(key);
    }
    // The set keeps equal keys once, so twenty entries mean that no key came twice.
    EXPECT_EQ(seen.size(), 20u);
}
