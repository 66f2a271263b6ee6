// Saving from the main window: the save thread against a waiting safe write, the close wait,
// failures, the autosave with a fixed clock, the save question and the new project.
#include "app/mainframe/MainFrame.h"
#include "app/mainframe/MainFrameTestSupport.h"

#include "commands/CodeCommand.h"
#include "commands/CommandRegistry.h"
#include "crash/CrashGuard.h"
#include "crash/LockfileData.h"
#include "data/Code.h"
#include "data/Project.h"
#include "data/ProjectMutator.h"
#include "data/ProjectRegistry.h"
#include "export/Q7ProjectXmlBuilder.h"
#include "files/SafeWriteHook.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/filedialogs/FileHistory.h"
#include "gui/filedialogs/Files.h"
#include "gui/frame/StatusController.h"
#include "gui/frame/StatusCtrl.h"
#include "gui/styles/Colours.h"
#include "import/Q7ProjectLoader.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "support/data/ProjectComparison.h"
#include "utils/Definitions.h"
#include "utils/OpToken.h"
#include "utils/ThreadName.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/weakref.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using controlstest::settle;
using controlstest::waitFor;
using dialogtest::WhenShown;

namespace fs = boost::filesystem;

namespace {

/// Runs `body` inside the application's main loop, where the workers' completions arrive.
void inMainLoop(const std::function<void()>& body)
{
    wxTheApp->CallAfter([&body] {
        body();
        wxTheApp->ExitMainLoop();
    });
    wxTheApp->MainLoop();
}

/// A safe-write hook that holds the writing thread, once the temporary file is complete, until
/// the test lets it go; it records in which thread and in which order writes arrive.
class WaitingWrite {
public:
    WaitingWrite()
    {
        setSafeWriteHook([this](const fs::path&) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_threads.emplace_back(gThreadName != nullptr ? gThreadName : "");
            ++m_arrived;
            m_changed.wait(lock, [this] { return m_released >= m_arrived; });
        });
    }
    ~WaitingWrite()
    {
        releaseAll();
        setSafeWriteHook({});
    }
    WaitingWrite(const WaitingWrite&) = delete;
    WaitingWrite& operator=(const WaitingWrite&) = delete;

    int arrived()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_arrived;
    }
    /// Lets the oldest held write go on.
    void releaseOne()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_released;
        m_changed.notify_all();
    }
    void releaseAll()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = 1 << 20;
        m_changed.notify_all();
    }
    std::vector<std::string> threads()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_arrived = 0;
    int m_released = 0;
    std::vector<std::string> m_threads;
};

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path.string(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

wxString text(const char* key)
{
    return languagePrefs->GetPref(key);
}

class MainFrameSavingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { xercesc::XMLPlatformUtils::Initialize(); }

    MainFrameSavingTest()
    {
        controlstest::logToStderr();
        m_savedPrefs = mainPrefs;
        mainPrefs = new PreferenceManager(wxString::FromUTF8((m_dir / "prefs.pref").string()));
        Inits::setLanguage();
        fs::create_directories(autosaveDir());
        mainPrefs->Add(PREFID_AUTOSAVE_DIR, wxString::FromUTF8(autosaveDir().string()), false);
        fs::create_directories(m_dir / "locks");
        CrashGuard::getInstance()->setPath((m_dir / "locks").string());

        m_previous = Project::getActiveProject();
        // The window makes its own active project.
        mainframetest::useQuietTextViewPlayer();
        main = new MainFrame(wxPoint(30, 30), wxSize(1000, 700));
        project = Project::getActiveProject();
        CommandRegistry::cleanUp(project);
        status = new StatusCtrl(main, wxID_ANY, 400);
        StatusController::getInstance()->addStatusCtrl(status);
        main->Show();
        settle(50);
    }
    ~MainFrameSavingTest() override
    {
        setSafeWriteHook({});
        if (MainFrame* frame = main.get()) {
            frame->Destroy();
        }
        settle(50);
        Project::setActiveProject(m_previous);
        ProjectRegistry::remove(project);
        delete mainPrefs;
        mainPrefs = m_savedPrefs;
    }

    fs::path autosaveDir() const { return m_dir / "autosave"; }
    fs::path projectFile() const { return m_dir / "study.q7project"; }

    /// A change through a command, as the user makes one.
    void change(const std::wstring& codeName)
    {
        CodeCommand::createNewCodeCommand(codeName, project->getRootCode())->execute();
    }

    /// A project saved before (it has its file) that the user then changed.
    void changeProjectWithFile()
    {
        main->setCurProjectFile(wxString::FromUTF8(projectFile().string()));
        change(L"Alpha");
    }

    void saveAsync(OpToken& token)
    {
        token.startOrDeferWithLease([this](OpToken::Lease lease) {
            main->saveProjectAsync(main->getCurProjectFile().empty(), std::move(lease));
        });
    }

    std::string lockEntry(const std::string& key) const
    {
        const auto entries = CrashGuard::getInstance()->readMap();
        const auto found = entries.find(key);
        return found == entries.end() ? std::string() : found->second;
    }

    std::size_t registeredProjects() const { return ProjectRegistry::getProjects().size(); }

    std::shared_ptr<Project> loadBack(const fs::path& file)
    {
        auto loaded = ProjectRegistry::create();
        m_loaded.push_back(loaded);
        Q7ProjectLoader loader(loaded);
        EXPECT_TRUE(loader.loadProject(file));
        return loaded;
    }

    TempDir m_dir;
    std::shared_ptr<Project> project;
    wxWeakRef<MainFrame> main;
    StatusCtrl* status = nullptr;

private:
    struct LoadedProjects {
        std::vector<std::shared_ptr<Project>> projects;
        ~LoadedProjects()
        {
            for (const auto& loaded : projects) {
                ProjectRegistry::remove(loaded);
            }
        }
        void push_back(std::shared_ptr<Project> loaded) { projects.push_back(std::move(loaded)); }
    };
    PreferenceManager* m_savedPrefs = nullptr;
    std::shared_ptr<Project> m_previous;
    LoadedProjects m_loaded;
};

TEST_F(MainFrameSavingTest, SaveAfterChangeWritesOnTheSaveThreadAndLoadsBackEqual)
{
    changeProjectWithFile();
    ASSERT_TRUE(project->isDirty());
    const std::size_t projectsBefore = registeredProjects();
    WaitingWrite write;
    OpToken token;
    inMainLoop([&] {
        saveAsync(token);
        EXPECT_TRUE(main->isSaveInProgress());
        EXPECT_TRUE(token.isBusy());
        EXPECT_FALSE(project->isDirty());
        ASSERT_TRUE(waitFor([&] { return write.arrived() == 1; }));
        // The lock file names the file being written, whose temporary file a kill would leave.
        EXPECT_EQ(lockEntry(CrashGuard::KEY_SAVE_TARGET), projectFile().string());
        write.releaseAll();
        ASSERT_TRUE(waitFor([&] { return !main->isSaveInProgress() && !token.isBusy(); }));
    });
    EXPECT_EQ(write.threads(), std::vector<std::string>{"MainFrame::saveProjectAsync"});
    EXPECT_EQ(status->getText(), text("PROJECT_SAVE_SUCCESS"));
    EXPECT_FALSE(project->isDirty());
    EXPECT_EQ(registeredProjects(), projectsBefore);
    const wxString path = wxString::FromUTF8(projectFile().string());
    EXPECT_TRUE(main->GetTitle().Contains(path)) << main->GetTitle();
    EXPECT_EQ(FileHistory::getInstance()->getFiles().front(), path);
    EXPECT_EQ(lockEntry(CrashGuard::KEY_LAST_SAVE), projectFile().string());
    EXPECT_EQ(lockEntry(CrashGuard::KEY_LAST_PROJECT), projectFile().string());
    EXPECT_EQ(lockEntry(CrashGuard::KEY_DIRTY_STATE), CrashGuard::VALUE_CLEAN);
    // The reader gives every item its comment memo: compare with the live project read back
    // the same way. Those memos are made at reading time, so two readings a second apart differ
    // in their times; times are not compared here.
    const fs::path reference = m_dir / "reference.q7project";
    ASSERT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(project, reference));
    EXPECT_TRUE(projectsEqual(loadBack(reference), loadBack(projectFile()),
                              ProjectComparisonOptions{false}));
    EXPECT_NE(readBytes(projectFile()).find("Alpha"), std::string::npos);
}

TEST_F(MainFrameSavingTest, ChangeWhileTheWorkerWritesStaysOutOfTheFileAndLeavesTheProjectDirty)
{
    changeProjectWithFile();
    WaitingWrite write;
    OpToken token;
    inMainLoop([&] {
        saveAsync(token);
        ASSERT_TRUE(waitFor([&] { return write.arrived() == 1; }));
        change(L"Beta");
        write.releaseAll();
        ASSERT_TRUE(waitFor([&] { return !main->isSaveInProgress(); }));
    });
    const std::string file = readBytes(projectFile());
    EXPECT_NE(file.find("Alpha"), std::string::npos);
    EXPECT_EQ(file.find("Beta"), std::string::npos);
    EXPECT_TRUE(project->isDirty());
}

TEST_F(MainFrameSavingTest, SecondSaveDuringTheWriteRunsAfterIt)
{
    changeProjectWithFile();
    WaitingWrite write;
    OpToken token;
    inMainLoop([&] {
        saveAsync(token);
        ASSERT_TRUE(waitFor([&] { return write.arrived() == 1; }));
        change(L"Beta");
        saveAsync(token);
        settle(200);
        // The second save waits in the queue while the first one writes.
        EXPECT_EQ(write.arrived(), 1);
        EXPECT_EQ(token.pendingCount(), 1u);
        write.releaseOne();
        ASSERT_TRUE(waitFor([&] { return write.arrived() == 2; }));
        write.releaseAll();
        ASSERT_TRUE(waitFor([&] { return !main->isSaveInProgress() && !token.isBusy(); }));
    });
    EXPECT_NE(readBytes(projectFile()).find("Beta"), std::string::npos);
    EXPECT_FALSE(project->isDirty());
}

TEST_F(MainFrameSavingTest, CloseDuringTheSaveWaitsWithAMessageAndClosesAfterIt)
{
    changeProjectWithFile();
    WaitingWrite write;
    OpToken token;
    wxString shownText;
    bool mayClose = true;
    inMainLoop([&] {
        saveAsync(token);
        ASSERT_TRUE(waitFor([&] { return write.arrived() == 1; }));
        WhenShown<MessageDlg> wait([&](MessageDlg* dialog) {
            shownText = dialog->getLabels().front()->getLabelText();
            // A second close request while the message is shown is refused silently.
            EXPECT_FALSE(main->waitForRunningSaveBeforeClose(token.isBusy()));
            write.releaseAll();
        });
        mayClose = main->waitForRunningSaveBeforeClose(token.isBusy());
        EXPECT_TRUE(wait.sawDialog());
        EXPECT_TRUE(waitFor([&] { return main.get() == nullptr; }));
    });
    EXPECT_FALSE(mayClose);
    EXPECT_EQ(shownText, text("PROJECT_SAVE_CLOSE_WAIT"));
    EXPECT_EQ(main.get(), nullptr);
    EXPECT_TRUE(fs::exists(projectFile()));
}

TEST_F(MainFrameSavingTest, FailedWriteShowsTheFailureKeepsTheProjectDirtyAndTheOldFile)
{
    changeProjectWithFile();
    ASSERT_TRUE(main->saveProject(false));
    const std::string before = readBytes(projectFile());
    change(L"Beta");
    const std::size_t projectsBefore = registeredProjects();
    // A folder without write permission; the superuser writes there all the same, so for it
    // the safe write fails at the same step through its hook.
    ::chmod(m_dir.path().c_str(), 0555);
    if (::geteuid() == 0) {
        setSafeWriteHook([](const fs::path&) { throw std::runtime_error("no permission"); });
    }
    wxString message;
    OpToken token;
    inMainLoop([&] {
        WhenShown<MessageDlg> failure([&](MessageDlg* dialog) {
            message = dialog->getLabels().front()->getLabelText();
            dialog->close(wxID_OK);
        });
        saveAsync(token);
        ASSERT_TRUE(waitFor([&] { return !main->isSaveInProgress(); }));
        EXPECT_TRUE(failure.sawDialog());
    });
    ::chmod(m_dir.path().c_str(), 0755);
    EXPECT_TRUE(message.StartsWith(text("PROJECT_FILE_SAVE_FAILED").BeforeFirst('.'))) << message;
    EXPECT_EQ(status->getText(), text("PROJECT_SAVE_FAILED"));
    EXPECT_EQ(status->getColour(), STATUS_ALERT_CLR);
    EXPECT_TRUE(project->isDirty());
    EXPECT_EQ(readBytes(projectFile()), before);
    EXPECT_EQ(registeredProjects(), projectsBefore);
}

TEST_F(MainFrameSavingTest, AutosaveOfADirtyProjectWritesTheNamedCopyAndStaysDirty)
{
    main->setCurProjectFile(wxString::FromUTF8((m_dir / "Study 1.2.q7project").string()));
    main->setAutosaveClock([] { return wxDateTime(7, wxDateTime::May, 2024, 9, 30); });
    const wxString title = main->GetTitle();
    change(L"Alpha");
    const std::size_t projectsBefore = registeredProjects();
    inMainLoop([&] {
        main->autosave(false);
        ASSERT_TRUE(waitFor([&] { return !main->isAutosaveRunning(); }));
    });
    const fs::path copy = autosaveDir() / "Study_12_2024-05-07_0930.q7project";
    EXPECT_EQ(main->buildFullAutosavePath(), wxString::FromUTF8(copy.string()));
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_TRUE(project->isDirty());
    EXPECT_EQ(main->GetTitle(), title);
    EXPECT_EQ(lockEntry(CrashGuard::KEY_LAST_SAVE), copy.string());
    EXPECT_EQ(lockEntry(CrashGuard::KEY_DIRTY_STATE), CrashGuard::VALUE_DIRTY);
    EXPECT_EQ(status->getText(), text("AUTOSAVE_SAVE_SUCCESS"));
    EXPECT_EQ(registeredProjects(), projectsBefore);
}

TEST_F(MainFrameSavingTest, AutosaveWritesNothingForACleanOrLoadingProject)
{
    inMainLoop([&] {
        main->autosave(false);
        EXPECT_FALSE(main->isAutosaveRunning());
        change(L"Alpha");
        // A tick while a load fills the project: the half-read project is never written.
        ProjectMutator::getInstance().setProjectState(project, ProjectState::LOADING);
        main->autosave(false);
        EXPECT_FALSE(main->isAutosaveRunning());
        ProjectMutator::getInstance().setProjectState(project, ProjectState::ACTIVE_READY);
        settle(100);
    });
    EXPECT_TRUE(fs::is_empty(autosaveDir()));
    EXPECT_TRUE(status->getText().empty());
}

TEST_F(MainFrameSavingTest, AutosaveTickWhileThePreviousOneWritesIsSkipped)
{
    change(L"Alpha");
    main->setAutosaveClock([] { return wxDateTime(7, wxDateTime::May, 2024, 9, 30); });
    WaitingWrite write;
    inMainLoop([&] {
        main->autosave(false);
        ASSERT_TRUE(waitFor([&] { return write.arrived() == 1; }));
        main->autosave(false);
        settle(200);
        EXPECT_EQ(write.arrived(), 1);
        write.releaseAll();
        ASSERT_TRUE(waitFor([&] { return !main->isAutosaveRunning(); }));
    });
    EXPECT_EQ(write.threads(), std::vector<std::string>{"MainFrame::saveProjectAsync"});
    EXPECT_TRUE(fs::exists(autosaveDir() / "_2024-05-07_0930.q7project"));
}

TEST_F(MainFrameSavingTest, ExceptionWhileTheAutosaveWritesIsReportedAndItsCopyRemoved)
{
    change(L"Alpha");
    const std::size_t projectsBefore = registeredProjects();
    // Not a standard exception: it passes the safe write's own handling.
    setSafeWriteHook([](const fs::path&) { throw 7; });
    inMainLoop([&] {
        main->autosave(false);
        ASSERT_TRUE(waitFor([&] { return !main->isAutosaveRunning(); }));
    });
    EXPECT_EQ(status->getText(), text("AUTOSAVE_SAVE_FAILED"));
    EXPECT_EQ(status->getColour(), STATUS_ALERT_CLR);
    EXPECT_EQ(registeredProjects(), projectsBefore);
    EXPECT_TRUE(lockEntry(CrashGuard::KEY_LAST_SAVE).empty());
}

TEST_F(MainFrameSavingTest, AutosaveKeepsTheNewestTenCopiesOfAProject)
{
    for (int minute = 0; minute < 12; ++minute) {
        std::ofstream(
            (autosaveDir() / ("Study_2024-05-07_09" + std::to_string(10 + minute) + ".q7project"))
                .string())
            << "old";
    }
    std::ofstream((autosaveDir() / "Other_2024-05-07_0900.q7project").string()) << "other";
    main->setCurProjectFile(wxString::FromUTF8((m_dir / "Study.q7project").string()));
    main->setAutosaveClock([] { return wxDateTime(7, wxDateTime::May, 2024, 9, 30); });
    change(L"Alpha");
    inMainLoop([&] {
        main->autosave(false);
        ASSERT_TRUE(waitFor([&] { return !main->isAutosaveRunning(); }));
    });
    int studyCopies = 0;
    for (const auto& entry : fs::directory_iterator(autosaveDir())) {
        studyCopies += entry.path().filename().string().rfind("Study_", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(studyCopies, 10);
    EXPECT_TRUE(fs::exists(autosaveDir() / "Study_2024-05-07_0930.q7project"));
    EXPECT_FALSE(fs::exists(autosaveDir() / "Study_2024-05-07_0912.q7project"));
    EXPECT_TRUE(fs::exists(autosaveDir() / "Study_2024-05-07_0913.q7project"));
    EXPECT_TRUE(fs::exists(autosaveDir() / "Other_2024-05-07_0900.q7project"));
}

TEST_F(MainFrameSavingTest, RecoveryCopyWaitsForARunningAutosaveAndIsTheCopyRecorded)
{
    changeProjectWithFile();
    main->setAutosaveClock([] { return wxDateTime(7, wxDateTime::May, 2024, 9, 30); });
    WaitingWrite write;
    inMainLoop([&] {
        main->autosave(false);
        ASSERT_TRUE(waitFor([&] { return write.arrived() == 1; }));
        // The quit request comes while the autosave of the older state writes the same file.
        change(L"Beta");
        std::thread release([&write] { write.releaseAll(); });
        main->writeRecoveryCopy();
        release.join();
        EXPECT_FALSE(main->isAutosaveRunning());
    });
    const fs::path copy = autosaveDir() / "study_2024-05-07_0930.q7project";
    EXPECT_EQ(lockEntry(CrashGuard::KEY_LAST_SAVE), copy.string());
    EXPECT_EQ(lockEntry(CrashGuard::KEY_DIRTY_STATE), CrashGuard::VALUE_DIRTY);
    EXPECT_NE(readBytes(copy).find("Beta"), std::string::npos) << "the newest state is recorded";
    EXPECT_FALSE(fs::exists(copy.string() + ".q7tmp"));
    EXPECT_TRUE(project->isDirty()) << "a recovery copy saves nothing";
    EXPECT_TRUE(main->getCurProjectFile() == wxString::FromUTF8(projectFile().string()));

    // A clean project needs no copy.
    CommandRegistry::setDirty(false);
    fs::remove(copy);
    main->writeRecoveryCopy();
    EXPECT_FALSE(fs::exists(copy));
}

TEST_F(MainFrameSavingTest, SaveQuestionAnswers)
{
    struct Case {
        const char* name;
        int answer;  // 0: the dialog's own close
        bool goesOn;
        bool written;
        bool dirtyAfter;
    };
    const Case cases[] = {
        {"save", wxID_SAVE, true, true, false},
        {"discard", 5104, true, false, true},
        {"cancel", wxID_CANCEL, false, false, true},
        {"closed", 0, false, false, true},
    };
    main->setCurProjectFile(wxString::FromUTF8(projectFile().string()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(projectFile());
        change(L"Alpha");
        wxString question;
        WhenShown<MessageDlg> answer([&](MessageDlg* dialog) {
            question = dialog->getLabels().front()->getLabelText();
            c.answer == 0 ? dialog->close() : dialog->close(c.answer);
        });
        EXPECT_EQ(main->saveIfDirty(), c.goesOn);
        EXPECT_EQ(question, text("SAVE_DIRTY_PROJECT"));
        EXPECT_EQ(fs::exists(projectFile()), c.written);
        EXPECT_EQ(project->isDirty(), c.dirtyAfter);
    }
    // A clean project asks nothing.
    CommandRegistry::setDirty(false);
    WhenShown<MessageDlg> none([](MessageDlg* dialog) { dialog->close(wxID_CANCEL); });
    EXPECT_TRUE(main->saveIfDirty());
    settle(100);
    EXPECT_FALSE(none.sawDialog());
}

TEST_F(MainFrameSavingTest, NewProjectAfterDiscardIsEmptyCleanAndWithoutPath)
{
    changeProjectWithFile();
    ASSERT_TRUE(main->saveProject(false));
    change(L"Beta");
    WhenShown<MessageDlg> discard([](MessageDlg* dialog) { dialog->close(5104); });
    ASSERT_TRUE(main->saveIfDirty());
    main->newProject();
    EXPECT_EQ(Project::getActiveProject(), project);
    EXPECT_TRUE(project->getRootCode()->getChildren().empty());
    EXPECT_FALSE(project->isDirty());
    EXPECT_FALSE(CommandRegistry::canUndo(project));
    EXPECT_TRUE(main->getCurProjectFile().empty());
    EXPECT_TRUE(main->GetTitle().StartsWith(text("NEW_PROJECT")));
    const auto entries = CrashGuard::getInstance()->readMap();
    ASSERT_EQ(entries.count(CrashGuard::KEY_LAST_SAVE), 1u);
    EXPECT_TRUE(entries.at(CrashGuard::KEY_LAST_SAVE).empty());
    EXPECT_TRUE(entries.at(CrashGuard::KEY_LAST_PROJECT).empty());
}

TEST_F(MainFrameSavingTest, RecoveryOfADeletedAutosaveLeavesAnEmptyCleanProjectWithoutPath)
{
    const std::string userFile = projectFile().string();
    const LockfileData data((autosaveDir() / "study_2024-05-07_0930.q7project").string(), userFile,
                            std::string(), true, std::string());
    WhenShown<MessageDlg> fileError([](MessageDlg* dialog) { dialog->close(wxID_OK); });
    main->recoverProject(data);
    EXPECT_TRUE(main->getCurProjectFile().empty());
    EXPECT_FALSE(project->isDirty());
    EXPECT_TRUE(main->GetTitle().StartsWith(text("NEW_PROJECT")));
    EXPECT_NE(lockEntry(CrashGuard::KEY_LAST_PROJECT), userFile);
    EXPECT_NE(lockEntry(CrashGuard::KEY_DIRTY_STATE), CrashGuard::VALUE_DIRTY);
}

TEST_F(MainFrameSavingTest, RecoveryReopensTheAutosaveAsTheUsersDirtyProjectAndSavesThere)
{
    // The session that crashes: the user's saved project, changed and autosaved.
    changeProjectWithFile();
    ASSERT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(project, projectFile()));
    const std::string savedBefore = readBytes(projectFile());
    change(L"Beta");
    main->setAutosaveClock([] { return wxDateTime(7, wxDateTime::May, 2024, 9, 30); });
    inMainLoop([&] {
        main->autosave(false);
        ASSERT_TRUE(waitFor([&] { return !main->isAutosaveRunning(); }));
    });
    const std::string copy = lockEntry(CrashGuard::KEY_LAST_SAVE);
    ASSERT_TRUE(fs::exists(copy)) << copy;

    // The next start finds the lock file and recovers into an empty window.
    main->newProject();
    const LockfileData data(copy, projectFile().string(), std::string(), true, std::string());
    inMainLoop([&] {
        main->recoverProject(data);
        settle(100);
    });
    const wxString userFile = wxString::FromUTF8(projectFile().string());
    EXPECT_EQ(main->getCurProjectFile(), userFile);
    EXPECT_TRUE(main->GetTitle().Contains(userFile)) << main->GetTitle();
    EXPECT_TRUE(Project::getActiveProject()->isDirty());
    EXPECT_EQ(lockEntry(CrashGuard::KEY_LAST_PROJECT), projectFile().string());
    EXPECT_EQ(readBytes(projectFile()), savedBefore) << "recovering never writes the user's file";

    // Save goes to the user's file without asking for a place.
    bool asked = false;
    const Files::DialogRunner previous = Files::setDialogRunner([&asked](wxFileDialog&) {
        asked = true;
        return Files::DialogOutcome{wxID_CANCEL, {}, {}, 0};
    });
    OpToken token;
    inMainLoop([&] {
        saveAsync(token);
        ASSERT_TRUE(waitFor([&] { return !main->isSaveInProgress() && !token.isBusy(); }));
    });
    Files::setDialogRunner(previous);
    EXPECT_FALSE(asked);
    EXPECT_FALSE(Project::getActiveProject()->isDirty());
    const std::string saved = readBytes(projectFile());
    EXPECT_NE(saved.find("Alpha"), std::string::npos);
    EXPECT_NE(saved.find("Beta"), std::string::npos);
}

TEST_F(MainFrameSavingTest, SnapshotKeepsTheDirtyFlagAndAddsNoUndoStep)
{
    for (const bool dirty : {false, true}) {
        SCOPED_TRACE(dirty);
        change(L"Alpha");
        CommandRegistry::setDirty(dirty);
        const bool couldUndo = CommandRegistry::canUndo(project);
        const ProjectSnapshot snapshot = main->createProjectSnapshotForExport();
        ASSERT_TRUE(snapshot.project);
        EXPECT_EQ(snapshot.project->getProjectType(), ProjectType::SNAPSHOT);
        EXPECT_EQ(project->isDirty(), dirty);
        EXPECT_EQ(CommandRegistry::canUndo(project), couldUndo);
        EXPECT_TRUE(projectsEqual(project, snapshot.project));
        ProjectRegistry::remove(snapshot.project);
    }
}

}  // namespace
