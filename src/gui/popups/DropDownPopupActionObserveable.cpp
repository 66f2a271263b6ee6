/*
 * Forwards a popup's selection actions to the slots connected for them, handing over the notifying
 * object itself as the source.
 */
#include "gui/popups/DropDownPopupActionObserveable.h"

DropDownPopupActionObserveable::DropDownPopupActionObserveable()
    : RegistryActionObserveable<DropDownPopupAction, DropDownPopupActionSlotData>(2)
{
}

DropDownPopupActionObserveable::~DropDownPopupActionObserveable() = default;

void DropDownPopupActionObserveable::notifyDropDownPopupAction(DropDownPopupAction action)
{
    notify(action, DropDownPopupActionSlotData{this});
}
