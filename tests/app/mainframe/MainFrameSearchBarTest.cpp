// The main window's tool bars and a view's search bar: the search buttons open and close the
// active bar and follow its visibility, and the open-search key opens it.
#include "MainFrameTestSupport.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/toolbar/ToolBar.h"
#include "gui/toolbar/VerticalToolBar.h"
#include "gui/views/SearchBar.h"
#include "gui/views/SearchBarControllers.h"
#include "gui/views/ViewArea.h"
#include "gui/views/ViewPanelArea.h"

#include <gtest/gtest.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

using mainframetest::MainFrameTest;
using mainframetest::useMode;

// Puts a search bar of its own into the shown analysis view and drives it with real pointer
// clicks, a key press and direct calls. The buttons of both tool bars are read after each change
// through one helper, so the two must agree. The bar has to be made active before the buttons have
// anything to act on, and destroying it at the end must also clear the controller's pointer to it.
TEST_F(MainFrameTest, TheToolBarsSearchButtonsOpenAndCloseTheActiveSearchBar)
{
    controlstest::CatcherFilter catcher;
    showAt(1400, 900);
    useMode(GlobalMode::ANALYSIS);
    ViewArea* view = main->getViewPanelArea()->getShownView();
    ASSERT_NE(view, nullptr);
    auto* bar = new SearchBar(view);
    view->GetSizer()->Insert(0, bar, 0, wxEXPAND);
    view->Layout();
    testsupport::waitForInputHandled();
    bar->setActive(true);
    ASSERT_EQ(SearchBarToolBarController::getInstance()->getActiveSearchBar(), bar);
    ToolBar* toolBar = main->getToolBar();
    const auto buttonsSelected = [&](bool selected) {
        return toolBar->isSearchButSelected() == selected &&
               main->getVerticalToolBar()->isSearchButSelected() == selected;
    };
    EXPECT_TRUE(buttonsSelected(true)) << "the active bar is shown";

    wxUIActionSimulator simulator;
    Q7Button* button = toolBar->getSearchButton();
    ASSERT_TRUE(button != nullptr && button->IsShownOnScreen());
    const auto click = [&] {
        // Reads the rectangle anew for each click, so a layout change in between can't leave the
        // pointer on an old spot.
        const wxRect rect = button->GetScreenRect();
        simulator.MouseMove(rect.GetLeft() + rect.GetWidth() / 2,
                            rect.GetTop() + rect.GetHeight() / 2);
        testsupport::waitForInputHandled();
        simulator.MouseClick();
        testsupport::waitForInputHandled();
    };
    click();
    EXPECT_FALSE(bar->IsShown());
    EXPECT_TRUE(buttonsSelected(false));
    click();
    EXPECT_TRUE(bar->IsShown());
    EXPECT_TRUE(buttonsSelected(true));
    EXPECT_TRUE(controlstest::waitFor(
        [&] { return wxWindow::FindFocus() == bar->getTermField()->getTextCtrl(); }, 2000));

    // Hides the bar without a click, so the buttons have to follow the bar's own visibility and
    // not just their own clicks.
    bar->Show(false);
    EXPECT_TRUE(buttonsSelected(false));
    // Takes the focus to the main window, so that Ctrl+F has to work from there and not from the
    // term field.
    main->SetFocus();
    testsupport::waitForInputHandled();
    simulator.Char('F', wxMOD_CONTROL);
    EXPECT_TRUE(controlstest::waitFor([&] { return bar->IsShown(); }, 2000))
        << "the open-search key opens the active bar";
    EXPECT_TRUE(buttonsSelected(true));
    bar->Destroy();
    testsupport::waitForInputHandled();
    EXPECT_EQ(SearchBarToolBarController::getInstance()->getActiveSearchBar(), nullptr);
}
