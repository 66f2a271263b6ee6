// Busy lockers over the main window (pseudo-modal dialogs, a running search, a locker without
// excepted window), with the application's event filter and real input.
#include "MainFrameTestSupport.h"
#include "app/AppEventFilter.h"
#include "app/mainframe/MainFrame.h"

#include "gui/controls/ControlsTestSupport.h"
#include "gui/controls/Q7Button.h"
#include "gui/dialogs/DialogsTestSupport.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/theming/Theme.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>

using controlstest::settle;
using controlstest::waitFor;
using dialogstest::Later;

namespace {

/// Hands every event to the application's event filter with the main window under test.
class BusyLockAppFilter : public wxEventFilter {
public:
    /// As the application does, the filter drops the window when its link goes: the window's
    /// children still send events while it is torn down.
    explicit BusyLockAppFilter(MainFrame* main) : m_main(main)
    {
        // A filter added here sees events before their handlers do, for all windows of the
        // process, which is why it must be removed again in the destructor.
        wxEvtHandler::AddFilter(this);
        m_main->setGoneCallback([this] { m_main = nullptr; });
    }
    ~BusyLockAppFilter() override
    {
        wxEvtHandler::RemoveFilter(this);
        if (m_main != nullptr) {
            // The callback captures this filter, so it is cleared if the window outlives the
            // filter. When the window went first, the pointer is already null and must not be
            // used.
            m_main->setGoneCallback({});
        }
    }
    BusyLockAppFilter(const BusyLockAppFilter&) = delete;
    BusyLockAppFilter& operator=(const BusyLockAppFilter&) = delete;

    int FilterEvent(wxEvent& event) override { return AppEventFilter::filter(event, m_main); }

private:
    MainFrame* m_main;
};

/// A pseudo-modal frame over the main window whose button closes it with OK.
class LockingDialog : public wxFrame, public Q7DialogBase {
public:
    // The frame is the first base and is therefore constructed before Q7DialogBase receives it.
    LockingDialog(wxWindow* parent, const wxPoint& position)
        : wxFrame(parent, wxID_ANY, "dialog", position, wxSize(180, 100), wxBORDER_NONE),
          Q7DialogBase(this)
    {
        button =
            Q7Button::createLabelButton(getContentPanel(), wxID_OK, "OK", THEME_DARK_LABEL_BUTTON);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(button, 0, wxALL, 20);
        getContentPanel()->SetSizer(sizer);
        // Button events travel up to the parent, so the panel can handle them; the id limits the
        // handler to the OK button.
        getContentPanel()->Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { ok(); }, wxID_OK);
        setModal(true);
    }

    Q7Button* button;
};

// Works in screen coordinates, as the simulator does. A button of 120x40 gives a point 60 to the
// right of and 20 below its top left corner.
wxPoint centre(wxWindow* window)
{
    const wxRect rect = window->GetScreenRect();
    return rect.GetTopLeft() + wxPoint(rect.width / 2, rect.height / 2);
}

/// The main window over the main preferences, which its preference window binds to.
MainFrame* makeMainFrame()
{
    mainframetest::usePreferencesAndTexts();
    return new MainFrame(wxPoint(20, 20), wxSize(700, 500));
}

class MainFrameBusyLockTest : public ::testing::Test {
protected:
    // The filter is given main, so main has to be declared before it: members are initialised in
    // the order of their declaration.
    MainFrameBusyLockTest() : main(makeMainFrame()), filter(main)
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        auto* panel = main->GetChildren().front();
        mainButton = new wxButton(panel, wxID_ANY, "main", wxPoint(20, 20), wxSize(120, 40));
        mainButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++mainClicks; });
        mainText = new wxTextCtrl(panel, wxID_ANY, "", wxPoint(20, 100), wxSize(200, 30));
        // Placed at x = 900, to the right of the main window, which spans 20 to 720, so its paints
        // are not hidden by that window.
        other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(900, 20), wxSize(200, 150));
        other->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            // A paint handler has to create a wxPaintDC even if it draws nothing; otherwise the
            // area can stay invalid and the paint event come again and again.
            wxPaintDC dc(other);
            ++otherPaints;
        });
        controlstest::showAndActivate(main);
        other->Show();
        waitFor([this] { return other->IsShownOnScreen(); });
        testsupport::waitForInputHandled();
    }
    ~MainFrameBusyLockTest() override
    {
        // Both windows are deleted while the filter still exists, since members are destroyed
        // after this body. The filter's gone callback covers the events sent in between.
        other->Destroy();
        main->Destroy();
        testsupport::waitForInputHandled();
    }

    void clickAt(const wxPoint& point)
    {
        simulator.MouseMove(point);
        // The simulated move arrives with a delay; clicking before the pointer is there would hit
        // whatever lay under its old position.
        waitFor([point] { return wxGetMousePosition() == point; });
        testsupport::waitForInputHandled();
        simulator.MouseClick();
        testsupport::waitForInputHandled();
    }

    /// Types the full-screen hotkey (Alt+Return) into the main window's text field.
    void pressFullScreenHotkey()
    {
        // A failure here ends this helper only, not the test that called it.
        ASSERT_TRUE(controlstest::focusAndWait(mainText));
        simulator.Char(WXK_RETURN, wxMOD_ALT);
        testsupport::waitForInputHandled();
    }

    MainFrame* main;
    BusyLockAppFilter filter;
    wxButton* mainButton;
    wxTextCtrl* mainText;
    wxFrame* other;
    int mainClicks = 0;
    int otherPaints = 0;
    wxUIActionSimulator simulator;
};

TEST_F(MainFrameBusyLockTest, UnlockedMainWindowTakesInput)
{
    clickAt(centre(mainButton));
    EXPECT_EQ(1, mainClicks);
    ASSERT_TRUE(controlstest::focusAndWait(mainText));
    simulator.Char('a');
    EXPECT_TRUE(waitFor([this] { return mainText->GetValue() == "a"; }));
    EXPECT_FALSE(main->isLocked());
}

TEST_F(MainFrameBusyLockTest, PseudoModalDialogSwallowsTheMainWindowsInputOnly)
{
    // The dialog opens 400 to the right of and 200 below the window's corner, clear of the button
    // and the text field, so a missing click is due to the lock and not to being covered.
    auto* dialog = new LockingDialog(main, main->GetScreenPosition() + wxPoint(400, 200));
    int ticks = 0;
    wxTimer ticker;
    ticker.Bind(wxEVT_TIMER, [&ticks](wxTimerEvent&) { ++ticks; });
    // Ticks every 20 ms to show that timer events still pass while user input is swallowed.
    ticker.Start(20);
    bool locked = false;
    int paintsBefore = 0;
    int ticksBefore = 0;
    // open() does not return before the dialog closes, so the steps to take meanwhile are
    // scheduled beforehand and run from within it.
    Later script(80, [&] {
        // Stored in a variable and checked after open() has returned, when the lock itself is
        // gone.
        locked = main->isLocked() && main->getLockException() == dialog;
        ASSERT_TRUE(waitFor([dialog] { return dialog->IsShownOnScreen(); }));
        dialog->Layout();
        dialog->getContentPanel()->Layout();
        testsupport::waitForInputHandled();
        ticksBefore = ticks;
        clickAt(centre(mainButton));
        // Keys typed into the main window's focused field are swallowed too.
        main->Raise();
        EXPECT_TRUE(controlstest::focusAndWait(mainText));
        simulator.Char('a');
        testsupport::waitForInputHandled();
        // The paint count is taken just before the refresh, so an earlier paint cannot satisfy the
        // wait.
        paintsBefore = otherPaints;
        other->Refresh();
        EXPECT_TRUE(waitFor([&] { return otherPaints > paintsBefore; }));
        EXPECT_TRUE(waitFor([&] { return ticks > ticksBefore; }));
        dialog->Raise();
        testsupport::waitForInputHandled();
        // Ends the blocking open() below with wxID_OK, which shows that the excepted dialog takes
        // clicks.
        clickAt(centre(dialog->button));
    });
    // Should the dialog's button not work, the test fails instead of waiting for ever.
    Later safety(8000, [dialog] { dialog->cancel(); });
    EXPECT_EQ(wxID_OK, dialog->open());
    EXPECT_TRUE(locked);
    EXPECT_EQ(0, mainClicks);
    EXPECT_TRUE(mainText->GetValue().empty());
    EXPECT_FALSE(main->isLocked());

    // Unlocked again: the main window takes input.
    clickAt(centre(mainButton));
    EXPECT_EQ(1, mainClicks);
    dialog->Destroy();
}

TEST_F(MainFrameBusyLockTest, SecondPseudoModalDialogLocksTheFirst)
{
    auto* first = new LockingDialog(main, main->GetScreenPosition() + wxPoint(300, 150));
    // The dialogs are 100 high and 170 apart, so they do not overlap and each button can be
    // clicked at its own place.
    auto* second = new LockingDialog(main, main->GetScreenPosition() + wxPoint(300, 320));
    int secondResult = 0;
    bool firstOpenWhileSecond = false;
    std::unique_ptr<Later> inner;
    Later openSecond(80, [&] {
        // Scheduled before second->open(), which blocks the outer script. The two calls to open()
        // are nested: the second has to return before the first can be closed.
        inner = std::make_unique<Later>(80, [&] {
            ASSERT_TRUE(waitFor([second] { return second->IsShownOnScreen(); }));
            for (LockingDialog* dialog : {first, second}) {
                dialog->Layout();
                dialog->getContentPanel()->Layout();
            }
            testsupport::waitForInputHandled();
            // Each of the two open dialogs holds a lock of its own.
            EXPECT_EQ(2u, main->getLockCount());
            clickAt(centre(first->button));
            // Still shown after a click on its OK button, so that click was swallowed by the
            // second dialog's lock.
            firstOpenWhileSecond = first->IsShown();
            clickAt(centre(second->button));
        });
        secondResult = second->open();
        // The first dialog takes input again once the second closed.
        clickAt(centre(first->button));
    });
    // Cancels both levels if a click fails to close its dialog, so that the nested calls return
    // and the checks report the failure.
    Later safety(8000, [] { Q7DialogBase::cancelAllDialogs(); });
    EXPECT_EQ(wxID_OK, first->open());
    EXPECT_EQ(wxID_OK, secondResult);
    EXPECT_TRUE(firstOpenWhileSecond);
    EXPECT_FALSE(main->isLocked());
    first->Destroy();
    second->Destroy();
}

TEST_F(MainFrameBusyLockTest, WhileASearchRunsOnlyItsPanelTakesClicks)
{
    // The panel shares its parent with the main button but covers neither that button nor the text
    // field, so the lock has to distinguish windows inside the same frame.
    auto* searchPanel =
        new wxPanel(mainButton->GetParent(), wxID_ANY, wxPoint(200, 300), wxSize(200, 80));
    auto* stopButton =
        new wxButton(searchPanel, wxID_ANY, "stop", wxPoint(10, 10), wxSize(120, 40));
    int stopClicks = 0;
    stopButton->Bind(wxEVT_BUTTON, [&stopClicks](wxCommandEvent&) { ++stopClicks; });
    testsupport::waitForInputHandled();
    {
        // The lock lasts until the end of this block; its release there is what the last click of
        // the test relies on.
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

TEST_F(MainFrameBusyLockTest, ALockerWithoutExceptedWindowBlocksTheHotkeysButNoClick)
{
    {
        // With a null exception the lock names no window that may take input. Clicks then pass,
        // while the application's hotkeys are held back.
        const ScopedMainLock loading(nullptr);
        ASSERT_TRUE(main->isLocked());
        clickAt(centre(mainButton));
        EXPECT_EQ(mainClicks, 1);
        pressFullScreenHotkey();
        EXPECT_FALSE(main->IsFullScreen()) << "no hotkey while a locker is held";
    }
    // The same key presses as before, so the earlier lack of effect was due to the lock and not to
    // the key or the focus.
    pressFullScreenHotkey();
    EXPECT_TRUE(waitFor([this] { return main->IsFullScreen(); })) << "the hotkey works again";
    // Leaves full screen before the fixture destroys the window.
    main->ShowFullScreen(false);
}

}  // namespace
