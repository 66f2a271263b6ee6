/*
 * Announces drag-and-drop actions to the connected slots, passing this object along as the source.
 */
#include "gui/dnd/DnDActionObserveable.h"

DnDActionObserveable::DnDActionObserveable()
    : RegistryActionObserveable<DnDAction, DnDActionSlotData>(2)
{
}

DnDActionObserveable::~DnDActionObserveable() = default;

void DnDActionObserveable::notifyDnDAction(DnDAction action)
{
    notify(action, DnDActionSlotData{this});
}
