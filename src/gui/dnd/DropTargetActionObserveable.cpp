/*
 * Passes each drop target action on to its connected slots, with the notifying object as the slot
 * argument.
 */
#include "gui/dnd/DropTargetActionObserveable.h"

DropTargetActionObserveable::DropTargetActionObserveable()
    : RegistryActionObserveable<DropTargetAction, DropTargetActionSlotData>(6)
{
}

DropTargetActionObserveable::~DropTargetActionObserveable() = default;

void DropTargetActionObserveable::notifyDropTargetAction(DropTargetAction action)
{
    notify(action, DropTargetActionSlotData{this});
}
