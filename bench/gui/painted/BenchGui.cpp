/*
 * Brings up wxWidgets for the benchmarks on the first call; later calls only check the stored
 * result. A failed start ends the process with exit code 2.
 */
#include "BenchGui.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>

namespace {

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

void ensureGui()
{
    static const bool started = [] {
        // Static because wxWidgets keeps using the arguments after this lambda returns.
        static int argc = 1;
        static char name[] = "q7_painted_bench";
        static char* argv[] = {name, nullptr};
        // The final 0 keeps a value already set in the environment.
        setenv("NO_AT_BRIDGE", "1", 0);
        setenv("GSETTINGS_BACKEND", "memory", 0);
        setenv("GDK_GL", "disable", 0);
        wxApp::SetInstance(new BenchApp());
        if (!wxEntryStart(argc, argv)) {
            return false;
        }
        // Log lines go to the terminal: a message box would wait for a click.
        delete wxLog::SetActiveTarget(new wxLogStderr());
        return wxTheApp->CallOnInit();
    }();
    if (!started) {
        std::fprintf(stderr, "The GUI library could not start (run under xvfb-run)\n");
        std::exit(2);
    }
}
