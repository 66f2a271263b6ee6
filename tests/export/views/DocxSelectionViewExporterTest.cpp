// The selective view as a Word document: the filter header, the passages in the editor's groups
// and the comment area.
#include "export/DocxExportFixture.h"
#include "export/views/BlockChains.h"

#include "export/views/DocxSelectionViewExporter.h"

namespace {

using Lines = std::vector<std::string>;
using Lines2 = std::vector<std::wstring>;

// Checks the selective view's exporter in parts and as a whole. header() and textArea() each write
// one area into a fresh builder, so their line counts hold nothing else, while exported() runs the
// full export with both selections and their comments. The tests lay pieces of texts and memos
// into block chains and compare the paragraphs as "style|text". What leads a group, a text or a
// memo, decides the styles and source lines expected for it.
class DocxSelectionViewExporterTest : public DocxExportFixture {
protected:
    Lines header(const SelectionViewData& data)
    {
        // The header is built from the data passed in, so an exporter made from empty export data
        // is enough.
        DocxBuilder b;
        DocxSelectionViewExporter(SelectionViewExportData()).exportHeaderArea(b, data);
        return lines(b);
    }
    Lines textArea(const Block* start)
    {
        DocxBuilder b;
        DocxSelectionViewExporter exporter{SelectionViewExportData()};
        exporter.exportTextArea(b, start);
        return lines(b);
    }
    // Takes the data by value and moves that copy into the exporter, whose builder is read once
    // the export is done.
    Lines exported(SelectionViewExportData data)
    {
        DocxSelectionViewExporter exporter(std::move(data));
        exporter.doExport(out());
        return lines(exporter.getBuilder());
    }
};

TEST_F(DocxSelectionViewExporterTest, CodesWithTheirOperatorLineAndSubcodes)
{
    const auto a = code(L"A");
    const auto b = code(L"B");
    const auto c = code(L"C");
    SelectionViewData data;
    // An empty filter still names both subjects with their "All ..." line, and an empty paragraph
    // closes the header: five lines in all.
    EXPECT_EQ(header(data), (Lines{"q7berschrift4|Codes", "q7Standard|All codes",
                                   "q7berschrift4|Texts", "q7Standard|All texts", "q7Standard|"}));
    data.withSubcodes = true;
    EXPECT_EQ(header(data)[1], "q7Standard|All codes");
    EXPECT_EQ(header(data).size(), 5u) << "no +subcodes without codes";

    data.codes = {a};
    Lines got = header(data);
    EXPECT_EQ(Lines(got.begin(), got.begin() + 4),
              (Lines{"q7berschrift4|Codes", "q7Codesystem|A", "q7CodesystemGap|",
                     "q7Standard|+subcodes"}));
    // The operator is written once, after the first code, and not between each pair: one heading,
    // A with its gap, AND, then B and C with theirs make 1 + 2 + 1 + 2 + 2 = 8 lines.
    data.codes = {a, b, c};
    data.codeOperator = CodeFilterOperator::AND;
    data.withSubcodes = false;
    got = header(data);
    EXPECT_EQ(Lines(got.begin(), got.begin() + 8),
              (Lines{"q7berschrift4|Codes", "q7Codesystem|A", "q7CodesystemGap|", "q7Standard|AND",
                     "q7Codesystem|B", "q7CodesystemGap|", "q7Codesystem|C", "q7CodesystemGap|"}));
    EXPECT_EQ(DocxViewExporterBase::toString(CodeFilterOperator::NAND), "NAND");
}

TEST_F(DocxSelectionViewExporterTest, TextsGroupsAndAIDialoguesHeadings)
{
    SelectionViewData data;
    // A group on its own replaces the "Texts" heading and its "All texts" line; the codes part is
    // unaffected.
    data.groups = {GroupRegistry::create(std::wstring(L"G"), project, -1, false)};
    EXPECT_EQ(header(data),
              (Lines{"q7berschrift4|Codes", "q7Standard|All codes", "q7berschrift4|Groups",
                     "q7Label|G", "q7CodesystemGap|", "q7Standard|"}));
    // The header keeps its own order, texts, groups, AI dialogues, although the group was set
    // first.
    data.texts = {text(L"T", {L"x"})};
    data.aiDialogs = {AIDialogRegistry::create(L"D", project, -1, false)};
    EXPECT_EQ(
        header(data),
        (Lines{"q7berschrift4|Codes", "q7Standard|All codes", "q7berschrift4|Texts", "q7Label|T",
               "q7CodesystemGap|", "q7berschrift4|Groups", "q7Label|G", "q7CodesystemGap|",
               "q7berschrift4|AI Dialogues", "q7Label|D", "q7CodesystemGap|", "q7Standard|"}));
}

TEST_F(DocxSelectionViewExporterTest, InlineMemosHaveNoSourceLinesAndMemoGroupsHave)
{
    // Paragraphs are parted by one character, so "alpha beta" takes 0 to 9, the empty paragraph
    // starts at 11 and "gamma" at 12. The pieces below use these offsets.
    const auto t = text(L"Interview", {L"alpha beta", L"", L"gamma"});
    const auto remark = comment(t, Range(0, 5));
    const auto note = memo(remark, {L"the note"});
    const auto other = memo(t, {L"text memo"});
    BlockChain chain;
    // The text leads this group, so the note within it is set as an inline memo and the single
    // source line at the end names the text.
    chain.group({{t, 0, 10}, {note, 0, 8}, {t, 11, 0}, {t, 12, 5}});
    // The same note now leads a group of memos: it takes the comment style, and a meta line
    // follows each memo.
    chain.group({{note, 0, 8}, {other, 0, 9}});
    const Lines got = textArea(chain.head());
    ASSERT_EQ(got.size(), 8u) << ::testing::PrintToString(got);
    EXPECT_EQ(got[0], "q7Standard|alpha beta");
    EXPECT_EQ(got[1], "q7Memo|the note");
    // The empty paragraph is gone; the label counts the non-empty ones.
    EXPECT_EQ(got[2], "q7Standard|gamma");
    EXPECT_EQ(got[3], "q7AIDocumentationReference|Interview, Paragraph 1 - 2");
    EXPECT_EQ(got[4], "q7Kommentar|the note");
    // rfind() from position 0 matches only at the start, so this checks the style and leaves the
    // wording of the meta line open.
    EXPECT_EQ(got[5].rfind("q7MemoMeta|", 0), 0u) << got[5];
    EXPECT_EQ(got[6], "q7Kommentar|text memo");
    EXPECT_EQ(got[7].rfind("q7MemoMeta|", 0), 0u) << got[7];
}

TEST_F(DocxSelectionViewExporterTest, MemoSpaceOnlyWithoutASourceLineBetween)
{
    // Memos whose owner went name no source: the memo document space keeps them apart.
    const auto first = std::make_shared<Memo>(std::weak_ptr<Memoable>(), Lines2{L"first"});
    const auto second = std::make_shared<Memo>(std::weak_ptr<Memoable>(), Lines2{L"second"});
    BlockChain unnamed;
    // Both lie in one group, and the empty paragraph is expected between them only, not after the
    // last.
    unnamed.group({{first, 0, 5}, {second, 0, 6}});
    EXPECT_EQ(textArea(unnamed.head()),
              (Lines{"q7Kommentar|first", "q7Standard|", "q7Kommentar|second"}));

    // Memos of an AI dialogue name it: the source line stands between them instead.
    const auto dialog = AIDialogRegistry::create(L"D", project, -1, false);
    BlockChain named;
    named.group({{memo(dialog, {L"first"}), 0, 5}, {memo(dialog, {L"second"}), 0, 6}});
    const Lines got = textArea(named.head());
    // Two memos with a meta line each make four lines, which leaves no room for an extra empty
    // paragraph.
    ASSERT_EQ(got.size(), 4u) << ::testing::PrintToString(got);
    EXPECT_EQ(got[0], "q7Kommentar|first");
    EXPECT_EQ(got[1].rfind("q7MemoMeta|", 0), 0u) << got[1];
    EXPECT_EQ(got[2], "q7Kommentar|second");
}

TEST_F(DocxSelectionViewExporterTest, EmptySelectionsAreLeftOutAndCommentsGrouped)
{
    const auto t = text(L"Interview", {L"alpha"});
    const auto c = code(L"Topic");
    const auto group = GroupRegistry::create(std::wstring(L"G"), project, -1, false);
    const auto dialog = AIDialogRegistry::create(L"D", project, -1, false);
    BlockChain chain;
    chain.group({{t, 0, 5}});
    SelectionViewData a;
    a.startBlock = chain.head();
    // Listed as code, text, dialogue, group, while the document is expected to sort them as group,
    // text, dialogue, code. The order checked below therefore cannot come from this list.
    a.memos = {memo(c, {L"code memo"}), memo(t, {L"text impulse"}, true),
               memo(dialog, {L"dialogue memo"}), memo(group, {L"group memo"})};
    SelectionViewData b;
    // A memo without text does not count as content, so selection B disappears together with its
    // heading.
    b.memos = {memo(t, {L""})};
    const Lines got = exported(SelectionViewExportData(a, b));
    // Gives the index of the first equal line, or got.size() if there is none. A missing line on
    // the left of EXPECT_LT therefore fails the check, and comparing with the size tells whether a
    // line exists.
    const auto at = [&](const std::string& line) {
        return std::find(got.begin(), got.end(), line) - got.begin();
    };
    EXPECT_EQ(std::count(got.begin(), got.end(), "q7berschrift1|Selection B"), 0);
    ASSERT_LT(at("q7berschrift2|Comments"), static_cast<long>(got.size()));
    EXPECT_LT(at("q7berschrift1|Selection A"), at("q7Standard|alpha"));
    EXPECT_LT(at("q7berschrift3|Group comments"), at("q7berschrift3|Text comments"));
    EXPECT_LT(at("q7berschrift3|Text comments"), at("q7berschrift3|AI Dialogue Comments"));
    EXPECT_LT(at("q7berschrift3|AI Dialogue Comments"), at("q7berschrift3|Code comments"));
    // The heading takes its first word from the kind of memo and its last from the name of the
    // owner.
    EXPECT_LT(at("q7berschrift4|Impulse to Interview"), at("q7AIImpulse|text impulse"));
    EXPECT_LT(at("q7berschrift4|Comment to Topic"), at("q7Kommentar|code memo"));
}

TEST_F(DocxSelectionViewExporterTest, BothSelectionsEmptyGiveADocumentWithoutContent)
{
    // Not even the selection headings are written.
    EXPECT_EQ(exported(SelectionViewExportData()), Lines{});
}

}  // namespace
