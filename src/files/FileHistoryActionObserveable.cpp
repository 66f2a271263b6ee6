/*
 * Announces an action of the recent-files list by running its connected slots, handing them the
 * notifying object as their source.
 */
#include "files/FileHistoryActionObserveable.h"

FileHistoryActionObserveable::FileHistoryActionObserveable()
    : RegistryActionObserveable<FileHistoryAction, FileHistoryActionSlotData>(1)
{
}

FileHistoryActionObserveable::~FileHistoryActionObserveable() = default;

void FileHistoryActionObserveable::notifyFileHistoryAction(FileHistoryAction action)
{
    notify(action, FileHistoryActionSlotData{this});
}
