// The pinboard on the real main window: the tool bars' toggle opens it and follows it, and the
// memo button reaches the pins on it.
#include "MainFrameClicks.h"
#include "MainFrameTestSupport.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/pinboard/Pin.h"
#include "gui/pinboard/PinBoard.h"
#include "gui/toolbar/ToolBar.h"
#include "gui/toolbar/VerticalToolBar.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

using mainframetest::MainFrameTest;

namespace {

// Drives the shown main window with simulated pointer input and checks the pinboard's visibility,
// the state of both tool bars' toggles, and the memo blocks in the pins' editors. Each test calls
// showAt first, because a simulated click needs its target on the screen. After that, clicks and
// direct calls alternate with bounded waits, since their effects arrive through the event loop.
// The memo test also builds its own text, comments and memos in the active project before it pins
// passages of them.
class MainFramePinBoardTest : public MainFrameTest {
protected:
    void clickOn(wxWindow* window) { mainframetest::clickCentre(simulator, window); }

    controlstest::CatcherFilter catcher;
    wxUIActionSimulator simulator;
};

}  // namespace

TEST_F(MainFramePinBoardTest, TheToggleOpensThePinboardAndBothBarsFollowIt)
{
    showAt(1400, 900);
    PinBoard* board = PinBoard::getInstance(nullptr);
    ASSERT_NE(board, nullptr);
    // The board has to start hidden, or the first click on the toggle would close it.
    ASSERT_FALSE(board->IsShown());
    ToolBar* bar = main->getToolBar();
    ToolBar* vertical = main->getVerticalToolBar();
    ASSERT_TRUE(bar->getPinButton()->IsShownOnScreen());

    clickOn(bar->getPinButton());
    ASSERT_TRUE(controlstest::waitFor([&] { return board->IsShown(); }, 2000));
    EXPECT_TRUE(bar->isPinButSelected());
    EXPECT_TRUE(vertical->isPinButSelected());

    // Closed by its own close: both toggles let go.
    board->Close();
    ASSERT_TRUE(controlstest::waitFor([&] { return !board->IsShown(); }, 2000));
    EXPECT_FALSE(bar->isPinButSelected());
    EXPECT_FALSE(vertical->isPinButSelected());

    // A click on a selected toggle closes it again (the board moved off the tool bar first).
    clickOn(bar->getPinButton());
    ASSERT_TRUE(controlstest::waitFor([&] { return board->IsShown(); }, 2000));
    board->Move(900, 400);
    // The result is ignored on purpose: if the exact position is never reported, the wait ends
    // after 2000 ms and the test goes on to the click.
    controlstest::waitFor([&] { return board->GetScreenPosition() == wxPoint(900, 400); }, 2000);
    testsupport::waitForInputHandled();
    clickOn(bar->getPinButton());
    EXPECT_TRUE(controlstest::waitFor([&] { return !board->IsShown(); }, 2000));
    EXPECT_FALSE(vertical->isPinButSelected());
}

namespace {

/// The memo blocks a pin's editor shows.
int memoBlocksOf(const Pin* pin)
{
    constexpr int memoDocType = 2;
    int count = 0;
    for (Block* b = pin->getEditor()->getFirstBlock(); b != nullptr; b = b->getNextBlock()) {
        // A block without a document counts as 0, and the null check has to come before the type
        // is read.
        count += b->getDocument() && b->getDocument()->getDocType() == memoDocType ? 1 : 0;
    }
    return count;
}

}  // namespace

TEST_F(MainFramePinBoardTest, TheMemoButtonReachesThePinsOnTheBoard)
{
    showAt(1400, 900);
    const std::shared_ptr<Project> project = Project::getActiveProject();
    auto text = DocumentRegistry::createText(L"Interview", L"We walked over the hill every day.",
                                             {0}, project);
    DocumentRegistry::insert(text, -1, project, false);
    // Comments on ten characters from start, attaches a memo to that comment and returns the same
    // range to be pinned. passage(0) covers characters 0 to 9 and passage(20) covers 20 to 29, so
    // the two do not overlap and both fit the 34 characters of the text.
    const auto passage = [&](int start) {
        const Range range(start, 10);
        const std::shared_ptr<Comment> comment = PassageCommand::executeNewComment(text, range);
        DocumentCommand::createNewMemoCommand(comment, L"A note on the passage.", {0})->execute();
        return Pinable(DocRange(text, range));
    };
    PinBoard* board = PinBoard::getInstance(nullptr);
    board->addPinable(passage(0), DocRange(), std::wstring(), SEARCH_PLAIN);
    ASSERT_TRUE(controlstest::waitFor([&] { return board->IsShown(); }, 2000));
    board->Move(900, 400);
    Pin* first = board->getPins().front();
    // Memo blocks must be there before the button is clicked, otherwise the later wait for zero
    // blocks would succeed without anything having been hidden.
    ASSERT_TRUE(controlstest::waitFor([&] { return memoBlocksOf(first) > 0; }, 2000));

    ToolBar* bar = main->getToolBar();
    clickOn(bar->getMemoButton());
    ASSERT_TRUE(controlstest::waitFor([&] { return !bar->isMemoButSelected(); }, 2000));
    EXPECT_FALSE(first->getEditor()->isShowMemos());
    EXPECT_TRUE(controlstest::waitFor([&] { return memoBlocksOf(first) == 0; }, 2000));

    // A pin made while memos are hidden hides its memos from the start.
    board->addPinable(passage(20), DocRange(), std::wstring(), SEARCH_PLAIN);
    Pin* second = board->getPins().back();
    // If no second pin had been added, back() would return the first one, and the check below
    // would only repeat an earlier result.
    ASSERT_NE(second, first);
    EXPECT_FALSE(second->getEditor()->isShowMemos());

    clickOn(bar->getMemoButton());
    ASSERT_TRUE(controlstest::waitFor([&] { return bar->isMemoButSelected(); }, 2000));
    for (Pin* pin : {first, second}) {
        EXPECT_TRUE(pin->getEditor()->isShowMemos());
        // The second pin has to gain memo blocks here although its editor began with memos hidden.
        EXPECT_TRUE(controlstest::waitFor([&] { return memoBlocksOf(pin) > 0; }, 2000));
    }
    board->clear();
    // The switch forgot the pins' editors with them.
    clickOn(bar->getMemoButton());
    // One click turns the memos off and the next turns them on again, so the button ends selected,
    // as it was before the board was cleared.
    clickOn(bar->getMemoButton());
    EXPECT_TRUE(bar->isMemoButSelected());
}
