/*
 * Ties the pinboard window to the pinboard toggles of several tool bars, in both directions. A
 * toggle click reaches onToolBarPinBoardButton, which opens or closes the board; the board's OPEN
 * and CLOSE signals run through selectOnToolBars to the bars. Board and bars are held by weak
 * references, and the scoped connections end with the controller.
 */
#include "gui/pinboard/PinBoardToolBarController.h"

#include "gui/pinboard/PinBoard.h"
#include "gui/toolbar/ToolBar.h"

void PinBoardToolBarController::setPinBoard(PinBoard* pinBoard)
{
    m_pinBoard = pinBoard;
    if (pinBoard != nullptr) {
        m_connections.emplace_back(pinBoard->connectQ7DialogAction(
            Q7DialogAction::OPEN, &PinBoardToolBarController::onPinBoardOpen, this));
        m_connections.emplace_back(pinBoard->connectQ7DialogAction(
            Q7DialogAction::CLOSE, &PinBoardToolBarController::onPinBoardClose, this));
    }
}

void PinBoardToolBarController::addToolBar(ToolBar* toolBar)
{
    if (toolBar == nullptr) {
        return;
    }
    m_toolBars.emplace_back(toolBar);
    m_connections.emplace_back(toolBar->connectToolBarAction(
        ToolBarAction::ON_PINBOARD_BUT, &PinBoardToolBarController::onToolBarPinBoardButton, this));
}

void PinBoardToolBarController::selectOnToolBars(bool selected)
{
    for (const wxWeakRef<ToolBar>& bar : m_toolBars) {
        // A bar destroyed since addToolBar leaves an empty reference in the list, which is
        // skipped.
        if (bar) {
            bar->setPinButSelected(selected);
        }
    }
}

SlotResult PinBoardToolBarController::onPinBoardOpen(Q7DialogActionSlotData)
{
    selectOnToolBars(true);
    return SlotResult::NEXT_SLOT;
}

SlotResult PinBoardToolBarController::onPinBoardClose(Q7DialogActionSlotData)
{
    selectOnToolBars(false);
    return SlotResult::NEXT_SLOT;
}

SlotResult PinBoardToolBarController::onToolBarPinBoardButton(ToolBarActionSlotData data)
{
    auto* bar = dynamic_cast<ToolBar*>(data.source);
    if (bar == nullptr || !m_pinBoard) {
        return SlotResult::NEXT_SLOT;
    }
    const bool selected = bar->isPinButSelected();
    const bool shown = m_pinBoard->IsShown();
    // Acts where toggle and window differ: selected but hidden opens the board, unselected but
    // shown closes it. When they agree already, the click changes nothing.
    if (selected && !shown) {
        m_pinBoard->open();
    } else if (!selected && shown) {
        m_pinBoard->ok();
    }
    return SlotResult::NEXT_SLOT;
}
