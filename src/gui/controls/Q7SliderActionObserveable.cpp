/*
 * Backs the slider notifications with a signal registry and hands each slot a pointer to the
 * notifying object.
 */
#include "gui/controls/Q7SliderActionObserveable.h"

Q7SliderActionObserveable::Q7SliderActionObserveable()
    : RegistryActionObserveable<Q7SliderAction, Q7SliderActionSlotData>(3)
{
}

Q7SliderActionObserveable::~Q7SliderActionObserveable() = default;

void Q7SliderActionObserveable::notifyQ7SliderAction(Q7SliderAction action)
{
    notify(action, Q7SliderActionSlotData{this});
}
