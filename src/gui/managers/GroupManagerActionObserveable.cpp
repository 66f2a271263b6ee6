/*
 * Passes announcements to the inherited `notify` and reduces its result to a bool.
 */
#include "gui/managers/GroupManagerActionObserveable.h"

GroupManagerActionObserveable::GroupManagerActionObserveable()
    : RegistryActionObserveable<GroupManagerAction, GroupManagerActionSlotData>(4)
{
}

GroupManagerActionObserveable::~GroupManagerActionObserveable() = default;

bool GroupManagerActionObserveable::notifyGroupManagerAction(GroupManagerAction action)
{
    // Slots get a raw pointer, so this object must outlive the call.
    return notify(action, GroupManagerActionSlotData{this}) == SlotResult::NEXT_SLOT;
}
