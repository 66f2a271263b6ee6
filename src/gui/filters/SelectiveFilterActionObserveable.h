#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class SelectiveFilterActionObserveable;

struct SelectiveFilterActionSlotData {
    SelectiveFilterActionObserveable* source = nullptr;
};

/// The selective filter's own request: PASSAGES_AS_CODING when the user asks to turn the shown
/// passages into codings of a new code. Synchronous, main thread only.
class SelectiveFilterActionObserveable
    : public RegistryActionObserveable<SelectiveFilterAction, SelectiveFilterActionSlotData> {
public:
    SelectiveFilterActionObserveable()
        : RegistryActionObserveable<SelectiveFilterAction, SelectiveFilterActionSlotData>(1)
    {
    }
    ~SelectiveFilterActionObserveable() override = default;

    virtual void notifySelectiveFilterAction(SelectiveFilterAction action)
    {
        notify(action, SelectiveFilterActionSlotData{this});
    }

    template <typename T>
    boost::signals2::connection
    connectSelectiveFilterAction(SelectiveFilterAction action,
                                 SlotResult (T::*slot)(SelectiveFilterActionSlotData), T* object)
    {
        return connect(action, slot, object);
    }
};
