/*
 * Keeps the codes and left items of one table in step with what the side panels select. Each slice
 * setter puts its one kind into a copy of the held record and passes it to `setFilterData`, the
 * one place that writes to `data`. There the lists are compared first, then the changed parts
 * copied, the table recomputed and the observers told. A selection equal to the held one stops
 * after the comparison.
 */
#include "gui/filters/TableFilter.h"

#include "gui/filters/FilterManagerControllers.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

/// The live entries, in order; expired ones do not count in a comparison.
template <typename Weak> std::vector<std::shared_ptr<void>> locked(const std::list<Weak>& list)
{
    std::vector<std::shared_ptr<void>> out;
    for (const auto& weak : list) {
        if (auto item = weak.lock()) {
            out.push_back(std::move(item));
        }
    }
    return out;
}

}  // namespace

TableFilter::TableFilter()
{
    // A controller that calls back during these lines reaches this class's own `applyFilter`,
    // since a derived table is not constructed yet.
    TextFilterManagerController::getInstance()->addFilter(this);
    CodeFilterManagerController::getInstance()->addFilter(this);
    GroupFilterManagerController::getInstance()->addFilter(this);
    AIDialogFilterManagerController::getInstance()->addFilter(this);
}

TableFilter::~TableFilter()
{
    TextFilterManagerController::getInstance()->removeFilter(this);
    CodeFilterManagerController::getInstance()->removeFilter(this);
    GroupFilterManagerController::getInstance()->removeFilter(this);
    AIDialogFilterManagerController::getInstance()->removeFilter(this);
}

void TableFilter::setFilterData(FilterData newData)
{
    // Both results are stored before `data` is touched, because the held lists are the old side of
    // the comparison, and `applyFilter` can then read them.
    codesChange =
        CollectionUtils::compare(locked(data.getCodes(false)), locked(newData.getCodes(false)));
    leftItemsChange = CollectionUtils::compare(locked(data.getTextAndGroups()),
                                               locked(newData.getTextAndGroups()));
    const bool codesChanged = codesChange != CompareResult::EQUAL;
    const bool leftItemsChanged = leftItemsChange != CompareResult::EQUAL;
    if (codesChanged) {
        data.setCodes(newData.getCodes(false));
    }
    if (leftItemsChanged) {
        // The comparison runs over one combined list and does not tell which kind differs, so all
        // three are copied.
        data.setTexts(newData.getTexts());
        data.setGroups(newData.getGroups());
        data.setAIDialogs(newData.getAIDialogs());
    }
    if (!codesChanged && !leftItemsChanged) {
        return;
    }
    // Recomputing comes before the signals, so an observer that reads the table in answer finds it
    // up to date.
    applyFilter();
    if (codesChanged) {
        notifyCodeFilterAction(CodeFilterAction::CODE_SELECTION_CHANGED);
    }
    if (leftItemsChanged) {
        // All three go out whichever kind changed: a newly picked text also announces dialogs and
        // groups.
        notifyAIDialogFilterAction(AIDialogFilterAction::AIDIALOG_SELECTION_CHANGED);
        notifyTextFilterAction(TextFilterAction::TEXT_SELECTION_CHANGED);
        notifyGroupFilterAction(GroupFilterAction::GROUP_SELECTION_CHANGED);
    }
    notifyFilterAction(FilterAction::FILTER_CHANGED);
}

void TableFilter::setCodeFilterData(CodeFilterData slice)
{
    // The code system answers every change of the table's codes with the same codes: that echo
    // changes nothing and needs no copy of the criteria.
    if (CollectionUtils::compare(locked(data.getCodes(false)), locked(slice.codes)) ==
        CompareResult::EQUAL) {
        // Leaving early skips `setFilterData`, so the results of an older comparison are
        // overwritten here.
        codesChange = CompareResult::EQUAL;
        leftItemsChange = CompareResult::EQUAL;
        return;
    }
    FilterData copy = getFilterData();
    copy.clearCodes();
    copy.setCodes(slice.codes);
    setFilterData(std::move(copy));
}

CodeFilterData TableFilter::getCodeFilterData() const
{
    CodeFilterData slice;
    slice.codes = data.getCodes(false);
    slice.withSubcodes = data.getWithSubcodes();
    slice.codeOperator = CodeFilterOperator::OR;
    return slice;
}

void TableFilter::setTextFilterData(TextFilterData slice)
{
    // The change is made in a copy because `setFilterData` still needs the old texts in `data` to
    // detect it.
    FilterData copy = getFilterData();
    copy.clearTexts();
    copy.setTexts(slice.texts);
    setFilterData(std::move(copy));
}

void TableFilter::setGroupFilterData(GroupFilterData slice)
{
    FilterData copy = getFilterData();
    copy.clearGroups();
    copy.setGroups(slice.groups);
    setFilterData(std::move(copy));
}

void TableFilter::setAIDialogFilterData(AIDialogFilterData slice)
{
    FilterData copy = getFilterData();
    copy.clearAIDialogs();
    copy.setAIDialogs(slice.aiDialogs);
    setFilterData(std::move(copy));
}
