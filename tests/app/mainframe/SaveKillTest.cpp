// A save that is cut off by the end of its process: a child writes a coded project over and over
// and is killed (SIGKILL) at moments spread over its writes; the project file it leaves must
// always load, as the old or the new version.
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
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>

namespace fs = boost::filesystem;

namespace {

constexpr const char* TARGET_VARIABLE = "Q7_SAVE_KILL_TARGET";

/// A fifth of the large fixture (40 texts of 50,000 characters, 400 codes in the code tree,
/// 20,000 codings, 2,000 comments): its file takes long enough to write (megabytes) that the kills
/// land inside the writes, as they would in a larger one, while its writing and loading stay short.
std::shared_ptr<Project> codedProject()
{
    return LargeProjectFixture::makePart(5).project;
}

fs::path readyFile(const fs::path& target)
{
    return target.string() + ".ready";
}

/// Waits until the child has written its first file and told how long that took; the
/// milliseconds, or -1 when it did not come in time.
long waitForFirstWrite(const fs::path& target, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const fs::path ready = readyFile(target);
    while (!fs::exists(ready)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    long milliseconds = -1;
    std::ifstream(ready.c_str()) >> milliseconds;
    return milliseconds;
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
    const std::shared_ptr<Project> project = codedProject();
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(MainFrame::writeQ7ProjectFile(project, file));
    const auto written = std::chrono::steady_clock::now() - started;
    // How long one write takes in this build, for the moments of the kills; renamed into place
    // complete, so that the parent never reads half of it.
    const fs::path ready = readyFile(file);
    const fs::path unfinished = ready.string() + ".tmp";
    std::ofstream(unfinished.c_str())
        << std::chrono::duration_cast<std::chrono::milliseconds>(written).count();
    fs::rename(unfinished, ready);
    for (;;) {
        MainFrame::writeQ7ProjectFile(project, file);
    }
}

TEST(SaveKillTest, KilledSaveAlwaysLeavesALoadableFile)
{
    xercesc::XMLPlatformUtils::Initialize();
    TempDir dir;
    const fs::path target = dir / "large.q7project";
    // Fixed seed: the same moments on every run, spread over about two of the child's writes.
    std::mt19937 random(20240507);
    std::uniform_real_distribution<double> writes(0.0, 2.0);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        fs::remove(readyFile(target));
        const pid_t child = startChild(target);
        ASSERT_GT(child, 0);
        const long writeMs = waitForFirstWrite(target, std::chrono::seconds(60));
        ASSERT_GE(writeMs, 0);
        std::printf("[ figures  ] one write of the child: %ld ms\n", writeMs);
        std::this_thread::sleep_for(
            std::chrono::milliseconds(static_cast<long>(writes(random) * writeMs)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_TRUE(loads(target));
    }
}
