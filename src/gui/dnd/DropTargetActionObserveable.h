#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class DropTargetActionObserveable;

/// The argument of every `DropTargetAction` slot: the object that notifies.
struct DropTargetActionSlotData {
    DropTargetActionObserveable* source = nullptr;
};

/// One signal per `DropTargetAction` value. Slots run in connection order, synchronously, on the
/// main thread.
class DropTargetActionObserveable
    : public RegistryActionObserveable<DropTargetAction, DropTargetActionSlotData> {
public:
    DropTargetActionObserveable();
    ~DropTargetActionObserveable() override;

    /// Runs the slots of `action` with slot data pointing to this object.
    virtual void notifyDropTargetAction(DropTargetAction action);

    /// Connects `slot` of `object` at the back of `action`'s slots; the object must outlive this
    /// one or disconnect first.
    template <typename T>
    boost::signals2::connection
    connectDropTargetAction(DropTargetAction action,
                            SlotResult (T::*slot)(DropTargetActionSlotData), T* object)
    {
        return connect(action, slot, object);
    }

    /// Disconnects every connection `object` made to `action`.
    template <typename T>
    void disconnectDropTargetAction(DropTargetAction action,
                                    SlotResult (T::*slot)(DropTargetActionSlotData), T* object)
    {
        disconnect(action, slot, object);
    }
};
