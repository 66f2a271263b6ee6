#pragma once

#include "gui/prefctrls/KeyCapture.h"
#include "gui/prefctrls/PrefCtrl.h"
#include "settings/PreferenceObserver.h"
#include "utils/GlobalEventCatcher.h"

class Q7Button;
class wxCommandEvent;
class wxFocusEvent;
class wxKeyEvent;

/// A preference control that assigns a key combination to one configurable hotkey. The right
/// cell is a toggle button showing the hotkey's readable key; pressing it starts a capture, in
/// which the control takes every key event of the application ahead of normal dispatch and the
/// next combination pressed and released becomes the hotkey (after the validity and conflict
/// checks of `KeyCapture`). Escape cancels, Backspace or Delete remove the key, leaving the
/// control ends the capture. The control reads and writes key strings through the
/// `HotkeyManager` instance, which writes "hotkeys.pref" at once, and follows every change of
/// its hotkey there. Main thread only.
class KeyPrefCtrl : public PrefCtrl, public GlobalEventCatcher, public PreferenceObserver {
public:
    /// The window id of every key control.
    static constexpr int WINDOW_ID = 227;

    /// `label` describes the action; `hotkeyId` names the hotkey.
    KeyPrefCtrl(wxWindow* parent, const wxString& label, const wxString& hotkeyId);
    /// Withdraws the observer registration from the hotkey table, so that no change of the
    /// hotkey reaches a destroyed control.
    ~KeyPrefCtrl() override;

    /// A key code that is valid without a modifier for this hotkey.
    void addAllowedKeyCode(int keyCode);
    bool isValidHotkey(const wxKeyEvent& event) const;
    /// Ends a running capture; nothing when none runs.
    void deactivate();
    bool isActive() const { return m_capture.isActive(); }

    wxWindow* getFocusObject() override;
    Q7Button* getKeyButton() const { return m_keyButton; }

    bool handleEvent(wxEvent& event) override;
    void onPreferenceEvent(wxString key, PreferenceEventType type) override;

    /// The chord of a key event under the Linux modifier rules (Super counts as meta).
    static KeyChord chordOf(const wxKeyEvent& event);

private:
    void onKeyField(wxCommandEvent& event);
    void onKeyFieldKillFocus(wxFocusEvent& event);
    void activate();
    /// Withdraws the catchers and unselects the button once the capture state has ended.
    void stopCapture();
    void commit(const KeyChord& chord);

    Q7Button* m_keyButton = nullptr;
    KeyCapture m_capture;
    wxString m_labelText;
};
