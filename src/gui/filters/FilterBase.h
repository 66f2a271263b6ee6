#pragma once

#include "gui/component/DataTransceiver.h"
#include "gui/filters/FilterActionObserveable.h"

/// The state of a filter: whether its view is the shown one.
struct FilterState {
    bool active = false;
};

/// The shared part of the filters: the criteria record `Data`, the active flag and the
/// FILTER_CHANGED / ACTIVATE / DEACTIVATE signals. Each concrete filter decides in `setData` how
/// a new record changes its criteria and registers its per-kind data interfaces with the
/// manager-filter controllers itself. Main thread only.
template <typename Data>
class FilterBase : public FilterActionObserveable, public DataTransceiver<Data, FilterState> {
public:
    ~FilterBase() override = default;

    /// Stores the flag and announces ACTIVATE or DEACTIVATE; an unchanged flag sends nothing.
    virtual void setActive(bool active)
    {
        if (active == this->state.active) {
            return;
        }
        this->state.active = active;
        notifyFilterAction(active ? FilterAction::ACTIVATE : FilterAction::DEACTIVATE);
    }
    virtual bool isActive() const { return this->state.active; }
};
