/*
 * Each controller here ties one side panel's manager to the view selector, in both directions.
 * Opening an item in the manager may switch the view, and a newly selected view sets how many
 * items the manager lets the user select. The two setters of a controller store a pointer and
 * connect a slot, in either order; the slots do nothing while a pointer they need is missing. They
 * return `NEXT_SLOT`, so other slots on the same action still get their turn. The setters use
 * their argument at once and need a non-null one.
 */
#include "gui/wiring/ManagerViewSelectorControllers.h"

#include "gui/managers/AIDialogManager.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/CodeManagerMode.h"
#include "gui/managers/GroupManager.h"
#include "gui/managers/GroupManagerMode.h"
#include "gui/managers/TextManager.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/views/SelectiveViewArea.h"
#include "gui/views/ViewArea.h"

namespace {

/// The selection rule shared by the text list and the AI dialogs list: one item, reported at a
/// single click and never deselected to none, in the list's own view; no selection in the
/// other list's view; one item in the summary view; several in the comparing views.
template <typename ListManager>
void applyListSelectionForView(ListManager& manager, int view, int ownView, int offView)
{
    Q7Canvas* canvas = manager.getCanvas();
    // For the text list the own view is the text view and the off view the AI dialog view; the AI
    // dialogs list passes them the other way round.
    if (view == ownView) {
        manager.enableSingleSelection();
        canvas->setMaxClickCount(1);
    } else if (view == offView) {
        manager.disableSelection();
        canvas->setMaxClickCount(2);
    } else if (view == VIEW_ID_SUMMARY) {
        manager.enableSingleSelection();
        canvas->setMaxClickCount(2);
    } else if (view == VIEW_ID_SEARCH || view == VIEW_ID_SELECTIVE || view == VIEW_ID_TABLE) {
        manager.enableMutliSelection();
        canvas->setMaxClickCount(2);
    }
    // Runs for every view, even one that no branch above names; such a view keeps the former
    // selection kind and click count. For the text list, the text view gives false and the summary
    // view gives true.
    manager.setDeselectAllowed(view != ownView);
}

}  // namespace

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
    // The selective view already shown keeps the tab the user is working in.
    if (m_viewSelector == nullptr || m_viewSelector->getSelectedViewId() == VIEW_ID_SELECTIVE) {
        return SlotResult::NEXT_SLOT;
    }
    m_viewSelector->setSelectedView(VIEW_ID_SELECTIVE);
    const auto& views = m_viewSelector->getViews().views;
    // The selected id is read again after the switch, so the tab is set on the view that is really
    // shown. If the selector kept another view, the lookup or the cast fails and no tab changes.
    const auto found = views.find(m_viewSelector->getSelectedViewId());
    if (found != views.end()) {
        if (auto* selective = dynamic_cast<SelectiveViewArea*>(found->second)) {
            selective->setActiveTab(SelectiveViewSelectorController::TAB_A);
        }
    }
    return SlotResult::NEXT_SLOT;
}

// The mode is a set of bits: it is read once, changed locally and written back once, so bits not
// named here survive a change of view.
SlotResult CodeManagerViewSelectorController::onViewChange(ViewSelectorActionSlotData)
{
    if (m_manager == nullptr || m_viewSelector == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    const int view = m_viewSelector->getSelectedViewId();
    int mode = m_manager->getMode();
    if (view != VIEW_ID_TABLE) {
        // The bit is only ever taken away here. In the table view it stays as it was found, set or
        // not.
        mode &= ~CodeManagerMode::MEMO_ROWS_LOCKED;
    }
    // All three are cleared before the new ones are added. Going from the search view to the text
    // view would otherwise leave the multi selection bit beside the single one.
    mode &= ~(CodeManagerMode::SINGLE_SELECTION | CodeManagerMode::MULTI_SELECTION |
              CodeManagerMode::CLICK_SELECTS);
    // These two views get no `CLICK_SELECTS`, unlike the summary view, which also selects a single
    // code.
    if (view == VIEW_ID_TEXT || view == VIEW_ID_AI_DIALOG) {
        mode |= CodeManagerMode::SINGLE_SELECTION;
    } else if (view == VIEW_ID_SUMMARY) {
        mode |= CodeManagerMode::CLICK_SELECTS | CodeManagerMode::SINGLE_SELECTION;
    } else {
        // Covers every remaining view, including ones added later, whereas the list rule above
        // names its comparing views one by one.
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
        // Selected without asking which view is shown; only the code controller keeps a view that
        // already fits.
        m_viewSelector->setSelectedView(VIEW_ID_TEXT);
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult TextManagerViewSelectorController::onViewChange(ViewSelectorActionSlotData)
{
    if (m_manager != nullptr && m_viewSelector != nullptr) {
        // The own view comes before the off view. Swapping the two would switch selection off in
        // the text view and force a single text in the AI dialog view.
        applyListSelectionForView(*m_manager, m_viewSelector->getSelectedViewId(), VIEW_ID_TEXT,
                                  VIEW_ID_AI_DIALOG);
    }
    return SlotResult::NEXT_SLOT;
}

void AIDialogManagerViewSelectorController::setDialogManager(AIDialogManager* manager)
{
    m_manager = manager;
    // The open slot works without the manager pointer; that pointer is kept for `onViewChange`,
    // which needs both sides.
    manager->connectAIDialogManagerAction(AIDialogManagerAction::OPEN_AIDIALOG,
                                          &AIDialogManagerViewSelectorController::onOpenDialog,
                                          this);
}

void AIDialogManagerViewSelectorController::setViewSelector(ViewSelector* viewSelector)
{
    m_viewSelector = viewSelector;
    viewSelector->connectViewSelectorAction(ViewSelectorAction::VIEW_SELECTED,
                                            &AIDialogManagerViewSelectorController::onViewChange,
                                            this);
}

SlotResult AIDialogManagerViewSelectorController::onOpenDialog(AIDialogManagerActionSlotData)
{
    if (m_viewSelector != nullptr) {
        m_viewSelector->setSelectedView(VIEW_ID_AI_DIALOG);
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult AIDialogManagerViewSelectorController::onViewChange(ViewSelectorActionSlotData)
{
    if (m_manager != nullptr && m_viewSelector != nullptr) {
        // Same rule as for the texts with the last two arguments exchanged, so at most one of the
        // two lists is in its own view at a time.
        applyListSelectionForView(*m_manager, m_viewSelector->getSelectedViewId(),
                                  VIEW_ID_AI_DIALOG, VIEW_ID_TEXT);
    }
    return SlotResult::NEXT_SLOT;
}

void GroupManagerViewSelectorController::setGroupManager(GroupManager* manager)
{
    m_manager = manager;
    // Connected like the other managers' open actions, although the slot leaves the view alone.
    manager->connectGroupManagerAction(GroupManagerAction::OPEN_GROUP,
                                       &GroupManagerViewSelectorController::onOpenGroup, this);
}

void GroupManagerViewSelectorController::setViewSelector(ViewSelector* viewSelector)
{
    m_viewSelector = viewSelector;
    viewSelector->connectViewSelectorAction(
        ViewSelectorAction::VIEW_SELECTED, &GroupManagerViewSelectorController::onViewChange, this);
}

SlotResult GroupManagerViewSelectorController::onOpenGroup(GroupManagerActionSlotData)
{
    // A group has no view of its own: the shown view stays.
    return SlotResult::NEXT_SLOT;
}

SlotResult GroupManagerViewSelectorController::onViewChange(ViewSelectorActionSlotData)
{
    if (m_manager == nullptr || m_viewSelector == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    // Each named case settles both selection bits, so the outcome does not depend on the view
    // shown before. From search to summary, for example, multi goes off and single goes on.
    switch (m_viewSelector->getSelectedViewId()) {
    case VIEW_ID_SEARCH:
    case VIEW_ID_SELECTIVE:
    case VIEW_ID_TABLE:
        m_manager->enableMode(GroupManagerMode::MULTI_SELECTION, true);
        m_manager->disableMode(GroupManagerMode::SINGLE_SELECTION);
        break;
    case VIEW_ID_TEXT:
    // With both bits off, no group can be selected in these views.
    case VIEW_ID_AI_DIALOG:
        m_manager->disableMode(GroupManagerMode::MULTI_SELECTION);
        m_manager->disableMode(GroupManagerMode::SINGLE_SELECTION);
        break;
    case VIEW_ID_SUMMARY:
        m_manager->disableMode(GroupManagerMode::MULTI_SELECTION);
        m_manager->enableMode(GroupManagerMode::SINGLE_SELECTION, true);
        break;
    // An unlisted view keeps the group mode of the view before it.
    default:
        break;
    }
    return SlotResult::NEXT_SLOT;
}
