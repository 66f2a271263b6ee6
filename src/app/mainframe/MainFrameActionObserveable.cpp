/*
 * Raises main window actions through the inherited registry, whose slots finish before the call
 * returns.
 */
#include "app/mainframe/MainFrameActionObserveable.h"

MainFrameActionObserveable::MainFrameActionObserveable()
    : RegistryActionObserveable<MainFrameAction, MainFrameActionSlotData>(4)
{
}

MainFrameActionObserveable::~MainFrameActionObserveable() = default;

void MainFrameActionObserveable::notifyMainFrameAction(MainFrameAction action)
{
    // The pointer lets slots query the sender.
    notify(action, MainFrameActionSlotData{this});
}
