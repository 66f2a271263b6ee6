#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

/// Key code (the GUI library's code of a key-down event) to key name.
WX_DECLARE_HASH_MAP(int, wxString, wxIntegerHash, wxIntegerEqual, keyCodeStringTable);

/// Names of keys and the modifier prefix of key strings ("CTRL+", "SHIFT+", "ALT+").
/// The names are not translated; the hotkey table replaces the words "ALT", "BACKSPACE",
/// "CTRL", "DEL", "ENTER", "NUM", "SHIFT", "SPACE" and "TAB" by language texts.
/// Threads: any; the table is built once on first use and never changed.
class KeyUtils {
public:
    /// A new table of the 57 named keys (special keys, keypad keys, function keys).
    static keyCodeStringTable createKeyCodeStringTable();

    /// The name of a key code: the table's name; else the character itself for codes 32 to
    /// 127; else the empty text.
    static wxString keyCodeToString(int keyCode);

    /// Stores the modifier prefix (CTRL+, SHIFT+, ALT+ in this order, as far as pressed) in
    /// `prefix`, replacing its content, and returns the prefix followed by the key's name.
    static wxString keyCodeToString(int keyCode, bool ctrl, bool shift, bool alt, wxString& prefix);
};
