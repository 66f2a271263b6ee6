// The saves the user asks for while the program quits, through the main window as start-up
// builds it: Save As of a changed project through the toolkit's own chooser, a new name typed
// and Return, with a quit by every road right behind the Return, while the chooser still looks
// at the typed name or closes; the quit key typed into a save chooser in one go with Return, of
// Save As and of an export; and Save in the save question of a quit or of a new project,
// written on a worker while the window answers, with a quit by every road while it writes. The
// file the user chose is written whole, the save reports its end, and then the program ends.
#include "app/mainframe/MainCommandIds.h"
#include "app/userpaths/HeldAside.h"
#include "app/userpaths/HeldWrites.h"
#include "app/userpaths/QuitTable.h"
#include "app/userpaths/WaitDrivers.h"

#include "data/DocumentRegistry.h"
#include "data/Text.h"
#include "gui/filedialogs/FileHistory.h"
#include "gui/filedialogs/Files.h"
#include "import/Q7ProjectLoader.h"
#include "import/XmlLoader.h"
#include "settings/PreferenceManager.h"
#include "support/ArchiveReading.h"
#include "support/PointerMoves.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"

#include <boost/filesystem/operations.hpp>
#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <wx/uiaction.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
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

/// What the toolkit's save chooser took, in the order it took it: Return, the quit key and its
/// own answers (accepting ones only; the first one the chooser holds back while it looks at
/// the name).
class ChooserKeys {
public:
    enum class Seen { RETURN, QUIT_KEY, ANSWER };

    ChooserKeys()
    {
        m_hooks = {addHook("key-press-event", GTK_TYPE_WIDGET, onKey, this),
                   addHook("response", GTK_TYPE_DIALOG, onResponse, this)};
    }
    ~ChooserKeys()
    {
        for (const auto& [signal, hook] : m_hooks) {
            g_signal_remove_emission_hook(signal, hook);
        }
    }
    ChooserKeys(const ChooserKeys&) = delete;
    ChooserKeys& operator=(const ChooserKeys&) = delete;

    const std::vector<Seen>& seen() const { return m_seen; }

private:
    static std::pair<guint, gulong> addHook(const char* signal, GType type,
                                            GSignalEmissionHook hook, gpointer data)
    {
        // A class's signals exist once the class does.
        g_type_class_unref(g_type_class_ref(type));
        const guint id = g_signal_lookup(signal, type);
        return {id, g_signal_add_emission_hook(id, 0, hook, data, nullptr)};
    }
    static gboolean onKey(GSignalInvocationHint*, guint count, const GValue* values, gpointer data)
    {
        if (count < 2 || !G_VALUE_HOLDS_OBJECT(&values[0])) {
            return TRUE;
        }
        auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
        const auto* key = static_cast<const GdkEventKey*>(g_value_get_boxed(&values[1]));
        // The chooser's window takes every key first and hands it on to its focused field.
        if (widget == nullptr || key == nullptr || !GTK_IS_FILE_CHOOSER(widget)) {
            return TRUE;
        }
        const guint modifiers = key->state & gtk_accelerator_get_default_mod_mask();
        auto* self = static_cast<ChooserKeys*>(data);
        if (key->keyval == GDK_KEY_Return && modifiers == 0) {
            self->m_seen.push_back(Seen::RETURN);
        } else if (gdk_keyval_to_lower(key->keyval) == GDK_KEY_q && modifiers == GDK_CONTROL_MASK) {
            self->m_seen.push_back(Seen::QUIT_KEY);
        }
        return TRUE;
    }
    static gboolean onResponse(GSignalInvocationHint*, guint count, const GValue* values,
                               gpointer data)
    {
        if (count < 2 || !G_VALUE_HOLDS_OBJECT(&values[0]) || !G_VALUE_HOLDS_INT(&values[1]) ||
            !GTK_IS_FILE_CHOOSER(g_value_get_object(&values[0]))) {
            return TRUE;
        }
        const int response = g_value_get_int(&values[1]);
        if (response == GTK_RESPONSE_ACCEPT || response == GTK_RESPONSE_OK) {
            static_cast<ChooserKeys*>(data)->m_seen.push_back(Seen::ANSWER);
        }
        return TRUE;
    }

    std::vector<std::pair<guint, gulong>> m_hooks;
    std::vector<Seen> m_seen;
};

/// The toolkit's save chooser as a user at the keyboard drives it, each step once the display
/// shows the one before it done: the chooser on the screen gets the keyboard, and its name
/// entry has it; the name is typed over the proposal; once the entry holds it and the chooser
/// takes Return (the toolkit keeps its accept button, and with it Return, dead until a while
/// after the last change of the name: a Return before then is dropped), `answer` types Return.
/// A step that does not come within `STEP_LIMIT` fails the row, says which, and calls `stuck`,
/// which ends the program so that the row never waits in the chooser's own loop for good.
class ChooserAtTheKeyboard {
public:
    ChooserAtTheKeyboard(std::string name, std::function<void()> answer,
                         std::function<void()> stuck)
        : m_name(std::move(name)), m_answer(std::move(answer)), m_stuck(std::move(stuck))
    {
        m_poll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { poll(); });
        m_poll.Start(20);
    }
    ChooserAtTheKeyboard(const ChooserAtTheKeyboard&) = delete;
    ChooserAtTheKeyboard& operator=(const ChooserAtTheKeyboard&) = delete;

    const std::vector<ChooserKeys::Seen>& seen() const { return m_keys.seen(); }

private:
    static constexpr std::chrono::seconds STEP_LIMIT{10};
    enum class Step { SHOWN, FOCUSED, NAMED, ANSWERED };

    static GtkWindow* chooser()
    {
        wxWindow* shown = waitdrivers::shownToolkitChooser();
        return shown != nullptr ? GTK_WINDOW(shown->GetHandle()) : nullptr;
    }
    static bool onScreen(GtkWindow* window)
    {
        GdkWindow* drawn = gtk_widget_get_window(GTK_WIDGET(window));
        return drawn != nullptr && gdk_window_is_viewable(drawn);
    }
    /// The chooser has the display's keyboard, and its name entry the chooser's.
    static bool typedInto(GtkWindow* window)
    {
        return gtk_window_has_toplevel_focus(window) && gtk_window_is_active(window) &&
               GTK_IS_ENTRY(gtk_window_get_focus(window));
    }
    static bool takesReturn(GtkWindow* window)
    {
        GtkWidget* accept = gtk_window_get_default_widget(window);
        return accept != nullptr && gtk_widget_is_sensitive(accept);
    }
    static std::string nameIn(GtkWindow* window)
    {
        gchar* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(window));
        std::string held = name != nullptr ? name : "";
        g_free(name);
        return held;
    }

    void poll()
    {
        GtkWindow* window = chooser();
        const char* waitingFor = "";
        switch (m_step) {
        case Step::SHOWN:
            if (window != nullptr && onScreen(window)) {
                // What a window manager does for a new dialog; without one, the keyboard stays
                // with the window that had it.
                gdk_window_focus(gtk_widget_get_window(GTK_WIDGET(window)), GDK_CURRENT_TIME);
                next(Step::FOCUSED);
                return;
            }
            waitingFor = "chooser on the screen";
            break;
        case Step::FOCUSED:
            if (window != nullptr && typedInto(window)) {
                // Ctrl+A selects the proposal whole; the name replaces it.
                std::vector<testsupport::KeyStroke> keys{{GDK_KEY_a, true}};
                const std::vector<testsupport::KeyStroke> name = testsupport::keyStrokesOf(m_name);
                keys.insert(keys.end(), name.begin(), name.end());
                EXPECT_TRUE(testsupport::typeInOneGo(keys)) << "the name was typed";
                next(Step::NAMED);
                return;
            }
            waitingFor = "keyboard in the chooser's name entry";
            break;
        case Step::NAMED:
            if (window != nullptr && nameIn(window) == m_name && takesReturn(window)) {
                m_poll.Stop();
                m_step = Step::ANSWERED;
                m_answer();
                return;
            }
            waitingFor = "typed name in a chooser that takes Return";
            break;
        case Step::ANSWERED:
            return;
        }
        if (quittable::Clock::now() - m_since > STEP_LIMIT) {
            m_poll.Stop();
            m_step = Step::ANSWERED;
            ADD_FAILURE() << "no " << waitingFor << " within " << STEP_LIMIT.count() << " s"
                          << (window != nullptr ? ": the name entry holds \"" + nameIn(window) +
                                                      "\", Return is " +
                                                      (takesReturn(window) ? "" : "not ") + "taken"
                                                : std::string());
            m_stuck();
        }
    }
    void next(Step step)
    {
        m_step = step;
        m_since = quittable::Clock::now();
    }

    std::string m_name;
    std::function<void()> m_answer;
    std::function<void()> m_stuck;
    ChooserKeys m_keys;
    Step m_step = Step::SHOWN;
    quittable::Clock::time_point m_since = quittable::Clock::now();
    wxTimer m_poll;
};

/// Ends a row whose chooser never came to its answer as the session's end ends the program.
std::function<void()> endedAsAtTheSessionsEnd(const std::function<void()>& quit)
{
    return [quit] {
        quit();
        std::raise(SIGTERM);
    };
}

/// A changed project with one text of `turns` turns, Save As of it asked for by its keys, its
/// chooser opening in `folder`; the text's content.
std::wstring askToSaveAChangedProjectAs(const fs::path& folder, int turns)
{
    mainPrefs->ChangePref(PREFID_LAST_PATH, wxString(folder.wstring()));
    const std::shared_ptr<Project> project = Project::getActiveProject();
    auto text = DocumentRegistry::createText(L"Interview", turnsOf(turns), {0}, project);
    DocumentRegistry::insert(text, -1, project, true);
    // A change of the user's: the save writes it, so no save question follows.
    ProjectMutator::getInstance().setDirty(project, true);
    wxUIActionSimulator().Char('S', wxMOD_CONTROL | wxMOD_SHIFT);
    return text->getContent();
}

/// The project file `saved` loads and holds the one text `written` whole.
void expectHoldsWhole(const fs::path& saved, const std::wstring& written)
{
    ASSERT_TRUE(fs::exists(saved)) << "the save the user asked for was written";
    const std::shared_ptr<Project> project = ProjectRegistry::create();
    Q7ProjectLoader loader(project);
    EXPECT_TRUE(loader.loadProject(saved)) << "the saved file loads";
    const auto texts = DocumentRegistry::getAllTexts(project);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.front()->getContent(), written) << "written whole";
    ProjectRegistry::remove(project);
}

/// The project file `chosen` holds the one text `written` whole, and its save said that it
/// ended: the file leads the recent files.
void expectSavedWhole(const fs::path& chosen, const std::wstring& written)
{
    expectHoldsWhole(chosen, written);
    const std::list<wxString> recent = FileHistory::getInstance()->getFiles();
    EXPECT_TRUE(!recent.empty() && recent.front() == wxString(chosen.wstring()))
        << "the save reported its end";
}

TEST_F(SaveQuitTest, TheChosenFileIsWrittenWholeWhenAQuitArrivesRightAfterReturn)
{
    constexpr int TURNS = 2000;
    // A name of its own for each save, so that the recent files tell which save reported its end.
    fs::path chosen;
    int saves = 0;
    std::wstring written;
    struct Case {
        const char* name;
        /// After the Return; the chooser looks at a typed name for about half a second before
        /// it closes, so the time itself is the condition here.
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
            // A folder of its own: the chooser's completion has no other name to offer.
            const fs::path folder = dir / std::to_string(++saves);
            fs::create_directories(folder);
            chosen = folder / "chosen.q7project";
            struct Driver {
                std::optional<ChooserAtTheKeyboard> keyboard;
                wxTimer later;
            };
            auto driver = std::make_shared<Driver>();
            driver->later.Bind(wxEVT_TIMER, [quit](wxTimerEvent&) { quit(); });
            driver->keyboard.emplace(
                chosen.filename().string(),
                [quit, each, d = driver.get()] {
                    EXPECT_TRUE(testsupport::typeInOneGo({{GDK_KEY_Return, false}}));
                    if (each.delayMs == 0) {
                        quit();
                    } else {
                        d->later.StartOnce(each.delayMs);
                    }
                },
                endedAsAtTheSessionsEnd(quit));
            written = askToSaveAChangedProjectAs(folder, TURNS);
            return driver;
        };
        row.check = [&] { expectSavedWhole(chosen, written); };
        rows.push_back(row);
    }
    quittable::runTable(rows);
}

TEST_F(SaveQuitTest, TheQuitKeyTypedIntoASaveChooserInOneGoWithReturnEndsTheProgramAfterTheAnswer)
{
    constexpr int TURNS = 2000;
    fs::path chosen;
    std::wstring written;
    int rowsRun = 0;
    std::shared_ptr<ChooserAtTheKeyboard> keyboard;
    struct Case {
        const char* name;
        /// Save As of a changed project, else the REFI-QDA export of a project without changes.
        bool saveAs;
    };
    const Case cases[] = {
        {"Save As of a changed project, Return and Ctrl+Q typed in one go", true},
        {"the REFI-QDA export, Return and Ctrl+Q typed in one go", false},
    };
    std::vector<Row> rows;
    for (const Case& each : cases) {
        Row row;
        row.name = each.name;
        row.inMainLoop = true;
        // The quit key comes right behind Return, faster than the chooser answers: it lands in
        // the chooser, while it looks at the name.
        row.typesQuitKey = true;
        row.allowedAfterQuit = {"PROJECT_SAVE_CLOSE_WAIT"};
        row.run = [&, each](MainFrame* window,
                            const std::function<void()>& quit) -> std::shared_ptr<void> {
            const fs::path folder = dir / std::to_string(++rowsRun);
            fs::create_directories(folder);
            chosen = folder / (each.saveAs ? "chosen.q7project" : "chosen.qdpx");
            keyboard = std::make_shared<ChooserAtTheKeyboard>(
                chosen.filename().string(),
                [quit] {
                    quit();
                    EXPECT_TRUE(
                        testsupport::typeInOneGo({{GDK_KEY_Return, false}, {GDK_KEY_q, true}}))
                        << "Return and the quit key were typed";
                },
                endedAsAtTheSessionsEnd(quit));
            if (each.saveAs) {
                written = askToSaveAChangedProjectAs(folder, TURNS);
            } else {
                mainPrefs->ChangePref(PREFID_LAST_PATH, wxString(folder.wstring()));
                const std::shared_ptr<Project> project = Project::getActiveProject();
                DocumentRegistry::insert(
                    DocumentRegistry::createText(L"Interview", turnsOf(TURNS), {0}, project), -1,
                    project, true);
                ProjectMutator::getInstance().setDirty(project, false);
                wxQueueEvent(window, new wxCommandEvent(wxEVT_BUTTON, MainCommandId::EXPORT_QDPX));
            }
            return keyboard;
        };
        row.check = [&, each] {
            using Seen = ChooserKeys::Seen;
            const std::vector<Seen>& seen = keyboard->seen();
            EXPECT_TRUE(seen.size() >= 2 && seen[0] == Seen::RETURN && seen[1] == Seen::QUIT_KEY)
                << "the chooser took the quit key after Return, before its answer";
            EXPECT_FALSE(Files::takeQuitAfterAnswer()) << "no later work inherits the quit";
            if (each.saveAs) {
                expectSavedWhole(chosen, written);
                return;
            }
            // The export the user asked for before the quit is written whole.
            EXPECT_EQ(testsupport::pythonOutput(
                          "import sys, zipfile; archive = zipfile.ZipFile(sys.argv[1]); "
                          "print(archive.testzip() is None, \"project.qde\" in "
                          "archive.namelist(), any(b\"turn 1999 of the night shift\" in "
                          "archive.read(name) for name in archive.namelist()))",
                          chosen),
                      "True True True\n")
                << "the archive is whole and holds the text";
            EXPECT_EQ(std::distance(fs::directory_iterator(chosen.parent_path()),
                                    fs::directory_iterator()),
                      1)
                << "nothing else is left beside it";
        };
        rows.push_back(row);
    }
    quittable::runTable(rows);
}

/// Whether a thread of this process runs under `name` (as the system knows it, cut to 15
/// bytes).
bool threadRuns(const std::string& name)
{
    const std::string known = name.substr(0, 15);
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream comm((task.path() / "comm").string());
        std::string running;
        if (std::getline(comm, running) && running == known) {
            return true;
        }
    }
    return false;
}

TEST_F(SaveQuitTest, AQuitWhileTheEndOfASaveIsStillQueuedWaitsForThatEnd)
{
    // The save's worker has written the file and handed its end to the main thread, which has not
    // run it yet when the quit comes, as the window's close or a quit signal, which the program
    // may take before the calls queued for its main loop (the quit key's simulator lets the
    // program run its queue first, so it cannot come in between): the quit waits for that end,
    // which tells the recent files and the status line of the save, and then ends the program.
    constexpr int TURNS = 2000;
    fs::path saved;
    int saves = 0;
    std::wstring written;
    Row row;
    row.name = "a save whose end is queued";
    row.inMainLoop = true;
    row.allowedAfterQuit = {"PROJECT_SAVE_CLOSE_WAIT"};
    row.roads = {Road::WINDOW_CLOSE, Road::TERMINATE, Road::INTERRUPT};
    row.run = [&](MainFrame* window, const std::function<void()>& quit) -> std::shared_ptr<void> {
        saved = dir / ("saved-" + std::to_string(++saves) + ".q7project");
        window->setCurProjectFile(wxString(saved.wstring()));
        const std::shared_ptr<Project> project = Project::getActiveProject();
        auto text = DocumentRegistry::createText(L"Interview", turnsOf(TURNS), {0}, project);
        DocumentRegistry::insert(text, -1, project, true);
        written = text->getContent();
        ProjectMutator::getInstance().setDirty(project, true);
        struct Driver {
            userpaths::HeldWrites writes;
            std::optional<WhenTrue> writing;
        };
        auto driver = std::make_shared<Driver>();
        driver->writing.emplace([d = driver.get()] { return d->writes.arrived(); },
                                [d = driver.get(), quit] {
                                    d->writes.release();
                                    // The main loop takes nothing from its queue meanwhile: the
                                    // save's end, once handed over, waits there.
                                    const auto until =
                                        quittable::Clock::now() + std::chrono::seconds(20);
                                    while (threadRuns("MainFrame::saveProjectAsync") &&
                                           quittable::Clock::now() < until) {
                                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                    }
                                    EXPECT_FALSE(threadRuns("MainFrame::saveProjectAsync"))
                                        << "the save's worker ended within 20 s";
                                    quit();
                                });
        wxUIActionSimulator().Char('S', wxMOD_CONTROL);
        return driver;
    };
    row.check = [&] { expectSavedWhole(saved, written); };
    quittable::runTable({row});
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
        expectHoldsWhole(saved, written);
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
