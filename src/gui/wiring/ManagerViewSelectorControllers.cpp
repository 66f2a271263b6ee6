#include "gui/wiring/ManagerViewSelectorControllers.h"

#include "gui/managers/CodeManager.h"
#include "gui/managers/CodeManagerMode.h"
#include "gui/managers/TextManager.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/views/ViewArea.h"

void CodeManagerViewSelectorController::setCodeManager(CodeManager* manager)
{
    m_manager = manager;
    manager->connectCodeManagerAction(CodeManagerAction::OPEN_CODE,
                                      &CodeManagerViewSelectorController::onOpenCode, this);
}

void CodeManagerViewSelectorController::setViewSelector(ViewSelector* viewSelector)
{
    m_viewSelector = viewSelector;
    viewSelector->connectViewSelectorAction(ViewSelectorAction::VIEW_SELECTED,
                                            &CodeManagerViewSelectorController::onViewChange, this);
}

SlotResult CodeManagerViewSelectorController::onOpenCode(CodeManagerActionSlotData)
{
    if (m_viewSelector != nullptr && m_viewSelector->getSelectedViewId() != VIEW_ID_SELECTIVE) {
        // The selective view's tab of selection A is chosen by that view once it exists.
        m_viewSelector->setSelectedView(VIEW_ID_SELECTIVE);
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult CodeManagerViewSelectorController::onViewChange(ViewSelectorActionSlotData)
{
    if (m_manager == nullptr || m_viewSelector == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    const int view = m_viewSelector->getSelectedViewId();
    int mode = m_manager->getMode();
    if (view != VIEW_ID_TABLE) {
        mode &= ~CodeManagerMode::MEMO_ROWS_LOCKED;
    }
    mode &= ~(CodeManagerMode::SINGLE_SELECTION | CodeManagerMode::MULTI_SELECTION |
              CodeManagerMode::CLICK_SELECTS);
    if (view == VIEW_ID_TEXT || view == VIEW_ID_AI_DIALOG) {
        mode |= CodeManagerMode::SINGLE_SELECTION;
    } else if (view == VIEW_ID_SUMMARY) {
        mode |= CodeManagerMode::CLICK_SELECTS | CodeManagerMode::SINGLE_SELECTION;
    } else {
        mode |= CodeManagerMode::CLICK_SELECTS | CodeManagerMode::MULTI_SELECTION;
    }
    m_manager->setMode(mode);
    return SlotResult::NEXT_SLOT;
}

void TextManagerViewSelectorController::setTextManager(TextManager* manager)
{
    m_manager = manager;
    manager->connectTextManagerAction(TextManagerAction::OPEN_TEXT,
                                      &TextManagerViewSelectorController::onOpenText, this);
}

void TextManagerViewSelectorController::setViewSelector(ViewSelector* viewSelector)
{
    m_viewSelector = viewSelector;
    viewSelector->connectViewSelectorAction(ViewSelectorAction::VIEW_SELECTED,
                                            &TextManagerViewSelectorController::onViewChange, this);
}

SlotResult TextManagerViewSelectorController::onOpenText(TextManagerActionSlotData)
{
    if (m_viewSelector != nullptr) {
        m_viewSelector->setSelectedView(VIEW_ID_TEXT);
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult TextManagerViewSelectorController::onViewChange(ViewSelectorActionSlotData)
{
    if (m_manager == nullptr || m_viewSelector == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    const int view = m_viewSelector->getSelectedViewId();
    Q7Canvas* canvas = m_manager->getCanvas();
    switch (view) {
    case VIEW_ID_TEXT:
        m_manager->enableSingleSelection();
        canvas->setMaxClickCount(1);
        break;
    case VIEW_ID_SUMMARY:
        m_manager->enableSingleSelection();
        canvas->setMaxClickCount(2);
        break;
    case VIEW_ID_SEARCH:
    case VIEW_ID_SELECTIVE:
    case VIEW_ID_TABLE:
        m_manager->enableMutliSelection();
        canvas->setMaxClickCount(2);
        break;
    case VIEW_ID_AI_DIALOG:
        m_manager->disableSelection();
        canvas->setMaxClickCount(2);
        break;
    default:
        break;
    }
    m_manager->setDeselectAllowed(view != VIEW_ID_TEXT);
    return SlotResult::NEXT_SLOT;
}
