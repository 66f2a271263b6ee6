/*
 * Decides from the lock files of crashed instances what the user is offered, then clears what
 * those instances left. The guard supplies the lock data, the ui carries out the dialog, mail and
 * reopening, and the outcome tells the caller which path was taken. The decision has to come
 * before the clean-up at the end, which deletes the files it rests on.
 */
#include "CrashRecovery.h"

#include <wx/log.h>

CrashRecovery::Outcome
CrashRecovery::evaluate(const CrashGuard& guard, const CrashGuard::ProcessIds& runningIds,
                        bool tryProjectRecovery, const std::string& lastVersion,
                        const std::string& currentVersion, CrashRecoveryUi& ui)
{
    // Without the list a live instance's lock could not be told from an orphaned one, so the
    // clean-up is skipped too.
    if (runningIds.empty()) {
        wxLogWarning("Failed to get pid. CrashGuard project recovery skipped.");
        return Outcome::SKIPPED;
    }
    wxLogMessage("Evaluate CrashGuard (tryProjectRecovery: %d)", tryProjectRecovery ? 1 : 0);
    std::string ids;
    for (const int pid : runningIds) {
        ids += std::to_string(pid) + " ";
    }
    wxLogMessage("Running q7 instances found: %s", wxString::FromUTF8(ids));

    Outcome outcome = Outcome::NO_ORPHAN;
    if (guard.foundOrphanedLocks(runningIds)) {
        if (currentVersion != lastVersion) {
            wxLogMessage("Orphaned lock file found, but version mismatch (actual version %s != "
                         "prefVersion at start %s), so no recovery and failure report. We seem "
                         "to have done an update",
                         wxString::FromUTF8(currentVersion), wxString::FromUTF8(lastVersion));
            outcome = Outcome::VERSION_MISMATCH;
        } else {
            wxLogMessage("Orphaned lock file found");
            const LockfileData data = guard.getOrphanLockData(runningIds);
            wxLogMessage("Project recovery will be tried");
            // The dialog's announcement and the reopening below share this value, so they cannot
            // disagree.
            const bool recover = tryProjectRecovery && CrashGuard::isValidLockfileData(data);
            const bool declined = ui.showCrashDialog(recover);
            if (!declined) {
                if (ui.openCrashReportMail(data.getLogFilePath())) {
                    wxLogMessage("Crash report mail opened");
                } else {
                    wxLogWarning("Failed to open crash report mail");
                }
            }
            // Declining the report does not cancel the recovery.
            if (recover) {
                ui.recoverProject(data);
            }
            outcome = Outcome::OFFERED;
        }
    }
    // Also reached after a version mismatch, so those locks are cleared without a dialog.
    guard.removeStaleTemporaryFiles(runningIds);
    guard.removeOrphanedLockFiles(runningIds);
    return outcome;
}
