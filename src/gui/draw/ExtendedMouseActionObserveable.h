#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class ExtendedMouseActionObserveable;

/// The argument of every drag slot: the object that notifies.
struct ExtendedMouseActionSlotData {
    ExtendedMouseActionObserveable* source = nullptr;
};

/// The drag notifications of a window with extended mouse events: one signal per
/// `ExtendedMouseAction` value. Slots run in connection order on the main thread.
class ExtendedMouseActionObserveable
    : public RegistryActionObserveable<ExtendedMouseAction, ExtendedMouseActionSlotData> {
public:
    ExtendedMouseActionObserveable();
    ~ExtendedMouseActionObserveable() override;

    /// Runs the slots of `action` with slot data pointing to this object.
    virtual void notifyExtendedMouseAction(ExtendedMouseAction action);

    /// Connects `slot` of `object` at the back of `action`'s slots; the object must outlive this
    /// one or disconnect first.
    template <typename T>
    boost::signals2::connection
    connectExtendedMouseAction(ExtendedMouseAction action,
                               SlotResult (T::*slot)(ExtendedMouseActionSlotData), T* object)
    {
        return connect(action, slot, object);
    }
};
