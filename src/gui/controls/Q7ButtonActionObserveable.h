#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class Q7ButtonActionObserveable;

/// The argument of every button slot: the button that notifies.
struct Q7ButtonActionSlotData {
    Q7ButtonActionObserveable* source = nullptr;
};

/// The notifications of a button, one signal per `Q7ButtonAction`. A button notifies `PRESSED`
/// synchronously on every press, before the `wxEVT_BUTTON` it queued is handled. Slots run in
/// connection order on the main thread.
class Q7ButtonActionObserveable
    : public RegistryActionObserveable<Q7ButtonAction, Q7ButtonActionSlotData> {
public:
    Q7ButtonActionObserveable();
    ~Q7ButtonActionObserveable() override;

    /// Runs the slots of `action` with slot data pointing to this object.
    virtual void notifyQ7ButtonAction(Q7ButtonAction action);

    /// Connects `slot` of `object` at the back of `action`'s slots; the object must outlive this
    /// one or disconnect first.
    template <typename T>
    boost::signals2::connection connectQ7ButtonAction(Q7ButtonAction action,
                                                      SlotResult (T::*slot)(Q7ButtonActionSlotData),
                                                      T* object)
    {
        return connect(action, slot, object);
    }
};
