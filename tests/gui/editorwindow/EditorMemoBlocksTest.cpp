// Memo blocks below their comments: placement, order, showing, hiding, toggling, the result-list
// mode with locally created memos, the memo switch and the comment markers.
#include "MemoTestSupport.h"
#include "data/DataLock.h"
#include "data/DataLockRegistry.h"
#include "gui/editorwindow/EditorPassageHandler.h"
#include "gui/editorwindow/VisibleComments.h"
#include "support/ClusterSamples.h"

#include <algorithm>
#include <string>

namespace editorwintest {
namespace {

// U+2029, the Unicode paragraph separator. Between two parts of a text or memo it makes each part
// a block of its own.
constexpr wchar_t kMemoBlocksPs = 0x2029;

// Tests compare the whole block chain as a string from chainOf(). In "T0-5|M:note|T5-20" a text
// block from 0 to 5 is followed by a memo block with the content "note" and the rest of the text,
// so placement, order and splits are checked in one go.
class EditorMemoBlocksTest : public MemoEditorTest {};

// The comment ends at 5 inside a paragraph of 20 characters. Showing its memo cuts the text block
// there, and hiding it has to leave one block again. Both calls return whether they changed
// anything, so a repeated call gives false.
TEST_F(EditorMemoBlocksTest, ACommentEndingMidParagraphSplitsTheBlockUntilItsMemosHide)
{
    const auto text = textOf(L"Hello world and more");
    Editor* editor = show(text);
    const auto comment = commentWith(text, Range(0, 5), {L"note"});
    ASSERT_EQ(chainOf(editor), L"T0-20") << "memos stay hidden until asked for";

    EXPECT_TRUE(editor->showMemo(editor->getFirstBlock(), comment.get()));
    EXPECT_EQ(chainOf(editor), L"T0-5|M:note|T5-20");
    EXPECT_TRUE(VisibleComments::isMemoVisible(comment.get(), editor->getFirstBlock()));
    EXPECT_FALSE(editor->showMemo(editor->getFirstBlock(), comment.get())) << "shown already";

    EXPECT_TRUE(editor->hideMemo(editor->getFirstBlock(), comment.get(), false));
    EXPECT_EQ(chainOf(editor), L"T0-20") << "the halves merge again";
    EXPECT_FALSE(editor->hideMemo(editor->getFirstBlock(), comment.get(), false));
}

TEST_F(EditorMemoBlocksTest, ACommentEndingInsideALetterShowsItsMemoAfterTheWholeLetter)
{
    // Comments of other programs, or of a file, may end between the parts of a letter.
    struct Case {
        const char* what;
        std::wstring content;
        Range comment;
    };
    const Case cases[] = {
        {"after the virama of a conjunct", L"\u0915\u094D\u0937\u0924\u094D\u0930\u093F\u092F x",
         Range(0, 2)},
        {"after the first two of a family", L"ab\U0001F469\u200D\U0001F469\u200D\U0001F467cd",
         Range(2, 3)},
        {"before an accent", L"e\u0301 x", Range(0, 1)},
    };
    // Each case gets its own text and editor, and runs through both the single and the show-all
    // way of showing memos.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto text = textOf(c.content);
        Editor* editor = show(text);
        const auto comment = commentWith(text, c.comment, {L"note"});
        // The comment keeps its range as given; only the place where its memo is shown moves.
        ASSERT_EQ(comment->getRange(), c.comment);
        const std::vector<int> bounds = testsupport::icuBoundaries(c.content);
        // The first letter boundary at or after the comment's end. For "e", accent, space, "x" the
        // comment ends at 1 and the boundary is 2, so the chain becomes "T0-2|M:note|T2-4". The
        // search relies on the boundaries being sorted and on one lying at or after that end.
        const int shownEnd = *std::lower_bound(bounds.begin(), bounds.end(), c.comment.getEnd());
        // Guards the case itself: a comment that already ended on a boundary would test nothing.
        ASSERT_NE(shownEnd, c.comment.getEnd());
        const std::wstring whole = L"T0-" + std::to_wstring(c.content.size());

        EXPECT_TRUE(editor->showMemo(editor->getFirstBlock(), comment.get()));
        EXPECT_EQ(chainOf(editor), L"T0-" + std::to_wstring(shownEnd) + L"|M:note|T" +
                                       std::to_wstring(shownEnd) + L"-" +
                                       std::to_wstring(c.content.size()));
        EXPECT_TRUE(VisibleComments::isMemoVisible(comment.get(), editor->getFirstBlock()));
        EXPECT_TRUE(editor->hideMemo(editor->getFirstBlock(), comment.get(), false));
        EXPECT_EQ(chainOf(editor), whole) << "the halves merge again";
        editor->showAllComments();
        EXPECT_TRUE(VisibleComments::isMemoVisible(comment.get(), editor->getFirstBlock()));
        editor->hideAllComments(false);
        EXPECT_EQ(chainOf(editor), whole);
        editor->Destroy();
    }
}

// Memos of one comment keep the order in which they were given. For comments ending at the same
// position the creation time decides, and with equal times the plain comment precedes the AI one.
TEST_F(EditorMemoBlocksTest, MemosFollowTheirOrderAndTheDisplayOrderOfCommentsEndingTogether)
{
    const auto text = textOf(L"Hello world and more");
    Editor* editor = show(text);
    const auto three = commentWith(text, Range(6, 5), {L"one", L"two", L"three"});
    editor->showAllComments();
    EXPECT_EQ(chainOf(editor), L"T0-11|M:one|M:two|M:three|T11-20");

    // A plain and an AI comment ending at 5 (they never merge).
    struct Case {
        const char* name;
        const char* plainCreated;
        const char* aiCreated;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {"same second: the plain comment first", "2024-05-01T10:00:00", "2024-05-01T10:00:00",
         L"T0-5|M:plain|M:ai|T5-11|M:one|M:two|M:three|T11-20"},
        {"the later created first", "2024-05-01T10:00:00", "2024-05-01T10:00:07",
         L"T0-5|M:ai|M:plain|T5-11|M:one|M:two|M:three|T11-20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto plain = commentWith(text, Range(0, 5), {L"plain"});
        const auto ai = commentWith(text, Range(2, 3), {L"ai"}, true);
        // The times are overwritten after creation, so the order does not depend on how fast the
        // test runs.
        plain->setCreated(c.plainCreated);
        ai->setCreated(c.aiCreated);
        editor->showAllComments();
        EXPECT_EQ(chainOf(editor), c.expected);
        editor->hideAllComments(false);
        EXPECT_EQ(chainOf(editor), L"T0-20");
        // Both comments go before the next case, which expects only the three memos ending at 11
        // besides its own.
        PassageCommand::executeDeleteComment(plain);
        PassageCommand::executeDeleteComment(ai);
    }
}

// A marker counts as shown only if the memos of all its comments are visible. Toggling it in a
// mixed state therefore shows what is missing, and only the next toggle hides both.
TEST_F(EditorMemoBlocksTest, AMarkerForTwoCommentsShowsBothWhenOneIsHiddenAndThenHidesBoth)
{
    const auto text = textOf(L"Hello world and more");
    Editor* editor = show(text);
    const auto plain = commentWith(text, Range(0, 5), {L"plain"});
    const auto ai = commentWith(text, Range(2, 3), {L"ai"}, true);
    editor->showMemo(editor->getFirstBlock(), plain.get());
    // Works out the markers directly, so the test needs no paint.
    editor->calcVisibleComments();
    const auto& markers = editor->getVisibleComments()->getMarkers();
    ASSERT_EQ(markers.size(), 1u) << "comments ending on one line share a marker";
    EXPECT_EQ(markers[0].getComments().size(), 2u);
    EXPECT_FALSE(markers[0].isMemosShown()) << "one of them is hidden";

    editor->toggleMemo(markers[0].getBlock(), markers[0].getComments(), false);
    EXPECT_TRUE(VisibleComments::isMemoVisible(plain.get(), editor->getFirstBlock()));
    EXPECT_TRUE(VisibleComments::isMemoVisible(ai.get(), editor->getFirstBlock()));
    EXPECT_EQ(chainOf(editor), L"T0-5|M:plain|M:ai|T5-20") << "the shown memo kept its blocks";
    editor->calcVisibleComments();
    ASSERT_EQ(editor->getVisibleComments()->getMarkers().size(), 1u);
    EXPECT_TRUE(editor->getVisibleComments()->getMarkers()[0].isMemosShown());

    // Copied, so that the marker's block and comments do not hang on the list while the toggle
    // changes the chain.
    const CommentMarker marker = editor->getVisibleComments()->getMarkers()[0];
    editor->toggleMemo(marker.getBlock(), marker.getComments(), false);
    EXPECT_EQ(chainOf(editor), L"T0-20");
}

// A memo with two paragraphs has two blocks, and it is visible only while its blocks reach the end
// of its content.
TEST_F(EditorMemoBlocksTest, AMemoShownInPartDoesNotCountAsVisible)
{
    const auto text = textOf(L"Hello world");
    Editor* editor = show(text);
    const auto comment =
        commentWith(text, Range(0, 5), {std::wstring(L"first") + kMemoBlocksPs + L"second"});
    editor->showMemo(editor->getFirstBlock(), comment.get());
    ASSERT_EQ(chainOf(editor), L"T0-5|M:first|M:second|T5-11");
    EXPECT_TRUE(VisibleComments::isMemoVisible(comment.get(), editor->getFirstBlock()));
    // Take the memo's last paragraph away: its first block no longer reaches its end.
    Block* second = editor->getFirstBlock()->getNextBlock()->getNextBlock();
    Block::deleteBlock(second);
    // The block was taken out of the chain directly, so the editor has to be told that its block
    // index no longer fits.
    editor->invalidateBlockIndex();
    EXPECT_FALSE(VisibleComments::isMemoVisible(comment.get(), editor->getFirstBlock()));
    // A null comment is accepted and counts as not visible.
    EXPECT_FALSE(VisibleComments::isMemoVisible(nullptr, editor->getFirstBlock()));
}

// In a result list a memo is shown only if it was registered with rememberLocallyCreatedMemo().
// The test follows one such memo through collapse, rebuild, showing again and forgetting, while
// the foreign memo must stay out of the chain throughout.
TEST_F(EditorMemoBlocksTest, ResultListsShowOnlyLocalMemosAndRememberCollapsesUntilTheFilterChanges)
{
    const auto text = textOf(L"Hello world and more");
    const auto foreign = commentWith(text, Range(12, 3), {L"foreign"});
    Editor* editor = show(text, Editor::STYLE_RESULT_LIST | Editor::STYLE_CREATE_MEMOS);
    const auto local = commentWith(text, Range(0, 5), {L"local"});
    // Registered twice on purpose; the list must hold the memo once.
    editor->rememberLocallyCreatedMemo(local->getFirstMemo());
    editor->rememberLocallyCreatedMemo(local->getFirstMemo());
    EXPECT_EQ(editor->lockedLocallyCreatedMemos().size(), 1u) << "no duplicates";

    editor->showAllComments();
    EXPECT_EQ(chainOf(editor), L"T0-5|M:local|T5-20") << "only the local memo";
    editor->toggleMemo(editor->getFirstBlock(), {foreign}, false);
    EXPECT_EQ(chainOf(editor), L"T0-5|M:local|T5-20") << "no local memo, nothing to toggle";

    // Hiding a local memo by toggling also marks it as collapsed, and that mark is what keeps it
    // hidden in the rebuild.
    editor->toggleMemo(editor->getFirstBlock(), {local}, false);
    EXPECT_EQ(chainOf(editor), L"T0-20");
    EXPECT_TRUE(editor->isCollapsedLocalMemo(local->getFirstMemo()));

    // Fills the editor anew by way of its buffer. The memos are restored after the text is
    // buffered and before the flush, so that both enter the chain together.
    const auto rebuild = [&] {
        editor->addText(text, 0, 0, true, nullptr);
        editor->restoreMemosToBuffer();
        editor->flushBuffer("");
        editor->renderAll(false, "");
    };
    rebuild();
    EXPECT_EQ(chainOf(editor), L"T0-20") << "the collapse survives a rebuild";

    // Showing everything also clears the collapse mark, so the next rebuild brings the memo back.
    editor->showAllComments();
    EXPECT_EQ(chainOf(editor), L"T0-5|M:local|T5-20");
    EXPECT_FALSE(editor->isCollapsedLocalMemo(local->getFirstMemo()));
    rebuild();
    EXPECT_EQ(chainOf(editor), L"T0-5|M:local|T5-20") << "shown memos come back after a rebuild";
    Block* memoBlock = editor->getFirstBlock()->getNextBlock();
    EXPECT_EQ(memoBlock->getGroupLeader(), editor->getFirstBlock()->getGroupLeader())
        << "a memo written here stays in the group of its passage";

    // Collapsed once more, so that forgetting has both a remembered memo and a collapse mark to
    // clear.
    editor->toggleMemo(editor->getFirstBlock(), {local}, false);
    editor->forgetLocallyCreatedMemos();
    EXPECT_TRUE(editor->lockedLocallyCreatedMemos().empty());
    EXPECT_FALSE(editor->isCollapsedLocalMemo(local->getFirstMemo()));
    rebuild();
    EXPECT_EQ(chainOf(editor), L"T0-20");
}

// The second memo has to be placed behind the first one and share its group leader. The insert
// returns true when it adds a block and false when the memo already has one.
TEST_F(EditorMemoBlocksTest, ALocalSecondMemoJoinsTheFirstMemosGroup)
{
    const auto text = textOf(L"Hello world and more");
    Editor* editor = show(text, Editor::STYLE_RESULT_LIST);
    const auto comment = commentWith(text, Range(0, 5), {L"first"});
    editor->rememberLocallyCreatedMemo(comment->getFirstMemo());
    ASSERT_TRUE(editor->insertLocallyCreatedMemoBlock(comment->getFirstMemo(), false));
    const auto second = addMemo(comment, L"second");
    // Registered before its block is inserted, just like the first memo.
    editor->rememberLocallyCreatedMemo(second);
    EXPECT_TRUE(editor->insertLocallyCreatedMemoBlock(second, false));
    EXPECT_FALSE(editor->insertLocallyCreatedMemoBlock(second, false)) << "it has a block";
    EXPECT_EQ(chainOf(editor), L"T0-5|M:first|M:second|T5-20");
    Block* firstBlock = editor->getFirstBlock()->getNextBlock();
    EXPECT_EQ(firstBlock->getNextBlock()->getGroupLeader(), firstBlock->getGroupLeader());
}

// The switch acts on the memos of comments. A memo that belongs to the text itself and was added
// as a document of its own must survive hiding.
TEST_F(EditorMemoBlocksTest, TheMemoSwitchShowsAndHidesAllAndKeepsMemosOfOtherOwners)
{
    const auto text = textOf(std::wstring(L"Hello world") + kMemoBlocksPs + L"and more");
    Editor* editor = show(text);
    const auto comment = commentWith(text, Range(0, 5), {L"c"});
    const auto textMemo = addMemo(text, L"of the text");
    editor->addText(textMemo, 0, 0, false, nullptr);
    editor->renderAll(false, "");
    // The baseline with the text's memo in place and the comment's memo hidden; the chain has to
    // return to exactly this.
    const std::wstring withTextMemo = chainOf(editor);
    // Counts both actions, so a repeated or missing notification shows up as a wrong number.
    ActionSpy spy(editor, {EditorAction::ALL_MEMOS_HIDDEN, EditorAction::ALL_MEMOS_SHOWN});

    editor->setShowMemos(false);
    EXPECT_EQ(spy[EditorAction::ALL_MEMOS_HIDDEN], 1);
    // Taken after the first switch, so any further render would come from setting the same value
    // again.
    const int renders = editor->getRenderCount();
    editor->setShowMemos(false);
    EXPECT_EQ(editor->getRenderCount(), renders) << "the same value changes nothing";
    EXPECT_EQ(spy[EditorAction::ALL_MEMOS_HIDDEN], 1);

    editor->setShowMemos(true);
    EXPECT_EQ(spy[EditorAction::ALL_MEMOS_SHOWN], 1);
    // Only a part is searched for, because the second paragraph and the text's memo follow in the
    // chain.
    EXPECT_NE(chainOf(editor).find(L"T0-5|M:c|T5-11"), std::wstring::npos) << chainOf(editor);
    editor->hideAllComments(true);
    EXPECT_EQ(chainOf(editor), withTextMemo) << "the text's memo stays";
}

// Each case changes one condition against the first, which fulfils them all, so a wrong result
// points to that condition.
TEST_F(EditorMemoBlocksTest, CanCreateMemoNeedsTheStyleBitAVisiblePassageAndNoCommentLock)
{
    const auto text = textOf(L"Hello world");
    struct Case {
        const char* name;
        int style;
        Range selection;
        bool locked;
        bool expected;
    };
    // Range(5, 1) is just the space between the two words. The lock in the last case covers 2 to 8
    // and overlaps the selection from 0 to 5 without being equal to it.
    const Case cases[] = {
        {"a selection in a memo-creating editor", Editor::STYLE_CREATE_MEMOS, Range(0, 5), false,
         true},
        {"style 1076 lacks the bit", 1076, Range(0, 5), false, false},
        {"an empty passage", Editor::STYLE_CREATE_MEMOS, Range(3, 0), false, false},
        {"white space only", Editor::STYLE_CREATE_MEMOS, Range(5, 1), false, false},
        {"a comment range lock on the passage", Editor::STYLE_CREATE_MEMOS, Range(0, 5), true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor* editor = show(text, c.style);
        editor->addSelection(text, c.selection);
        editor->selectCurrentSelection();
        // Stays empty unless the case wants a lock, and keeps the lock alive until canCreateMemo()
        // has been asked.
        std::optional<ScopedDataLock> lock;
        if (c.locked) {
            lock.emplace(
                DataLockRegistry::addScopedLock(CommentRangeLock(text->getId(), Range(2, 6))));
        }
        EXPECT_EQ(editor->canCreateMemo(), c.expected);
        // Released before the next case, which would otherwise run with the passage still locked.
        lock.reset();
        editor->Destroy();
    }
}

// With a selection the key creates a comment on it, drops the selection and puts the caret into
// the new memo. Without one it toggles the memo of a comment near the caret.
TEST_F(EditorMemoBlocksTest, TheMemoKeyCreatesACommentAndTypingGoesIntoItsMemo)
{
    const auto text = textOf(L"Hello world and more");
    Editor* editor = open(text, 0, Editor::STYLE_CREATE_MEMOS);
    editor->addSelection(text, Range(6, 5));
    editor->selectCurrentSelection();
    press(editor, 'M', wxMOD_CONTROL);
    const auto comments = PassageRegistry::getComments(text, Range(6, 5));
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments.front()->getRange(), Range(6, 5));
    EXPECT_FALSE(editor->hasSelections());
    EXPECT_TRUE(editor->isCaretInMemo());
    type(editor, L"my memo");
    // Typed text is buffered at first; it has to be written before the memo's content can be
    // compared.
    editor->writeBuffer();
    EXPECT_EQ(comments.front()->getFirstMemo()->getContent(), L"my memo");
    EXPECT_EQ(chainOf(editor), L"T0-11|M:my memo|T11-20");

    // Without selections the key toggles the comment at or just before the caret.
    struct Case {
        const char* name;
        int caret;
        const wchar_t* expected;
    };
    // The cases build on each other and must keep their order: each starts from the chain its
    // predecessor left. In the last one the memo is hidden, so a wrong toggle would show it.
    const Case cases[] = {
        {"caret in the memo: hides", -1, L"T0-20"},
        {"caret right after the comment: shows", 11, L"T0-11|M:my memo|T11-20"},
        {"caret inside the comment: hides", 8, L"T0-20"},
        {"caret far from it: nothing", 17, L"T0-20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // -1 leaves the caret where typing put it, in the memo.
        if (c.caret >= 0) {
            editor->setCaretPosition(c.caret, text.get(), true);
        }
        press(editor, 'M', wxMOD_CONTROL);
        EXPECT_EQ(chainOf(editor), c.expected);
    }
}

// Eighty paragraphs make the text longer than the view, so the comment near the end has no line on
// screen and must get no marker.
TEST_F(EditorMemoBlocksTest, MarkersSitOnTheLinesWhereCommentsEndAndOnlyInView)
{
    std::wstring content;
    for (int i = 0; i < 80; ++i) {
        content += L"Paragraph number " + std::to_wstring(i) + kMemoBlocksPs;
    }
    const auto text = textOf(content);
    Editor* editor = show(text);
    const auto top = commentWith(text, Range(0, 9), {L"top"});
    // The last paragraph with its separator has 20 characters, so starting 12 from the end puts
    // this comment at offsets 8 to 13 in it.
    const auto far = commentWith(text, Range(static_cast<int>(content.size()) - 12, 5), {L"far"});
    editor->showMemo(editor->getFirstBlock(), top.get());
    editor->calcVisibleComments();
    const auto& markers = editor->getVisibleComments()->getMarkers();
    ASSERT_EQ(markers.size(), 1u) << "the comment below the view has no marker";
    EXPECT_TRUE(markers[0].contains(top));
    EXPECT_TRUE(markers[0].isMemosShown());
    EXPECT_FALSE(editor->getVisibleComments()->isCommentMarkerSet(far));
    // The marker column sits directly left of the scroll bar. With an editor 800 wide, a scroll
    // bar of 15 and a column of 20 it would start at 765.
    const int expectedX =
        editor->GetSize().GetWidth() -
        (editor->getScrollBar()->GetSize().GetWidth() + editor->getVisibleComments()->getSize());
    EXPECT_EQ(markers[0].getRect().x, expectedX);
    EXPECT_EQ(markers[0].getRect().width, editor->getVisibleComments()->getSize());
}

// Markers and delete icons are computed lists that refer to the chain as it was. After a change to
// the chain, a click at an old place must neither delete the memo nor leave markers for blocks
// that are gone.
TEST_F(EditorMemoBlocksTest, AClickAfterAChainChangeNeverUsesTheOldMarkersOrDeleteTargets)
{
    const auto text = textOf(L"Hello world and more");
    Editor* editor = show(text);
    const auto comment = commentWith(text, Range(0, 5), {L"note"});
    editor->showMemo(editor->getFirstBlock(), comment.get());
    editor->calcVisibleComments();
    editor->calcVisibleMemoDeleteTargets();
    ASSERT_EQ(editor->getVisibleComments()->getMarkers().size(), 1u);
    ASSERT_EQ(editor->getMemoDeleteTargets().size(), 1u);
    // Places are copied while the lists still fit, so the clicks below aim at what was on screen
    // before.
    const wxPoint marker = editor->getVisibleComments()->getMarkers()[0].getRect().GetTopLeft();
    const wxRect icon = editor->getMemoDeleteTargets()[0].icon;

    // The memo blocks go without a render or paint in between: both lists are stale.
    editor->removeMemoBlocksFor({comment->getMemos(TypeFilter<Memo>()).front()}, nullptr);
    // The click is two pixels inside the old icon. It has to be refused, because the memo block
    // the icon belonged to has left the chain.
    EXPECT_FALSE(editor->deleteMemoFromIcon(icon.GetTopLeft() + wxPoint(2, 2)));
    EXPECT_EQ(comment->getMemos(TypeFilter<Memo>()).size(), 1u) << "the memo is still there";
    editor->toggleCommentAt(marker + wxPoint(2, 2));
    for (const CommentMarker& each : editor->getVisibleComments()->getMarkers()) {
        bool inChain = false;
        // Compares addresses only, so a marker with an outdated block is noticed without reading
        // from that block.
        for (Block* b = editor->getFirstBlock(); b != nullptr; b = b->getNextBlock()) {
            inChain = inChain || b == each.getBlock();
        }
        EXPECT_TRUE(inChain);
    }
    // No old icon may remain that a later click could hit.
    EXPECT_TRUE(editor->getMemoDeleteTargets().empty());
}

}  // namespace
}  // namespace editorwintest
