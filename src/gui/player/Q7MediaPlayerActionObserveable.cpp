/*
 * Passes a player action on to the slots connected for it, with the notifying object itself as the
 * source they receive.
 */
#include "gui/player/Q7MediaPlayerActionObserveable.h"

Q7MediaPlayerActionObserveable::Q7MediaPlayerActionObserveable()
    : RegistryActionObserveable<Q7MediaPlayerAction, Q7MediaPlayerActionSlotData>(10)
{
}

Q7MediaPlayerActionObserveable::~Q7MediaPlayerActionObserveable() = default;

void Q7MediaPlayerActionObserveable::notifyQ7MediaPlayerAction(Q7MediaPlayerAction action)
{
    notify(action, Q7MediaPlayerActionSlotData{this});
}
