#pragma once

#include "gui/filters/FilterActionObserveable.h"
#include "gui/filters/SearchFilterActionObserveable.h"
#include "gui/managers/GroupManagerActionObserveable.h"
#include "gui/views/SelectorControllers.h"
#include "gui/views/ViewSelector.h"

#include <boost/signals2/connection.hpp>
#include <wx/weakref.h>

#include <vector>

class AIDialogFilter;
class FilterDataInterface;
class SelectiveFilter;
class SingleFilter;
class SummaryFilter;
class TableViewExportable;
class ToolBar;

/// Enables the tool bars' "current view" export entry while the selected view has something to
/// export: the text view with a text, the search view always, the selective view when either
/// filter holds anything, the summary view with an object, the table view when its shown table
/// has calculated cells, the AI dialog view with a dialog. Re-evaluated, never cached, whenever
/// the view, a joined filter, a search, the group selection or the shown table changes. One per
/// main window, which joins its parts; its connections end with it. Main thread only.
class ToolBarExportViewController {
public:
    ToolBarExportViewController() = default;
    ToolBarExportViewController(const ToolBarExportViewController&) = delete;
    ToolBarExportViewController& operator=(const ToolBarExportViewController&) = delete;

    void setViewSelector(ViewSelector* viewSelector);
    /// Joins `toolBar` and gives it the current state; a bar added twice is told twice.
    void addToolBar(ToolBar* toolBar);
    /// The search view's filter: its searches only re-evaluate.
    void setSearchViewFilter(SearchFilterActionObserveable* filter);
    void setTextViewFilter(SingleFilter* filter);
    void addSelectiveViewFilter(SelectiveFilter* filter);
    void setSummaryViewFilter(SummaryFilter* filter);
    void setAIDialogViewFilter(AIDialogFilter* filter);
    /// The table view: its two tables' filters re-evaluate, its shown table decides.
    void setTableView(TableViewExportable* tableView, FilterActionObserveable* tcFilter,
                      FilterActionObserveable* ccFilter, ViewTabSelector* tableSelector);
    void setGroupManager(GroupManagerActionObserveable* groupManager);

    /// Whether the selected view can be exported now.
    bool evaluateViewExport() const;
    /// Gives every joined tool bar `evaluateViewExport`.
    void evaluate();

    SlotResult onViewSelected(ViewSelectorActionSlotData);
    SlotResult onSearchChanged(SearchFilterActionSlotData);
    SlotResult onFilterChanged(FilterActionSlotData);
    SlotResult onGroupSelected(GroupManagerActionSlotData);
    SlotResult onTableSelector(SelectorActionSlotData);

private:
    void listenTo(FilterActionObserveable* filter);

    ViewSelector* m_viewSelector = nullptr;
    std::vector<wxWeakRef<ToolBar>> m_toolBars;
    std::vector<SelectiveFilter*> m_selectiveFilters;
    SingleFilter* m_textFilter = nullptr;
    SummaryFilter* m_summaryFilter = nullptr;
    AIDialogFilter* m_aiDialogFilter = nullptr;
    TableViewExportable* m_tableView = nullptr;
    std::vector<boost::signals2::scoped_connection> m_connections;
};
