/*
 * Sends each canvas action to its slots, passing a pointer to the notifying object as slot data.
 */
#include "gui/painted/Q7CanvasActionObserveable.h"

Q7CanvasActionObserveable::Q7CanvasActionObserveable()
    : RegistryActionObserveable<Q7CanvasAction, Q7CanvasActionSlotData>(12)
{
}

Q7CanvasActionObserveable::~Q7CanvasActionObserveable() = default;

void Q7CanvasActionObserveable::notifyQ7CanvasAction(Q7CanvasAction action)
{
    notify(action, Q7CanvasActionSlotData{this});
}
