// Real input to the main window while busy lockers without a dialog are held: a running search
// keeps its panel usable, a locker without excepted window blocks no click but every hotkey.
#include "app/AppEventFilter.h"
#include "app/mainframe/MainFrame.h"

#include "gui/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

using controlstest::settle;
using controlstest::waitFor;

namespace {

/// Hands every event to the application's event filter with the main window under test.
class AppFilter : public wxEventFilter {
public:
    // AddFilter stores the address of this object in a list that wxWidgets keeps for the whole
    // program, so the destructor has to take it out again and copying is deleted: a copy would
    // remove itself without ever having been added.
    explicit AppFilter(MainFrame* main) : m_main(main) { wxEvtHandler::AddFilter(this); }
    ~AppFilter() override { wxEvtHandler::RemoveFilter(this); }
    AppFilter(const AppFilter&) = delete;
    AppFilter& operator=(const AppFilter&) = delete;

    int FilterEvent(wxEvent& event) override { return AppEventFilter::filter(event, m_main); }

private:
    MainFrame* m_main;
};

wxPoint centre(wxWindow* window)
{
    const wxRect rect = window->GetScreenRect();
    return rect.GetTopLeft() + wxPoint(rect.width / 2, rect.height / 2);
}

class MainFrameLockInputTest : public ::testing::Test {
protected:
    MainFrameLockInputTest() : main(new MainFrame(wxPoint(20, 20), wxSize(700, 500))), filter(main)
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        auto* panel = main->GetChildren().front();
        // Button and search panel lie side by side without overlap: the button covers x 20 to 140
        // of the parent panel, the search panel starts at x 200. A click on the centre of one can
        // therefore not reach the other.
        mainButton = new wxButton(panel, wxID_ANY, "main", wxPoint(20, 20), wxSize(120, 40));
        mainButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++mainClicks; });
        searchPanel = new wxPanel(panel, wxID_ANY, wxPoint(200, 20), wxSize(200, 80));
        stopButton = new wxButton(searchPanel, wxID_ANY, "stop", wxPoint(10, 10), wxSize(120, 40));
        stopButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++stopClicks; });
        mainText = new wxTextCtrl(panel, wxID_ANY, "", wxPoint(20, 120), wxSize(200, 30));
        controlstest::showAndActivate(main);
    }
    ~MainFrameLockInputTest() override
    {
        // A passing hotkey test ends with the window in full screen, so that state is left before
        // the window is destroyed.
        if (main->IsFullScreen()) {
            main->ShowFullScreen(false);
        }
        main->Destroy();
        settle(50);
    }

    void clickAt(const wxPoint& point)
    {
        simulator.MouseMove(point);
        // The click lands wherever the pointer is, so the pointer must have arrived before the
        // button is pressed.
        waitFor([point] { return wxGetMousePosition() == point; });
        settle(50);
        simulator.MouseClick();
        settle(120);
    }
    /// Types the full-screen hotkey (Alt+Return) into the main window's text field.
    void pressFullScreenHotkey()
    {
        ASSERT_TRUE(controlstest::focusAndWait(mainText));
        simulator.Char(WXK_RETURN, wxMOD_ALT);
        settle(150);
    }

    // Declared before the filter because members are initialised in this order and the filter's
    // constructor takes this pointer.
    MainFrame* main;
    AppFilter filter;
    wxButton* mainButton;
    wxPanel* searchPanel;
    wxButton* stopButton;
    wxTextCtrl* mainText;
    int mainClicks = 0;
    int stopClicks = 0;
    wxUIActionSimulator simulator;
};

TEST_F(MainFrameLockInputTest, WhileASearchRunsOnlyItsPanelTakesClicks)
{
    {
        // The inner block bounds the lock: it is released at the closing brace, so the click after
        // it checks that the same button works again.
        const ScopedMainLock search(searchPanel);
        ASSERT_TRUE(search.isHeld());
        clickAt(centre(mainButton));
        clickAt(centre(stopButton));
        EXPECT_EQ(mainClicks, 0) << "swallowed: outside the search panel";
        EXPECT_EQ(stopClicks, 1) << "the search can still be stopped";
    }
    clickAt(centre(mainButton));
    EXPECT_EQ(mainClicks, 1) << "arrives once the search ended";
}

TEST_F(MainFrameLockInputTest, ALockerWithoutExceptedWindowBlocksTheHotkeysButNoClick)
{
    {
        const ScopedMainLock loading(nullptr);
        ASSERT_TRUE(main->isLocked());
        // With no excepted window the mouse stays free, so this click counts although the main
        // window reports itself locked. The hotkey pressed under the same lock has to do nothing.
        clickAt(centre(mainButton));
        EXPECT_EQ(mainClicks, 1);
        pressFullScreenHotkey();
        EXPECT_FALSE(main->IsFullScreen()) << "no hotkey while a locker is held";
    }
    pressFullScreenHotkey();
    EXPECT_TRUE(main->IsFullScreen()) << "the hotkey works again";
}

}  // namespace
