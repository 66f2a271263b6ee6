// The key-event forms of the hotkey queries of the settings library. They live here, with the
// window library, because even reading a key event's inline accessors refers to its type
// information once the undefined-behaviour sanitizer checks the dynamic type of the event; and
// the characters that the user's layout puts on the pressed key come from GDK's key map.
#include "settings/HotkeyManager.h"

#include <wx/event.h>

#include <gdk/gdk.h>

namespace {

/// The character of a key symbol; 0 for none.
char32_t characterOf(guint keyval)
{
    return keyval == 0 ? 0 : static_cast<char32_t>(gdk_keyval_to_unicode(keyval));
}

bool isLatinLetter(char32_t character)
{
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

/// Fills the characters of the layout into `key`: what the press typed (the key symbol of the
/// event, Shift and the layout group applied) and the two levels of the key in the group that
/// made that symbol. Events made by a program rather than the keyboard carry no key symbol and
/// keep their key code alone.
void addLayoutCharacters(const wxKeyEvent& event, KeyPress& key)
{
    const auto keyval = static_cast<guint>(event.GetRawKeyCode());
    const auto hardwareKey = static_cast<guint>(event.GetRawKeyFlags());
    key.typed = characterOf(keyval);
    GdkDisplay* display = gdk_display_get_default();
    if (keyval == 0 || hardwareKey == 0 || display == nullptr) {
        return;
    }
    GdkKeymapKey* entries = nullptr;
    guint* keyvals = nullptr;
    gint count = 0;
    if (!gdk_keymap_get_entries_for_keycode(gdk_keymap_get_for_display(display), hardwareKey,
                                            &entries, &keyvals, &count)) {
        return;
    }
    gint group = 0;
    for (gint i = 0; i < count; ++i) {
        if (keyvals[i] == keyval) {
            group = entries[i].group;
            break;
        }
    }
    for (gint i = 0; i < count; ++i) {
        if (entries[i].group == group && entries[i].level == 0) {
            key.unshifted = characterOf(keyvals[i]);
        } else if (entries[i].group == group && entries[i].level == 1) {
            key.shifted = characterOf(keyvals[i]);
        }
    }
    if (!isLatinLetter(key.unshifted)) {
        for (gint i = 0; i < count && key.latinLetter == 0; ++i) {
            const char32_t character = characterOf(keyvals[i]);
            if (entries[i].group != group && entries[i].level == 0 && isLatinLetter(character)) {
                key.latinLetter = character;
            }
        }
    }
    g_free(entries);
    g_free(keyvals);
}

KeyPress keyPressOf(const wxKeyEvent& event)
{
    KeyPress key;
    key.keyCode = event.GetKeyCode();
    key.control = event.ControlDown();
    key.rawControl = event.RawControlDown();
    key.shift = event.ShiftDown();
    key.alt = event.AltDown();
    // One key press is asked about many hotkeys by the windows it passes: its layout is read
    // once. Main thread only, as every key event.
    struct Remembered {
        long timestamp = -1;
        int keyCode = 0;
        wxUint32 keyval = 0;
        wxUint32 hardwareKey = 0;
        int modifiers = 0;
        KeyPress key;
    };
    static Remembered last;
    const bool same = last.timestamp == event.GetTimestamp() && last.keyCode == key.keyCode &&
                      last.keyval == event.GetRawKeyCode() &&
                      last.hardwareKey == event.GetRawKeyFlags() &&
                      last.modifiers == event.GetModifiers();
    if (!same) {
        addLayoutCharacters(event, key);
        last = {event.GetTimestamp(),   key.keyCode,          event.GetRawKeyCode(),
                event.GetRawKeyFlags(), event.GetModifiers(), key};
    }
    return last.key;
}

}  // namespace

bool HotkeyManager::isHotkeyEvent(const wxKeyEvent& event, const wxString& id) const
{
    return isHotkeyEvent(keyPressOf(event), id);
}

wxString HotkeyManager::getKeyId(const wxKeyEvent& event) const
{
    return getKeyId(keyPressOf(event));
}
