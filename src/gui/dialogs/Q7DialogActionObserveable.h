#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class Q7DialogActionObserveable;

/// The argument of every dialog slot: the dialog that notifies.
struct Q7DialogActionSlotData {
    Q7DialogActionObserveable* source = nullptr;
};

/// The notifications of a dialog, one signal per `Q7DialogAction`: `OPEN` once the dialog is
/// shown, `OK` and `CANCELLED` while it closes with 5100 and 5101 (after the matching hook), and
/// `CLOSE` last on every close, when the dialog is hidden already. Slots run synchronously in
/// connection order on the main thread.
class Q7DialogActionObserveable
    : public RegistryActionObserveable<Q7DialogAction, Q7DialogActionSlotData> {
public:
    Q7DialogActionObserveable();
    ~Q7DialogActionObserveable() override;

    /// Runs the slots of `action` with slot data pointing to this object.
    virtual void notifyQ7DialogAction(Q7DialogAction action);

    /// Connects `slot` of `object` at the back of `action`'s slots; the object must outlive this
    /// one or disconnect first.
    template <typename T>
    boost::signals2::connection connectQ7DialogAction(Q7DialogAction action,
                                                      SlotResult (T::*slot)(Q7DialogActionSlotData),
                                                      T* object)
    {
        return connect(action, slot, object);
    }
};
