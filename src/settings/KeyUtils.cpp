/*
 * Turns key codes into display names, with or without a modifier prefix. Both forms of
 * keyCodeToString end in a lookup in one function-local table, which createKeyCodeStringTable
 * fills at the first call and which is only read after that; codes it lacks fall back to their
 * character.
 */
#include "KeyUtils.h"

#include <wx/defs.h>

namespace {

const keyCodeStringTable& keyStringTable()
{
    static const keyCodeStringTable table = KeyUtils::createKeyCodeStringTable();
    return table;
}

}  // namespace

keyCodeStringTable KeyUtils::createKeyCodeStringTable()
{
    const wxString left(wxUniChar(0x2190));
    const wxString up(wxUniChar(0x2191));
    const wxString right(wxUniChar(0x2192));
    const wxString down(wxUniChar(0x2193));

    keyCodeStringTable table;
    table[WXK_BACK] = "BACKSPACE";
    table[WXK_TAB] = "TAB";
    table[WXK_RETURN] = "ENTER";
    table[WXK_SPACE] = "SPACE";
    table[WXK_DELETE] = "DEL";
    table[WXK_LEFT] = left;
    table[WXK_UP] = up;
    table[WXK_RIGHT] = right;
    table[WXK_DOWN] = down;
    for (int digit = 0; digit <= 9; ++digit) {
        table[WXK_NUMPAD0 + digit] = wxString::Format("NUM %d", digit);
    }
    table[WXK_MULTIPLY] = "*";
    table[WXK_ADD] = "+";
    table[WXK_SUBTRACT] = "-";
    table[WXK_DIVIDE] = "/";
    for (int number = 1; number <= 24; ++number) {
        // The function key codes are consecutive: number 1 gives WXK_F1 itself, number 12 gives
        // WXK_F1 + 11, named "F12".
        table[WXK_F1 + number - 1] = wxString::Format("F%d", number);
    }
    table[WXK_NUMPAD_TAB] = "NUM TAB";
    table[WXK_NUMPAD_ENTER] = "NUM ENTER";
    table[WXK_NUMPAD_LEFT] = "NUM " + left;
    table[WXK_NUMPAD_UP] = "NUM " + up;
    table[WXK_NUMPAD_RIGHT] = "NUM " + right;
    table[WXK_NUMPAD_DOWN] = "NUM " + down;
    table[WXK_NUMPAD_MULTIPLY] = "NUM *";
    table[WXK_NUMPAD_ADD] = "NUM +";
    table[WXK_NUMPAD_SUBTRACT] = "NUM -";
    table[WXK_NUMPAD_DIVIDE] = "NUM /";
    return table;
}

wxString KeyUtils::keyCodeToString(int keyCode)
{
    const keyCodeStringTable& table = keyStringTable();
    const auto it = table.find(keyCode);
    if (it != table.end()) {
        return it->second;
    }
    // The table was searched first, so 32 has already given "SPACE" and 127, which is WXK_DELETE,
    // "DEL"; code 65 gets here and gives "A".
    if (keyCode >= 32 && keyCode <= 127) {
        return wxString(wxUniChar(keyCode));
    }
    return {};
}

wxString KeyUtils::keyCodeToString(int keyCode, bool ctrl, bool shift, bool alt, wxString& prefix)
{
    prefix.clear();
    if (ctrl) {
        prefix += "CTRL+";
    }
    if (shift) {
        prefix += "SHIFT+";
    }
    if (alt) {
        prefix += "ALT+";
    }
    // With ctrl and shift set, code 65 stores "CTRL+SHIFT+" and returns "CTRL+SHIFT+A"; a code
    // without a name returns the bare prefix.
    return prefix + keyCodeToString(keyCode);
}
