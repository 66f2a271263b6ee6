/*
 * Makes the command registry's controller the shared project element controller and adds a hook
 * that fetches the test hotkey controller only when called.
 */
#include "RegisterWiring.h"

#include "app/AppHooks.h"
#include "app/mainframe/TestHotkeyController.h"
#include "controllers/wiring/CommandRegistryProjectController.h"

#include <utility>

void registerWiring()
{
    CustomProjectElementController::setInstance(CommandRegistryProjectController::getInstance());
    AppHooks hooks = AppHooks::get();
    hooks.createTestHotkeyController = [] { TestHotkeyController::getInstance(); };
    AppHooks::set(std::move(hooks));
}
