/*
 * Sends a switch's notifications through the shared registry, with this object as the source of
 * each one.
 */
#include "gui/controls/SwitchActionObserveable.h"

SwitchActionObserveable::SwitchActionObserveable()
    : RegistryActionObserveable<SwitchAction, SwitchActionSlotData>(3)
{
}

SwitchActionObserveable::~SwitchActionObserveable() = default;

void SwitchActionObserveable::notifySwitchAction(SwitchAction action)
{
    notify(action, SwitchActionSlotData{this});
}
