/*
 * Drives AppEventFilter::filter with hand-made wx events and checks its answer: 1 stops the event,
 * -1 lets it go on. The fixture builds a small window tree around a fake main window, whose lock
 * and lock exception the tests set as plain fields before they send events. Side effects show in
 * counters in the fake window, in a registered catcher and in hooks. The filter remembers a
 * swallowed mouse press from one call to the next, so the order of events within a test matters.
 */
#include "app/AppEventFilter.h"
#include "app/AppHooks.h"
#include "app/MainWindowLink.h"

#include "settings/HotkeyManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"
#include "utils/GlobalEventCatcher.h"
#include "utils/GlobalEventManager.h"
#include "utils/ScopedHook.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <memory>
#include <vector>

namespace {

/// A main window with a busy lock the test controls.
class FakeMainWindow : public wxFrame, public MainWindowLink {
public:
    FakeMainWindow() : wxFrame(nullptr, MAIN_WINDOW_ID, "main") {}

    wxTopLevelWindow* getWindow() override { return this; }
    bool isLocked() const override { return locked; }
    wxWindow* getLockException() const override { return exception; }
    void onKeyDown(wxKeyEvent&) override { ++keyDowns; }

    bool locked = false;
    // Null means a plain lock without an excepted window.
    wxWindow* exception = nullptr;
    int keyDowns = 0;
};

// Counts its calls and gives a fixed answer, inverted against the constructor argument: true from
// handleEvent lets the event go on, while false consumes it and makes the filter return 1.
class CountingCatcher : public GlobalEventCatcher {
public:
    explicit CountingCatcher(bool consume) : m_consume(consume) {}
    bool handleEvent(wxEvent&) override
    {
        ++calls;
        return !m_consume;
    }
    int calls = 0;

private:
    bool m_consume;
};

/// A key-down event for a key string of the hotkey table ("CTRL+SHIFT+83").
wxKeyEvent keyEventFor(const wxString& keyString, wxWindow* object)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    // The part after the last plus sign is the key code in decimal: "CTRL+SHIFT+83" gives 83, the
    // code of the S key, with control and shift down and alt up.
    const wxString code = keyString.AfterLast('+');
    long keyCode = 0;
    code.ToLong(&keyCode);
    event.m_keyCode = static_cast<int>(keyCode);
    event.SetControlDown(keyString.Contains("CTRL"));
    event.SetRawControlDown(keyString.Contains("CTRL"));
    event.SetShiftDown(keyString.Contains("SHIFT"));
    event.SetAltDown(keyString.Contains("ALT"));
    event.SetEventObject(object);
    return event;
}

class AppEventFilterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Static, so that the directory object outlives this function: the hotkey manager is a
        // shared instance that was given the path and is used by the tests that follow.
        static TempDir settings;
        wxLogNull quiet;
        HotkeyManager::getInstance()->init(wxString::FromUTF8(settings.path().string()) + "/");
    }

    AppEventFilterTest()
    {
        // The dialog hangs below the main window and still serves as the lock exception, while
        // m_other has no parent and lies outside that tree. The pointers do not own: wx deletes
        // children with their parent, so the destructor destroys just the two roots.
        m_main = new FakeMainWindow();
        m_panel = new wxPanel(m_main);
        m_dialog = new wxFrame(m_main, wxID_ANY, "dialog");
        m_dialogButton = new wxButton(m_dialog, 5, "in dialog");
        m_other = new wxFrame(nullptr, wxID_ANY, "other");
    }
    ~AppEventFilterTest() override
    {
        m_other->Destroy();
        m_main->Destroy();
        // Destroy on a top-level window only queues it for deletion, and idle processing empties
        // that queue. Without this call the old windows could live on into the next test.
        wxTheApp->ProcessIdle();
    }

    int filter(wxEvent& event) { return AppEventFilter::filter(event, m_main); }

    FakeMainWindow* m_main;
    wxPanel* m_panel;
    wxFrame* m_dialog;
    wxButton* m_dialogButton;
    wxFrame* m_other;
};

}  // namespace

TEST_F(AppEventFilterTest, EventWithoutIdTakesItsWindowsId)
{
    // An id of 0 counts as no id: the filter writes the id of the event's window, here the
    // button's 5, into the event itself. An id already set, such as 7 below, stays.
    wxCommandEvent withoutId(wxEVT_BUTTON, 0);
    withoutId.SetEventObject(m_dialogButton);
    EXPECT_EQ(filter(withoutId), -1);
    EXPECT_EQ(withoutId.GetId(), 5);

    wxCommandEvent withId(wxEVT_BUTTON, 7);
    withId.SetEventObject(m_dialogButton);
    filter(withId);
    EXPECT_EQ(withId.GetId(), 7);
}

TEST_F(AppEventFilterTest, BusyLockWithExceptionWindow)
{
    m_main->locked = true;
    m_main->exception = m_dialog;
    CountingCatcher catcher(false);
    struct Case {
        const char* name;
        wxEventType type;
        wxWindow* object;
        bool withCatcher;
        int expected;
    };
    // Under the lock a click on the main window's panel stops with 1, and the dialog's input
    // passes although the dialog is a child of that window. For the outside window the answer
    // turns on whether a catcher is registered; this one does not consume, so the 1 is not its
    // doing.
    const Case cases[] = {
        {"click on the main window's panel", wxEVT_LEFT_DOWN, m_panel, false, 1},
        // A quit, which ends the waits (the dialog among them) before the window closes.
        {"close of the main window", wxEVT_CLOSE_WINDOW, m_main, false, -1},
        {"close of a panel of the main window", wxEVT_CLOSE_WINDOW, m_panel, false, 1},
        {"click inside the excepted window", wxEVT_LEFT_DOWN, m_dialogButton, false, -1},
        {"key inside the excepted window", wxEVT_KEY_DOWN, m_dialog, false, -1},
        {"click on an outside window, no catcher", wxEVT_RIGHT_UP, m_other, false, -1},
        {"click on an outside window, catcher", wxEVT_RIGHT_UP, m_other, true, 1},
        {"click without window", wxEVT_LEFT_UP, nullptr, false, -1},
        {"motion is never swallowed", wxEVT_MOTION, m_panel, false, -1},
        {"wheel is never swallowed", wxEVT_MOUSEWHEEL, m_panel, false, -1},
        {"char hook is never swallowed", wxEVT_CHAR_HOOK, m_panel, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.withCatcher) {
            GlobalEventManager::registerCatcher(&catcher, c.type, false);
        }
        // The class of the event has to fit its type, since wx code that handles a key or close
        // event casts it to that class.
        wxEvent* event = c.type == wxEVT_KEY_DOWN || c.type == wxEVT_CHAR_HOOK
                             ? static_cast<wxEvent*>(new wxKeyEvent(c.type))
                         : c.type == wxEVT_CLOSE_WINDOW
                             ? static_cast<wxEvent*>(new wxCloseEvent(c.type))
                             : new wxMouseEvent(c.type);
        event->SetEventObject(c.object);
        EXPECT_EQ(filter(*event), c.expected);
        delete event;
        // Also runs for cases that registered nothing. The catcher is a local object, so its
        // pointer must not stay registered beyond the test, nor reach the cases that want no
        // catcher.
        GlobalEventManager::deregisterCatcher(&catcher);
    }
}

// A press that the busy lock swallowed is swallowed up to its release, also when the lock ends
// before the release comes: a window that saw only the release would finish its previous press
// with it (a second click on the button that began the busy work).
TEST_F(AppEventFilterTest, TheReleaseOfASwallowedPressIsSwallowedAfterTheLock)
{
    struct Step {
        bool locked;
        wxEventType type;
        wxWindow* object;
        int expected;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    wxPanel* other = new wxPanel(m_main);
    const Case cases[] = {
        {"press in the lock, release after it",
         {{true, wxEVT_LEFT_DOWN, m_panel, 1}, {false, wxEVT_LEFT_UP, m_panel, 1}}},
        {"a double click's second press in the lock",
         {{true, wxEVT_LEFT_DCLICK, m_panel, 1}, {false, wxEVT_LEFT_UP, m_panel, 1}}},
        {"the right button, its release after the lock",
         {{true, wxEVT_RIGHT_DOWN, m_panel, 1}, {false, wxEVT_RIGHT_UP, m_panel, 1}}},
        {"the next click after that release is whole",
         {{true, wxEVT_LEFT_DOWN, m_panel, 1},
          {false, wxEVT_LEFT_UP, m_panel, 1},
          {false, wxEVT_LEFT_DOWN, m_panel, -1},
          {false, wxEVT_LEFT_UP, m_panel, -1}}},
        {"press and release both in the lock",
         {{true, wxEVT_LEFT_DOWN, m_panel, 1},
          {true, wxEVT_LEFT_UP, m_panel, 1},
          {false, wxEVT_LEFT_DOWN, m_panel, -1},
          {false, wxEVT_LEFT_UP, m_panel, -1}}},
        {"press before the lock, release after it",
         {{false, wxEVT_LEFT_DOWN, m_panel, -1}, {false, wxEVT_LEFT_UP, m_panel, -1}}},
        {"another button's release",
         {{true, wxEVT_LEFT_DOWN, m_panel, 1}, {false, wxEVT_RIGHT_UP, m_panel, -1}}},
        {"a release in another window",
         {{true, wxEVT_LEFT_DOWN, m_panel, 1}, {false, wxEVT_LEFT_UP, other, -1}}},
        {"a new press after the lock ends the swallowed one",
         {{true, wxEVT_LEFT_DOWN, m_panel, 1},
          {false, wxEVT_LEFT_DOWN, m_panel, -1},
          {false, wxEVT_LEFT_UP, m_panel, -1}}},
        {"a press inside the excepted window in the lock",
         {{true, wxEVT_LEFT_DOWN, m_dialogButton, -1}, {false, wxEVT_LEFT_UP, m_dialogButton, -1}}},
    };
    m_main->exception = m_dialog;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int index = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(index++);
            m_main->locked = step.locked;
            wxMouseEvent event(step.type);
            event.SetEventObject(step.object);
            EXPECT_EQ(filter(event), step.expected);
        }
        // Each case begins with no press pending.
        m_main->locked = false;
        // A press sent without the lock ends a swallowed one, as the case of the new press shows.
        // The case of the other button's release, for example, leaves a left press pending, which
        // could otherwise swallow a release in the next case. Both buttons are sent because the
        // table uses both.
        for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN}) {
            wxMouseEvent press(type);
            press.SetEventObject(m_panel);
            filter(press);
        }
    }
}

TEST_F(AppEventFilterTest, SaveHotkeyReachesTheMainWindowOnlyWithoutLock)
{
    const wxString save = HotkeyManager::getInstance()->getHotkey(KEYID_SAVE);
    ASSERT_FALSE(save.empty());
    wxKeyEvent press = keyEventFor(save, m_panel);
    EXPECT_EQ(filter(press), 1);
    EXPECT_EQ(m_main->keyDowns, 1);

    // Under the lock the hotkey goes on with -1, both inside the excepted dialog and on the panel
    // with no exception set. The count staying at 1 shows that the main window was not called
    // again.
    m_main->locked = true;
    m_main->exception = m_dialog;
    wxKeyEvent inDialog = keyEventFor(save, m_dialogButton);
    EXPECT_EQ(filter(inDialog), -1);
    EXPECT_EQ(m_main->keyDowns, 1);

    m_main->exception = nullptr;
    wxKeyEvent underPlainLock = keyEventFor(save, m_panel);
    EXPECT_EQ(filter(underPlainLock), -1);
    EXPECT_EQ(m_main->keyDowns, 1);
}

TEST_F(AppEventFilterTest, ConsumingCatcherStopsTheHotkeys)
{
    // The catcher comes before the hotkeys: it sees the press once and consumes it, and the main
    // window's counter stays 0 although this key reaches it otherwise.
    CountingCatcher catcher(true);
    GlobalEventManager::registerCatcher(&catcher, wxEVT_KEY_DOWN, false);
    wxKeyEvent press = keyEventFor(HotkeyManager::getInstance()->getHotkey(KEYID_SAVE), m_panel);
    EXPECT_EQ(filter(press), 1);
    EXPECT_EQ(catcher.calls, 1);
    EXPECT_EQ(m_main->keyDowns, 0);
    GlobalEventManager::deregisterCatcher(&catcher);
}

TEST_F(AppEventFilterTest, KeyWithoutHotkeyAndNoMainWindow)
{
    wxKeyEvent plain(wxEVT_KEY_DOWN);
    plain.m_keyCode = WXK_F13;
    EXPECT_EQ(filter(plain), -1);
    wxKeyEvent save = keyEventFor(HotkeyManager::getInstance()->getHotkey(KEYID_SAVE), m_panel);
    // A null main window is accepted: the key that would otherwise be taken as a hotkey goes on
    // with -1.
    EXPECT_EQ(AppEventFilter::filter(save, nullptr), -1);
    EXPECT_EQ(m_main->keyDowns, 0);
}

TEST_F(AppEventFilterTest, LeftButtonEndsAndStopsInternalDrags)
{
    int downs = 0;
    int ups = 0;
    AppHooks hooks = AppHooks::get();
    hooks.endDragOnLeftDown = [&downs] { ++downs; };
    hooks.stopDragOnLeftUp = [&ups] { ++ups; };
    // Declared after the counters and therefore destroyed before them, which matters because the
    // hooks hold references to both.
    const ScopedHook scoped(&AppHooks::set, std::move(hooks));
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    wxMouseEvent up(wxEVT_LEFT_UP);
    filter(down);
    filter(up);
    m_main->locked = true;
    filter(down);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
}

TEST_F(AppEventFilterTest, FullScreenHotkeyTogglesTwiceBackToNormal)
{
    const wxString key = HotkeyManager::getInstance()->getHotkey(KEYID_FULLSCREEN);
    ASSERT_FALSE(key.empty());
    m_main->Show();
    wxKeyEvent press = keyEventFor(key, m_panel);
    EXPECT_EQ(filter(press), 1);
    EXPECT_TRUE(m_main->IsFullScreen());
    // The same key again: the result depends on the state the window is in, so the first press
    // enters full screen and this one leaves it.
    wxKeyEvent again = keyEventFor(key, m_panel);
    EXPECT_EQ(filter(again), 1);
    EXPECT_FALSE(m_main->IsFullScreen());
}

TEST(AppEventFilterNames, EventTypeNames)
{
    // The names are compared exactly, the space after the timer's name included. A type fresh from
    // wxNewEventType is a number that no existing table entry can have, so it gives the fallback
    // text.
    EXPECT_STREQ(AppEventFilter::eventTypeName(wxEVT_BUTTON), "wxEVT_COMMAND_BUTTON_CLICKED");
    EXPECT_STREQ(AppEventFilter::eventTypeName(wxEVT_TIMER), "wxEVT_TIMER ");
    EXPECT_STREQ(AppEventFilter::eventTypeName(wxEVT_DETAILED_HELP), "wxEVT_DETAILED_HELP");
    EXPECT_STREQ(AppEventFilter::eventTypeName(wxNewEventType()), "NOT FOUND");
}
