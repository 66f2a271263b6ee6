/*
 * Runs the slots connected to one drag action, handing each the notifying object so that a slot
 * can tell its source.
 */
#include "gui/draw/ExtendedMouseActionObserveable.h"

ExtendedMouseActionObserveable::ExtendedMouseActionObserveable()
    : RegistryActionObserveable<ExtendedMouseAction, ExtendedMouseActionSlotData>(3)
{
}

ExtendedMouseActionObserveable::~ExtendedMouseActionObserveable() = default;

void ExtendedMouseActionObserveable::notifyExtendedMouseAction(ExtendedMouseAction action)
{
    notify(action, ExtendedMouseActionSlotData{this});
}
