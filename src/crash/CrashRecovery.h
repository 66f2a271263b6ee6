#pragma once

#include "CrashGuard.h"
#include "LockfileData.h"

#include <string>

/// What the crash recovery at start needs of the windows: the crash dialog, the crash-report
/// mail and the reopening of a crashed instance's project. The application provides the real
/// ones; tests pass recording fakes.
class CrashRecoveryUi {
public:
    virtual ~CrashRecoveryUi() = default;
    /// Tells the user that the program crashed last time and, when `projectWillOpen`, that the
    /// last backup of the project will open; waits until the dialog is closed. Returns whether
    /// the crash report is declined: the user ticked "don't send a crash report", or a quit
    /// request ended the dialog (a quit answers with what changes nothing).
    virtual bool showCrashDialog(bool projectWillOpen) = 0;
    /// Opens the prepared crash-report mail with the crashed instance's log file (UTF-8 path);
    /// whether the system accepted it.
    virtual bool openCrashReportMail(const std::string& logFilePath) = 0;
    /// Reopens the project that the crashed instance had open, in the state last written.
    virtual void recoverProject(const LockfileData& data) = 0;
};

/// The decision made once at start about the lock files of instances that did not end cleanly.
/// Main thread only; throws nothing of its own.
class CrashRecovery {
public:
    /// How the evaluation ended.
    enum class Outcome {
        /// The running instances could not be listed: nothing read, nothing removed.
        SKIPPED,
        /// No orphaned lock file.
        NO_ORPHAN,
        /// An orphaned lock file of another program version: nothing shown, files removed.
        VERSION_MISMATCH,
        /// The crash dialog was shown (then the mail and the recovery as decided).
        OFFERED,
    };

    /// Evaluates the crash guard: when the newest orphaned lock file exists and the program's
    /// version (`currentVersion`) equals `lastVersion` (the version that ran last), shows the
    /// crash dialog, opens the crash-report mail unless the user declined it, and reopens the
    /// recorded project when `tryProjectRecovery` and the lock file names a saved file. Then
    /// removes the temporary files of writes that the crashed instances left and every orphaned
    /// lock file (a file that cannot be removed is logged). With an empty
    /// `runningIds` (the process list could not be read) it only logs a warning.
    static Outcome evaluate(const CrashGuard& guard, const CrashGuard::ProcessIds& runningIds,
                            bool tryProjectRecovery, const std::string& lastVersion,
                            const std::string& currentVersion, CrashRecoveryUi& ui);
};
