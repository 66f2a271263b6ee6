// The q7 program: hands its arguments to the GUI library, which creates the application object,
// starts it and runs the event loop.
#include "app/CommandLine.h"
#include "app/Q7App.h"
#include "app/startup/RegisterUserInterface.h"
#include "utils/LeakCheck.h"

#include <wx/init.h>

#include <cstdio>

wxIMPLEMENT_APP_NO_MAIN(Q7App);

int main(int argc, char** argv)
{
    // Help needs no display: it is answered before the toolkit starts.
    if (const auto help = CommandLineCheck::helpBeforeToolkit(argc, argv)) {
        std::fputs(help->c_str(), stdout);
        return CommandLineCheck::EXIT_HELP;
    }
    registerUserInterface();
    const int result = wxEntry(argc, argv);
    checkForLeaksNow();
    return result;
}
