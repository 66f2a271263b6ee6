// The print page of one text: the body's nesting of codings, comments and paragraphs, the code
// links, memos, timestamps and speakers, the style sheet and the code system; the page of a
// sample project read by xmllint and turned into a PDF and a picture by LibreOffice.
#include "ReaderCommands.h"
#include "RichProject.h"

#include "export/XhtmlWriter.h"
#include "lang/TextTables.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "support/Prerequisite.h"
#include "support/TempDir.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using testsupport::installed;
using testsupport::run;

constexpr wchar_t PAR = RichProject::PAR;

// Fixture for the print page. A test builds codes, texts and passages in its own project, lets a
// new writer turn them into XHTML and compares the output as text. The helpers `para` and `link`
// spell out the repeated markup, so an expected body shows mainly how the spans are nested. Codes
// have to exist before the writer is made, which `body` ensures by making its own writer on each
// call.
class XhtmlWriterTest : public ::testing::Test {
protected:
    XhtmlWriterTest()
    {
        // One settings folder serves all tests of the process; a preference that a test changes
        // therefore stays changed for the next one unless the test takes it back.
        static TempDir settings;
        Inits::setMainPrefs(wxString::FromUTF8(settings.path().string()) + "/");
        Inits::setLanguage();
    }
    // Removes the project that the member holds at the end, which need not be the one it began
    // with.
    ~XhtmlWriterTest() override { ProjectRegistry::remove(project); }

    std::shared_ptr<Code> code(const std::wstring& name, const std::string& colour,
                               std::shared_ptr<Code> parent = nullptr)
    {
        // The new code is fetched as the most recent one, so no other code may be created between
        // these two calls. Without a parent it goes directly under the root code.
        CodeRegistry::create(parent ? parent : project->getRootCode(), name, -1, false);
        const std::shared_ptr<Code> made = CodeRegistry::getRecent();
        made->setColour(colour);
        return made;
    }

    std::shared_ptr<Text> text(const std::vector<std::wstring>& paragraphs)
    {
        return RichProject::addText(project, L"T", paragraphs);
    }

    // Takes an exclusive end, while `Range` wants a length: 5 and 15 become Range(5, 10), the
    // characters 5 to 14.
    static void coding(const std::shared_ptr<Document>& document, int start, int end,
                       const std::shared_ptr<Code>& code)
    {
        RichProject::code(document, Range(start, end - start), code);
    }

    /// The body of the text's division, after its heading.
    std::string body(const std::shared_ptr<Text>& text)
    {
        // Everything up to and including the heading is cut off, but the closing tag of the
        // division stays; this is why each expected body ends in "</div>".
        const std::string all = XhtmlWriter(project).buildDocument(text);
        const std::string heading = "</h2>\n";
        return all.substr(all.find(heading) + heading.size());
    }

    // Opens the paragraph but does not close it; the expected text brings its own "</p>".
    static std::string para(int number)
    {
        return "<div class=\"para-item\"><p>" + std::to_string(number) + "</p></div>\n<p>";
    }

    // The colour is the number of the colour rule, the id is the anchor in the code system with
    // underscores, and the number is the visible coordinate with dashes, such as "c_1_1" and
    // "1-1".
    static std::string link(const std::string& colour, const std::string& id,
                            const std::string& title, const std::string& number)
    {
        return "<span class=\"tc" + colour + "\"><a href=\"#" + id + "\" title=\"" + title + "\">" +
               number + "</a></span>";
    }

    // Created by its initialiser and so before the constructor's body sets the preferences and the
    // language.
    std::shared_ptr<Project> project = ProjectRegistry::create();
};

// Empty paragraphs use up no number, so "Two" is 2 although it is the third. A last paragraph of
// one character is the shortest that must not be taken for an empty one.
TEST_F(XhtmlWriterTest, ParagraphsAreNumberedWithoutTheEmptyOnesAndAOneCharacterLastIsKept)
{
    const auto t = text({L"One", L"", L"Two", L"", L"x"});
    EXPECT_EQ(body(t), para(1) + "One</p>\n" + para(2) + "Two</p>\n" + para(3) + "x</p>\n</div>");
}

// Spans cannot overlap in XML. At 10 the outer coding A ends while B inside it goes on, so both
// spans are closed and B is opened again with the same slot and colour. The link of A follows
// inside the reopened span, and B gets its link only at its real end at 15.
TEST_F(XhtmlWriterTest, OverlappingCodingsAreNestedAndReopenedWithTheirLinksAtTheirEnds)
{
    const auto a = code(L"A", "#FF0000");
    const auto b = code(L"B", "#0000FF");
    const auto t = text({L"0123456789ABCDEFGHIJ"});
    coding(t, 0, 10, a);
    coding(t, 5, 15, b);
    EXPECT_EQ(body(t), para(1) +
                           "<span class=\"bul1 bc1\">01234<span class=\"bul2 bc2\">56789</span>"
                           "</span><span class=\"bul2 bc2\"><span class=\"encoded\">" +
                           link("1", "c_1", "A", "1") +
                           "</span>ABCDE</span><span class=\"encoded\">" +
                           link("2", "c_2", "B", "2") + "</span>FGHIJ</p>\n</div>");
}

// "Hello world" has 11 characters, so the second paragraph starts at 12 and the coding from 6 to
// 18 covers "world", the separator and "Second". The first coding has ended at 3 and freed slot 1,
// which the second takes and keeps across the paragraph end. The link appears once, at 18.
TEST_F(XhtmlWriterTest, ACodingAcrossAParagraphEndIsReopenedWithItsSlot)
{
    const auto a = code(L"A", "#FF0000");
    const auto b = code(L"B", "#00FF00");
    const auto t = text({L"Hello world", L"Second part"});
    coding(t, 0, 3, b);
    coding(t, 6, 18, a);
    EXPECT_EQ(body(t), para(1) + "<span class=\"bul1 bc2\">Hel</span><span class=\"encoded\">" +
                           link("2", "c_2", "B", "2") +
                           "</span>lo <span class=\"bul1 bc1\">world</span></p>\n" + para(2) +
                           "<span class=\"bul1 bc1\">Second</span><span class=\"encoded\">" +
                           link("1", "c_1", "A", "1") + "</span> part</p>\n</div>");
}

// The codings are added as child, B, A, but the links come by start: B at 0, A at 2, Child at 4.
// All three spans are closed before the group. A and Child have the same colour and therefore
// share the class tc1.
TEST_F(XhtmlWriterTest, CodingsEndingTogetherShareOneLinkGroupInPassageOrder)
{
    const auto a = code(L"A", "#FF0000");
    const auto child = code(L"Child", "#FF0000", a);
    const auto b = code(L"B", "#0000FF");
    const auto t = text({L"0123456789 rest"});
    coding(t, 4, 10, child);
    coding(t, 0, 10, b);
    coding(t, 2, 10, a);
    const std::string out = body(t);
    const std::string group = "<span class=\"encoded\">" + link("2", "c_2", "B", "2") + ", " +
                              link("1", "c_1", "A", "1") + ", " +
                              link("1", "c_1_1", "Child", "1-1") + "</span>";
    EXPECT_NE(out.find("89</span></span></span>" + group + " rest"), std::string::npos) << out;
}

// There are six slots for underlines. All codes have one colour, so the spans differ only in their
// slot number.
TEST_F(XhtmlWriterTest, ASeventhCodingGetsNoSlotAndAFreedSlotIsGivenOutAgain)
{
    std::vector<std::shared_ptr<Code>> codes;
    for (int i = 0; i < 8; ++i) {
        codes.push_back(code(L"C" + std::to_wstring(i), "#123456"));
    }
    const auto t = text({L"0123456789"});
    // Five codings over the whole text hold five slots to the end, so only the sixth coding, from
    // 0 to 8, can free one on the way.
    for (int i = 0; i < 5; ++i) {
        coding(t, 0, 10, codes[static_cast<std::size_t>(i)]);
    }
    coding(t, 0, 8, codes[5]);
    coding(t, 0, 6, codes[6]);
    coding(t, 8, 9, codes[7]);
    const std::string out = body(t);
    for (int slot = 1; slot <= 6; ++slot) {
        EXPECT_NE(out.find("<span class=\"bul" + std::to_string(slot) + " bc1\">"),
                  std::string::npos)
            << slot;
    }
    // The seventh coding ends first, at 6, and is the innermost span, so its six characters follow
    // its tag directly. Slot -1 marks that none was free.
    EXPECT_NE(out.find("<span class=\"bul-1 bc1\">012345"), std::string::npos) << out;
    // At 8 the sixth coding ends; the coding starting there takes its slot.
    EXPECT_NE(out.find(link("1", "c_6", "C5", "6") + "</span><span class=\"bul6 bc1\">8</span>"),
              std::string::npos)
        << out;
}

TEST_F(XhtmlWriterTest, CommentMemosStandInlineAfterTheCommentOrBeforeTheParagraphEnd)
{
    const auto t = text({L"Hello world again", L"Last"});
    // The passage is created, gets its memos and is inserted only then, so it is complete when the
    // project takes it over.
    const auto comment = PassageRegistry::create(t, Range(0, 5));
    RichProject::addMemo(comment, project, {L"Note", L"more"});
    RichProject::addMemo(comment, project, {L"Impulse <1>"}, true);
    PassageRegistry::insert(comment, false);
    // "Hello world again" has 17 characters and the separator follows, so "Last" starts at 18. The
    // comment ends with the paragraph, and its memo has to come before the closing tag.
    const auto ai = PassageRegistry::createAIComment(t, Range(18, 4));
    const auto impulse = RichProject::addMemo(ai, project, {L"Says so"}, true);
    PassageRegistry::insert(ai, false);
    auto llm = std::make_shared<LLM>();
    llm->name = "Model";
    llm->model = "m-1";
    // The source of an impulse hangs on a range over the memo's own text: "Says so" has 7
    // characters. The impulse of the first comment has no such range and so shows no source.
    PassageRegistry::insert(
        PassageRegistry::createMetaInfoRange(
            impulse, Range(0, 7), MetaInfoRegistry::createAndInsertAIMetaInfo(llm, project)),
        false);

    EXPECT_EQ(body(t), para(1) +
                           "<span class=\"memorized\">Hello</span><span class=\"memo\">Note<br/>"
                           "more</span><span class=\"memo ai-memo\">Impulse &lt;1&gt;</span> "
                           "world again</p>\n" +
                           para(2) +
                           "<span class=\"memorized ai-comment\">Last</span><span "
                           "class=\"memo ai-memo\">Says so<span class=\"memo-source\">Model "
                           "(m-1)</span></span></p>\n</div>");
}

// Both comments end at 10. Their spans are closed first, and the memos follow from the outer
// comment to the inner, each in a span of its own.
TEST_F(XhtmlWriterTest, CommentsEndingTogetherEachShowTheirMemosInPassageOrder)
{
    const auto t = text({L"0123456789 after"});
    const auto outer = PassageRegistry::create(t, Range(0, 10));
    RichProject::addMemo(outer, project, {L"Outer"});
    PassageRegistry::insert(outer, false);
    const auto inner = PassageRegistry::create(t, Range(5, 5));
    RichProject::addMemo(inner, project, {L"Inner"});
    PassageRegistry::insert(inner, false);
    EXPECT_EQ(body(t), para(1) +
                           "<span class=\"memorized\">01234<span class=\"memorized\">56789</span>"
                           "</span><span class=\"memo\">Outer</span><span class=\"memo\">Inner"
                           "</span> after</p>\n</div>");
}

// The model goes in brackets only if there is a name before it; alone it stands without them. If
// both are empty, the whole span is left out and not just its content.
TEST_F(XhtmlWriterTest, TheSourceLineOfAnImpulseNamesItsModel)
{
    struct Case {
        std::string name;
        std::string model;
        std::string expected;
    };
    for (const Case& c : {Case{"Model", "", "Model"}, Case{"Model", "m-1", "Model (m-1)"},
                          Case{"", "m-1", "m-1"}, Case{"", "", ""}}) {
        SCOPED_TRACE(c.name + "/" + c.model);
        const auto t = text({L"Text"});
        const auto ai = PassageRegistry::createAIComment(t, Range(0, 4));
        const auto impulse = RichProject::addMemo(ai, project, {L"Impulse"}, true);
        auto llm = std::make_shared<LLM>();
        llm->name = c.name;
        llm->model = c.model;
        PassageRegistry::insert(
            PassageRegistry::createMetaInfoRange(
                impulse, Range(0, 7), MetaInfoRegistry::createAndInsertAIMetaInfo(llm, project)),
            false);
        EXPECT_EQ(XhtmlWriter::buildAIImpulsSourceLabel(impulse),
                  c.expected.empty() ? ""
                                     : "<span class=\"memo-source\">" + c.expected + "</span>");
    }
    // A plain memo and an impulse of a plain comment have none.
    const auto t = text({L"Text"});
    // This comment is made with `create` and not with `createAIComment`, and its impulse gets no
    // range with a source, so the label must be empty.
    const auto comment = PassageRegistry::create(t, Range(0, 4));
    EXPECT_EQ(XhtmlWriter::buildAIImpulsSourceLabel(
                  RichProject::addMemo(comment, project, {L"Impulse"}, true)),
              "");
}

// Unlike in the body of the text, an empty paragraph of the memo is kept, as "<p></p>".
TEST_F(XhtmlWriterTest, TextMemosAreDivisionsWithAParagraphEach)
{
    const auto t = text({L"Body"});
    RichProject::addMemo(t, project, {L"First", L"", L"Third & last"});
    const std::string page = XhtmlWriter(project).write(t);
    EXPECT_NE(page.find("<div id=\"Comment\">\n<h2>Text comment</h2>\n<p>First</p>\n<p></p>\n"
                        "<p>Third &amp; last</p>\n</div>"),
              std::string::npos)
        << page;
}

TEST_F(XhtmlWriterTest, NamesAreEscapedInTheCodeSystemAndInLinkTitles)
{
    // Both codes are made before the writer, which would otherwise not know them. In the code
    // system the number reads "1.1", in the link "1-1"; the id c_1_1 is the same in both, so the
    // link leads to its entry.
    const auto top = code(L"Top", "#FF0000");
    const auto odd = code(L"A<&\"B", "#00FF00", top);
    const auto t = text({L"coded"});
    coding(t, 0, 5, odd);
    XhtmlWriter writer(project);
    const std::string page = writer.write(t);
    EXPECT_NE(page.find(link("2", "c_1_1", "A&lt;&amp;&quot;B", "1-1")), std::string::npos);
    EXPECT_NE(page.find("<div id=\"Codesystem\">\n<h2>Code system</h2>\n"
                        "<div id=\"c_1\" class=\"code-item indent-level0\"><p>\n"
                        "<span class=\"code-id\">1</span>\n"
                        "<span class=\"color-box bgc1\"></span>\n"
                        "<span class=\"code-name\">Top</span>\n</p>\n</div>\n"
                        "<div id=\"c_1_1\" class=\"code-item indent-level1\"><p>\n"
                        "<span class=\"code-id\">1.1</span>\n"
                        "<span class=\"color-box bgc2\"></span>\n"
                        "<span class=\"code-name\">A&lt;&amp;&quot;B</span>\n</p>\n</div>\n"
                        "</div>\n</body>\n</html>\n"),
              std::string::npos)
        << page;
}

TEST_F(XhtmlWriterTest, TimestampsShowTheOffsetTimeAndSpeakersAreFoundAtTheirOwnPlace)
{
    const std::wstring ts(1, RichProject::TS);
    // The second mark stands at index 9, the last place of Ben's range, and Carl's range starts
    // right after it. A position counted in the shown text, where the timestamp is longer than its
    // single sign, would find Carl instead of Ben.
    const std::wstring mark(1, RichProject::MARK);
    // The second speaker mark follows a timestamp in the same piece of text.
    const auto t = text({mark + L"Hi " + ts + L" so " + mark + L"yes and more words here"});
    t->bulkInsertTimestamps({{4, Timestamp(1000)}});
    t->setTimeOffset(5000);
    const std::pair<std::wstring, Range> speakers[] = {
        {L"Anna", Range(0, 4)}, {L"Ben", Range(4, 6)}, {L"Carl", Range(10, 24)}};
    for (const auto& [name, range] : speakers) {
        const auto person = std::make_shared<Person>(name, t, project);
        PersonRegistry::insert(person, t, -1, false);
        PassageRegistry::insert(
            PassageRegistry::createMetaInfoRange(
                t, range, MetaInfoRegistry::createAndInsertPersonMetaInfo(person, project)),
            false);
    }
    // The timestamp of 1000 ms plus the offset of 5000 is shown as 6000.
    const std::string shown = Converter::wstr2str(Timestamp(6000).getQ7String());
    EXPECT_EQ(body(t),
              para(1) + "Anna: Hi " + shown + " so Ben: yes and more words here</p>\n</div>");
}

TEST_F(XhtmlWriterTest, CharactersXmlCannotCarryAreLeftOut)
{
    // The literals are split because a hex escape takes all hex digits after it: written in one
    // piece, \x01 would swallow the "b". Tab and line feed are kept, while the two control
    // characters, U+FFFE and the paragraph separator vanish without a blank in their place.
    EXPECT_EQ(XhtmlWriter::asXhtmlString(std::wstring(L"a\x01"
                                                      L"b\x0B\tc\n\xFFFE"
                                                      L"d") +
                                         PAR + L"e<\"&>"),
              "ab\tc\nde&lt;&quot;&amp;&gt;");
    // A character outside the basic plane becomes four bytes of UTF-8, and the private use
    // character U+F475 is kept.
    EXPECT_EQ(XhtmlWriter::asXhtmlString(L"\U0001F600 \xF475"), "\xF0\x9F\x98\x80 \xEF\x91\xB5");
}

// The colour number 0 stands for no colour rule. The coding still takes an underline slot, but
// with no code there is nothing to link to.
TEST_F(XhtmlWriterTest, ACodingWithoutCodeKeepsItsUnderlineAndGetsNoLink)
{
    const auto t = text({L"plain text"});
    PassageRegistry::insert(std::make_shared<Coding>(t, Range(0, 5), nullptr), false);
    EXPECT_EQ(body(t), para(1) + "<span class=\"bul1 bc0\">plain</span> text</p>\n</div>");
}

TEST_F(XhtmlWriterTest, ACodeUnknownToTheWriterGetsTheDefaultStyle)
{
    const auto t = text({L"plain text"});
    // The writer is made before the code, and it reads the code system when it is made. The coding
    // then falls back to the default style: colour 0, id c_0 and an empty number, while the link
    // title still has the code's name.
    XhtmlWriter writer(project);
    coding(t, 0, 5, code(L"Late", "#FF0000"));
    const std::string out = writer.buildDocument(t);
    EXPECT_NE(out.find("<span class=\"bul1 bc0\">plain</span><span class=\"encoded\">" +
                       link("0", "c_0", "Late", "") + "</span>"),
              std::string::npos)
        << out;
}

TEST_F(XhtmlWriterTest, CodeStylesFollowTheCoordinateAndTheColourNumbers)
{
    const CodeStyle style(4, {1, 2, 3});
    EXPECT_EQ(style.getCoordinate(), "1-2-3");
    EXPECT_EQ(style.getCodeId(), "c_1_2_3");
    EXPECT_EQ(style.getBorderStyle(), "bc4");
    EXPECT_EQ(style.getBackgroundStyle(), "bgc4");
    EXPECT_EQ(style.getTextStyle(), "tc4");
    // The indent level is one less than the length of the coordinate: three numbers give level 2.
    EXPECT_EQ(style.getIndentStyle(), "indent-level2");
    const CodeStyle none;
    EXPECT_EQ(none.getCodeId(), "c_0");
    EXPECT_EQ(none.getCoordinate(), "");
    // The ids are compared as text: "c_1_10" comes before "c_1_2", because "1" is less than "2" at
    // the first place where they differ.
    EXPECT_TRUE(CodeStyle(1, {1, 10}) < CodeStyle(1, {1, 2})) << "by id, byte by byte";

    // Starts as null, so the first code goes under the root and each further one under the code
    // before it. The ninth gets level 8, a class name for which the sheet has no rule.
    std::shared_ptr<Code> deep;
    for (int level = 0; level < 9; ++level) {
        deep = code(L"L" + std::to_wstring(level), "#FF0000", deep);
    }
    XhtmlWriter writer(project);
    EXPECT_EQ(writer.getCodeStyle(deep).getIndentStyle(), "indent-level8");
    EXPECT_EQ(writer.buildStylePart().find("indent-level8"), std::string::npos);
}

// Numbers are given out in the order of the codes, and a repeated colour gets no new one: red is
// 1, blue is 2. The rules follow the colour text instead, and "#0000FF" sorts before "#FF0000", so
// bc2 stands before bc1.
TEST_F(XhtmlWriterTest, ColourRulesAreSharedAndOrderedByColourText)
{
    code(L"Red", "#FF0000");
    code(L"Blue", "#0000FF");
    code(L"Red too", "#FF0000");
    XhtmlWriter writer(project);
    EXPECT_EQ(writer.getColorIndexes(),
              (std::map<std::wstring, int>{{L"#FF0000", 1}, {L"#0000FF", 2}}));
    EXPECT_EQ(writer.buildColorStyles(),
              "/* color definitions for border colors*/\n"
              ".bc2 {\n   border-color: #0000FF;\n}\n\n.bc1 {\n   border-color: #FF0000;\n}\n\n"
              "/* color definitions for text colors*/\n"
              ".tc2 {\n   color: #0000FF;\n}\n\n.tc1 {\n   color: #FF0000;\n}\n\n"
              "/* color definitions for background colors*/\n"
              ".bgc2 {\n   background-color: #0000FF;\n}\n\n"
              ".bgc1 {\n   background-color: #FF0000;\n}\n\n");
}

TEST_F(XhtmlWriterTest, TheStyleSheetHoldsEveryFixedRule)
{
    const std::string sheet = XhtmlWriter(project).buildStylePart();
    std::size_t rules = 0;
    // Counts every opening brace that follows a blank and ends its line. The rules nested in the
    // media block are written the same way, so they are part of the total; a rule that is added or
    // removed changes the number below.
    for (std::size_t at = sheet.find(" {\n"); at != std::string::npos;
         at = sheet.find(" {\n", at + 1)) {
        ++rules;
    }
    // The media block, 53 fixed rules and four style-bit rules.
    EXPECT_EQ(rules, 1u + 53u + 4u);
    EXPECT_NE(sheet.find("@media print {\n   body {\n      color-adjust: exact;\n"
                         "      -webkit-print-color-adjust: exact;\n   }\n\n"
                         "   .no-print, .no-print * {\n      display: none !important;\n   }\n"
                         "   #Text {\n      margin-top: 0px !important;\n   }\n}\n\n"),
              std::string::npos);
    EXPECT_NE(sheet.find(".memo.ai-memo {\n   background-color: rgb(203, 222, 243);\n}\n\n"),
              std::string::npos);
    EXPECT_NE(sheet.find(".memorized.ai-comment {\n   background-color: rgb(233, 241, 245);\n}"),
              std::string::npos);
    // These checks compare blanks and line ends too: the empty rule, the brace right after "bold;"
    // and the declaration without a semicolon are all part of the expected text.
    EXPECT_NE(sheet.find(".code-item {\n}\n\n"), std::string::npos);
    EXPECT_NE(sheet.find(".indent-level5 .code-id {\n   min-width: 18em;\n}\n.indent-level6"),
              std::string::npos);
    EXPECT_NE(sheet.find("/* style definitions for border underlines */\n.bul1, .bul2"),
              std::string::npos);
    EXPECT_NE(sheet.find("span.bold {\n   font-weight: bold;}\n\n"), std::string::npos);
    EXPECT_NE(sheet.find("   background-position: left bottom\n}\nspan.strikethrough"),
              std::string::npos);
}

TEST_F(XhtmlWriterTest, TextAsMonoChoosesTheMonospaceFamily)
{
    // Only the value "1" chooses the monospace family; any other value here, and an absent
    // preference, gives the default one.
    const std::pair<const char*, bool> cases[] = {
        {"1", true}, {"0", false}, {"2", false}, {nullptr, false}};
    for (const auto& [value, mono] : cases) {
        SCOPED_TRACE(value != nullptr ? value : "absent");
        if (value != nullptr) {
            mainPrefs->ChangePref(PREFID_TEXT_AS_MONO, value);
        } else {
            mainPrefs->Remove(PREFID_TEXT_AS_MONO);
        }
        const std::string sheet = XhtmlWriter(project).buildStylePart();
        EXPECT_EQ(sheet.find("font-family: \"Courier New\", DejaVu Sans Mono;") !=
                      std::string::npos,
                  mono);
        // The second family is checked as well, so that a sheet with both or with neither fails.
        EXPECT_EQ(sheet.find("font-family: \"Helvetica\", \"Arial\", sans-serif;") !=
                      std::string::npos,
                  !mono);
    }
    // The preferences outlive this test, so the key is removed regardless of which case came last.
    mainPrefs->Remove(PREFID_TEXT_AS_MONO);
}

TEST_F(XhtmlWriterTest, ThePageOfASampleProjectIsWellFormedAndLibreOfficePrintsIt)
{
    if (!installed("command -v xmllint")) {
        Q7_SKIP_WITHOUT_PREREQUISITE() << "xmllint is not installed";
    }
    // The fixture's first project has to be removed by hand, because the member is about to point
    // to another and the destructor removes only that one.
    ProjectRegistry::remove(project);
    project = RichProject::build();
    const auto texts = DocumentRegistry::getAllTexts(project);
    ASSERT_FALSE(texts.empty());
    TempDir dir;
    const boost::filesystem::path page = dir.path() / "page.html";
    {
        // The stream has a block of its own so that it is flushed and closed before xmllint reads
        // the file. Binary mode keeps the line ends as written.
        std::ofstream out(page.string(), std::ios::binary);
        out << XhtmlWriter(project).write(texts.front());
    }
    // Starts at a value that is not success, so a status that was never set cannot pass the check.
    int status = -1;
    const std::string log = run("xmllint --noout --nonet '" + page.string() + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << log;
    // A page may be well formed and still have its root element in no namespace or in a wrong one,
    // so the namespace is asked for separately.
    EXPECT_EQ(run("xmllint --nonet --xpath 'namespace-uri(/*)' '" + page.string() + "' 2>&1"),
              "http://www.w3.org/1999/xhtml\n");

    // This second skip comes after the xmllint checks, so they take effect even where LibreOffice
    // or poppler is absent.
    if (!installed("command -v soffice") || !installed("command -v pdftoppm")) {
        Q7_SKIP_WITHOUT_PREREQUISITE() << "LibreOffice or poppler-utils is not installed";
    }
    const boost::filesystem::path out = dir.path() / "pdf";
    // Home folder and profile lie in the temporary folder, so the run neither uses nor changes the
    // user's own LibreOffice settings. The time limit of 300 s stops a conversion that hangs. The
    // PDF takes its name from the page, hence page.pdf.
    const std::string convert =
        "HOME='" + dir.path().string() +
        "' timeout 300 soffice --headless --norestore -env:UserInstallation=file://" +
        (dir.path() / "profile").string() + " --convert-to pdf:writer_web_pdf_Export --outdir '" +
        out.string() + "' '" + page.string() + "' 2>&1";
    const std::string converted = run(convert, &status);
    ASSERT_EQ(status, 0) << converted;
    ASSERT_TRUE(boost::filesystem::exists(out / "page.pdf")) << converted;
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    // With the variable set, the pictures go into the build folder and remain there for a look;
    // without it they vanish with the temporary folder.
    const boost::filesystem::path shots =
        root != nullptr ? boost::filesystem::path(root) / "build" / "screenshots" / "xhtml"
                        : dir.path() / "screenshots";
    boost::filesystem::create_directories(shots);
    // The folder may still hold the page of an earlier run, and without this option the copy would
    // throw.
    boost::filesystem::copy_file(page, shots / "print-page.html",
                                 boost::filesystem::copy_options::overwrite_existing);
    // The second argument is only the beginning of the file names: pdftoppm adds the page number
    // and writes a picture for each page. Empty output means that it reported nothing.
    EXPECT_EQ(run("pdftoppm -png -r 70 '" + (out / "page.pdf").string() + "' '" +
                  (shots / "print-page").string() + "' 2>&1"),
              "");
}

}  // namespace

// The page speaks the language of the program: its title and the two links that show and hide
// the code links and the memos, with what a text may hold made safe for the script and the page.
TEST_F(XhtmlWriterTest, ThePageTakesItsWordsFromTheTextTable)
{
    // The text table is shared by all tests, so the destructor puts the English one back however
    // the test ends, also after an exception.
    struct Restore {
        ~Restore() { languagePrefs->SetPreferences(buildTextTable("en")); }
    } restore;
    languagePrefs->SetPreferences(buildTextTable("fr"));
    const std::shared_ptr<Text> t = text({L"one"});
    const std::string head = XhtmlWriter(project).buildHtmlHead();
    const std::string page = XhtmlWriter(project).buildHtmlBody(t);
    EXPECT_NE(head.find("<title>Export de texte q7</title>"), std::string::npos) << head;
    // The call holds the id, the text for showing and the text for hiding. The link itself begins
    // with the hiding text, since the code links are visible when the page opens.
    EXPECT_NE(page.find("'tgl_code_refs', 'Afficher les liens de code', 'Masquer les liens de "
                        "code');\">Masquer les liens de code</a>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("'tgl_memos', 'Afficher les memos / AI Impulsions', 'Masquer les memos / "
                        "AI Impulsions');\">Masquer les memos / AI Impulsions</a>"),
              std::string::npos)
        << page;
    EXPECT_EQ(page.find("ausblenden"), std::string::npos);

    preferenceMap tricky;
    // The value goes into a script string inside an attribute, so it is escaped twice. For the
    // script the apostrophe and the backslash get a backslash before them; for the page the
    // quotes, "&", "<" and ">" become entities, which a browser decodes before it runs the script.
    tricky["EXPORT_XHTML_SHOW_MEMOS"] = "l'AI \"x\" & <y> \\";
    languagePrefs->SetPreferences(tricky);
    const std::string escaped = XhtmlWriter(project).buildHtmlBody(t);
    EXPECT_NE(escaped.find("'tgl_memos', 'l\\'AI &quot;x&quot; &amp; &lt;y&gt; \\\\', "),
              std::string::npos)
        << escaped;
}
