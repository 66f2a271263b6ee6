/*
 * Sends each panel action to the slots connected for it, passing this object as source, and turns
 * their joint result into a bool.
 */
#include "gui/managers/AIDialogManagerActionObserveable.h"

AIDialogManagerActionObserveable::AIDialogManagerActionObserveable()
    : RegistryActionObserveable<AIDialogManagerAction, AIDialogManagerActionSlotData>(4)
{
}

AIDialogManagerActionObserveable::~AIDialogManagerActionObserveable() = default;

bool AIDialogManagerActionObserveable::notifyAIDialogManagerAction(AIDialogManagerAction action)
{
    return notify(action, AIDialogManagerActionSlotData{this}) == SlotResult::NEXT_SLOT;
}
