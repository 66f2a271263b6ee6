#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class Q7CanvasActionObserveable;

/// The argument of every canvas slot: the canvas part that notifies. A slot asks the canvas
/// itself for what it needs (click scope, hovered scopes, recommended scroll position).
struct Q7CanvasActionSlotData {
    Q7CanvasActionObserveable* source = nullptr;
};

/// The notifications of a painted canvas: one signal per `Q7CanvasAction` value. Slots run in
/// connection order, synchronously, on the main thread.
class Q7CanvasActionObserveable
    : public RegistryActionObserveable<Q7CanvasAction, Q7CanvasActionSlotData> {
public:
    Q7CanvasActionObserveable();
    ~Q7CanvasActionObserveable() override;

    /// Runs the slots of `action` with slot data pointing to this object.
    virtual void notifyQ7CanvasAction(Q7CanvasAction action);

    /// Connects `slot` of `object` at the back of `action`'s slots; the object must outlive this
    /// one or disconnect first.
    template <typename T>
    boost::signals2::connection connectQ7CanvasAction(Q7CanvasAction action,
                                                      SlotResult (T::*slot)(Q7CanvasActionSlotData),
                                                      T* object)
    {
        return connect(action, slot, object);
    }
};
