#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class Q7SliderActionObserveable;

/// The argument of every slider slot: the slider that notifies.
struct Q7SliderActionSlotData {
    Q7SliderActionObserveable* source = nullptr;
};

/// The notifications of a slider, one signal per `Q7SliderAction`: `POSITION_CHANGED` after every
/// change of the value by the user or by code, `SLIDING_STARTED` on every drag motion and
/// `SLIDING_FINISHED` when a drag ends. Slots run synchronously, in connection order, on the
/// main thread.
class Q7SliderActionObserveable
    : public RegistryActionObserveable<Q7SliderAction, Q7SliderActionSlotData> {
public:
    Q7SliderActionObserveable();
    ~Q7SliderActionObserveable() override;

    /// Runs the slots of `action` with slot data pointing to this object.
    virtual void notifyQ7SliderAction(Q7SliderAction action);

    /// Connects `slot` of `object` at the back of `action`'s slots; the object must outlive this
    /// one or disconnect first.
    template <typename T>
    boost::signals2::connection connectQ7SliderAction(Q7SliderAction action,
                                                      SlotResult (T::*slot)(Q7SliderActionSlotData),
                                                      T* object)
    {
        return connect(action, slot, object);
    }
};
