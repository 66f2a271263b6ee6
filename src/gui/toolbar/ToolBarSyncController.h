#pragma once

#include "gui/toolbar/ToolBarActionObserveable.h"

#include <wx/weakref.h>

#include <boost/signals2/connection.hpp>

class ToolBar;
class VerticalToolBar;

/// Sizes the vertical tool bar's buttons from the icon widths the horizontal one computed, on
/// every `ICON_WIDTH_CHANGED` of the horizontal bar. Either bar may be joined first; one the
/// controller holds weakly. Main thread only.
class ToolBarSyncController {
public:
    ToolBarSyncController() = default;
    ToolBarSyncController(const ToolBarSyncController&) = delete;
    ToolBarSyncController& operator=(const ToolBarSyncController&) = delete;
    ~ToolBarSyncController();

    void setVerticalToolBar(VerticalToolBar* toolBar);
    /// Follows `toolBar`'s icon widths (and applies those it computed already).
    void setToolBar(ToolBar* toolBar);

private:
    SlotResult onToolBarAction(ToolBarActionSlotData data);
    void sync();

    wxWeakRef<ToolBar> m_toolBar;
    wxWeakRef<VerticalToolBar> m_verticalToolBar;
    boost::signals2::scoped_connection m_connection;
};
