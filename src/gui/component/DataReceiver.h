#pragma once

#include "gui/component/Component.h"

/// A component that accepts a new data record from its controllers.
template <typename Data, typename State>
class DataReceiver : public virtual Component<Data, State> {
public:
    /// Stores the record in `data` and brings the display up to date; an implementation may do
    /// nothing when the record equals the current one.
    virtual void setData(Data newData) = 0;
    ~DataReceiver() override = default;
};
