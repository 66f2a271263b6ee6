// The pinboard toggle of the tool bars on the real main window: a click opens the pinboard and
// selects the toggle in both bars; closing the pinboard itself deselects both.
#include "MainFrameClicks.h"
#include "MainFrameTestSupport.h"
#include "gui/controls/Q7Button.h"
#include "gui/pinboard/PinBoard.h"
#include "gui/toolbar/ToolBar.h"
#include "gui/toolbar/VerticalToolBar.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

using mainframetest::MainFrameTest;

namespace {

class MainFramePinBoardTest : public MainFrameTest {
protected:
    void clickOn(wxWindow* window) { mainframetest::clickCentre(simulator, window, 150); }

    controlstest::CatcherFilter catcher;
    wxUIActionSimulator simulator;
};

}  // namespace

TEST_F(MainFramePinBoardTest, TheToggleOpensThePinboardAndBothBarsFollowIt)
{
    showAt(1400, 900);
    PinBoard* board = PinBoard::getInstance(nullptr);
    ASSERT_NE(board, nullptr);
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
    controlstest::settle(150);
    clickOn(bar->getPinButton());
    EXPECT_TRUE(controlstest::waitFor([&] { return !board->IsShown(); }, 2000));
    EXPECT_FALSE(vertical->isPinButSelected());
}
