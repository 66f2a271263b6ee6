/*
 * Passes a button action to the slots connected for it, handing them the notifying object itself
 * as source.
 */
#include "gui/controls/Q7ButtonActionObserveable.h"

Q7ButtonActionObserveable::Q7ButtonActionObserveable()
    : RegistryActionObserveable<Q7ButtonAction, Q7ButtonActionSlotData>(2)
{
}

Q7ButtonActionObserveable::~Q7ButtonActionObserveable() = default;

void Q7ButtonActionObserveable::notifyQ7ButtonAction(Q7ButtonAction action)
{
    notify(action, Q7ButtonActionSlotData{this});
}
