#include "LogManager.h"

#include <boost/filesystem/operations.hpp>
#include <wx/log.h>
#include <wx/string.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <iostream>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = boost::filesystem;

namespace {

const std::regex& logFileNamePattern()
{
    static const std::regex pattern(R"(log_\d{8}_\d{6}_(\d+)\.txt)");
    return pattern;
}

fs::path toPath(const std::wstring& text)
{
    return fs::path(wxString(text).utf8_string());
}

std::wstring toWide(const fs::path& path)
{
    return wxString::FromUTF8(path.string()).ToStdWstring();
}

std::string formatLocalTime(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[64];
    const std::size_t length = std::strftime(buffer, sizeof(buffer), format, &local);
    return std::string(buffer, length);
}

void warnSkipped(const fs::path& path, const std::string& reason)
{
    wxLogWarning("Log clean-up skipped; could not read %s: %s",
                 wxString::FromUTF8(path.string()), wxString::FromUTF8(reason));
}

}  // namespace

LogManager* LogManager::getInstance()
{
    static LogManager instance;
    return &instance;
}

LogManager::~LogManager()
{
    // The GUI library may have deleted the active target during its own clean-up, so the
    // targets are only detached here, never deleted: nothing may write to the closed file.
    wxLog* active = wxLog::SetActiveTarget(nullptr);
    if (active != nullptr && active != m_fileTarget && active != m_chainTarget) {
        wxLog::SetActiveTarget(active);
    }
    closeFile();
}

void LogManager::init(const std::wstring& folder, int filesToKeep)
{
    m_logFolder = folder;
    m_filesToKeep = filesToKeep;
    makePrivateFolder(toPath(folder));
}

void LogManager::makePrivateFolder(const boost::filesystem::path& path)
{
    boost::system::error_code ignored;
    if (!fs::exists(path, ignored)) {
        fs::create_directories(path, ignored);
    }
    // The logs name projects, files and the user's account: the owner's only, whatever the umask
    // (also a folder of an earlier version, when it is this user's own real folder).
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
        (info.st_mode & 077) != 0) {
        ::chmod(path.c_str(), S_IRWXU);
    }
}

std::wstring LogManager::initializeLogger(int pid)
{
    const std::wstring path = createLogFile(pid);
    releaseLogTargets();
    std::FILE* file = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_fileMutex);
        m_logFilePath = toPath(path);
        if (m_file != nullptr) {
            std::fclose(m_file);
        }
        // Readable by the owner only, whatever the umask.
        const int fd = ::open(m_logFilePath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC,
                              S_IRUSR | S_IWUSR);
        if (fd >= 0) {
            ::fchmod(fd, S_IRUSR | S_IWUSR);
            m_file = ::fdopen(fd, "a");
            if (m_file == nullptr) {
                ::close(fd);
            }
        } else {
            m_file = nullptr;
        }
        file = m_file;
    }
    if (file != nullptr) {
        m_fileTarget = new wxLogStderr(file, wxConvWhateverWorks);
        wxLog::SetActiveTarget(m_fileTarget);
        if (m_chainToStdOutput) {
            // The chain makes itself the active target and passes each message on to the
            // target that was active before it, the file.
            m_chainTarget = new wxLogChain(new wxLogStream(&std::cout, wxConvWhateverWorks));
        }
    } else {
        m_fileTarget = new wxLogStderr(stderr, wxConvWhateverWorks);
        wxLog::SetActiveTarget(m_fileTarget);
        wxLogError("Could not open the log file: %s", wxString(path));
    }
    return path;
}

std::wstring LogManager::createLogFile(int pid) const
{
    const std::string stamp = formatLocalTime("%Y%m%d_%H%M%S");
    const std::string name = "log_" + stamp + "_" + std::to_string(pid) + ".txt";
    return m_logFolder + static_cast<wchar_t>(fs::path::preferred_separator) +
           wxString::FromUTF8(name).ToStdWstring();
}

void LogManager::log(std::string message)
{
    std::string line;
    try {
        line = "\n" + formatLocalTime("%Y-%m-%d %H:%M:%S") + ": " + message + "\n";
    } catch (...) {
        return;  // out of memory: there is nothing sensible left to write
    }
    const bool chained = m_chainToStdOutput;
    std::lock_guard<std::mutex> lock(m_fileMutex);
    if (m_file != nullptr) {
        std::fwrite(line.data(), 1, line.size(), m_file);
        std::fflush(m_file);
    }
    if (chained) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
    }
    if (m_file == nullptr && !chained) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    }
}

std::list<fs::path> LogManager::getSortedLogFiles() const
{
    struct LogFileInfo {
        fs::path path;
        std::time_t modified;
    };

    const fs::path folder = toPath(m_logFolder);
    boost::system::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (status.type() == fs::file_not_found) {
        return {};
    }
    if (error) {
        warnSkipped(folder, error.message());
        return {};
    }
    if (!fs::is_directory(status)) {
        return {};
    }

    std::vector<LogFileInfo> files;
    fs::directory_iterator it(folder, error);
    if (error) {
        warnSkipped(folder, error.message());
        return {};
    }
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) {
            break;
        }
        const fs::path& path = it->path();
        if (!std::regex_match(path.filename().string(), logFileNamePattern())) {
            continue;
        }
        const std::time_t modified = fs::last_write_time(path, error);
        if (error) {
            warnSkipped(path, error.message());
            return {};
        }
        files.push_back({path, modified});
    }
    if (error) {
        warnSkipped(folder, error.message());
        return {};
    }

    std::sort(files.begin(), files.end(),
              [](const LogFileInfo& a, const LogFileInfo& b) { return a.modified < b.modified; });
    std::list<fs::path> result;
    for (auto& file : files) {
        result.push_back(std::move(file.path));
    }
    return result;
}

void LogManager::cleanupOldLogFiles()
{
    const std::list<fs::path> files = getSortedLogFiles();
    const auto count = static_cast<long>(files.size());
    if (count <= m_filesToKeep) {
        return;
    }
    long budget = count - std::max(m_filesToKeep, 0);
    // Paths compare by elements, so the doubled separator of the stored path does not matter.
    const fs::path own = m_logFilePath.lexically_normal();
    for (const fs::path& path : files) {
        if (budget == 0) {
            break;
        }
        if (!own.empty() && path.lexically_normal() == own) {
            continue;
        }
        --budget;
        try {
            boost::system::error_code error;
            const bool removed = fs::remove(path, error);
            if (error) {
                wxLogWarning("Could not delete the log file %s: %s",
                             wxString::FromUTF8(path.string()),
                             wxString::FromUTF8(error.message()));
            } else if (removed) {
                wxLogMessage("Old log file deleted: %s", wxString::FromUTF8(path.string()));
            }
        } catch (const std::exception& e) {
            wxLogWarning("Could not delete the log file %s: %s",
                         wxString::FromUTF8(path.string()), wxString::FromUTF8(e.what()));
        }
    }
}

std::wstring LogManager::findLogFileByPid(int pid) const
{
    const fs::path folder = toPath(m_logFolder);
    if (!fs::exists(folder) || !fs::is_directory(folder)) {
        return {};
    }
    const std::regex pattern("log_\\d{8}_\\d{6}_" + std::to_string(pid) + "\\.txt");
    fs::path newest;
    std::time_t newestTime = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (!std::regex_match(entry.path().filename().string(), pattern)) {
            continue;
        }
        const std::time_t modified = fs::last_write_time(entry.path());
        if (newest.empty() || modified > newestTime) {
            newest = entry.path();
            newestTime = modified;
        }
    }
    return newest.empty() ? std::wstring() : toWide(newest);
}

int LogManager::extractPidFromLogFilename(const std::string& filename)
{
    std::smatch match;
    if (!std::regex_match(filename, match, logFileNamePattern())) {
        return -1;
    }
    return std::stoi(match[1].str());
}

void LogManager::setChainToStdOutput(bool chain)
{
    m_chainToStdOutput = chain;
}

void LogManager::clearForTests()
{
    releaseLogTargets();
    // The active target belongs to the logging system, which deletes it at its clean-up: the one
    // removed here (the default that a message made on demand) goes as well.
    delete wxLog::SetActiveTarget(nullptr);
    closeFile();
}

void LogManager::releaseLogTargets()
{
    // Reading the active target with GetActiveTarget would create a default one.
    wxLog* active = wxLog::SetActiveTarget(nullptr);
    const bool ours = active != nullptr && (active == m_chainTarget || active == m_fileTarget);
    wxLog* const keep = ours ? nullptr : active;
    // Deleting the chain also deletes its standard-output target and reinstates the target it
    // replaced, so the active target is set once more afterwards.
    delete m_chainTarget;
    m_chainTarget = nullptr;
    wxLog::SetActiveTarget(keep);
    delete m_fileTarget;
    m_fileTarget = nullptr;
}

void LogManager::closeFile()
{
    std::lock_guard<std::mutex> lock(m_fileMutex);
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_logFilePath.clear();
}
