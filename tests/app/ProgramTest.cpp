// Starts the real q7 program as a child process on the test's display and drives it by signals:
// a normal quit, a killed instance, and the start after it; and its command line.
#include "crash/CrashGuard.h"

#include "support/CloseRequest.h"
#include "support/Prerequisite.h"
#include "support/RefiSelectionsDocument.h"
#include "support/SanitizerSlowdown.h"
#include "support/TempDir.h"
#include "support/TranscriptProjectFile.h"
#include "support/service/TestService.h"
#include "utils/ProcessFinder.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = boost::filesystem;

namespace {

/// How soon after a quit the program must have ended, whatever it waited for: a user who asks to
/// quit expects it gone within 2 s, on a loaded machine too. The sanitized program takes longer
/// to free a long transcript and to check its heap for leaks as it ends.
constexpr std::chrono::milliseconds QUIT_BOUND{2000 * testsupport::SANITIZER_SLOWDOWN};

/// The program next to this test program: build/<dir>/src/app/q7.
fs::path programPath()
{
    return fs::canonical("/proc/self/exe").parent_path().parent_path() / "src" / "app" / "q7";
}

std::string readAll(const fs::path& path)
{
    std::ifstream in(path.string(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool waitFor(const std::function<bool()>& condition, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

/// The numbers of the main thread of `pid` that show whether it waits for input in its main loop:
/// its state, the system call it is in and how often it was switched out. Empty when unknown.
std::string mainThreadActivity(pid_t pid)
{
    const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid);
    std::istringstream stat(readAll(task + "/stat"));
    std::string field;
    // After "pid (name)" comes the state; the name may hold blanks but no ")".
    std::getline(stat, field, ')');
    std::string state;
    stat >> state;
    std::istringstream call(readAll(task + "/syscall"));
    long number = -1;
    call >> number;
    bool polling = false;
#ifdef SYS_poll
    polling = polling || number == SYS_poll;
#endif
#ifdef SYS_ppoll
    polling = polling || number == SYS_ppoll;
#endif
    const std::string status = readAll(task + "/status");
    const std::size_t switches = status.find("voluntary_ctxt_switches");
    if (state != "S" || !polling || switches == std::string::npos) {
        return {};
    }
    return status.substr(switches);
}

/// Waits until the main thread of `pid` sleeps in its main loop's poll at several looks in a
/// row: the program waits for input. Its timers still wake it (the caret blinks), so the looks
/// do not ask for an unchanged count of wake-ups.
bool waitUntilIdle(pid_t pid)
{
    int quiet = 0;
    return waitFor(
        [&] {
            const std::string now = mainThreadActivity(pid);
            quiet = !now.empty() ? quiet + 1 : 0;
            return quiet >= 5;
        },
        std::chrono::seconds(60));
}

/// What a command printed on its standard output.
std::string outputOf(const std::string& command)
{
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            text.append(buffer, n);
        }
        ::pclose(pipe);
    }
    return text;
}

/// The shown window of `pid` without a title: its open question (the program's dialogs have
/// none, its main window has one); 0 while there is none.
unsigned long questionWindow(pid_t pid)
{
    std::istringstream ids(
        outputOf("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null"));
    for (unsigned long id = 0; ids >> id;) {
        if (outputOf("xdotool getwindowname " + std::to_string(id) + " 2>/dev/null") == "\n") {
            return id;
        }
    }
    return 0;
}

/// Waits until `pid` shows a question and waits for its answer; the question's window, or 0.
unsigned long waitForQuestion(pid_t pid)
{
    unsigned long window = 0;
    waitFor(
        [&] {
            window = questionWindow(pid);
            return window != 0;
        },
        std::chrono::seconds(60));
    return window != 0 && waitUntilIdle(pid) ? window : 0;
}

/// Answers the save question with Discard from the keyboard: the focus starts on Save, Discard
/// is the next button.
void answerDiscard(unsigned long question)
{
    const std::string command =
        "xdotool windowfocus --sync " + std::to_string(question) + " key Tab Return";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

/// A settings folder of its own, a fake desktop mail handler, and the running children.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            Q7_SKIP_WITHOUT_PREREQUISITE() << "needs a display";
        }
        if (!fs::exists(programPath())) {
            Q7_SKIP_WITHOUT_PREREQUISITE() << "the q7 program is not built: " << programPath();
        }
        fs::create_directories(settings());
        fs::create_directories(m_dir / "home");
        fs::create_directories(m_dir / "bin");
        m_dir.writeFile("config/q7/prefs.pref", "LANGUAGE=en\nRESOLUTION_HINT=1\n");
        const fs::path handler =
            m_dir.writeFile("bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"" +
                                                (m_dir / "mail.txt").string() + "\"\nexit 0\n");
        ::chmod(handler.string().c_str(), 0755);
    }

    void TearDown() override
    {
        for (const pid_t pid : m_children) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    fs::path settings() const { return m_dir / "config" / "q7"; }
    fs::path lockFile(pid_t pid) const
    {
        return settings() / "autosave" / (std::to_string(pid) + ".lock");
    }

    pid_t start(const std::vector<std::string>& arguments = {}, bool withDisplay = true)
    {
        std::vector<std::string> environment = {
            "XDG_CONFIG_HOME=" + (m_dir / "config").string(),
            "HOME=" + (m_dir / "home").string(),
            "XDG_DATA_HOME=" + (m_dir / "home").string(),
            "PATH=" + m_path,
            "NO_AT_BRIDGE=1",
            "LANG=C.UTF-8",
        };
        environment.insert(environment.end(), m_environment.begin(), m_environment.end());
        if (withDisplay) {
            environment.push_back("DISPLAY=" + std::string(std::getenv("DISPLAY")));
        }
        if (const char* authority = std::getenv("XAUTHORITY")) {
            environment.push_back(std::string("XAUTHORITY=") + authority);
        }
        // The sanitizers' options of a sanitized build, with its suppressions.
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
            if (const char* value = std::getenv(name)) {
                environment.push_back(std::string(name) + "=" + value);
            }
        }
        std::vector<char*> envp;
        for (std::string& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        const std::string program = programPath().string();
        std::vector<char*> argv = {const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string standardError = (m_dir / "stderr.txt").string();
        const std::string standardOutput = (m_dir / "stdout.txt").string();
        posix_spawn_file_actions_addopen(&actions, 1, standardOutput.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, standardError.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        pid_t pid = 0;
        const int error =
            posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(error, 0);
        m_children.push_back(pid);
        return pid;
    }

    /// The content of the child's log file (empty until it exists).
    std::string logOf(pid_t pid) const
    {
        const std::string suffix = "_" + std::to_string(pid) + ".txt";
        boost::system::error_code error;
        for (fs::directory_iterator it(settings() / "logs", error), end; !error && it != end;
             it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (name.size() > suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                return readAll(it->path());
            }
        }
        return {};
    }

    bool waitForLog(pid_t pid, const std::string& text)
    {
        return waitFor([&] { return logOf(pid).find(text) != std::string::npos; },
                       std::chrono::seconds(60));
    }

    /// Waits for the child to end; its exit code, or -1 when it did not end normally.
    int waitForExit(pid_t pid)
    {
        int status = 0;
        const bool ended = waitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; },
                                   std::chrono::seconds(60));
        if (!ended) {
            return -2;
        }
        m_children.erase(std::remove(m_children.begin(), m_children.end(), pid), m_children.end());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    /// The service settings of the child (written 0600, as the README tells).
    void writeServiceSettings(const std::string& server)
    {
        const fs::path file = m_dir.writeFile("config/q7/service.conf",
                                              "RECOGNITION_SERVER=" + server +
                                                  "\nCLIENT_ID=client\nCLIENT_PASSWORD=secret\n");
        ::chmod(file.string().c_str(), 0600);
    }

    TempDir m_dir;
    std::string m_path = (m_dir / "bin").string() + ":/usr/bin:/bin";
    std::vector<std::string> m_environment;
    std::vector<pid_t> m_children;
};

std::string modeOf(const fs::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return "missing";
    }
    char text[8];
    std::snprintf(text, sizeof(text), "%o", info.st_mode & 0777);
    return text;
}

}  // namespace

TEST_F(ProgramTest, NormalQuitRemovesTheLockFileAKilledInstanceLeavesItForTheNextStart)
{
    const pid_t first = start();
    ASSERT_TRUE(waitForLog(first, "q7 start finished")) << readAll(m_dir / "stderr.txt");
    const std::string log = logOf(first);
    EXPECT_NE(log.find("Signal exception handler initialised"), std::string::npos);
    EXPECT_NE(log.find("CrashGuard initialized"), std::string::npos);
    ASSERT_TRUE(fs::exists(lockFile(first)));
    EXPECT_NE(readAll(lockFile(first)).find("LOG_FILE=" + settings().string() + "/logs/log_"),
              std::string::npos);

    // Quit while the program waits for input: nothing but the request may wake it.
    ASSERT_TRUE(waitUntilIdle(first));
    ::kill(first, SIGTERM);
    EXPECT_EQ(waitForExit(first), 0) << logOf(first);
    EXPECT_TRUE(fs::exists(settings() / "hotkeys.pref"));
    EXPECT_FALSE(fs::exists(lockFile(first)));
    EXPECT_EQ(logOf(first).find("Cleanup "), std::string::npos) << logOf(first);

    const pid_t killed = start();
    ASSERT_TRUE(waitForLog(killed, "q7 start finished"));
    ::kill(killed, SIGKILL);
    EXPECT_EQ(waitForExit(killed), -1);
    ASSERT_TRUE(fs::exists(lockFile(killed)));
    EXPECT_EQ(CrashGuard::getNewestOrphanedLockFile(settings() / "autosave",
                                                    ProcessFinder::findQ7Instances()),
              lockFile(killed));

    // The next start finds the orphan, offers the crash report and removes the orphan. Ctrl+C
    // answers the crash notice with what changes nothing, no mail, and then quits like SIGTERM.
    const pid_t next = start();
    ASSERT_TRUE(waitForLog(next, "Project recovery will be tried")) << logOf(next);
    ::kill(next, SIGINT);
    EXPECT_EQ(waitForExit(next), 0) << logOf(next);
    const std::string nextLog = logOf(next);
    EXPECT_NE(nextLog.find("Orphaned lock file found"), std::string::npos);
    EXPECT_EQ(nextLog.find("Crash report mail opened"), std::string::npos) << nextLog;
    EXPECT_EQ(nextLog.find("Failed to open crash report mail"), std::string::npos) << nextLog;
    EXPECT_FALSE(fs::exists(m_dir / "mail.txt")) << "the mail program was started";
    EXPECT_FALSE(fs::exists(lockFile(killed)));
    EXPECT_FALSE(fs::exists(lockFile(next)));

    // Without any program to take the crash-report mail, the notice answered with OK logs the
    // failure without the link, which carries the previous log.
    const pid_t killedAgain = start();
    ASSERT_TRUE(waitForLog(killedAgain, "q7 start finished"));
    ::kill(killedAgain, SIGKILL);
    EXPECT_EQ(waitForExit(killedAgain), -1);
    m_path = (m_dir / "home").string();
    const pid_t withoutMail = start();
    ASSERT_TRUE(waitForLog(withoutMail, "Project recovery will be tried")) << logOf(withoutMail);
    const unsigned long notice = waitForQuestion(withoutMail);
    ASSERT_NE(notice, 0u) << logOf(withoutMail);
    const std::string answer =
        "xdotool windowfocus --sync " + std::to_string(notice) + " key Return";
    EXPECT_EQ(std::system(answer.c_str()), 0) << answer;
    ASSERT_TRUE(waitForLog(withoutMail, "q7 start finished")) << logOf(withoutMail);
    ::kill(withoutMail, SIGTERM);
    EXPECT_EQ(waitForExit(withoutMail), 0) << logOf(withoutMail);
    const std::string withoutMailLog = logOf(withoutMail);
    EXPECT_NE(withoutMailLog.find("Failed to open crash report mail"), std::string::npos)
        << withoutMailLog;
    EXPECT_EQ(withoutMailLog.find("mailto:"), std::string::npos) << withoutMailLog;
}

TEST_F(ProgramTest, HelpAndCommandLineErrorsEndTheProgramBeforeItStarts)
{
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        bool usageIsAnError;
        const char* error;
        bool withDisplay = true;
    };
    const Case cases[] = {
        {{"--help"}, 0, false, ""},
        {{"-h", "a.txt"}, 0, false, ""},
        {{"--bogus", "a.txt"}, 2, true, "q7: Unknown long option 'bogus'\nUsage: q7 [-h]"},
        // Help and errors are answered before the toolkit starts, so they need no display.
        {{"--help"}, 0, false, "", false},
        {{"--bogus"}, 2, true, "q7: Unknown long option 'bogus'\nUsage: q7 [-h]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + (c.withDisplay ? "" : " without a display"));
        fs::remove(m_dir / "stdout.txt");
        fs::remove(m_dir / "stderr.txt");
        EXPECT_EQ(waitForExit(start(c.arguments, c.withDisplay)), c.exitCode);
        const std::string standardOutput = readAll(m_dir / "stdout.txt");
        const std::string standardError = readAll(m_dir / "stderr.txt");
        const std::string& usageStream = c.usageIsAnError ? standardError : standardOutput;
        const std::string& otherStream = c.usageIsAnError ? standardOutput : standardError;
        EXPECT_NE(usageStream.find("Usage: q7 [-h]"), std::string::npos) << usageStream;
        EXPECT_NE(usageStream.find(c.error), std::string::npos) << usageStream;
        EXPECT_EQ(otherStream.find("Usage:"), std::string::npos) << otherStream;
        // Nothing was started: no log, no lock file.
        EXPECT_FALSE(fs::exists(settings() / "logs"));
        EXPECT_FALSE(fs::exists(settings() / "autosave"));
    }
}

TEST_F(ProgramTest, SettingsFolderThatCannotBeCreatedStopsTheStart)
{
    fs::remove_all(m_dir / "config");
    m_dir.writeFile("config", "a file where the folder should be");
    const pid_t pid = start();
    // The message goes to standard error and into a dialog, which the quit request closes.
    EXPECT_TRUE(waitFor(
        [&] {
            return readAll(m_dir / "stderr.txt").find("cannot create its settings folder") !=
                   std::string::npos;
        },
        std::chrono::seconds(60)));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(pid), 255);
    EXPECT_FALSE(fs::exists(m_dir / "q7"));
}

TEST_F(ProgramTest, AProjectFileOnTheCommandLineStartsLoaded)
{
    const fs::path project = m_dir / "home" / "example.q7project";
    fs::copy_file(fs::path(std::getenv("Q7_TEST_SOURCE_DIR")) /
                      "tests/import/data/v3/full.q7project",
                  project);
    const pid_t pid = start({project.string()});
    ASSERT_TRUE(waitForLog(pid, "q7 start finished")) << readAll(m_dir / "stderr.txt");
    const std::string lock = readAll(lockFile(pid));
    EXPECT_NE(lock.find("LAST_PROJECT=" + project.string() + "\r\n"), std::string::npos) << lock;
    EXPECT_NE(lock.find("LAST_SAVE=" + project.string() + "\r\n"), std::string::npos) << lock;
    EXPECT_NE(lock.find("DIRTY_STATE=CLEAN\r\n"), std::string::npos) << lock;
    // The recent projects reach the next start through the preferences.
    EXPECT_NE(readAll(settings() / "prefs.pref").find("LAST_PROJECT_01=" + project.string()),
              std::string::npos);
}

TEST_F(ProgramTest, AQuitAskedForDuringTheCrashNoticeEndsCleanlySoTheCrashIsReportedOnce)
{
    const pid_t killed = start();
    ASSERT_TRUE(waitForLog(killed, "q7 start finished")) << readAll(m_dir / "stderr.txt");
    ::kill(killed, SIGKILL);
    EXPECT_EQ(waitForExit(killed), -1);

    // The next start with a project whose recording is missing, which a notice reports once
    // the project is open. The quit asked for while the crash notice is open ends that notice,
    // lets the start finish and then closes the window, the recording's notice open or not.
    const fs::path project = m_dir / "home" / "example.q7project";
    fs::copy_file(fs::path(std::getenv("Q7_TEST_SOURCE_DIR")) /
                      "tests/import/data/v3/full.q7project",
                  project);
    const pid_t next = start({project.string()});
    ASSERT_TRUE(waitForLog(next, "Project recovery will be tried")) << logOf(next);
    ASSERT_NE(waitForQuestion(next), 0u) << logOf(next);
    ::kill(next, SIGTERM);
    EXPECT_EQ(waitForExit(next), 0) << logOf(next) << readAll(m_dir / "stderr.txt");
    EXPECT_NE(logOf(next).find("q7 start finished"), std::string::npos) << logOf(next);
    EXPECT_FALSE(fs::exists(lockFile(killed))) << "the crash was reported";
    EXPECT_FALSE(fs::exists(lockFile(next))) << "the quit was a clean one";

    // One crash, one notice.
    const pid_t third = start();
    ASSERT_TRUE(waitForLog(third, "q7 start finished")) << logOf(third);
    EXPECT_NE(logOf(third).find("Evaluate CrashGuard"), std::string::npos);
    EXPECT_EQ(logOf(third).find("Orphaned lock file found"), std::string::npos) << logOf(third);
    ASSERT_TRUE(waitUntilIdle(third));
    ::kill(third, SIGTERM);
    EXPECT_EQ(waitForExit(third), 0) << logOf(third);
}

TEST_F(ProgramTest, ASecondQuitRequestWhileTheSaveQuestionIsOpenChangesNothing)
{
    struct Case {
        const char* name;
        int first;
        int second;
    };
    // The same signal comes again through the main-loop source that is still handling the
    // first; another signal comes through a source of its own.
    const Case cases[] = {
        {"SIGTERM twice", SIGTERM, SIGTERM},
        {"SIGTERM, then Ctrl+C", SIGTERM, SIGINT},
    };
    // An imported text makes the project one with unsaved changes.
    const fs::path text = m_dir.writeFile("home/interview.txt", "Hello interview text\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pid_t pid = start({text.string()});
        ASSERT_TRUE(waitForLog(pid, "q7 start finished")) << readAll(m_dir / "stderr.txt");
        ASSERT_TRUE(waitUntilIdle(pid));
        ::kill(pid, c.first);
        const unsigned long question = waitForQuestion(pid);
        ASSERT_NE(question, 0u) << logOf(pid);

        ::kill(pid, c.second);
        EXPECT_TRUE(waitForLog(pid, "A quit is under way already")) << logOf(pid);
        ASSERT_TRUE(waitUntilIdle(pid));
        EXPECT_EQ(questionWindow(pid), question) << "the first question is still the one open";

        answerDiscard(question);
        EXPECT_EQ(waitForExit(pid), 0) << logOf(pid) << readAll(m_dir / "stderr.txt");
        EXPECT_FALSE(fs::exists(lockFile(pid))) << "a clean shut-down removes the lock file";
        EXPECT_EQ(logOf(pid).find("Cleanup "), std::string::npos) << logOf(pid);
    }
}

/// The shown windows of `pid`.
std::vector<unsigned long> shownWindows(pid_t pid)
{
    std::istringstream ids(
        outputOf("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null"));
    std::vector<unsigned long> windows;
    for (unsigned long id = 0; ids >> id;) {
        windows.push_back(id);
    }
    return windows;
}

/// Starts the program and opens the open command's file chooser, a dialog of the toolkit, over
/// the main window once the program waits for input; the chooser's window, or 0 (with the
/// failure).
unsigned long openTheOpenCommandsChooser(pid_t pid)
{
    if (!waitUntilIdle(pid)) {
        ADD_FAILURE() << "the program never waited for input";
        return 0;
    }
    const std::vector<unsigned long> before = shownWindows(pid);
    if (before.empty()) {
        ADD_FAILURE() << "no main window";
        return 0;
    }
    const std::string open =
        "xdotool windowfocus --sync " + std::to_string(before.front()) + " key ctrl+o";
    EXPECT_EQ(std::system(open.c_str()), 0) << open;
    unsigned long chooser = 0;
    waitFor(
        [&] {
            for (const unsigned long window : shownWindows(pid)) {
                chooser = window != before.front() ? window : chooser;
            }
            return chooser != 0;
        },
        std::chrono::seconds(60));
    EXPECT_NE(chooser, 0u) << "no file chooser";
    return chooser != 0 && waitUntilIdle(pid) ? chooser : 0;
}

TEST_F(ProgramTest, TheSessionsEndWhileAFileChooserIsOpenEndsTheProgram)
{
    const pid_t pid = start();
    ASSERT_TRUE(waitForLog(pid, "q7 start finished")) << readAll(m_dir / "stderr.txt");
    ASSERT_NE(openTheOpenCommandsChooser(pid), 0u);
    const auto signalled = std::chrono::steady_clock::now();
    ::kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(pid), 0) << logOf(pid);
    const auto took = std::chrono::steady_clock::now() - signalled;
    std::printf("[ figures  ] SIGTERM with a file chooser open: the program ended after %lld ms\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    // A quit that waits for the chooser never ends.
    EXPECT_LT(took, QUIT_BOUND);
    EXPECT_FALSE(fs::exists(lockFile(pid))) << "a clean shut-down removes the lock file";
}

TEST_F(ProgramTest, AKillWhileTheQuitQuestionIsOpenLosesNoChange)
{
    const std::string content = "Hello interview text";
    const fs::path text = m_dir.writeFile("home/interview.txt", content + "\n");
    const pid_t killed = start({text.string()});
    ASSERT_TRUE(waitForLog(killed, "q7 start finished")) << readAll(m_dir / "stderr.txt");
    ASSERT_TRUE(waitUntilIdle(killed));
    // The session ends: SIGTERM, and the kill when the program has not ended in time.
    ::kill(killed, SIGTERM);
    ASSERT_NE(waitForQuestion(killed), 0u) << logOf(killed);
    ::kill(killed, SIGKILL);
    EXPECT_EQ(waitForExit(killed), -1);

    // The copy was written and recorded before the question was asked.
    const std::string lock = readAll(lockFile(killed));
    EXPECT_NE(lock.find("DIRTY_STATE=DIRTY\r\n"), std::string::npos) << lock;
    const std::size_t at = lock.find("LAST_SAVE=");
    ASSERT_NE(at, std::string::npos) << lock;
    const std::size_t from = at + std::string("LAST_SAVE=").size();
    const fs::path copy = lock.substr(from, lock.find('\r', from) - from);
    EXPECT_EQ(copy.parent_path(), settings() / "autosave");
    EXPECT_NE(readAll(copy).find(content), std::string::npos) << copy;

    // Writes of the killed session cut off: its lock file's and its preferences' temporary
    // files, and an autosave copy's.
    const std::vector<fs::path> leftovers = {
        m_dir.writeFile("config/q7/autosave/" + std::to_string(killed) + ".lock.tmpAb12Cd", "x"),
        m_dir.writeFile("config/q7/prefs.pref.tmpXy34Zw", "x"),
        m_dir.writeFile("config/q7/autosave/_2024-05-07_0930.q7project.q7tmp", "x"),
    };

    // The next start offers the crash report and reopens the copy; the quit that follows asks
    // about the reopened changes.
    const pid_t next = start();
    ASSERT_TRUE(waitForLog(next, "Project recovery will be tried")) << logOf(next);
    ::kill(next, SIGTERM);
    ASSERT_TRUE(waitForLog(next, "Recover project: " + copy.string())) << logOf(next);
    const unsigned long question = waitForQuestion(next);
    ASSERT_NE(question, 0u) << logOf(next);
    EXPECT_NE(logOf(next).find("Recovery copy written"), std::string::npos)
        << "the reopened project has the change that the killed session had not saved";
    answerDiscard(question);
    EXPECT_EQ(waitForExit(next), 0) << logOf(next);
    EXPECT_FALSE(fs::exists(lockFile(killed)));
    for (const fs::path& leftover : leftovers) {
        EXPECT_FALSE(fs::exists(leftover)) << leftover;
    }
    EXPECT_TRUE(fs::exists(copy)) << "autosave copies stay";
}

TEST_F(ProgramTest, ASilentSlowOrRefusingServiceNeverHoldsTheWindowOrTheQuit)
{
    using Clock = std::chrono::steady_clock;
    struct Case {
        const char* name;
        TestService::Options options;
        bool stallAfterTheRoot = false;
    };
    TestService::Options trickle;
    trickle.tls = false;
    trickle.trickle = std::chrono::milliseconds(200);
    TestService::Options plain;
    plain.tls = false;
    const Case cases[] = {
        {"accepts and never answers", TestService::connecting(TestService::Connections::STALL)},
        {"answers its root and stalls every other path", plain, true},
        {"sends one byte every 200 ms", trickle},
        {"refuses every connection", TestService::connecting(TestService::Connections::REFUSE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestService service(c.options);
        if (c.stallAfterTheRoot) {
            service.addFault("GET", std::string(TestService::ROOT) + "/config",
                             ScriptedFault::stall());
        }
        // Plain HTTP reaches a server on this machine only; the silent ones never get to TLS.
        writeServiceSettings("http://127.0.0.1:" + std::to_string(service.port()));
        const auto started = Clock::now();
        const pid_t pid = start();
        ASSERT_TRUE(waitForLog(pid, "q7 start finished")) << readAll(m_dir / "stderr.txt");
        const auto shown = Clock::now() - started;
        std::printf("[ figures  ] %s: window after %lld ms\n", c.name,
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(shown).count()));
        // A start that waits for the service takes 20 s and more; a busy machine some seconds.
        EXPECT_LT(shown, std::chrono::seconds(10));
        if (c.options.connections != TestService::Connections::REFUSE) {
            // The start-up's fetch of the AI settings is under way and waits for the server...
            EXPECT_TRUE(
                waitFor([&] { return !service.requests().empty(); }, std::chrono::seconds(20)));
        }
        // ...while the main thread waits for input.
        EXPECT_TRUE(waitUntilIdle(pid)) << logOf(pid);
        const auto quitting = Clock::now();
        ::kill(pid, SIGTERM);
        EXPECT_EQ(waitForExit(pid), 0) << logOf(pid);
        const auto quit = Clock::now() - quitting;
        std::printf("[ figures  ] %s: ended %lld ms after the quit request\n", c.name,
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(quit).count()));
        // A quit that waits for the worker's request takes its deadline (10 to 20 s).
        EXPECT_LT(quit, QUIT_BOUND);
        EXPECT_EQ(logOf(pid).find("Cleanup "), std::string::npos) << logOf(pid);
    }
}

TEST_F(ProgramTest, ItsFilesAndItsProcessKeepTheirSecretsFromOtherUsers)
{
    // Started with no umask at all, the program still lets no other user read what it writes.
    const mode_t mask = ::umask(0);
    m_environment = {"Q7_CLIENT_PASSWORD=environment-secret-4711"};
    // A text makes a project with changes, which the quit signal saves as a recovery copy. A
    // proxy and a server on a port where nothing listens: nothing leaves the machine.
    const fs::path text = m_dir.writeFile("home/interview.txt", "Hello interview text\n");
    const pid_t pid = start({"--proxy", "ann:argument-secret-0815@127.0.0.1:9",
                             "-rid:glued-secret-2342@127.0.0.1:9", text.string()});
    ::umask(mask);
    ASSERT_TRUE(waitForLog(pid, "q7 start finished")) << readAll(m_dir / "stderr.txt");
    const std::string task = "/proc/" + std::to_string(pid);
    const std::string arguments = readAll(task + "/cmdline");
    EXPECT_NE(arguments.find("127.0.0.1:9"), std::string::npos);
    EXPECT_EQ(arguments.find("argument-secret-0815"), std::string::npos);
    EXPECT_EQ(arguments.find("glued-secret-2342"), std::string::npos);
    EXPECT_EQ(readAll(task + "/environ").find("environment-secret-4711"), std::string::npos);
    EXPECT_NE(logOf(pid).find("proxy password was given on the command line"), std::string::npos);
    EXPECT_EQ(logOf(pid).find("argument-secret-0815"), std::string::npos);

    EXPECT_EQ(modeOf(settings() / "logs"), "700");
    EXPECT_EQ(modeOf(settings() / "autosave"), "700");
    for (fs::directory_iterator it(settings() / "logs"), end; it != end; ++it) {
        EXPECT_EQ(modeOf(it->path()), "600") << it->path();
    }
    EXPECT_EQ(modeOf(lockFile(pid)), "600");
    EXPECT_EQ(readAll(settings() / "prefs.pref").find("argument-secret"), std::string::npos);
    ASSERT_TRUE(waitUntilIdle(pid));
    ::kill(pid, SIGTERM);
    const unsigned long question = waitForQuestion(pid);
    ASSERT_NE(question, 0u) << logOf(pid);
    answerDiscard(question);
    EXPECT_EQ(waitForExit(pid), 0) << logOf(pid);
    EXPECT_NE(logOf(pid).find("Recovery copy written"), std::string::npos) << logOf(pid);

    // Every file it wrote into its settings folder: preferences, logs, the recovery copy.
    std::size_t files = 0;
    for (fs::recursive_directory_iterator it(settings()), end; it != end; ++it) {
        EXPECT_EQ(modeOf(it->path()), fs::is_directory(it->path()) ? "700" : "600") << it->path();
        files += fs::is_regular_file(it->path()) ? 1 : 0;
    }
    EXPECT_GE(files, 4U);
}

// The session ends while a project opens, from the command line or from the open command: the
// signal ends the read or the filling where it is, as the quit key does, and the program ends
// at once, with a clean shut-down, without a question, leaving the file as it was.
TEST_F(ProgramTest, AQuitSignalEndsAnOpeningWhereverItIs)
{
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;
    // Opened in several seconds in either build: the moments fall into the read, the filling and
    // the steps after it. The optimised program opens four times the turns in that time.
#if defined(__SANITIZE_ADDRESS__)
    constexpr int turns = 100000;
#else
    constexpr int turns = 400000;
#endif
    const fs::path project = m_dir / "home" / "long.q7project";
    {
        std::ofstream out(project.string(), std::ios::binary);
        out << transcriptProjectFile(turns, TranscriptSpeakers::RANGES);
    }
    const std::string bytes = readAll(project);
    struct Case {
        const char* name;
        bool commandLine;
        int signal;
        Clock::duration after;
        /// The moment falls into the opening: it ends before the project is open.
        bool duringTheOpening;
    };
    const Case cases[] = {
        {"SIGTERM 0.5 s into a start with the project", true, SIGTERM, 500ms, true},
        {"SIGTERM 2 s into it", true, SIGTERM, 2s, true},
        {"SIGINT 2 s into it", true, SIGINT, 2s, true},
        {"SIGTERM 5 s into it", true, SIGTERM, 5s, false},
        {"SIGTERM 0.5 s after the open command's Enter", false, SIGTERM, 500ms, true},
        {"SIGTERM 2 s after it", false, SIGTERM, 2s, true},
        {"SIGINT 2 s after it", false, SIGINT, 2s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No recent projects from the case before.
        m_dir.writeFile("config/q7/prefs.pref", "LANGUAGE=en\nRESOLUTION_HINT=1\n");
        pid_t pid = 0;
        Clock::time_point from;
        if (c.commandLine) {
            pid = start({project.string()});
            // From its log file on, the program routes the signals to its quit (a signal
            // before, at the very start, ends it as a signal does, with nothing to close).
            ASSERT_TRUE(waitFor([&] { return !logOf(pid).empty(); }, std::chrono::seconds(60)));
            from = Clock::now();
        } else {
            pid = start();
            ASSERT_TRUE(waitForLog(pid, "q7 start finished")) << readAll(m_dir / "stderr.txt");
            const unsigned long chooser = openTheOpenCommandsChooser(pid);
            ASSERT_NE(chooser, 0u);
            // The path typed into the chooser's location, and Enter.
            const std::string choose = "xdotool windowfocus --sync " + std::to_string(chooser) +
                                       " type --delay 20 '" + project.string() + "'";
            ASSERT_EQ(std::system(choose.c_str()), 0) << choose;
            ASSERT_TRUE(waitUntilIdle(pid));
            ASSERT_EQ(std::system(
                          ("xdotool windowfocus --sync " + std::to_string(chooser) + " key Return")
                              .c_str()),
                      0);
            from = Clock::now();
        }
        std::this_thread::sleep_until(from + c.after);
        const auto signalled = Clock::now();
        ::kill(pid, c.signal);
        // No question opens while the program ends.
        unsigned long question = 0;
        int status = 0;
        const bool ended = waitFor(
            [&] {
                question = question != 0 ? question : questionWindow(pid);
                return ::waitpid(pid, &status, WNOHANG) == pid;
            },
            std::chrono::seconds(60));
        const auto took = Clock::now() - signalled;
        ASSERT_TRUE(ended) << logOf(pid);
        m_children.erase(std::remove(m_children.begin(), m_children.end(), pid), m_children.end());
        std::printf("[ figures  ] %s: the program ended %lld ms after the signal\n", c.name,
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << logOf(pid);
        EXPECT_LT(took, QUIT_BOUND);
        if (c.duringTheOpening) {
            // The opening ended where it was: the project never opened, so it is not among the
            // recent ones that the shut-down keeps.
            EXPECT_EQ(
                readAll(settings() / "prefs.pref").find("LAST_PROJECT_01=" + project.string()),
                std::string::npos);
        }
        EXPECT_EQ(question, 0u) << "a question opened while the program ended";
        EXPECT_FALSE(fs::exists(lockFile(pid))) << "a clean shut-down removes the lock file";
        EXPECT_EQ(logOf(pid).find("Cleanup "), std::string::npos) << logOf(pid);
        EXPECT_EQ(readAll(project), bytes) << "the project file stays as it was";
    }
}

namespace {

/// The shown window of `pid` whose title contains `title`; 0 while there is none.
unsigned long windowNamed(pid_t pid, const std::string& title)
{
    for (const unsigned long id : shownWindows(pid)) {
        if (outputOf("xdotool getwindowname " + std::to_string(id) + " 2>/dev/null").find(title) !=
            std::string::npos) {
            return id;
        }
    }
    return 0;
}

/// The project files below `folder`.
std::vector<fs::path> projectFilesIn(const fs::path& folder)
{
    std::vector<fs::path> found;
    boost::system::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == ".q7project") {
            found.push_back(it->path());
        }
    }
    return found;
}

}  // namespace

TEST_F(ProgramTest, AQuitDuringARefiImportFromTheCommandLineEndsTheWholeFlow)
{
    // `q7 interview.qdpx`: the notice about the conversion, the read, then the chooser of the
    // forced save. A quit at any of them ends the program: it answers no question with a step
    // forward, opens no further dialog and writes nothing.
    enum class Wait { NOTICE, CHOOSER, READ };
    enum class Quit { KEY, CLOSE, TERM, INTERRUPT };
    struct Case {
        const char* name;
        Wait wait;
        Quit quit;
    };
    const Case cases[] = {
        {"the notice, Ctrl+Q", Wait::NOTICE, Quit::KEY},
        {"the notice, the window's close", Wait::NOTICE, Quit::CLOSE},
        {"the notice, SIGTERM", Wait::NOTICE, Quit::TERM},
        {"the notice, SIGINT", Wait::NOTICE, Quit::INTERRUPT},
        {"the chooser, Ctrl+Q", Wait::CHOOSER, Quit::KEY},
        {"the chooser, the window's close", Wait::CHOOSER, Quit::CLOSE},
        {"the chooser, SIGTERM", Wait::CHOOSER, Quit::TERM},
        {"the chooser, SIGINT", Wait::CHOOSER, Quit::INTERRUPT},
        {"the read, Ctrl+Q", Wait::READ, Quit::KEY},
        {"the read, the window's close", Wait::READ, Quit::CLOSE},
        {"the read, SIGTERM", Wait::READ, Quit::TERM},
        {"the read, SIGINT", Wait::READ, Quit::INTERRUPT},
    };
    const fs::path small =
        m_dir.writeFile("home/interview.qdpx", testsupport::refiSelectionsDocument(20));
    // Long enough to be read for seconds in every build.
    fs::create_directories(m_dir / "home" / "long");
    const fs::path large =
        m_dir.writeFile("home/long/interview.qdpx", testsupport::refiSelectionsDocument(200000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dir.writeFile("config/q7/prefs.pref",
                        std::string("LANGUAGE=en\nRESOLUTION_HINT=1\nHIDE_REFI_IMPORT_HINT=") +
                            (c.wait == Wait::NOTICE ? "0" : "1") + "\n");
        const pid_t pid = start({(c.wait == Wait::READ ? large : small).string()});
        unsigned long waiting = 0;
        switch (c.wait) {
        case Wait::NOTICE:
            waiting = waitForQuestion(pid);
            break;
        case Wait::CHOOSER:
            waitFor([&] { return (waiting = windowNamed(pid, "Save project")) != 0; },
                    std::chrono::seconds(120));
            waiting = waiting != 0 && waitUntilIdle(pid) ? waiting : 0;
            break;
        case Wait::READ:
            ASSERT_TRUE(waitForLog(pid, "Reading the REFI-QDA file")) << logOf(pid);
            waiting = windowNamed(pid, "q7");
            break;
        }
        ASSERT_NE(waiting, 0u) << logOf(pid);
        const unsigned long mainWindow = windowNamed(pid, "q7");
        ASSERT_NE(mainWindow, 0u);
        const std::vector<unsigned long> shownAtTheQuit = shownWindows(pid);
        const std::set<unsigned long> before(shownAtTheQuit.begin(), shownAtTheQuit.end());
        const auto quitting = std::chrono::steady_clock::now();
        switch (c.quit) {
        case Quit::KEY: {
            const std::string key =
                "xdotool windowfocus --sync " + std::to_string(waiting) + " key ctrl+q";
            EXPECT_EQ(std::system(key.c_str()), 0) << key;
            break;
        }
        case Quit::CLOSE:
            EXPECT_TRUE(testsupport::requestClose(mainWindow));
            break;
        case Quit::TERM:
            ::kill(pid, SIGTERM);
            break;
        case Quit::INTERRUPT:
            ::kill(pid, SIGINT);
            break;
        }
        // Until the program has ended: no window opens that was not open at the quit.
        std::set<std::string> opened;
        int status = 0;
        const bool ended = waitFor(
            [&] {
                for (const unsigned long id : shownWindows(pid)) {
                    if (before.count(id) != 0) {
                        continue;
                    }
                    // A question or chooser stands over the main window; a pop-up of the
                    // window's own (a tool tip) is none.
                    const std::string window =
                        outputOf("xprop -id " + std::to_string(id) +
                                 " WM_NAME _NET_WM_WINDOW_TYPE WM_TRANSIENT_FOR 2>/dev/null");
                    if (window.find("_NET_WM_WINDOW_TYPE_DIALOG") != std::string::npos ||
                        window.find("WM_TRANSIENT_FOR(WINDOW)") != std::string::npos) {
                        opened.insert(window);
                    }
                }
                return ::waitpid(pid, &status, WNOHANG) == pid;
            },
            std::chrono::seconds(60));
        ASSERT_TRUE(ended) << logOf(pid);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - quitting);
        std::printf("[ figures  ] %s: the program ended %lld ms after the quit\n", c.name,
                    static_cast<long long>(took.count()));
        EXPECT_LT(took, QUIT_BOUND);
        m_children.erase(std::remove(m_children.begin(), m_children.end(), pid), m_children.end());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << logOf(pid) << readAll(m_dir / "stderr.txt");
        EXPECT_TRUE(opened.empty())
            << "a dialog opened after the quit: " << *opened.begin() << logOf(pid);
        EXPECT_TRUE(projectFilesIn(m_dir / "home").empty()) << "nothing is written";
        EXPECT_FALSE(fs::exists(lockFile(pid))) << "a clean shut-down";
        if (c.wait != Wait::CHOOSER) {
            EXPECT_EQ(logOf(pid).find("Save project"), std::string::npos);
        }
    }
}
