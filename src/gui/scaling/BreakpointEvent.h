/*
 * Carries the outcome of one breakpoint evaluation to its receivers, with separate values for the
 * horizontal and vertical direction. It has no setters, so a receiver holding a const reference
 * can only read it.
 */
#pragma once

/// The result of one evaluation of the main window's layout breakpoints.
class BreakpointEvent {
public:
    // Horizontal values come first, then vertical, then the forced flag. Bool, int and double
    // convert into each other implicitly, so swapped arguments may still compile.
    BreakpointEvent(bool horizontalChanged, int horizontalBreakpoint, double horizontalRatioBase,
                    bool verticalChanged, int verticalBreakpoint, double verticalRatioBase,
                    bool forced)
        : m_horizontalChanged(horizontalChanged), m_horizontalBreakpoint(horizontalBreakpoint),
          m_horizontalRatioBase(horizontalRatioBase), m_verticalChanged(verticalChanged),
          m_verticalBreakpoint(verticalBreakpoint), m_verticalRatioBase(verticalRatioBase),
          m_forced(forced)
    {
    }

    /// True when the horizontal breakpoint differs from the last evaluation or it was forced.
    bool isHorizontalBreakpointChanged() const { return m_horizontalChanged; }
    int getNewHorizontalBreakpoint() const { return m_horizontalBreakpoint; }
    double getNewHorizontalRatioBase() const { return m_horizontalRatioBase; }
    bool isVerticalBreakpointChanged() const { return m_verticalChanged; }
    int getNewVerticalBreakpoint() const { return m_verticalBreakpoint; }
    double getNewVerticalRatioBase() const { return m_verticalRatioBase; }
    // ElementStyleAwarenessController passes this on, so a forced evaluation walks its components
    // even when the style stays the same.
    bool isForced() const { return m_forced; }

private:
    bool m_horizontalChanged;
    int m_horizontalBreakpoint;
    double m_horizontalRatioBase;
    bool m_verticalChanged;
    int m_verticalBreakpoint;
    double m_verticalRatioBase;
    bool m_forced;
};
