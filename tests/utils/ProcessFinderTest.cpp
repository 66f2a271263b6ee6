/*
 * Checks the search for processes by name, and the details read for a process id, against
 * processes the tests control. The test program looks for itself first, then for children started
 * from renamed copies of `sleep`, since a process takes its name from the file it executes.
 * Helpers read /proc directly to get the expected names, so these tests need Linux.
 */
#include "utils/ProcessFinder.h"

#include "support/TempDir.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child gets
// the same environment.
extern char** environ;

namespace {

// The kernel cuts this name to 15 characters, so it can be shorter than the program's file name.
std::string ownProcessName()
{
    std::ifstream in("/proc/self/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

bool contains(const std::list<int>& pids, int pid)
{
    return std::find(pids.begin(), pids.end(), pid) != pids.end();
}

/// A child process running a copy of `sleep` under another file name, ended and reaped on
/// destruction.
class NamedChild {
public:
    // Each name can be used once per directory, as copy_file throws when the target exists. The
    // argument 30 lets the child end by itself after 30 seconds should the destructor never run.
    NamedChild(const TempDir& dir, const std::string& name)
    {
        const boost::filesystem::path program = dir / name;
        boost::filesystem::copy_file("/bin/sleep", program);
        const std::string path = program.string();
        char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("30"), nullptr};
        if (posix_spawn(&m_pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) {
            // Zero marks that there is no child. The destructor must then skip its kill, since
            // kill with pid 0 signals the caller's whole process group.
            m_pid = 0;
        }
        // The child's name changes to the program's only once it has executed it.
        for (int i = 0; i < 500 && m_pid != 0; ++i) {
            std::ifstream in("/proc/" + std::to_string(m_pid) + "/comm");
            std::string comm;
            // A name above 15 characters would never match here, because the kernel shortens it.
            if (std::getline(in, comm) && comm == name) {
                break;
            }
            // 500 rounds of 2 ms wait about a second at least. After that the constructor returns
            // with the pid set, whether the name matched or not.
            usleep(2000);
        }
    }
    ~NamedChild()
    {
        if (m_pid != 0) {
            kill(m_pid, SIGKILL);
            // Without this wait the killed child would stay as a zombie and keep its entry in
            // /proc.
            waitpid(m_pid, nullptr, 0);
        }
    }
    int pid() const { return m_pid; }

private:
    pid_t m_pid = 0;
};

}  // namespace

TEST(ProcessFinderTest, FindsTheCallingProcessWithItsDetails)
{
    const int self = ProcessFinder::getCurrentProcessId();
    EXPECT_EQ(self, static_cast<int>(getpid()));
    const std::string name = ownProcessName();
    const auto found = ProcessFinder::findProcesses(name);
    // Other processes may carry the same name, so the own one is picked out by its id.
    const auto it = std::find_if(found.begin(), found.end(),
                                 [self](const auto& info) { return info.pid == self; });
    ASSERT_NE(it, found.end());
    EXPECT_EQ(it->name, name);
    // commandLine holds the path of the executable, without arguments.
    EXPECT_EQ(it->commandLine, boost::filesystem::read_symlink("/proc/self/exe").string());
    // The user is given as the numeric effective id in text form, not as a login name.
    EXPECT_EQ(it->user, std::to_string(geteuid()));
    EXPECT_GT(it->memory, 0u);
    EXPECT_TRUE(contains(ProcessFinder::findProcessIds(name), self));
}

TEST(ProcessFinderTest, NamesMatchWholeAndIgnoringCase)
{
    const int self = ProcessFinder::getCurrentProcessId();
    const std::string name = ownProcessName();
    ASSERT_GE(name.size(), 3u);
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    struct Case {
        std::string query;
        bool found;
    };
    const Case cases[] = {
        {name, true},        {upper, true}, {name.substr(0, name.size() - 1), false},
        {name + "x", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(contains(ProcessFinder::findProcessIds(c.query), self), c.found);
    }
}

TEST(ProcessFinderTest, InstancesAreProcessesNamedQ7InAnyCase)
{
    // Declared first so that it is destroyed last, after both children have been ended.
    TempDir dir;
    const NamedChild upper(dir, "Q7");
    const NamedChild prefixed(dir, "q7helper");
    ASSERT_NE(upper.pid(), 0);
    ASSERT_NE(prefixed.pid(), 0);
    const std::list<int> instances = ProcessFinder::findQ7Instances();
    EXPECT_TRUE(contains(instances, upper.pid()));
    EXPECT_FALSE(contains(instances, prefixed.pid()));
    EXPECT_EQ(ProcessFinder::getCommandLine(upper.pid()), (dir / "Q7").string());
}

TEST(ProcessFinderTest, VanishedProcessGivesEmptyItems)
{
    // Process ids above the kernel's maximum are never in use.
    const int none = 1 << 30;
    // A process can end between being listed and being asked about, so these lookups answer with
    // empty values instead of failing.
    EXPECT_EQ(ProcessFinder::getCommandLine(none), "");
    EXPECT_EQ(ProcessFinder::getUsername(none), "");
    EXPECT_EQ(ProcessFinder::getMemoryUsage(none), 0u);
}
