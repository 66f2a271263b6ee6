#pragma once

#include "settings/HotkeyManager.h"
#include "support/EventWaits.h"
#include "support/TempDir.h"
#include "utils/GlobalEventManager.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace controlstest {

/// Hands every event to the global event catchers first, as the application's event filter
/// does; a consumed event reaches no window.
class CatcherFilter : public wxEventFilter {
public:
    CatcherFilter() { wxEvtHandler::AddFilter(this); }
    /// While `limit` is set, as under a busy lock excepting it, the catchers see only the events
    /// of windows inside it.
    void setLimit(wxWindow* limit) { m_limit = limit; }
    ~CatcherFilter() override { wxEvtHandler::RemoveFilter(this); }
    CatcherFilter(const CatcherFilter&) = delete;
    CatcherFilter& operator=(const CatcherFilter&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        return GlobalEventManager::handleEvent(event, m_limit) ? Event_Skip : Event_Processed;
    }

private:
    wxWindow* m_limit = nullptr;
};

/// Log messages go to stderr: after the toolkit's start no target is active, and the one it
/// would create on demand shows its messages in a modal box at the end, which never closes
/// under the virtual display (the font registry logs the faces it chose).
inline void logToStderr()
{
    static bool done = false;
    if (!done) {
        done = true;
        delete wxLog::SetActiveTarget(new wxLogStderr);
    }
}

/// The hotkey table with its default keys (Ctrl+Z undo, Ctrl+Y redo), built once per program.
inline void useDefaultHotkeys()
{
    static TempDir settings;
    static bool done = false;
    if (!done) {
        done = true;
        HotkeyManager::getInstance()->init(wxString::FromUTF8(settings.path().string()) + "/");
    }
}

/// Runs the event loop until `condition` holds or `milliseconds` passed; the condition's value.
/// Between two looks it sleeps until an event arrives, 20 ms at most: a condition may also turn
/// true without one (a file written, a thread done).
inline bool waitFor(const std::function<bool()>& condition, long milliseconds = 5000)
{
    constexpr long longestSleepMs = 20;
    for (wxStopWatch watch; !condition() && watch.Time() < milliseconds;) {
        wxTheApp->Yield(true);
        testsupport::waitForEvents(std::min(longestSleepMs, milliseconds - watch.Time()));
    }
    return condition();
}

/// Runs the event loop for a fixed time. Only for waits where time itself is the condition (a
/// double-click interval or a hover delay to pass, a timer that must not fire); an input's
/// effects are awaited with `testsupport::waitForInputHandled()` or `waitFor()`.
inline void settle(long milliseconds = 150)
{
    for (wxStopWatch watch; watch.Time() < milliseconds;) {
        wxTheApp->Yield(true);
        testsupport::waitForEvents(milliseconds - watch.Time());
    }
}

/// Lays `frame` and its children out, shows it and waits until it is on screen and active.
inline void showAndActivate(wxFrame* frame)
{
    frame->Layout();
    for (wxWindow* child : frame->GetChildren()) {
        child->Layout();
    }
    frame->Show();
    frame->Raise();
    waitFor([frame] { return frame->IsShownOnScreen() && frame->IsActive(); });
    // The sizes, exposures and focus changes that the mapping brought.
    testsupport::waitForInputHandled();
}

/// Waits until `window` is on screen and the events of its showing (sizes, exposures) are
/// handled; whether it is on screen.
inline bool waitUntilShown(wxWindow* window)
{
    const bool shown = waitFor([window] { return window->IsShownOnScreen(); });
    testsupport::waitForInputHandled();
    return shown;
}

/// Notes where the last pointer motion that reached a window of the program was, on the screen.
class MotionWatch : public wxEventFilter {
public:
    MotionWatch() { wxEvtHandler::AddFilter(this); }
    ~MotionWatch() override { wxEvtHandler::RemoveFilter(this); }
    MotionWatch(const MotionWatch&) = delete;
    MotionWatch& operator=(const MotionWatch&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_MOTION) {
            if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject())) {
                m_last = window->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition());
            }
        }
        return Event_Skip;
    }
    bool reached(const wxPoint& screen) const { return m_last == screen; }

private:
    std::optional<wxPoint> m_last;
};

/// Moves the pointer to `screen` over a window of the program and waits until the motion there
/// is handled: the toolkit holds a motion back until its next frame, so that an input wait alone
/// may end before it. Whether it arrived; a pointer already there makes no motion.
inline bool movePointerAndWait(wxUIActionSimulator& simulator, const wxPoint& screen)
{
    bool arrived = wxGetMousePosition() == screen;
    if (!arrived) {
        const MotionWatch watch;
        simulator.MouseMove(screen);
        arrived = waitFor([&watch, &screen] { return watch.reached(screen); });
    }
    testsupport::waitForInputHandled();
    return arrived;
}

/// Gives `window` the keyboard focus and waits until it has it.
inline bool focusAndWait(wxWindow* window)
{
    window->SetFocus();
    return waitFor([window] { return wxWindow::FindFocus() == window; });
}

/// A shown frame on the virtual display with the catcher filter installed, for tests with real
/// input.
class ShownFrameTest : public ::testing::Test {
protected:
    ShownFrameTest()
    {
        logToStderr();
        useDefaultHotkeys();
        frame = new wxFrame(nullptr, wxID_ANY, "controls", wxPoint(40, 40), wxSize(480, 360));
    }
    ~ShownFrameTest() override
    {
        frame->Destroy();
        testsupport::waitForInputHandled();
    }

    /// Shows the frame and waits until it is on screen and active.
    void show() { showAndActivate(frame); }

    /// Gives `window` the keyboard focus and waits until it has it.
    static bool focus(wxWindow* window) { return focusAndWait(window); }

    CatcherFilter filter;
    wxFrame* frame;
    wxUIActionSimulator simulator;
};

}  // namespace controlstest
