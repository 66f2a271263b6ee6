#include "app/mainframe/StandInControllers.h"

#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"

PinBoard* PinBoard::getInstance(wxTopLevelWindow*)
{
    static auto* const instance = new PinBoard();
    return instance;
}

void ViewSelectorViewAreaController::setViewSelector(ViewSelector* viewSelector)
{
    viewSelector->connectViewSelectorAction(ViewSelectorAction::VIEW_SELECTED,
                                            &ViewSelectorViewAreaController::onViewSelected, this);
}

SlotResult ViewSelectorViewAreaController::onViewSelected(ViewSelectorActionSlotData data)
{
    if (m_viewPanelArea != nullptr && data.source != nullptr) {
        m_viewPanelArea->setShownView(data.source->getSelectedView());
    }
    return SlotResult::NEXT_SLOT;
}
