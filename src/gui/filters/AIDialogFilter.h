#pragma once

#include "data/AIDialog.h"
#include "gui/filters/FilterBase.h"
#include "gui/filters/FilterDataInterfaces.h"

/// The filter of the AI dialog view: at most one AI dialog, the one picked last in the AI
/// dialogs panel; selections of texts, groups and codes do not reach it. It empties itself
/// before its dialog is deleted from the active project. No panel. Main thread only.
class AIDialogFilter : public FilterBase<FilterData>,
                       public FilterDataInterface,
                       public AIDialogFilterActionObserveable,
                       public AIDialogFilterDataInterface,
                       public TextFilterDataInterface,
                       public GroupFilterDataInterface,
                       public CodeFilterDataInterface {
public:
    /// Registers with the four manager-filter controllers and the AI dialog registry.
    AIDialogFilter();
    ~AIDialogFilter() override;
    AIDialogFilter(const AIDialogFilter&) = delete;
    AIDialogFilter& operator=(const AIDialogFilter&) = delete;

    /// Takes the first dialog of `newData` that the filter does not hold, or empties the filter
    /// when `newData` drops the held one; sends FILTER_CHANGED on a change. The other lists and
    /// settings of `newData` are dropped.
    void setData(FilterData newData) override;
    void setFilterData(FilterData newData) override { setData(std::move(newData)); }
    FilterData getFilterData() const override { return data; }

    void setAIDialogFilterData(AIDialogFilterData dialogs) override;
    AIDialogFilterData getAIDialogFilterData() const override { return {data.getAIDialogs()}; }
    void setTextFilterData(TextFilterData texts) override;
    TextFilterData getTextFilterData() const override { return {data.getTexts()}; }
    void setGroupFilterData(GroupFilterData groups) override;
    GroupFilterData getGroupFilterData() const override { return {data.getGroups()}; }
    void setCodeFilterData(CodeFilterData codes) override;
    CodeFilterData getCodeFilterData() const override;

    /// Empties the filter (the view's reset).
    void clear() { setData(FilterData()); }

    SlotResult beforeDeleteAIDialog(AIDialogActionData data);
};
