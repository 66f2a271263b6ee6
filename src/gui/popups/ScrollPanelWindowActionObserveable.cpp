/*
 * Turns a scroll action into a registry notification whose slots receive this object as the
 * source, so one slot can serve several windows.
 */
#include "gui/popups/ScrollPanelWindowActionObserveable.h"

ScrollPanelWindowActionObserveable::ScrollPanelWindowActionObserveable()
    : RegistryActionObserveable<ScrollPanelWindowAction, ScrollPanelWindowActionSlotData>(1)
{
}

ScrollPanelWindowActionObserveable::~ScrollPanelWindowActionObserveable() = default;

void ScrollPanelWindowActionObserveable::notifyScrollPanelWindowAction(
    ScrollPanelWindowAction action)
{
    notify(action, ScrollPanelWindowActionSlotData{this});
}
