#include "gui/account/ServiceBrowser.h"

#include "gui/dialogs/MessageDlg.h"
#include "settings/PreferenceManager.h"

#include <wx/toplevel.h>
#include <wx/uri.h>
#include <wx/utils.h>

namespace {

ServiceBrowser::Launcher& installedLauncher()
{
    static ServiceBrowser::Launcher launcher;
    return launcher;
}

}  // namespace

bool ServiceBrowser::isWebAddress(const wxString& url)
{
    const wxURI uri(url.Strip(wxString::both));
    const wxString scheme = uri.GetScheme().Lower();
    return (scheme == "http" || scheme == "https") && uri.HasServer() && !uri.GetServer().empty();
}

bool ServiceBrowser::open(wxWindow* parent, const wxString& url)
{
    const Launcher& launcher = installedLauncher();
    const bool opened = launcher ? launcher(url) : wxLaunchDefaultBrowser(url, 0);
    if (!opened) {
        auto* over = parent != nullptr
                         ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(parent))
                         : nullptr;
        MessageDlg::notify(over, languageStringOrKey("BROWSER_MISSING"), wxString());
    }
    return opened;
}

ServiceBrowser::Launcher ServiceBrowser::setLauncher(Launcher launcher)
{
    Launcher previous = std::move(installedLauncher());
    installedLauncher() = std::move(launcher);
    return previous;
}
