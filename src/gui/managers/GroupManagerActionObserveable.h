#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

class GroupManagerActionObserveable;

/// The argument of every slot of the groups panel: the panel's signal object.
struct GroupManagerActionSlotData {
    GroupManagerActionObserveable* source = nullptr;
};

/// The announcements of the groups panel: one signal per `GroupManagerAction` value. Slots run in
/// connection order, synchronously, on the main thread.
class GroupManagerActionObserveable
    : public RegistryActionObserveable<GroupManagerAction, GroupManagerActionSlotData> {
public:
    GroupManagerActionObserveable();
    ~GroupManagerActionObserveable() override;

    /// Whether the slots let the announcement run to its end (NEXT_SLOT).
    bool notifyGroupManagerAction(GroupManagerAction action);

    template <typename T>
    boost::signals2::connection
    connectGroupManagerAction(GroupManagerAction action,
                              SlotResult (T::*slot)(GroupManagerActionSlotData), T* object)
    {
        return connect(action, slot, object);
    }
    template <typename T>
    void disconnectGroupManagerAction(GroupManagerAction action,
                                      SlotResult (T::*slot)(GroupManagerActionSlotData), T* object)
    {
        disconnect(action, slot, object);
    }
};
