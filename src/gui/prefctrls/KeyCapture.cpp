/*
 * Decides, without any window, what a key event means during a hotkey capture and how the captured
 * chord is assigned. After start, onKey judges the events until one cancels, clears or commits. It
 * changes only the two flags, so the caller has to carry out the reaction, calling commit for
 * COMMIT. Both callbacks in Ui must be set, because commit calls them without a test.
 */
#include "gui/prefctrls/KeyCapture.h"

#include "settings/HotkeyManager.h"
#include "settings/KeyUtils.h"
#include "settings/PreferenceManager.h"

#include <wx/defs.h>

void KeyCapture::start()
{
    m_active = true;
    m_keyDownSeen = false;
}

void KeyCapture::end()
{
    m_active = false;
    m_keyDownSeen = false;
}

KeyCaptureReaction KeyCapture::onKey(bool keyDown, const KeyChord& chord)
{
    if (!m_active) {
        return KeyCaptureReaction::CONSUME;
    }
    if (keyDown) {
        m_keyDownSeen = true;
    } else if (!m_keyDownSeen) {
        return KeyCaptureReaction::CONSUME;
    }
    switch (chord.keyCode) {
    case WXK_TAB:
        return KeyCaptureReaction::PASS;
    case WXK_ESCAPE:
        end();
        return KeyCaptureReaction::CANCEL;
    case WXK_DELETE:
    case WXK_BACK:
        // With Ctrl or Alt the key is an ordinary part of a combination.
        if (!chord.control && !chord.alt) {
            end();
            return KeyCaptureReaction::CLEAR;
        }
        break;
    default:
        break;
    }
    // A chord is taken on release, with the modifiers still held then. Ctrl down and A down are
    // consumed, and A up with Ctrl held commits Ctrl+A. A key without a name keeps the capture
    // running.
    if (keyDown || KeyUtils::keyCodeToString(chord.keyCode).empty()) {
        return KeyCaptureReaction::CONSUME;
    }
    end();
    return KeyCaptureReaction::COMMIT;
}

bool KeyCapture::isValid(const KeyChord& chord) const
{
    if (chord.control || chord.alt || chord.meta) {
        return true;
    }
    // Shift does not count as a modifier here: Shift+F5 passes by the range, Shift+A only if 65
    // was added.
    return m_allowedKeyCodes.count(chord.keyCode) > 0 ||
           (chord.keyCode >= WXK_F1 && chord.keyCode <= WXK_F12);
}

wxString KeyCapture::keyStringOf(const KeyChord& chord)
{
    wxString prefix;
    // Called only for the prefix, which comes back in the last argument. Ctrl+Shift+A becomes
    // "CTRL+SHIFT+65".
    KeyUtils::keyCodeToString(chord.keyCode, chord.control, chord.shift, chord.alt, prefix);
    return prefix + wxString::Format("%d", chord.keyCode);
}

KeyCommitResult KeyCapture::commit(HotkeyManager& hotkeys, const wxString& id,
                                   const KeyChord& chord, const Ui& ui) const
{
    const wxString keyString = keyStringOf(chord);
    const wxString usedBy = hotkeys.getLabelForKeyString(keyString);
    // Tested before the other checks, so that entering the present key again is not reported as a
    // conflict with itself.
    if (keyString == hotkeys.getHotkey(id)) {
        return KeyCommitResult::UNCHANGED;
    }
    if (!isValid(chord)) {
        ui.notify(languageString("HOTKEY_UNAVAILABLE"));
        return KeyCommitResult::INVALID;
    }
    if (!usedBy.empty()) {
        const wxString other = hotkeys.getKeyId(keyString);
        if (hotkeys.isStaticHotkey(other)) {
            ui.notify(languageString("HOTKEY_UNAVAILABLE"));
            return KeyCommitResult::TAKEN_BY_FIXED;
        }
        const wxString question =
            wxString::Format(languageString("HOTKEY_USED"), HotkeyManager::labelOf(keyString),
                             usedBy.wc_str()) +
            "\n" + languageString("HOTKEY_MOVE_QUESTION");
        if (!ui.askIfYes(question)) {
            return KeyCommitResult::MOVE_DECLINED;
        }
        // Clearing the other hotkey first avoids a moment in which two hotkeys hold the same key
        // string.
        hotkeys.setHotkey(other, wxString());
        hotkeys.setHotkey(id, keyString);
        return KeyCommitResult::MOVED;
    }
    hotkeys.setHotkey(id, keyString);
    return KeyCommitResult::STORED;
}
