/*
 * Adds two mode hooks to a copy of the hook record and stores it back, so hooks set earlier
 * survive; the mode switch is fetched when a hook runs, not here.
 */
#include "RegisterGlobalModes.h"

#include "app/AppHooks.h"
#include "gui/frame/GlobalSwitch.h"

#include <utility>

void registerGlobalModes()
{
    AppHooks hooks = AppHooks::get();
    hooks.enableModes = [](bool analysisEnabled) {
        GlobalSwitch* modes = GlobalSwitch::getInstance();
        modes->enabledMode(GlobalMode::TRANSCRIPTION);
        if (analysisEnabled) {
            modes->enabledMode(GlobalMode::ANALYSIS);
        }
    };
    hooks.setGlobalMode = [](int mode) {
        GlobalSwitch::getInstance()->setMode(static_cast<GlobalMode>(mode));
    };
    AppHooks::set(std::move(hooks));
}
