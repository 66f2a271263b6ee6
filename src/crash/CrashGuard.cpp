/*
 * Keeps one small key/value file per process and uses the files that ended processes left behind
 * for recovery and cleaning up. The file itself is the only store: setting an entry reads the map,
 * changes it and rewrites everything, which needs a folder to be set first. Calls on the own file
 * join the background write before they touch it, while the worker goes through `writeEntries` and
 * `writeLockFile`, which do not wait. Orphans are recognised by comparing the number in a file
 * name with the caller's list of running ids, so that list must be complete and current.
 */
#include "CrashGuard.h"

#include "settings/PreferenceFile.h"
#include "utils/SafeThread.h"
#include "utils/WriterLock.h"

#include <boost/filesystem/operations.hpp>
#include <wx/log.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = boost::filesystem;

// These strings are stored in the lock files as they stand; with a changed key, entries in files
// already on disk are no longer found.
const std::string CrashGuard::KEY_STARTED = "STARTED";
const std::string CrashGuard::KEY_LOG_FILE = "LOG_FILE";
const std::string CrashGuard::KEY_LAST_PROJECT = "LAST_PROJECT";
const std::string CrashGuard::KEY_LAST_SAVE = "LAST_SAVE";
const std::string CrashGuard::KEY_DIRTY_STATE = "DIRTY_STATE";
const std::string CrashGuard::KEY_SAVE_TARGET = "SAVE_TARGET";
const std::string CrashGuard::VALUE_DIRTY = "DIRTY";
const std::string CrashGuard::VALUE_CLEAN = "CLEAN";

namespace {

const std::string LOCK_EXTENSION = ".lock";

// Paths and messages are taken as UTF-8 explicitly, so that the log text does not depend on the
// current locale.
wxString utf8(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

/// The process id of a lock file name "<digits>.lock"; -1 for any other name or a number out of
/// the int range.
int lockFileNamePid(const std::string& fileName)
{
    // The bare name ".lock" has to be refused here: its empty stem would pass the digit test below
    // and be read as process 0.
    if (fileName.size() <= LOCK_EXTENSION.size() ||
        fileName.compare(fileName.size() - LOCK_EXTENSION.size(), LOCK_EXTENSION.size(),
                         LOCK_EXTENSION) != 0) {
        return -1;
    }
    const std::string stem = fileName.substr(0, fileName.size() - LOCK_EXTENSION.size());
    // `strtoll` alone would also accept a sign or leading blanks; this test keeps names such as
    // "-5.lock" out.
    if (!std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return -1;
    }
    // `strtoll` sets `errno` on overflow but does not reset it on success, so an old ERANGE would
    // make a valid number look out of range.
    errno = 0;
    const long long value = std::strtoll(stem.c_str(), nullptr, 10);
    if (errno == ERANGE || value > INT_MAX) {
        return -1;
    }
    return static_cast<int>(value);
}

bool isRunning(int pid, const CrashGuard::ProcessIds& runningIds)
{
    return std::find(runningIds.begin(), runningIds.end(), pid) != runningIds.end();
}

void warnListing(const fs::path& folder, const boost::system::error_code& error)
{
    wxLogWarning("Cannot list the lock folder %s: %s", utf8(folder.string()),
                 utf8(error.message()));
}

/// The suffix of the temporary file of a safe write of the file utilities.
const std::string SAFE_WRITE_SUFFIX = ".q7tmp";
/// What `mkstemp` puts after a name: ".tmp" and six letters or digits.
const std::string UNIQUE_TEMPORARY_MARK = ".tmp";
constexpr std::size_t UNIQUE_TEMPORARY_LETTERS = 6;

bool endsWith(const std::string& text, const std::string& end)
{
    // The strict comparison refuses a name that consists of the suffix alone, since no file name
    // would be left before it.
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

/// The name of the file whose unique temporary file `name` is ("<name>.tmpXXXXXX"); empty when
/// `name` is none.
std::string uniqueTemporaryOf(const std::string& name)
{
    // For "12.lock.tmpAb3dE9" the tail is 4 + 6 = 10 of 17 characters, so ".tmp" is looked for at
    // index 7 and "12.lock" is returned.
    const std::size_t tail = UNIQUE_TEMPORARY_MARK.size() + UNIQUE_TEMPORARY_LETTERS;
    if (name.size() <= tail ||
        name.compare(name.size() - tail, UNIQUE_TEMPORARY_MARK.size(), UNIQUE_TEMPORARY_MARK) !=
            0 ||
        !std::all_of(name.end() - UNIQUE_TEMPORARY_LETTERS, name.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0; })) {
        return {};
    }
    return name.substr(0, name.size() - tail);
}

/// The entries of `folder` whose names `wanted` accepts; logged and empty when it cannot be
/// listed.
std::vector<fs::path> entriesOf(const fs::path& folder,
                                const std::function<bool(const std::string& name)>& wanted)
{
    std::vector<fs::path> found;
    boost::system::error_code error;
    // The error-code overloads keep an unreadable folder from throwing. An error in the middle of
    // the listing ends the loop, and the entries found until then are still returned.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (wanted(it->path().filename().string())) {
            found.push_back(it->path());
        }
    }
    if (error) {
        wxLogWarning("Cannot look for leftover temporary files in %s: %s", utf8(folder.string()),
                     utf8(error.message()));
    }
    return found;
}

/// Removes `path` when no writer holds it; whether it was removed (logged).
bool removeAbandoned(const fs::path& path)
{
    if (!WriterLock::removeIfAbandoned(path.string())) {
        return false;
    }
    wxLogMessage("Removed the temporary file of an interrupted write: %s", utf8(path.string()));
    return true;
}

int removeAllAbandoned(const std::vector<fs::path>& paths)
{
    // `count_if` serves as the loop here: the predicate itself removes each file, and its true
    // results are the count.
    return static_cast<int>(std::count_if(paths.begin(), paths.end(), &removeAbandoned));
}

}  // namespace

CrashGuard* CrashGuard::getInstance()
{
    static CrashGuard INSTANCE(static_cast<int>(getpid()));
    return &INSTANCE;
}

std::shared_ptr<CrashGuard> CrashGuard::getShPtr()
{
    // The deleter does nothing because the instance has static storage and must not be deleted
    // when the last pointer goes.
    static const std::shared_ptr<CrashGuard> SH_PTR(getInstance(), [](CrashGuard*) {});
    return SH_PTR;
}

CrashGuard::CrashGuard(int pid) : m_pid(pid)
{
}

CrashGuard::~CrashGuard()
{
    // Destroying a thread object that is still joinable ends the program, and the worker uses this
    // object until it has finished.
    waitForBackgroundWrite();
}

void CrashGuard::setPath(const std::string& folder)
{
    // The worker reads `m_folder` to build the lock file's path, so it must have finished before
    // the folder changes.
    waitForBackgroundWrite();
    m_folder = fs::path(folder);
    write(KEY_STARTED, createReadableTimestamp());
}

void CrashGuard::startInBackground(const std::string& folder, const StringMap& entries)
{
    waitForBackgroundWrite();
    m_folder = fs::path(folder);
    StringMap all = entries;
    // Set after copying `entries`, so the current time wins over a start time the caller may have
    // passed.
    all[KEY_STARTED] = createReadableTimestamp();
    try {
        m_backgroundWrite = SafeThread::create("CrashGuard::startInBackground",
                                               [this, all = std::move(all)] { writeEntries(all); });
    } catch (const std::system_error&) {
        writeEntries(all);
    }
}

void CrashGuard::waitForBackgroundWrite() const
{
    // After a join the thread is no longer joinable, so further calls cost only this test. The
    // member is mutable because const readers have to wait as well.
    if (m_backgroundWrite.joinable()) {
        m_backgroundWrite.join();
    }
}

void CrashGuard::writeEntries(const StringMap& entries) const
{
    // Runs on the worker, so it uses the overload that takes a path, and `writeLockFile` below;
    // `readMap()` and `writeMap` would make the thread join itself. Entries already in the file
    // are kept unless `entries` names the same key.
    StringMap map = readMap(getLockFile());
    for (const auto& [key, value] : entries) {
        map[key] = value;
    }
    writeLockFile(map);
}

void CrashGuard::write(const std::string& key, const std::string& value)
{
    if (m_folder.empty()) {
        // Parts of the program that run without its start-up (a main window in a test, a tool)
        // would otherwise leave "<pid>.lock" in the working directory for ever.
        return;
    }
    StringMap map = readMap();
    const auto found = map.find(key);
    if (found != map.end() && found->second == value) {
        // The file says so already: no rewrite and flush to the disk, which each save of the
        // same file would otherwise wait for on the main thread.
        return;
    }
    map[key] = value;
    writeMap(map);
}

CrashGuard::StringMap CrashGuard::readMap() const
{
    waitForBackgroundWrite();
    return readMap(getLockFile());
}

CrashGuard::StringMap CrashGuard::readMap(const fs::path& path)
{
    if (path.empty()) {
        return {};
    }
    boost::system::error_code error;
    const fs::file_status status = fs::status(path, error);
    // A lock file that does not exist is an ordinary case and gives an empty map without a
    // warning.
    if (!fs::exists(status)) {
        return {};
    }
    std::ifstream in;
    // Opening something like a named pipe could block, so only a regular file is opened.
    if (fs::is_regular_file(status)) {
        in.open(path.string(), std::ios::binary);
    }
    if (!in) {
        wxLogWarning("Cannot read the lock file %s", utf8(path.string()));
        return {};
    }
    try {
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        return parseMap(bytes);
    } catch (const std::exception& e) {
        wxLogWarning("Cannot read the lock file %s: %s", utf8(path.string()), e.what());
        return {};
    }
}

CrashGuard::StringMap CrashGuard::parseMap(const std::string& bytes)
{
    StringMap map;
    std::size_t lineStart = 0;
    while (lineStart < bytes.size()) {
        std::size_t lineEnd = bytes.find('\n', lineStart);
        // A last line without a line feed still counts as a line.
        if (lineEnd == std::string::npos) {
            lineEnd = bytes.size();
        }
        const std::string line = bytes.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        const std::size_t first = line.find_first_of("=\r");
        if (first == std::string::npos) {
            continue;
        }
        // For "DIRTY_STATE=CLEAN" followed by CR, `first` is 11 and `second` is 17, so the value
        // has 17 - 11 - 1 = 5 characters. The CR of the line end is thus cut off by the same
        // search that finds a second "=".
        const std::size_t second = line.find_first_of("=\r", first + 1);
        const std::size_t valueEnd = second == std::string::npos ? line.size() : second;
        map[line.substr(0, first)] = line.substr(first + 1, valueEnd - first - 1);
    }
    return map;
}

std::string CrashGuard::formatMap(const StringMap& map)
{
    std::string text;
    // The map iterates in key order, which gives the sorted lines. Nothing is escaped, so a value
    // comes back whole from `parseMap` only when it contains no "=", CR or LF.
    for (const auto& [key, value] : map) {
        text += key;
        text += '=';
        text += value;
        text += "\r\n";
    }
    return text;
}

bool CrashGuard::writeMap(const StringMap& map) const
{
    waitForBackgroundWrite();
    return writeLockFile(map);
}

bool CrashGuard::writeLockFile(const StringMap& map) const
{
    std::string error;
    if (!PreferenceFile::writeAtomically(getLockFile().string(), formatMap(map), error)) {
        wxLogWarning("Cannot write the lock file %s: %s", utf8(getLockFile().string()),
                     utf8(error));
        return false;
    }
    return true;
}

fs::path CrashGuard::getLockFile() const
{
    // Process 42 gets "42.lock" in the folder. With no folder set this would be a relative name in
    // the working directory, so `write` and `tearDown` test the folder first.
    return m_folder / (std::to_string(m_pid) + LOCK_EXTENSION);
}

std::string CrashGuard::createReadableTimestamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // `localtime_r` fills the local struct instead of a shared static one, so time calls on other
    // threads cannot alter it. The text takes 19 characters and a terminator, well within the
    // buffer.
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

std::string CrashGuard::read(const std::string& key, const fs::path& path)
{
    const StringMap map = readMap(path);
    const auto found = map.find(key);
    // A caller cannot tell a missing key from one stored with an empty value.
    return found == map.end() ? std::string() : found->second;
}

bool CrashGuard::isOrphanedLockFileName(const std::string& fileName, const ProcessIds& runningIds)
{
    const int pid = lockFileNamePid(fileName);
    // The sign test comes first because -1 marks a foreign name, which is in no list of running
    // ids and would otherwise count as orphaned.
    return pid >= 0 && !isRunning(pid, runningIds);
}

fs::path CrashGuard::getNewestOrphanedLockFile(const fs::path& folder, const ProcessIds& runningIds)
{
    fs::path result;
    std::time_t bestTime = 0;
    boost::system::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        warnListing(folder, error);
        return {};
    }
    for (; it != fs::directory_iterator(); it.increment(error)) {
        const fs::path& entry = it->path();
        // Errors of single entries get their own codes, so that one unreadable entry is skipped
        // and not mistaken for a failure of the listing, which `error` reports after the loop.
        boost::system::error_code statusError;
        if (isOrphanedLockFileName(entry.filename().string(), runningIds) &&
            fs::is_regular_file(it->status(statusError))) {
            boost::system::error_code timeError;
            const std::time_t modified = fs::last_write_time(entry, timeError);
            // The strict comparison keeps the first listed file among equal times.
            if (!timeError && modified > bestTime) {
                bestTime = modified;
                result = entry;
            }
        }
    }
    // A failed increment moves the iterator to the end, so the loop stops as if it were complete.
    // The partial result is dropped because a newer file may be among the entries not seen.
    if (error) {
        warnListing(folder, error);
        return {};
    }
    return result;
}

bool CrashGuard::foundOrphanedLocks(const ProcessIds& runningIds) const
{
    return !getNewestOrphanedLockFile(m_folder, runningIds).empty();
}

LockfileData CrashGuard::getOrphanLockData(const ProcessIds& runningIds) const
{
    const fs::path newest = getNewestOrphanedLockFile(m_folder, runningIds);
    if (newest.empty()) {
        return {};
    }
    // The map is a modifiable copy because `operator[]` inserts an empty string for a missing key.
    // A file without a dirty state therefore counts as having no unsaved changes.
    StringMap map = readMap(newest);
    return LockfileData(map[KEY_LAST_SAVE], map[KEY_LAST_PROJECT], map[KEY_LOG_FILE],
                        map[KEY_DIRTY_STATE] == VALUE_DIRTY, map[KEY_STARTED]);
}

bool CrashGuard::isValidLockfileData(const LockfileData& data)
{
    // The all-empty record that stands for "no orphan" fails this test, as does an orphan that
    // never noted a written or loaded file.
    return !data.getSavePath().empty();
}

int CrashGuard::removeOrphanedLockFiles(const ProcessIds& runningIds) const
{
    // Paths are collected first and removed afterwards, so the folder does not change while it is
    // being listed.
    std::vector<fs::path> orphans;
    boost::system::error_code error;
    fs::directory_iterator it(m_folder, error);
    if (error) {
        warnListing(m_folder, error);
        return 0;
    }
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (isOrphanedLockFileName(it->path().filename().string(), runningIds)) {
            orphans.push_back(it->path());
        }
    }
    // Unlike the search for the newest file, a listing that breaks off still lets the orphans
    // found so far be removed, since each is judged by itself.
    if (error) {
        warnListing(m_folder, error);
    }
    int removed = 0;
    for (const fs::path& orphan : orphans) {
        boost::system::error_code removeError;
        // False without an error means that the file was already gone, for instance removed by
        // another instance; it is neither counted nor logged.
        if (fs::remove(orphan, removeError)) {
            ++removed;
        } else if (removeError) {
            wxLogWarning("Cannot remove the orphaned lock file %s: %s", utf8(orphan.string()),
                         utf8(removeError.message()));
        }
    }
    return removed;
}

// Has to run before `removeOrphanedLockFiles`, because the orphaned lock files are what tells it
// which project files to look beside.
int CrashGuard::removeStaleTemporaryFiles(const ProcessIds& runningIds) const
{
    if (m_folder.empty()) {
        return 0;
    }
    // A "12.lock.tmpAb3dE9" is a candidate only while 12 is not running. For names of another form
    // `uniqueTemporaryOf` gives an empty string, which is no lock file name. Files with the
    // safe-write suffix carry no process id, so for them only the writer's lock decides.
    std::vector<fs::path> candidates = entriesOf(m_folder, [&runningIds](const std::string& name) {
        return endsWith(name, SAFE_WRITE_SUFFIX) ||
               isOrphanedLockFileName(uniqueTemporaryOf(name), runningIds);
    });
    const std::vector<fs::path> orphans =
        entriesOf(m_folder, [&runningIds](const std::string& name) {
            return isOrphanedLockFileName(name, runningIds);
        });
    for (const fs::path& orphan : orphans) {
        const StringMap map = readMap(orphan);
        for (const std::string* key : {&KEY_LAST_PROJECT, &KEY_LAST_SAVE, &KEY_SAVE_TARGET}) {
            const auto entry = map.find(*key);
            if (entry != map.end() && !entry->second.empty()) {
                // The temporary file lies beside its target under the full name plus suffix, so it
                // can be derived without listing the project's folder.
                candidates.emplace_back(entry->second + SAFE_WRITE_SUFFIX);
            }
        }
    }
    // The three keys, or several orphans, may name the same file. `unique` drops only adjacent
    // equals, hence the sort.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    return removeAllAbandoned(candidates);
}

int CrashGuard::removeStaleTemporaryFilesIn(const fs::path& folder)
{
    // No process id is checked here and files of every base name match, so only the writer's lock
    // spares a file; this is why the folder must be the program's own.
    return removeAllAbandoned(entriesOf(folder, [](const std::string& name) {
        return endsWith(name, SAFE_WRITE_SUFFIX) || !uniqueTemporaryOf(name).empty();
    }));
}

int CrashGuard::getPidFromLockFile(const fs::path& path)
{
    boost::system::error_code error;
    if (!fs::exists(path, error)) {
        return -1;
    }
    const std::string name = path.filename().string();
    const std::size_t point = name.find('.');
    if (point == std::string::npos) {
        return -1;
    }
    try {
        // Less strict than `lockFileNamePid`: the extension is not checked, and `stoi` stops at
        // the first character that is not a digit, so "12ab.lock" gives 12. It throws when there
        // is no number or it exceeds int, which becomes -1.
        return std::stoi(name.substr(0, point));
    } catch (const std::exception&) {
        return -1;
    }
}

bool CrashGuard::tearDown()
{
    // Without this wait the worker could create the file after its removal, and an orderly
    // shut-down would look like a crash at the next start.
    waitForBackgroundWrite();
    if (m_folder.empty()) {
        return false;
    }
    boost::system::error_code error;
    // A file that does not exist is no error for `remove`; it just returns false, so a second call
    // does no harm.
    const bool removed = fs::remove(getLockFile(), error);
    if (error) {
        throw std::runtime_error("cannot remove " + getLockFile().string() + ": " +
                                 error.message());
    }
    return removed;
}
