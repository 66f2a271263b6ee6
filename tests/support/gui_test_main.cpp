// Main of the test programs that need a display: starts the GUI library without entering its
// main loop, so tests can create windows and pump events themselves.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/msgout.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {
class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};
}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        // Listing needs no display: CTest lists every suite before it runs any.
        return RUN_ALL_TESTS();
    }
    // Under a loaded virtual display the first connection attempt occasionally fails; a few
    // tries separate that from a missing display.
    bool started = false;
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        if (attempt > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
        }
        wxApp::SetInstance(new TestApp());
        started = wxEntryStart(argc, argv);
    }
    if (!started) {
        std::fprintf(stderr, "The GUI library could not start (is a display available?)\n");
        return 2;
    }
    // Messages and failed assertions go to stderr: a modal box would wait forever under the
    // virtual display.
    delete wxMessageOutput::Set(new wxMessageOutputStderr);
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                          const wxString& cond, const wxString& msg) {
        std::fprintf(stderr, "wx assertion \"%s\" failed in %s (%s:%d): %s\n",
                     static_cast<const char*>(cond.utf8_str()),
                     static_cast<const char*>(func.utf8_str()),
                     static_cast<const char*>(file.utf8_str()), line,
                     static_cast<const char*>(msg.utf8_str()));
    });
    if (!wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "The test application did not initialise\n");
        return 2;
    }
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
