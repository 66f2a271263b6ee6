#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class MediaBarActionObserveable;

/// The argument of every media bar slot: the bar that notifies.
struct MediaBarActionSlotData {
    MediaBarActionObserveable* source = nullptr;
};

/// The notifications of a media bar, one signal per `MediaBarAction`; slots run synchronously
/// on the main thread in connection order.
class MediaBarActionObserveable
    : public RegistryActionObserveable<MediaBarAction, MediaBarActionSlotData> {
public:
    MediaBarActionObserveable();
    ~MediaBarActionObserveable() override;

    virtual void notifyMediaBarAction(MediaBarAction action);

    template <typename T>
    boost::signals2::connection connectMediaBarAction(MediaBarAction action,
                                                      SlotResult (T::*slot)(MediaBarActionSlotData),
                                                      T* object)
    {
        return connect(action, slot, object);
    }
    template <typename T>
    void disconnectMediaBarAction(MediaBarAction action,
                                  SlotResult (T::*slot)(MediaBarActionSlotData), T* object)
    {
        disconnect(action, slot, object);
    }
};
