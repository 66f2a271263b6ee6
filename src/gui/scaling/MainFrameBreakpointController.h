#pragma once

#include "gui/scaling/MainFrameActionSlotData.h"

#include <list>
#include <utility>
#include <vector>

class BreakpointAwareness;
class MainFrameLink;

/// Evaluates the main window's layout breakpoints (`HORIZONTAL_BREAKPOINTS`,
/// `VERTICAL_BREAKPOINTS`) and tells every registered `BreakpointAwareness` when one changes.
/// It follows the main window's SIZE_CHANGED (after start-up) and PPI_CHANGED (during start-up)
/// notifications; the main window calls `forceEvaluateAndNotify` once when start-up finishes.
/// Main thread only.
class MainFrameBreakpointController {
public:
    /// The process-wide controller, created on first use and never destroyed.
    static MainFrameBreakpointController* getInstance();

    /// The largest entry of `breakpoints` (ascending) not above `size`; the first entry when all
    /// lie above it; 0 for an empty list.
    static int findBreakpoint(const std::vector<int>& breakpoints, int size);
    /// The ratio base of a horizontal breakpoint (1280 for 0, 960 and 1200, ... 7680 for 7200).
    static double horizontalRatioBase(int breakpoint);
    /// The ratio base of a vertical breakpoint (1080 for 0 and 1080, 1440 for 1440).
    static double verticalRatioBase(int breakpoint);

    /// Replaces the main window link (null: none) and hands back the one replaced; the slots
    /// leave the replaced window's notifications and join those of the new one.
    MainFrameLink* setMainFrame(MainFrameLink* mainFrame);

    /// A size change: evaluated unless the main window is still starting up. NEXT_SLOT.
    SlotResult onSizeChanged(MainFrameActionSlotData data);
    /// A resolution change: a forced evaluation while the main window starts up, else nothing.
    /// NEXT_SLOT.
    SlotResult onPPIChanged(MainFrameActionSlotData data);

    /// Appends a component; `BreakpointAwareness` registers itself.
    void addComponent(BreakpointAwareness* component);
    /// Removes every registration of the component; safe during a notification (the component
    /// is not called any more).
    void removeComponent(BreakpointAwareness* component);

    /// Reads the main window's size (nothing happens without a main window) and, when a
    /// breakpoint differs from the last evaluation or `forced` is set, tells every component in
    /// registration order: its ratio base is set, it is notified, then its breakpoint is set.
    void evaluateAndNotify(bool forced);
    void forceEvaluateAndNotify() { evaluateAndNotify(true); }

protected:
    MainFrameBreakpointController() = default;
    virtual ~MainFrameBreakpointController() = default;

private:
    MainFrameLink* m_mainFrame = nullptr;
    std::list<BreakpointAwareness*> m_components;
    /// The component lists of the notifications in progress; removals clear their entries.
    std::vector<std::vector<BreakpointAwareness*>*> m_activeWalks;
    int m_horizontalBreakpoint = -1;
    int m_verticalBreakpoint = -1;
};
