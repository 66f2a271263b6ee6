/*
 * Drives the code assignment popup with real pointer and key input and checks its rows, selection,
 * hover state, tool bar, pinning and deleting. Most tests open a popup of their own, hand it
 * passages directly and record its CHANGED notifications; the last one opens the editor's popup by
 * clicking underlined text. Passages have to be set before the popup opens, and it has to be on
 * screen before the pointer is moved to a row. The pin board is shared between tests and is
 * therefore cleared for each one, while deletions go through the project's command history so that
 * undo can be checked.
 */
#include "gui/editorwindow/CodeAssignmentDlg.h"

#include "CodeAssignmentTestSupport.h"
#include "TypingTestSupport.h"
#include "commands/CommandRegistry.h"
#include "commands/PassageCommand.h"
#include "controllers/wiring/PinRequests.h"
#include "data/AIComment.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/Selection.h"
#include "gui/draw/ScrollBar.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/rows/PaintedAIMemoCode.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <optional>

namespace editorwintest {
namespace {

using namespace codeassignmenttest;

/// Counts CHANGED and what the getters answered at each notification.
struct ChangeRecorder {
    // The selection is read while the notification runs, so the record shows whether the popup had
    // already updated its state when it reported the change.
    SlotResult onChanged(CodeAssignmentDlgActionSlotData data)
    {
        ++count;
        source = data.source;
        selections.push_back(data.source->getSelection());
        return SlotResult::NEXT_SLOT;
    }
    int count = 0;
    CodeAssignmentDlg* source = nullptr;
    // One entry per notification, the newest at the back. The pointers own nothing and serve only
    // for comparison with passages the test keeps alive.
    std::vector<Passage*> selections;
};

class CodeAssignmentDlgTest : public TypingTest {
protected:
    // The last test expects exactly one pin request, so requests left by earlier tests have to go
    // first.
    CodeAssignmentDlgTest() { PinRequests::getRecordingPinBoard().clear(); }
    // The popup holds the address of changes, so it is destroyed here, while the members still
    // exist. A popup opened through the editor is never stored in m_popup and is not touched.
    ~CodeAssignmentDlgTest() override
    {
        if (m_popup != nullptr) {
            m_popup->Destroy();
        }
        testsupport::waitForInputHandled();
    }

    // create() is not used for its result; the code is fetched as the most recent one. Nothing may
    // create another code between the two calls.
    std::shared_ptr<Code> newCode(const std::wstring& name, const CodeColour& colour)
    {
        CodeRegistry::create(name, project, false);
        auto code = CodeRegistry::getRecent();
        code->setColour(colour);
        return code;
    }

    /// A popup of its own, not joined to an editor, recording its changes.
    CodeAssignmentDlg* standalonePopup(const std::list<std::shared_ptr<Passage>>& passages)
    {
        // The editor itself is not used here; the call comes before the first use of frame, which
        // becomes the popup's parent.
        makeEditor();
        m_popup = CodeAssignmentDlg::create(frame);
        // Connected before the passages are set and the popup opens, so notifications from those
        // steps would be recorded too. Tests therefore compare with a count taken just before the
        // action they check.
        m_popup->connectCodeAssignmentDlgAction(CodeAssignmentDlgAction::CHANGED,
                                                &ChangeRecorder::onChanged, &changes);
        m_popup->setPassages(passages);
        m_popup->open(frame->GetScreenPosition() + wxPoint(300, 200));
        waitShown(m_popup);
        return m_popup;
    }

    static void waitShown(wxWindow* window)
    {
        // Yield lets the pending events run, without which the window could not appear while the
        // test waits. After 3 seconds the loop ends without a failure, so callers check the
        // visibility themselves where it matters.
        for (wxStopWatch watch; !window->IsShownOnScreen() && watch.Time() < 3000;) {
            wxTheApp->Yield();
        }
        testsupport::waitForInputHandled();
    }

    void moveTo(const wxPoint& screen) { editorwintest::movePointerAndWait(m_sim, screen); }

    void clickAt(const wxPoint& screen)
    {
        moveTo(screen);
        m_sim.MouseClick();
        testsupport::waitForInputHandled();
    }

    /// Hovers the row, then clicks its button `id`.
    void clickButton(CodeAssignmentDlg* popup, std::size_t index, ScopeId id)
    {
        // The buttons sit on a tool bar that moves to the hovered row, so the row has to be
        // hovered before the button has a position. The loop below waits up to 3 seconds for it.
        moveTo(rowOnScreen(popup, index));
        std::optional<wxPoint> button;
        for (wxStopWatch watch; !(button = scopeOnRow(popup, index, id)) && watch.Time() < 3000;) {
            wxTheApp->Yield();
        }
        // A failed ASSERT leaves only this helper; the calling test goes on and fails at its next
        // checks.
        ASSERT_TRUE(button.has_value());
        clickAt(*button);
    }

    /// An editor showing `document` with the click sequences ended only by the test.
    Editor* showDoc(const std::shared_ptr<Document>& document)
    {
        Editor* editor = makeEditor();
        // An hour is longer than any test runs, so no timer ends a click sequence between two
        // steps. Each sequence has to be ended with endClick().
        editor->setClickInterval(3600 * 1000);
        editor->addText(document, 0, 0, false, nullptr);
        editor->renderAll(false, "");
        editorwintest::repaintAndWait(editor);
        return editor;
    }

    /// Opens the editor's popup by a click on the underlines at `position`.
    CodeAssignmentDlg* clickUnderlines(Editor* editor, int position)
    {
        clickAt(underlineAt(editor, position));
        // With the long interval, the click would stay open as a possible double click. Ending it
        // here makes the editor act on it, and only then is the popup fetched.
        editor->endClick();
        CodeAssignmentDlg* popup = editor->getCodeAssignmentPopup();
        waitShown(popup);
        return popup;
    }

    GlobalCatcherEventFilter m_catcher;
    wxUIActionSimulator m_sim;
    ChangeRecorder changes;
    // Set only by tests that create a popup themselves; it stays null when the popup comes from
    // the editor.
    CodeAssignmentDlg* m_popup = nullptr;
};

TEST_F(CodeAssignmentDlgTest, ACodingACommentAndAnAICommentGiveThreeRowsInTheirOrder)
{
    auto doc = text(L"one two three four");
    const auto code = newCode(L"Alpha", CodeColour(200, 40, 40));
    auto coding = std::make_shared<Coding>(doc, Range(0, 9), code);
    auto comment =
        std::make_shared<Comment>(doc, Range(2, 6), std::vector<std::shared_ptr<Memo>>{});
    auto aiComment =
        std::make_shared<AIComment>(doc, Range(4, 3), std::vector<std::shared_ptr<Memo>>{});
    auto person = std::make_shared<Person>(L"Anna", doc, project);
    auto meta =
        std::make_shared<MetaInfoRange>(std::make_shared<PersonMetaInfo>(person), doc, Range(0, 9));
    // The meta-information range stands second in the list but gets no row, so the comment moves
    // up to the second row and the AI comment to the third.
    CodeAssignmentDlg* popup = standalonePopup({coding, meta, comment, aiComment});

    const std::vector<PaintedEntity*> rows = popup->getRows();
    ASSERT_EQ(rows.size(), 3u);
    // The row gives out only a weak pointer to its code, hence the lock(). A row that is not a
    // PaintedCode would make the cast null, so this is meant for code rows only.
    const auto codeOf = [](PaintedEntity* row) {
        return dynamic_cast<PaintedCode*>(row)->getCode().lock();
    };
    EXPECT_EQ(codeOf(rows[0]), code);
    // Comments have no code of their own and appear under the project's memo code, AI comments
    // under its AI memo code.
    EXPECT_EQ(codeOf(rows[1]), project->getMemoCode());
    EXPECT_EQ(codeOf(rows[2]), project->getAIMemoCode());
    EXPECT_NE(dynamic_cast<PaintedAIMemoCode*>(rows[2]), nullptr);
    EXPECT_EQ(rows[2]->getStyles()->getForegroundColor(), AI_WORD_CLR_ON_DARK_BG);
    EXPECT_EQ(rows[0]->getStyles()->getForegroundColor(), CODE_MANAGER_CODELABEL_TEXT_CLR);

    // A meta-information range alone gives no row.
    popup->close();
    // The same popup is used again: new passages given while it is closed replace the earlier rows
    // at the next opening.
    popup->setPassages({meta});
    popup->open(wxDefaultPosition);
    EXPECT_TRUE(popup->getRows().empty());
}

TEST_F(CodeAssignmentDlgTest, ARowClickSelectsItsEntryUntilThePopupCloses)
{
    auto doc = text(L"one two three four");
    auto first = std::make_shared<Coding>(doc, Range(0, 9), newCode(L"A", CodeColour(200, 40, 40)));
    auto second =
        std::make_shared<Coding>(doc, Range(4, 9), newCode(L"B", CodeColour(40, 40, 200)));
    // The codings are put into the registry before their rows are used; the undo test further down
    // shows that a row whose passage has left it no longer reacts.
    PassageRegistry::bulkInsert(std::vector<std::shared_ptr<Coding>>{first, second});
    CodeAssignmentDlg* popup = standalonePopup({first, second});

    clickAt(rowOnScreen(popup, 1));
    // A single click is reported once the click sequence has ended.
    for (wxStopWatch watch; popup->getSelection() == nullptr && watch.Time() < 2000;) {
        wxTheApp->Yield();
    }
    // back() on an empty vector is undefined, so the test stops here if no notification came.
    ASSERT_FALSE(changes.selections.empty());
    EXPECT_EQ(changes.selections.back(), second.get());
    EXPECT_EQ(changes.source, popup);
    EXPECT_EQ(popup->getSelection(), second.get());
    EXPECT_TRUE(popup->getRows()[1]->isSelected());
    EXPECT_FALSE(popup->getRows()[0]->isSelected());
    EXPECT_TRUE(popup->IsShown());

    // Closing has to report exactly one change, and the selection is already empty when that
    // report arrives. The hovered entry is forgotten too, although the pointer has not moved off
    // the row.
    const int before = changes.count;
    popup->close();
    EXPECT_EQ(changes.count, before + 1);
    EXPECT_EQ(changes.selections.back(), nullptr);
    EXPECT_EQ(popup->getSelection(), nullptr);
    EXPECT_EQ(popup->getMouseOverSelection(), nullptr);
}

TEST_F(CodeAssignmentDlgTest, DeletingACommentIsOneUndoStepAndIsReportedOnce)
{
    auto doc = text(L"one two three four");
    // Created by a command, so the comment lies in the undo history below the deletion.
    const auto comment = PassageCommand::executeNewComment(doc, Range(4, 3));
    ASSERT_TRUE(comment);
    CodeAssignmentDlg* popup = standalonePopup({comment});

    clickButton(popup, 0, CodeAssignmentDlg::DELETE_SCOPE_ID);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_TRUE(PassageRegistry::getComments(doc, Range(0, doc->getContentLength())).empty());
    // The first call hands over the deleted passage and clears it, so the second returns null. A
    // caller that needs it twice has to keep it.
    EXPECT_EQ(popup->getLastDeletedCoding(), comment.get());
    EXPECT_EQ(popup->getLastDeletedCoding(), nullptr);

    // A single undo has to bring the comment back; a deletion made of several commands would need
    // more.
    CommandRegistry::undo(project);
    EXPECT_EQ(PassageRegistry::getComments(doc, Range(0, doc->getContentLength())).size(), 1u);
}

TEST_F(CodeAssignmentDlgTest, HoveringMovesTheToolBarOntoTheRowAndLeavingTheRowHidesIt)
{
    auto doc = text(L"one two three four");
    auto first = std::make_shared<Coding>(doc, Range(0, 9), newCode(L"A", CodeColour(200, 40, 40)));
    auto second =
        std::make_shared<Coding>(doc, Range(4, 9), newCode(L"B", CodeColour(40, 40, 200)));
    PassageRegistry::bulkInsert(std::vector<std::shared_ptr<Coding>>{first, second});
    CodeAssignmentDlg* popup = standalonePopup({first, second});

    // The pointer visits the second row first, so the bar really has to move to reach the first
    // one.
    moveTo(rowOnScreen(popup, 1));
    moveTo(rowOnScreen(popup, 0));
    EXPECT_EQ(popup->getMouseOverSelection(), first.get());
    ASSERT_TRUE(popup->getToolBar()->isEnabled());
    // The row's rectangle and the bar's left and top are compared directly, so both have to be in
    // the same coordinates. Only the bar's top left corner is checked to lie on the row.
    const wxRect row = rowRect(popup, popup->getRows()[0]);
    const wxPoint at(popup->getToolBar()->getStyles()->getLeft(),
                     popup->getToolBar()->getStyles()->getTop());
    EXPECT_GE(at.x, row.x);
    EXPECT_GE(at.y, row.y);
    EXPECT_LT(at.y, row.GetBottom());

    // Off the row into the popup's margin: the bar goes, the entry stays.
    const int count = changes.count;
    // Two pixels inside the popup's left edge, at the row's height, lies beside the row but still
    // in the popup. Hiding the bar there reports no change, because the hovered entry stays the
    // same.
    moveTo(wxPoint(popup->GetScreenRect().x + 2, rowOnScreen(popup, 0).y));
    EXPECT_FALSE(popup->getToolBar()->isEnabled());
    EXPECT_EQ(popup->getMouseOverSelection(), first.get());
    EXPECT_EQ(changes.count, count);
}

TEST_F(CodeAssignmentDlgTest, LeavingThroughTheBottomStripForgetsTheHoveredEntry)
{
    auto doc = text(L"one two three four");
    auto coding =
        std::make_shared<Coding>(doc, Range(0, 9), newCode(L"A", CodeColour(200, 40, 40)));
    PassageRegistry::bulkInsert(std::vector<std::shared_ptr<Coding>>{coding});
    CodeAssignmentDlg* popup = standalonePopup({coding});

    moveTo(rowOnScreen(popup, 0));
    ASSERT_EQ(popup->getMouseOverSelection(), coding.get());
    const int count = changes.count;
    const wxRect area = popup->GetScreenRect();
    // The pointer goes first to the strip 3 pixels above the bottom edge, then 30 pixels below the
    // popup. Both moves together give only one notification.
    moveTo(wxPoint(area.x + 40, area.GetBottom() - 3));
    moveTo(wxPoint(area.x + 40, area.GetBottom() + 30));
    EXPECT_EQ(popup->getMouseOverSelection(), nullptr);
    EXPECT_EQ(changes.count, count + 1);

    // Straight from the row out of the popup's bottom edge as well.
    moveTo(rowOnScreen(popup, 0));
    ASSERT_EQ(popup->getMouseOverSelection(), coding.get());
    moveTo(wxPoint(area.x + 40, area.GetBottom() + 30));
    EXPECT_EQ(popup->getMouseOverSelection(), nullptr);
    // One report for the first leaving, one for hovering the row again and one for leaving it
    // directly make count + 3.
    EXPECT_EQ(changes.count, count + 3);

    // Leaving again with nothing hovered tells nothing.
    moveTo(wxPoint(area.x + 40, area.y + 3));
    moveTo(wxPoint(area.x + 40, area.y - 30));
    EXPECT_EQ(changes.count, count + 3);
}

TEST_F(CodeAssignmentDlgTest, ARowWhosePassageAnUndoDeletedStaysVisibleAndInert)
{
    auto doc = text(L"one two three four");
    const auto code = newCode(L"A", CodeColour(200, 40, 40));
    // Created by a command so that the undo below removes it. The test keeps its own pointer to
    // the coding, so the object still exists and the row's inertness comes from the removal, not
    // from a destroyed passage.
    const auto coding = PassageCommand::executeNewCoding(doc, Range(0, 9), code);
    ASSERT_TRUE(coding);
    CodeAssignmentDlg* popup = standalonePopup({coding});
    CommandRegistry::undo(project);
    ASSERT_TRUE(PassageRegistry::getCodings(doc, Range(0, 9)).empty());
    // The popup no longer lists the passage, but its row is not rebuilt: no passages and one row
    // at the same time.
    EXPECT_TRUE(popup->getPassages().empty());
    ASSERT_EQ(popup->getRows().size(), 1u);

    const int count = changes.count;
    clickAt(rowOnScreen(popup, 0));
    // The canvas reports a click only once its click interval passed without a second one: the
    // row must still be inert after that, and nothing can be awaited for a report that must
    // not come.
    settle(500);
    EXPECT_EQ(changes.count, count);
    EXPECT_EQ(popup->getSelection(), nullptr);
    EXPECT_EQ(popup->getMouseOverSelection(), nullptr);
    EXPECT_TRUE(popup->IsShown());
}

TEST_F(CodeAssignmentDlgTest, TheToolBarOfANarrowPopupNeverGetsANegativeLeft)
{
    auto doc = text(L"one two three four");
    auto coding =
        std::make_shared<Coding>(doc, Range(0, 9), newCode(L"A", CodeColour(200, 40, 40)));
    PassageRegistry::bulkInsert(std::vector<std::shared_ptr<Coding>>{coding});
    makeEditor();
    m_popup = CodeAssignmentDlg::create(frame);
    m_popup->setPassages({coding});
    // The width is set before opening. The rows are narrowed separately below, since they are read
    // from the popup only once it is open, and the new layout then applies both.
    m_popup->getStyles()->setScaledWidth(BaseSize<int>(30));
    m_popup->open(frame->GetScreenPosition() + wxPoint(300, 200));
    waitShown(m_popup);
    for (PaintedEntity* row : m_popup->getRows()) {
        row->getStyles()->setScaledWidth(BaseSize<int>(30));
    }
    m_popup->getCanvas()->reLayout(30);
    testsupport::waitForInputHandled();

    const wxRect row = rowRect(m_popup, m_popup->getRows()[0]);
    // The pointer aims 5 pixels inside the row's left edge to be sure to hit the narrow row.
    moveTo(m_popup->getCanvas()->virtualToScreenPos(wxPoint(row.x + 5, row.y + row.height / 2)));
    ASSERT_TRUE(m_popup->getToolBar()->isEnabled());
    // In a row only 30 wide the left position stops at 0, so the bar starts at the edge and not
    // outside the canvas.
    EXPECT_EQ(m_popup->getToolBar()->getStyles()->getLeft(), 0);
}

TEST_F(CodeAssignmentDlgTest, UnderThreeOverlappingCodingsPinAndDeleteWork)
{
    auto doc = text(L"The interviewer asks about the first day at the new school.");
    const auto alpha = newCode(L"Arrival", CodeColour(220, 80, 60));
    const auto beta = newCode(L"School", CodeColour(60, 140, 220));
    const auto gamma = newCode(L"Feelings", CodeColour(90, 190, 90));
    // The codings cover 16 to 35, 27 to 46 and 31 to 55. All three meet only from 31 to 35, so the
    // clicks at 33 find three rows.
    PassageCommand::executeNewCoding(doc, Range(16, 20), alpha);
    PassageCommand::executeNewCoding(doc, Range(27, 20), beta);
    PassageCommand::executeNewCoding(doc, Range(31, 25), gamma);
    Editor* editor = showDoc(doc);

    CodeAssignmentDlg* popup = clickUnderlines(editor, 33);
    ASSERT_TRUE(popup->IsShown());
    ASSERT_EQ(popup->getRows().size(), 3u);
    // The keyboard stays with the text.
    EXPECT_EQ(wxWindow::FindFocus(), editor);
    // Under the line, inside the frame.
    EXPECT_GT(popup->GetScreenPosition().y, underlineAt(editor, 33).y);
    moveTo(rowOnScreen(popup, 1));
    ASSERT_TRUE(popup->getToolBar()->isEnabled());
    saveScreenshot(popup, "code-assignment-popup.png");
    // The screen reads back the popup over the text it belongs to.
    saveScreenshot(editor, "code-assignment-popup-over-text.png");

    // Pin: the code of the row goes to the board, the popup closes.
    const auto codeOfRow = [popup](std::size_t index) {
        return dynamic_cast<PaintedCode*>(popup->getRows().at(index))->getCode().lock();
    };
    // Read before the click, since pinning closes the popup.
    const auto pinned = codeOfRow(1);
    clickButton(popup, 1, CodeAssignmentDlg::PIN_SCOPE_ID);
    EXPECT_FALSE(popup->IsShown());
    const auto& requests = PinRequests::getRecordingPinBoard().getRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests.front().item == Pinable(pinned));

    // Escape, typed into the text, closes it.
    popup = clickUnderlines(editor, 33);
    ASSERT_TRUE(popup->IsShown());
    m_sim.Char(WXK_ESCAPE);
    testsupport::waitForInputHandled();
    EXPECT_FALSE(popup->IsShown());

    // Delete: the coding goes, its text stays selected; one undo brings it back.
    popup = clickUnderlines(editor, 33);
    ASSERT_EQ(popup->getRows().size(), 3u);
    // The test does not assume which code stands in the first row. It reads the code before
    // deleting and derives from it the range that has to be selected afterwards.
    const auto deletedCode = codeOfRow(0);
    const Range deletedRange = deletedCode == alpha  ? Range(16, 20)
                               : deletedCode == beta ? Range(27, 20)
                                                     : Range(31, 25);
    clickButton(popup, 0, CodeAssignmentDlg::DELETE_SCOPE_ID);
    EXPECT_FALSE(popup->IsShown());
    // Only the row's own coding is removed; the two overlapping it stay.
    EXPECT_EQ(PassageRegistry::getCodings(doc, Range(0, doc->getContentLength())).size(), 2u);
    ASSERT_EQ(editor->getSelections().size(), 1u);
    EXPECT_EQ(editor->getSelections().front()->getRange(), deletedRange);
    // The three codings were commands as well, but one undo takes back only the latest, the
    // deletion, so the count returns to 3.
    CommandRegistry::undo(project);
    EXPECT_EQ(PassageRegistry::getCodings(doc, Range(0, doc->getContentLength())).size(), 3u);
}

}  // namespace
}  // namespace editorwintest
