// The copy that Ctrl+S and an autosave write, through the main window as start-up builds it, in
// a transcript of many speaker ranges: the window paints between the ranges, and the keys typed
// meanwhile reach the text once the copy is whole, in their order and without a word that they
// were ignored; the file holds the text as it was when the save began. A quit during the copy
// (SIGTERM, the window's close) ends the program once the file is written whole.
#include "app/ApplicationFilter.h"
#include "app/QuitRequest.h"
#include "app/QuitSignalWatch.h"
#include "app/userpaths/LongWorkQuitSupport.h"
#include "app/userpaths/QuitTable.h"
#include "app/userpaths/StoppedWorkSupport.h"
#include "app/userpaths/UserPathsTestSupport.h"
#include "data/ProjectRegistry.h"
#include "gui/frame/StatusCtrl.h"
#include "gui/textview/TextViewArea.h"
#include "support/TempDir.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace savecopykeys {

namespace fs = boost::filesystem;
using longworkquit::editorTakesKeys;
using longworkquit::InputInLongWork;
using longworkquit::QuitInLongWork;
using quittable::Road;
using stoppedwork::closeUnchanged;
using stoppedwork::openShowingFirstText;
using stoppedwork::readProject;
using userpaths::uiText;

/// Runs of three turns: 800 speaker ranges, a few looks at the clock while they are copied.
constexpr int TURNS = 2400;

bool isSaveCopy(const LongWork& work)
{
    return work.getAnswer() == LongWork::Answer::PAINT_KEEPING_INPUT;
}

/// The content of the first text of the project `file` holds.
std::wstring firstTextOf(const fs::path& file)
{
    const std::shared_ptr<Project> read = readProject(file);
    if (!read) {
        return L"(unreadable)";
    }
    const auto texts = DocumentRegistry::getAllTexts(read);
    std::wstring content = texts.empty() ? L"(no text)" : texts.front()->getContent();
    ProjectRegistry::remove(read);
    return content;
}

class SaveCopyKeysTest : public ::testing::Test {
protected:
    void SetUp() override { xercesc::XMLPlatformUtils::Initialize(); }
    void TearDown() override { xercesc::XMLPlatformUtils::Terminate(); }

    TempDir dir;
    const fs::path own = dir / "own.q7project";
};

}  // namespace savecopykeys

using namespace savecopykeys;

TEST_F(SaveCopyKeysTest, KeysTypedWhileASaveCopiesTheProjectReachTheTextOnceTheCopyIsWhole)
{
    stoppedwork::writeTranscript(own, TURNS, false);
    struct Case {
        const char* name;
        std::function<void(MainFrame*)> start;
        std::function<bool(MainFrame*)> running;
        /// The file the save writes.
        std::function<fs::path(MainFrame*)> written;
    };
    const Case cases[] = {
        {"Ctrl+S", [](MainFrame*) { wxUIActionSimulator().Char('s', wxMOD_CONTROL); },
         [](MainFrame* window) { return window->isSaveInProgress(); },
         [this](MainFrame*) { return own; }},
        {"an autosave", [](MainFrame* window) { window->autosave(false); },
         [](MainFrame* window) { return window->isAutosaveRunning(); },
         [](MainFrame* window) { return fs::path(window->buildFullAutosavePath().utf8_string()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainFrame* window = openShowingFirstText(own);
        ASSERT_NE(window, nullptr);
        const std::shared_ptr<Text> text = stoppedwork::firstActiveText();
        Editor* editor = window->getTextViewArea()->getEditor();
        // A letter outside any save: the project has a change to write.
        ASSERT_TRUE(editorTakesKeys(editor, text));
        const std::wstring atSave = text->getContent();
        const fs::path file = c.written(window);
        bool given = false;
        bool ended = false;
        // The save's worker reports back through the application's queue, which takes calls
        // only while the main loop runs.
        mainframetest::inMainLoop([&] {
            const InputInLongWork input(
                isSaveCopy, [] { wxUIActionSimulator().Text("xyz"); }, 1);
            c.start(window);
            given = controlstest::waitFor([&] { return input.given(); }, 20000);
            ended = controlstest::waitFor([&] { return !c.running(window); }, 20000);
        });
        ASSERT_TRUE(given) << "the window painted while the speaker ranges were copied";
        ASSERT_TRUE(ended) << "the save reported its end";
        testsupport::waitForInputHandled();
        editor->writeBuffer();
        std::wstring typed = text->getContent();
        const std::size_t at = typed.find(L"xyz");
        ASSERT_NE(at, std::wstring::npos) << "the keys reached the text";
        EXPECT_TRUE(typed.erase(at, 3) == atSave) << "as the next letters after the first";
        EXPECT_NE(window->getStatusCtrl()->getText(), uiText("LONG_WORK_KEYS_NOT_TAKEN"));
        EXPECT_TRUE(Project::getActiveProject()->isDirty()) << "the keys came after the copy";
        EXPECT_TRUE(firstTextOf(file) == atSave) << "the file holds the text of the save";
        closeUnchanged(window);
    }
}

TEST_F(SaveCopyKeysTest, AQuitWhileCtrlSCopiesTheProjectEndsTheProgramOnceTheFileIsWritten)
{
    stoppedwork::writeTranscript(own, TURNS, false);
    for (const Road road : {Road::TERMINATE, Road::WINDOW_CLOSE}) {
        SCOPED_TRACE(quittable::nameOf(road));
        MainFrame* window = openShowingFirstText(own);
        ASSERT_NE(window, nullptr);
        const std::shared_ptr<Text> text = stoppedwork::firstActiveText();
        ASSERT_TRUE(editorTakesKeys(window->getTextViewArea()->getEditor(), text));
        const std::wstring atSave = text->getContent();
        const quittable::QuitRoads roads(window);
        const QuitInLongWork quit(isSaveCopy,
                                  [road, window] { quittable::askForQuit(road, window); });
        // The main loop itself, not a wait inside one: the close waits for the save in a loop of
        // its own, in which posted calls run only outside any other wait.
        const quittable::Clock::time_point started = quittable::Clock::now();
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (roads.gone() || quittable::Clock::now() - started > std::chrono::seconds(30)) {
                watch.Stop();
                wxTheApp->ExitMainLoop();
            }
        });
        watch.Start(50);
        wxTheApp->CallAfter([] { wxUIActionSimulator().Char('s', wxMOD_CONTROL); });
        wxTheApp->MainLoop();
        testsupport::waitForInputHandled();
        EXPECT_TRUE(quit.taken()) << "the copy had the quit";
        ASSERT_TRUE(roads.gone()) << "the program ended";
        EXPECT_TRUE(firstTextOf(own) == atSave) << "the file holds the text of the save";
    }
}
