// What the main window puts into the hooks of the libraries below it: the project readers' busy
// lock and progress, the application's resource log and project counts.
#include "MainFrameTestSupport.h"

#include "app/AppHooks.h"
#include "app/mainframe/MainFrameHooks.h"
#include "app/mainframe/SidePanelManagers.h"
#include "data/Project.h"
#include "gui/frame/StatusCtrl.h"
#include "import/ProjectLoadHooks.h"
#include "import/Q7ProjectLoader.h"
#include "utils/ScopedHook.h"

#include <boost/filesystem/path.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <algorithm>
#include <string>
#include <vector>

using controlstest::waitFor;
using mainframetest::MainFrameTest;

namespace {

/// Collects every log message while it lives.
class MessageCapture : public wxLog {
public:
    MessageCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~MessageCapture() override { wxLog::SetActiveTarget(m_previous); }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    std::vector<std::string> messages;

protected:
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override
    {
        messages.push_back(message.utf8_string());
    }

private:
    wxLog* m_previous;
};

class MainFrameHooksTest : public MainFrameTest {
protected:
    static void SetUpTestSuite() { xercesc::XMLPlatformUtils::Initialize(); }

    std::unique_ptr<ProjectLoadHooks> hooks = createMainFrameProjectLoadHooks();
};

TEST_F(MainFrameHooksTest, ReadersHoldALockThatExceptsNoWindowAndBlocksNoInput)
{
    hooks->addLock();
    EXPECT_TRUE(main->isLocked());
    EXPECT_EQ(nullptr, main->getLockException());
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
    RecordingHooks* recorded = recording.get();
    ScopedHook<std::unique_ptr<ProjectLoadHooks>> installed(&ProjectLoadHooks::set,
                                                            std::move(recording));
    Q7ProjectLoader loader(Project::getActiveProject());
    ASSERT_TRUE(loader.loadProject(boost::filesystem::path(
        mainframetest::testData("import/data/v3/full.q7project").utf8_string())));
    ASSERT_FALSE(recorded->locksAtProgress.empty());
    for (const std::size_t locks : recorded->locksAtProgress) {
        EXPECT_EQ(1u, locks);
    }
    EXPECT_FALSE(main->isLocked());
}

TEST_F(MainFrameHooksTest, ProgressGoesToTheStatusLine)
{
    StatusCtrl* status = main->getStatusCtrl();
    hooks->showProgress("Loading", 40);
    EXPECT_EQ("Loading", status->getText());
    EXPECT_EQ(40, status->getValue());
    hooks->endProgress("Loading");
    EXPECT_EQ(100, status->getValue());
    EXPECT_TRUE(waitFor([status] { return status->getText().empty(); }, 3000))
        << "the finished progress goes after a moment";
}

TEST_F(MainFrameHooksTest, AppHooksCountTheActiveProjectAndLogTheResources)
{
    ScopedHook<AppHooks> appHooks(&AppHooks::set, AppHooks::get());
    ScopedHook<std::unique_ptr<ProjectLoadHooks>> loadHooks(&ProjectLoadHooks::set, nullptr);
    registerMainFrameHooks();

    EXPECT_EQ(0u, AppHooks::get().projectCounts().texts);
    Q7ProjectLoader loader(Project::getActiveProject());
    ASSERT_TRUE(loader.loadProject(boost::filesystem::path(
        mainframetest::testData("import/data/v3/full.q7project").utf8_string())));
    const ProjectCounts counts = AppHooks::get().projectCounts();
    EXPECT_EQ(1u, counts.texts);
    EXPECT_EQ(2u, counts.codes) << "a code and its subcode";
    EXPECT_GE(counts.codings, 1);
    EXPECT_GE(counts.comments, 1);

    MessageCapture log;
    AppHooks::get().logGuiResourceInfo();
    const auto& messages = log.messages;
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const std::string& line) {
        return line.find("Silent DCs") != std::string::npos;
    }));
}

}  // namespace
