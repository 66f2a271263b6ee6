#pragma once

#include "gui/filters/FilterBase.h"
#include "gui/filters/FilterDataInterfaces.h"
#include "utils/CollectionUtils.h"

/// The criteria of one analysis table: the codes of one axis and the left items (texts, groups,
/// AI dialogs) of the other. Every item a side panel selects is taken over whole. A new record
/// is compared with the held one, list by list; only the parts that changed are copied, the
/// table recomputes (`applyFilter`) and the change is announced. The comparison results stay for
/// the table, which keeps or moves its scroll position by them. The settings of a record
/// (subcodes, memo comparison, operator) are never taken over. Registers with the four
/// manager-filter controllers while it lives. Main thread only.
class TableFilter : public FilterBase<TableFilterData>,
                    public FilterDataInterface,
                    public TextFilterActionObserveable,
                    public TextFilterDataInterface,
                    public CodeFilterActionObserveable,
                    public CodeFilterDataInterface,
                    public GroupFilterActionObserveable,
                    public GroupFilterDataInterface,
                    public AIDialogFilterActionObserveable,
                    public AIDialogFilterDataInterface {
public:
    using CompareResult = CollectionUtils::CompareResult;

    TableFilter();
    ~TableFilter() override;
    TableFilter(const TableFilter&) = delete;
    TableFilter& operator=(const TableFilter&) = delete;

    /// The slice's codes replace the held ones; its subcode switch and operator are ignored.
    void setCodeFilterData(CodeFilterData slice) override;
    /// The held codes, subcode switch as held, operator OR.
    CodeFilterData getCodeFilterData() const override;
    /// Compares, copies what changed, recomputes and announces: CODE_SELECTION_CHANGED when the
    /// codes changed; AIDIALOG_, TEXT_ and GROUP_SELECTION_CHANGED when the left items changed;
    /// FILTER_CHANGED last. Nothing when both are equal.
    void setFilterData(FilterData newData) override;
    FilterData getFilterData() const override { return data; }
    /// The slices of the left items: the held record with that kind replaced (so it stands last
    /// in the left-item order compared), passed to `setFilterData`.
    void setGroupFilterData(GroupFilterData slice) override;
    GroupFilterData getGroupFilterData() const override { return {data.getGroups()}; }
    void setAIDialogFilterData(AIDialogFilterData slice) override;
    AIDialogFilterData getAIDialogFilterData() const override { return {data.getAIDialogs()}; }
    void setTextFilterData(TextFilterData slice) override;
    TextFilterData getTextFilterData() const override { return {data.getTexts()}; }
    TableFilterData getData() override { return data; }
    void setData(TableFilterData newData) override { setFilterData(newData); }

    /// Recomputes the table from the held record; nothing here.
    virtual void applyFilter() {}

    /// Empties the criteria (announced as any change).
    void clear() { setData(TableFilterData()); }

    /// The results of the last comparison; UNSET before the first.
    CompareResult getCodesChange() const { return codesChange; }
    CompareResult getLeftItemsChange() const { return leftItemsChange; }

protected:
    CompareResult codesChange = CompareResult::UNSET;
    CompareResult leftItemsChange = CompareResult::UNSET;
};
