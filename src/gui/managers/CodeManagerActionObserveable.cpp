/*
 * Gives each code panel action its own signal and passes the panel's signal object to the slots on
 * every announcement.
 */
#include "gui/managers/CodeManagerActionObserveable.h"

CodeManagerActionObserveable::CodeManagerActionObserveable()
    : RegistryActionObserveable<CodeManagerAction, CodeManagerActionSlotData>(4)
{
}

CodeManagerActionObserveable::~CodeManagerActionObserveable() = default;

void CodeManagerActionObserveable::notifyCodeManagerAction(CodeManagerAction action)
{
    notify(action, CodeManagerActionSlotData{this});
}
