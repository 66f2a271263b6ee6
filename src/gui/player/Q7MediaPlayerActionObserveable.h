#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class Q7MediaPlayerActionObserveable;

/// The argument of every media player slot: the player that notifies.
struct Q7MediaPlayerActionSlotData {
    Q7MediaPlayerActionObserveable* source = nullptr;
};

/// The notifications of a media player component, one signal per `Q7MediaPlayerAction`. Slots
/// run synchronously, in connection order, on the main thread.
class Q7MediaPlayerActionObserveable
    : public RegistryActionObserveable<Q7MediaPlayerAction, Q7MediaPlayerActionSlotData> {
public:
    Q7MediaPlayerActionObserveable();
    ~Q7MediaPlayerActionObserveable() override;

    virtual void notifyQ7MediaPlayerAction(Q7MediaPlayerAction action);

    /// Connects `slot` of `object` at the back of `action`'s slots; the object must outlive this
    /// one or disconnect first.
    template <typename T>
    boost::signals2::connection
    connectQ7MediaPlayerAction(Q7MediaPlayerAction action,
                               SlotResult (T::*slot)(Q7MediaPlayerActionSlotData), T* object)
    {
        return connect(action, slot, object);
    }
    template <typename T>
    void disconnectQ7MediaPlayerAction(Q7MediaPlayerAction action,
                                       SlotResult (T::*slot)(Q7MediaPlayerActionSlotData),
                                       T* object)
    {
        disconnect(action, slot, object);
    }
};
