#include "gui/utils/InstallGuiKit.h"

#include "gui/hotkeys/GlobalHotkeys.h"
#include "settings/GlobalHotkeyPlatform.h"

#include <wx/event.h>

void installGuiKit()
{
    GlobalHotkeyPlatform::set(GlobalHotkeys::createPlatform());
    // Every wake-up of the main loop (a timer, the caret's blink) otherwise sends an idle and an
    // update event to each of the program's hundreds of windows, which kept an idle program busy.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
}
