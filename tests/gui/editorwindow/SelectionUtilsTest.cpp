// Cutting, ordering and copying editor selections.
#include "gui/editorwindow/SelectionUtils.h"
#include "utils/Definitions.h"

#include "EditorWindowTestSupport.h"
#include "data/Comment.h"
#include "data/Memo.h"
#include "data/Project.h"
#include "data/Selection.h"
#include "gui/editor/Block.h"

#include <memory>
#include <string>
#include <vector>

using editorwintest::EditorTest;

namespace {

class SelectionUtilsTest : public EditorTest {
protected:
    SelectionUtilsTest()
    {
        Project::setActiveProject(project);
        std::wstring content = L"one two three";
        content += PAR_CHAR;
        content += L"four five";
        doc = DocumentRegistry::createText(L"T", content, {0, 14}, project);
        DocumentRegistry::insert(doc, -1, project, false);
    }

    std::shared_ptr<Memo> commentWithMemo(const Range& range, const std::wstring& body)
    {
        auto comment = std::make_shared<Comment>(doc, range, std::vector<std::shared_ptr<Memo>>());
        Comment::adoptMemos(comment);
        PassageRegistry::insert(comment, false);
        auto memo = DocumentRegistry::createMemo(comment, body, {0});
        DocumentRegistry::insert(memo, -1, project, false);
        comment->addMemo(memo);
        return memo;
    }

    static std::shared_ptr<Selection> sel(const std::shared_ptr<Document>& document, int start,
                                          int length)
    {
        return std::make_shared<Selection>(document, Range(start, length));
    }

    static std::vector<std::pair<Document*, Range>> pieces(const SelectionUtils::Selections& list)
    {
        std::vector<std::pair<Document*, Range>> result;
        for (const auto& each : list) {
            result.emplace_back(each->getDocument().get(), each->getRange());
        }
        return result;
    }

    std::shared_ptr<Text> doc;
};

TEST_F(SelectionUtilsTest, TextIsCutAtTheEndOfACommentWhoseMemoIsSelected)
{
    auto memo = commentWithMemo(Range(4, 3), L"note");  // "two"
    auto text = sel(doc, 0, 13);
    auto memoSelection = sel(memo, 0, 4);
    auto loose = sel(memo, 1, 2);
    const auto result =
        SelectionUtils::splitSelectionsByMemos({text, memoSelection, sel(doc, 3, 0)});
    EXPECT_EQ(pieces(result),
              (std::vector<std::pair<Document*, Range>>{
                  {doc.get(), Range(0, 7)}, {memo.get(), Range(0, 4)}, {doc.get(), Range(7, 6)}}))
        << "the empty text selection gives nothing";

    // A memo whose comment end lies in no selected text keeps its place.
    const auto apart = SelectionUtils::splitSelectionsByMemos({loose, sel(doc, 8, 5)});
    EXPECT_EQ(pieces(apart), (std::vector<std::pair<Document*, Range>>{{memo.get(), Range(1, 2)},
                                                                       {doc.get(), Range(8, 5)}}));
}

TEST_F(SelectionUtilsTest, NestedCommentsNeverGiveABackwardPiece)
{
    auto outer = commentWithMemo(Range(0, 10), L"outer");
    auto inner = commentWithMemo(Range(0, 3), L"inner");
    const auto result = SelectionUtils::splitSelectionsByMemos(
        {sel(doc, 0, 13), sel(outer, 0, 5), sel(inner, 0, 5)});
    for (const auto& piece : result) {
        EXPECT_GE(piece->getLength(), 0);
    }
    EXPECT_EQ(pieces(result).front(), (std::pair<Document*, Range>{doc.get(), Range(0, 3)}));
    EXPECT_EQ(pieces(result).back(), (std::pair<Document*, Range>{doc.get(), Range(10, 3)}));
}

TEST_F(SelectionUtilsTest, SortingFollowsTheChainAndDropsWhatNoBlockShows)
{
    Editor* editor = new Editor(frame, wxID_ANY, THEME_VIEW_EDITOR);
    auto other = DocumentRegistry::createText(L"U", L"other text", {0}, project);
    DocumentRegistry::insert(other, -1, project, false);
    editor->addText(other, 0, 0, false, nullptr);
    editor->addText(doc, 0, 0, false, nullptr);
    auto late = sel(doc, 15, 3);
    auto longer = sel(doc, 0, 5);
    auto shorter = sel(doc, 0, 2);
    auto first = sel(other, 1, 2);
    const auto sorted = SelectionUtils::sortSelectionsInBlockOrder(
        {late, longer, sel(doc, 3, 0), shorter, first}, editor->getFirstBlock());
    // The editor places the documents in its own order; the sort follows the chain.
    const bool otherFirst = editor->getFirstBlock()->getDocument() == other;
    EXPECT_EQ(sorted, otherFirst ? (SelectionUtils::Selections{first, shorter, longer, late})
                                 : (SelectionUtils::Selections{shorter, longer, late, first}));
    EXPECT_TRUE(SelectionUtils::sortSelectionsInBlockOrder({late}, nullptr).empty());
}

TEST_F(SelectionUtilsTest, TheThreeCopyKinds)
{
    auto memo = commentWithMemo(Range(4, 3), L"note");
    const wxString open = languagePrefs != nullptr ? languagePrefs->GetPref("QUOTE_OPENSIGN")
                                                   : wxString("QUOTE_OPENSIGN");
    const wxString close = languagePrefs != nullptr ? languagePrefs->GetPref("QUOTE_CLOSESIGN")
                                                    : wxString("QUOTE_CLOSESIGN");
    const wxString label =
        (languagePrefs != nullptr ? languagePrefs->GetPref("MEMO") : wxString("MEMO")).Upper();
    const wxString reference = doc->getReferenceString(Range(0, 7));
    const wxString wholeReference = doc->getReferenceString(Range(0, 13));

    // Without reference: the memo of a comment ending in the text goes on its own line.
    EXPECT_EQ(SelectionUtils::createClipboardData({sel(doc, 0, 7), sel(memo, 0, 4), sel(doc, 7, 6)},
                                                  SelectionCopyType::COPY_WITHOUT_REFERENCE),
              "one two\n[" + label + ": note]\n three");
    // A paragraph sign starts its own line and is not doubled.
    EXPECT_EQ(SelectionUtils::createClipboardData({sel(doc, 8, 5), sel(doc, 13, 5)},
                                                  SelectionCopyType::COPY_WITHOUT_REFERENCE),
              "three\nfour");

    // With reference: adjoining selections of one document form one quote.
    EXPECT_EQ(SelectionUtils::createClipboardData({sel(doc, 0, 7), sel(doc, 7, 6)},
                                                  SelectionCopyType::COPY_WITH_REFERENCE),
              open + "one two\n three" + close + " (" + wholeReference + ")");
    EXPECT_EQ(SelectionUtils::createClipboardData({sel(doc, 0, 3), sel(doc, 4, 3)},
                                                  SelectionCopyType::COPY_WITH_REFERENCE),
              open + "one" + close + " (" + doc->getReferenceString(Range(0, 3)) + ")\n" + open +
                  "two" + close + " (" + doc->getReferenceString(Range(4, 3)) + ")");

    // Reference only: one line per selection.
    EXPECT_EQ(SelectionUtils::createClipboardData({sel(doc, 0, 7), sel(doc, 1, 2)},
                                                  SelectionCopyType::COPY_REFERENCE_ONLY),
              "(" + reference + ")\n(" + doc->getReferenceString(Range(1, 2)) + ")");
    EXPECT_TRUE(
        SelectionUtils::createClipboardData({}, SelectionCopyType::COPY_REFERENCE_ONLY).IsEmpty());
    EXPECT_TRUE(
        SelectionUtils::createClipboardData({sel(doc, 0, 3)}, static_cast<SelectionCopyType>(7))
            .IsEmpty());
}

}  // namespace
