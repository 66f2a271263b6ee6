/*
 * Shows a message through the one installed handler, or logs it as a wxWidgets warning while none
 * is set; a true preference under `rememberKey` drops it first.
 */
#include "MessageNotifier.h"

#include "settings/PreferenceManager.h"

#include <wx/log.h>

namespace {

MessageNotifier::Handler& handler()
{
    // Built on first call, so setHandler also works during static initialisation elsewhere.
    static MessageNotifier::Handler instance;
    return instance;
}

}  // namespace

void MessageNotifier::notify(wxWindow* parent, const wxString& message, const wxString& rememberKey)
{
    if (!rememberKey.empty() && mainPrefs != nullptr && mainPrefs->GetPrefBool(rememberKey)) {
        return;
    }
    if (handler()) {
        handler()(parent, message, rememberKey);
        return;
    }
    wxLogWarning("%s", message);
}

void MessageNotifier::notify(const wxString& message, const wxString& rememberKey)
{
    notify(nullptr, message, rememberKey);
}

void MessageNotifier::setHandler(Handler newHandler)
{
    handler() = std::move(newHandler);
}
