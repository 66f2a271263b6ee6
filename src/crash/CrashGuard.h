#pragma once

#include "LockfileData.h"

#include <boost/filesystem/path.hpp>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <thread>

/// The crash guard: every running instance keeps one lock file, "<pid>.lock", in the lock folder
/// (by default the "autosave" folder of the settings directory). It records when the instance
/// started, its log file, the project file, the file last written or loaded and whether the
/// project had unsaved changes. A clean shut-down removes it; a lock file whose process no longer
/// runs therefore marks an instance that crashed or was killed (an orphaned lock file).
///
/// File format: one "KEY=value" line per entry in ascending byte order of the keys, each ended by
/// CR LF; keys and values are UTF-8 bytes without quoting. On reading, a line is split at every
/// "=" and CR: the first field is the key, the second the value, the rest is dropped; a line with
/// neither separator is ignored; a later line wins.
///
/// Only files whose whole name is decimal digits followed by ".lock" count as lock files, since
/// the lock folder is chosen by the user and may hold other files.
///
/// Main thread only (the one write that `startInBackground` hands to a worker is waited for by
/// every later call that touches this process's lock file); nothing is thrown except by
/// `tearDown`. Failures (an unreadable file,
/// a failed write, a folder that cannot be listed, a file that cannot be removed) are logged as
/// warnings through the GUI library's log and leave things as they were.
class CrashGuard {
public:
    using StringMap = std::map<std::string, std::string>;
    /// Process ids of the running instances, the current process included.
    using ProcessIds = std::list<int>;

    static const std::string KEY_STARTED;
    static const std::string KEY_LOG_FILE;
    static const std::string KEY_LAST_PROJECT;
    static const std::string KEY_LAST_SAVE;
    static const std::string KEY_DIRTY_STATE;
    /// The file a project save is writing or wrote last; lets the next start find the
    /// temporary file of a save that was cut off.
    static const std::string KEY_SAVE_TARGET;
    static const std::string VALUE_DIRTY;
    static const std::string VALUE_CLEAN;

    /// The guard of this process, created on first use with the process id; lives until exit.
    static CrashGuard* getInstance();
    /// A shared pointer to the singleton that frees nothing; callers keep it for one call only.
    static std::shared_ptr<CrashGuard> getShPtr();

    /// A guard for the process `pid` (the program uses `getInstance`; tests make their own).
    explicit CrashGuard(int pid);
    /// Waits for the write `startInBackground` started.
    ~CrashGuard();
    CrashGuard(const CrashGuard&) = delete;
    CrashGuard& operator=(const CrashGuard&) = delete;

    /// Sets the lock folder (UTF-8) and creates this process's lock file with the start time.
    void setPath(const std::string& folder);
    /// Sets the lock folder (UTF-8) and creates this process's lock file with the start time and
    /// `entries` on a worker, in one write: its flush to the disk (tens of milliseconds on a busy
    /// disk) keeps the start-up waiting no longer. Until the file has its name its temporary file
    /// carries the writer's lock, so the start of another instance leaves it alone; every later
    /// call that reads, writes or removes this process's lock file waits for the write first.
    void startInBackground(const std::string& folder, const StringMap& entries);
    const boost::filesystem::path& getPath() const { return m_folder; }
    int getPid() const { return m_pid; }

    /// Sets one entry of this process's lock file, rewriting the whole file safely (the old
    /// content stays when the write fails); a file that holds the entry already stays as it is.
    /// Before `setPath` there is no lock file to write, and nothing is written.
    void write(const std::string& key, const std::string& value);
    /// The entries of this process's lock file; empty when it does not exist or cannot be read.
    StringMap readMap() const;
    /// The entries of the lock file at `path`; empty when the path is empty, nothing exists
    /// there or it cannot be read.
    static StringMap readMap(const boost::filesystem::path& path);
    /// Writes `map` as this process's lock file through a temporary file. False when the write
    /// failed (logged); the previous file then stays as it was.
    bool writeMap(const StringMap& map) const;
    /// The text of a lock file holding `map`.
    static std::string formatMap(const StringMap& map);
    /// The entries in the bytes of a lock file.
    static StringMap parseMap(const std::string& bytes);

    /// The lock folder joined with "<pid>.lock".
    boost::filesystem::path getLockFile() const;
    /// The current local time, "%Y-%m-%d %H:%M:%S".
    static std::string createReadableTimestamp();
    /// One value of the lock file at `path`; empty when the file or the key is missing.
    static std::string read(const std::string& key, const boost::filesystem::path& path);

    /// Whether the file name is that of a lock file ("<digits>.lock") whose process is not
    /// among `runningIds`.
    static bool isOrphanedLockFileName(const std::string& fileName, const ProcessIds& runningIds);
    /// The orphaned lock file (a regular file) of `folder` modified last (the first listed among
    /// equal times); empty when there is none or the folder cannot be listed (logged).
    static boost::filesystem::path getNewestOrphanedLockFile(const boost::filesystem::path& folder,
                                                             const ProcessIds& runningIds);
    bool foundOrphanedLocks(const ProcessIds& runningIds) const;
    /// The record of the newest orphaned lock file; all empty when there is none.
    LockfileData getOrphanLockData(const ProcessIds& runningIds) const;
    static bool isValidLockfileData(const LockfileData& data);
    /// Removes every orphaned lock file of the lock folder; one that cannot be removed is logged
    /// and skipped. Returns how many were removed.
    int removeOrphanedLockFiles(const ProcessIds& runningIds) const;
    /// Removes the temporary files that writes cut off by the end of their process left: in
    /// the lock folder those of lock files whose process is not among `runningIds` and those of
    /// autosave copies, and beside the project files that the orphaned lock files name (their
    /// project, last written file and save target). A file whose writer still holds it (see
    /// `WriterLock`) stays. Returns how many were removed; each removal is logged.
    int removeStaleTemporaryFiles(const ProcessIds& runningIds) const;
    /// Removes the temporary files of safe writes ("<file>.q7tmp", "<file>.tmpXXXXXX") that no
    /// writer holds from `folder`, a folder of the program's own such as the settings folder.
    /// Returns how many were removed.
    static int removeStaleTemporaryFilesIn(const boost::filesystem::path& folder);
    /// The process id that a lock file name carries (the digits before its first "."), or -1
    /// when nothing exists at `path` or the name carries none.
    static int getPidFromLockFile(const boost::filesystem::path& path);

    /// Removes this process's lock file: true when one was removed, false when none existed.
    /// Throws std::runtime_error when an existing file cannot be removed, so that the shut-down
    /// reports the failure.
    bool tearDown();

private:
    /// Joins the write of `startInBackground` when it still runs.
    void waitForBackgroundWrite() const;
    /// Sets `entries` in this process's lock file in one write.
    void writeEntries(const StringMap& entries) const;
    /// `writeMap` without waiting (the background write itself).
    bool writeLockFile(const StringMap& map) const;

    boost::filesystem::path m_folder;
    int m_pid;
    mutable std::thread m_backgroundWrite;
};
