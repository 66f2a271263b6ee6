#pragma once

#include <string>
#include <utility>

/// What the lock file of an instance that did not end cleanly recorded: the file last written or
/// loaded, the project file, the log file, whether the project had unsaved changes, and when the
/// instance started. A plain value; every text is UTF-8 and empty when the file lacked its entry.
class LockfileData {
public:
    LockfileData() = default;
    LockfileData(std::string savePath, std::string originalPath, std::string logFilePath,
                 bool dirty, std::string startTime)
        : m_savePath(std::move(savePath)), m_originalPath(std::move(originalPath)),
          m_logFilePath(std::move(logFilePath)), m_dirty(dirty), m_startTime(std::move(startTime))
    {
    }

    /// The file last written or loaded: the project file, or its autosave copy when an autosave
    /// came last; empty when the instance never saved or loaded a project.
    const std::string& getSavePath() const { return m_savePath; }
    /// The project file the user worked on; empty for a project that was never saved.
    const std::string& getOriginalPath() const { return m_originalPath; }
    const std::string& getLogFilePath() const { return m_logFilePath; }
    bool isDirty() const { return m_dirty; }
    /// The local start time, "%Y-%m-%d %H:%M:%S".
    const std::string& getStartTime() const { return m_startTime; }

private:
    std::string m_savePath;
    std::string m_originalPath;
    std::string m_logFilePath;
    bool m_dirty = false;
    std::string m_startTime;
};
