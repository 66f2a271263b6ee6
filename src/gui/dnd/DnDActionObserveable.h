#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class DnDActionObserveable;

/// The argument of every `DnDAction` slot: the object that notifies.
struct DnDActionSlotData {
    DnDActionObserveable* source = nullptr;
};

/// One signal per `DnDAction` value. Slots run in connection order, synchronously, on the main
/// thread.
class DnDActionObserveable : public RegistryActionObserveable<DnDAction, DnDActionSlotData> {
public:
    DnDActionObserveable();
    ~DnDActionObserveable() override;

    /// Runs the slots of `action` with slot data pointing to this object.
    virtual void notifyDnDAction(DnDAction action);

    /// Connects `slot` of `object` at the back of `action`'s slots; the object must outlive this
    /// one or disconnect first.
    template <typename T>
    boost::signals2::connection
    connectDnDAction(DnDAction action, SlotResult (T::*slot)(DnDActionSlotData), T* object)
    {
        return connect(action, slot, object);
    }

    /// Disconnects every connection `object` made to `action`.
    template <typename T>
    void disconnectDnDAction(DnDAction action, SlotResult (T::*slot)(DnDActionSlotData), T* object)
    {
        disconnect(action, slot, object);
    }
};
