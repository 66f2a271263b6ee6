// Main of the test programs that need a display: starts the GUI library without entering its
// main loop, so tests can create windows and pump events themselves.
#include "support/DisplayHold.h"
#include "support/InstallTestedLibraries.h"
#include "support/SanitizerOptions.h"

#include <clocale>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/msgout.h>

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {
// What the program is doing, for the hang report.
const char* volatile stage = "starting";

// A test that hangs is killed by CTest without a word; shortly before that, this reports where
// the main thread waits, which tells a hang in the toolkit's start or end from one in a test.
void reportHang(int)
{
    const char header[] = "\nThe test program has not finished; stage: ";
    (void)!write(STDERR_FILENO, header, sizeof header - 1);
    const char* text = stage;
    (void)!write(STDERR_FILENO, text, std::strlen(text));
    (void)!write(STDERR_FILENO, "\n", 1);
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
}

void armHangReport()
{
    constexpr unsigned secondsBeforeReport = 280;  // CTest kills a GUI suite after 300 s
    struct sigaction action {};
    action.sa_handler = reportHang;
    // A whole program run by hand outlasts the report: the test that is waiting in a system call
    // then (a child's end, a pipe) goes on waiting rather than failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &action, nullptr);
    alarm(secondsBeforeReport);
}

// A run over several virtual displays (see scripts/test) hands each test program one display
// as a CTest resource: "id:<display number>,slots:<n>" in CTEST_RESOURCE_GROUP_<i>_DISPLAYS.
// Programs the tests start inherit it.
void useAllocatedDisplay()
{
    const char* count = std::getenv("CTEST_RESOURCE_GROUP_COUNT");
    if (count == nullptr) {
        return;
    }
    for (int group = 0; group < std::atoi(count); ++group) {
        const std::string name = "CTEST_RESOURCE_GROUP_" + std::to_string(group) + "_DISPLAYS";
        const char* allocation = std::getenv(name.c_str());
        if (allocation == nullptr || std::strncmp(allocation, "id:", 3) != 0) {
            continue;
        }
        const std::string_view rest(allocation + 3);
        std::string display(1, ':');
        display.append(rest.substr(0, rest.find(',')));
        setenv("DISPLAY", display.c_str(), 1);
        return;
    }
}

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};
}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    exportSanitizerOptions();
    if (GTEST_FLAG_GET(list_tests)) {
        // Listing needs no display: CTest lists every suite before it runs any.
        return RUN_ALL_TESTS();
    }
    armHangReport();
    useAllocatedDisplay();
    // No accessibility bus and no settings daemon: the toolkit's start must not wait on
    // services a virtual display lacks.
    setenv("NO_AT_BRIDGE", "1", 0);
    setenv("GSETTINGS_BACKEND", "memory", 0);
    // Without a session bus address, the D-Bus libraries (asked by the media player's audio
    // output) start a bus through dbus-launch: that forks the threaded test program, and a child
    // forked while another thread holds the sanitizer's allocator lock never gets to its exec.
    // An address that leads nowhere fails at once, as no bus does. Tests that need a bus make
    // their own.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/q7-test-session-bus", 0);
    // Windows are drawn with cairo alone; probing OpenGL at the display's start loads the
    // software renderer, which costs most of a test program's start.
    setenv("GDK_GL", "disable", 0);
    // Log messages go to stderr from the start: a failed connection attempt logs an error, and
    // the toolkit's own log target would show it in a modal box once the display answers.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    // The display accepts clients before any suite starts (scripts/test waits for it), but it
    // resets whenever its last client leaves: the hold waits out a reset and keeps the display
    // from the next one until the toolkit is connected.
    wxApp::SetInstance(new TestApp());
    const bool started = [&] {
        const DisplayHold hold;
        return wxEntryStart(argc, argv);
    }();
    if (!started) {
        std::fprintf(stderr, "The GUI library could not start (is a display available?)\n");
        return 2;
    }
    // Messages, log lines and failed assertions go to stderr: a modal box would wait forever
    // under the virtual display. The toolkit's start drops the log target set above, so it is
    // set again here.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    delete wxMessageOutput::Set(new wxMessageOutputStderr);
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                          const wxString& cond, const wxString& msg) {
        std::fprintf(stderr, "wx assertion \"%s\" failed in %s (%s:%d): %s\n",
                     static_cast<const char*>(cond.utf8_str()),
                     static_cast<const char*>(func.utf8_str()),
                     static_cast<const char*>(file.utf8_str()), line,
                     static_cast<const char*>(msg.utf8_str()));
    });
    stage = "initialising the application object";
    if (!wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "The test application did not initialise\n");
        return 2;
    }
    stage = "installing the libraries' hooks";
    // As the application does before its main window: libmpv refuses any other numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    installTestedLibraries();
    stage = "running tests";
    const int result = RUN_ALL_TESTS();
    stage = "cleaning up";
    wxTheApp->OnExit();
    wxEntryCleanup();
    checkForLeaksNow();
    return result;
}
