/*
 * Sends a failure message to the registered handler, or logs it as a warning while none is set.
 * The remembered preference is tested before either, so it silences the log as well.
 */
#include "MessageNotifier.h"

#include "settings/PreferenceManager.h"

#include <utility>
#include <wx/log.h>

namespace {

// A function-local static is built on first use, so a call during another file's static
// initialisation finds it ready.
MessageNotifier::Handler& handler()
{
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

MessageNotifier::Handler MessageNotifier::setHandler(Handler newHandler)
{
    return std::exchange(handler(), std::move(newHandler));
}
