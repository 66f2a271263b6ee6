#pragma once

#include "gui/component/Component.h"

/// A component that hands out its data record to its controllers.
template <typename Data, typename State>
class DataTransmitter : public virtual Component<Data, State> {
public:
    /// A copy of `data`; an implementation may build it from its current contents instead.
    virtual Data getData() { return this->data; }
    ~DataTransmitter() override = default;
};
