#pragma once

// Whole drags with the real pointer. The platform's drag loop runs inside the canvas's motion
// handler, so a timer started at the drag's start moves the pointer, looks and releases the
// button from within that loop.
#include "gui/dnd/DnDController.h"
#include "gui/painted/Q7Canvas.h"

#include "gui/draw/ScrollTestSupport.h"
#include "support/TopLevelWindows.h"

#include <wx/evtloop.h>
#include <wx/settings.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iostream>
#include <sstream>
#include <vector>

namespace dragsteps {

/// Runs its steps one per tick; a step that returns false is tried again at the next tick, up
/// to a limit, after which the remaining steps are skipped to the last (which must end the
/// drag, so that a failed step never leaves the pointer grabbed).
class StepTimer : public wxTimer {
public:
    void Notify() override
    {
        if (m_next >= m_steps.size()) {
            Stop();
            return;
        }
        if (m_steps[m_next]() || ++m_tries > MAX_TRIES) {
            if (m_tries > MAX_TRIES) {
                m_next = m_steps.size() - 1;
                failed = true;
            } else {
                ++m_next;
            }
            m_tries = 0;
        }
    }
    void add(std::function<bool()> step) { m_steps.push_back(std::move(step)); }
    bool done() const { return m_next >= m_steps.size(); }

    bool failed = false;

private:
    static constexpr int MAX_TRIES = 50;
    std::vector<std::function<bool()>> m_steps;
    std::size_t m_next = 0;
    int m_tries = 0;
};

/// Starts the steps when the internal drag starts, so that they run from the platform's drag
/// loop and not from a callback that a nested loop would block.
class StartOnDrag {
public:
    explicit StartOnDrag(StepTimer& steps) : m_steps(steps)
    {
        DnDController::getInstance()->connectDnDAction(DnDAction::INTERNAL_DRAGGING_STARTED,
                                                       &StartOnDrag::onStarted, this);
    }
    ~StartOnDrag()
    {
        DnDController::getInstance()->disconnectDnDAction(DnDAction::INTERNAL_DRAGGING_STARTED,
                                                          &StartOnDrag::onStarted, this);
    }
    StartOnDrag(const StartOnDrag&) = delete;
    StartOnDrag& operator=(const StartOnDrag&) = delete;

    SlotResult onStarted(DnDActionSlotData)
    {
        m_steps.Start(100);
        return SlotResult::NEXT_SLOT;
    }

private:
    StepTimer& m_steps;
};

/// Records the mouse events that reach a window, before any handler sees them, so that a drag
/// that never started can say what the window received.
class MouseEventLog : public wxEventFilter {
public:
    explicit MouseEventLog(wxWindow* window) : m_window(window) { wxEvtHandler::AddFilter(this); }
    ~MouseEventLog() override { wxEvtHandler::RemoveFilter(this); }
    MouseEventLog(const MouseEventLog&) = delete;
    MouseEventLog& operator=(const MouseEventLog&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventObject() != m_window) {
            return Event_Skip;
        }
        const wxEventType type = event.GetEventType();
        const char* name = type == wxEVT_LEFT_DOWN            ? "down"
                           : type == wxEVT_LEFT_DCLICK        ? "double"
                           : type == wxEVT_LEFT_UP            ? "up"
                           : type == wxEVT_MOTION             ? "move"
                           : type == wxEVT_ENTER_WINDOW       ? "enter"
                           : type == wxEVT_LEAVE_WINDOW       ? "leave"
                           : type == wxEVT_MOUSE_CAPTURE_LOST ? "capture-lost"
                                                              : nullptr;
        if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
            m_sawPress = true;
        }
        if (name != nullptr) {
            const auto& mouse = static_cast<const wxMouseEvent&>(event);
            m_log << ' ' << m_watch.Time() << "ms:" << name;
            if (type != wxEVT_MOUSE_CAPTURE_LOST) {
                m_log << '(' << mouse.GetX() << ',' << mouse.GetY()
                      << (mouse.LeftIsDown() ? ",left" : "") << ')';
            }
        }
        return Event_Skip;
    }
    std::string text() const { return m_log.str(); }
    bool sawPress() const { return m_sawPress; }

private:
    wxWindow* m_window;
    wxStopWatch m_watch;
    std::ostringstream m_log;
    bool m_sawPress = false;
};

/// Waits until the platform's double-click time has passed since the previous press of the
/// process: a second press at the grab point of the drag before would be taken as a double
/// click, which starts no drag. Called while the pointer is still away from the next grab point:
/// resting there would let the row's tool tip open under the pointer, which then takes the
/// motion that should start the drag.
inline void waitForDoubleClickTime(const wxStopWatch& sinceLastPress, bool pressedBefore)
{
    const long wait = std::max(0, wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC)) + 50;
    if (pressedBefore) {
        scrolltest::pumpUntil([&] { return sinceLastPress.Time() >= wait; });
    }
}

/// Presses the button at the screen point `grab` of `canvas` and moves 14 pixels down, past the
/// drag threshold: the canvas starts the drag, and `steps` run inside the platform's loop until
/// their last one releases the button. Whether the steps all ran; the drag has ended either way.
///
/// On a heavily loaded display server the motion after a press now and then reaches the canvas
/// only as a stream of leave and enter events at the frame rate, never as a motion, so the drag
/// cannot start; such an attempt is released and made again (the event log of each one goes to
/// the test's output).
inline bool runDrag(wxUIActionSimulator& simulator, Q7Canvas* canvas, const wxPoint& grab,
                    StepTimer& steps)
{
    static wxStopWatch sinceLastPress;
    static bool pressedBefore = false;
    constexpr int ATTEMPTS = 3;
    constexpr long START_TIMEOUT_MS = 3000;
    for (int attempt = 1; attempt <= ATTEMPTS; ++attempt) {
        waitForDoubleClickTime(sinceLastPress, pressedBefore);
        if (!scrolltest::movePointer(simulator, grab)) {
            return false;
        }
        const std::string before = testsupport::describeTopLevelWindows();
        MouseEventLog received(canvas);
        simulator.MouseDown();
        sinceLastPress.Start();
        pressedBefore = true;
        if (!scrolltest::pumpUntil([&] { return received.sawPress(); }) ||
            !canvas->getLeftDownScope().hasPainted()) {
            simulator.MouseUp();
            return false;
        }
        // Drags run only inside an event loop, as they do in the program.
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        StartOnDrag starter(steps);
        simulator.MouseMove(grab + wxPoint(0, 14));
        wxStopWatch sinceMove;
        const bool finished =
            scrolltest::pumpUntil([&] {
                return steps.done() || (!steps.IsRunning() && sinceMove.Time() > START_TIMEOUT_MS);
            }) &&
            steps.done();
        const bool started = steps.IsRunning() || steps.done();
        steps.Stop();
        if (!finished) {
            simulator.MouseUp();
            std::cerr << "The drag from (" << grab.x << ',' << grab.y << ") "
                      << (started ? "did not finish" : "did not start") << " (attempt " << attempt
                      << "); the canvas received:" << received.text()
                      << "\nwindows before the press:" << before
                      << "\nwindows now:" << testsupport::describeTopLevelWindows() << '\n';
        }
        DnDController* controller = DnDController::getInstance();
        scrolltest::pumpUntil([&] { return !controller->isInternalDragging(); });
        if (finished || started) {
            return finished;
        }
    }
    return false;
}

}  // namespace dragsteps
