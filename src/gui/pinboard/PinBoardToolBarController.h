#pragma once

#include "gui/dialogs/Q7DialogActionObserveable.h"
#include "gui/toolbar/ToolBarActionObserveable.h"

#include <wx/weakref.h>

#include <boost/signals2/connection.hpp>

#include <vector>

class PinBoard;
class ToolBar;

/// Opens and closes the pinboard with the tool bars' pinboard toggle, and keeps every tool bar's
/// toggle selected exactly while the pinboard is open, however it opened or closed. One per main
/// window. Main thread only.
class PinBoardToolBarController {
public:
    PinBoardToolBarController() = default;
    PinBoardToolBarController(const PinBoardToolBarController&) = delete;
    PinBoardToolBarController& operator=(const PinBoardToolBarController&) = delete;
    ~PinBoardToolBarController() = default;

    void setPinBoard(PinBoard* pinBoard);
    void addToolBar(ToolBar* toolBar);

    SlotResult onPinBoardOpen(Q7DialogActionSlotData data);
    SlotResult onPinBoardClose(Q7DialogActionSlotData data);
    SlotResult onToolBarPinBoardButton(ToolBarActionSlotData data);

private:
    void selectOnToolBars(bool selected);

    wxWeakRef<PinBoard> m_pinBoard;
    std::vector<wxWeakRef<ToolBar>> m_toolBars;
    std::vector<boost::signals2::scoped_connection> m_connections;
};
