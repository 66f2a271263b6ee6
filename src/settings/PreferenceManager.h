#pragma once

#include "settings/PreferenceObserver.h"
#include "utils/PreferenceMap.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <vector>

/// A key/value store of texts with declared defaults, resettable keys, a remove list, observers
/// per key and a preference file ("key=value" lines, see `PreferenceFile`).
///
/// Values are texts: a boolean is "1" or "0", a number its decimal text.
///
/// Threads: every operation may be called from any thread. Reads return copies; the value maps
/// are guarded by a reader/writer lock that is never held while observers run or the file is
/// written. Observers are called on the thread that made the change, one notification at a
/// time per store; an observer may register or deregister observers of the same store from
/// inside its callback. Once `deregisterObserver` returns, the observer is not called again
/// (a notification running on another thread is waited for), so an observer deregisters in its
/// destructor. A callback must not wait for another thread that changes this store.
class PreferenceManager {
public:
    /// An empty store whose file is `fileName`; the file is not read.
    explicit PreferenceManager(wxString fileName);
    /// Clears the values and the observer registry; writes nothing.
    ~PreferenceManager();
    PreferenceManager(const PreferenceManager&) = delete;
    PreferenceManager& operator=(const PreferenceManager&) = delete;

    /// Replaces the file name used by the next `Save` and `Load`; lifts a block on saving.
    void SetFile(wxString fileName);
    wxString GetFile() const;

    /// Reads the file into the current values (entries of the file replace equal keys, others
    /// stay); defaults and observers are untouched and nobody is notified. A missing file is no
    /// error. Returns false when the file exists but cannot be read; the values stay as they
    /// were and saving is blocked, so the unread file is never overwritten. Logs what it does.
    bool Load();
    /// Writes every current entry to the file, replacing it whole through a temporary file.
    /// Returns false when saving is blocked or the write failed (logged); the old file then
    /// stays as it was.
    bool Save();
    /// While blocked, `Save` writes nothing. A failed `Load` blocks; a successful `Load` or
    /// `SetFile` unblocks.
    void setSaveBlocked(bool blocked);
    bool isSaveBlocked() const { return m_saveBlocked; }

    /// Declares `key`: sets its current value and its default to `value`, appends it to the
    /// resettable keys when `resettable`, and notifies CHANGED. Does not save.
    void Add(const wxString& key, const wxString& value, bool resettable);
    /// A null pointer is the empty text.
    void Add(const wxString& key, const wchar_t* value, bool resettable);
    /// UTF-8 text; a null pointer is the empty text.
    void Add(const wxString& key, const char* value, bool resettable);
    void Add(const wxString& key, bool value, bool resettable);
    void Add(const wxString& key, int value, bool resettable);
    void Add(const wxString& key, long value, bool resettable);
    /// Appends `key` to the remove list (duplicates allowed, no notification).
    void AddToRemoveList(const wxString& key);

    /// Stores `value` for `key`. When it equals the stored text nothing happens (an absent key
    /// counts as the empty text and is created empty). Otherwise notifies CHANGED and then
    /// saves the file.
    void ChangePref(const wxString& key, const wxString& value);
    void ChangePref(const wxString& key, const wchar_t* value);
    void ChangePref(const wxString& key, const char* value);
    void ChangePref(const wxString& key, bool value);
    void ChangePref(const wxString& key, int value);
    void ChangePref(const wxString& key, long value);
    /// `ChangePref(key, default)` when the value differs from the default (a missing value or
    /// default counts as, and is created as, the empty text). Nothing for the empty key.
    void ResetPref(const wxString& key);
    /// `ResetPref` for every resettable key in declaration order.
    void ResetAll();
    /// Removes the current value (the default stays) and notifies REMOVED, also when the key
    /// was absent. Does not save.
    void Remove(const wxString& key);
    /// `Remove` for every key of the remove list, in order; the list stays. Does not save.
    void RemoveAllFromRemoveList();
    /// Notify ENABLED or DISABLED; values are untouched.
    void Enable(const wxString& key);
    void Disable(const wxString& key);

    /// The current value; empty when the key has none (the default is not consulted).
    wxString GetPref(const wxString& key) const;
    /// True only for a text whose integer reading is exactly 1.
    bool GetPrefBool(const wxString& key) const;
    /// Reads like the C library's atoi: leading blanks and a sign allowed, stops at the first
    /// non-digit, 0 without digits; saturated to the 32-bit range.
    int GetPrefInt(const wxString& key) const;
    long GetPrefLong(const wxString& key) const;
    bool keyExists(const wxString& key) const;
    bool exists(const wxString& key) const { return keyExists(key); }
    /// A key whose current value equals `value` (which one, when several do, is unspecified);
    /// empty when there is none.
    wxString findByVal(const wxString& value) const;
    /// Copies every entry into the current values, overwriting equal keys; no notification, no
    /// save, defaults untouched.
    void SetPreferences(const preferenceMap& entries);

    /// Registers `observer` (not owned) for `key`: told after the earlier registrations of the
    /// key, or before all of them with `first`. One observer may be registered several times.
    void registerObserver(PreferenceObserver* observer, wxString key, bool first = false);
    /// Removes the first registration of `observer` for `key`.
    void deregisterObserver(PreferenceObserver* observer, wxString key);
    /// Removes every registration of `observer`.
    void deregisterObserver(PreferenceObserver* observer);
    /// Calls the observers registered for exactly `key`, in registry order. An observer that is
    /// deregistered during the notification is not called afterwards; one registered during it
    /// is first called by the next notification.
    void notifyObservers(wxString key, PreferenceObserver::PreferenceEventType type);

    /// The integer reading of a text as `GetPrefInt` does it.
    static int toInt(const wxString& text);

private:
    struct Registration {
        PreferenceObserver* observer;
        std::uint64_t serial;
    };

    void declare(const wxString& key, const wxString& value, bool resettable);

    mutable std::shared_mutex m_valueMutex;
    preferenceMap m_values;
    preferenceMap m_defaults;
    wxString m_fileName;
    std::vector<wxString> m_resettable;
    std::vector<wxString> m_removeList;

    /// Held while observers run; recursive so that callbacks may change the registry.
    std::recursive_mutex m_observerMutex;
    std::multimap<wxString, Registration> m_observers;
    std::uint64_t m_nextSerial = 0;

    /// One write of the file at a time, each with the values current when it starts.
    std::mutex m_saveMutex;
    std::atomic<bool> m_saveBlocked = false;
};

/// The program settings, file "prefs.pref"; null until `Inits::setMainPrefs`. Never destroyed
/// while the program runs.
extern PreferenceManager* mainPrefs;
/// The text table of the user-interface language (key to text); null until start-up creates
/// it. Never saved.
extern PreferenceManager* languagePrefs;
/// The text of `key` in the user-interface language; empty while no text table is loaded.
wxString languageString(const wxString& key);
/// Like `languageString`, but the key itself while no text table is loaded (tests, early start).
wxString languageStringOrKey(const wxString& key);
