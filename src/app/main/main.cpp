// The q7 program: hands its arguments to the GUI library, which creates the application object,
// starts it and runs the event loop.
#include "app/AssertionLog.h"
#include "app/CommandLine.h"
#include "app/Q7App.h"
#include "app/SessionBus.h"
#include "app/startup/RegisterServices.h"
#include "app/startup/RegisterUserInterface.h"
#include "utils/LeakCheck.h"

#include <wx/init.h>

#include <cstdio>
#include <string>
#include <vector>

wxIMPLEMENT_APP_NO_MAIN(Q7App);

int main(int argc, char** argv)
{
    logAssertionsInsteadOfAsking();
    // Help and a wrong command line need no display: they are answered before the toolkit
    // starts.
    if (const auto check = CommandLineCheck::beforeToolkit(argc, argv)) {
        std::fputs(check->output.c_str(), check->toStandardError ? stderr : stdout);
        return check->exitCode;
    }
    // Before any thread: it may set the environment.
    SessionBus::skipLaunchThatCannotSucceed();
    registerUserInterface();
#ifndef NDEBUG
    reportRequestsOnTheMainThread();
#endif
    // The toolkit reads copies; the process's own arguments, which every user of the machine
    // can read, lose their passwords.
    std::vector<std::string> arguments(argv, argv + argc);
    std::vector<char*> copies;
    for (std::string& argument : arguments) {
        copies.push_back(argument.data());
    }
    copies.push_back(nullptr);
    CommandLineOptions::hidePasswords(argc, argv);
    const int result = wxEntry(argc, copies.data());
    checkForLeaksNow();
    return result;
}
