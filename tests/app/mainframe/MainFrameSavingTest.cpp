// Saving from the main window: the save thread against a waiting safe write, the close wait,
// failures, the autosave with a fixed clock, the save question and the new project.
#include "app/mainframe/MainFrame.h"
#include "app/mainframe/MainFrameTestSupport.h"

#include "commands/CodeCommand.h"
#include "commands/CommandRegistry.h"
#include "crash/CrashGuard.h"
#include "crash/LockfileData.h"
#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/Code.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectMutator.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "export/Q7ProjectXmlBuilder.h"
#include "features/FeatureSwitch.h"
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
#include "services/ai/AIDialogClient.h"
#include "services/ai/DocMessageUtil.h"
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
#include <wx/timer.h>
#include <wx/weakref.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using controlstest::settle;
using controlstest::waitFor;
using dialogtest::WhenShown;
using mainframetest::inMainLoop;

namespace fs = boost::filesystem;

namespace {

/// A safe-write hook that holds the writing thread, once the temporary file is complete, until
/// the test lets it go; it records in which thread and in which order writes arrive.
class WaitingWrite {
public:
    // The hook is one process-wide setting and holds a pointer to this object, so only one
    // WaitingWrite should exist at a time, and it must outlive the writes it holds.
    WaitingWrite()
    {
        setSafeWriteHook([this](const fs::path&) {
            // Waiting on the condition variable gives the mutex back, so the main thread can call
            // arrived() or a release method while a writer is held here.
            std::unique_lock<std::mutex> lock(m_mutex);
            // A thread that set no name is recorded as an empty string, so the list still has one
            // entry for each write that arrives.
            m_threads.emplace_back(gThreadName != nullptr ? gThreadName : "");
            ++m_arrived;
            // Both counters are running totals. The first write makes m_arrived 1 and waits until
            // m_released is 1; a later write makes m_arrived 2 and is held again until a second
            // release. Checking the totals also covers a release that comes before the writer has
            // begun to wait.
            m_changed.wait(lock, [this] { return m_released >= m_arrived; });
        });
    }
    ~WaitingWrite()
    {
        // A test that stops at a failed assertion can leave a writer held. It is let go before the
        // hook is taken away, since nothing else would wake that thread.
        releaseAll();
        setSafeWriteHook({});
    }
    // The hook points at the object that installed it, and the destructor of a copy would clear
    // that hook while the first object still relied on it.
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
        // The count changes under the mutex so that a writer between checking its condition and
        // going to sleep cannot miss the notification.
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_released;
        m_changed.notify_all();
    }
    void releaseAll()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A total far above what a test reaches: writes that arrive later find the condition
        // already true and pass without being held.
        m_released = 1 << 20;
        m_changed.notify_all();
    }
    std::vector<std::string> threads()
    {
        // Returned by value, so the caller can compare the list while a worker may still be adding
        // to it.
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

// Reads without newline translation, so two results can be compared byte for byte. A file that
// cannot be opened gives an empty string, in which a search finds nothing; tests that look for
// absent text therefore also look for text that must be there.
std::string readBytes(const fs::path& path)
{
    std::ifstream in(path.string(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Takes the expected wording from the language preferences by key, so the tests compare with the
// label in use and not with a copy of its text.
wxString text(const char* key)
{
    return languagePrefs->GetPref(key);
}

// Gives each test its own folder, preferences, lock folder and main window. The constructor puts
// these in place of the process-wide ones and the destructor puts the earlier preferences and
// active project back, so one test's state does not reach the next.
class MainFrameSavingTest : public ::testing::Test {
protected:
    // Xerces must be initialised before its first use; GoogleTest calls this once, before the
    // first test of the suite.
    static void SetUpTestSuite() { xercesc::XMLPlatformUtils::Initialize(); }

    MainFrameSavingTest()
    {
        controlstest::logToStderr();
        // The global pointer is kept and replaced by preferences stored in the test's folder. The
        // destructor deletes the replacement and restores the old pointer, so the two must stay
        // paired.
        m_savedPrefs = mainPrefs;
        mainPrefs = new PreferenceManager(wxString::FromUTF8((m_dir / "prefs.pref").string()));
        Inits::setLanguage();
        // The folder is made before the preference names it, because the tests expect copies to
        // appear there and one of them checks that it stays empty.
        fs::create_directories(autosaveDir());
        mainPrefs->Add(PREFID_AUTOSAVE_DIR, wxString::FromUTF8(autosaveDir().string()), false);
        fs::create_directories(m_dir / "locks");
        // CrashGuard is a singleton. With its path inside the test's folder, lockEntry() reads
        // entries of this test, and tests can put other instances' lock files beside them.
        CrashGuard::getInstance()->setPath((m_dir / "locks").string());

        // Remembered before the window replaces the active project, since the destructor has to
        // make this one active again.
        m_previous = Project::getActiveProject();
        // The window makes its own active project.
        mainframetest::useQuietTextViewPlayer();
        // The window is released through Destroy() and not through delete, as wxWidgets requires
        // for a top-level window that may still have events queued.
        main = new MainFrame(wxPoint(30, 30), wxSize(1000, 700));
        project = Project::getActiveProject();
        CommandRegistry::cleanUp(project);
        // A child of the window, so it is destroyed with it: a test that closes the window must
        // not read the status afterwards.
        status = new StatusCtrl(main, wxID_ANY, 400);
        StatusController::getInstance()->addStatusCtrl(status);
        main->Show();
        waitFor([this] { return main->IsShownOnScreen(); });
        testsupport::waitForInputHandled();
    }
    ~MainFrameSavingTest() override
    {
        // Some tests install a failing hook and leave it in place; clearing it first keeps it away
        // from writes during the teardown and in later tests.
        setSafeWriteHook({});
        // The window may already be gone when a test closed it. The weak reference is then null
        // and there is nothing to destroy.
        if (MainFrame* frame = main.get()) {
            frame->Destroy();
        }
        // Destroy() defers the deletion of a top-level window, so events are handled here before
        // the project and the preferences that the window worked with are taken away.
        testsupport::waitForInputHandled();
        // The earlier project becomes active before the test's one leaves the registry, so the
        // active project is not one that has just been removed.
        Project::setActiveProject(m_previous);
        ProjectRegistry::remove(project);
        delete mainPrefs;
        mainPrefs = m_savedPrefs;
    }

    fs::path autosaveDir() const { return m_dir / "autosave"; }
    // Just the path; the file comes into being when a test writes it.
    fs::path projectFile() const { return m_dir / "study.q7project"; }

    /// A change through a command, as the user makes one.
    void change(const std::wstring& codeName)
    {
        CodeCommand::createNewCodeCommand(codeName, project->getRootCode())->execute();
    }

    /// A project saved before (it has its file) that the user then changed.
    void changeProjectWithFile()
    {
        // Sets the path without saving, so the file is not on disk yet. A test that needs an old
        // version there has to write one first.
        main->setCurProjectFile(wxString::FromUTF8(projectFile().string()));
        change(L"Alpha");
    }

    // Runs the save at once if the token is free, otherwise when the running operation gives its
    // lease back. The window's path is read when the save starts, not when it is asked for; an
    // empty path makes the first argument true. The token has to outlive the save, which is why
    // tests with a local token wait for it.
    void saveAsync(OpToken& token)
    {
        token.startOrDeferWithLease([this](OpToken::Lease lease) {
            main->saveProjectAsync(main->getCurProjectFile().empty(), std::move(lease));
        });
    }

    // Reads the lock file's entries afresh on each call. An absent key and a key with an empty
    // value both give an empty string, so a test that must tell them apart reads the map itself.
    std::string lockEntry(const std::string& key) const
    {
        const auto entries = CrashGuard::getInstance()->readMap();
        const auto found = entries.find(key);
        return found == entries.end() ? std::string() : found->second;
    }

    // Snapshots are registered like other projects, so an equal count before and after an
    // operation shows that its snapshot has been removed.
    std::size_t registeredProjects() const { return ProjectRegistry::getProjects().size(); }

    // Loads into a project of its own, which stays registered until the fixture goes; counts of
    // registered projects must be taken with that in mind. A failed load is reported with EXPECT
    // because ASSERT cannot be used in a function that returns a value, and the project is
    // returned even then.
    std::shared_ptr<Project> loadBack(const fs::path& file)
    {
        auto loaded = ProjectRegistry::create();
        m_loaded.push_back(loaded);
        Q7ProjectLoader loader(loaded);
        EXPECT_TRUE(loader.loadProject(file));
        return loaded;
    }

    // Declared first and so destroyed last: the folder still exists while the loaded projects and
    // the other members are released.
    TempDir m_dir;
    std::shared_ptr<Project> project;
    // Becomes null by itself when the window is destroyed, which is how the close test sees that
    // the window has gone.
    wxWeakRef<MainFrame> main;
    StatusCtrl* status = nullptr;

private:
    // Takes the loaded projects out of the registry from its destructor. That runs after the
    // fixture's destructor body, however the test ended, so a failed assertion leaves none
    // registered.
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
    // The body runs inside a running main loop, where results from the worker can be delivered. An
    // ASSERT in it leaves just the lambda, and the expectations after the call still run.
    inMainLoop([&] {
        saveAsync(token);
        EXPECT_TRUE(main->isSaveInProgress());
        EXPECT_TRUE(token.isBusy());
        // The project counts as clean from the moment its snapshot is taken, while the file is
        // still being written. A change made from here on can therefore set the flag again without
        // the end of the save wiping it out.
        EXPECT_FALSE(project->isDirty());
        // Once the write has reached the hook the worker is held, so what is checked next cannot
        // race with the end of the save.
        ASSERT_TRUE(waitFor([&] { return write.arrived() == 1; }));
        // The lock file names the file being written, whose temporary file a kill would leave.
        EXPECT_EQ(lockEntry(CrashGuard::KEY_SAVE_TARGET), projectFile().string());
        write.releaseAll();
        // Both are awaited because the token is a local variable: the lease must be back before
        // the token goes out of scope.
        ASSERT_TRUE(waitFor([&] { return !main->isSaveInProgress() && !token.isBusy(); }));
    });
    // One entry with the worker's name shows two things: the save wrote once, and it did not write
    // on the main thread.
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
    // The waiting hook is still installed here, but after releaseAll() it holds no write, so this
    // one can run on the main thread without blocking it.
    ASSERT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(project, reference));
    EXPECT_TRUE(projectsEqual(loadBack(reference), loadBack(projectFile()),
                              ProjectComparisonOptions{false}));
    // Two empty projects would also compare equal, so the code's name is looked for in the file
    // itself.
    EXPECT_NE(readBytes(projectFile()).find("Alpha"), std::string::npos);
}

TEST_F(MainFrameSavingTest, SaveAndAutosaveKeepTheWindowHandlingEventsAndFreeTheirSnapshotAfter)
{
    // Lets the same steps run for a save and for an autosave. The path is a function because it is
    // asked for after the write, when the window's file and clock are set; the autosave ignores
    // the token it is handed.
    struct Case {
        const char* name;
        std::function<void(OpToken&)> start;
        std::function<bool()> running;
        std::function<fs::path()> written;
    };
    const Case cases[] = {
        {"save", [this](OpToken& token) { saveAsync(token); },
         [this] { return main->isSaveInProgress(); }, [this] { return projectFile(); }},
        {"autosave", [this](OpToken&) { main->autosave(false); },
         [this] { return main->isAutosaveRunning(); },
         [this] { return fs::path(main->buildFullAutosavePath().utf8_string()); }},
    };
    // With the clock standing still, the path built after the write is the one the autosave used,
    // even if a real minute passes in between.
    main->setAutosaveClock([] { return wxDateTime(7, wxDateTime::May, 2024, 9, 30); });
    const auto text = DocumentRegistry::createText(L"Interview", project);
    DocumentRegistry::insert(text, -1, project, true);
    text->insertText(0, L"We talked about work.");
    changeProjectWithFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted anew in each round, because loadBack() at the end of the previous round
        // registered one more project.
        const std::size_t projectsBefore = registeredProjects();
        // The first round's save leaves the project clean, and an autosave writes nothing for a
        // clean project, so each round needs a change. The name tells which round's state a file
        // holds.
        change(std::wstring(L"Code of the ") + wxString(c.name).ToStdWstring());
        WaitingWrite write;
        OpToken token;
        // A weak pointer watches the snapshot's text without keeping it alive; a shared one would
        // stop the very release that is tested.
        std::weak_ptr<Text> copiedText;
        int ticks = 0;
        inMainLoop([&] {
            c.start(token);
            ASSERT_TRUE(waitFor([&] { return write.arrived() == 1; }));
            for (const auto& registered : ProjectRegistry::getProjects()) {
                if (registered->getProjectType() == ProjectType::SNAPSHOT) {
                    // These shared pointers end with this block, long before the wait for the text
                    // to expire.
                    const auto texts = DocumentRegistry::getAllTexts(registered);
                    ASSERT_EQ(texts.size(), 1u);
                    copiedText = texts.front();
                }
            }
            // While the worker writes, the window goes on with its events.
            wxTimer timer;
            timer.Bind(wxEVT_TIMER, [&ticks](wxTimerEvent&) { ++ticks; });
            timer.Start(10);
            // Three ticks at 10 ms apart need the loop to turn several times while the writer is
            // still held. A save that blocked the main thread would let none through.
            EXPECT_TRUE(waitFor([&] { return ticks >= 3; }));
            timer.Stop();
            write.releaseAll();
            ASSERT_TRUE(waitFor([&] { return !c.running(); }));
            // The copy left the registries at once; its memory goes on a worker.
            EXPECT_EQ(registeredProjects(), projectsBefore);
            EXPECT_TRUE(waitFor([&] { return copiedText.expired(); }));
        });
        const std::string file = readBytes(c.written());
        EXPECT_NE(file.find("We talked about work."), std::string::npos);
        EXPECT_NE(file.find(std::string("Code of the ") + c.name), std::string::npos);
        const auto loaded = loadBack(c.written());
        EXPECT_EQ(DocumentRegistry::getAllTexts(loaded).size(), 1u);
    }
}

TEST_F(MainFrameSavingTest, ChangeWhileTheWorkerWritesStaysOutOfTheFileAndLeavesTheProjectDirty)
{
    changeProjectWithFile();
    WaitingWrite write;
    OpToken token;
    inMainLoop([&] {
        saveAsync(token);
        ASSERT_TRUE(waitFor([&] { return write.arrived() == 1; }));
        // The snapshot was taken before the write began, so this change belongs to the live
        // project alone.
        change(L"Beta");
        write.releaseAll();
        ASSERT_TRUE(waitFor([&] { return !main->isSaveInProgress(); }));
    });
    const std::string file = readBytes(projectFile());
    // Finding the earlier change proves that the file was read, which gives the check for the
    // absent one its meaning.
    EXPECT_NE(file.find("Alpha"), std::string::npos);
    EXPECT_EQ(file.find("Beta"), std::string::npos);
    // The flag was cleared at the start of the save and set again by the later change; the end of
    // the save has to leave it alone.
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
        // The token is busy, so this call stores the request and returns. It starts when the first
        // save gives back its lease.
        saveAsync(token);
        // Time for a second write that wrongly started on a worker to reach the hook: nothing
        // marks its absence. The second save waits in the queue while the first one writes.
        settle(200);
        EXPECT_EQ(write.arrived(), 1);
        EXPECT_EQ(token.pendingCount(), 1u);
        // One release and not all: the first write goes on with one release against one arrival,
        // and the second then makes two arrivals against one release and is held, so its arrival
        // can be seen.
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
    // Starts as the opposite of the expected answer, so a call that never assigned it would be
    // noticed.
    bool mayClose = true;
    inMainLoop([&] {
        saveAsync(token);
        ASSERT_TRUE(waitFor([&] { return write.arrived() == 1; }));
        // Must be set up before the call that shows the message, because that call does not return
        // until the message is gone; this callback runs from inside it.
        WhenShown<MessageDlg> wait([&](MessageDlg* dialog) {
            shownText = dialog->getLabels().front()->getLabelText();
            // A second close request while the message is shown is refused silently.
            EXPECT_FALSE(main->waitForRunningSaveBeforeClose(token.isBusy()));
            // Released from within the message: the outer call is waiting for this save, so a
            // release placed after that call would never be reached.
            write.releaseAll();
        });
        mayClose = main->waitForRunningSaveBeforeClose(token.isBusy());
        EXPECT_TRUE(wait.sawDialog());
    });
    // The window closes from the main loop, once the handler that waited has returned.
    EXPECT_TRUE(waitFor([&] { return main.get() == nullptr; }));
    // The answer is no even though the window does close: the request that waited is refused, and
    // the window then closes by itself in a later turn.
    EXPECT_FALSE(mayClose);
    EXPECT_EQ(shownText, text("PROJECT_SAVE_CLOSE_WAIT"));
    EXPECT_EQ(main.get(), nullptr);
    EXPECT_TRUE(fs::exists(projectFile()));
}

TEST_F(MainFrameSavingTest, FailedWriteShowsTheFailureKeepsTheProjectDirtyAndTheOldFile)
{
    changeProjectWithFile();
    // Puts a first version on disk through the direct save, so that there is an old file whose
    // bytes the failed write must leave as they are.
    ASSERT_TRUE(main->saveProject(false));
    const std::string before = readBytes(projectFile());
    change(L"Beta");
    const std::size_t projectsBefore = registeredProjects();
    // A folder without write permission; the superuser writes there all the same, so for it
    // the safe write fails at the same step through its hook.
    ::chmod(m_dir.path().c_str(), 0555);
    if (::geteuid() == 0) {
        // The hook stays installed after the test body; the fixture's destructor clears it.
        setSafeWriteHook([](const fs::path&) { throw std::runtime_error("no permission"); });
    }
    wxString message;
    OpToken token;
    inMainLoop([&] {
        WhenShown<MessageDlg> failure([&](MessageDlg* dialog) {
            message = dialog->getLabels().front()->getLabelText();
            // The message blocks until it is answered, so the callback has to close it for the
            // save to come to its end.
            dialog->close(wxID_OK);
        });
        saveAsync(token);
        ASSERT_TRUE(waitFor([&] { return !main->isSaveInProgress(); }));
        EXPECT_TRUE(failure.sawDialog());
    });
    ::chmod(m_dir.path().c_str(), 0755);
    // Compares the label up to its first full stop; what follows in the shown message is left
    // open.
    EXPECT_TRUE(message.StartsWith(text("PROJECT_FILE_SAVE_FAILED").BeforeFirst('.'))) << message;
    EXPECT_EQ(status->getText(), text("PROJECT_SAVE_FAILED"));
    EXPECT_EQ(status->getColour(), STATUS_ALERT_CLR);
    // Starting the save had already cleared the flag, so a failure has to set it again, or the
    // user could close without being asked about the change.
    EXPECT_TRUE(project->isDirty());
    EXPECT_EQ(readBytes(projectFile()), before);
    EXPECT_EQ(registeredProjects(), projectsBefore);
}

TEST_F(MainFrameSavingTest, AutosaveOfADirtyProjectWritesTheNamedCopyAndStaysDirty)
{
    // The space and the dot in the name are there on purpose: the copy's name turns "Study 1.2"
    // into "Study_12".
    main->setCurProjectFile(wxString::FromUTF8((m_dir / "Study 1.2.q7project").string()));
    main->setAutosaveClock([] { return wxDateTime(7, wxDateTime::May, 2024, 9, 30); });
    // Taken before the change and the autosave, as neither may alter what the title shows; the
    // copy's path in particular must not appear there.
    const wxString title = main->GetTitle();
    change(L"Alpha");
    const std::size_t projectsBefore = registeredProjects();
    inMainLoop([&] {
        main->autosave(false);
        ASSERT_TRUE(waitFor([&] { return !main->isAutosaveRunning(); }));
    });
    const fs::path copy = fs::path(main->buildFullAutosavePath().utf8_string());
    EXPECT_EQ(copy.parent_path(), autosaveDir());
    // The name of the project, the time and whose copy it is.
    EXPECT_TRUE(std::regex_match(copy.filename().string(),
                                 std::regex("Study_12_2024-05-07_0930_[0-9a-f]{8}\\.q7project")))
        << copy;
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_TRUE(project->isDirty());
    EXPECT_EQ(main->GetTitle(), title);
    // The lock file points at the copy and still says dirty, which together tell the next start
    // that there is unsaved work and where to find it.
    EXPECT_EQ(lockEntry(CrashGuard::KEY_LAST_SAVE), copy.string());
    EXPECT_EQ(lockEntry(CrashGuard::KEY_DIRTY_STATE), CrashGuard::VALUE_DIRTY);
    EXPECT_EQ(status->getText(), text("AUTOSAVE_SAVE_SUCCESS"));
    EXPECT_EQ(registeredProjects(), projectsBefore);
}

TEST_F(MainFrameSavingTest, AutosaveWritesNothingForACleanOrLoadingProject)
{
    inMainLoop([&] {
        // The fixture's project has no changes yet, so the call must return without starting a
        // worker.
        main->autosave(false);
        EXPECT_FALSE(main->isAutosaveRunning());
        change(L"Alpha");
        // A tick while a load fills the project: the half-read project is never written.
        ProjectMutator::getInstance().setProjectState(project, ProjectState::LOADING);
        main->autosave(false);
        EXPECT_FALSE(main->isAutosaveRunning());
        // The project goes back to its normal state, so that the teardown does not meet a project
        // that seems to be loading.
        ProjectMutator::getInstance().setProjectState(project, ProjectState::ACTIVE_READY);
        // Gives a write that was wrongly queued time to be handled before the folder and the
        // status are checked.
        testsupport::waitForInputHandled();
    });
    EXPECT_TRUE(fs::is_empty(autosaveDir()));
    // A skipped autosave reports neither success nor failure.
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
        // Time for a second copy that wrongly started on a worker to reach the hook: nothing
        // marks its absence.
        settle(200);
        EXPECT_EQ(write.arrived(), 1);
        write.releaseAll();
        ASSERT_TRUE(waitFor([&] { return !main->isAutosaveRunning(); }));
    });
    EXPECT_EQ(write.threads(), std::vector<std::string>{"MainFrame::saveProjectAsync"});
    const fs::path copy = fs::path(main->buildFullAutosavePath().utf8_string());
    // A search that may match at position 0 alone is a test for the beginning of the string. The
    // project has no file yet, so the name part is empty and the copy starts with the underscore
    // before the date.
    EXPECT_EQ(copy.filename().string().rfind("_2024-05-07_0930_", 0), 0u) << copy;
    EXPECT_TRUE(fs::exists(copy));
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
    // The snapshot has to leave the registry on the failure path too, or each failed autosave
    // would leave a whole project behind.
    EXPECT_EQ(registeredProjects(), projectsBefore);
    // The lock file must not name a copy that was not completed, because a recovery would then try
    // to open it.
    EXPECT_TRUE(lockEntry(CrashGuard::KEY_LAST_SAVE).empty());
}

TEST_F(MainFrameSavingTest, AutosaveKeepsTenCopiesPerProjectFileAndEveryCopyALockFileNames)
{
    // Two projects of one name in different folders, as two instances may have them open.
    const wxString first = wxString::FromUTF8((m_dir / "a" / "Study.q7project").string());
    const wxString second = wxString::FromUTF8((m_dir / "b" / "Study.q7project").string());
    // Writes nothing, but leaves the window on the given file and minute. The autosaves below rely
    // on that, while the expectations use it just to work out a path.
    const auto copyAt = [&](const wxString& file, int minute) {
        main->setCurProjectFile(file);
        main->setAutosaveClock(
            [minute] { return wxDateTime(7, wxDateTime::May, 2024, 9, minute); });
        return fs::path(main->buildFullAutosavePath().utf8_string());
    };
    ASSERT_NE(copyAt(first, 30), copyAt(second, 30)) << "one minute, two files";
    std::vector<fs::path> firstCopies;
    // Minutes 10 to 21 give twelve old copies, at indexes 0 to 11; the index is the minute less
    // 10.
    for (int minute = 10; minute < 22; ++minute) {
        firstCopies.push_back(copyAt(first, minute));
        std::ofstream(firstCopies.back().string()) << "old";
    }
    // A crashed instance's lock file names one of the old copies for its recovery.
    std::ofstream((m_dir / "locks" / "999999.lock").string())
        << CrashGuard::KEY_LAST_SAVE << "=" << firstCopies[1].string() << "\r\n";
    const auto autosaveAt = [&](const wxString& file, int minute) {
        copyAt(file, minute);
        // Codes of the same name pile up here, which does not matter: the change is there to make
        // the project dirty, as a clean one would not be autosaved.
        change(L"Alpha");
        inMainLoop([&] {
            main->autosave(false);
            ASSERT_TRUE(waitFor([&] { return !main->isAutosaveRunning(); }));
        });
    };

    // Minutes 30 to 40 make eleven copies, one more than are kept, so the copy of minute 30 is the
    // one to go.
    for (int minute = 30; minute < 41; ++minute) {
        autosaveAt(second, minute);
    }
    for (const fs::path& copy : firstCopies) {
        EXPECT_TRUE(fs::exists(copy)) << "another project's copies stay: " << copy;
    }
    EXPECT_FALSE(fs::exists(copyAt(second, 30))) << "the second project keeps its ten newest";
    EXPECT_TRUE(fs::exists(copyAt(second, 31)));

    // One new copy joins the twelve old ones. The ten newest are the new one and minutes 13 to 21,
    // at indexes 3 to 11. Indexes 0 to 2 fall outside, and of these index 1 stays because a lock
    // file names it.
    autosaveAt(first, 30);
    EXPECT_TRUE(fs::exists(copyAt(first, 30)));
    EXPECT_FALSE(fs::exists(firstCopies[0]));
    EXPECT_TRUE(fs::exists(firstCopies[1])) << "the copy a lock file names is never deleted";
    EXPECT_FALSE(fs::exists(firstCopies[2]));
    EXPECT_TRUE(fs::exists(firstCopies[3]));
    int kept = 0;
    for (const fs::path& copy : firstCopies) {
        kept += fs::exists(copy) ? 1 : 0;
    }
    EXPECT_EQ(kept, 10) << "the nine newest old copies and the named one, beside the new copy";
    fs::remove(m_dir / "locks" / "999999.lock");
}

TEST_F(MainFrameSavingTest, CopiesOfEndedRunsAndOfEarlierVersionsArePrunedWithTheirPool)
{
    const fs::path folder = fs::path(main->buildFullAutosavePath().utf8_string()).parent_path();
    const auto write = [&](const std::string& name) {
        const fs::path path = folder / name;
        std::ofstream(path.string()) << "old";
        return path;
    };
    // Never-saved projects of two runs that ended, each tagged by its process, and untagged
    // copies of a saved project from an earlier version; a crashed run's lock file names one.
    std::vector<fs::path> unsaved;
    // Ten copies, at minutes 10 to 19: the even minutes carry one tag and the odd ones the other,
    // so the two runs alternate in age and pruning by run would give a different result.
    for (int minute = 10; minute < 20; ++minute) {
        unsaved.push_back(write("_2024-05-07_09" + std::to_string(minute) +
                                (minute % 2 == 0 ? "_0a1b2c3d" : "_4e5f6a7b") + ".q7project"));
    }
    std::vector<fs::path> untagged;
    // Eleven copies, at minutes 10 to 20, without the eight hexadecimal digits at the end of the
    // name.
    for (int minute = 10; minute < 21; ++minute) {
        untagged.push_back(write("Study_2024-05-07_09" + std::to_string(minute) + ".q7project"));
    }
    // As old as the oldest Study copy, so it would be the first to go if names were not kept
    // apart.
    const fs::path otherName = write("Other_2024-05-07_0910.q7project");
    std::ofstream((m_dir / "locks" / "999998.lock").string())
        << CrashGuard::KEY_LAST_SAVE << "=" << unsaved[0].string() << "\r\n";
    const auto autosaveAt = [&](const wxString& file, int minute) {
        main->setCurProjectFile(file);
        // The new copies are stamped in the hour after all the prepared ones, so they count as the
        // newest whatever minute is given.
        main->setAutosaveClock(
            [minute] { return wxDateTime(7, wxDateTime::May, 2024, 10, minute); });
        change(L"Alpha");
        inMainLoop([&] {
            main->autosave(false);
            ASSERT_TRUE(waitFor([&] { return !main->isAutosaveRunning(); }));
        });
    };

    // Two copies of this run's never-saved project: the pool keeps its ten newest copies,
    // whichever run wrote them, and the one a lock file names.
    autosaveAt(wxString(), 0);
    autosaveAt(wxString(), 1);
    EXPECT_TRUE(fs::exists(unsaved[0])) << "named by a lock file";
    EXPECT_FALSE(fs::exists(unsaved[1]));
    for (std::size_t i = 2; i < unsaved.size(); ++i) {
        EXPECT_TRUE(fs::exists(unsaved[i])) << unsaved[i];
    }

    // A project saved as Study prunes the untagged copies of its name, older first.
    autosaveAt(wxString::FromUTF8((m_dir / "a" / "Study.q7project").string()), 2);
    EXPECT_FALSE(fs::exists(untagged[0]));
    EXPECT_FALSE(fs::exists(untagged[1]));
    for (std::size_t i = 2; i < untagged.size(); ++i) {
        EXPECT_TRUE(fs::exists(untagged[i])) << untagged[i];
    }
    EXPECT_TRUE(fs::exists(otherName)) << "another name's copies stay";
    fs::remove(m_dir / "locks" / "999998.lock");
}

TEST_F(MainFrameSavingTest, TheCopyBeforeAMergeWaitsForTheRunningAutosaveAndHoldsTheLastChange)
{
    main->setAutosaveClock([] { return wxDateTime(7, wxDateTime::May, 2024, 9, 30); });
    change(L"Alpha");
    const std::size_t projectsBefore = registeredProjects();
    WaitingWrite write;
    inMainLoop([&] {
        main->autosave(false);
        ASSERT_TRUE(waitFor([&] { return write.arrived() == 1; }));
        // Changed after the running autosave took its copy.
        change(L"Beta");
        // Let go before the next call, because that call waits on the main thread for the running
        // autosave and could not return while its writer was held.
        write.releaseAll();
        main->autosave(true);
        ASSERT_TRUE(waitFor([&] { return !main->isAutosaveRunning(); }));
    });
    // Two writes: unlike a regular tick, which is skipped during a running autosave, this call
    // makes a copy of its own.
    EXPECT_EQ(write.arrived(), 2);
    const std::string copy = lockEntry(CrashGuard::KEY_LAST_SAVE);
    ASSERT_TRUE(fs::exists(copy)) << copy;
    // The path is the same for both copies under the fixed clock, so the later change in the file
    // shows that the second copy was written last.
    EXPECT_NE(readBytes(copy).find("Beta"), std::string::npos);
    EXPECT_EQ(registeredProjects(), projectsBefore);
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
        // The main thread is about to block in writeRecoveryCopy(), so another thread has to
        // release the writer. It does not matter whether the release comes before or during that
        // wait.
        std::thread release([&write] { write.releaseAll(); });
        main->writeRecoveryCopy();
        release.join();
        // No wait is needed here: the call returns after the running autosave has ended and the
        // recovery copy is written.
        EXPECT_FALSE(main->isAutosaveRunning());
    });
    const fs::path copy = fs::path(main->buildFullAutosavePath().utf8_string());
    EXPECT_EQ(lockEntry(CrashGuard::KEY_LAST_SAVE), copy.string());
    EXPECT_EQ(lockEntry(CrashGuard::KEY_DIRTY_STATE), CrashGuard::VALUE_DIRTY);
    EXPECT_NE(readBytes(copy).find("Beta"), std::string::npos) << "the newest state is recorded";
    EXPECT_FALSE(fs::exists(copy.string() + ".q7tmp"));
    EXPECT_TRUE(project->isDirty()) << "a recovery copy saves nothing";
    EXPECT_TRUE(main->getCurProjectFile() == wxString::FromUTF8(projectFile().string()));

    // A clean project needs no copy.
    CommandRegistry::setDirty(false);
    // Removed so that a file found at this path afterwards could come from the second call alone.
    fs::remove(copy);
    main->writeRecoveryCopy();
    EXPECT_FALSE(fs::exists(copy));
}

TEST_F(MainFrameSavingTest, SaveQuestionAnswers)
{
    // Each row gives an answer and what must follow: whether the caller may go on, whether the
    // file is written, and whether the project is still dirty.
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
        // Each round starts without the file, so its existence afterwards shows what this round's
        // answer did. Removing a file that is not there is no error.
        fs::remove(projectFile());
        // The round that saves leaves the project clean, and no question would then be asked in
        // the next one.
        change(L"Alpha");
        wxString question;
        WhenShown<MessageDlg> answer([&](MessageDlg* dialog) {
            question = dialog->getLabels().front()->getLabelText();
            c.answer == 0 ? dialog->close() : dialog->close(c.answer);
        });
        // The call blocks on the dialog, so the answer above had to be prepared first.
        EXPECT_EQ(main->saveIfDirty(), c.goesOn);
        EXPECT_EQ(question, text("SAVE_DIRTY_PROJECT"));
        EXPECT_EQ(fs::exists(projectFile()), c.written);
        // Discarding lets the caller go on but leaves the flag set; it is the following step, such
        // as newProject(), that drops the changes.
        EXPECT_EQ(project->isDirty(), c.dirtyAfter);
    }
    // A clean project asks nothing.
    CommandRegistry::setDirty(false);
    // Answers a dialog that should not come, so that a wrong question fails the expectation below
    // instead of blocking the test.
    WhenShown<MessageDlg> none([](MessageDlg* dialog) { dialog->close(wxID_CANCEL); });
    EXPECT_TRUE(main->saveIfDirty());
    testsupport::waitForInputHandled();
    EXPECT_FALSE(none.sawDialog());
}

TEST_F(MainFrameSavingTest, ClosingAnywayCancelsTheRunningAIAnswersBeforeTheSaveQuestion)
{
    const featurestest::FeatureSwitch create{FeatureId::AI_DIALOG_CREATE, true};
    AIDialogClient* client = AIDialogClient::getInstance();
    const auto dialog = AIDialogRegistry::create(L"Dialog", project, -1, false);
    // The window's query for running requests is replaced by one that asks about this dialog
    // alone. The replaced query is returned and has to be put back, since the setting is shared by
    // all windows and the lambda keeps the dialog alive.
    const auto previousQuery = MainFrame::setActiveAIRequestsQuery(
        [client, dialog] { return client->isDialogBusy(dialog); });
    struct Case {
        const char* name;
        int answer;
        bool closes;
    };
    const Case cases[] = {{"cancel", wxID_CANCEL, false}, {"close anyway", wxID_OK, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in each round, so that both answers meet a running request.
        client->setBusy(dialog, true);
        wxString question;
        WhenShown<MessageDlg> answer([&](MessageDlg* shown) {
            // The labels are joined because the wording may be spread over several of them.
            for (const auto* label : shown->getLabels()) {
                question += label->getLabelText();
            }
            shown->close(c.answer);
        });
        EXPECT_EQ(main->confirmCloseWithPendingAIRequests(), c.closes);
        EXPECT_NE(question.Find("Close anyway?"), wxNOT_FOUND) << question;
        // Cancelled as its Cancel button does, before anything else is asked.
        EXPECT_EQ(client->isDialogBusy(dialog), !c.closes);
    }
    // The client is a singleton, so the busy mark is cleared even if the expectation above failed.
    client->setBusy(dialog, false);
    MainFrame::setActiveAIRequestsQuery(previousQuery);
    testsupport::waitForInputHandled();
}

TEST_F(MainFrameSavingTest, NewProjectAfterDiscardIsEmptyCleanAndWithoutPath)
{
    // Builds up what a new project has to get rid of: a path, a saved file named in the lock file,
    // an undo history and an unsaved change.
    changeProjectWithFile();
    ASSERT_TRUE(main->saveProject(false));
    change(L"Beta");
    WhenShown<MessageDlg> discard([](MessageDlg* dialog) { dialog->close(5104); });
    ASSERT_TRUE(main->saveIfDirty());
    main->newProject();
    // The same object is emptied and used again, so pointers to the active project, such as the
    // fixture's, stay valid.
    EXPECT_EQ(Project::getActiveProject(), project);
    EXPECT_TRUE(project->getRootCode()->getChildren().empty());
    EXPECT_FALSE(project->isDirty());
    EXPECT_FALSE(CommandRegistry::canUndo(project));
    EXPECT_TRUE(main->getCurProjectFile().empty());
    EXPECT_TRUE(main->GetTitle().StartsWith(text("NEW_PROJECT")));
    // Read as a map because the keys must be present with empty values; lockEntry() would give the
    // same answer for an absent key.
    const auto entries = CrashGuard::getInstance()->readMap();
    ASSERT_EQ(entries.count(CrashGuard::KEY_LAST_SAVE), 1u);
    EXPECT_TRUE(entries.at(CrashGuard::KEY_LAST_SAVE).empty());
    EXPECT_TRUE(entries.at(CrashGuard::KEY_LAST_PROJECT).empty());
}

TEST_F(MainFrameSavingTest, RecoveryOfADeletedAutosaveLeavesAnEmptyCleanProjectWithoutPath)
{
    const std::string userFile = projectFile().string();
    // Names a copy in the autosave folder that was never written, which stands for one deleted
    // before the recovery.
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
    // The helper sets just the path, so the user's file is written here. It holds the first change
    // but not the second, which makes it differ from the autosave.
    ASSERT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(project, projectFile()));
    const std::string savedBefore = readBytes(projectFile());
    change(L"Beta");
    main->setAutosaveClock([] { return wxDateTime(7, wxDateTime::May, 2024, 9, 30); });
    inMainLoop([&] {
        main->autosave(false);
        ASSERT_TRUE(waitFor([&] { return !main->isAutosaveRunning(); }));
    });
    // Read before newProject(), which empties this entry of the lock file.
    const std::string copy = lockEntry(CrashGuard::KEY_LAST_SAVE);
    ASSERT_TRUE(fs::exists(copy)) << copy;

    // The next start finds the lock file and recovers into an empty window.
    main->newProject();
    const LockfileData data(copy, projectFile().string(), std::string(), true, std::string());
    inMainLoop([&] {
        main->recoverProject(data);
        // The recovery runs under the window's own token, so that token shows when it has ended.
        ASSERT_TRUE(waitFor([&] { return !main->getOpToken().isBusy(); }));
        testsupport::waitForInputHandled();
    });
    const wxString userFile = wxString::FromUTF8(projectFile().string());
    EXPECT_EQ(main->getCurProjectFile(), userFile);
    EXPECT_TRUE(main->GetTitle().Contains(userFile)) << main->GetTitle();
    EXPECT_TRUE(Project::getActiveProject()->isDirty());
    EXPECT_EQ(lockEntry(CrashGuard::KEY_LAST_PROJECT), projectFile().string());
    // The newer state comes from the copy. Until the user saves, the file on disk stays as it was
    // before the crash.
    EXPECT_EQ(readBytes(projectFile()), savedBefore) << "recovering never writes the user's file";

    // Save goes to the user's file without asking for a place.
    bool asked = false;
    // Takes the place of the file dialog: it notes the request and answers with cancel, so a wrong
    // question neither blocks the test nor picks a file.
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
    // Both changes are expected: the one the user had saved and the one that was in the autosave
    // alone.
    EXPECT_NE(saved.find("Alpha"), std::string::npos);
    EXPECT_NE(saved.find("Beta"), std::string::npos);
}

TEST_F(MainFrameSavingTest, SnapshotKeepsTheDirtyFlagAndAddsNoUndoStep)
{
    // Both values are tried, since a snapshot that cleared or set the flag would go unnoticed with
    // one of them.
    for (const bool dirty : {false, true}) {
        SCOPED_TRACE(dirty);
        change(L"Alpha");
        // Set after the change, which itself makes the project dirty, so that the first round
        // really starts clean with something to undo.
        CommandRegistry::setDirty(dirty);
        const bool couldUndo = CommandRegistry::canUndo(project);
        const ProjectSnapshot snapshot = main->createProjectSnapshotForExport();
        ASSERT_TRUE(snapshot.project);
        EXPECT_EQ(snapshot.project->getProjectType(), ProjectType::SNAPSHOT);
        EXPECT_EQ(project->isDirty(), dirty);
        EXPECT_EQ(CommandRegistry::canUndo(project), couldUndo);
        EXPECT_TRUE(projectsEqual(project, snapshot.project));
        // The caller has to remove the snapshot; otherwise the registry would keep it alive after
        // the local variable is gone.
        ProjectRegistry::remove(snapshot.project);
    }
}

TEST_F(MainFrameSavingTest, CopyAndItsSourceAreFreedWhenTheSourceClosesRightAfterTheCopy)
{
    // What a copy keeps of both projects is let go in a later turn of the main loop; a project
    // closed before that turn must still be freed with all its items, and so must the copy.
    std::weak_ptr<Text> liveText;
    std::weak_ptr<Text> copiedText;
    std::weak_ptr<Project> closed;
    inMainLoop([&] {
        auto other = ProjectRegistry::create();
        closed = other;
        const auto text = DocumentRegistry::createText(L"Interview", other);
        DocumentRegistry::insert(text, -1, other, true);
        text->insertText(0, L"We talked about work.");
        liveText = text;
        // The snapshot call takes no project and copies the active one, so the other project has
        // to be active for it.
        Project::setActiveProject(other);
        ProjectSnapshot snapshot = main->createProjectSnapshotForProjectFile(true);
        ASSERT_TRUE(snapshot.project);
        const auto texts = DocumentRegistry::getAllTexts(snapshot.project);
        ASSERT_EQ(texts.size(), 1u);
        copiedText = texts.front();
        ProjectRegistry::remove(snapshot.project);
        // Drops the test's own hold on the copy, so that a text still alive later is held by
        // something else.
        snapshot = {};
        // The fixture's project becomes active again before the other is removed, so that the
        // closing project is not kept alive as the active one.
        Project::setActiveProject(project);
        ProjectRegistry::remove(other);
        other.reset();
    });
    // The release was queued behind the turn that made the copy: the next turn comes after it.
    inMainLoop([&] {
        EXPECT_TRUE(liveText.expired());
        EXPECT_TRUE(copiedText.expired());
        EXPECT_TRUE(closed.expired());
    });
    EXPECT_EQ(Project::getActiveProject(), project);
}

TEST_F(MainFrameSavingTest, StatusLinesOfRunningAIRequestsStayOutOfCopiesAndTheFile)
{
    main->setCurProjectFile(wxString::FromUTF8(projectFile().string()));
    auto text = DocumentRegistry::createText(L"Interview", L"Question", {0}, project);
    DocumentRegistry::insert(text, -1, project, false);
    auto dialog = AIDialogRegistry::create(L"Dialog", project, -1, false);
    DocMessageUtil* messages = DocMessageUtil::getInstance();
    // The two placements leave different remains once the status is taken out: a new paragraph
    // leaves its separator after the question, while the same line leaves an empty dialog text.
    messages->placeTemporaryStatusMessage(AIStatus::THINKING, text,
                                          DocMessagePlacement::NEW_PARAGRAPH);
    messages->placeTemporaryStatusMessage(AIStatus::WAITING_FOR_RESPONSE, dialog->getDialogText(),
                                          DocMessagePlacement::SAME_LINE);
    // Kept for the comparison at the end, which shows that neither the snapshot nor the save
    // touched the live texts.
    const std::wstring liveText = text->getContent();
    const std::wstring liveDialog = dialog->getDialogText()->getContent();
    // Makes sure that the status lines are really there, as the later checks would otherwise pass
    // without having anything to remove.
    ASSERT_NE(liveText.find(L"["), std::wstring::npos);
    ASSERT_FALSE(liveDialog.empty());
    change(L"Alpha");

    // The paragraph that the answer is to start stays; only the status line goes.
    const std::wstring withoutStatus = L"Question\u2029";
    const ProjectSnapshot snapshot = main->createProjectSnapshotForExport();
    ASSERT_TRUE(snapshot.project);
    EXPECT_EQ(DocumentRegistry::getAllTexts(snapshot.project).front()->getContent(), withoutStatus);
    EXPECT_EQ(
        AIDialogRegistry::getAllItems(snapshot.project).front()->getDialogText()->getContent(),
        L"");
    // The snapshot is removed before the save makes its own, so the two do not stand in the
    // registry together.
    ProjectRegistry::remove(snapshot.project);

    ASSERT_TRUE(main->saveProject(false));
    const auto loaded = loadBack(projectFile());
    EXPECT_EQ(DocumentRegistry::getAllTexts(loaded).front()->getContent(), withoutStatus)
        << "a recovery or a load never turns the status into text";
    EXPECT_EQ(AIDialogRegistry::getAllItems(loaded).front()->getDialogText()->getContent(), L"");
    // The running request goes on writing into the live project.
    EXPECT_EQ(text->getContent(), liveText);
    EXPECT_EQ(dialog->getDialogText()->getContent(), liveDialog);
}

}  // namespace
