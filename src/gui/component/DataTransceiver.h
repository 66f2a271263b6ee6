#pragma once

#include "gui/component/DataReceiver.h"
#include "gui/component/DataTransmitter.h"

/// A component that both accepts and hands out its data record; receiver and transmitter share
/// one `Component` base, so there is one `data` and one `state`.
template <typename Data, typename State>
class DataTransceiver : public DataReceiver<Data, State>, public DataTransmitter<Data, State> {
public:
    ~DataTransceiver() override = default;
};
