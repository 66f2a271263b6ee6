/*
 * Keeps settings as texts in memory, tells observers about changes and writes the values to a
 * file. The typed overloads turn their argument into text and end in declare or the text form of
 * ChangePref; both store under the value lock, release it and then notify, and ChangePref goes on
 * to Save. Locks nest in the order observer, save, value, because a callback may change a value
 * and thereby save. Add overwrites the current value, so keys have to be declared before Load for
 * the file's values to win.
 */
#include "PreferenceManager.h"

#include "settings/PreferenceFile.h"
#include "utils/LogManager.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

PreferenceManager* mainPrefs = nullptr;
PreferenceManager* languagePrefs = nullptr;

wxString languageString(const wxString& key)
{
    return languagePrefs ? languagePrefs->GetPref(key) : wxString();
}

wxString languageStringOrKey(const wxString& key)
{
    // The key stands in only while there is no table; a key that a present table lacks gives the
    // empty text here too.
    return languagePrefs ? languagePrefs->GetPref(key) : key;
}

namespace {

void logLine(const char* format, const wxString& fileName)
{
    LogManager::getInstance()->log(wxString::Format(format, fileName).utf8_string());
}

wxString textOf(const wchar_t* value)
{
    return value ? wxString(value) : wxString();
}

wxString textOf(const char* value)
{
    return value ? wxString::FromUTF8(value) : wxString();
}

wxString textOf(bool value)
{
    return value ? wxS("1") : wxS("0");
}

wxString textOf(int value)
{
    return wxString::Format("%i", value);
}

wxString textOf(long value)
{
    return wxString::Format("%ld", value);
}

}  // namespace

PreferenceManager::PreferenceManager(wxString fileName) : m_fileName(std::move(fileName))
{
}

PreferenceManager::~PreferenceManager()
{
    std::lock_guard observerLock(m_observerMutex);
    m_observers.clear();
    std::unique_lock valueLock(m_valueMutex);
    m_values.clear();
}

void PreferenceManager::SetFile(wxString fileName)
{
    std::unique_lock lock(m_valueMutex);
    m_fileName = std::move(fileName);
    // Changed under the same lock as the name: Save reads both under its shared lock, so it cannot
    // pair the new name with the old file's block.
    m_saveBlocked = false;
}

wxString PreferenceManager::GetFile() const
{
    std::shared_lock lock(m_valueMutex);
    return m_fileName;
}

bool PreferenceManager::Load()
{
    const wxString fileName = GetFile();
    const std::string path = fileName.utf8_string();
    logLine("Try to load preferences from %s", fileName);

    struct stat info {};
    // Only ENOENT counts as a missing file. After another error, such as a denied folder, info
    // stays zeroed, so the S_ISREG test below fails and saving is blocked.
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) {
        logLine("File doesn't exist: %s", fileName);
        m_saveBlocked = false;
        return true;
    }
    std::string bytes;
    std::ifstream in(path, std::ios::binary);
    if (in) {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<PreferenceFile::Entry> entries;
    // The parser runs last and the values are merged only after every test has passed, so a
    // failure leaves them unchanged. S_ISREG turns away folders and devices.
    if (!in.is_open() || in.bad() || !S_ISREG(info.st_mode) ||
        !PreferenceFile::parse(bytes, entries)) {
        logLine("Opening failed: %s", fileName);
        LogManager::getInstance()->log(
            "The file is left untouched: changed settings are not saved to it in this session");
        m_saveBlocked = true;
        return false;
    }
    {
        // Locked only now, so readers are not held up while the file is read and parsed.
        std::unique_lock lock(m_valueMutex);
        for (auto& [key, value] : entries) {
            m_values[key] = std::move(value);
        }
    }
    m_saveBlocked = false;
    logLine("Preferences loaded from %s", fileName);
    return true;
}

bool PreferenceManager::Save()
{
    // Taken before the values are copied. Otherwise a thread with an older copy could write last
    // and put outdated values back into the file.
    std::lock_guard saveLock(m_saveMutex);
    std::string content;
    wxString fileName;
    {
        std::shared_lock lock(m_valueMutex);
        fileName = m_fileName;
        if (m_saveBlocked) {
            logLine("Not saved, the file could not be read before: %s", fileName);
            return false;
        }
        // The text is built under the shared lock, the slow disk write follows without it, so
        // other threads can change values meanwhile.
        content = PreferenceFile::format(m_values);
    }
    std::string error;
    if (!PreferenceFile::writeAtomically(fileName.utf8_string(), content, error)) {
        LogManager::getInstance()->log(
            wxString::Format("Saving failed: %s (%s)", fileName, wxString::FromUTF8(error))
                .utf8_string());
        return false;
    }
    return true;
}

void PreferenceManager::setSaveBlocked(bool blocked)
{
    m_saveBlocked = blocked;
}

void PreferenceManager::declare(const wxString& key, const wxString& value, bool resettable)
{
    {
        std::unique_lock lock(m_valueMutex);
        m_values[key] = value;
        m_defaults[key] = value;
        if (resettable) {
            // Declaring a key twice lists it twice; ResetAll then visits it again, which normally
            // does nothing because the value already equals the default.
            m_resettable.push_back(key);
        }
    }
    // The value lock must be released here: it is not recursive, so an observer that calls GetPref
    // would otherwise deadlock.
    notifyObservers(key, PreferenceObserver::CHANGED);
}

void PreferenceManager::Add(const wxString& key, const wxString& value, bool resettable)
{
    declare(key, value, resettable);
}

// Without the pointer overloads a literal such as "x" would choose the bool overload, since
// pointer to bool is a standard conversion and ranks ahead of the one to wxString; "1" would be
// stored.
void PreferenceManager::Add(const wxString& key, const wchar_t* value, bool resettable)
{
    declare(key, textOf(value), resettable);
}

void PreferenceManager::Add(const wxString& key, const char* value, bool resettable)
{
    declare(key, textOf(value), resettable);
}

void PreferenceManager::Add(const wxString& key, bool value, bool resettable)
{
    declare(key, textOf(value), resettable);
}

void PreferenceManager::Add(const wxString& key, int value, bool resettable)
{
    declare(key, textOf(value), resettable);
}

void PreferenceManager::Add(const wxString& key, long value, bool resettable)
{
    declare(key, textOf(value), resettable);
}

void PreferenceManager::AddToRemoveList(const wxString& key)
{
    std::unique_lock lock(m_valueMutex);
    m_removeList.push_back(key);
}

void PreferenceManager::ChangePref(const wxString& key, const wxString& value)
{
    {
        std::unique_lock lock(m_valueMutex);
        wxString& stored = m_values[key];
        // Texts are compared, not numbers: "01" and "1" differ although both read as 1. The early
        // return also ends the recursion when an observer writes the same value back.
        if (stored == value) {
            return;
        }
        stored = value;
    }
    // Observers run before the save, so values they alter without saving, for instance through
    // Add, reach the file with this write.
    notifyObservers(key, PreferenceObserver::CHANGED);
    Save();
}

void PreferenceManager::ChangePref(const wxString& key, const wchar_t* value)
{
    ChangePref(key, textOf(value));
}

void PreferenceManager::ChangePref(const wxString& key, const char* value)
{
    ChangePref(key, textOf(value));
}

void PreferenceManager::ChangePref(const wxString& key, bool value)
{
    ChangePref(key, textOf(value));
}

void PreferenceManager::ChangePref(const wxString& key, int value)
{
    ChangePref(key, textOf(value));
}

void PreferenceManager::ChangePref(const wxString& key, long value)
{
    ChangePref(key, textOf(value));
}

void PreferenceManager::ResetPref(const wxString& key)
{
    if (key.empty()) {
        return;
    }
    wxString defaultValue;
    {
        // An exclusive lock although this looks like a read: operator[] inserts missing keys into
        // both maps.
        std::unique_lock lock(m_valueMutex);
        defaultValue = m_defaults[key];
        if (m_values[key] == defaultValue) {
            return;
        }
    }
    // Called after the lock is released, as ChangePref takes it itself. It compares again, so a
    // change by another thread in between is handled.
    ChangePref(key, defaultValue);
}

void PreferenceManager::ResetAll()
{
    std::vector<wxString> keys;
    {
        std::shared_lock lock(m_valueMutex);
        // A copy, because ResetPref locks and runs observers; keys declared by a callback are not
        // part of this round. Each key that changes saves the file by itself.
        keys = m_resettable;
    }
    for (const wxString& key : keys) {
        ResetPref(key);
    }
}

void PreferenceManager::Remove(const wxString& key)
{
    {
        std::unique_lock lock(m_valueMutex);
        m_values.erase(key);
    }
    notifyObservers(key, PreferenceObserver::REMOVED);
}

void PreferenceManager::RemoveAllFromRemoveList()
{
    std::vector<wxString> keys;
    {
        std::shared_lock lock(m_valueMutex);
        keys = m_removeList;
    }
    for (const wxString& key : keys) {
        Remove(key);
    }
}

void PreferenceManager::Enable(const wxString& key)
{
    // No state is kept: an observer registered later does not learn that the key was enabled or
    // disabled.
    notifyObservers(key, PreferenceObserver::ENABLED);
}

void PreferenceManager::Disable(const wxString& key)
{
    notifyObservers(key, PreferenceObserver::DISABLED);
}

wxString PreferenceManager::GetPref(const wxString& key) const
{
    std::shared_lock lock(m_valueMutex);
    const auto it = m_values.find(key);
    return it == m_values.end() ? wxString() : it->second;
}

bool PreferenceManager::GetPrefBool(const wxString& key) const
{
    // "1", "+1" and "1x" are true; "2", "true" and the empty text are false.
    return GetPrefInt(key) == 1;
}

int PreferenceManager::GetPrefInt(const wxString& key) const
{
    return toInt(GetPref(key));
}

long PreferenceManager::GetPrefLong(const wxString& key) const
{
    return GetPrefInt(key);
}

int PreferenceManager::toInt(const wxString& text)
{
    auto it = text.begin();
    const auto end = text.end();
    while (it != end && (*it == ' ' || (*it >= '\t' && *it <= '\r'))) {
        ++it;
    }
    bool negative = false;
    if (it != end && (*it == '+' || *it == '-')) {
        negative = *it == '-';
        ++it;
    }
    long long value = 0;
    for (; it != end && *it >= '0' && *it <= '9'; ++it) {
        // Capped at 2147483648, one above INT_MAX, so value * 10 cannot overflow however many
        // digits follow, and "-2147483648" still reads exactly. The clamp below turns the positive
        // cap into 2147483647.
        value = std::min<long long>(value * 10 + (*it - '0'), 1LL + INT_MAX);
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool PreferenceManager::keyExists(const wxString& key) const
{
    std::shared_lock lock(m_valueMutex);
    return m_values.find(key) != m_values.end();
}

wxString PreferenceManager::findByVal(const wxString& value) const
{
    std::shared_lock lock(m_valueMutex);
    for (const auto& [key, stored] : m_values) {
        if (stored == value) {
            return key;
        }
    }
    return {};
}

void PreferenceManager::SetPreferences(const preferenceMap& entries)
{
    // One lock for the whole batch, so a reader sees either none or all of the entries.
    std::unique_lock lock(m_valueMutex);
    for (const auto& [key, value] : entries) {
        m_values[key] = value;
    }
}

void PreferenceManager::registerObserver(PreferenceObserver* observer, wxString key, bool first)
{
    std::lock_guard lock(m_observerMutex);
    const Registration registration{observer, m_nextSerial++};
    if (first) {
        // Inserted just before the hint, so ahead of the key's earlier registrations.
        m_observers.emplace_hint(m_observers.lower_bound(key), std::move(key), registration);
    } else {
        // Without a hint, emplace appends behind the entries with an equal key, which keeps
        // registration order.
        m_observers.emplace(std::move(key), registration);
    }
}

void PreferenceManager::deregisterObserver(PreferenceObserver* observer, wxString key)
{
    std::lock_guard lock(m_observerMutex);
    auto [it, end] = m_observers.equal_range(key);
    for (; it != end; ++it) {
        if (it->second.observer == observer) {
            // The erased iterator is invalid, so the loop must end here.
            m_observers.erase(it);
            return;
        }
    }
}

void PreferenceManager::deregisterObserver(PreferenceObserver* observer)
{
    std::lock_guard lock(m_observerMutex);
    for (auto it = m_observers.begin(); it != m_observers.end();) {
        it = it->second.observer == observer ? m_observers.erase(it) : std::next(it);
    }
}

void PreferenceManager::notifyObservers(wxString key, PreferenceObserver::PreferenceEventType type)
{
    std::lock_guard lock(m_observerMutex);
    std::vector<Registration> due;
    {
        auto [it, end] = m_observers.equal_range(key);
        for (; it != end; ++it) {
            // Copied, because a callback may erase registrations and so invalidate iterators into
            // the registry.
            due.push_back(it->second);
        }
    }
    for (const Registration& registration : due) {
        // A callback may have deregistered a later observer; only the same thread can change
        // the registry while the lock is held.
        auto [it, end] = m_observers.equal_range(key);
        // The serial is compared, not the pointer. If the callback of serial 0 removes the
        // observer with serial 1 and registers it again as 2, serial 1 is no longer found and that
        // observer waits for the next notification.
        const bool stillRegistered = std::any_of(
            it, end, [&](const auto& entry) { return entry.second.serial == registration.serial; });
        if (stillRegistered) {
            // A callback that changes the same key starts a nested notification, which finishes
            // before the remaining observers of this one are called.
            registration.observer->onPreferenceEvent(key, type);
        }
    }
}
