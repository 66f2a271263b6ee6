/*
 * Runs the log manager on real files in temporary folders and checks file names, access rights,
 * the form of raw lines, the choice between file and standard streams, clean-up and lookup by pid.
 * The manager is one shared instance, so the fixture resets it around each test and opens a log
 * for pid 4711 with a limit of 5 files. Tests that need another state reconfigure that same
 * instance. The age of a file is set through its modification time, which is what sorting,
 * clean-up and lookup go by.
 */
#include "utils/LogManager.h"

#include "LogFileFixture.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <wx/log.h>

#include <ctime>
#include <regex>
#include <set>
#include <thread>
#include <vector>

namespace fs = boost::filesystem;

namespace {

class LogManagerTest : public LogFileFixture {
protected:
    /// Creates a log file of `pid` whose modification time lies `ageSeconds` in the past.
    fs::path makeLogFile(int pid, long ageSeconds, const std::string& name = {}) const
    {
        // A given name replaces the generated one, and pid is then unused. Generated names share
        // one time stamp, so only the modification time tells their age.
        const std::string fileName =
            name.empty() ? "log_20240131_094512_" + std::to_string(pid) + ".txt" : name;
        const fs::path path = m_dir.writeFile(fileName, "x");
        fs::last_write_time(path, std::time(nullptr) - ageSeconds);
        return path;
    }

    std::set<std::string> remainingNames() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_dir.path())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    static std::string nameOf(int pid)
    {
        return "log_20240131_094512_" + std::to_string(pid) + ".txt";
    }
};

// An empty line, the time stamp, the text as group 1 and a line end. The dot matches no line
// break, so the group cannot run into the next entry.
const std::regex kRawLine(R"(\n\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}: (.*)\n)");

}  // namespace

TEST_F(LogManagerTest, InitializeLoggerNamesTheFileByTimeAndPidAndWritesWxLogIntoIt)
{
    const std::string name = LogManager::getInstance()->getLogFilePath().filename().string();
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(log_\d{8}_\d{6}_4711\.txt)"))) << name;
    EXPECT_EQ(LogManager::extractPidFromLogFilename(name), 4711);

    wxLogMessage("hello from wx");
    // A log target may hold messages back, so they are flushed before the file is read.
    wxLog::FlushActive();
    EXPECT_NE(logText().find("hello from wx"), std::string::npos);
}

TEST_F(LogManagerTest, TheLogFolderAndItsFilesAreTheOwnersOnlyWhateverTheUmask)
{
    LogManager* manager = LogManager::getInstance();
    manager->clearForTests();
    // With an empty mask nothing is taken away from the requested rights, so 0700 and 0600 must
    // come from the manager itself. The mask belongs to the whole process and is put back before
    // the first ASSERT, which could leave the test early.
    const mode_t mask = ::umask(0);
    const auto folder = m_dir.path() / "settings" / "logs";
    manager->init(folder.wstring(), 5);
    manager->initializeLogger(4712);
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(manager->getLogFilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A folder of an earlier version, open to everyone, is closed.
    manager->clearForTests();
    ::chmod(folder.c_str(), 0755);
    // Calling init is enough to close the folder; no logger is opened here.
    manager->init(folder.wstring(), 5);
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(LogManagerTest, RawLineIsTimeStampedAndPrecededByAnEmptyLine)
{
    LogManager::getInstance()->log("first");
    LogManager::getInstance()->log("second");
    const std::string text = logText();
    std::smatch match;
    ASSERT_TRUE(std::regex_search(text, match, kRawLine)) << text;
    EXPECT_EQ(match[1].str(), "first");
    EXPECT_EQ(match.position(0), 0);
    // A copy, because the next match overwrites `match` and needs a string that lives on. As
    // regex_match has to cover all of it, nothing may follow the second entry.
    const std::string rest = match.suffix();
    ASSERT_TRUE(std::regex_match(rest, match, kRawLine)) << rest;
    EXPECT_EQ(match[1].str(), "second");
}

TEST_F(LogManagerTest, RawLinesGoToStandardErrorWithoutAFileAndToFileAndStdoutWhenChained)
{
    LogManager* manager = LogManager::getInstance();
    manager->clearForTests();
    EXPECT_TRUE(manager->getLogFilePath().empty());
    // After the reset there is no log file, so raw lines go to standard error.
    testing::internal::CaptureStderr();
    manager->log("to stderr");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("to stderr"), std::string::npos);

    manager->setChainToStdOutput(true);
    manager->initializeLogger(4711);
    testing::internal::CaptureStderr();
    // Both streams are captured, to show that a chained line goes to standard output and not to
    // standard error as well.
    testing::internal::CaptureStdout();
    manager->log("chained");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("chained"), std::string::npos);
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("chained"), std::string::npos);
    EXPECT_NE(logText().find("chained"), std::string::npos);
}

TEST_F(LogManagerTest, ChainedWxLogReachesFileAndStandardOutput)
{
    LogManager* manager = LogManager::getInstance();
    manager->setChainToStdOutput(true);
    // The fixture opened its log with chaining off, so the logger is set up again with it on.
    manager->initializeLogger(4711);
    testing::internal::CaptureStdout();
    wxLogMessage("chained wx message");
    wxLog::FlushActive();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("chained wx message"), std::string::npos);
    EXPECT_NE(logText().find("chained wx message"), std::string::npos);
}

TEST_F(LogManagerTest, UnopenableFileSendsEverythingToStandardError)
{
    LogManager* manager = LogManager::getInstance();
    // No folder can be made below a plain file, whatever rights the test runs with.
    const fs::path blocker = m_dir.writeFile("blocker", "not a folder");
    manager->init((blocker / "logs").wstring(), 5);
    testing::internal::CaptureStderr();
    const std::wstring path = manager->initializeLogger(4711);
    manager->log("raw after failure");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Could not open the log file"), std::string::npos) << err;
    EXPECT_NE(err.find("raw after failure"), std::string::npos) << err;
    // The path is reported even though the file could not be opened.
    EXPECT_EQ(manager->getLogFilePath().wstring(), fs::path(path).wstring());
}

TEST_F(LogManagerTest, ConcurrentRawLinesStayWhole)
{
    constexpr int kThreads = 4;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                // The long tail of x makes it likelier that lines written at the same time would
                // mix if writes were not kept apart.
                LogManager::getInstance()->log("thread " + std::to_string(t) + " line " +
                                               std::to_string(i) + std::string(100, 'x'));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const std::string text = logText();
    // Each entry has its own line break at both ends, so neighbouring matches share no character
    // and all 800 are counted.
    const std::regex line(R"(\n\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}: thread \d line \d+x{100}\n)");
    const auto count =
        std::distance(std::sregex_iterator(text.begin(), text.end(), line), std::sregex_iterator());
    EXPECT_EQ(count, kThreads * kLines);
}

TEST_F(LogManagerTest, CleanupKeepsTheFiveNewestAndNeverTheOwnFile)
{
    struct Case {
        const char* what;
        int firstPid;
        int lastPid;
        bool ownIsOldest;
        std::set<int> removedPids;
    };
    const Case cases[] = {
        {"eight files", 1, 8, false, {1, 2, 3}},
        {"five files", 1, 5, false, {}},
        {"three files", 1, 3, false, {}},
        {"own file oldest of seven", 2, 7, true, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case keeps the fixture's own log file out of the count.
        TempDir dir;
        LogManager* manager = LogManager::getInstance();
        manager->clearForTests();
        // Start-up passes a folder ending with a separator; the doubled separator in the
        // stored path must not hide the own file from the comparison.
        manager->init(dir.path().wstring() + L"/", 5);
        if (c.ownIsOldest) {
            manager->initializeLogger(1);
            // Older than all the others, so by age alone it would be the first to go. Of seven
            // files two are too many; the own file is passed over, and pids 2 and 3 go instead.
            fs::last_write_time(manager->getLogFilePath(), std::time(nullptr) - 2000);
        }
        for (int pid = c.firstPid; pid <= c.lastPid; ++pid) {
            const fs::path path = dir.writeFile(nameOf(pid), "x");
            // A higher pid means a newer file: pid 1 is 990 seconds old, pid 8 only 920. Eight
            // files with a limit of 5 therefore lose 1, 2 and 3.
            fs::last_write_time(path, std::time(nullptr) - 1000 + pid * 10);
        }
        manager->cleanupOldLogFiles();
        std::set<int> removed;
        for (int pid = c.firstPid; pid <= c.lastPid; ++pid) {
            if (!fs::exists(dir / nameOf(pid))) {
                removed.insert(pid);
            }
        }
        EXPECT_EQ(removed, c.removedPids);
        if (c.ownIsOldest) {
            EXPECT_TRUE(fs::exists(manager->getLogFilePath()));
        }
        // Resets the manager before the folder of this case goes away.
        manager->clearForTests();
    }
}

TEST_F(LogManagerTest, CleanupLeavesFilesThatAreNoLogFilesAlone)
{
    LogManager* manager = LogManager::getInstance();
    const char* strangers[] = {"log_2024_1.txt", "log_20240131_094512_.txt",
                               "Log_20240131_094512_7.txt", "log_20240131_094512_7.txt.bak"};
    for (const char* name : strangers) {
        // Older than every real log file, so they would be removed first if they were counted.
        makeLogFile(0, 5000, name);
    }
    for (int pid = 1; pid <= 6; ++pid) {
        makeLogFile(pid, 1000 - pid);
    }
    // Own file (the newest) plus six others, keep 5: the two oldest others go.
    manager->cleanupOldLogFiles();
    const std::set<std::string> remaining = remainingNames();
    for (const char* name : strangers) {
        EXPECT_EQ(remaining.count(name), 1u) << name;
    }
    EXPECT_EQ(remaining.count(nameOf(1)), 0u);
    EXPECT_EQ(remaining.count(nameOf(2)), 0u);
    EXPECT_EQ(remaining.count(nameOf(3)), 1u);
    EXPECT_EQ(remaining.count(manager->getLogFilePath().filename().string()), 1u);
}

TEST_F(LogManagerTest, MissingOrUnreadableFolderMakesCleanupANoOp)
{
    LogManager* manager = LogManager::getInstance();
    manager->init((m_dir.path() / "never" / "created").wstring(), 5);
    // Makes sure the folder is missing, even if init has created it.
    fs::remove_all(m_dir.path() / "never");
    EXPECT_TRUE(manager->getSortedLogFiles().empty());
    manager->cleanupOldLogFiles();
    EXPECT_EQ(manager->findLogFileByPid(4711), L"");
}

TEST_F(LogManagerTest, SortedLogFilesAreOldestFirst)
{
    // The ages give the order 7, 9, 8, which differs from the order by pid.
    makeLogFile(7, 300);
    makeLogFile(8, 100);
    makeLogFile(9, 200);
    std::vector<std::string> names;
    for (const fs::path& path : LogManager::getInstance()->getSortedLogFiles()) {
        names.push_back(path.filename().string());
    }
    // The own file is the newest.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], nameOf(7));
    EXPECT_EQ(names[1], nameOf(9));
    EXPECT_EQ(names[2], nameOf(8));
}

TEST_F(LogManagerTest, FindLogFileByPidReturnsTheNewestOfThatPid)
{
    makeLogFile(0, 500, "log_20240101_000000_42.txt");
    // The newest by modification time, although the next file has a later date in its name. The
    // file of pid 421 is newer still, but a pid must match as a whole and not just by its first
    // digits.
    const fs::path newest = makeLogFile(0, 100, "log_20240102_000000_42.txt");
    makeLogFile(0, 300, "log_20240103_000000_42.txt");
    makeLogFile(0, 10, "log_20240104_000000_421.txt");
    EXPECT_EQ(fs::path(LogManager::getInstance()->findLogFileByPid(42)).filename(),
              newest.filename());
    EXPECT_EQ(LogManager::getInstance()->findLogFileByPid(43), L"");
}

// A name must fit the pattern from start to end, including case; otherwise the answer is -1. Pid 0
// is a valid result and no sign of failure.
TEST(LogManagerNameTest, ExtractPidFromLogFilename)
{
    struct Case {
        const char* name;
        int pid;
    };
    const Case cases[] = {
        {"log_20240131_094512_4711.txt", 4711}, {"log_20240131_094512_0.txt", 0},
        {"Log_20240131_094512_4711.txt", -1},   {"log_20240131_094512_4711.txt.bak", -1},
        {"log_20240131_094512_.txt", -1},       {"log_2024_1.txt", -1},
        {"xlog_20240131_094512_1.txt", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LogManager::extractPidFromLogFilename(c.name), c.pid);
    }
    // The name fits the pattern but the number is too large for an int, which ends in an exception
    // and not in -1.
    EXPECT_THROW(LogManager::extractPidFromLogFilename("log_20240131_094512_99999999999.txt"),
                 std::out_of_range);
}
