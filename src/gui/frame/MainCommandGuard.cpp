/*
 * Runs a command inside a catch-all and turns any exception into a log entry, a status message and
 * the result false.
 */
#include "gui/frame/MainCommandGuard.h"

#include "gui/frame/StatusController.h"
#include "settings/PreferenceManager.h"

#include <wx/log.h>

#include <exception>

namespace {

void reportFailure()
{
    // Without language preferences the text is empty, so reporting a failure does not itself
    // depend on them being loaded.
    const wxString text =
        languagePrefs != nullptr ? languagePrefs->GetPref("COMMAND_FAILED_STATUS") : wxString();
    StatusController::getInstance()->setErrorText(text);
}

}  // namespace

bool runMainCommand(const char* name, const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const std::exception& e) {
        wxLogError("%s failed with exception: %s", name, e.what());
    } catch (...) {
        wxLogError("%s failed with unknown exception", name);
    }
    reportFailure();
    return false;
}
