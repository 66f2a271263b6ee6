#pragma once

#include <list>
#include <utility>
#include <vector>

class BreakpointAwareness;
class MainFrameLink;

/// Evaluates the main window's layout breakpoints (`HORIZONTAL_BREAKPOINTS`,
/// `VERTICAL_BREAKPOINTS`) and tells every registered `BreakpointAwareness` when one changes.
/// The main window calls `evaluateAndNotify` on its size changes and `forceEvaluateAndNotify`
/// once when start-up finishes. Main thread only.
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

    /// Replaces the main window link (null: none) and hands back the one replaced.
    MainFrameLink* setMainFrame(MainFrameLink* mainFrame)
    {
        return std::exchange(m_mainFrame, mainFrame);
    }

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
