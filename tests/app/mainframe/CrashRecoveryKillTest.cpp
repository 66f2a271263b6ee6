// Crash recovery across a real crash: a child session saves its project, changes it, autosaves
// and is killed (SIGKILL); the next session evaluates the lock files the child left and reopens
// the autosave as the user's dirty project, which Save then writes to the user's file.
#include "app/mainframe/MainFrame.h"
#include "app/mainframe/MainFrameTestSupport.h"

#include "ThisProgramAsChild.h"
#include "commands/CodeCommand.h"
#include "commands/CommandRegistry.h"
#include "crash/CrashGuard.h"
#include "crash/CrashRecovery.h"
#include "data/Code.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "gui/controls/ControlsTestSupport.h"
#include "gui/filedialogs/Files.h"
#include "import/Q7ProjectLoader.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"
#include "utils/OpToken.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/weakref.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using controlstest::settle;
using controlstest::waitFor;

namespace fs = boost::filesystem;

namespace {

// Carries the working folder from the parent test to the child process. When it is not set, the
// child's test skips itself in a normal run.
constexpr const char* FOLDER_VARIABLE = "Q7_CRASH_SESSION_DIR";

/// Runs `body` inside the application's main loop, where the workers' completions arrive.
void runInMainLoop(const std::function<void()>& body)
{
    // CallAfter queues the body, and the loop started below runs it. Capturing by reference is
    // fine because this function does not return before the loop has ended. A failed ASSERT in a
    // body leaves that body alone, so ExitMainLoop() is still reached.
    wxTheApp->CallAfter([&body] {
        body();
        wxTheApp->ExitMainLoop();
    });
    wxTheApp->MainLoop();
}

// A file that cannot be opened gives an empty string, so callers that need the file must check for
// that.
std::string fileBytes(const fs::path& path)
{
    std::ifstream in(path.string(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// One session's settings, lock folder and main window over the files of `folder`, as a start
/// of the program sets them up.
class Session {
public:
    // The global preferences are swapped before the window is built, so that the window starts on
    // this folder's settings. Both sessions use the same folder, which is how the second one finds
    // the preferences, locks and autosaves of the first.
    explicit Session(const fs::path& folder) : m_folder(folder)
    {
        controlstest::logToStderr();
        m_savedPrefs = mainPrefs;
        mainPrefs = new PreferenceManager(wxString::FromUTF8((folder / "prefs.pref").string()));
        Inits::setLanguage();
        fs::create_directories(autosaveDir());
        mainPrefs->Add(PREFID_AUTOSAVE_DIR, wxString::FromUTF8(autosaveDir().string()), false);
        fs::create_directories(folder / "locks");
        CrashGuard::getInstance()->setPath((folder / "locks").string());
        // Taken before the window is built, so that the destructor can make this project active
        // again. The project read after the construction is the session's own.
        m_previous = Project::getActiveProject();
        mainframetest::useQuietTextViewPlayer();
        main = new MainFrame(wxPoint(30, 30), wxSize(1000, 700));
        project = Project::getActiveProject();
        CommandRegistry::cleanUp(project);
        main->Show();
        testsupport::waitForInputHandled();
    }
    // Teardown runs from the user to the used: the window goes first and its pending events are
    // handled, then the project is removed, and last the preferences are deleted and the earlier
    // pointer restored.
    ~Session()
    {
        // The weak reference is null if the window has already been deleted, and then there is
        // nothing to destroy.
        if (MainFrame* frame = main.get()) {
            frame->Destroy();
        }
        testsupport::waitForInputHandled();
        Project::setActiveProject(m_previous);
        ProjectRegistry::remove(project);
        delete mainPrefs;
        mainPrefs = m_savedPrefs;
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    fs::path autosaveDir() const { return m_folder / "autosave"; }
    fs::path projectFile() const { return m_folder / "study.q7project"; }

    // Adds a code below the root through a command, as an edit would. The name later shows which
    // state of the project a file holds.
    void change(const std::wstring& codeName)
    {
        CodeCommand::createNewCodeCommand(codeName, Project::getActiveProject()->getRootCode())
            ->execute();
    }

    wxWeakRef<MainFrame> main;
    std::shared_ptr<Project> project;

private:
    fs::path m_folder;
    PreferenceManager* m_savedPrefs = nullptr;
    std::shared_ptr<Project> m_previous;
};

/// The next start's crash handling: declines the report mail and reopens through the window.
class RecoveringUi : public CrashRecoveryUi {
public:
    explicit RecoveringUi(MainFrame& main) : m_main(main) {}
    bool showCrashDialog(bool projectWillOpen) override
    {
        // Recorded here and checked by the test after the main loop has ended.
        offeredProject = projectWillOpen;
        return true;
    }
    bool openCrashReportMail(const std::string&) override
    {
        mailOpened = true;
        return true;
    }
    void recoverProject(const LockfileData& data) override { m_main.recoverProject(data); }

    bool offeredProject = false;
    bool mailOpened = false;

private:
    MainFrame& m_main;
};

/// Starts this test program as the session that crashes, working in `folder`.
pid_t startCrashingSession(const fs::path& folder)
{
    return mainframetest::startThisProgramAsChild(
        "CrashRecoveryKillTest.SessionAutosavesAndWaitsToBeKilled",
        std::string(FOLDER_VARIABLE) + "=" + folder.string());
}

// The child creates this file once its autosave has finished. Its mere existence is the signal, so
// its content does not matter to the parent.
fs::path readyMark(const fs::path& folder)
{
    return folder / "autosaved";
}

}  // namespace

TEST(CrashRecoveryKillTest, SessionAutosavesAndWaitsToBeKilled)
{
    const char* folderName = std::getenv(FOLDER_VARIABLE);
    if (folderName == nullptr) {
        GTEST_SKIP() << "runs only as the child of TheNextStartReopensTheAutosaveOfAKilledSession";
    }
    xercesc::XMLPlatformUtils::Initialize();
    const fs::path folder(folderName);
    Session session(folder);
    // The user's saved project, changed after the save and autosaved.
    session.main->setCurProjectFile(wxString::FromUTF8(session.projectFile().string()));
    // "Alpha" goes into the saved file and "Beta" comes after the save, so a project with "Beta"
    // can only stem from the autosave.
    session.change(L"Alpha");
    ASSERT_TRUE(session.main->saveProject(false));
    session.change(L"Beta");
    ASSERT_TRUE(session.project->isDirty());
    runInMainLoop([&] {
        session.main->autosave(false);
        // The autosave runs in the background and reports back through the main loop, hence the
        // wait inside it. The limit of 60 seconds lies within the 120 seconds that the parent
        // allows.
        ASSERT_TRUE(waitFor([&] { return !session.main->isAutosaveRunning(); }, 60000));
    });
    std::ofstream(readyMark(folder).string()) << "ready";
    // Looping for ever keeps the Session destructor from running, so the process leaves its files
    // as a crash would.
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}

TEST(CrashRecoveryKillTest, TheNextStartReopensTheAutosaveOfAKilledSession)
{
    xercesc::XMLPlatformUtils::Initialize();
    TempDir dir;
    const pid_t child = startCrashingSession(dir.path());
    ASSERT_GT(child, 0);
    // The result is kept and asserted only after the kill and waitpid, so a child that never got
    // ready is not left running or as a zombie.
    const bool autosaved = waitFor([&] { return fs::exists(readyMark(dir.path())); }, 120000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(autosaved) << "the crashing session never autosaved";
    // False if the child ended by itself, for instance after a failed assertion, in which case
    // there was no crash to recover from.
    ASSERT_TRUE(WIFSIGNALED(status));
    // The bytes as the child saved them, without "Beta". They serve twice: recovery must leave
    // them unchanged, and the later save must change them.
    const std::string savedBefore = fileBytes(dir.path() / "study.q7project");
    ASSERT_FALSE(savedBefore.empty());

    // The next start: its own lock file beside the killed session's, an empty project.
    Session next(dir.path());
    RecoveringUi ui(*next.main);
    CrashRecovery::Outcome outcome = CrashRecovery::Outcome::SKIPPED;
    runInMainLoop([&] {
        // The list of process ids holds this process alone, not the killed child.
        outcome = CrashRecovery::evaluate(*CrashGuard::getInstance(), {static_cast<int>(getpid())},
                                          true, "1.0", "1.0", ui);
        // The reopening is a job of the window's operation queue.
        waitFor([&] { return !next.main->getCurProjectFile().empty(); }, 20000);
    });
    EXPECT_EQ(outcome, CrashRecovery::Outcome::OFFERED);
    EXPECT_TRUE(ui.offeredProject);
    EXPECT_FALSE(ui.mailOpened) << "the user declined the report";
    const wxString userFile = wxString::FromUTF8(next.projectFile().string());
    EXPECT_EQ(next.main->getCurProjectFile(), userFile);
    EXPECT_TRUE(next.main->GetTitle().Contains(userFile)) << next.main->GetTitle();
    const std::shared_ptr<Project> recovered = Project::getActiveProject();
    EXPECT_TRUE(recovered->isDirty());
    bool hasBeta = false;
    for (const auto& code : recovered->getRootCode()->getChildren()) {
        hasBeta = hasBeta || code->getName() == L"Beta";
    }
    EXPECT_TRUE(hasBeta) << "the change after the last save came back from the autosave";
    EXPECT_EQ(fileBytes(next.projectFile()), savedBefore) << "recovering never writes the file";

    // Save writes the user's file without asking for a place.
    bool asked = false;
    // Replaces the file dialog by one that notes the call and cancels, so an unexpected question
    // fails the test instead of blocking it.
    const Files::DialogRunner previous = Files::setDialogRunner([&asked](wxFileDialog&) {
        asked = true;
        return Files::DialogOutcome{wxID_CANCEL, {}, {}, 0};
    });
    OpToken token;
    runInMainLoop([&] {
        // The lease is moved into the asynchronous save. The wait below covers both the save and
        // the token, so the loop does not end while either is still at work.
        token.startOrDeferWithLease([&](OpToken::Lease lease) {
            next.main->saveProjectAsync(next.main->getCurProjectFile().empty(), std::move(lease));
        });
        ASSERT_TRUE(waitFor([&] { return !next.main->isSaveInProgress() && !token.isBusy(); }));
    });
    // The runner refers to the local variable asked, so it must be replaced before that goes out
    // of scope.
    Files::setDialogRunner(previous);
    EXPECT_FALSE(asked);
    EXPECT_NE(fileBytes(next.projectFile()), savedBefore);
    // Loads into a separate project, so "Beta" is read from the file and not from the recovered
    // project in memory.
    const auto loaded = ProjectRegistry::create();
    Q7ProjectLoader loader(loaded);
    ASSERT_TRUE(loader.loadProject(next.projectFile()));
    bool savedBeta = false;
    for (const auto& code : loaded->getRootCode()->getChildren()) {
        savedBeta = savedBeta || code->getName() == L"Beta";
    }
    EXPECT_TRUE(savedBeta);
    ProjectRegistry::remove(loaded);
}
