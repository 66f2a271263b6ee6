// What the main window puts into the hooks of the libraries below it: the project readers' busy
// lock and progress, long work parsing aside while the window paints, the application's resource
// log and project counts.
#include "MainFrameTestSupport.h"

#include "app/AppHooks.h"
#include "app/mainframe/MainFrameHooks.h"
#include "app/mainframe/SidePanelManagers.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "gui/frame/StatusCtrl.h"
#include "import/ProjectLoadHooks.h"
#include "import/Q7ProjectLoader.h"
#include "support/RecordedWorkHooks.h"
#include "utils/LongWork.h"
#include "utils/ScopedHook.h"
#include "utils/ThreadName.h"

#include <boost/filesystem/path.hpp>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using controlstest::waitFor;
using mainframetest::MainFrameTest;

namespace {

/// Collects every log message while it lives.
class MessageCapture : public wxLog {
public:
    // SetActiveTarget returns the target that was active until now. It is kept so that the
    // destructor can put it back, so captures that overlap have to end in the reverse order of
    // their start.
    MessageCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~MessageCapture() override { wxLog::SetActiveTarget(m_previous); }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    std::vector<std::string> messages;

protected:
    // Overriding at this level takes the message before wxLog adds a time stamp or level prefix.
    // Nothing is passed on to the previous target, so captured messages appear nowhere else.
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override
    {
        messages.push_back(message.utf8_string());
    }

private:
    wxLog* m_previous;
};

class MainFrameHooksTest : public MainFrameTest {
protected:
    // Xerces must be initialised before anything is parsed, and two of the tests below read a
    // project file directly. Xerces counts these calls, so another suite in the same program may
    // make its own.
    static void SetUpTestSuite() { xercesc::XMLPlatformUtils::Initialize(); }

    // Called directly by the tests and not installed with ProjectLoadHooks::set. GoogleTest builds
    // a fixture for each test, so no test sees lock calls made through another's object.
    std::unique_ptr<ProjectLoadHooks> hooks = createMainFrameProjectLoadHooks();
};

// The locks are counted, not a flag: the count goes 1, 2, 1, 0 through the calls below, and the
// window is free only when the last one is taken back.
TEST_F(MainFrameHooksTest, ReadersHoldALockThatExceptsNoWindowAndBlocksNoInput)
{
    hooks->addLock();
    EXPECT_TRUE(main->isLocked());
    EXPECT_EQ(nullptr, main->getLockException());
    // Even while locked, the window lets events for its main panel through, so the lock marks the
    // window as busy without stopping input.
    EXPECT_FALSE(main->blockEventsFor(main->getMainPanel()));
    hooks->addLock();
    EXPECT_EQ(2u, main->getLockCount());

    hooks->removeLock();
    EXPECT_EQ(1u, main->getLockCount());
    hooks->removeLock();
    EXPECT_FALSE(main->isLocked());
    hooks->removeLock();  // one too many takes nothing
    EXPECT_FALSE(main->isLocked());
}

/// The main window's hooks, recording the lock count whenever the reader shows progress.
class RecordingHooks : public ProjectLoadHooks {
public:
    explicit RecordingHooks(MainFrame* main) : m_main(main) {}
    void addLock() override { m_inner->addLock(); }
    void removeLock() override { m_inner->removeLock(); }
    void showProgress(const wxString& text, int percent) override
    {
        // The count is taken before the call is passed on, so it is what the reader held when it
        // reported, whatever showing the progress does.
        locksAtProgress.push_back(m_main->getLockCount());
        m_inner->showProgress(text, percent);
    }
    void endProgress(const wxString& text) override { m_inner->endProgress(text); }

    std::vector<std::size_t> locksAtProgress;

private:
    MainFrame* m_main;
    std::unique_ptr<ProjectLoadHooks> m_inner = createMainFrameProjectLoadHooks();
};

TEST_F(MainFrameHooksTest, ReaderHoldsTheLockWhileItReadsAndLeavesNoneBehind)
{
    auto recording = std::make_unique<RecordingHooks>(main);
    // The pointer is taken before the move below, which leaves recording empty. It is not owned
    // here and is good only while the installed hooks live.
    RecordingHooks* recorded = recording.get();
    ScopedHook<std::unique_ptr<ProjectLoadHooks>> installed(&ProjectLoadHooks::set,
                                                            std::move(recording));
    Q7ProjectLoader loader(Project::getActiveProject());
    ASSERT_TRUE(loader.loadProject(boost::filesystem::path(
        mainframetest::testData("import/data/v3/full.q7project").utf8_string())));
    // Without this check the loop would pass on an empty list, having compared nothing.
    ASSERT_FALSE(recorded->locksAtProgress.empty());
    for (const std::size_t locks : recorded->locksAtProgress) {
        // A count of 0 would mean progress shown outside the lock, and 2 a lock taken twice during
        // the read.
        EXPECT_EQ(1u, locks);
    }
    EXPECT_FALSE(main->isLocked());
}

TEST_F(MainFrameHooksTest, OpeningParsesTheFileAsideThenFillsTheProjectWithProgress)
{
    auto recording = std::make_unique<RecordingHooks>(main);
    RecordingHooks* recorded = recording.get();
    ScopedHook<std::unique_ptr<ProjectLoadHooks>> installed(&ProjectLoadHooks::set,
                                                            std::move(recording));
    // The threads that the asides ran on, by the names they gave themselves, and how many
    // progress steps had been shown when each began.
    RecordedWorkHooks works;
    std::vector<std::string> asideThreads;
    std::vector<std::size_t> progressAtAside;
    works.onAside = [&] {
        // A std::string must not be built from a null pointer, so a thread without a name is
        // recorded as an empty string, which fails the comparison below.
        asideThreads.emplace_back(gThreadName != nullptr ? gThreadName : "");
        progressAtAside.push_back(recorded->locksAtProgress.size());
    };
    main->loadProject(boost::filesystem::path(
        mainframetest::testData("import/data/v3/full.q7project").utf8_string()));
    // Comparing whole vectors checks the number of asides as well as the name: a second aside
    // would fail here even on a thread of the right name.
    EXPECT_EQ(asideThreads, std::vector<std::string>{"LongWork::runAside"});
    EXPECT_EQ(progressAtAside, std::vector<std::size_t>{0})
        << "the project is filled after the parse";
    EXPECT_FALSE(recorded->locksAtProgress.empty()) << "filling it shows its progress";
    EXPECT_EQ(1u, DocumentRegistry::getAllTexts(Project::getActiveProject()).size());
    EXPECT_EQ(ProjectState::ACTIVE_READY, Project::getActiveProject()->getProjectState());
    EXPECT_FALSE(main->isLocked());
}

TEST_F(MainFrameHooksTest, TheWindowPaintsWhileAReadRunsAsideButRunsNoQueuedWork)
{
    auto* shown = new wxFrame(nullptr, wxID_ANY, "painted during the read", wxPoint(40, 40),
                              wxSize(300, 200));
    std::atomic<int> paints{0};
    shown->Bind(wxEVT_PAINT, [shown, &paints](wxPaintEvent&) {
        // A paint handler has to create a wxPaintDC even when it draws nothing, or the system may
        // keep the area invalid and send the event again.
        wxPaintDC dc(shown);
        ++paints;
    });
    std::atomic<bool> queuedRan{false};
    // Queued before the read starts, so it is pending for the whole time that the work runs aside.
    wxTheApp->CallAfter([&queuedRan] { queuedRan = true; });
    shown->Show();
    const std::thread::id mainThread = std::this_thread::get_id();
    // These three start with the values that fail the checks below, so work that was skipped
    // cannot pass for a good run.
    std::thread::id workThread = mainThread;
    bool paintedMeanwhile = false;
    bool queuedRanMeanwhile = true;
    const ScopedHook<std::unique_ptr<LongWork::Hooks>> windowHooks(&LongWork::setHooks,
                                                                   createMainFrameLongWorkHooks());
    LongWork reading("", LongWork::OnQuit::STOP);
    reading.runAside([&] {
        workThread = std::this_thread::get_id();
        // The window appeared just before: it is painted only if the main thread paints
        // while this work waits for it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (paints == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        paintedMeanwhile = paints > 0;
        queuedRanMeanwhile = queuedRan;
    });
    EXPECT_NE(mainThread, workThread);
    EXPECT_TRUE(paintedMeanwhile);
    EXPECT_FALSE(queuedRanMeanwhile) << "work queued for the main thread waits for the read";
    // An exception thrown by the work reaches the caller of runAside with its type kept, so
    // readers can report errors as if they ran in place.
    EXPECT_THROW(reading.runAside([] { throw std::runtime_error("unreadable"); }),
                 std::runtime_error);
    shown->Destroy();
    // With the read over, the main thread can run its queue again. This shows that the queued call
    // was held back and not lost.
    EXPECT_TRUE(waitFor([&queuedRan] { return queuedRan.load(); }, 3000));
}

TEST_F(MainFrameHooksTest, ProgressGoesToTheStatusLine)
{
    StatusCtrl* status = main->getStatusCtrl();
    hooks->showProgress("Loading", 40);
    EXPECT_EQ("Loading", status->getText());
    EXPECT_EQ(40, status->getValue());
    // Ending moves the value from 40 to 100 at once, while the text is cleared later, hence the
    // wait below.
    hooks->endProgress("Loading");
    EXPECT_EQ(100, status->getValue());
    EXPECT_TRUE(waitFor([status] { return status->getText().empty(); }, 3000))
        << "the finished progress goes after a moment";
}

TEST_F(MainFrameHooksTest, AppHooksCountTheActiveProjectAndLogTheResources)
{
    // The present hooks are passed in unchanged, so nothing differs until registerMainFrameHooks
    // replaces them within this scope.
    ScopedHook<AppHooks> appHooks(&AppHooks::set, AppHooks::get());
    ScopedHook<std::unique_ptr<ProjectLoadHooks>> loadHooks(&ProjectLoadHooks::set, nullptr);
    registerMainFrameHooks();

    // The count before the load is the baseline that shows the text counted later came from the
    // file.
    EXPECT_EQ(0u, AppHooks::get().projectCounts().texts);
    Q7ProjectLoader loader(Project::getActiveProject());
    ASSERT_TRUE(loader.loadProject(boost::filesystem::path(
        mainframetest::testData("import/data/v3/full.q7project").utf8_string())));
    // Asked again after the load through the same hooks: the counts are worked out on each call,
    // not fixed at registration.
    const ProjectCounts counts = AppHooks::get().projectCounts();
    EXPECT_EQ(1u, counts.texts);
    EXPECT_EQ(2u, counts.codes) << "a code and its subcode";
    EXPECT_GE(counts.codings, 1);
    EXPECT_GE(counts.comments, 1);

    // Capturing starts only after the load, so messages logged by the reader cannot satisfy the
    // search below.
    MessageCapture log;
    AppHooks::get().logGuiResourceInfo();
    const auto& messages = log.messages;
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const std::string& line) {
        return line.find("Silent DCs") != std::string::npos;
    }));
}

}  // namespace
