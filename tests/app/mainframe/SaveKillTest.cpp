// A save that is cut off by the end of its process: a child writes the large project over and
// over and is killed (SIGKILL) at moments spread over its writes; the project file it leaves
// must always load, as the old or the new version.
#include "app/mainframe/MainFrame.h"

#include "ThisProgramAsChild.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "import/Q7ProjectLoader.h"
#include "support/LargeProjectFixture.h"
#include "support/TempDir.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>

namespace fs = boost::filesystem;

namespace {

constexpr const char* TARGET_VARIABLE = "Q7_SAVE_KILL_TARGET";

const std::shared_ptr<Project>& largeProject()
{
    return LargeProjectFixture::getWithCodeTree().project;
}

bool waitForFile(const fs::path& path, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!fs::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

/// Starts this test program as the writing child for `target`.
pid_t startChild(const fs::path& target)
{
    return mainframetest::startThisProgramAsChild("SaveKillTest.ChildWritesUntilKilled",
                                                  std::string(TARGET_VARIABLE) + "=" +
                                                      target.string());
}

bool loads(const fs::path& file)
{
    const std::shared_ptr<Project> project = ProjectRegistry::create();
    Q7ProjectLoader loader(project);
    const bool ok = loader.loadProject(file);
    ProjectRegistry::remove(project);
    return ok;
}

}  // namespace

TEST(SaveKillTest, ChildWritesUntilKilled)
{
    const char* target = std::getenv(TARGET_VARIABLE);
    if (target == nullptr) {
        GTEST_SKIP() << "runs only as the child of KilledSaveAlwaysLeavesALoadableFile";
    }
    const fs::path file(target);
    ASSERT_TRUE(MainFrame::writeQ7ProjectFile(largeProject(), file));
    std::ofstream((file.string() + ".ready").c_str()) << "ready";
    for (;;) {
        MainFrame::writeQ7ProjectFile(largeProject(), file);
    }
}

TEST(SaveKillTest, KilledSaveAlwaysLeavesALoadableFile)
{
    xercesc::XMLPlatformUtils::Initialize();
    TempDir dir;
    const fs::path target = dir / "large.q7project";
    // Fixed seed: the same moments on every run, spread over about two writes.
    std::mt19937 random(20240507);
    std::uniform_int_distribution<int> moment(0, 2500);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        fs::remove(target.string() + ".ready");
        const pid_t child = startChild(target);
        ASSERT_GT(child, 0);
        ASSERT_TRUE(waitForFile(target.string() + ".ready", std::chrono::seconds(60)));
        std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_TRUE(loads(target));
    }
}
