/*
 * Carries the icon widths from the horizontal bar to the vertical one. Both setters and the width
 * notification end in `sync`, which does nothing until both bars are alive and a width has been
 * computed.
 */
#include "gui/toolbar/ToolBarSyncController.h"

#include "gui/toolbar/VerticalToolBar.h"

ToolBarSyncController::~ToolBarSyncController() = default;

void ToolBarSyncController::setVerticalToolBar(VerticalToolBar* toolBar)
{
    m_verticalToolBar = toolBar;
    sync();
}

void ToolBarSyncController::setToolBar(ToolBar* toolBar)
{
    // With a null `toolBar` no new connection replaces the old one, so without this the former bar
    // would go on calling the slot.
    m_connection.disconnect();
    m_toolBar = toolBar;
    if (toolBar != nullptr) {
        m_connection = toolBar->connectToolBarAction(ToolBarAction::ICON_WIDTH_CHANGED,
                                                     &ToolBarSyncController::onToolBarAction, this);
    }
    sync();
}

SlotResult ToolBarSyncController::onToolBarAction(ToolBarActionSlotData)
{
    sync();
    return SlotResult::NEXT_SLOT;
}

void ToolBarSyncController::sync()
{
    ToolBar* toolBar = m_toolBar.get();
    VerticalToolBar* vertical = m_verticalToolBar.get();
    // Before the first computation the vertical bar keeps the sizes it was made with.
    if (toolBar == nullptr || vertical == nullptr || toolBar->getSquareIconWidth() <= 0) {
        return;
    }
    vertical->updateButtons(toolBar->getSquareIconWidth(), toolBar->getRectIconWidth());
}
