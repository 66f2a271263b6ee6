/*
 * Sends edit dialog actions through the generic registry observeable, passing the notifying object
 * along so that a slot can tell its sender.
 */
#include "gui/managers/AIDialogEditDlgActionObserveable.h"

AIDialogEditDlgActionObserveable::AIDialogEditDlgActionObserveable()
    : RegistryActionObserveable<AIDialogEditDlgAction, AIDialogEditDlgActionSlotData>(1)
{
}

AIDialogEditDlgActionObserveable::~AIDialogEditDlgActionObserveable() = default;

void AIDialogEditDlgActionObserveable::notifyAIDialogEditDlgAction(AIDialogEditDlgAction action)
{
    notify(action, AIDialogEditDlgActionSlotData{this});
}
