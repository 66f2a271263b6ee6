/*
 * Runs the file helpers against real files in a temporary folder and checks the bytes on disk, the
 * returned values and the messages logged through wx. The fixture gives each test its own folder
 * and log capture, and afterwards clears the hook that a safe write calls when its temporary file
 * is complete but not yet renamed over the target. Tests of failing writes use that hook, a child
 * process or a file-size limit to stop a write midway, then look at what is left. Table-driven
 * tests loop over local case structs that often share one path, so the loops reset the log and the
 * file where an earlier case could disturb a later one.
 */
#include "files/FileUtils.h"

#include "files/SafeWriteHook.h"
#include "support/TempDir.h"
#include "utils/WriterLock.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <thread>
#include <wx/log.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <linux/capability.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = boost::filesystem;

namespace {

// Collects what is logged through wx while it exists.
class LogCapture : public wxLog {
public:
    // Becomes the active wx target on construction and remembers the one it displaced. Captures
    // may nest, as long as they end in the reverse order of their creation.
    LogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }

    std::vector<std::pair<wxLogLevel, std::string>> records;

    // Ends each message with a newline and leaves out its level, so one message "x" gives "x\n"
    // and an empty log gives "". The expected texts in the tests carry that final newline.
    std::string text() const
    {
        std::string all;
        for (const auto& record : records) {
            all += record.second + "\n";
        }
        return all;
    }

protected:
    // Overridden at the record stage, before wx adds a time stamp or a level prefix, so that the
    // tests can compare messages exactly.
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        records.emplace_back(level, message.utf8_string());
    }

private:
    wxLog* m_previous;
};

// Follows links, so for a link it reports the mode of the file pointed to. The mask drops the file
// type: 0100640 becomes 0640. If stat fails, the test is marked as failed and the zeroed struct
// gives 0.
unsigned permissionsOf(const fs::path& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

/// While it lives, the calling thread lacks the capabilities that let root read any file, so
/// that the permission bits decide for root as for anyone else (capabilities are per thread).
class WithoutReadOverride {
public:
    WithoutReadOverride()
    {
        // Version 3 of the interface splits the capability sets over two 32-bit structs, hence the
        // arrays of two.
        m_ok = ::syscall(SYS_capget, &m_header, m_saved) == 0;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        // Both capabilities have numbers below 32, so their bits are in the first struct. Only the
        // effective set is reduced; the permitted set stays, which is what lets the destructor
        // raise them again.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_ok = m_ok && ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutReadOverride() { ::syscall(SYS_capset, &m_header, m_saved); }
    // A copy would put the saved capabilities back a second time, possibly while the original is
    // still meant to hold them down.
    WithoutReadOverride(const WithoutReadOverride&) = delete;
    WithoutReadOverride& operator=(const WithoutReadOverride&) = delete;

    // Has to be checked before relying on the permission bits: if the capabilities could not be
    // dropped, root would still read any file.
    bool ok() const { return m_ok; }

private:
    // The pid 0 stands for the calling thread.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_ok = false;
};

class FileUtilsTest : public ::testing::Test {
protected:
    // The hook is not part of the fixture, so one set by a test would otherwise still be in place
    // for the next.
    void TearDown() override { setSafeWriteHook(nullptr); }

    // Must give the name that a safe write uses, for example "out.txt.q7tmp" for "out.txt". If the
    // two differed, the checks that no temporary file is left would pass without proving anything.
    fs::path temporaryOf(const fs::path& target) const { return target.native() + ".q7tmp"; }

    TempDir dir;
    LogCapture log;
};

}  // namespace

TEST_F(FileUtilsTest, SafeWriteTurnsEveryLineEndIntoCrLf)
{
    struct Case {
        const char* name;
        std::string written;
        std::string stored;
    };
    // 20000 lines of 5 bytes make 100000 bytes to write and 120000 to store.
    std::string manyLines, manyLinesStored;
    for (int i = 0; i < 20000; ++i) {
        manyLines += "line\n";
        manyLinesStored += "line\r\n";
    }
    // In the "empty lines" case, "\n\r\n\r" is read as LF, CR LF and a lone CR: three line ends,
    // not four. A CR as the very last byte has no successor to decide it, yet must still come out
    // as CR LF.
    const Case cases[] = {
        {"LF", "a\nb", "a\r\nb"},
        {"CR LF", "a\r\nb", "a\r\nb"},
        {"lone CR", "a\rb", "a\r\nb"},
        {"no line end", "abc", "abc"},
        {"CR at the end", "a\r", "a\r\n"},
        {"empty lines", "\n\r\n\r", "\r\n\r\n\r\n"},
        {"nothing", "", ""},
        {"more than a buffer", manyLines, manyLinesStored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = dir / "out.txt";
        EXPECT_TRUE(FileUtils::streamOperation(target, [&c](std::ostream& out) {
            out << c.written;
            return true;
        }));
        EXPECT_EQ(dir.readFile("out.txt"), c.stored);
        EXPECT_FALSE(fs::exists(temporaryOf(target)));
    }
    // A write that succeeds is silent, in each of the cases above.
    EXPECT_TRUE(log.records.empty()) << log.text();
}

TEST_F(FileUtilsTest, LineEndsSplitAcrossWritesAndBuffersStayOneCrLf)
{
    // The writer's pieces reach the filter in separate blocks; a CR at the end of one block and
    // the LF at the start of the next are still one line end.
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        std::string stored;
    };
    // One byte short of 64 KiB, so that the CR after it is the last byte of a 64 KiB block and its
    // LF the first byte of the next.
    const std::string run(64 * 1024 - 1, 'x');
    // An LF completes only the CR directly before it. In "CR | LF LF" the first LF belongs to the
    // CR of the earlier piece and the second is a line end of its own, giving two; in "CR | CR"
    // each CR counts, also two.
    const Case cases[] = {
        {"CR | LF", {"a\r", "\nb"}, "a\r\nb"},
        {"CR | CR", {"a\r", "\rb"}, "a\r\n\r\nb"},
        {"CR | text", {"a\r", "b"}, "a\r\nb"},
        {"CR | LF LF", {"\r", "\n\n"}, "\r\n\r\n"},
        {"CR LF at a block edge", {run + "\r\n" + run + "\r\n\n"}, run + "\r\n" + run + "\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(FileUtils::streamOperation(dir / "split.txt", [&c](std::ostream& out) {
            for (const std::string& piece : c.pieces) {
                out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
                // Without the flush the stream could gather the pieces in its buffer and pass them
                // on together, and the split would go untested.
                out.flush();
            }
            return true;
        }));
        EXPECT_EQ(dir.readFile("split.txt"), c.stored);
    }
}

TEST_F(FileUtilsTest, FailedSafeWriteKeepsTheOldTarget)
{
    struct Case {
        const char* name;
        // Its return value decides whether the write goes ahead; false gives it up without a
        // message.
        FileUtils::Writer writer;
        std::function<void(const fs::path&)> hook;
        std::string logged;  // empty: nothing may be logged
    };
    // Kept as a string because the expected messages quote the full path.
    const std::string target = (dir / "project.q7project").string();
    // The two kinds of error have different messages: an exception, from the writer or from the
    // hook, is logged as "Error writing file" with its text, while a stream gone bad is logged as
    // "Error writing to file", even though the writer returned true.
    const Case cases[] = {
        {"writer abandons",
         [](std::ostream& out) {
             out << "half";
             return false;
         },
         nullptr, ""},
        {"writer throws",
         [](std::ostream& out) -> bool {
             out << "half";
             throw std::runtime_error("boom");
         },
         nullptr, "Error writing file \"" + target + "\": boom"},
        {"stream fails after some bytes",
         [](std::ostream& out) {
             // Some output comes first, so that the failure meets a write already under way.
             out << std::string(10000, 'x');
             out.setstate(std::ios::badbit);
             return true;
         },
         nullptr, "Error writing to file \"" + target + "\""},
        {"failure just before the rename",
         [](std::ostream& out) {
             out << "complete new content\n";
             return true;
         },
         [](const fs::path&) { throw std::runtime_error("injected"); },
         "Error writing file \"" + target + "\": injected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts from the same log, content and mode, so the checks below speak for this
        // case alone.
        log.records.clear();
        dir.writeFile("project.q7project", "old content");
        ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
        // Set in each pass, also when empty, so that a hook from one case cannot reach another.
        setSafeWriteHook(c.hook);

        EXPECT_FALSE(FileUtils::streamOperation(target, c.writer));
        EXPECT_EQ(dir.readFile("project.q7project"), "old content");
        EXPECT_EQ(permissionsOf(target), 0640u);
        EXPECT_FALSE(fs::exists(temporaryOf(target)));
        EXPECT_EQ(log.text(), c.logged.empty() ? "" : c.logged + "\n");
    }
}

// The process dies after the temporary file is complete but before it replaces the target: the
// target keeps its old content, and the next save cleans up the leftover.
TEST_F(FileUtilsTest, CrashBeforeTheRenameLeavesTheOldTarget)
{
    const fs::path target = dir.writeFile("project.q7project", "old content");
    // The statement runs in a child process, so neither the hook nor the exit touches the test
    // itself. The files are on disk, though, and what the child leaves there can be examined
    // afterwards.
    EXPECT_EXIT(
        {
            setSafeWriteHook([](const fs::path&) { std::_Exit(7); });
            FileUtils::writeTextFile("new content\n", target);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(7), "");

    EXPECT_EQ(dir.readFile("project.q7project"), "old content");
    // The line end is already CR LF: the hook runs after the whole content has been converted and
    // written out.
    EXPECT_EQ(dir.readFile("project.q7project.q7tmp"), "new content\r\n");

    // Makes the leftover read-only, so that for an ordinary user a save that simply reopened it
    // for writing would fail.
    ASSERT_EQ(::chmod(temporaryOf(target).c_str(), 0400), 0);
    EXPECT_TRUE(FileUtils::writeTextFile("newer content", target));
    EXPECT_EQ(dir.readFile("project.q7project"), "newer content");
    EXPECT_FALSE(fs::exists(temporaryOf(target)));
}

// Another start removes the temporary file of a write that was cut off, but never one whose
// writer is still at work: the writer holds it locked until its process ends.
TEST_F(FileUtilsTest, TheTemporaryFileOfAWriteIsLeftAloneUntilItsWriterIsKilled)
{
    const fs::path target = dir.writeFile("project.q7project", "old content");
    const fs::path ready = dir / "ready";
    // The writer needs a process of its own, since the test is about what happens to its lock when
    // that process is killed.
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // Creates the "ready" file to tell the parent that the temporary file is complete, then
        // stops the write there for good.
        setSafeWriteHook([&ready](const fs::path&) {
            ::close(::open(ready.c_str(), O_WRONLY | O_CREAT, 0600));
            // pause returns after a handled signal, so it is called in a loop; only a signal that
            // ends the process gets the child out.
            for (;;) {
                ::pause();
            }
        });
        FileUtils::writeTextFile("new content\n", target);
        // Reached only if the hook did not hold the write. It keeps the child from running on into
        // the parent's half of the test and from removing the shared folder.
        std::_Exit(0);
    }
    // Polls every 10 ms, at most 3000 times, so it gives up after about 30 seconds.
    for (int wait = 0; wait < 3000 && !fs::exists(ready); ++wait) {
        ::usleep(10000);
    }
    ASSERT_TRUE(fs::exists(ready));
    const std::string temporary = temporaryOf(target).string();
    // Returns false and leaves the file in place while the living child holds the lock.
    EXPECT_FALSE(WriterLock::removeIfAbandoned(temporary)) << "its writer is at work";
    EXPECT_EQ(dir.readFile("project.q7project.q7tmp"), "new content\r\n");

    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    // The waitpid before this matters: kill only sends the signal, and the lock is sure to be gone
    // only when the process has ended.
    EXPECT_TRUE(WriterLock::removeIfAbandoned(temporary));
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_EQ(dir.readFile("project.q7project"), "old content");
}

// A full disk (here a file-size limit) makes the writes fail part of the way through.
TEST_F(FileUtilsTest, DiskFullDuringTheWriteLeavesTheOldTarget)
{
    const fs::path target = dir.writeFile("big.txt", "old content");
    // Runs in the child of EXPECT_EXIT, because the signal setting and the limit apply to a whole
    // process and a lowered hard limit cannot normally be raised again.
    auto writeWithLimit = [&target] {
        // By default this signal kills a process that writes past the limit. Ignored, it lets the
        // write call fail with an error that the code can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // 4196 bytes of the 100000 fit, so the write fails after some data has reached the
        // temporary file.
        const rlimit limit{4096 + 100, 4096 + 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Takes over from the fixture's capture, whose records in the child would be lost to the
        // parent.
        LogCapture childLog;
        const bool written = FileUtils::writeTextFile(std::string(100000, 'x'), target);
        // EXPECT_EXIT matches its pattern against the child's standard error, so the log has to be
        // passed on there.
        std::cerr << childLog.text();
        // The codes are turned round: 0 means that the write failed, as it should here.
        std::_Exit(written ? 1 : 0);
    };
    EXPECT_EXIT(writeWithLimit(), ::testing::ExitedWithCode(0),
                "Error writing to file \"[^\"]*big.txt\"");

    EXPECT_EQ(dir.readFile("big.txt"), "old content");
    EXPECT_FALSE(fs::exists(temporaryOf(target)));
}

TEST_F(FileUtilsTest, SafeWriteGivesTheNewFileTheTargetsPermissions)
{
    const fs::path kept = dir.writeFile("kept.txt", "old");
    ASSERT_EQ(::chmod(kept.c_str(), 0600), 0);
    EXPECT_TRUE(FileUtils::writeTextFile("new", kept));
    EXPECT_EQ(permissionsOf(kept), 0600u);

    // The umask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const fs::path fresh = dir / "fresh.txt";
    EXPECT_TRUE(FileUtils::writeTextFile("new", fresh));
    // With a umask of 022, for example, a new file gets 0666 & ~022 = 0644.
    EXPECT_EQ(permissionsOf(fresh), 0666u & ~mask);
}

TEST_F(FileUtilsTest, PrivateScopeMakesTheFilesOfItsThreadTheOwnersOnly)
{
    const mode_t mask = ::umask(0);  // the widest umask: everyone could read new files
    const fs::path exposed = dir.writeFile("copy.q7project", "old");
    // Without the scope, replacing this file would keep its 0644, as the previous test shows for
    // 0600. Inside the scope, 0600 has to win over the old mode.
    ASSERT_EQ(::chmod(exposed.c_str(), 0644), 0);
    {
        // Takes effect for as long as it exists, and only for writes on the thread that created
        // it.
        const FileUtils::PrivateFileScope scope;
        EXPECT_TRUE(FileUtils::writeTextFile("new", dir / "fresh.q7project"));
        EXPECT_TRUE(FileUtils::writeTextFile("new", exposed));
        // Another thread's writes keep the usual permissions.
        std::thread([&] { EXPECT_TRUE(FileUtils::writeTextFile("x", dir / "other.txt")); }).join();
    }
    EXPECT_EQ(permissionsOf(dir / "fresh.q7project"), 0600u);
    EXPECT_EQ(permissionsOf(exposed), 0600u) << "a copy of an earlier version is closed too";
    EXPECT_EQ(permissionsOf(dir / "other.txt"), 0666u);
    EXPECT_TRUE(FileUtils::writeTextFile("after", dir / "after.txt"));
    EXPECT_EQ(permissionsOf(dir / "after.txt"), 0666u) << "the scope ended";
    ::umask(mask);
}

TEST_F(FileUtilsTest, SafeWriteReplacesALinkAndNeverWritesThroughOne)
{
    // A link as target is replaced by a regular file; the file it pointed to stays.
    const fs::path original = dir.writeFile("original.txt", "original");
    // An unusual mode, so that finding it on the replaced link shows it was taken from the file
    // the link pointed to.
    ASSERT_EQ(::chmod(original.c_str(), 0604), 0);
    const fs::path link = dir / "link.txt";
    fs::create_symlink(original, link);
    EXPECT_TRUE(FileUtils::writeTextFile("new", link));
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(dir.readFile("link.txt"), "new");
    EXPECT_EQ(permissionsOf(link), 0604u);
    EXPECT_EQ(dir.readFile("original.txt"), "original");

    // A link left where the temporary file goes is not followed either.
    const fs::path victim = dir.writeFile("victim.txt", "untouched");
    const fs::path target = dir / "target.txt";
    fs::create_symlink(victim, temporaryOf(target));
    EXPECT_TRUE(FileUtils::writeTextFile("content", target));
    EXPECT_EQ(dir.readFile("victim.txt"), "untouched");
    EXPECT_EQ(dir.readFile("target.txt"), "content");
}

TEST_F(FileUtilsTest, SafeWriteIntoAMissingFolderCreatesNothing)
{
    // The missing folder is an error and is not created on the way.
    const fs::path target = dir / "missing" / "out.txt";
    EXPECT_FALSE(FileUtils::writeTextFile("x", target));
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_EQ(log.text(),
              "Error writing file \"" + target.string() + "\": No such file or directory\n");
}

TEST_F(FileUtilsTest, StreamOperationHandsTheStringsToTheWriter)
{
    std::set<std::string> strings{"one"};
    EXPECT_TRUE(FileUtils::streamOperation(
        dir / "out.txt",
        [](std::ostream& out, std::set<std::string>& s) {
            // The set is handed on by reference: the writer sees the one string and writes "1",
            // and the string it then inserts shows up in the caller's set.
            out << s.size();
            s.insert("two");
            return true;
        },
        strings));
    EXPECT_EQ(dir.readFile("out.txt"), "1");
    EXPECT_EQ(strings.size(), 2u);
}

TEST_F(FileUtilsTest, ReplaceFileInstallsACopy)
{
    // The length is given because the literal contains a NUL, at which a plain conversion would
    // stop after 4 bytes. The lone LF at the end would become CR LF in a text write, so equal
    // bytes show that nothing is converted here.
    const fs::path source = dir.writeFile("built.zip", std::string("PK\r\n\0\n", 6));
    const fs::path target = dir.writeFile("export.zip", "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    FileUtils::replaceFile(source, target);
    EXPECT_EQ(dir.readFile("export.zip"), std::string("PK\r\n\0\n", 6));
    EXPECT_EQ(permissionsOf(target), 0640u);
    EXPECT_TRUE(fs::exists(source));
    EXPECT_FALSE(fs::exists(temporaryOf(target)));

    // Unlike the stream operations, which log and return false, this one throws when the source is
    // missing. The target must keep its content.
    EXPECT_THROW(FileUtils::replaceFile(dir / "missing.zip", target), fs::filesystem_error);
    EXPECT_EQ(dir.readFile("export.zip"), std::string("PK\r\n\0\n", 6));
    EXPECT_FALSE(fs::exists(temporaryOf(target)));
}

TEST_F(FileUtilsTest, StreamReadOperationSeesTheBytesUnchanged)
{
    const fs::path file = dir.writeFile("in.txt", "a\r\nb");
    std::string seen;
    EXPECT_TRUE(FileUtils::streamReadOperation(file, [&seen](std::istream& in) {
        // Stream-buffer iterators deliver raw characters, where >> would skip white space.
        seen.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    }));
    EXPECT_EQ(seen, "a\r\nb");

    // A reader that returns false makes the whole call false but logs nothing; only a file that
    // cannot be opened gives a message, below.
    EXPECT_FALSE(FileUtils::streamReadOperation(file, [](std::istream&) { return false; }));
    EXPECT_TRUE(log.records.empty());

    const fs::path missing = dir / "missing.txt";
    EXPECT_FALSE(FileUtils::streamReadOperation(missing, [](std::istream&) { return true; }));
    EXPECT_EQ(log.text(),
              "Error reading file \"" + missing.string() + "\": No such file or directory\n");
}

TEST_F(FileUtilsTest, JsonIsWrittenOnOneLineAndReadBack)
{
    // The test owns this reference. Writing must not use it up, as the value is compared and
    // released further down.
    json_t* value = json_pack("{s:[i,i], s:s}", "list", 1, 2, "name", "Å");
    const fs::path file = dir / "data.json";
    EXPECT_TRUE(FileUtils::writeJsonToFile(file, value));
    EXPECT_EQ(dir.readFile("data.json"), "{\"list\": [1, 2], \"name\": \"Å\"}");

    // Passing null for the error makes the reader log its own warning. The result is a new
    // reference that the caller must release.
    json_t* read = FileUtils::readJsonFromFile(file, nullptr);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(json_equal(read, value));
    json_decref(read);
    json_decref(value);

    EXPECT_FALSE(FileUtils::writeJsonToFile(file, nullptr));
    EXPECT_EQ(log.text(), "Failed to write JSON to file: JSON object is null\n");
}

TEST_F(FileUtilsTest, UnreadableJsonGivesNullAndAWarning)
{
    struct Case {
        const char* name;
        const char* content;  // null: no file
        std::string warning;
    };
    const std::string path = (dir / "in.json").string();
    // A bare number is refused although it is valid JSON: by default the parser accepts only an
    // array or an object at the top level.
    const Case cases[] = {
        {"empty file", "",
         "JSON parsing error in file " + path +
             ": '[' or '{' expected near end of file (line: 1, column: 0)"},
        {"a bare number", "3",
         "JSON parsing error in file " + path +
             ": '[' or '{' expected near '3' (line: 1, column: 1)"},
        {"missing file", nullptr, "Could not read file: " + path},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.records.clear();
        // Removes the file of the case before, so that a case with null content really finds none.
        // Nothing happens if it is already absent.
        fs::remove(path);
        if (c.content != nullptr) {
            dir.writeFile("in.json", c.content);
        }
        EXPECT_EQ(FileUtils::readJsonFromFile(path, nullptr), nullptr);
        ASSERT_FALSE(log.records.empty());
        // Only the last record is compared, so others may come before it.
        EXPECT_EQ(log.records.back().first, wxLOG_Warning);
        EXPECT_EQ(log.records.back().second, c.warning);
    }

    log.records.clear();
    // With an error struct supplied, the details go to the caller and nothing is logged, for files
    // and strings alike.
    json_error_t error;
    dir.writeFile("in.json", "{\"a\": }");
    EXPECT_EQ(FileUtils::readJsonFromFile(path, &error), nullptr);
    EXPECT_EQ(error.line, 1);
    EXPECT_EQ(FileUtils::readJsonFromString("[1,", &error), nullptr);
    EXPECT_TRUE(log.records.empty());

    EXPECT_EQ(FileUtils::readJsonFromString("", nullptr), nullptr);
    EXPECT_EQ(log.text(),
              "JSON parsing error: '[' or '{' expected near end of file (line: 1, column: 0)\n");
}

// What each kind of file decodes to, and what the decoding counts as changed.
TEST(FileUtilsDecodeTest, DecodesEveryEncodingAndCountsWhatItCouldNotKeep)
{
    using Encoding = DecodedText::Encoding;
    struct Case {
        const char* name;
        // Cases with NUL bytes give an explicit length, since the literal would otherwise end at
        // the first NUL. Some literals are split after \xFE because a following "a" or "b" would
        // be taken as part of the hex escape.
        std::string bytes;
        std::wstring text;
        Encoding encoding;
        std::size_t nuls = 0;
        // Counts single bytes read as Windows-1252 within a text that is otherwise UTF-8. It stays
        // 0 when the whole text is Windows-1252, as nothing was mixed.
        std::size_t asWindows1252 = 0;
        // Counts the places where U+FFFD stands for something that could not be decoded.
        std::size_t replaced = 0;
    };
    // Without a mark, the zero bytes give the encoding away: "h\0i\0" has them at odd offsets and
    // is little-endian, "\0h\0i" at even ones and is big-endian. The surrogate pair D83D DE00
    // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. One valid multi-byte sequence is enough to
    // make a text UTF-8, so the stray 0x96 after "café" is counted as one Windows-1252 byte, while
    // "ab\xE2\x80" has no complete sequence and is Windows-1252 as a whole.
    const Case cases[] = {
        {"UTF-8", "gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80", L"gr\u00FC\u00DF \U0001F600",
         Encoding::UTF8},
        {"UTF-8 with mark", "\xEF\xBB\xBFok", L"ok", Encoding::UTF8},
        {"UTF-16 LE without mark", std::string("h\0i\0 \0\xE9\0", 8), L"hi \u00E9",
         Encoding::UTF16_LE},
        {"UTF-16 BE without mark", std::string("\0h\0i\x20\xAC", 6), L"hi\u20AC",
         Encoding::UTF16_BE},
        {"UTF-16 LE pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), L"\U0001F600",
         Encoding::UTF16_LE},
        {"UTF-16 lone surrogate",
         std::string("\xFF\xFE"
                     "a\0\x00\xD8"
                     "b\0",
                     8),
         L"a\uFFFDb", Encoding::UTF16_LE, 0, 0, 1},
        {"UTF-16 cut-off unit", std::string("\xFE\xFF\0a\0", 5), L"a\uFFFD", Encoding::UTF16_BE, 0,
         0, 1},
        {"UTF-16 NUL character",
         std::string("\xFF\xFE"
                     "a\0\0\0b\0",
                     8),
         L"ab", Encoding::UTF16_LE, 1},
        {"UTF-32 LE without mark", std::string("h\0\0\0\0\xF6\x01\0", 8), L"h\U0001F600",
         Encoding::UTF32_LE},
        {"UTF-32 BE without mark", std::string("\0\0\0h\0\0\0i", 8), L"hi", Encoding::UTF32_BE},
        {"UTF-32 beyond Unicode", std::string("\0\0\xFE\xFF\x7F\xFF\xFF\xFF\0\0\0a", 12),
         L"\uFFFDa", Encoding::UTF32_BE, 0, 0, 1},
        {"UTF-32 surrogate", std::string("\xFF\xFE\0\0\x00\xDC\0\0", 8), L"\uFFFD",
         Encoding::UTF32_LE, 0, 0, 1},
        {"NUL bytes in UTF-8", std::string("a\0b\0c", 5), L"abc", Encoding::UTF8, 2},
        // Zero bytes in every sixth place, all odd: UTF-16 would put letters in its high bytes.
        {"NUL-ended strings in UTF-8", std::string("Hallo\0 Welt\0", 12), L"Hallo Welt",
         Encoding::UTF8, 2},
        {"Greek in UTF-16 without mark",
         std::string("\x9A\x03\xB1\x03\xBB\x03 \0\xBA\x03\xCC\x03,\0\xC4\x03", 16),
         L"\u039A\u03B1\u03BB \u03BA\u03CC,\u03C4", Encoding::UTF16_LE},
        {"one Windows dash in UTF-8", "caf\xC3\xA9 \x96 x", L"caf\u00E9 \u2013 x", Encoding::UTF8,
         0, 1},
        // Each byte of a surrogate's or an over-long form is no UTF-8.
        {"encoded surrogate", "\xC3\xA9\xED\xA0\x80", L"\u00E9\u00ED\u00A0\u20AC", Encoding::UTF8,
         0, 3},
        {"over-long form", "\xC3\xA9\xC0\xAF", L"\u00E9\u00C0\u00AF", Encoding::UTF8, 0, 2},
        {"byte undefined in Windows-1252", "\xC3\xA9\x81", L"\u00E9\uFFFD", Encoding::UTF8, 0, 0,
         1},
        {"Windows-1252 throughout",
         "\x84"
         "caf\xE9\x93",
         L"\u201Ecaf\u00E9\u201C", Encoding::WINDOWS_1252},
        {"cut-off sequence alone", "ab\xE2\x80", L"ab\u00E2\u20AC", Encoding::WINDOWS_1252},
        {"empty", "", L"", Encoding::UTF8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedText decoded = FileUtils::decodeText(c.bytes);
        EXPECT_EQ(decoded.text, c.text);
        EXPECT_EQ(decoded.encoding, c.encoding);
        EXPECT_EQ(decoded.droppedNuls, c.nuls);
        EXPECT_EQ(decoded.bytesAsWindows1252, c.asWindows1252);
        EXPECT_EQ(decoded.replacedUnits, c.replaced);
        // Removing a mark or converting from another encoding is not a change; only dropped,
        // reinterpreted or replaced input is.
        EXPECT_EQ(decoded.isChanged(), c.nuls + c.asWindows1252 + c.replaced > 0);
    }
}

// A large file decodes in one pass: as many characters as it has, whatever its encoding.
TEST(FileUtilsDecodeTest, LongTextsKeepEveryCharacter)
{
    std::string utf16;
    std::string utf8;
    for (int i = 0; i < 100000; ++i) {
        // Three characters in 6 bytes, so 100000 rounds must give 300000 characters.
        utf16 += std::string("a\0\xE9\0\n\0", 6);
        utf8 += "a\xC3\xA9\n";
    }
    // A stray byte at the very end, after 300000 good characters: it must become a single dash,
    // and the text before it must still be read as UTF-8.
    utf8 += '\x96';
    EXPECT_EQ(FileUtils::decodeText(utf16).text.size(), 300000u);
    const DecodedText decoded = FileUtils::decodeText(utf8);
    EXPECT_EQ(decoded.text.size(), 300001u);
    EXPECT_EQ(decoded.text.back(), L'\u2013');
    EXPECT_EQ(decoded.bytesAsWindows1252, 1u);
}

TEST_F(FileUtilsTest, ReadTextFileDetectsTheEncodingAndSplitsLines)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<wxString> lines;
    };
    // A line end closes a line and does not open another, so "a\r\nb\rc\n" gives three lines and
    // an empty file none.
    const Case cases[] = {
        {"mixed line ends", "a\r\nb\rc\n", {"a", "b", "c"}},
        {"last line without end", "a\nb", {"a", "b"}},
        {"UTF-8", "gr\xC3\xBC\xC3\x9F", {wxString::FromUTF8("grüß")}},
        {"Latin-1 fallback", "\xE9", {wxString(wxUniChar(0xE9))}},
        {"UTF-8 with mark", "\xEF\xBB\xBFok\r\n", {"ok"}},
        {"UTF-16 LE with mark",
         std::string("\xFF\xFE"
                     "h\0i\0\n\0",
                     8),
         {"hi"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir.writeFile("text.txt", c.bytes);
        EXPECT_EQ(FileUtils::readTextFile(wxString::FromUTF8(file.c_str())), c.lines);
    }
    EXPECT_TRUE(log.records.empty()) << log.text();

    const wxString missing = wxString::FromUTF8((dir / "missing.txt").c_str());
    EXPECT_TRUE(FileUtils::readTextFile(missing).empty());
    EXPECT_EQ(log.text(), "Could not open file: " + missing.utf8_string() + "\n");
}

TEST_F(FileUtilsTest, IsReadableFileChecksPathTypeAndAccess)
{
    const fs::path file = dir.writeFile("file.txt", "x");
    struct Case {
        const char* name;
        fs::path path;
        bool readable;
        std::string warning;
    };
    // The warnings tell the reasons apart: no path, nothing there, or something there that is not
    // a regular file.
    const Case cases[] = {
        {"regular file", file, true, ""},
        {"empty path", fs::path(), false, "Path is empty"},
        {"missing", dir / "missing", false, "File does not exist: " + (dir / "missing").string()},
        {"folder", dir.path(), false, "Path is not a regular file: " + dir.path().string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.records.clear();
        EXPECT_EQ(FileUtils::isReadableFile(c.path, false), c.readable);
        // Checked between the two calls, so that what is logged later can come only from the call
        // with the flag set.
        EXPECT_TRUE(log.records.empty());
        EXPECT_EQ(FileUtils::isReadableFile(c.path, true), c.readable);
        EXPECT_EQ(log.text(), c.warning.empty() ? "" : c.warning + "\n");
    }
    EXPECT_TRUE(FileUtils::fileExists(file));
    EXPECT_TRUE(FileUtils::isRegularFile(file));
    EXPECT_FALSE(FileUtils::fileExists(dir / "missing"));
    EXPECT_FALSE(FileUtils::isRegularFile(dir.path()));
}

TEST_F(FileUtilsTest, IsReadableFileAsksTheSystemNotTheReadBits)
{
    // The owner may not read a file that only its group and others may read.
    const fs::path locked = dir.writeFile("locked.txt", "x");
    // The system picks one class of permission bits, the owner's first, and does not fall back to
    // the others. With 0044 the owner is therefore refused although read bits are set.
    ASSERT_EQ(::chmod(locked.c_str(), 0044), 0);
    const fs::path ownerOnly = dir.writeFile("owner.txt", "x");
    ASSERT_EQ(::chmod(ownerOnly.c_str(), 0400), 0);
    // Created only after the files are set up, and it ends before the fixture removes the folder,
    // so neither of these runs with reduced rights.
    const WithoutReadOverride limited;  // root too, as in CI
    ASSERT_TRUE(limited.ok()) << std::strerror(errno);
    EXPECT_FALSE(FileUtils::isReadableFile(locked, true));
    EXPECT_EQ(log.text(), "File is not readable: " + locked.string() + "\n");
    EXPECT_TRUE(FileUtils::isReadableFile(ownerOnly, true));
}

TEST_F(FileUtilsTest, IsFileWritableChangesNothing)
{
    const fs::path existing = dir.writeFile("existing.txt", "content");
    EXPECT_TRUE(FileUtils::isFileWritable(existing.string()));
    EXPECT_EQ(dir.readFile("existing.txt"), "content");

    const fs::path absent = dir / "absent.txt";
    // A file that does not exist yet counts as writable if it could be created, but asking must
    // not create it.
    EXPECT_TRUE(FileUtils::isFileWritable(absent.string()));
    EXPECT_FALSE(fs::exists(absent));

    EXPECT_FALSE(FileUtils::isFileWritable((dir / "missing" / "x.txt").string()));
    EXPECT_FALSE(FileUtils::isFileWritable(dir.path().string()));
}

TEST_F(FileUtilsTest, TryAndCatchFileOperationTurnsExceptionsIntoFalse)
{
    EXPECT_TRUE(FileUtils::tryAndCatchFileOperation("x.docx", [] { return true; }));
    EXPECT_FALSE(FileUtils::tryAndCatchFileOperation("x.docx", [] { return false; }));
    EXPECT_TRUE(log.records.empty());

    EXPECT_FALSE(FileUtils::tryAndCatchFileOperation(
        "x.docx", []() -> bool { throw std::runtime_error("disk gone"); }));
    EXPECT_EQ(log.text(), "Error writing file \"x.docx\": disk gone\n");
    // An empty function also gives false and lets no exception out.
    EXPECT_FALSE(FileUtils::tryAndCatchFileOperation("x.docx", {}));
}

TEST(FileNameTest, NormalizeFilenameReplacesTheNineIllegalCharacters)
{
    struct Case {
        std::wstring name;
        std::wstring normalized;
    };
    // The nine characters become nine underscores, one for one, so the length never changes. Tabs,
    // spaces and accented letters stay.
    const Case cases[] = {
        {L"a/b:c?.txt", L"a_b_c_.txt"},
        {L"Interview 1.docx", L"Interview 1.docx"},
        {L"\\/:*?\"<>|", L"_________"},
        {L"Ärger\t.é", L"Ärger\t.é"},
    };
    for (const Case& c : cases) {
        // The name's length identifies the case: 10, 16, 9 or 8.
        SCOPED_TRACE(testing::Message() << c.name.size());
        // The function changes its argument in place, and the table is const.
        std::wstring name = c.name;
        FileUtils::normalizeFilename(name);
        EXPECT_EQ(name, c.normalized);
    }
    EXPECT_TRUE(FileUtils::isIllegalFileChar(L'|'));
    // The replacement character is itself legal, so normalizing a name twice gives the same result
    // as once.
    EXPECT_FALSE(FileUtils::isIllegalFileChar(L'_'));
}
