#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class SwitchActionObserveable;

/// The argument of every switch slot: the switch that notifies.
struct SwitchActionSlotData {
    SwitchActionObserveable* source = nullptr;
};

/// The notifications of a two-sided switch, one signal per `SwitchAction`: `LEFT` or `RIGHT`
/// after a click on that side (also when it was already selected), `MIDDLE` after a click on the
/// switch outside both sides. Slots run synchronously, in connection order, on the main thread.
class SwitchActionObserveable
    : public RegistryActionObserveable<SwitchAction, SwitchActionSlotData> {
public:
    SwitchActionObserveable();
    ~SwitchActionObserveable() override;

    /// Runs the slots of `action` with slot data pointing to this object.
    virtual void notifySwitchAction(SwitchAction action);

    /// Connects `slot` of `object` at the back of `action`'s slots; the object must outlive this
    /// one or disconnect first.
    template <typename T>
    boost::signals2::connection
    connectSwitchAction(SwitchAction action, SlotResult (T::*slot)(SwitchActionSlotData), T* object)
    {
        return connect(action, slot, object);
    }
};
