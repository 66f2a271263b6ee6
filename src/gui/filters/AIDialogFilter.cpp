/*
 * Narrows the criteria to a single AI dialog by sending the setters' records through `setData`,
 * which compares their dialogs with the held one. The constructor registers with four controllers,
 * so panel selections arrive at the per-kind setters once the filter is active. Texts, groups and
 * codes are laid over a copy of the current criteria; its dialog list equals the held one, so
 * `setData` changes nothing. The registry's signal before a deletion takes the same path with an
 * empty record.
 */
#include "gui/filters/AIDialogFilter.h"

#include "data/Project.h"
#include "data/Subscription.h"
#include "gui/filters/FilterManagerControllers.h"

#include <algorithm>

namespace {

// Compares ownership instead of locking, so a reference to an expired dialog still matches itself
// and two different expired dialogs stay distinct.
bool holds(const FilterData::AIDialogs& list, const std::weak_ptr<AIDialog>& dialog)
{
    return std::any_of(list.begin(), list.end(), [&dialog](const std::weak_ptr<AIDialog>& held) {
        return !held.owner_before(dialog) && !dialog.owner_before(held);
    });
}

}  // namespace

AIDialogFilter::AIDialogFilter()
{
    AIDialogFilterManagerController::getInstance()->addFilter(
        static_cast<AIDialogFilterDataInterface*>(this));
    TextFilterManagerController::getInstance()->addFilter(
        static_cast<TextFilterDataInterface*>(this));
    GroupFilterManagerController::getInstance()->addFilter(
        static_cast<GroupFilterDataInterface*>(this));
    CodeFilterManagerController::getInstance()->addFilter(
        static_cast<CodeFilterDataInterface*>(this));
    AIDialogRegistry::actions.connect(AIDialogAction::BEFORE_DELETE,
                                      &AIDialogFilter::beforeDeleteAIDialog, this,
                                      Subscription::forActive(true));
}

AIDialogFilter::~AIDialogFilter()
{
    AIDialogRegistry::actions.disconnect(AIDialogAction::BEFORE_DELETE,
                                         &AIDialogFilter::beforeDeleteAIDialog, this);
    // The controllers keep plain interface pointers and compare them by address; removal takes
    // this one out of their active lists before they read the remaining filters.
    AIDialogFilterManagerController::getInstance()->removeFilter(
        static_cast<AIDialogFilterDataInterface*>(this));
    TextFilterManagerController::getInstance()->removeFilter(
        static_cast<TextFilterDataInterface*>(this));
    GroupFilterManagerController::getInstance()->removeFilter(
        static_cast<GroupFilterDataInterface*>(this));
    CodeFilterManagerController::getInstance()->removeFilter(
        static_cast<CodeFilterDataInterface*>(this));
}

void AIDialogFilter::setData(FilterData newData)
{
    const FilterData::AIDialogs& held = data.getAIDialogs();
    // With {A} held, a new list {A, B} skips A and takes B alone, while {A} finds nothing new and
    // falls through to the check for a dropped dialog.
    for (const auto& dialog : newData.getAIDialogs()) {
        if (holds(held, dialog)) {
            continue;
        }
        const auto locked = dialog.lock();
        if (!locked) {
            return;
        }
        data = FilterData();
        data.setAIDialogs({locked});
        notifyFilterAction(FilterAction::FILTER_CHANGED);
        return;
    }
    // Reached only when the new record brings no unheld dialog: an empty list against held {A}
    // empties the filter, an empty list against an empty filter sends nothing.
    const bool dropsHeld = std::any_of(held.begin(), held.end(), [&newData](const auto& dialog) {
        return !holds(newData.getAIDialogs(), dialog);
    });
    if (dropsHeld) {
        data = FilterData();
        notifyFilterAction(FilterAction::FILTER_CHANGED);
    }
}

void AIDialogFilter::setAIDialogFilterData(AIDialogFilterData dialogs)
{
    FilterData next;
    next.setAIDialogs(dialogs.aiDialogs);
    setData(std::move(next));
}

void AIDialogFilter::setTextFilterData(TextFilterData texts)
{
    FilterData next = getFilterData();
    next.setTexts(texts.texts);
    setData(std::move(next));
}

void AIDialogFilter::setGroupFilterData(GroupFilterData groups)
{
    FilterData next = getFilterData();
    next.setGroups(groups.groups);
    setData(std::move(next));
}

void AIDialogFilter::setCodeFilterData(CodeFilterData codes)
{
    FilterData next = getFilterData();
    next.setCodes(codes.codes);
    setData(std::move(next));
}

CodeFilterData AIDialogFilter::getCodeFilterData() const
{
    CodeFilterData codes;
    codes.codes = data.getCodes(false);
    return codes;
}

SlotResult AIDialogFilter::beforeDeleteAIDialog(AIDialogActionData action)
{
    const auto& dialog = action.item;
    // The emptiness test has to come before `front()`, which is undefined on an empty list.
    if (!dialog || dialog->getProject() != Project::getActiveProject() ||
        data.getAIDialogs().empty()) {
        return SlotResult::NEXT_SLOT;
    }
    if (data.getAIDialogs().front().lock() == dialog) {
        setData(FilterData());
    }
    return SlotResult::NEXT_SLOT;
}
