/*
 * Maps key presses to hotkey ids and keeps the user's key for each id in hotkeys.pref. init()
 * builds the table of ids, labels and defaults, and load() then settles which id holds which key.
 * Lookups go through a parsed copy of the key strings, which is dropped whenever a key changes.
 * System-wide hotkeys are a second layer: the manager remembers a target window and a number for
 * each one, registers them through GlobalHotkeyPlatform, and can suspend and resume them together.
 * Most operations do nothing or return an empty result before init() has created the stores.
 */
#include "HotkeyManager.h"

#include "settings/GlobalHotkeyPlatform.h"
#include "settings/KeyUtils.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/LogManager.h"

#include <wx/filefn.h>

namespace {

void logHotkeyLine(const wxString& text)
{
    LogManager::getInstance()->log(text.utf8_string());
}

/// The text after the last "+" (all of it without one), read like atoi.
int keyCodeOf(const wxString& keyString)
{
    return PreferenceManager::toInt(keyString.AfterLast('+'));
}

/// A character as a key string names it: a printable one, letters A to Z in upper case; 0 for
/// none, so that control characters, Space and Delete never stand for another key.
int keyCodeOfCharacter(char32_t character)
{
    if (character <= 32 || character == 127 || character > 0x10FFFF) {
        return 0;
    }
    if (character >= 'a' && character <= 'z') {
        return static_cast<int>(character - 'a' + 'A');
    }
    return static_cast<int>(character);
}

/// A reading of a key press: a key code and whether Shift counts as held.
struct KeyReading {
    int code;
    bool shift;
};

/// The readings of a key press in the order they are tried (see `isHotkeyEvent`).
std::vector<KeyReading> readingsOf(const KeyPress& key)
{
    std::vector<KeyReading> readings{{key.keyCode, key.shift}};
    const auto add = [&readings](int code, bool shift) {
        if (code == 0) {
            return;
        }
        for (const KeyReading& reading : readings) {
            if (reading.code == code && reading.shift == shift) {
                return;
            }
        }
        readings.push_back({code, shift});
    };
    const int typed = keyCodeOfCharacter(key.typed);
    const int unshifted = keyCodeOfCharacter(key.unshifted);
    const int shifted = keyCodeOfCharacter(key.shifted);
    add(typed, key.shift);
    if (key.shift && typed != 0 && typed == shifted && shifted != unshifted) {
        // Shift made the character: the toolkit reports Ctrl+Shift+, as "<" with Shift, which
        // is still the comma key's hotkey with Shift.
        add(unshifted, true);
        // Shift was spent on producing the character, so a hotkey stored as CTRL+60, without
        // SHIFT, matches too.
        add(typed, false);
    }
    // The opposite case: the hotkey names the upper character of the key but Shift is not held. On
    // a key with "=" (61) and "+" (43), pressing Ctrl and the key also tries 43 without Shift, so
    // CTRL+43 matches.
    if (!key.shift && shifted != unshifted) {
        add(shifted, false);
    }
    // Tried last, so a hotkey on the character really typed wins over one on the Latin letter.
    add(keyCodeOfCharacter(key.latinLetter), key.shift);
    return readings;
}

}  // namespace

HotkeyManager* HotkeyManager::getInstance()
{
    static HotkeyManager* const instance = new HotkeyManager();
    return instance;
}

HotkeyManager::HotkeyManager() = default;

HotkeyManager::~HotkeyManager() = default;

// The order matters: the three stores must exist before the first addHotkey, and load() must come
// after the last one because it walks the finished table. The table is appended to and not cleared
// here, so a manager takes one init.
void HotkeyManager::init(const wxString& settingsDir)
{
    m_settingsDir = settingsDir;
    if (!m_settingsDir.EndsWith(wxFILE_SEP_PATH)) {
        m_settingsDir += wxFILE_SEP_PATH;
    }
    const wxString path = m_settingsDir + "hotkeys.pref";
    logHotkeyLine(wxString::Format("Start hotkey init from %s", path));
    m_currentKeys = std::make_unique<PreferenceManager>(path);
    m_labelKeys = std::make_unique<PreferenceManager>(wxString());
    m_defaultKeys = std::make_unique<PreferenceManager>(wxString());

    // The order of these calls is the order of m_hotkeyIds. It decides which id wins when two hold
    // the same key, both when the file is loaded and when a press is looked up.
    addHotkey(KEYID_BOLD, I18N_BOLD, DEFAULTKEY_BOLD);
    addHotkey(KEYID_CODE_WITH_LAST_CODE, I18N_CODE_WITH_LAST_CODE, DEFAULTKEY_CODE_WITH_LAST_CODE);
    addStaticHotkey(KEYID_COPY, I18N_COPY, DEFAULTKEY_COPY);
    // An id holds a single key string, so an action with several keys gets one id per key, and
    // these ids share a label.
    addStaticHotkey(KEYID_COPY2, I18N_COPY, DEFAULTKEY_COPY2);
    addHotkey(KEYID_COPY_REFERENCE, I18N_COPY_REFERENCE, DEFAULTKEY_COPY_REFERENCE);
    addStaticHotkey(KEYID_COPY_WITH_REFERENCE, I18N_COPY_WITH_REFERENCE,
                    DEFAULTKEY_COPY_WITH_REFERENCE);
    addStaticHotkey(KEYID_COPY_WITH_REFERENCE2, I18N_COPY_WITH_REFERENCE,
                    DEFAULTKEY_COPY_WITH_REFERENCE2);
    addStaticHotkey(KEYID_CUT, I18N_CUT, DEFAULTKEY_CUT);
    addStaticHotkey(KEYID_CUT2, I18N_CUT, DEFAULTKEY_CUT2);
    addStaticHotkey(KEYID_DELETE_WORD_BACKWARD, I18N_DELETE_WORD_BACKWARD,
                    DEFAULTKEY_DELETE_WORD_BACKWARD);
    addStaticHotkey(KEYID_DELETE_WORD_FORWARD, I18N_DELETE_WORD_FORWARD,
                    DEFAULTKEY_DELETE_WORD_FORWARD);
    addHotkey(KEYID_FORWARD, I18N_FORWARD, DEFAULTKEY_FORWARD);
    addHotkey(KEYID_FULLSCREEN, I18N_FULLSCREEN, DEFAULTKEY_FULLSCREEN);
    addHotkey(KEYID_HELP, I18N_HELP, DEFAULTKEY_HELP);
    addHotkey(KEYID_ITALIC, I18N_ITALIC, DEFAULTKEY_ITALIC);
    addHotkey(KEYID_LOAD, I18N_LOAD, DEFAULTKEY_LOAD);
    addHotkey(KEYID_OPEN_SEARCH, I18N_OPEN_SEARCH, DEFAULTKEY_OPEN_SEARCH);
    addHotkey(KEYID_MEMO, I18N_MEMO, DEFAULTKEY_MEMO);
    addHotkey(KEYID_NEW_CODE, I18N_NEW_CODE, DEFAULTKEY_NEW_CODE);
    addHotkey(KEYID_NEW_GROUP, I18N_NEW_GROUP, DEFAULTKEY_NEW_GROUP);
    addHotkey(KEYID_NEW_MNEMONIC, I18N_NEW_MNEMONIC, DEFAULTKEY_NEW_MNEMONIC);
    addHotkey(KEYID_NEW_TEXT, I18N_NEW_TEXT, DEFAULTKEY_NEW_TEXT);
    addHotkey(KEYID_NO_STYLE, I18N_NO_STYLE, DEFAULTKEY_NO_STYLE);
    addStaticHotkey(KEYID_PASTE, I18N_PASTE, DEFAULTKEY_PASTE);
    addStaticHotkey(KEYID_PASTE2, I18N_PASTE, DEFAULTKEY_PASTE2);
    addHotkey(KEYID_PERSON_1, I18N_PERSON_1, DEFAULTKEY_PERSON_1);
    addHotkey(KEYID_PERSON_2, I18N_PERSON_2, DEFAULTKEY_PERSON_2);
    addHotkey(KEYID_PERSON_3, I18N_PERSON_3, DEFAULTKEY_PERSON_3);
    addHotkey(KEYID_PERSON_4, I18N_PERSON_4, DEFAULTKEY_PERSON_4);
    addHotkey(KEYID_PERSON_5, I18N_PERSON_5, DEFAULTKEY_PERSON_5);
    addHotkey(KEYID_PERSON_6, I18N_PERSON_6, DEFAULTKEY_PERSON_6);
    addHotkey(KEYID_PERSON_7, I18N_PERSON_7, DEFAULTKEY_PERSON_7);
    addHotkey(KEYID_PERSON_8, I18N_PERSON_8, DEFAULTKEY_PERSON_8);
    addHotkey(KEYID_PERSON_9, I18N_PERSON_9, DEFAULTKEY_PERSON_9);
    addHotkey(KEYID_PERSON_10, I18N_PERSON_10, DEFAULTKEY_PERSON_10);
    addHotkey(KEYID_PLAY, I18N_PLAY, DEFAULTKEY_PLAY);
    addHotkey(KEYID_PLAY_ON_POS, I18N_PLAY_ON_POS, DEFAULTKEY_PLAY_ON_POS);
    addHotkey(KEYID_PLAY_PAUSE, I18N_PLAY_PAUSE, DEFAULTKEY_PLAY_PAUSE);
    // Play and play/pause have a changeable hotkey above and a fixed one here, under the same
    // labels.
    addStaticHotkey(KEYID_PLAY_STATIC, I18N_PLAY, DEFAULTKEY_PLAY_STATIC);
    addStaticHotkey(KEYID_PLAY_PAUSE_STATIC, I18N_PLAY_PAUSE, DEFAULTKEY_PLAY_PAUSE_STATIC);
    addHotkey(KEYID_RATE_MINUS, I18N_RATE_MINUS, DEFAULTKEY_RATE_MINUS);
    addHotkey(KEYID_RATE_PLUS, I18N_RATE_PLUS, DEFAULTKEY_RATE_PLUS);
    addStaticHotkey(KEYID_REDO, I18N_REDO, DEFAULTKEY_REDO);
    addStaticHotkey(KEYID_REDO2, I18N_REDO, DEFAULTKEY_REDO2);
    addStaticHotkey(KEYID_REDO3, I18N_REDO, DEFAULTKEY_REDO3);
    addHotkey(KEYID_REPLACE, I18N_REPLACE, DEFAULTKEY_REPLACE);
    addHotkey(KEYID_REWIND, I18N_REWIND, DEFAULTKEY_REWIND);
    addHotkey(KEYID_SAVE, I18N_SAVE, DEFAULTKEY_SAVE);
    addHotkey(KEYID_SAVE_AS, I18N_SAVEAS, DEFAULTKEY_SAVE_AS);
    addHotkey(KEYID_SEARCH_NEXT, I18N_SEARCH_NEXT, DEFAULTKEY_SEARCH_NEXT);
    addHotkey(KEYID_SEARCH_PREV, I18N_SEARCH_PREV, DEFAULTKEY_SEARCH_PREV);
    addStaticHotkey(KEYID_SELECT_ALL, I18N_SELECT_ALL, DEFAULTKEY_SELECT_ALL);
    addHotkey(KEYID_SELECT_MEMO_OR_QUOTE, I18N_SELECT_MEMO_OR_QUOTE,
              DEFAULTKEY_SELECT_MEMO_OR_QUOTE);
    addHotkey(KEYID_SHOW_HIDE_MEMOS, I18N_SHOW_HIDE_MEMOS, DEFAULTKEY_SHOW_HIDE_MEMOS);
    addHotkey(KEYID_SHOW_HIDE_CODINGS, I18N_SHOW_HIDE_CODINGS, DEFAULTKEY_SHOW_HIDE_CODINGS);
    addHotkey(KEYID_SHOW_HIDE_CODEMANAGER, I18N_SHOW_HIDE_CODEMANAGER,
              DEFAULTKEY_SHOW_HIDE_CODEMANAGER);
    addHotkey(KEYID_SHOW_HIDE_TEXTMANAGER, I18N_SHOW_HIDE_TEXTMANAGER,
              DEFAULTKEY_SHOW_HIDE_TEXTMANAGER);
    addHotkey(KEYID_STOP, I18N_STOP, DEFAULTKEY_STOP);
    addHotkey(KEYID_TIMESTAMP, I18N_TIMESTAMP, DEFAULTKEY_TIMESTAMP);
    addHotkey(KEYID_TIMESTAMP_AREA, I18N_TIMESTAMP_AREA, DEFAULTKEY_TIMESTAMP_AREA);
    addHotkey(KEYID_UNDERLINE, I18N_UNDERLINE, DEFAULTKEY_UNDERLINE);
    addHotkey(KEYID_STRIKETHROUGH, I18N_STRIKETHROUGH, DEFAULTKEY_STRIKETHROUGH);
    addStaticHotkey(KEYID_UNDO, I18N_UNDO, DEFAULTKEY_UNDO);
    addStaticHotkey(KEYID_UNDO2, I18N_UNDO, DEFAULTKEY_UNDO2);
    addHotkey(KEYID_VIEW_TEXT, I18N_VIEW_TEXT, DEFAULTKEY_VIEW_TEXT);
    addHotkey(KEYID_VIEW_SELECTION, I18N_VIEW_SELECTION, DEFAULTKEY_VIEW_SELECTION);
    addHotkey(KEYID_VIEW_AI_DIALOG, I18N_VIEW_AI_DIALOG, DEFAULTKEY_VIEW_AI_DIALOG);
    addHotkey(KEYID_VIEW_SUMMARY, I18N_VIEW_SUMMARY, DEFAULTKEY_VIEW_SUMMARY);
    addHotkey(KEYID_VIEW_TABLE, I18N_VIEW_TABLE, DEFAULTKEY_VIEW_TABLE);
    addHotkey(KEYID_VIEW_SEARCH, I18N_VIEW_SEARCH, DEFAULTKEY_VIEW_SEARCH);
    addHotkey(KEYID_VIEW_FORWARD, I18N_VIEW_FORWARD, DEFAULTKEY_VIEW_FORWARD);
    addHotkey(KEYID_VIEW_BACKWARD, I18N_VIEW_BACKWARD, DEFAULTKEY_VIEW_BACKWARD);
    addHotkey(KEYID_VOLUME_MINUS, I18N_VOLUME_MINUS, DEFAULTKEY_VOLUME_MINUS);
    addHotkey(KEYID_VOLUME_PLUS, I18N_VOLUME_PLUS, DEFAULTKEY_VOLUME_PLUS);
    addHotkey(KEYID_ZOOM_IN, I18N_ZOOM_IN, DEFAULTKEY_ZOOM_IN);
    addHotkey(KEYID_ZOOM_OUT, I18N_ZOOM_OUT, DEFAULTKEY_ZOOM_OUT);
    addHotkey(KEYID_GLOBAL_ZOOM_IN, I18N_GLOBAL_ZOOM_IN, DEFAULTKEY_GLOBAL_ZOOM_IN);
    addHotkey(KEYID_GLOBAL_ZOOM_OUT, I18N_GLOBAL_ZOOM_OUT, DEFAULTKEY_GLOBAL_ZOOM_OUT);

    logHotkeyLine("Default keys set");
    load();
    logHotkeyLine("Hotkey init finished");
}

void HotkeyManager::addHotkey(const wxString& id, const wxString& labelKey,
                              const wxString& defaultKey)
{
    m_hotkeyIds.push_back(id);
    m_labelKeys->Add(id, labelKey, false);
    m_defaultKeys->Add(id, defaultKey, false);
}

// A static hotkey is an ordinary table entry whose id is also in m_staticHotkeys; load() uses that
// set to give it priority for its default key.
void HotkeyManager::addStaticHotkey(const wxString& id, const wxString& labelKey,
                                    const wxString& defaultKey)
{
    addHotkey(id, labelKey, defaultKey);
    m_staticHotkeys.insert(id);
}

// Settles the keys in three passes: stored keys first, then the static hotkeys, then defaults for
// the ids that still have no entry. Each pass relies on the one before, so they can't be
// reordered. An id counts as settled once m_currentKeys has an entry for it, even an empty one.
void HotkeyManager::load()
{
    m_parsedKeys.clear();
    // The file is read into a separate store, so only ids of the table are taken over and
    // duplicates can be sorted out before anything reaches m_currentKeys.
    PreferenceManager stored(m_currentKeys->GetFile());
    if (!stored.Load()) {
        // Keep the unread file: the defaults serve this session without replacing it.
        m_currentKeys->setSaveBlocked(true);
    }

    // Of two ids stored with the same key string, the first in table order keeps it. The second
    // gets no entry here and is handled by the last pass like an id that the file lacks.
    std::set<wxString> taken;
    for (const wxString& id : m_hotkeyIds) {
        if (stored.keyExists(id)) {
            const wxString keyString = stored.GetPref(id);
            if (taken.insert(keyString).second) {
                m_currentKeys->Add(id, keyString, false);
            }
        }
    }

    // Static hotkeys claim their default keys from whoever holds them. If the file binds another
    // id to the default of a static one, that id is set to the empty string: it is left without a
    // key and does not fall back to its own default.
    for (const wxString& id : m_staticHotkeys) {
        const wxString defaultKey = m_defaultKeys->GetPref(id);
        if (!defaultKey.empty()) {
            for (const wxString& holder : m_hotkeyIds) {
                // A static hotkey that holds its own default simply keeps it.
                if (holder != id && m_currentKeys->keyExists(holder) &&
                    m_currentKeys->GetPref(holder) == defaultKey) {
                    m_currentKeys->ChangePref(holder, wxString());
                }
            }
        }
        m_currentKeys->Add(id, defaultKey, false);
    }

    // A default is given only while nobody holds it. If the user bound the default key of a newly
    // added hotkey to something else, the new hotkey starts without a key and the user's choice
    // stands.
    for (const wxString& id : m_hotkeyIds) {
        if (m_currentKeys->keyExists(id)) {
            continue;
        }
        const wxString defaultKey = m_defaultKeys->GetPref(id);
        bool held = false;
        for (const wxString& other : m_hotkeyIds) {
            if (m_currentKeys->keyExists(other) && m_currentKeys->GetPref(other) == defaultKey) {
                held = true;
                break;
            }
        }
        m_currentKeys->Add(id, held ? wxString() : defaultKey, false);
    }
    // Cleared once more because a reader called during the passes could have cached a half-settled
    // table.
    m_parsedKeys.clear();
}

bool HotkeyManager::save()
{
    return m_currentKeys && m_currentKeys->Save();
}

// Writes the defaults through ChangePref, id by id, so observers hear of the changes. The cache is
// cleared up front as well, so that the first observer told does not read keys parsed before the
// reset.
void HotkeyManager::resetToDefaultKeys()
{
    m_parsedKeys.clear();
    if (!m_currentKeys) {
        return;
    }
    for (const wxString& id : m_hotkeyIds) {
        m_currentKeys->ChangePref(id, m_defaultKeys->GetPref(id));
        // An observer told of the change may have read the keys before the next one changes.
        m_parsedKeys.clear();
    }
}

// Observers attach to the store that init() creates; a call before that is dropped, so register
// after init.
void HotkeyManager::registerObserver(PreferenceObserver* observer, const wxString& id)
{
    if (m_currentKeys) {
        m_currentKeys->registerObserver(observer, id, false);
    }
}

void HotkeyManager::deregisterObserver(PreferenceObserver* observer, const wxString& id)
{
    if (m_currentKeys) {
        m_currentKeys->deregisterObserver(observer, id);
    }
}

void HotkeyManager::deregisterObserver(PreferenceObserver* observer)
{
    if (m_currentKeys) {
        m_currentKeys->deregisterObserver(observer);
    }
}

// Tests the label store, which init() creates after m_currentKeys. A true result therefore also
// means that m_currentKeys exists, and getHotkey relies on this when it uses that store without a
// null check.
bool HotkeyManager::inTable(const wxString& id) const
{
    return m_labelKeys && m_labelKeys->keyExists(id);
}

wxString HotkeyManager::getHotkey(const wxString& id) const
{
    return inTable(id) ? m_currentKeys->GetPref(id) : wxString();
}

// Changes the key in the table and, if the id is defined as a system-wide hotkey with a living
// window, moves the registration to the new key under the same number. It does not look for
// another id with the same key; getKeyId(keyString) answers that question.
void HotkeyManager::setHotkey(const wxString& id, const wxString& keyString)
{
    // Cleared before the change so that an observer told of it parses the new key, and again after
    // it so that nothing cached during the change survives.
    m_parsedKeys.clear();
    if (m_currentKeys) {
        m_currentKeys->ChangePref(id, keyString);
        m_parsedKeys.clear();
    }
    // While suspended only the table changes; resumeGlobalHotkeys reads the current key strings
    // and so registers the new key.
    if (m_globalHotkeysSuspended) {
        return;
    }
    const auto found = m_globalHotkeys.find(id);
    if (found == m_globalHotkeys.end() || !isAlive(found->second)) {
        return;
    }
    // A copy, whose shared pointer keeps the target alive during the calls below.
    const GlobalHotkey hotkey = found->second;
    unregisterGlobalHotkey(*hotkey.target, hotkey.number);
    // The old registration is already gone here and an empty key string ends the work. When the
    // system refuses the new key, the user is told, but the key stays in the table.
    if (!keyString.empty() && !registerGlobalHotkey(*hotkey.target, id, hotkey.number)) {
        if (GlobalHotkeyPlatform* platform = GlobalHotkeyPlatform::get()) {
            const wxString text = languagePrefs != nullptr
                                      ? languagePrefs->GetPref("GLOBAL_HOTKEY_REGISTER_FAILED")
                                      : wxString();
            platform->notify(text.empty() ? wxString("GLOBAL_HOTKEY_REGISTER_FAILED") : text);
        }
    }
}

// Builds the parsed keys on first use after a clear; an empty vector means not built yet. Entry i
// belongs to m_hotkeyIds[i], which is why ids without a key still get an entry, with code 0.
// "CTRL+SHIFT+65" becomes ctrl and shift set, alt unset and code 65. The returned reference is
// good only until m_parsedKeys is cleared.
const std::vector<HotkeyManager::ParsedKey>& HotkeyManager::parsedKeys() const
{
    if (m_parsedKeys.empty() && m_currentKeys) {
        m_parsedKeys.reserve(m_hotkeyIds.size());
        for (const wxString& id : m_hotkeyIds) {
            const wxString keyString = m_currentKeys->GetPref(id);
            ParsedKey parsed;
            if (!keyString.empty()) {
                parsed.ctrl = keyString.Contains("CTRL");
                parsed.shift = keyString.Contains("SHIFT");
                parsed.alt = keyString.Contains("ALT");
                parsed.code = keyCodeOf(keyString);
            }
            m_parsedKeys.push_back(parsed);
        }
    }
    return m_parsedKeys;
}

// Compares a hotkey with one reading of a press. Code and Shift come from the reading, because a
// reading may count Shift as not held, while Ctrl and Alt come from the press itself. Code 0 marks
// a hotkey without a key and matches nothing.
bool HotkeyManager::matches(const ParsedKey& parsed, const KeyPress& key, int code, bool shift)
{
    if (parsed.code == 0 || parsed.code != code) {
        return false;
    }
    // On macOS wxWidgets reports Command as control and the Ctrl key as rawControl; elsewhere both
    // mean Ctrl. A CTRL hotkey accepts either one, but a hotkey without CTRL is refused only for
    // control.
    if (parsed.ctrl ? !(key.control || key.rawControl) : key.control) {
        return false;
    }
    return parsed.alt == key.alt && parsed.shift == shift;
}

// Asks which id the press belongs to instead of comparing with this id's key alone, so a press
// triggers one id even when several readings or ids would fit.
bool HotkeyManager::isHotkeyEvent(const KeyPress& key, const wxString& id) const
{
    // The test for an empty key also covers an unknown or empty id; otherwise an empty id would
    // equal the empty answer for a press that matches nothing.
    if (key.keyCode == 0 || getHotkey(id).empty()) {
        return false;
    }
    return getKeyId(key) == id;
}

// KeyUtils writes the modifier prefix into its last argument. The key itself is appended as a
// decimal code, not as a name, because that is the form keyCodeOf reads back.
wxString HotkeyManager::keyStringOf(const KeyPress& key)
{
    wxString prefix;
    KeyUtils::keyCodeToString(key.keyCode, key.control || key.rawControl, key.shift, key.alt,
                              prefix);
    return prefix + wxString::Format("%d", key.keyCode);
}

wxString HotkeyManager::getKeyId(const KeyPress& key) const
{
    if (key.keyCode == 0 || !m_currentKeys) {
        return {};
    }
    const std::vector<ParsedKey>& keys = parsedKeys();
    // Readings are the outer loop, so an earlier reading beats a later one whatever the table
    // order. With "<" typed by Ctrl+Shift+, a hotkey CTRL+SHIFT+60 wins over CTRL+SHIFT+44; table
    // order decides only between ids that match the same reading.
    for (const KeyReading& reading : readingsOf(key)) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (matches(keys[i], key, reading.code, reading.shift)) {
                return m_hotkeyIds[i];
            }
        }
    }
    return {};
}

// Compares the text exactly, so the modifiers must be written in the same order as in the stored
// string: "CTRL+ALT+65" does not find "ALT+CTRL+65".
wxString HotkeyManager::getKeyId(const wxString& keyString) const
{
    if (keyString.empty() || !m_currentKeys) {
        return {};
    }
    for (const wxString& id : m_hotkeyIds) {
        if (m_currentKeys->GetPref(id) == keyString) {
            return id;
        }
    }
    return {};
}

bool HotkeyManager::isStaticHotkey(const wxString& id) const
{
    return m_staticHotkeys.count(id) > 0;
}

wxString HotkeyManager::getI18nId(const wxString& id) const
{
    return inTable(id) ? m_labelKeys->GetPref(id) : wxString();
}

wxString HotkeyManager::getI18n(const wxString& id) const
{
    const wxString labelKey = getI18nId(id);
    if (labelKey.empty() || !languagePrefs) {
        return {};
    }
    return languagePrefs->GetPref(labelKey);
}

// Turns a stored string into readable text: "CTRL+SHIFT+66" keeps "CTRL+SHIFT+" and has 66
// replaced by the name KeyUtils gives it. The words in the result are then translated; without
// language preferences they stay as they are.
wxString HotkeyManager::labelOf(const wxString& keyString)
{
    wxString label;
    const int separator = keyString.Find('+', true);
    if (separator != wxNOT_FOUND && separator > 0) {
        label = keyString.Left(static_cast<size_t>(separator)) + "+";
    }
    label += KeyUtils::keyCodeToString(keyCodeOf(keyString));
    if (!languagePrefs) {
        return label;
    }
    // BACKSPACE goes before SPACE, so a backspace never turns into a space.
    static const char* const words[][2] = {
        {"ALT", "KEY_ALT"},     {"BACKSPACE", "KEY_BACKSPACE"}, {"CTRL", "KEY_CTRL"},
        {"DEL", "KEY_DEL"},     {"ENTER", "KEY_ENTER"},         {"NUM", "KEY_NUM"},
        {"SHIFT", "KEY_SHIFT"}, {"SPACE", "KEY_SPACE"},         {"TAB", "KEY_TAB"}};
    // Each replacement works on the whole label as the previous ones left it, key name included,
    // so the order of the words counts.
    for (const auto& [word, textKey] : words) {
        label.Replace(word, languagePrefs->GetPref(textKey), true);
    }
    return label;
}

wxString HotkeyManager::getLabel(const wxString& id) const
{
    const wxString keyString = getHotkey(id);
    return keyString.empty() ? wxString() : labelOf(keyString);
}

wxString HotkeyManager::getTooltip(const wxString& id) const
{
    return addLabelWithBrackets(getI18n(id), id);
}

wxString HotkeyManager::addLabelWithBrackets(const wxString& text, const wxString& id) const
{
    return text + " (" + getLabel(id) + ")";
}

// An empty result means that no hotkey uses the key string. A hotkey without a translated name
// yields its id instead, so a key in use never looks free.
wxString HotkeyManager::getLabelForKeyString(const wxString& keyString) const
{
    const wxString id = getKeyId(keyString);
    if (id.empty()) {
        return {};
    }
    const wxString text = getI18n(id);
    return text.empty() ? id : text;
}

bool HotkeyManager::supportsGlobalHotkeys()
{
    const GlobalHotkeyPlatform* platform = GlobalHotkeyPlatform::get();
    return platform != nullptr && platform->isSupported();
}

// The target is null when the platform could not serve the window, so such an entry is treated
// like one whose window is gone.
bool HotkeyManager::isAlive(const GlobalHotkey& hotkey)
{
    return hotkey.target && hotkey.target->isAlive();
}

// Gives each id a fresh number and tries to register it for the window. A refusal does not stop
// the remaining ids; it only turns the result to false. An id without a key counts as a success.
bool HotkeyManager::defineGlobalHotkeys(wxWindow* window, const std::vector<wxString>& ids)
{
    GlobalHotkeyPlatform* platform = GlobalHotkeyPlatform::get();
    std::shared_ptr<GlobalHotkeyTarget> target =
        platform != nullptr && window != nullptr ? platform->targetOf(window) : nullptr;
    bool failed = false;
    for (const wxString& id : ids) {
        const int number = m_nextHotkeyNumber++;
        // Recorded before any registration is tried, so that setHotkey or resumeGlobalHotkeys can
        // register the id later if it has no key now, was refused or is defined during a
        // suspension.
        m_globalHotkeys[id] = GlobalHotkey{target, number};
        if (m_globalHotkeysSuspended || getHotkey(id).empty()) {
            continue;
        }
        if (!target || !registerGlobalHotkey(*target, id, number)) {
            failed = true;
        }
    }
    return !failed;
}

void HotkeyManager::undefineGlobalHotkeys(const std::vector<wxString>& ids)
{
    for (const wxString& id : ids) {
        const auto found = m_globalHotkeys.find(id);
        if (found == m_globalHotkeys.end()) {
            continue;
        }
        // The registration is withdrawn before the entry is erased, since the entry holds the
        // target and number needed for it.
        if (isAlive(found->second)) {
            unregisterGlobalHotkey(*found->second.target, found->second.number);
        }
        m_globalHotkeys.erase(found);
    }
}

// Registers under a number chosen by the caller. The id is not added to m_globalHotkeys, so
// setHotkey, suspend and resume do not manage this registration; the caller withdraws it with the
// matching overload.
bool HotkeyManager::registerGlobalHotkey(wxWindow* window, const wxString& id, int hotkeyNumber)
{
    GlobalHotkeyPlatform* platform = GlobalHotkeyPlatform::get();
    if (getHotkey(id).empty()) {
        return true;
    }
    const std::shared_ptr<GlobalHotkeyTarget> target =
        platform != nullptr && window != nullptr ? platform->targetOf(window) : nullptr;
    return target && registerGlobalHotkey(*target, id, hotkeyNumber);
}

// Translates the stored key string into the platform's arguments: "CTRL+SHIFT+112" gives modifiers
// 2 + 4 = 6 and key code 112. Having no key is a success with nothing registered, whereas an
// unusable code is a failure.
bool HotkeyManager::registerGlobalHotkey(GlobalHotkeyTarget& target, const wxString& id,
                                         int hotkeyNumber)
{
    const wxString keyString = getHotkey(id);
    if (keyString.empty()) {
        return true;
    }
    int modifiers = 0;
    if (keyString.Contains("ALT")) {
        modifiers |= 1;
    }
    if (keyString.Contains("CTRL")) {
        modifiers |= 2;
    }
    if (keyString.Contains("SHIFT")) {
        modifiers |= 4;
    }
    // Stricter than the key code reading of key events: the whole code part must be a number.
    const wxString code = keyString.AfterLast('+').Strip(wxString::both);
    unsigned long keyCode = 0;
    // IsNumber accepts a leading sign, so signs are refused separately. The upper limit keeps the
    // cast to int below from overflowing. "CTRL+12x" fails here although keyCodeOf would read it
    // as 12.
    if (code.empty() || !code.IsNumber() || code.StartsWith("-") || code.StartsWith("+") ||
        !code.ToULong(&keyCode) || keyCode == 0 || keyCode > 0x7FFFFFFFUL) {
        return false;
    }
    if (!target.registerHotKey(hotkeyNumber, modifiers, static_cast<int>(keyCode))) {
        return false;
    }
    // Noted only after the system accepted the keys, so getKeyIdFromHotkeyId can turn the number
    // of an arriving hotkey event back into the id.
    m_registeredHotkeyIds[hotkeyNumber] = id;
    return true;
}

bool HotkeyManager::unregisterGlobalHotkey(wxWindow* window, int hotkeyNumber)
{
    GlobalHotkeyPlatform* platform = GlobalHotkeyPlatform::get();
    const std::shared_ptr<GlobalHotkeyTarget> target =
        platform != nullptr && window != nullptr ? platform->targetOf(window) : nullptr;
    return target && unregisterGlobalHotkey(*target, hotkeyNumber);
}

// When the target reports that nothing was withdrawn, the number keeps its id in the map.
bool HotkeyManager::unregisterGlobalHotkey(GlobalHotkeyTarget& target, int hotkeyNumber)
{
    if (!target.unregisterHotKey(hotkeyNumber)) {
        return false;
    }
    m_registeredHotkeyIds.erase(hotkeyNumber);
    return true;
}

wxString HotkeyManager::getKeyIdFromHotkeyId(int hotkeyNumber) const
{
    const auto found = m_registeredHotkeyIds.find(hotkeyNumber);
    return found == m_registeredHotkeyIds.end() ? wxString() : found->second;
}

// Withdraws the system-wide keys but keeps the entries with their targets and numbers, from which
// resumeGlobalHotkeys restores them. The flag makes setHotkey and defineGlobalHotkeys leave the
// system alone in the meantime.
void HotkeyManager::suspendGlobalHotkeys()
{
    m_globalHotkeysSuspended = true;
    for (const auto& [id, hotkey] : m_globalHotkeys) {
        if (isAlive(hotkey)) {
            unregisterGlobalHotkey(*hotkey.target, hotkey.number);
        }
    }
    notifySuspension(true);
}

// Registers the living entries again with the keys they have now, including changes made during
// the suspension. It carries on after a refusal and ends the suspension either way; false says
// that at least one key was refused.
bool HotkeyManager::resumeGlobalHotkeys()
{
    bool failed = false;
    for (const auto& [id, hotkey] : m_globalHotkeys) {
        if (!isAlive(hotkey) || getHotkey(id).empty()) {
            continue;
        }
        if (!registerGlobalHotkey(*hotkey.target, id, hotkey.number)) {
            failed = true;
        }
    }
    // Reset before the listeners are told, so that a listener which calls setHotkey gets its key
    // registered at once.
    m_globalHotkeysSuspended = false;
    notifySuspension(false);
    return !failed;
}

// Keeps one listener per owner: a second call replaces the first, and an empty function removes
// it. The owner pointer serves only as a map key and is not dereferenced.
void HotkeyManager::setSuspensionListener(const void* owner,
                                          std::function<void(bool suspended)> listener)
{
    if (listener) {
        m_suspensionListeners[owner] = std::move(listener);
    } else {
        m_suspensionListeners.erase(owner);
    }
}

void HotkeyManager::removeSuspensionListener(const void* owner)
{
    m_suspensionListeners.erase(owner);
}

void HotkeyManager::notifySuspension(bool suspended)
{
    // A listener may remove itself or another while it is told.
    std::vector<const void*> owners;
    for (const auto& [owner, listener] : m_suspensionListeners) {
        owners.push_back(owner);
    }
    for (const void* owner : owners) {
        // Looked up again for each owner, so a listener removed by an earlier one in this round is
        // not called. One added during the round under a new owner is not told until the next
        // change.
        const auto found = m_suspensionListeners.find(owner);
        if (found != m_suspensionListeners.end()) {
            // A copy, because a listener that removes itself destroys the stored function while it
            // is still running.
            const std::function<void(bool)> listener = found->second;
            listener(suspended);
        }
    }
}
