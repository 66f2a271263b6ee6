/*
 * Sets up the signal table for the text list's announcements and sends each one with the
 * announcing object as its argument.
 */
#include "gui/managers/TextManagerActionObserveable.h"

TextManagerActionObserveable::TextManagerActionObserveable()
    : RegistryActionObserveable<TextManagerAction, TextManagerActionSlotData>(6)
{
}

TextManagerActionObserveable::~TextManagerActionObserveable() = default;

void TextManagerActionObserveable::notifyTextManagerAction(TextManagerAction action)
{
    notify(action, TextManagerActionSlotData{this});
}
