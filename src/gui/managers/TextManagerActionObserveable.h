#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class TextManagerActionObserveable;

/// The argument of every text list slot: the panel's signal object.
struct TextManagerActionSlotData {
    TextManagerActionObserveable* source = nullptr;
};

/// The announcements of the text list panel: one signal per `TextManagerAction` value. Slots
/// run in connection order, synchronously, on the main thread.
class TextManagerActionObserveable
    : public RegistryActionObserveable<TextManagerAction, TextManagerActionSlotData> {
public:
    TextManagerActionObserveable();
    ~TextManagerActionObserveable() override;

    void notifyTextManagerAction(TextManagerAction action);

    /// Connects `slot` of `object` at the back of `action`'s slots; the object must outlive this
    /// one or disconnect first.
    template <typename T>
    boost::signals2::connection
    connectTextManagerAction(TextManagerAction action,
                             SlotResult (T::*slot)(TextManagerActionSlotData), T* object)
    {
        return connect(action, slot, object);
    }
    template <typename T>
    void disconnectTextManagerAction(TextManagerAction action,
                                     SlotResult (T::*slot)(TextManagerActionSlotData), T* object)
    {
        disconnect(action, slot, object);
    }
};
