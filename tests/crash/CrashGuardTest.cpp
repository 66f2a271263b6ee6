/*
 * Checks the lock file that a running program keeps under its process id, and how a later start
 * finds and clears what a dead one left. setPath() or startInBackground() creates the file with
 * its start time, write() and writeMap() change its entries, and tearDown() removes it. The
 * functions for orphans take the ids of running processes and judge the other lock files by name
 * and modification time. Made-up ids and temporary folders let one test play several processes at
 * once.
 */
#include "crash/CrashGuard.h"

#include "LogLines.h"
#include "support/TempDir.h"
#include "utils/WriterLock.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <clocale>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = boost::filesystem;

namespace {

void setModified(const fs::path& path, std::time_t time)
{
    fs::last_write_time(path, time);
}

/// The lock file of a fresh start: its log file, then its start time, each line ended by CR LF.
void expectStartEntries(const std::string& content)
{
    // The whole content has to match, so a further entry or a line ended by LF alone fails. The
    // log file comes first because entries are sorted by key and L is before S.
    const std::regex form("LOG_FILE=/logs/log_20240131_094512_4711\\.txt\r\n"
                          "STARTED=\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\r\n");
    EXPECT_TRUE(std::regex_match(content, form)) << content;
}

}  // namespace

TEST(CrashGuardTest, FreshStartWritesLogFileThenStartedWithCrLf)
{
    TempDir dir;
    CrashGuard guard(4711);
    guard.setPath(dir.path().string());
    guard.write(CrashGuard::KEY_LOG_FILE, "/logs/log_20240131_094512_4711.txt");

    EXPECT_EQ(guard.getLockFile(), dir / "4711.lock");
    const std::string content = dir.readFile("4711.lock");
    expectStartEntries(content);
}

TEST(CrashGuardTest, AStartInTheBackgroundWritesWhatTheStartOnTheMainThreadWrote)
{
    TempDir dir;
    CrashGuard guard(4711);
    guard.startInBackground(dir.path().string(),
                            {{CrashGuard::KEY_LOG_FILE, "/logs/log_20240131_094512_4711.txt"}});

    // Both entries are there, so the read has waited for the background write; the plain file read
    // below needs this call before it.
    EXPECT_EQ(guard.readMap().size(), 2u);
    const std::string content = dir.readFile("4711.lock");
    expectStartEntries(content);
}

TEST(CrashGuardTest, CallsRightAfterABackgroundStartComeAfterItsWrite)
{
    // `then` runs right after the background start, and the last two fields tell what the first
    // folder holds once the guard is gone.
    struct Case {
        const char* name;
        std::function<void(CrashGuard&)> then;
        bool fileLeft;
        std::size_t entries;
    };
    // The start alone leaves two entries, LOG_FILE and STARTED. A write adds one to make 3, a map
    // replaces them all and leaves 1, and moving to another folder leaves the old file with its 2.
    const Case cases[] = {
        {"a write", [](CrashGuard& g) { g.write(CrashGuard::KEY_LAST_PROJECT, "/p/a.q7project"); },
         true, 3},
        {"a whole map",
         [](CrashGuard& g) {
             g.writeMap({{CrashGuard::KEY_DIRTY_STATE, CrashGuard::VALUE_DIRTY}});
         },
         true, 1},
        {"the tear-down", [](CrashGuard& g) { EXPECT_TRUE(g.tearDown()); }, false, 0},
        {"another folder", [](CrashGuard& g) { g.setPath((g.getPath() / "other").string()); }, true,
         2},
        {"the end of the guard", [](CrashGuard&) {}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directories(dir / "other");
        {
            // The guard ends with this block, so that the last row tests the destructor: it lets
            // the write finish and leaves the file.
            CrashGuard guard(4711);
            guard.startInBackground(dir.path().string(),
                                    {{CrashGuard::KEY_LOG_FILE, "/logs/log.txt"}});
            c.then(guard);
        }
        const fs::path file = dir / "4711.lock";
        EXPECT_EQ(fs::exists(file), c.fileLeft);
        EXPECT_EQ(CrashGuard::readMap(file).size(), c.entries);
    }
}

TEST(CrashGuardTest, AnotherInstanceStartingMeanwhileLeavesTheBackgroundWriteAlone)
{
    TempDir dir;
    CrashGuard ours(4711);
    CrashGuard theirs(4712);
    theirs.setPath(dir.path().string());
    ours.startInBackground(dir.path().string(), {{CrashGuard::KEY_LOG_FILE, "/logs/log.txt"}});
    // The second guard cleans the folder while the first may still be writing; naming 4711 as
    // running must protect both its lock file and any temporary file of the write.
    const CrashGuard::ProcessIds running = {4711, 4712};
    theirs.removeStaleTemporaryFiles(running);
    theirs.removeOrphanedLockFiles(running);
    EXPECT_FALSE(theirs.foundOrphanedLocks(running));

    EXPECT_EQ(ours.readMap().at(CrashGuard::KEY_LOG_FILE), "/logs/log.txt");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST(CrashGuardTest, WriteReplacesOneEntryAndKeepsTheOthersSorted)
{
    TempDir dir;
    CrashGuard guard(12);
    guard.setPath(dir.path().string());
    guard.write(CrashGuard::KEY_LAST_SAVE, "/p/a.q7project");
    guard.write(CrashGuard::KEY_DIRTY_STATE, CrashGuard::VALUE_DIRTY);
    guard.write(CrashGuard::KEY_LAST_SAVE, "");

    const CrashGuard::StringMap map = guard.readMap();
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map.at("DIRTY_STATE"), "DIRTY");
    EXPECT_EQ(map.at("LAST_SAVE"), "");
    const std::string content = dir.readFile("12.lock");
    // The two lines were written in the opposite order; what comes before STARTED shows the
    // sorting.
    EXPECT_EQ(content.substr(0, content.find("STARTED")), "DIRTY_STATE=DIRTY\r\nLAST_SAVE=\r\n");
}

TEST(CrashGuardTest, AnEntryTheFileHoldsAlreadyLeavesTheFileAlone)
{
    // Each save records its target: saving the same file again rewrites and flushes nothing.
    TempDir dir;
    CrashGuard guard(13);
    guard.setPath(dir.path().string());
    guard.write(CrashGuard::KEY_SAVE_TARGET, "/p/a.q7project");
    // A changed entry is written to a new file that takes the place of the old one, so the inode
    // number tells whether a write took place.
    const auto inodeOf = [&guard] {
        struct stat info {};
        EXPECT_EQ(::stat(guard.getLockFile().c_str(), &info), 0);
        return info.st_ino;
    };
    const auto first = inodeOf();
    guard.write(CrashGuard::KEY_SAVE_TARGET, "/p/a.q7project");
    EXPECT_EQ(inodeOf(), first) << "the file was replaced";

    guard.write(CrashGuard::KEY_SAVE_TARGET, "/p/b.q7project");
    EXPECT_NE(inodeOf(), first);
    // The key is not in the file yet, so even an empty value is a change and gets its line.
    guard.write(CrashGuard::KEY_DIRTY_STATE, "");
    EXPECT_EQ(guard.readMap().at("SAVE_TARGET"), "/p/b.q7project");
    EXPECT_EQ(guard.readMap().count("DIRTY_STATE"), 1u);
}

TEST(CrashGuardTest, ParsesLinesAtEqualsSignsAndCarriageReturns)
{
    struct Case {
        const char* name;
        std::string bytes;
        CrashGuard::StringMap expected;
    };
    // A line is split at '=' and at CR, and a name counts once a separator follows it. So "KEY"
    // with CR gives an empty value, while "garbage" with LF alone is dropped, and "A=b=c" keeps
    // only b.
    const Case cases[] = {
        {"value cut at a second equals sign", "A=b=c\r\n", {{"A", "b"}}},
        {"LF only reads like CR LF", "A=1\nB=2\n", {{"A", "1"}, {"B", "2"}}},
        {"line without separator ignored", "garbage\nA=1\r\n", {{"A", "1"}}},
        {"text and CR gives an empty value", "KEY\r\n", {{"KEY", ""}}},
        {"key and equals sign gives an empty value", "KEY=\r\n", {{"KEY", ""}}},
        {"later line wins", "A=1\r\nA=2\r\n", {{"A", "2"}}},
        {"unknown keys kept", "X_Y=z\r\n", {{"X_Y", "z"}}},
        {"no final line end", "A=1", {{"A", "1"}}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CrashGuard::parseMap(c.bytes), c.expected);
    }
}

TEST(CrashGuardTest, MissingFileReadsAsEmptyMap)
{
    TempDir dir;
    EXPECT_TRUE(CrashGuard::readMap(dir / "1.lock").empty());
    EXPECT_TRUE(CrashGuard::readMap(fs::path()).empty());
    EXPECT_EQ(CrashGuard::read("LOG_FILE", dir / "1.lock"), "");
}

TEST(CrashGuardTest, OnlyDigitNamesWithLockExtensionCount)
{
    const CrashGuard::ProcessIds running = {100, 200};
    struct Case {
        const char* name;
        bool orphaned;
    };
    // The name must be digits and the exact extension; 100 is refused because it is in the running
    // list, and the number of twenty digits because it is too large for a process id.
    const Case cases[] = {
        {"123.lock", true},
        {"100.lock", false},
        {"123.lock.bak", false},
        {"abc.lock", false},
        {".lock", false},
        {"12a.lock", false},
        {"-5.lock", false},
        {" 7.lock", false},
        {"7.LOCK", false},
        {"lock", false},
        {"99999999999999999999.lock", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CrashGuard::isOrphanedLockFileName(c.name, running), c.orphaned);
    }
}

TEST(CrashGuardTest, NewestOrphanIsFoundAndOwnFileNeverCounts)
{
    TempDir dir;
    CrashGuard guard(300);
    guard.setPath(dir.path().string());
    // The guard's own file is the newest of all, but it is listed as running; of the two orphans,
    // 102 with time 2000 wins over 101 with 1000.
    setModified(guard.getLockFile(), 5000);
    setModified(dir.writeFile("101.lock", "LAST_SAVE=/old\r\n"), 1000);
    setModified(dir.writeFile("102.lock", "LAST_SAVE=/new\r\nDIRTY_STATE=DIRTY\r\n"), 2000);
    setModified(dir.writeFile("103.lock", "LAST_SAVE=/running\r\n"), 3000);
    setModified(dir.writeFile("notes.txt", "x"), 4000);
    setModified(dir.writeFile("104.lock.bak", "x"), 4000);

    const CrashGuard::ProcessIds running = {300, 103};
    EXPECT_EQ(CrashGuard::getNewestOrphanedLockFile(dir.path(), running), dir / "102.lock");
    EXPECT_TRUE(guard.foundOrphanedLocks(running));
    const LockfileData data = guard.getOrphanLockData(running);
    EXPECT_EQ(data.getSavePath(), "/new");
    EXPECT_TRUE(data.isDirty());
    EXPECT_TRUE(CrashGuard::isValidLockfileData(data));

    EXPECT_EQ(guard.removeOrphanedLockFiles(running), 2);
    EXPECT_TRUE(fs::exists(guard.getLockFile()));
    EXPECT_TRUE(fs::exists(dir / "103.lock"));
    EXPECT_TRUE(fs::exists(dir / "notes.txt"));
    EXPECT_TRUE(fs::exists(dir / "104.lock.bak"));
    EXPECT_FALSE(guard.foundOrphanedLocks(running));
}

TEST(CrashGuardTest, OrphanWithoutSaveEntryIsNotValidAndTimeZeroIsNeverNewest)
{
    TempDir dir;
    CrashGuard guard(1);
    guard.setPath(dir.path().string());
    // With a modification time of 0 the file is not reported at all; the same file with time 10 is
    // found below.
    setModified(dir.writeFile("7.lock", "LOG_FILE=/l.txt\r\n"), 0);
    EXPECT_FALSE(guard.foundOrphanedLocks({1}));
    setModified(dir / "7.lock", 10);
    const LockfileData data = guard.getOrphanLockData({1});
    EXPECT_EQ(data.getLogFilePath(), "/l.txt");
    EXPECT_FALSE(data.isDirty());
    EXPECT_FALSE(CrashGuard::isValidLockfileData(data));
}

TEST(CrashGuardTest, UnlistableFolderAndUnremovableFileAreLoggedNotThrown)
{
    TempDir dir;
    LogLines log;
    CrashGuard guard(1);
    guard.setPath((dir / "missing").string());
    EXPECT_FALSE(guard.foundOrphanedLocks({1}));
    EXPECT_EQ(guard.removeOrphanedLockFiles({1}), 0);
    EXPECT_TRUE(log.contains("Cannot list the lock folder"));

    CrashGuard other(2);
    other.setPath(dir.path().string());
    // A folder that is not empty cannot be removed like a file, which makes the removal fail for
    // an orphan's name even with full rights.
    fs::create_directories(dir / "55.lock" / "inside");
    EXPECT_EQ(other.removeOrphanedLockFiles({2}), 0);
    EXPECT_TRUE(log.contains("Cannot remove the orphaned lock file"));
}

TEST(CrashGuardTest, TearDownRemovesOnceThenReportsAbsence)
{
    TempDir dir;
    CrashGuard guard(9);
    guard.setPath(dir.path().string());
    // setPath() alone has created the file, so the first call has something to remove.
    EXPECT_TRUE(guard.tearDown());
    EXPECT_FALSE(fs::exists(guard.getLockFile()));
    EXPECT_FALSE(guard.tearDown());
}

TEST(CrashGuardTest, WithoutAFolderNothingIsWrittenToTheWorkingDirectory)
{
    TempDir dir;
    const fs::path before = fs::current_path();
    // A relative path would now resolve to the temporary folder, so a stray lock file would be
    // seen there. The former folder is restored before the temporary one is deleted.
    fs::current_path(dir.path());
    CrashGuard guard(31);
    guard.write(CrashGuard::KEY_LAST_PROJECT, "/p/a.q7project");
    EXPECT_FALSE(guard.tearDown());
    fs::current_path(before);

    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_TRUE(guard.readMap().empty());
}

TEST(CrashGuardTest, PidFromLockFileName)
{
    TempDir dir;
    struct Case {
        const char* name;
        int pid;
    };
    // The digits before the first dot are enough here: 42.lock.bak gives 42, though such a name
    // does not count as an orphaned lock file.
    const Case cases[] = {
        {"4711.lock", 4711},
        {"lock", -1},
        {"x.lock", -1},
        {"42.lock.bak", 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CrashGuard::getPidFromLockFile(dir.writeFile(c.name, "")), c.pid);
    }
    EXPECT_EQ(CrashGuard::getPidFromLockFile(dir / "1.lock"), -1);
}

TEST(CrashGuardTest, NonAsciiFolderWorksUnderTheCLocale)
{
    // Copied into a string because the next setlocale() call may overwrite the text that the
    // pointer refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    TempDir dir;
    // The escapes are UTF-8 bytes outside ASCII, which the C locale does not cover.
    const fs::path folder = dir / "Sicherung \xC3\xBC\xE2\x82\xAC";
    fs::create_directories(folder);
    CrashGuard guard(77);
    guard.setPath(folder.string());
    guard.write(CrashGuard::KEY_LAST_SAVE, (folder / "p.q7project").string());
    EXPECT_TRUE(fs::exists(folder / "77.lock"));
    EXPECT_EQ(guard.readMap().at("LAST_SAVE"), (folder / "p.q7project").string());
    // 77 is not in the running list, so the static search treats this guard's own file as an
    // orphan.
    EXPECT_EQ(CrashGuard::getNewestOrphanedLockFile(folder, {1}), folder / "77.lock");
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(CrashGuardTest, SingletonCarriesTheProcessId)
{
    EXPECT_EQ(CrashGuard::getInstance()->getPid(), static_cast<int>(getpid()));
    EXPECT_EQ(CrashGuard::getShPtr().get(), CrashGuard::getInstance());
}

TEST(CrashGuardTest, TemporaryFilesOfWritersThatAreGoneAreRemoved)
{
    TempDir dir;
    const fs::path locks = dir / "locks";
    const fs::path projects = dir / "projects";
    fs::create_directories(locks);
    fs::create_directories(projects);
    // Leaves behind the lock file of a process: the guard goes at the end of the call and its file
    // stays, naming three paths beside which a temporary file may lie.
    const auto lockFileOf = [&locks](int pid, const fs::path& project, const fs::path& target) {
        CrashGuard writer(pid);
        writer.setPath(locks.string());
        writer.write(CrashGuard::KEY_LAST_PROJECT, project.string());
        writer.write(CrashGuard::KEY_LAST_SAVE,
                     (locks / "study_2024-05-07_0930.q7project").string());
        writer.write(CrashGuard::KEY_SAVE_TARGET, target.string());
    };
    // Process 4711 was killed in a save under a new name; process 12 still runs.
    lockFileOf(4711, projects / "study.q7project", projects / "renamed.q7project");
    lockFileOf(12, projects / "other.q7project", projects / "other.q7project");
    struct Case {
        fs::path file;
        bool removed;
    };
    // Six characters after .tmp make a temporary lock file, so AbC12 with five is kept. In the
    // project folder the paths in a lock file decide: those of 4711 release their leftovers, that
    // of 12 protects its own.
    const std::vector<Case> cases{
        {locks / "4711.lock.tmpAbC123", true},
        {locks / "study_2024-05-07_0930.q7project.q7tmp", true},
        {projects / "study.q7project.q7tmp", true},
        {projects / "renamed.q7project.q7tmp", true},
        // The writer runs, or the name is not one of the program's temporary files.
        {locks / "12.lock.tmpXyZ987", false},
        {projects / "other.q7project.q7tmp", false},
        {locks / "4711.lock.tmpAbC12", false},
        {locks / "4711.lock.bak", false},
        {locks / "notes.txt", false},
        // No lock file names it; the project folders are not searched.
        {projects / "stray.q7project.q7tmp", false},
    };
    for (const Case& c : cases) {
        std::ofstream(c.file.string()) << "part of a write";
    }
    // A writer at work holds its file.
    const fs::path held = locks / "held_2024-05-07_0931.q7project.q7tmp";
    // The descriptor stays open to the end of the test, since closing it would give up the lock
    // that protects the file.
    const int writer = ::open(held.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_TRUE(WriterLock::lockCreated(writer, held.string()));

    CrashGuard guard(1);
    guard.setPath(locks.string());
    EXPECT_EQ(guard.removeStaleTemporaryFiles({1, 12}), 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        EXPECT_EQ(fs::exists(c.file), !c.removed);
    }
    EXPECT_TRUE(fs::exists(held));
    EXPECT_TRUE(fs::exists(locks / "4711.lock")) << "the lock files themselves are not touched";

    // The settings folder is the program's own: every abandoned temporary file goes.
    const fs::path settings = dir / "settings";
    fs::create_directories(settings);
    for (const char* name : {"prefs.pref.tmpQ7aB9z", "hotkeys.pref.q7tmp", "prefs.pref"}) {
        std::ofstream((settings / name).string()) << "x";
    }
    // No process ids are passed: the two temporary names go and the plain settings file stays.
    EXPECT_EQ(CrashGuard::removeStaleTemporaryFilesIn(settings), 2);
    EXPECT_TRUE(fs::exists(settings / "prefs.pref"));
    ::close(writer);
}
