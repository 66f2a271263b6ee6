/*
 * Runs the slots connected to one action, handing each this object as the source so that a slot
 * can tell who notified it.
 */
#include "gui/dnd/DragElementUpdaterActionObserveable.h"

DragElementUpdaterActionObserveable::DragElementUpdaterActionObserveable()
    : RegistryActionObserveable<DragElementUpdaterAction, DragElementUpdaterActionSlotData>(1)
{
}

DragElementUpdaterActionObserveable::~DragElementUpdaterActionObserveable() = default;

void DragElementUpdaterActionObserveable::notifyDragElementUpdaterAction(
    DragElementUpdaterAction action)
{
    notify(action, DragElementUpdaterActionSlotData{this});
}
