#include "gui/utils/InstallGuiKit.h"

#include "gui/hotkeys/GlobalHotkeys.h"
#include "settings/GlobalHotkeyPlatform.h"

void installGuiKit()
{
    GlobalHotkeyPlatform::set(GlobalHotkeys::createPlatform());
}
