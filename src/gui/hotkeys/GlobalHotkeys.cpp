/*
 * Defines the hotkey event type and picks the platform layer: the X11 one where that display can
 * be opened, otherwise a fallback that reports no support and hands out empty targets but still
 * shows messages.
 */
#include "GlobalHotkeys.h"

#include "gui/hotkeys/X11HotkeyPlatform.h"
#include "gui/utils/MessageNotifier.h"
#include "settings/GlobalHotkeyPlatform.h"

#include <wx/log.h>
#include <wx/utils.h>

wxDEFINE_EVENT(Q7_EVT_HOTKEY, wxKeyEvent);

namespace {

/// Where system-wide hotkeys cannot be had (no X11 display, e.g. a Wayland session).
class UnsupportedHotkeyPlatform : public GlobalHotkeyPlatform {
public:
    bool isSupported() const override { return false; }
    std::shared_ptr<GlobalHotkeyTarget> targetOf(wxWindow* /*window*/) override { return {}; }
    void notify(const wxString& message) override { MessageNotifier::notify(message, wxString()); }
};

}  // namespace

std::unique_ptr<GlobalHotkeyPlatform> GlobalHotkeys::createPlatform()
{
    if (wxGetDisplayInfo().type == wxDisplayX11) {
        // A null result falls through to the warning and the fallback below, so the caller always
        // receives a usable object.
        if (std::unique_ptr<GlobalHotkeyPlatform> platform = X11HotkeyPlatform::open(nullptr)) {
            return platform;
        }
        wxLogWarning("Global hotkeys: the X11 display could not be opened");
    } else {
        wxLogMessage("Global hotkeys: not supported on this display");
    }
    return std::make_unique<UnsupportedHotkeyPlatform>();
}
