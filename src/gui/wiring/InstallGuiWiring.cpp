#include "gui/wiring/InstallGuiWiring.h"

#include "gui/player/MediaPlayerRegistry.h"
#include "gui/wiring/PlayerSyncController.h"

void installGuiWiring()
{
    MediaPlayerRegistry::set(&PlayerSyncController::getInstance());
}
