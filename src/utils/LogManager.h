#pragma once

#include <boost/filesystem/path.hpp>

#include <atomic>
#include <cstdio>
#include <list>
#include <mutex>
#include <string>

class wxLog;

/// Owns the log file of the running process: one file per process, named
/// "log_<%Y%m%d_%H%M%S>_<pid>.txt", in a log folder given by start-up.
///
/// Two ways lead into the file: the GUI library's log (wxLog), whose active target
/// `initializeLogger` replaces, and raw lines written at once by `log`, which bypass wxLog and
/// so serve worker threads, exception hooks and the crash logger.
///
/// Threads: `log` may be called from any thread at any time; the other methods belong to the
/// main thread (start-up, shut-down, tests).
class LogManager {
public:
    /// The process-wide instance, created on first use (thread-safe) and destroyed at exit.
    /// No log file is open until `initializeLogger`.
    static LogManager* getInstance();

    LogManager(const LogManager&) = delete;
    LogManager& operator=(const LogManager&) = delete;

    /// Stores the log folder and how many log files the clean-up keeps, and creates the folder
    /// with its missing parents. A folder that cannot be created is not reported here: opening
    /// the file fails later and the log goes to standard error. The folder gets the mode 0700
    /// and the log files 0600, whatever the umask.
    void init(const std::wstring& folder, int filesToKeep);
    /// Creates `path` when missing and gives this user's own folder the mode 0700.
    static void makePrivateFolder(const boost::filesystem::path& path);

    /// Opens a new log file for this process (appending; any previous file is closed) and makes
    /// it the GUI library's log target, chained to standard output when `setChainToStdOutput`
    /// was set. When the file cannot be opened the GUI library logs to standard error and says
    /// so. Returns the path of the file (also when opening it failed).
    std::wstring initializeLogger(int pid);

    /// The full path of a log file named for the current local time and `pid`; creates nothing.
    std::wstring createLogFile(int pid) const;

    /// Writes one raw line: a line feed, the local time "%Y-%m-%d %H:%M:%S", ": ", the message
    /// and a line feed, in one write followed by a flush. Goes to the open log file and, when
    /// chained, to standard output; with neither, to standard error. Never fails, never throws.
    /// The message bytes are written unconverted (UTF-8 by convention); callers never pass
    /// secrets.
    void log(std::string message);

    /// Deletes the oldest log files of the log folder so that the configured number remains.
    /// The current process's own file is never deleted and does not use up the deletions.
    /// Failures are logged as warnings; nothing is thrown.
    void cleanupOldLogFiles();

    /// The log files of the log folder (names of the form above), oldest modification first.
    /// Empty when the folder is missing, is no folder, or cannot be read (the last case logs a
    /// warning).
    std::list<boost::filesystem::path> getSortedLogFiles() const;

    /// The most recently modified log file of `pid` in the log folder; empty when there is none
    /// or the folder is missing. Errors of reading the folder are thrown
    /// (boost::filesystem::filesystem_error).
    std::wstring findLogFileByPid(int pid) const;

    /// The process id in a log file name, -1 when the name is no log file name. Throws
    /// std::out_of_range when the number does not fit an int.
    static int extractPidFromLogFilename(const std::string& filename);

    /// Also send log output to standard output: at once for raw lines, from the next
    /// `initializeLogger` on for the GUI library's log.
    void setChainToStdOutput(bool chain);

    /// Removes the GUI library's log target and closes the log file; raw lines go to standard
    /// error (or standard output when chained) afterwards.
    void clearForTests();

    /// The current log file path; empty before `initializeLogger` and after `clearForTests`.
    const boost::filesystem::path& getLogFilePath() const { return m_logFilePath; }

private:
    LogManager() = default;
    ~LogManager();

    /// Drops the GUI library's target if it is ours and deletes the targets this manager made.
    void releaseLogTargets();
    void closeFile();

    std::wstring m_logFolder;
    int m_filesToKeep = 10;
    /// Guards the stream against being closed or replaced while another thread writes a line.
    mutable std::mutex m_fileMutex;
    std::FILE* m_file = nullptr;
    boost::filesystem::path m_logFilePath;
    std::atomic<bool> m_chainToStdOutput = false;
    wxLog* m_fileTarget = nullptr;
    wxLog* m_chainTarget = nullptr;
};
