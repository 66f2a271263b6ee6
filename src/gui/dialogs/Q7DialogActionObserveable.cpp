/*
 * Sends a dialog's actions to the connected slots, passing the dialog itself along as the source.
 */
#include "gui/dialogs/Q7DialogActionObserveable.h"

Q7DialogActionObserveable::Q7DialogActionObserveable()
    : RegistryActionObserveable<Q7DialogAction, Q7DialogActionSlotData>(4)
{
}

Q7DialogActionObserveable::~Q7DialogActionObserveable() = default;

void Q7DialogActionObserveable::notifyQ7DialogAction(Q7DialogAction action)
{
    notify(action, Q7DialogActionSlotData{this});
}
