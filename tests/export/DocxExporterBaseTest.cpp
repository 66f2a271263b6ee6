// The rendering steps shared by the Word exporters of views, code system, summaries and AI
// documentation.
#include "DocxExportFixture.h"

#include "data/DocumentTokenizer.h"
#include "export/DocxExporterBase.h"

namespace {

using Lines = std::vector<std::string>;

/// The base alone, its builder open for inspection.
class Base : public DocxExporterBase {
public:
    // Needed to make the class concrete; the tests call the single rendering steps and read the
    // builder.
    void doExport(const boost::filesystem::path&) override {}
    DocxBuilder& builder() { return m_builder; }
};

// Tests use the member base for steps that work on an exporter's own builder, and a local
// DocxBuilder for the static steps that take one. A test that needs a second clean result makes
// another Base, because paragraphs add up in a builder.
class DocxExporterBaseTest : public DocxExportFixture {
protected:
    // Joins the raw XML of the paragraphs, for checks on runs that the text lines cannot show.
    static std::string runsXml(const DocxBuilder& builder)
    {
        std::string xml;
        for (const DocxParagraph& paragraph : builder.getParagraphs()) {
            xml += paragraph.toString();
        }
        return xml;
    }

    Base base;
};

TEST_F(DocxExporterBaseTest, TokenBitsGiveRunBitsWithCommentShadings)
{
    // The first paragraph has 18 characters and the break counts as one, so the second starts at
    // 19. "styled" is thus at 6 and, behind "ai ", at 22.
    const auto t = text(L"T", {L"plain styled plain", L"ai styled"});
    for (const Style style :
         {Style::BOLD, Style::ITALIC, Style::UNDERLINE, Style::STRIKETHROUGH, Style::EMPHASIS}) {
        t->addStyling(Range(6, 6), style);
        t->addStyling(Range(22, 6), style);
    }
    comment(t, Range(6, 6));
    comment(t, Range(22, 6), true);
    DocumentTokenizer tokenizer(t, TIMESTAMP_FORMATTED, true);
    std::vector<std::pair<std::wstring, std::array<int, 2>>> seen;
    // A word with five stylings and a comment must still arrive as one token; a split word would
    // not match and would fail the count of two below.
    for (const DocumentToken& token : tokenizer.getAllTokens()) {
        if (token.getContent() == L"styled") {
            seen.push_back({token.getContent(),
                            {DocxExporterBase::getStylings(token, false),
                             DocxExporterBase::getStylings(token, true)}});
        }
    }
    ASSERT_EQ(seen.size(), 2u);
    // The five stylings give 0x4F. With the flag set, a user comment adds 0x10, giving 0x5F, and
    // an AI comment adds 0x20, giving 0x6F. Without the flag both words have the same bits.
    EXPECT_EQ(seen[0].second[0], 0x4F);
    EXPECT_EQ(seen[0].second[1], 0x5F);
    EXPECT_EQ(seen[1].second[0], 0x4F);
    EXPECT_EQ(seen[1].second[1], 0x6F);
}

TEST_F(DocxExporterBaseTest, TrimFlagSkipsBlankTokensAndClearsAtTheFirstWord)
{
    const auto t = text(L"T", {L" \t  word"});
    DocxBuilder b;
    b.newStandardParagraph();
    bool trim = true;
    // Two tokens are cut by hand from the eight characters: the first is blank and tab, the second
    // two blanks and "word". This gives one wholly blank token and one that begins with blanks.
    DocumentToken blank = DocumentToken::relocate(
        DocumentTokenizer(t, TIMESTAMP_FORMATTED, true).getAllTokens().front(), Range(0, 2));
    DocumentToken word = DocumentToken::relocate(blank, Range(2, 6));
    DocxExporterBase::addTokenText(b, blank, 0, trim);
    // The blank token writes nothing and leaves the flag set, so trimming carries over to the next
    // token.
    EXPECT_TRUE(trim);
    EXPECT_TRUE(b.isParaEmpty().value());
    DocxExporterBase::addTokenText(b, word, 0, trim);
    // The second token loses its two leading blanks, and the flag is cleared so that later blanks
    // would be kept.
    EXPECT_FALSE(trim);
    EXPECT_EQ(lines(b), (Lines{"q7Standard|word"}));
}

TEST_F(DocxExporterBaseTest, PlainMemoHasNoMetaLineAndImpulsNamesItsModelOnce)
{
    const auto t = text(L"Interview", {L"Some text"});
    // A memo that is not an impulse gives its paragraphs and no line about a source or model.
    const auto plain = memo(t, {L"First", L"Second"});
    base.exportComment(plain, false);
    EXPECT_EQ(lines(base.getBuilder()), (Lines{"q7Kommentar|First", "q7Kommentar|Second"}));

    Base other;
    const auto impuls = memo(t, {L"Answer one", L"Answer two"}, true);
    const auto info = aiInfo("Model", "m-7");
    // The same model information lies on both paragraphs: "Answer one" fills 0 to 9 and the second
    // paragraph starts at 11. The label must nevertheless be written a single time.
    lay(impuls, Range(0, 5), info);
    lay(impuls, Range(11, 6), info);
    other.exportComment(impuls, false);
    const Lines written = lines(other.getBuilder());
    // Two paragraphs of the answer, then the line naming the source text, then the model's label.
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[0], "q7AIImpulse|Answer one");
    EXPECT_EQ(written[1], "q7AIImpulse|Answer two");
    EXPECT_EQ(written[2].rfind("q7AIImpulseMeta|", 0), 0u) << written[2];
    EXPECT_NE(written[2].find("Interview"), std::string::npos) << written[2];
    const std::string label = DocxBuilder::utf8(info->getSourceLabel());
    EXPECT_EQ(written[3], "q7AIImpulseMeta|" + label);
    EXPECT_EQ(DocxExporterBase::buildAIImpulsMetaLabel(impuls), label);
}

TEST_F(DocxExporterBaseTest, LabelOnlyWithoutMetaInformationWritesNothing)
{
    const auto t = text(L"Interview", {L"Some text"});
    const auto impuls = memo(t, {L"Answer"}, true);
    base.builder().newStandardParagraph().addText("before");
    // The impulse has no model information, so there is no label to show. The return value false
    // reports this, and the builder must not be left with an empty paragraph.
    EXPECT_FALSE(base.exportAIImpulsSourceMeta(impuls, false, DocxExporterBase::LABEL_ONLY,
                                               Range::NULL_RANGE));
    EXPECT_EQ(lines(base.getBuilder()), (Lines{"q7Standard|before"}));

    // The source is known without model information, so this mode writes its line and returns
    // true.
    EXPECT_TRUE(base.exportAIImpulsSourceMeta(impuls, false, DocxExporterBase::SOURCE_ONLY,
                                              Range::NULL_RANGE));
    const auto& paragraphs = base.getBuilder().getParagraphs();
    ASSERT_EQ(paragraphs.size(), 2u);
    // Writing the source line also changes the paragraph before it: it is kept on the same page as
    // its successor and gets a smaller distance to it.
    EXPECT_NE(paragraphs.front().toString().find("<w:keepNext/><w:spacing w:after=\"60\"/>"),
              std::string::npos);
    EXPECT_EQ(paragraphs.back().getStyle(), "q7AIImpulseSourceMeta");
    EXPECT_NE(paragraphs.back().toString().find("q7AIImpulseSourceMetaChar"), std::string::npos);
}

TEST_F(DocxExporterBaseTest, AllImpulsesCodeLabelEmphasisesAI)
{
    // The label carries its emphasis as em tags in the text; exportCodeItem below turns them into
    // a run with the AI character style.
    EXPECT_EQ(DocxExporterBase::codeLabel(project->getAIMemoCode()), L"<em>AI</em> Impulses");
    DocxBuilder b;
    DocxExporterBase::exportCodeItem(b, project->getAIMemoCode());
    // An item consists of the code's paragraph and a gap paragraph after it.
    ASSERT_EQ(b.getParagraphs().size(), 2u);
    const std::string item = b.getParagraphs().front().toString();
    EXPECT_NE(item.find("<w:r><w:rPr><w:rStyle w:val=\"q7AIWordChar\"/></w:rPr><w:t "
                        "xml:space=\"preserve\">AI</w:t></w:r><w:r><w:t "
                        "xml:space=\"preserve\"> Impulses</w:t></w:r>"),
              std::string::npos)
        << item;
    EXPECT_NE(item.find("w:sz=\"36\" w:space=\"6\" w:color=\"BEBEBE\""), std::string::npos);
    EXPECT_EQ(b.getParagraphs().back().getStyle(), "q7CodesystemGap");
}

TEST_F(DocxExporterBaseTest, AIEmphasisRunsAndHeadingLevels)
{
    // Expected runs are the emphasised words plus the stretches of text around them: "a ", "AI", "
    // b ", "AI", " c" make five. An empty stretch before a leading tag adds no run.
    const std::pair<std::wstring, int> cases[] = {
        {L"<em>AI</em> first", 2}, {L"a <em>AI</em> b <em>AI</em> c", 5}, {L"none", 1}};
    for (const auto& [text, runs] : cases) {
        DocxBuilder b;
        b.newStandardParagraph();
        DocxExporterBase::addTextWithAIEmphasis(b, text);
        const std::string xml = runsXml(b);
        int count = 0;
        // The closing bracket is part of the search text, so run properties such as "<w:rPr>" are
        // not counted.
        for (std::size_t at = xml.find("<w:r>"); at != std::string::npos;
             at = xml.find("<w:r>", at + 1)) {
            ++count;
        }
        EXPECT_EQ(count, runs) << xml;
    }
    // Levels outside the range are moved to its nearest end: -3 and 0 become 1, and 7 becomes 4.
    const std::pair<int, std::string> levels[] = {
        {-3, "q7berschrift1"}, {0, "q7berschrift1"}, {3, "q7berschrift3"}, {7, "q7berschrift4"}};
    for (const auto& [level, style] : levels) {
        DocxBuilder b;
        DocxExporterBase::insertHeadingWithAIEmphasis(b, L"H", level);
        EXPECT_EQ(b.getParagraphs().back().getStyle(), style) << level;
    }
}

TEST_F(DocxExporterBaseTest, EmptyTextParagraphsDropAndEmptyMemoParagraphsStay)
{
    const auto t = text(L"T", {L"one", L"", L"three"});
    // processTokenList continues in a paragraph that is already open, and that paragraph's style
    // decides the style of those that follow.
    base.builder().newStandardParagraph();
    base.processTokenList(base.getTokenizer(t).getAllTokens(), false);
    EXPECT_EQ(lines(base.getBuilder()), (Lines{"q7Standard|one", "q7Standard|three"}));

    // The same shape of content in a memo keeps its empty paragraph, so the author's blank lines
    // survive.
    Base memoBase;
    const auto m = memo(t, {L"first", L"", L"third"});
    memoBase.builder().newCommentParagraph();
    memoBase.processTokenList(memoBase.getTokenizer(m).getAllTokens(), false);
    EXPECT_EQ(lines(memoBase.getBuilder()),
              (Lines{"q7Kommentar|first", "q7Kommentar|", "q7Kommentar|third"}));
    // With no passages there is no shown range, and the null range says so.
    EXPECT_EQ(DocxExporterBase::shownRangeOf({}), Range::NULL_RANGE);
}

TEST_F(DocxExporterBaseTest, ImpulsAreasAndSourceRanges)
{
    const auto t = text(L"T", {L"Some text here"});
    const auto ai = comment(t, Range(0, 4), true);
    // Impulses on a comment and on a whole text both count as having an area. A passage is named
    // as source just for the first, and the range must match the comment's exactly: (0, 5) is
    // already refused.
    const auto onComment = memo(ai, {L"on comment"}, true);
    const auto onText = memo(t, {L"on text"}, true);
    const auto plain = memo(t, {L"plain"});
    EXPECT_TRUE(DocxExporterBase::hasAIImpulsArea(onComment));
    EXPECT_TRUE(DocxExporterBase::hasAIImpulsArea(onText));
    EXPECT_FALSE(DocxExporterBase::hasAIImpulsArea(plain));
    EXPECT_TRUE(DocxExporterBase::isAIImpulsSourceRange(onComment, t, Range(0, 4)));
    EXPECT_FALSE(DocxExporterBase::isAIImpulsSourceRange(onComment, t, Range(0, 5)));
    EXPECT_FALSE(DocxExporterBase::isAIImpulsSourceRange(onText, t, Range(0, 4)));
}

TEST_F(DocxExporterBaseTest, CodeMemoBorderReferenceAndMemoSpace)
{
    const auto c = code(L"Topic", nullptr, "#0080C0");
    const auto m = memo(c, {L"About the topic"});
    DocxBuilder b;
    b.newMemoParagraph().addText("x");
    // Works on the last paragraph of the builder, so the memo paragraph has to be opened before.
    DocxExporterBase::addCodeMemoBorder(b, m);
    // The top border has a fixed colour; the border written just before the right one takes the
    // colour of the code the memo belongs to.
    EXPECT_NE(b.getParagraphs().back().toString().find(
                  "<w:pBdr>\n        <w:top w:val=\"single\" w:sz=\"1\" w:space=\"8\" "
                  "w:color=\"FFFFCE\"/>\n        <w:bottom "),
              std::string::npos);
    EXPECT_NE(b.getParagraphs().back().toString().find("w:color=\"0080C0\"/>\n        <w:right"),
              std::string::npos);
    // The space is a paragraph of its own with an exact line height of 60, which brings the count
    // to two.
    DocxExporterBase::insertMemoDocumentSpace(b);
    EXPECT_NE(b.getParagraphs().back().toString().find(
                  "<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"60\" w:lineRule=\"exact\"/>"),
              std::string::npos);
    // An empty reference must not add a paragraph, so the count stays at two.
    DocxExporterBase::exportDocumentReference(b, "");
    EXPECT_EQ(b.getParagraphs().size(), 2u);
    DocxExporterBase::exportDocumentReference(b, "T, Paragraph 1");
    EXPECT_EQ(lines(b).back(), "q7AIDocumentationReference|T, Paragraph 1");
}

TEST_F(DocxExporterBaseTest, TokenizersAreCachedAndCopiedWithTheWarningsFlag)
{
    const auto t = text(L"T", {L"one"});
    DocumentTokenizer& first = base.getTokenizer(t);
    // Comparing addresses shows that the second call returns the same tokenizer and not an equal
    // new one.
    EXPECT_EQ(&first, &base.getTokenizer(t));
    EXPECT_FALSE(base.withWarnings());
    EXPECT_EQ(
        base.buildPassageTokens(std::make_shared<DocRange>(t, Range(0, 3))).front().getContent(),
        L"one");
    // A copied exporter must be able to build tokens by itself. Start 1 and length 2 of "one" give
    // "ne"; the result is a list of token lists, hence front() twice.
    Base copy = base;
    EXPECT_EQ(copy.buildRangeTokenList({std::make_shared<DocRange>(t, Range(1, 2))})
                  .front()
                  .front()
                  .getContent(),
              L"ne");
}

}  // namespace
