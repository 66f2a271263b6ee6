#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class SearchFilterActionObserveable;

struct SearchFilterActionSlotData {
    SearchFilterActionObserveable* source = nullptr;
};

/// The search filter's announcements (search started, aborted, reset, data changed, autocode,
/// finished) and the result of its last search, which the status line shows. The search view's
/// filter implements the result face.
class SearchFilterActionObserveable
    : public RegistryActionObserveable<SearchFilterAction, SearchFilterActionSlotData> {
public:
    SearchFilterActionObserveable()
        : RegistryActionObserveable<SearchFilterAction, SearchFilterActionSlotData>(6)
    {
    }
    ~SearchFilterActionObserveable() override = default;

    virtual void notifySearchFilterAction(SearchFilterAction action)
    {
        notify(action, SearchFilterActionSlotData{this});
    }
    template <typename T>
    boost::signals2::connection
    connectSearchFilterAction(SearchFilterAction action,
                              SlotResult (T::*slot)(SearchFilterActionSlotData), T* object)
    {
        return connect(action, slot, object);
    }

    /// The number of hits of the last search; -1 while the filter holds no result.
    virtual int getResultCount() const = 0;
    /// Whether the last search was aborted.
    virtual bool isAborted() const = 0;
};
