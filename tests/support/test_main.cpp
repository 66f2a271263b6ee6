// Main of the headless test programs: initialises wxBase (string conversions, the event loop
// classes) and the hooks between the linked libraries once for the whole run.
#include "support/InstallTestedLibraries.h"
#include "support/SanitizerOptions.h"

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <wx/init.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    exportSanitizerOptions();
    // No bus started through dbus-launch, which forks the threaded program (see the window
    // tests' main).
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/q7-test-session-bus", 0);
    int result = 0;
    {
        wxInitializer wx;
        if (!wx.IsOk()) {
            return 2;
        }
        // As the application does before its main window: libmpv refuses any other numeric
        // locale.
        std::setlocale(LC_NUMERIC, "C");
        installTestedLibraries();
        result = RUN_ALL_TESTS();
    }
    checkForLeaksNow();
    return result;
}
