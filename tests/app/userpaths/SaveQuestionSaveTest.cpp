// Save in the save question, as the quit and File > New project ask it for a changed project
// with its file: the project is written on a worker while the window answers, and a quit by
// every road while it writes ends the program only once the file is written whole.
#include "app/mainframe/MainCommandIds.h"
#include "app/userpaths/HeldAside.h"
#include "app/userpaths/QuitTable.h"
#include "app/userpaths/WaitDrivers.h"

#include "data/DocumentRegistry.h"
#include "data/Text.h"
#include "import/Q7ProjectLoader.h"
#include "import/XmlLoader.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"

#include <boost/filesystem/operations.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <csignal>
#include <memory>
#include <optional>
#include <string>

namespace savequestion {

namespace fs = boost::filesystem;
using quittable::Road;
using waitdrivers::WhenTrue;

// Holds what the cases share: the XML platform, started once for the suite, and a temporary
// directory for each test. A case builds its own main window and project, so the state that
// outlives a case must be put back by hand.
class SaveQuestionSaveTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { xercesc::XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite()
    {
        // Must come before `Terminate`: Xerces objects may not be used or freed once the platform
        // is shut down.
        XmlLoader::waitForReleasedTrees();
        xercesc::XMLPlatformUtils::Terminate();
    }
    // Done in the destructor so that it also happens when a failed ASSERT leaves the test body
    // before the reset at the loop's end.
    ~SaveQuestionSaveTest() override { QuitState::reset(); }

    TempDir dir;
};

/// The save question, shown.
MessageDlg* shownSaveQuestion()
{
    // Null unless the dialog found is on screen, still open and carries the save question's text.
    // The waiting condition and the answer below both call it, so the answer looks the dialog up
    // afresh and keeps no pointer from the check.
    MessageDlg* dialog = dialogtest::findShown<MessageDlg>();
    return dialog != nullptr && dialog->IsShownOnScreen() && dialog->isOpen() &&
                   quittable::textOf(dialog).Contains(quittable::uiText("SAVE_DIRTY_PROJECT"))
               ? dialog
               : nullptr;
}

TEST_F(SaveQuestionSaveTest, TheSaveWritesOnAWorkerAndAQuitMeanwhileEndsTheProgramAfterIt)
{
    struct Case {
        const char* name;
        /// The save question comes from the quit key (else from File > New project).
        bool fromQuit;
        /// The quit that comes while the project is written; none without.
        std::optional<Road> during;
    };
    const Case cases[] = {
        {"the quit's question", true, std::nullopt},
        {"the quit's question, SIGTERM while it writes", true, Road::TERMINATE},
        {"the quit's question, the window's close while it writes", true, Road::WINDOW_CLOSE},
        {"the new project's question", false, std::nullopt},
        {"the new project's question, Ctrl+Q while it writes", false, Road::QUIT_KEY},
        {"the new project's question, SIGINT while it writes", false, Road::INTERRUPT},
    };
    const fs::path saved = dir / "saved.q7project";
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The cases share one path. Without the removal, a file left by the previous case would
        // pass for this case's save.
        fs::remove(saved);
        MainFrame* window = userpaths::UserPathTest::openMainWindow();
        ASSERT_NE(window, nullptr);
        fs::create_directories(mainPrefs->GetPref(PREFID_AUTOSAVE_DIR).utf8_string());
        window->newProject();
        const std::shared_ptr<Project> project = Project::getActiveProject();
        std::wstring content;
        for (int turn = 0; turn < 3000; ++turn) {
            content += (turn == 0 ? L"" : L"\n") + std::wstring(L"a turn of the interview");
        }
        auto text = DocumentRegistry::createText(L"Interview", content, {0}, project);
        DocumentRegistry::insert(text, -1, project, true);
        // Taken from the inserted text, not from `content`, so the loaded file is compared with
        // what the document really held when the save began.
        const std::wstring written = text->getContent();
        window->setCurProjectFile(wxString(saved.wstring()));
        ProjectMutator::getInstance().setDirty(project, true);

        bool gone = false;
        // Destroy events of child windows travel up to this handler too, so only the main window's
        // own counts. The `gone ||` keeps a later event from clearing the flag.
        window->Bind(wxEVT_DESTROY, [&gone, window](wxWindowDestroyEvent& event) {
            gone = gone || event.GetWindow() == window;
            event.Skip();
        });
        // The order matters: `signals` refers to `request` and is destroyed before it. Once `gone`
        // is set, the request gets null instead of a destroyed window.
        const apptest::ApplicationFilter filter(window);
        QuitRequest request([&] { return gone ? nullptr : window; });
        const QuitSignalWatch signals([&request] { request.request(); });
        std::function<void()> quit;
        // Stays empty for the two cases without a second quit.
        if (each.during) {
            quit = [road = *each.during, window] {
                switch (road) {
                case Road::QUIT_KEY:
                    wxUIActionSimulator().Char('q', wxMOD_CONTROL);
                    break;
                case Road::WINDOW_CLOSE:
                    userpaths::closeByWindowManager(window);
                    break;
                case Road::TERMINATE:
                    std::raise(SIGTERM);
                    break;
                case Road::INTERRUPT:
                    std::raise(SIGINT);
                    break;
                }
            };
        }
        const heldaside::HeldAside held(
            [](const LongWork& work) {
                // Both must match: the work is one a quit lets finish, and it shows the project
                // save's text.
                return work.getOnQuit() == LongWork::OnQuit::FINISH &&
                       work.getText() == quittable::uiText("PROJECT_SAVE");
            },
            1, quit);
        int questions = 0;
        // The question's default button is Save.
        const WhenTrue answer([] { return shownSaveQuestion() != nullptr; },
                              [&questions] {
                                  ++questions;
                                  waitdrivers::focus(shownSaveQuestion());
                                  wxUIActionSimulator().Char(WXK_RETURN);
                              });
        // Tells whether the window should go. `during` counts as true when it holds any road, even
        // `QUIT_KEY`, whose value is 0: "Ctrl+Q while it writes" has `fromQuit` false and still
        // gives true. Only "the new project's question" without a quit gives false.
        const bool ends = each.fromQuit || each.during;
        // Without a quit, the new project follows the save: no text, no changes.
        const auto done = [&] {
            // The file's existence alone would not do, as it may appear while the save still runs.
            // The last two conditions are false at the start, with one text and a changed project,
            // and turn true only when the new project has replaced it.
            return ends ? gone
                        : fs::exists(saved) && LongWork::current() == nullptr &&
                              DocumentRegistry::getAllTexts(Project::getActiveProject()).empty() &&
                              !Project::getActiveProject()->isDirty();
        };
        const quittable::Clock::time_point started = quittable::Clock::now();
        wxTimer watch;
        // Looks every 50 ms whether the case is done. After a minute it leaves the loop anyway, so
        // a lost quit fails the expectations below instead of hanging the test.
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (done() || quittable::Clock::now() - started > std::chrono::minutes(1)) {
                watch.Stop();
                wxTheApp->ExitMainLoop();
            }
        });
        watch.Start(50);
        // Queued, so that the question is asked from within the running main loop.
        wxTheApp->CallAfter([each, window] {
            if (each.fromQuit) {
                wxUIActionSimulator().Char('q', wxMOD_CONTROL);
            } else {
                wxCommandEvent command(wxEVT_MENU, MainCommandId::NEW_PROJECT);
                window->ProcessWindowEvent(command);
            }
        });
        wxTheApp->MainLoop();
        testsupport::waitForInputHandled();

        EXPECT_TRUE(done()) << (ends ? "the window is still there" : "no new project");
        EXPECT_EQ(questions, 1) << "the save question, once";
        EXPECT_TRUE(held.heldAside()) << "the project was written on a worker";
        EXPECT_TRUE(held.answeredWhileHeld()) << "the window answered while it was written";
        ASSERT_TRUE(fs::exists(saved)) << "the save the user asked for was written";
        // A second project beside the active one, taken out of the registry again after the
        // comparison.
        const std::shared_ptr<Project> loaded = ProjectRegistry::create();
        Q7ProjectLoader loader(loaded);
        EXPECT_TRUE(loader.loadProject(saved)) << "the saved file loads";
        const auto texts = DocumentRegistry::getAllTexts(loaded);
        // Must stop the test here on an empty list, since `front()` needs an element.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts.front()->getContent(), written) << "written whole";
        ProjectRegistry::remove(loaded);
        if (!gone) {
            // A new project without changes: the window closes without a question.
            window->Close(true);
            // The window's destroy handler writes to this pass's `gone`, so the window has to be
            // destroyed before the pass ends.
            EXPECT_TRUE(controlstest::waitFor([&gone] { return gone; }, 20000));
            testsupport::waitForInputHandled();
        }
        // The quit state is shared by the whole program and the fixture lives through all six
        // cases; without this, one case's quit would carry over into the next window.
        QuitState::reset();
    }
}

}  // namespace savequestion
