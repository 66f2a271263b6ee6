#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class DropSourceActionObserveable;

/// The argument of every `DropSourceAction` slot: the object that notifies.
struct DropSourceActionSlotData {
    DropSourceActionObserveable* source = nullptr;
};

/// One signal per `DropSourceAction` value. Slots run in connection order, synchronously, on the
/// main thread.
class DropSourceActionObserveable
    : public RegistryActionObserveable<DropSourceAction, DropSourceActionSlotData> {
public:
    DropSourceActionObserveable();
    ~DropSourceActionObserveable() override;

    /// Runs the slots of `action` with slot data pointing to this object.
    virtual void notifyDropSourceAction(DropSourceAction action);

    /// Connects `slot` of `object` at the back of `action`'s slots; the object must outlive this
    /// one or disconnect first.
    template <typename T>
    boost::signals2::connection
    connectDropSourceAction(DropSourceAction action,
                            SlotResult (T::*slot)(DropSourceActionSlotData), T* object)
    {
        return connect(action, slot, object);
    }

    /// Disconnects every connection `object` made to `action`.
    template <typename T>
    void disconnectDropSourceAction(DropSourceAction action,
                                    SlotResult (T::*slot)(DropSourceActionSlotData), T* object)
    {
        disconnect(action, slot, object);
    }
};
