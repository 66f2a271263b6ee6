#include "FitLanguage.h"

#include "FitCheck.h"

#include "crash/CrashGuard.h"
#include "gui/controls/ControlsTestSupport.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"

namespace fitcheck {

void useRunLanguage()
{
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    controlstest::logToStderr();
    controlstest::useDefaultHotkeys();
    static TempDir settings;
    Inits::setMainPrefs(wxString::FromUTF8(settings.path().string()) + "/");
    // Saving a project notes it in the crash guard's lock file: keep that out of the work folder.
    CrashGuard::getInstance()->setPath((settings.path() / "locks").string());
    mainPrefs->ChangePref(PREFID_LANGUAGE, wxString::FromUTF8(FitRun::get().language));
    Inits::setLanguage();
}

}  // namespace fitcheck
