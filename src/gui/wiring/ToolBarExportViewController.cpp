/*
 * Works out whether the selected view has something to export and hands the answer to the joined
 * tool bars. The setters store the parts and connect to their events; the handlers ignore the
 * event data and call `evaluate`, which reads the current state from the parts. Apart from
 * `addToolBar`, joining a part does not evaluate, so the bars learn of it with the next event.
 * Tool bars are held weakly, but the selector, filters and table view are raw pointers that must
 * stay valid while evaluations can happen.
 */
#include "gui/wiring/ToolBarExportViewController.h"

#include "calculation/TableData.h"
#include "gui/filters/AIDialogFilter.h"
#include "gui/filters/SelectiveFilter.h"
#include "gui/filters/SingleFilter.h"
#include "gui/filters/SummaryFilter.h"
#include "gui/toolbar/ToolBar.h"
#include "gui/views/ViewArea.h"
#include "gui/views/ViewDocxExportable.h"

#include <algorithm>

void ToolBarExportViewController::setViewSelector(ViewSelector* viewSelector)
{
    m_viewSelector = viewSelector;
    if (viewSelector != nullptr) {
        // A scoped connection disconnects in its destructor, which ties the slot to this
        // controller. `m_connections` is the last member declared and so the first destroyed: the
        // slots are cut before the lists they use are gone.
        m_connections.emplace_back(viewSelector->connectViewSelectorAction(
            ViewSelectorAction::VIEW_SELECTED, &ToolBarExportViewController::onViewSelected, this));
    }
}

void ToolBarExportViewController::addToolBar(ToolBar* toolBar)
{
    if (toolBar == nullptr) {
        return;
    }
    // A weak reference turns null when its window is destroyed. Clearing those entries here keeps
    // the list from growing as tool bars come and go.
    std::erase_if(m_toolBars, [](const wxWeakRef<ToolBar>& bar) { return bar.get() == nullptr; });
    m_toolBars.emplace_back(toolBar);
    toolBar->setExportView(evaluateViewExport());
}

void ToolBarExportViewController::setSearchViewFilter(SearchFilterActionObserveable* filter)
{
    if (filter == nullptr) {
        return;
    }
    for (const SearchFilterAction action :
         {SearchFilterAction::SEARCH_FINISHED, SearchFilterAction::RESET_SEARCH}) {
        m_connections.emplace_back(filter->connectSearchFilterAction(
            action, &ToolBarExportViewController::onSearchChanged, this));
    }
}

void ToolBarExportViewController::setTextViewFilter(SingleFilter* filter)
{
    // Null is allowed: `listenTo` ignores it, and the text view then counts as not exportable.
    m_textFilter = filter;
    listenTo(filter);
}

void ToolBarExportViewController::addSelectiveViewFilter(SelectiveFilter* filter)
{
    if (filter != nullptr) {
        // Null is kept out of the list because `evaluateViewExport` dereferences its entries
        // without a test.
        m_selectiveFilters.push_back(filter);
        listenTo(filter);
    }
}

void ToolBarExportViewController::setSummaryViewFilter(SummaryFilter* filter)
{
    m_summaryFilter = filter;
    listenTo(filter);
}

void ToolBarExportViewController::setAIDialogViewFilter(AIDialogFilter* filter)
{
    m_aiDialogFilter = filter;
    listenTo(filter);
}

void ToolBarExportViewController::setTableView(TableViewExportable* tableView,
                                               FilterActionObserveable* tcFilter,
                                               FilterActionObserveable* ccFilter,
                                               ViewTabSelector* tableSelector)
{
    m_tableView = tableView;
    listenTo(tcFilter);
    listenTo(ccFilter);
    if (tableSelector != nullptr) {
        m_connections.emplace_back(tableSelector->connectSelectorAction(
            SelectorAction::SELECTED, &ToolBarExportViewController::onTableSelector, this));
    }
}

void ToolBarExportViewController::setGroupManager(GroupManagerActionObserveable* groupManager)
{
    if (groupManager != nullptr) {
        m_connections.emplace_back(groupManager->connectGroupManagerAction(
            GroupManagerAction::SELECT_GROUP, &ToolBarExportViewController::onGroupSelected, this));
    }
}

void ToolBarExportViewController::listenTo(FilterActionObserveable* filter)
{
    if (filter != nullptr) {
        m_connections.emplace_back(filter->connectFilterAction(
            FilterAction::FILTER_CHANGED, &ToolBarExportViewController::onFilterChanged, this));
    }
}

bool ToolBarExportViewController::evaluateViewExport() const
{
    if (m_viewSelector == nullptr) {
        return false;
    }
    switch (m_viewSelector->getSelectedViewId()) {
    case VIEW_ID_TEXT:
        return m_textFilter != nullptr && !m_textFilter->getFilterData().textsEmpty();
    case VIEW_ID_SEARCH:
        return true;
    case VIEW_ID_SELECTIVE:
        // One filled filter is enough: an empty and a filled one give true. With no filter joined,
        // `any_of` over the empty list gives false.
        return std::any_of(
            m_selectiveFilters.begin(), m_selectiveFilters.end(),
            [](const SelectiveFilter* filter) { return !filter->peekFilterData().empty(); });
    case VIEW_ID_SUMMARY:
        return m_summaryFilter != nullptr && !m_summaryFilter->getFilterData().empty();
    case VIEW_ID_TABLE: {
        // Both the table view and its active table may be null, and either case ends as false,
        // like a table of size 0.
        const TableData* data =
            m_tableView != nullptr ? m_tableView->getActiveTableData() : nullptr;
        return data != nullptr && data->size() > 0;
    }
    case VIEW_ID_AI_DIALOG:
        return m_aiDialogFilter != nullptr &&
               !m_aiDialogFilter->getAIDialogFilterData().aiDialogs.empty();
    // A view without a case above, or no known view at all, offers no export.
    default:
        return false;
    }
}

void ToolBarExportViewController::evaluate()
{
    // Worked out once before the loop, so the bars all get the same answer.
    const bool exportable = evaluateViewExport();
    for (const wxWeakRef<ToolBar>& bar : m_toolBars) {
        // Bars destroyed since the last `addToolBar` are still listed as null references and have
        // to be skipped.
        if (bar.get() != nullptr) {
            bar->setExportView(exportable);
        }
    }
}

SlotResult ToolBarExportViewController::onViewSelected(ViewSelectorActionSlotData)
{
    evaluate();
    return SlotResult::NEXT_SLOT;
}

SlotResult ToolBarExportViewController::onSearchChanged(SearchFilterActionSlotData)
{
    evaluate();
    return SlotResult::NEXT_SLOT;
}

SlotResult ToolBarExportViewController::onFilterChanged(FilterActionSlotData)
{
    evaluate();
    return SlotResult::NEXT_SLOT;
}

SlotResult ToolBarExportViewController::onGroupSelected(GroupManagerActionSlotData)
{
    // The group manager is not stored; its event only prompts a fresh look at the joined parts.
    evaluate();
    return SlotResult::NEXT_SLOT;
}

SlotResult ToolBarExportViewController::onTableSelector(SelectorActionSlotData)
{
    // The table view is asked again for its active table, since the one now shown may be empty
    // where the one before was not.
    evaluate();
    return SlotResult::NEXT_SLOT;
}
