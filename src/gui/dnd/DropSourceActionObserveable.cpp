/*
 * Passes each drop source action on to its connected slots, with the notifying object as the slot
 * argument.
 */
#include "gui/dnd/DropSourceActionObserveable.h"

DropSourceActionObserveable::DropSourceActionObserveable()
    : RegistryActionObserveable<DropSourceAction, DropSourceActionSlotData>(3)
{
}

DropSourceActionObserveable::~DropSourceActionObserveable() = default;

void DropSourceActionObserveable::notifyDropSourceAction(DropSourceAction action)
{
    notify(action, DropSourceActionSlotData{this});
}
