/*
 * Keeps one text selected at most. The setters for texts, groups and AI dialogs each wrap their
 * list in a fresh record and pass it to setData(), which compares its texts with those held and
 * switches, empties or leaves the selection. Clearing and the deletion of the shown text take the
 * same path with an empty record, so FILTER_CHANGED is sent from setData() alone, after the data
 * has changed.
 */
#include "gui/filters/SingleFilter.h"

#include "data/DocumentRegistry.h"
#include "data/Text.h"
#include "gui/filters/FilterManagerControllers.h"

#include <algorithm>

namespace {

bool denotes(const FilterData::Texts& list, const std::weak_ptr<Text>& text)
{
    return managerfilter::containsItem(list, text);
}

}  // namespace

SingleFilter::SingleFilter()
{
    TextFilterManagerController::getInstance()->addFilter(this);
    DocumentRegistry::enregisterObserver(*this, true);
    GroupFilterManagerController::getInstance()->addFilter(this);
    AIDialogFilterManagerController::getInstance()->addFilter(this);
}

SingleFilter::~SingleFilter()
{
    DocumentRegistry::deregisterObserver(*this);
    TextFilterManagerController::getInstance()->removeFilter(this);
    GroupFilterManagerController::getInstance()->removeFilter(this);
    AIDialogFilterManagerController::getInstance()->removeFilter(this);
}

void SingleFilter::setData(FilterData newData)
{
    const FilterData::Texts newTexts = newData.getTexts();
    const FilterData::Texts oldTexts = data.getTexts();
    // While A is held, a record of A and B switches to B. With several new texts the first in list
    // order wins, and the rest are dropped.
    const auto added = std::find_if(newTexts.begin(), newTexts.end(),
                                    [&](const auto& text) { return !denotes(oldTexts, text); });
    if (added != newTexts.end()) {
        const std::shared_ptr<Text> text = added->lock();
        if (text == nullptr) {
            return;
        }
        data.clear();
        data.setTexts({text});
        notifyFilterAction(FilterAction::FILTER_CHANGED);
        return;
    }
    const bool removed = std::any_of(oldTexts.begin(), oldTexts.end(),
                                     [&](const auto& text) { return !denotes(newTexts, text); });
    if (removed) {
        data.clear();
        notifyFilterAction(FilterAction::FILTER_CHANGED);
    }
}

void SingleFilter::setTextFilterData(TextFilterData texts)
{
    FilterData next;
    next.setTexts(texts.texts);
    setData(next);
}

void SingleFilter::setGroupFilterData(GroupFilterData groups)
{
    FilterData next;
    next.setGroups(groups.groups);
    setData(next);
}

void SingleFilter::setAIDialogFilterData(AIDialogFilterData dialogs)
{
    FilterData next;
    next.setAIDialogs(dialogs.aiDialogs);
    setData(next);
}

void SingleFilter::clear()
{
    setData(FilterData());
}

std::shared_ptr<Text> SingleFilter::getText() const
{
    // The emptiness test has to come first, since front() on an empty list is undefined. An
    // expired text gives null as well.
    return data.textsEmpty() ? nullptr : data.getTexts().front().lock();
}

void SingleFilter::beforeDeleteDocument(Document* document)
{
    auto* text = dynamic_cast<Text*>(document);
    if (text == nullptr || data.textsEmpty()) {
        return;
    }
    // An expired entry locks to null and cannot match, as text is known to be non-null here.
    if (data.getTexts().front().lock().get() == text) {
        setData(FilterData());
    }
}
