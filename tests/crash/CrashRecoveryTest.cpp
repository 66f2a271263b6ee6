/*
 * Checks what happens at start when lock files of dead processes lie in the guard's folder. Each
 * test writes lock files into a temporary folder, passes a list of running process IDs and lets
 * the evaluation decide; a lock whose ID is not in that list is an orphan. A fake user interface
 * answers with preset values and records the dialogs, mails and recoveries, which the tests
 * compare together with the outcome, the log lines and the lock files left on disk.
 */
#include "crash/CrashRecovery.h"

#include "LogLines.h"
#include "support/TempDir.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

namespace fs = boost::filesystem;

namespace {

// Stands in for the user: the first two fields are the answers given, the rest records what was
// asked.
class FakeUi : public CrashRecoveryUi {
public:
    bool declineMail = false;
    bool mailAccepted = true;
    int dialogs = 0;
    bool projectWillOpen = false;
    std::vector<std::string> mails;
    std::vector<LockfileData> recovered;

    // Returning true means that the user does not want to send the mail.
    bool showCrashDialog(bool willOpen) override
    {
        ++dialogs;
        projectWillOpen = willOpen;
        return declineMail;
    }
    bool openCrashReportMail(const std::string& logFilePath) override
    {
        // Recorded before the answer is given, so a mail that fails to open still counts as an
        // attempt.
        mails.push_back(logFilePath);
        return mailAccepted;
    }
    void recoverProject(const LockfileData& data) override { recovered.push_back(data); }
};

class CrashRecoveryTest : public ::testing::Test {
protected:
    // The guard's own ID is 500, which is also in the list of running processes. Its lock file
    // must exist once the path is set, as last_write_time throws on a missing file. The time 9000
    // makes it newer than the orphans, so picking the newest lock without regard to the process
    // list would be noticed.
    CrashRecoveryTest() : m_guard(500)
    {
        m_guard.setPath(m_dir.path().string());
        fs::last_write_time(m_guard.getLockFile(), 9000);
    }

    // The modification time is set by hand because files written in quick succession could not be
    // told apart by age.
    void addOrphan(int pid, const std::string& content, std::time_t modified)
    {
        fs::last_write_time(m_dir.writeFile(std::to_string(pid) + ".lock", content), modified);
    }

    CrashRecovery::Outcome evaluate(bool tryRecovery, const std::string& lastVersion = "1.0")
    {
        return CrashRecovery::evaluate(m_guard, m_running, tryRecovery, lastVersion, "1.0", m_ui);
    }

    std::size_t lockFiles() const
    {
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator(m_dir.path())) {
            count += entry.path().extension() == ".lock" ? 1 : 0;
        }
        return count;
    }

    // Declared before the guard, so it is destroyed after it and the folder still exists while the
    // guard goes away.
    TempDir m_dir;
    CrashGuard m_guard;
    CrashGuard::ProcessIds m_running = {500, 600};
    FakeUi m_ui;
    LogLines m_log;
};

// A complete lock file: unsaved changes, an autosave and the original project, in lines that end
// with CR LF.
const std::string CRASHED = "LAST_SAVE=/p/autosave.q7project\r\nLAST_PROJECT=/p/a.q7project\r\n"
                            "LOG_FILE=/logs/crashed.txt\r\nDIRTY_STATE=DIRTY\r\n";

}  // namespace

TEST_F(CrashRecoveryTest, OrphanOffersDialogMailAndRecoveryThenRemovesAllOrphans)
{
    addOrphan(101, "LOG_FILE=/logs/older.txt\r\n", 1000);
    addOrphan(102, CRASHED, 2000);
    // The newest file of the three, yet no orphan, since 600 is in the running list.
    m_dir.writeFile("600.lock", "LOG_FILE=/logs/healthy.txt\r\n");

    EXPECT_EQ(evaluate(true), CrashRecovery::Outcome::OFFERED);
    EXPECT_EQ(m_ui.dialogs, 1);
    EXPECT_TRUE(m_ui.projectWillOpen);
    ASSERT_EQ(m_ui.mails.size(), 1u);
    // Of the two orphans the later one, 102, supplies the log and the project; 101 is merely
    // removed.
    EXPECT_EQ(m_ui.mails[0], "/logs/crashed.txt");
    ASSERT_EQ(m_ui.recovered.size(), 1u);
    EXPECT_EQ(m_ui.recovered[0].getSavePath(), "/p/autosave.q7project");
    EXPECT_EQ(m_ui.recovered[0].getOriginalPath(), "/p/a.q7project");
    EXPECT_TRUE(m_ui.recovered[0].isDirty());
    EXPECT_EQ(lockFiles(), 2u);  // own and the healthy instance's
    EXPECT_TRUE(m_log.contains("Running q7 instances found: 500 600 "));
    EXPECT_TRUE(m_log.contains("Crash report mail opened"));
}

TEST_F(CrashRecoveryTest, DecisionTable)
{
    struct Case {
        const char* name;
        std::string orphan;
        bool tryRecovery;
        std::string lastVersion;
        bool declineMail;
        bool mailAccepted;
        CrashRecovery::Outcome outcome;
        int dialogs;
        std::size_t mails;
        std::size_t recoveries;
        bool dialogPromisesProject;
        const char* logged;
    };
    // Mail and recovery are independent: declining the mail or lacking a mail client still
    // recovers the project. With files on the command line the dialog and mail remain but no
    // project is opened, and the dialog must not promise one. The same holds when the lock file
    // names no save. A crash of another version stays silent.
    const Case cases[] = {
        {"no orphan", "", true, "1.0", false, true, CrashRecovery::Outcome::NO_ORPHAN, 0, 0, 0,
         false, "Evaluate CrashGuard (tryProjectRecovery: 1)"},
        {"older version crashed", CRASHED, true, "0.9", false, true,
         CrashRecovery::Outcome::VERSION_MISMATCH, 0, 0, 0, false, "version mismatch"},
        {"files on the command line", CRASHED, false, "1.0", false, true,
         CrashRecovery::Outcome::OFFERED, 1, 1, 0, false, "Project recovery will be tried"},
        {"mail declined", CRASHED, true, "1.0", true, true, CrashRecovery::Outcome::OFFERED, 1, 0,
         1, true, "Orphaned lock file found"},
        {"mail client missing", CRASHED, true, "1.0", false, false, CrashRecovery::Outcome::OFFERED,
         1, 1, 1, true, "Failed to open crash report mail"},
        {"nothing saved yet", "LOG_FILE=/l.txt\r\n", true, "1.0", false, true,
         CrashRecovery::Outcome::OFFERED, 1, 1, 0, false, "Orphaned lock file found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        CrashGuard guard(500);
        guard.setPath(dir.path().string());
        // An empty text stands for no orphan at all, so no file is written.
        if (!c.orphan.empty()) {
            fs::last_write_time(dir.writeFile("77.lock", c.orphan), 1000);
        }
        FakeUi ui;
        ui.declineMail = c.declineMail;
        ui.mailAccepted = c.mailAccepted;
        LogLines log;
        EXPECT_EQ(CrashRecovery::evaluate(guard, {500}, c.tryRecovery, c.lastVersion, "1.0", ui),
                  c.outcome);
        EXPECT_EQ(ui.dialogs, c.dialogs);
        EXPECT_EQ(ui.mails.size(), c.mails);
        EXPECT_EQ(ui.recovered.size(), c.recoveries);
        EXPECT_EQ(ui.projectWillOpen, c.dialogPromisesProject);
        EXPECT_TRUE(log.contains(c.logged));
        // The orphan goes in every case, even when the version differs and nothing is offered;
        // otherwise it would turn up again at the next start.
        EXPECT_FALSE(fs::exists(dir / "77.lock"));
        EXPECT_TRUE(fs::exists(guard.getLockFile()));
    }
}

// Without a process list every lock would look orphaned, including those of running instances. The
// evaluation therefore does nothing and leaves the files for a later start.
TEST_F(CrashRecoveryTest, EmptyProcessListSkipsEverything)
{
    addOrphan(102, CRASHED, 2000);
    m_running.clear();
    EXPECT_EQ(evaluate(true), CrashRecovery::Outcome::SKIPPED);
    EXPECT_EQ(m_ui.dialogs, 0);
    EXPECT_TRUE(fs::exists(m_dir / "102.lock"));
    EXPECT_TRUE(m_log.contains("Failed to get pid. CrashGuard project recovery skipped."));
}

TEST_F(CrashRecoveryTest, UnremovableOrphanIsLoggedAndStartGoesOn)
{
    // A directory with something inside cannot be deleted by a plain remove, which makes the
    // failure independent of the user's file permissions. The other orphan must still be removed.
    fs::create_directories(m_dir / "103.lock" / "inside");
    addOrphan(102, CRASHED, 2000);
    EXPECT_NO_THROW(evaluate(true));
    EXPECT_FALSE(fs::exists(m_dir / "102.lock"));
    EXPECT_TRUE(m_log.contains("Cannot remove the orphaned lock file"));
}
