/*
 * Runs the slots connected to a tool bar action, handing them this object as the source to read
 * state from.
 */
#include "gui/toolbar/ToolBarActionObserveable.h"

ToolBarActionObserveable::ToolBarActionObserveable()
    : RegistryActionObserveable<ToolBarAction, ToolBarActionSlotData>(4)
{
}

ToolBarActionObserveable::~ToolBarActionObserveable() = default;

void ToolBarActionObserveable::notifyToolBarAction(ToolBarAction action)
{
    notify(action, ToolBarActionSlotData{this});
}
