// The code system with its thematic summaries as a Word document.
#include "DocxExportFixture.h"

#include "export/DocxCodesystemExporter.h"

namespace {

using Lines = std::vector<std::string>;

// Tests compare either the whole document through exported() or the part with the code sections
// through sections(). Both fill m_paragraphs with the paragraphs of the whole document, so
// positions in that list count from the title and not from the first section.
class DocxCodesystemExporterTest : public DocxExportFixture {
protected:
    Lines exported()
    {
        DocxCodesystemExporter exporter(project->getRootCode());
        exporter.doExport(out());
        // Kept beyond the life of the local exporter, for checks on indents, borders and spacing
        // that the lines do not show.
        m_paragraphs = exporter.getBuilder().getParagraphs();
        return lines(exporter.getBuilder());
    }
    /// The paragraphs after the "Codes" heading.
    Lines sections()
    {
        const Lines all = exported();
        // Relies on the "Codes" heading being there. The exporter writes it even for a project
        // without codes, as the first test shows.
        const auto codes = std::find(all.begin(), all.end(), "q7berschrift1|Codes");
        return Lines(codes + 1, all.end());
    }

    std::list<DocxParagraph> m_paragraphs;
};

TEST_F(DocxCodesystemExporterTest, NoCodesGiveTheTwoHeadingsAlone)
{
    EXPECT_EQ(exported(), (Lines{"q7berschrift1|Code system", "q7berschrift1|Codes"}));
}

TEST_F(DocxCodesystemExporterTest, OutlineIndentsByDepthAndSectionsRepeatTheirAncestry)
{
    const auto top = code(L"Top");
    const auto middle = code(L"Middle", top);
    code(L"Leaf", middle, "#00A0FF");
    const Lines all = exported();
    // The outline has a paragraph and a gap for each code. In the sections, a top-level code has
    // heading 2; for a deeper one, its ancestors and its own name come as heading 3, the ancestors
    // ending in an em dash (the three escaped bytes). "Leaf" therefore gives "Top —", "Middle —",
    // "Leaf".
    EXPECT_EQ(all, (Lines{"q7berschrift1|Code system", "q7Codesystem|Top", "q7CodesystemGap|",
                          "q7Codesystem|Middle", "q7CodesystemGap|", "q7Codesystem|Leaf",
                          "q7CodesystemGap|", "q7berschrift1|Codes", "q7berschrift2|Top",
                          "q7berschrift3|Top \xE2\x80\x94", "q7berschrift3|Middle",
                          "q7berschrift3|Top \xE2\x80\x94", "q7berschrift3|Middle \xE2\x80\x94",
                          "q7berschrift3|Leaf"}));
    // Position 5 is "Leaf" in the outline: title, "Top", gap, "Middle", gap come before it. Two
    // levels down it is indented by 800, and its left border has the code's colour without the
    // "#".
    const auto leaf = std::next(m_paragraphs.begin(), 5);
    EXPECT_NE(leaf->toString().find("<w:ind w:left=\"800\" />"), std::string::npos);
    EXPECT_NE(leaf->toString().find("<w:pBdr>\n      <w:left   w:val=\"single\" w:sz=\"36\" "
                                    "w:space=\"6\" w:color=\"00A0FF\"/>\n    </w:pBdr>"),
              std::string::npos);
}

TEST_F(DocxCodesystemExporterTest, PlainMemosAreSeparatedAndImpulsesLeftOut)
{
    const auto c = code(L"Topic");
    memo(c, {L"one"});
    memo(c, {L"An impulse"}, true);
    memo(c, {L"two"});
    memo(c, {L"three"});
    const Lines got = sections();
    const std::string rule(36, '=');
    // The rule belongs to the paragraph of the memo before it, so it shows up directly behind the
    // memo's text. The skipped impulse adds no rule of its own, and the last memo has none.
    EXPECT_EQ(got, (Lines{"q7berschrift2|Topic", "q7Kommentar|one" + rule, "q7Kommentar|two" + rule,
                          "q7Kommentar|three"}));
}

TEST_F(DocxCodesystemExporterTest, CodingsInAIMadeMemosAreLeftOutAndMemoCodingsFollowTexts)
{
    // "Topic" is coded in six places. Three count: the text, the memo of the code "Other" and the
    // memo of the group. The impulse, the memo on the AI memo code and the memo on the AI comment
    // must all stay out.
    const auto c = code(L"Topic");
    const auto other = code(L"Other");
    const auto t = text(L"Interview", {L"coded words here"});
    coding(t, Range(0, 5), c);
    // Made before the memo of "Other" but expected after it, so the order of creation does not
    // decide the order in the document.
    const auto groupMemo =
        memo(GroupRegistry::create(std::wstring(L"G"), project, -1, false), {L"group memo words"});
    coding(groupMemo, Range(0, 5), c);
    const auto codeMemo = memo(other, {L"other memo words"});
    coding(codeMemo, Range(0, 5), c);
    const auto impuls = memo(t, {L"impulse words"}, true);
    coding(impuls, Range(0, 7), c);
    const auto allImpulses = memo(project->getAIMemoCode(), {L"about impulses"});
    coding(allImpulses, Range(0, 5), c);
    const auto ai = comment(t, Range(6, 5), true);
    const auto aiMemo = memo(ai, {L"memo of ai comment"});
    coding(aiMemo, Range(0, 4), c);

    Lines got = sections();
    // Cuts the list at the heading of the next code, so that just the section of "Topic" is left.
    got.resize(std::find(got.begin(), got.end(), "q7berschrift2|Other") - got.begin());
    // One heading plus a passage and its reference for three codings make seven lines.
    ASSERT_EQ(got.size(), 7u) << ::testing::PrintToString(got);
    EXPECT_EQ(got[1], "q7Standard|coded");
    EXPECT_EQ(got[2], "q7AIDocumentationReference|Interview, Paragraph 1");
    EXPECT_EQ(got[3], "q7Standard|other");
    EXPECT_EQ(got[5], "q7Standard|group");
}

TEST_F(DocxCodesystemExporterTest, CommentEndingInsideACodingSplitsItsText)
{
    const auto c = code(L"Topic");
    // The coding covers all 24 characters. The comment (6, 4) ends at position 10, right after
    // "beta", and the three blanks from 10 to 12 follow that point.
    const auto t = text(L"Interview", {L"alpha beta   gamma delta"});
    coding(t, Range(0, 24), c);
    const auto inside = comment(t, Range(6, 4));
    memo(inside, {L"the memo"});
    const Lines got = sections();
    // The memo is placed where its comment ends, and the coded text goes on in a new paragraph
    // after it. The blanks at the split are gone from the continuation, which starts with "gamma".
    EXPECT_EQ(got, (Lines{"q7berschrift2|Topic", "q7Standard|alpha beta", "q7Memo|the memo",
                          "q7Standard|gamma delta",
                          "q7AIDocumentationReference|Interview, Paragraph 1"}));
    // Title, "Topic", gap, "Codes" and the section heading come first, so the text is at position
    // 5. Its reduced spacing goes with the memo that follows it.
    const auto text = std::next(m_paragraphs.begin(), 5);  // "alpha beta"
    EXPECT_NE(text->toString().find("<w:spacing w:after=\"60\"/>"), std::string::npos);
}

TEST_F(DocxCodesystemExporterTest, CommentsEndingAfterTheCodingAnchorAtItsEnd)
{
    const auto c = code(L"Topic");
    const auto t = text(L"Interview", {L"alpha beta gamma"});
    coding(t, Range(0, 10), c);
    // The coding ends at 10, while both comments begin inside it and end at 16. Their memos are
    // therefore shown at the end of the coded text, in the order of the comments.
    memo(comment(t, Range(6, 10)), {L"first"});
    memo(comment(t, Range(8, 8)), {L"second"});
    const Lines got = sections();
    // An empty standard paragraph keeps the two memos apart, and the reference closes the coding
    // after the last memo.
    EXPECT_EQ(got,
              (Lines{"q7berschrift2|Topic", "q7Standard|alpha beta", "q7Memo|first", "q7Standard|",
                     "q7Memo|second", "q7AIDocumentationReference|Interview, Paragraph 1"}));
}

}  // namespace
