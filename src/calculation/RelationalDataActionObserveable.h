#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class RelationalDataActionObserveable;

/// What a table calculation hands its subscribers.
struct RelationalDataActionSlotData {
    RelationalDataActionObserveable* source = nullptr;
};

/// The signals of a table calculation, one per `RelationalDataAction`; only `CHANGED` is raised,
/// at the end of every incremental update that recalculated something.
class RelationalDataActionObserveable
    : public RegistryActionObserveable<RelationalDataAction, RelationalDataActionSlotData> {
public:
    RelationalDataActionObserveable()
        : RegistryActionObserveable<RelationalDataAction, RelationalDataActionSlotData>(3)
    {
    }

    virtual void notifyRelationalDataAction(RelationalDataAction action)
    {
        notify(action, RelationalDataActionSlotData{this});
    }

    template <typename T>
    void connectRelationalDataAction(RelationalDataAction action,
                                     SlotResult (T::*member)(RelationalDataActionSlotData),
                                     T* subscriber)
    {
        connect(action, member, subscriber);
    }
};
