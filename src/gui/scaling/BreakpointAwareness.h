#pragma once

#include "gui/scaling/BreakpointEvent.h"

/// Mixin of the components that follow the main window's layout breakpoints. Construction
/// registers the object with `MainFrameBreakpointController::getInstance()`, destruction removes
/// it (also in the middle of a notification). Main thread only.
class BreakpointAwareness {
public:
    BreakpointAwareness();
    BreakpointAwareness(const BreakpointAwareness&) = delete;
    BreakpointAwareness& operator=(const BreakpointAwareness&) = delete;
    virtual ~BreakpointAwareness();

    /// Called with every evaluation that changed a breakpoint or was forced. Does nothing by
    /// default.
    virtual void onBreakpointChange(const BreakpointEvent& event);
    /// Calls `onBreakpointChange`.
    void notify(const BreakpointEvent& event);

    /// The horizontal breakpoint of the last notification (set after `notify`), 0 before.
    int getHorizontalBreakpoint() const { return m_horizontalBreakpoint; }
    void setHorizontalBreakpoint(int breakpoint) { m_horizontalBreakpoint = breakpoint; }
    /// The horizontal ratio base of the current notification (set before `notify`), 0 before.
    double getHorizontalRatioBase() const { return m_horizontalRatioBase; }
    void setHorizontalRatioBase(double ratioBase) { m_horizontalRatioBase = ratioBase; }

private:
    int m_horizontalBreakpoint = 0;
    double m_horizontalRatioBase = 0.0;
};
