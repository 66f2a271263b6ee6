// The saves the user asks for while the program quits, through the main window as start-up
// builds it: Save As of a changed project through the toolkit's own chooser, a new name and
// Return, with a quit by every road right behind the Return, while the chooser still looks at
// the typed name; and Save in the save question of a quit or of a new project, written on a
// worker while the window answers, with a quit by every road while it writes. The file the
// user chose is written whole, the save reports its end, and then the program ends.
#include "app/mainframe/MainCommandIds.h"
#include "app/userpaths/HeldAside.h"
#include "app/userpaths/QuitTable.h"
#include "app/userpaths/WaitDrivers.h"

#include "data/DocumentRegistry.h"
#include "data/Text.h"
#include "gui/filedialogs/FileHistory.h"
#include "import/Q7ProjectLoader.h"
#include "import/XmlLoader.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"

#include <boost/filesystem/operations.hpp>
#include <gtk/gtk.h>
#include <wx/uiaction.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace savequit {

namespace fs = boost::filesystem;
using quittable::Road;
using quittable::Row;
using waitdrivers::WhenTrue;

/// `turns` short paragraphs.
std::wstring turnsOf(int turns)
{
    std::wstring content;
    for (int i = 0; i < turns; ++i) {
        content += (i == 0 ? L"" : L"\n");
        content += L"turn " + std::to_wstring(i) + L" of the night shift";
    }
    return content;
}

class SaveQuitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { xercesc::XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite()
    {
        XmlLoader::waitForReleasedTrees();
        xercesc::XMLPlatformUtils::Terminate();
    }
    ~SaveQuitTest() override { QuitState::reset(); }

    TempDir dir;
};

TEST_F(SaveQuitTest, TheChosenFileIsWrittenWholeWhenAQuitArrivesRightAfterReturn)
{
    constexpr int TURNS = 2000;
    // A name of its own for each save, so that the recent files tell which save reported its end.
    fs::path chosen;
    int saves = 0;
    std::wstring written;
    struct Case {
        const char* name;
        /// After the Return; the chooser looks at a typed name for about a quarter of a second
        /// before it answers, so the time itself is the condition here.
        int delayMs;
    };
    const Case cases[] = {
        {"Save As of a changed project, the quit right after Return", 0},
        {"Save As of a changed project, the quit while the chooser checks the name", 150},
        {"Save As of a changed project, the quit 0.2 s after Return", 200},
        {"Save As of a changed project, the quit as the chooser closes", 300},
        {"Save As of a changed project, the quit 0.6 s after Return", 600},
    };
    std::vector<Row> rows;
    for (const Case& each : cases) {
        Row row;
        row.name = each.name;
        // The save reports back to the main thread through the program's main loop; the quit
        // waits for it and says so.
        row.inMainLoop = true;
        row.allowedAfterQuit = {"PROJECT_SAVE_CLOSE_WAIT"};
        row.run = [&, each](MainFrame*,
                            const std::function<void()>& quit) -> std::shared_ptr<void> {
            chosen = dir / ("chosen-" + std::to_string(++saves) + ".q7project");
            mainPrefs->ChangePref(PREFID_LAST_PATH, wxString(dir.path().wstring()));
            const std::shared_ptr<Project> project = Project::getActiveProject();
            auto text = DocumentRegistry::createText(L"Interview", turnsOf(TURNS), {0}, project);
            DocumentRegistry::insert(text, -1, project, true);
            written = text->getContent();
            // A change of the user's: the save writes it, so no save question follows.
            ProjectMutator::getInstance().setDirty(project, true);
            struct Driver {
                std::optional<WhenTrue> answer;
                wxTimer later;
            };
            auto driver = std::make_shared<Driver>();
            driver->later.Bind(wxEVT_TIMER, [quit](wxTimerEvent&) { quit(); });
            driver->answer.emplace(
                [] { return waitdrivers::shownToolkitChooser() != nullptr; },
                [quit, each, d = driver.get(), name = chosen.filename().string()] {
                    wxWindow* chooser = waitdrivers::shownToolkitChooser();
                    waitdrivers::focus(chooser);
                    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser->GetHandle()),
                                                      name.c_str());
                    testsupport::waitForInputHandled();
                    wxUIActionSimulator().Char(WXK_RETURN);
                    if (each.delayMs == 0) {
                        quit();
                    } else {
                        d->later.StartOnce(each.delayMs);
                    }
                });
            wxUIActionSimulator().Char('S', wxMOD_CONTROL | wxMOD_SHIFT);
            return driver;
        };
        row.check = [&] {
            ASSERT_TRUE(fs::exists(chosen)) << "the chosen file was written";
            // The save's own end ran and said so: the status line's "saved" and the recent files.
            const std::list<wxString> recent = FileHistory::getInstance()->getFiles();
            EXPECT_TRUE(!recent.empty() && recent.front() == wxString(chosen.wstring()))
                << "the save reported its end";
            const std::shared_ptr<Project> project = ProjectRegistry::create();
            Q7ProjectLoader loader(project);
            EXPECT_TRUE(loader.loadProject(chosen)) << "the chosen file loads";
            const auto texts = DocumentRegistry::getAllTexts(project);
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts.front()->getContent(), written) << "written whole";
            ProjectRegistry::remove(project);
        };
        rows.push_back(row);
    }
    quittable::runTable(rows);
}

/// The save question, shown.
MessageDlg* shownSaveQuestion()
{
    MessageDlg* dialog = dialogtest::findShown<MessageDlg>();
    return dialog != nullptr && dialog->IsShownOnScreen() && dialog->isOpen() &&
                   quittable::textOf(dialog).Contains(quittable::uiText("SAVE_DIRTY_PROJECT"))
               ? dialog
               : nullptr;
}

TEST_F(SaveQuitTest, TheSaveWritesOnAWorkerAndAQuitMeanwhileEndsTheProgramAfterIt)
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
        fs::remove(saved);
        MainFrame* window = userpaths::UserPathTest::openMainWindow();
        ASSERT_NE(window, nullptr);
        fs::create_directories(mainPrefs->GetPref(PREFID_AUTOSAVE_DIR).utf8_string());
        window->newProject();
        const std::shared_ptr<Project> project = Project::getActiveProject();
        auto text = DocumentRegistry::createText(L"Interview", turnsOf(3000), {0}, project);
        DocumentRegistry::insert(text, -1, project, true);
        const std::wstring written = text->getContent();
        window->setCurProjectFile(wxString(saved.wstring()));
        ProjectMutator::getInstance().setDirty(project, true);

        const quittable::QuitRoads roads(window);
        std::function<void()> quit;
        if (each.during) {
            quit = [road = *each.during, window] { quittable::askForQuit(road, window); };
        }
        const heldaside::HeldAside held(
            [](const LongWork& work) {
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
        const bool ends = each.fromQuit || each.during;
        // Without a quit, the new project follows the save: no text, no changes.
        const auto done = [&] {
            return ends ? roads.gone()
                        : fs::exists(saved) && LongWork::current() == nullptr &&
                              DocumentRegistry::getAllTexts(Project::getActiveProject()).empty() &&
                              !Project::getActiveProject()->isDirty();
        };
        const quittable::Clock::time_point started = quittable::Clock::now();
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (done() || quittable::Clock::now() - started > std::chrono::minutes(1)) {
                watch.Stop();
                wxTheApp->ExitMainLoop();
            }
        });
        watch.Start(50);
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
        const std::shared_ptr<Project> loaded = ProjectRegistry::create();
        Q7ProjectLoader loader(loaded);
        EXPECT_TRUE(loader.loadProject(saved)) << "the saved file loads";
        const auto texts = DocumentRegistry::getAllTexts(loaded);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts.front()->getContent(), written) << "written whole";
        ProjectRegistry::remove(loaded);
        if (!roads.gone()) {
            // A new project without changes: the window closes without a question.
            window->Close(true);
            EXPECT_TRUE(controlstest::waitFor([&roads] { return roads.gone(); }, 20000));
            testsupport::waitForInputHandled();
        }
        QuitState::reset();
    }
}

}  // namespace savequit
