// Cutting, ordering and copying editor selections.
#include "gui/editorwindow/SelectionUtils.h"
#include "utils/Definitions.h"

#include "EditorWindowTestSupport.h"
#include "data/Comment.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/Selection.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/EditorInternals.h"
#include "support/RecordedWorkHooks.h"
#include "utils/LongWork.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using editorwintest::EditorTest;

namespace {

/// The copy's first order, kept as the reference of the faster one: every text selection
/// looks through the whole list for the memo selections of each comment it holds the end of,
/// and every memo selection for a text selection that holds its comment's end.
SelectionUtils::Selections referenceSplitByMemos(const SelectionUtils::Selections& selections)
{
    SelectionUtils::Selections result;
    for (const auto& selection : selections) {
        // A memo selection whose comment ends inside one of the selected texts is left out here,
        // because the text branch below adds it behind the piece that ends with the comment.
        // Adding it here as well would give it twice. Any other memo selection keeps its place in
        // the list.
        if (selection->getDocument() && selection->getDocument()->getDocType() == MEMO_DOC_TYPE) {
            if (!SelectionUtils::containsEndOfMemoPassage(selections, selection)) {
                result.push_back(selection);
            }
            continue;
        }
        const std::shared_ptr<Document>& document = selection->getDocument();
        // Start of the text not yet given out. It moves on to the end of each comment that makes a
        // cut, so the pieces of one selection adjoin without gap or overlap.
        int position = selection->getStart();
        if (document) {
            auto comments = PassageRegistry::getComments(document, selection->getRange());
            // Order by start, the shorter first on a tie. The comments (0, 3) and (0, 10) are thus
            // met as 3, then 10, and give the pieces 0 to 3 and 3 to 10, each followed by its own
            // memos.
            comments.sort([](const auto& a, const auto& b) {
                return a->getStart() != b->getStart() ? a->getStart() < b->getStart()
                                                      : a->getLength() < b->getLength();
            });
            for (const auto& comment : comments) {
                // The last character decides, not the overlap: a comment that begins in this
                // selection but ends behind it makes no cut here. An empty comment has no last
                // character to look for.
                if (comment->getLength() <= 0 ||
                    !selection->inRange(comment->getRange().getLast())) {
                    continue;
                }
                // A comment without selected memos leaves the text whole. When two text selections
                // both hold the end of the same comment, its memos are given once for each of
                // them.
                const auto memos = SelectionUtils::getSelectionsOfMemo(comment, selections);
                if (memos.empty()) {
                    continue;
                }
                // A comment nested in an earlier one can end before the position already reached.
                // With (36, 11) and then (37, 2) the position is 47 and the inner end 39, so no
                // piece of length -8 is made and the inner memos simply follow the outer ones.
                if (comment->getEnd() > position) {
                    result.push_back(std::make_shared<Selection>(
                        document, Range(position, comment->getEnd() - position)));
                    position = comment->getEnd();
                }
                result.insert(result.end(), memos.begin(), memos.end());
            }
        }
        // The rest behind the last cut, or the whole range when nothing was cut. An empty
        // selection, or one whose end is the end of the last comment, adds nothing here.
        if (position < selection->getEnd()) {
            result.push_back(std::make_shared<Selection>(
                document, Range(position, selection->getEnd() - position)));
        }
    }
    return result;
}

/// The reference order: block by block along the chain, taking the selections still waiting.
SelectionUtils::Selections referenceSortInBlockOrder(const SelectionUtils::Selections& selections,
                                                     Block* first)
{
    SelectionUtils::Selections result;
    if (selections.empty() || first == nullptr) {
        return result;
    }
    // A copy to take from: a selection leaves it at the first block it meets, so one that spans
    // several blocks is placed once, at the earliest. What is still waiting when the chain ends is
    // dropped.
    SelectionUtils::Selections waiting = selections;
    for (Block* block = first; block != nullptr && !waiting.empty();
         block = block->getNextBlock()) {
        std::vector<std::shared_ptr<Passage>> here;
        for (auto it = waiting.begin(); it != waiting.end();) {
            // Empty selections never match and so stay behind in the waiting list. The document is
            // compared as well, since ranges of different documents use the same numbers.
            if ((*it)->getLength() > 0 && (*it)->getDocument() == block->getDocument() &&
                (*it)->intersects(block->getRange())) {
                here.push_back(*it);
                it = waiting.erase(it);
            } else {
                ++it;
            }
        }
        // The sort has to be stable: selections with equal ranges keep the order of the incoming
        // list, and the tests compare the very objects and not just their ranges.
        std::stable_sort(here.begin(), here.end(), PassageRegistry::compare_shared_doc_pos_code);
        for (const auto& passage : here) {
            // The cast back is valid because the vector was filled from a list of selections; it
            // holds passages to suit the comparison function.
            result.push_back(std::static_pointer_cast<Selection>(passage));
        }
    }
    return result;
}

// Fixture with a text of two paragraphs: "one two three" at 0 to 12, the paragraph sign at 13 and
// "four five" at 14 to 22. The helpers add comments with memos and build selections, and the tests
// feed these to the splitting, sorting and copying functions and compare the results.
class SelectionUtilsTest : public EditorTest {
protected:
    SelectionUtilsTest()
    {
        Project::setActiveProject(project);
        std::wstring content = L"one two three";
        content += PAR_CHAR;
        content += L"four five";
        // The paragraph starts must agree with the content: 13 letters and spaces plus one
        // paragraph sign put the second paragraph at 14.
        doc = DocumentRegistry::createText(L"T", content, {0, 14}, project);
        DocumentRegistry::insert(doc, -1, project, false);
    }

    // Puts a comment on the range of the fixture's text, gives it one memo with the body and
    // returns the memo, whose selections the tests then use. The comment is made first without
    // memos because the memo is created from it; only then is the memo attached.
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

    // Reduces selections to document and range. Splitting makes new selection objects for text, so
    // comparing the pointers of two results would fail even when the pieces are equal.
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

// The comment (4, 3) ends at 7, so the text (0, 13) becomes (0, 7) and (7, 6) with the memo
// selection between them.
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

// Both comments start at 0 and end at 10 and 3. Taken with the longer first and without a check,
// the inner one would ask for a piece from 10 back to 3. The expected cuts are at 3 and 10, which
// leaves (10, 3) as the last piece.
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

// The list is deliberately out of order: a later paragraph first, then the longer before the
// shorter of two selections that start at 0, an empty one that must vanish, and one of another
// document.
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
    // Without a first block there is no chain to walk, so even a selection with text is dropped.
    EXPECT_TRUE(SelectionUtils::sortSelectionsInBlockOrder({late}, nullptr).empty());
}

/// A long copy's walk of a chain of 3,000 blocks lets the window answer between its slices; the
/// first answer puts another text on top of the chain (its blocks lie behind the walk), and a
/// quit at an answer stops the walk.
TEST_F(SelectionUtilsTest, APacedWalkAnswersAndFollowsAChainThatChangedMeanwhile)
{
    constexpr int PARAGRAPHS = 3000;
    const editorwintest::ChainOfWords chain = editorwintest::makeChainOfWords(project, PARAGRAPHS);
    // These names refer to the members of the chain object, which therefore has to stay alive for
    // the whole test.
    const auto& [longText, other, starts, paragraphs] = chain;
    Editor* editor = new Editor(frame, wxID_ANY, THEME_VIEW_EDITOR);
    editor->addTextOfNewDocument(longText, paragraphs);
    // One selection near the end of the long text, one in a text the editor does not show yet, and
    // one at the very start. The middle one can be placed only after the hook below has added its
    // text.
    const SelectionUtils::Selections list = {sel(longText, starts[PARAGRAPHS - 2], 3),
                                             sel(other, 1, 2), sel(longText, 0, 3)};
    // The sort gets a function instead of a block, so that it can ask for the current head. A
    // block fetched before the call would no longer be the first once the hook has put another
    // text on top.
    const auto firstBlock = [editor] { return editor->getFirstBlock(); };

    RecordedWorkHooks hooks;
    // Guards the hook, which runs at each answer: the text is added once, and the chain stays as
    // it is during the second sort too.
    bool changed = false;
    hooks.onAnswer = [&](LongWork&) {
        if (!changed) {
            changed = true;
            editor->addText(other, 0, 0, false, nullptr);
        }
    };
    {
        LongWork work(L"copy", LongWork::OnQuit::STOP);
        // With a period of zero no real time has to pass before an answer, so the test does not
        // depend on the speed of the machine.
        work.setPeriod(std::chrono::milliseconds(0));
        const auto sorted = SelectionUtils::sortSelectionsInBlockOrder(list, firstBlock);
        EXPECT_GE(hooks.stepAnswers, 1);
        // Asserted, not just expected: had the chain not changed during the walk, the comparison
        // below would prove nothing about following a change.
        ASSERT_TRUE(changed);
        ASSERT_EQ(editor->getFirstBlock()->getDocument(), other);
        // The reference walks the chain as it is after the change, so the result must be the other
        // text's selection, then the start of the long text, then its late paragraph.
        EXPECT_EQ(sorted, referenceSortInBlockOrder(list, editor->getFirstBlock()));
    }
    {
        LongWork work(L"copy", LongWork::OnQuit::STOP);
        work.setPeriod(std::chrono::milliseconds(0));
        // The count of answers goes on from the first sort, so the quit is set relative to it and
        // falls on the next answer.
        hooks.quitAtAnswer = hooks.stepAnswers + 1;
        EXPECT_THROW(SelectionUtils::sortSelectionsInBlockOrder(list, firstBlock), WorkStopped);
    }
}

/// Five paragraphs of two words, shown in an editor beside another text, with comments laid
/// out as each case says; the selections of each kind are cut and ordered by the new walk and
/// by the reference, which must give the same pieces in the same order.
TEST_F(SelectionUtilsTest, CutAndOrderMatchTheReferenceWalk)
{
    constexpr int PARAGRAPHS = 5;
    constexpr int WORDS = 11;  // "alpha bravo"
    std::wstring content;
    std::vector<int> starts;
    for (int i = 0; i < PARAGRAPHS; ++i) {
        // The sign stands between paragraphs and not behind the last, so paragraph i starts at 12
        // * i: 0, 12, 24, 36 and 48, with a total length of 59.
        if (i > 0) {
            content += PAR_CHAR;
        }
        starts.push_back(static_cast<int>(content.size()));
        content += L"alpha bravo";
    }
    const int length = static_cast<int>(content.size());
    auto text = DocumentRegistry::createText(L"P", content, starts, project);
    DocumentRegistry::insert(text, -1, project, false);
    auto other = DocumentRegistry::createText(L"O", L"other text", {0}, project);
    DocumentRegistry::insert(other, -1, project, false);
    Editor* editor = makeEditor();
    editor->addText(other, 0, 0, false, nullptr);
    editor->addText(text, 0, 0, false, nullptr);

    // A named set of comment ranges in the text; each range gets one memo.
    struct Layout {
        const char* name;
        std::vector<Range> comments;
    };
    const int last = starts.back();
    std::vector<Range> everyParagraph;
    for (const int start : starts) {
        // Covers the characters 2 to 6 of its paragraph, from the middle of the first word into
        // the second, so each cut falls inside a word.
        everyParagraph.emplace_back(start + 2, 5);
    }
    // The edges matter here. The comment on the last paragraph, (54, 5), ends with the text at 59
    // and leaves no rest. The one across two paragraphs, (20, 6), has its last character at 25, so
    // its memo belongs to a selection of the third paragraph and not of the second.
    const std::vector<Layout> layouts = {
        {"no comment", {}},
        {"on the first paragraph", {Range(0, 5)}},
        {"on the last paragraph", {Range(last + 6, 5)}},
        {"on one paragraph", {Range(starts[2] + 1, 3)}},
        {"two on one paragraph", {Range(starts[1], 5), Range(starts[1] + 6, 5)}},
        {"nested on one paragraph", {Range(starts[3], 11), Range(starts[3] + 1, 2)}},
        {"across two paragraphs", {Range(starts[1] + 8, 6)}},
        {"on every paragraph", everyParagraph},
    };

    using Maker = std::function<SelectionUtils::Selections()>;
    auto at = [&](int start, int size) { return sel(text, start, size); };
    // A named way to build selections. It holds a function and not a list, so each run starts with
    // fresh objects that the memo selections of an earlier run have not been added to.
    struct Kind {
        const char* name;
        Maker make;
    };
    const std::vector<Kind> kinds = {
        {"none", [] { return SelectionUtils::Selections{}; }},
        {"the whole text", [&] { return SelectionUtils::Selections{at(0, length)}; }},
        {"each paragraph, backwards",
         [&] {
             SelectionUtils::Selections list;
             for (int i = PARAGRAPHS - 1; i >= 0; --i) {
                 list.push_back(at(starts[i], WORDS));
             }
             return list;
         }},
        {"block edges -1, +1, -2, +2",
         [&] {
             SelectionUtils::Selections list;
             // For the edge at 12 this gives (11, 1), the paragraph sign alone, then (13, 1), (10,
             // 4), which lies across the edge, and (12, 2). The overlapping ranges also test the
             // order within a block.
             for (int i = 1; i < PARAGRAPHS; ++i) {
                 const int edge = starts[i];
                 list.push_back(at(edge - 1, 1));
                 list.push_back(at(edge + 1, 1));
                 list.push_back(at(edge - 2, 4));
                 list.push_back(at(edge, 2));
             }
             list.push_back(at(length - 2, 2));
             list.push_back(at(length - 1, 1));
             return list;
         }},
        {"empty ones and the other text",
         [&] {
             // The empty selections lie inside the text, at its start and at its end. Mixed with
             // them are two of the other text, the later one first, and (11, 3), which crosses the
             // first edge.
             return SelectionUtils::Selections{at(starts[2], 0), sel(other, 2, 4),
                                               at(0, 0),         at(starts[1] - 1, 3),
                                               at(length, 0),    sel(other, 0, 10)};
         }},
        {"doubled",
         [&] {
             SelectionUtils::Selections list;
             // Two rounds give equal ranges in different objects, which shows whether the sort
             // keeps the list order on a tie.
             for (int i = 0; i < 2; ++i) {
                 list.push_back(at(starts[1], WORDS));
                 list.push_back(at(0, length));
                 list.push_back(at(starts[3] + 2, 3));
             }
             return list;
         }},
    };

    for (const auto& layout : layouts) {
        // Comments of the previous layout would otherwise go on cutting the same text.
        PassageRegistry::bulkClear(project);
        std::vector<std::shared_ptr<Memo>> memos;
        for (const Range& range : layout.comments) {
            memos.push_back(commentWithMemo(range, L"memo text"));
        }
        for (const auto& kind : kinds) {
            // In the first round the comments exist but none of their memos is selected, so the
            // text has to stay uncut.
            for (const bool withMemos : {false, true}) {
                SCOPED_TRACE(std::string(layout.name) + ", " + kind.name +
                             (withMemos ? ", memos selected" : ""));
                SelectionUtils::Selections list = kind.make();
                if (withMemos) {
                    // The memos among the text selections, one of them twice and one alone
                    // of the start of its comment's text.
                    for (std::size_t i = 0; i < memos.size(); ++i) {
                        auto memoSelection = sel(memos[i], 0, 4);
                        if (i % 2 == 0) {
                            list.push_front(memoSelection);
                        } else {
                            list.push_back(memoSelection);
                        }
                    }
                    // The layout without comments has no memos, and the front or back of an empty
                    // vector must not be read. With a single memo both lines select the same one.
                    if (!memos.empty()) {
                        list.push_back(sel(memos.front(), 1, 2));
                        list.push_back(sel(memos.back(), 0, 9));
                    }
                }
                const auto split = SelectionUtils::splitSelectionsByMemos(list);
                const auto expectedSplit = referenceSplitByMemos(list);
                EXPECT_EQ(pieces(split), pieces(expectedSplit));
                // Both sorts get the same split list, so a difference here comes from the sorting
                // and not from the cutting.
                const auto sorted =
                    SelectionUtils::sortSelectionsInBlockOrder(split, editor->getFirstBlock());
                EXPECT_EQ(pieces(sorted),
                          pieces(referenceSortInBlockOrder(split, editor->getFirstBlock())));
                // The same objects in the same order, not only equal ranges.
                EXPECT_EQ(sorted, referenceSortInBlockOrder(split, editor->getFirstBlock()));
            }
        }
    }
}

// Checks the text each copy kind puts together from selections that are already cut and ordered.
TEST_F(SelectionUtilsTest, TheThreeCopyKinds)
{
    auto memo = commentWithMemo(Range(4, 3), L"note");
    // Without language preferences the expected text falls back to the key itself, so the test can
    // run with or without them.
    const wxString open = languagePrefs != nullptr ? languagePrefs->GetPref("QUOTE_OPENSIGN")
                                                   : wxString("QUOTE_OPENSIGN");
    const wxString close = languagePrefs != nullptr ? languagePrefs->GetPref("QUOTE_CLOSESIGN")
                                                    : wxString("QUOTE_CLOSESIGN");
    const wxString label =
        (languagePrefs != nullptr ? languagePrefs->GetPref("MEMO") : wxString("MEMO")).Upper();
    const wxString reference = doc->getReferenceString(Range(0, 7));
    // Two adjoining selections, (0, 7) and (7, 6), are expected to carry one reference for the
    // joined range (0, 13).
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
    // The space at 3 belongs to neither selection. This gap of one character is enough to give two
    // quotes, each with its own reference and on its own line.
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
    // A value that is none of the three kinds gives an empty text, even though there is something
    // selected.
    EXPECT_TRUE(
        SelectionUtils::createClipboardData({sel(doc, 0, 3)}, static_cast<SelectionCopyType>(7))
            .IsEmpty());
}

}  // namespace
