#pragma once

#include "data/DocumentRegistryObserver.h"
#include "gui/filters/FilterBase.h"
#include "gui/filters/FilterDataInterfaces.h"

/// The filter of the text view: at most one text, the one the view's editor, player and media
/// bar show. Its selection comes from the text list (through the text controller while the text
/// view is shown); it empties itself before its text is deleted. Every change of the text
/// announces FILTER_CHANGED; groups, AI dialogs, codes and settings of a new record are dropped.
/// Main thread only.
class SingleFilter : public FilterBase<FilterData>,
                     public FilterDataInterface,
                     public TextFilterActionObserveable,
                     public TextFilterDataInterface,
                     public GroupFilterActionObserveable,
                     public GroupFilterDataInterface,
                     public AIDialogFilterDataInterface,
                     public DocumentRegistryObserver {
public:
    /// Registers with the text, group and AI dialog controllers and with the document registry
    /// (active projects only).
    SingleFilter();
    /// Leaves the controllers and the registry, so that neither calls a dead filter.
    ~SingleFilter() override;
    SingleFilter(const SingleFilter&) = delete;
    SingleFilter& operator=(const SingleFilter&) = delete;

    /// Switches to the first newly selected text of the record; when none is new but the shown
    /// text left the record, empties. An expired first new text changes nothing.
    void setData(FilterData newData) override;

    void setFilterData(FilterData newData) override { setData(newData); }
    FilterData getFilterData() const override { return data; }
    void setTextFilterData(TextFilterData texts) override;
    TextFilterData getTextFilterData() const override { return {data.getTexts()}; }
    /// A record of groups holds no text: empties a filter that showed one.
    void setGroupFilterData(GroupFilterData groups) override;
    GroupFilterData getGroupFilterData() const override { return {data.getGroups()}; }
    void setAIDialogFilterData(AIDialogFilterData dialogs) override;
    AIDialogFilterData getAIDialogFilterData() const override { return {data.getAIDialogs()}; }

    /// Empties the filter; sends FILTER_CHANGED only when a text was selected.
    void clear();
    /// The text held, or null.
    std::shared_ptr<Text> getText() const;

    void beforeDeleteDocument(Document* document) override;
};
