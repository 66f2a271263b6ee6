/*
 * Sends a media bar's actions to the slots connected to them, handing each slot the notifying bar
 * as argument.
 */
#include "gui/player/MediaBarActionObserveable.h"

MediaBarActionObserveable::MediaBarActionObserveable()
    : RegistryActionObserveable<MediaBarAction, MediaBarActionSlotData>(7)
{
}

MediaBarActionObserveable::~MediaBarActionObserveable() = default;

void MediaBarActionObserveable::notifyMediaBarAction(MediaBarAction action)
{
    notify(action, MediaBarActionSlotData{this});
}
