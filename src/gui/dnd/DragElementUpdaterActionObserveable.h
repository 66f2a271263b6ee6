#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class DragElementUpdaterActionObserveable;

/// The argument of every `DragElementUpdaterAction` slot: the object that notifies.
struct DragElementUpdaterActionSlotData {
    DragElementUpdaterActionObserveable* source = nullptr;
};

/// One signal per `DragElementUpdaterAction` value. Slots run in connection order, synchronously,
/// on the main thread.
class DragElementUpdaterActionObserveable
    : public RegistryActionObserveable<DragElementUpdaterAction, DragElementUpdaterActionSlotData> {
public:
    DragElementUpdaterActionObserveable();
    ~DragElementUpdaterActionObserveable() override;

    /// Runs the slots of `action` with slot data pointing to this object.
    virtual void notifyDragElementUpdaterAction(DragElementUpdaterAction action);

    /// Connects `slot` of `object` at the back of `action`'s slots; the object must outlive this
    /// one or disconnect first.
    template <typename T>
    boost::signals2::connection
    connectDragElementUpdaterAction(DragElementUpdaterAction action,
                                    SlotResult (T::*slot)(DragElementUpdaterActionSlotData),
                                    T* object)
    {
        return connect(action, slot, object);
    }

    /// Disconnects every connection `object` made to `action`.
    template <typename T>
    void disconnectDragElementUpdaterAction(DragElementUpdaterAction action,
                                            SlotResult (T::*slot)(DragElementUpdaterActionSlotData),
                                            T* object)
    {
        disconnect(action, slot, object);
    }
};
