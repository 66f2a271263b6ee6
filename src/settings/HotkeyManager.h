#pragma once

#include <wx/string.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class GlobalHotkeyTarget;
class PreferenceManager;
class PreferenceObserver;
class wxKeyEvent;
class wxWindow;

/// One key press as the hotkey table sees it: the GUI library's key code of the key-down event
/// and the modifiers. `control` is the library's control state and `rawControl` the physical
/// Control key (the same key on Linux).
///
/// The library's key code names a key by its character on the first level of the first
/// layout, whatever Shift or the layout give: on a US keyboard "+" is the key code of "=" with
/// Shift. The characters the layout puts on the key let a hotkey be matched by the character
/// its key string names (see `isHotkeyEvent`); each is 0 when unknown or not printable.
struct KeyPress {
    int keyCode = 0;
    bool control = false;
    bool rawControl = false;
    bool shift = false;
    bool alt = false;
    /// The character the press types on the user's layout, Shift applied; the keypad's
    /// character for a keypad key ("+" for its plus key).
    char32_t typed = 0;
    /// The key's characters without and with Shift in the layout group that was used.
    char32_t unshifted = 0;
    char32_t shifted = 0;
    /// The key's letter in another group of the layout, for a key that types none of the
    /// letters A to Z in the group used (Control+C on a Cyrillic layout copies).
    char32_t latinLetter = 0;
};

/// The table of the program's hotkeys: per hotkey id a label text key, a default key string and
/// the current key string, the latter kept in "hotkeys.pref".
///
/// A key string is zero or more of the modifier words "CTRL", "SHIFT", "ALT" (in this order,
/// each followed by "+") and then the key code in decimal, e.g. "CTRL+SHIFT+67"; the empty text
/// means no key. CTRL is the Control key.
///
/// Static hotkeys get their default key at every start, whatever the file holds. After `init`
/// no two hotkeys hold the same key string. An event with key code 0 (dead keys, input-method
/// keys) is never a hotkey, so it always reaches the editor.
///
/// Threads: main thread only. The current-key store notifies its observers on the thread of
/// the change; see `PreferenceManager`.
class HotkeyManager {
public:
    /// The process-wide instance, created on first use and never destroyed.
    static HotkeyManager* getInstance();

    /// An empty table; the process uses `getInstance`, tests make their own.
    HotkeyManager();
    ~HotkeyManager();
    HotkeyManager(const HotkeyManager&) = delete;
    HotkeyManager& operator=(const HotkeyManager&) = delete;

    /// Builds the table and resolves the current keys from `settingsDir` + "hotkeys.pref"
    /// (a path separator is added when `settingsDir` lacks one). Once per instance; every other
    /// operation needs it. A missing or unreadable file gives the defaults; an unreadable file
    /// is then never overwritten in this session.
    void init(const wxString& settingsDir);

    /// Adds one row while the table is built.
    void addHotkey(const wxString& id, const wxString& labelKey, const wxString& defaultKey);
    void addStaticHotkey(const wxString& id, const wxString& labelKey, const wxString& defaultKey);

    /// Resolves the current key strings from the file (part of `init`): stored keys in table
    /// order as long as no earlier hotkey holds the same key, then every static hotkey's default
    /// (an earlier holder of it loses its key, announced and written at once), then the defaults
    /// of the rest where they are free (else no key).
    void load();
    /// Writes the current key strings; false when the file could not be written.
    bool save();
    /// Gives every hotkey its default; each change is announced and written at once.
    void resetToDefaultKeys();

    /// `observer` (not owned) is told (CHANGED) of every later change of the key string of `id`.
    void registerObserver(PreferenceObserver* observer, const wxString& id);
    /// Removes the first registration of `observer` for `id`.
    void deregisterObserver(PreferenceObserver* observer, const wxString& id);
    /// Removes every registration of `observer`; call it before the observer is destroyed.
    void deregisterObserver(PreferenceObserver* observer);

    /// The current key string; empty for an id not in the table.
    wxString getHotkey(const wxString& id) const;
    /// Changes the current key string (static hotkeys included; until the next start for
    /// those). When it differs, announced to the id's observers and written at once. Does not
    /// check for other holders of the key: the caller clears them first. A system-wide hotkey
    /// (not suspended, window alive) is then registered again with the new key; when that
    /// fails the user is told ("GLOBAL_HOTKEY_REGISTER_FAILED").
    void setHotkey(const wxString& id, const wxString& keyString);

    /// Whether the key press is the hotkey of `id`, which is the one `getKeyId` finds for it.
    /// A key string matches a press when its modifier words match the modifiers (CTRL accepts
    /// either control state; the meta state is ignored) and its number one of the press's
    /// readings, tried in this order, each against the whole table before the next:
    ///  1. the key code with the modifiers as pressed;
    ///  2. the typed character, Shift as pressed, then without Shift when Shift made it
    ///     (Control+Shift+= types "+" on a US layout: Control+Shift++, else Control++);
    ///  3. without Shift, the key's shifted character (Control+= is Control++ on a US layout,
    ///     Control+1 on a French one, whose digits need Shift);
    ///  4. the key's letter in another layout group.
    /// Characters below 33 and Delete never count, so Enter, Tab and Space stay their keys.
    /// False for key code 0, an empty key string and an unknown id.
    bool isHotkeyEvent(const KeyPress& key, const wxString& id) const;
    /// The key-event forms are defined by the GUI kit (gui/hotkeys/HotkeyKeyEvent_gtk.cpp): a key
    /// event is a window-library type, which this library does not link.
    bool isHotkeyEvent(const wxKeyEvent& event, const wxString& id) const;
    /// The hotkey of the key press by the readings of `isHotkeyEvent`; empty when none or for
    /// key code 0. Of two hotkeys for one reading the earlier in table order wins.
    wxString getKeyId(const KeyPress& key) const;
    wxString getKeyId(const wxKeyEvent& event) const;
    /// The id whose current key string equals `keyString`; empty when none or when `keyString`
    /// is empty.
    wxString getKeyId(const wxString& keyString) const;
    /// The key string of a key press: modifier prefix (control = either control state) and key
    /// code in decimal. The hotkey capture control stores keys in this form.
    static wxString keyStringOf(const KeyPress& key);

    bool isStaticHotkey(const wxString& id) const;
    /// The ids in table order.
    const std::vector<wxString>& getHotkeyIds() const { return m_hotkeyIds; }
    /// The label text key of `id`; empty for an id not in the table.
    wxString getI18nId(const wxString& id) const;
    /// The label text in the user-interface language; empty when the id or its text is missing.
    wxString getI18n(const wxString& id) const;
    /// The readable key of `id`'s current key string in the user-interface language, such as
    /// "Ctrl+Shift+C"; empty without a key.
    wxString getLabel(const wxString& id) const;
    /// `getI18n(id)` + " (" + `getLabel(id)` + ")".
    wxString getTooltip(const wxString& id) const;
    /// `text` + " (" + `getLabel(id)` + ")".
    wxString addLabelWithBrackets(const wxString& text, const wxString& id) const;
    /// The label text of the hotkey holding `keyString` (its id when the text is empty); empty
    /// when no hotkey holds it.
    wxString getLabelForKeyString(const wxString& keyString) const;

    /// The readable form of a key string, as `getLabel` makes it.
    static wxString labelOf(const wxString& keyString);

    // System-wide hotkeys: ids defined on a window are registered with the system through the
    // installed `GlobalHotkeyPlatform`, and the window receives them as events whose id is the
    // hotkey number. Each definition takes a new number, counting from 5000; numbers are never
    // reused within a process.

    /// Whether the installed platform layer can register system-wide hotkeys (X11); false
    /// without one, and the preferences then do not offer them.
    static bool supportsGlobalHotkeys();
    /// Defines `ids` as system-wide on `window`, in list order, each under a new number, and
    /// registers those with a key unless suspended. True when no registration failed; failed
    /// ids stay defined and are tried again by `resumeGlobalHotkeys` and `setHotkey`.
    bool defineGlobalHotkeys(wxWindow* window, const std::vector<wxString>& ids);
    /// Unregisters (when the window still exists) and forgets each defined id of `ids`.
    void undefineGlobalHotkeys(const std::vector<wxString>& ids);
    /// Registers the current key of `id` on `window` under `hotkeyNumber`. True without a key
    /// (nothing registered); false when the key's code is no positive number or the system
    /// refuses.
    bool registerGlobalHotkey(wxWindow* window, const wxString& id, int hotkeyNumber);
    /// Withdraws the registration of `hotkeyNumber` from `window`; the window's answer.
    bool unregisterGlobalHotkey(wxWindow* window, int hotkeyNumber);
    /// The id registered under `hotkeyNumber`; empty when none.
    wxString getKeyIdFromHotkeyId(int hotkeyNumber) const;
    /// Withdraws every registration (the definitions stay) until `resumeGlobalHotkeys`, so that
    /// the hotkey capture controls receive every key. Does not nest.
    void suspendGlobalHotkeys();
    /// Registers every defined id with a key again and ends the suspension; true when no
    /// registration failed.
    bool resumeGlobalHotkeys();
    bool areGlobalHotkeysSuspended() const { return m_globalHotkeysSuspended; }
    /// Keys that other parts take from the whole desktop on their own (the keyboard's seek keys)
    /// follow the suspension: `listener` is called with true when it begins and with false when
    /// it ends. One listener per `owner`; a second call for the same owner replaces it.
    void setSuspensionListener(const void* owner, std::function<void(bool suspended)> listener);
    void removeSuspensionListener(const void* owner);

private:
    struct GlobalHotkey {
        std::shared_ptr<GlobalHotkeyTarget> target;
        int number = 0;
    };
    static bool isAlive(const GlobalHotkey& hotkey);
    bool registerGlobalHotkey(GlobalHotkeyTarget& target, const wxString& id, int hotkeyNumber);
    bool unregisterGlobalHotkey(GlobalHotkeyTarget& target, int hotkeyNumber);

    bool inTable(const wxString& id) const;
    /// A current key string taken apart; `code` 0 without a key.
    struct ParsedKey {
        bool ctrl = false;
        bool shift = false;
        bool alt = false;
        int code = 0;
    };
    /// The current keys in table order, parsed again after every change of a key.
    const std::vector<ParsedKey>& parsedKeys() const;
    /// Whether `parsed` names `code` with the modifiers of `key`, Shift as `shift` says.
    static bool matches(const ParsedKey& parsed, const KeyPress& key, int code, bool shift);
    void notifySuspension(bool suspended);

    std::vector<wxString> m_hotkeyIds;
    std::set<wxString> m_staticHotkeys;
    std::unique_ptr<PreferenceManager> m_currentKeys;
    std::unique_ptr<PreferenceManager> m_defaultKeys;
    std::unique_ptr<PreferenceManager> m_labelKeys;
    wxString m_settingsDir;
    /// Filled by `parsedKeys`, emptied by every change of a current key.
    mutable std::vector<ParsedKey> m_parsedKeys;

    /// Defined system-wide hotkeys by id (registered or not).
    std::map<wxString, GlobalHotkey> m_globalHotkeys;
    /// Registrations that succeeded and were not withdrawn since: number to id.
    std::map<int, wxString> m_registeredHotkeyIds;
    int m_nextHotkeyNumber = 5000;
    bool m_globalHotkeysSuspended = false;
    std::map<const void*, std::function<void(bool)>> m_suspensionListeners;
};
