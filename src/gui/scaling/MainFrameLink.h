#pragma once

#include "gui/scaling/MainFrameActionSlotData.h"

#include <wx/gdicmn.h>

/// What the layout controllers of this library ask of the main window. The main window derives
/// from it and hands itself to `MainFrameBreakpointController::setMainFrame` and
/// `ElementStyleAwarenessController::setMainFrame` while it connects its components. Every
/// operation has a harmless default. Main thread only.
class MainFrameLink {
public:
    virtual ~MainFrameLink() = default;

    /// The display scale of the main window (its own resolution support's scale). 1.0 by
    /// default.
    virtual double getMainFrameScale() const { return 1.0; }
    /// The main window's current size, from which the layout breakpoints follow.
    virtual wxSize getMainFrameSize() const { return wxSize(0, 0); }
    /// Freezes and thaws the main window around a relayout.
    virtual void freezeMainFrame() {}
    virtual void thawMainFrame() {}
    /// Lays out the main panel again and refreshes it (erasing the background).
    virtual void refreshMainPanel() const {}
    /// Whether the main window is still starting up (not yet shown with its real size). False
    /// by default.
    virtual bool isMainFrameDuringStartup() const { return false; }
    /// The main window's notifications (size and resolution changes); none by default.
    virtual MainFrameActionSignals* getMainFrameActionSignals() { return nullptr; }
};

/// What the element-style controller asks of the main tool bar.
class ToolBarLink {
public:
    virtual ~ToolBarLink() = default;

    /// Recomputes icon widths and spacers for the current element style and rescales the tool
    /// bar.
    virtual void reLayout() {}
};
