#pragma once

// Whole drags with the real pointer. The platform's drag loop runs inside the canvas's motion
// handler, so a timer started at the drag's start moves the pointer, looks and releases the
// button from within that loop.
#include "gui/dnd/DnDController.h"
#include "gui/painted/Q7Canvas.h"

#include "gui/draw/ScrollTestSupport.h"

#include <wx/evtloop.h>
#include <wx/settings.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstddef>
#include <functional>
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

/// Presses the button, but not before the platform's double-click time has passed since the
/// previous press of the process: a second press at the grab point of the drag before would be
/// taken as a double click, which starts no drag.
inline void pressAfterDoubleClickTime(wxUIActionSimulator& simulator)
{
    static wxStopWatch sinceLastPress;
    static bool pressed = false;
    const long wait = std::max(0, wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC)) + 50;
    if (pressed) {
        scrolltest::pumpUntil([&] { return sinceLastPress.Time() >= wait; });
    }
    simulator.MouseDown();
    sinceLastPress.Start();
    pressed = true;
}

/// Presses the button at the screen point `grab` of `canvas` and moves 14 pixels down, past the
/// drag threshold: the canvas starts the drag, and `steps` run inside the platform's loop until
/// their last one releases the button. Whether the steps all ran; the drag has ended either way.
inline bool runDrag(wxUIActionSimulator& simulator, Q7Canvas* canvas, const wxPoint& grab,
                    StepTimer& steps)
{
    if (!scrolltest::movePointer(simulator, grab)) {
        return false;
    }
    pressAfterDoubleClickTime(simulator);
    if (!scrolltest::pumpUntil([canvas] { return canvas->getLeftDownScope().hasPainted(); })) {
        simulator.MouseUp();
        return false;
    }
    // Drags run only inside an event loop, as they do in the program.
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    StartOnDrag starter(steps);
    simulator.MouseMove(grab + wxPoint(0, 14));
    const bool finished = scrolltest::pumpUntil([&] { return steps.done(); });
    steps.Stop();
    if (!finished) {
        simulator.MouseUp();
    }
    DnDController* controller = DnDController::getInstance();
    scrolltest::pumpUntil([&] { return !controller->isInternalDragging(); });
    return finished;
}

}  // namespace dragsteps
