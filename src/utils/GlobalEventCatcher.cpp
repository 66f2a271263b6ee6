/*
 * Ends a catcher's registrations for all event types with its lifetime.
 */
#include "utils/GlobalEventCatcher.h"

#include "utils/GlobalEventManager.h"

GlobalEventCatcher::~GlobalEventCatcher()
{
    GlobalEventManager::deregisterCatcher(this);
}
