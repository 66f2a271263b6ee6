#pragma once

#include <wx/string.h>

#include <functional>
#include <set>

class HotkeyManager;

/// One key event of a capture: the GUI library's key code and the modifiers held. On Linux the
/// Ctrl key is both the command modifier and the Control key proper; Alt is the option modifier
/// and the Super key the meta modifier.
struct KeyChord {
    int keyCode = 0;
    bool control = false;
    bool shift = false;
    bool alt = false;
    bool meta = false;
};

/// What the key control does with a key event while it captures a hotkey.
enum class KeyCaptureReaction {
    /// Consume the event and keep capturing.
    CONSUME,
    /// Let the event go on and keep capturing (Tab: the focus change ends the capture).
    PASS,
    /// End the capture without a change and let the event go on (Escape).
    CANCEL,
    /// Take the key from the hotkey, end the capture and let the event go on (Backspace, Delete).
    CLEAR,
    /// End the capture, assign the chord (`KeyCapture::commit`) and consume the event.
    COMMIT,
};

/// The outcome of assigning a captured chord to a hotkey.
enum class KeyCommitResult {
    /// The hotkey already has the chord.
    UNCHANGED,
    /// The chord may not be a hotkey; the user was told.
    INVALID,
    /// A fixed hotkey has the chord; the user was told.
    TAKEN_BY_FIXED,
    /// Another hotkey has the chord and the user kept it there.
    MOVE_DECLINED,
    /// Another hotkey had the chord; it lost it and this hotkey has it now.
    MOVED,
    /// The hotkey has the chord now.
    STORED,
};

/// The state and rules of capturing one hotkey's key combination, without windows: which key
/// events end the capture, which chords are valid, the key string of a chord and assigning it to
/// the hotkey with the conflict check. The key control feeds it the key events of its capture.
class KeyCapture {
public:
    /// The user-facing side of `commit`: a message, and a yes/no question (true: Yes).
    struct Ui {
        std::function<void(const wxString&)> notify;
        std::function<bool(const wxString&)> askIfYes;
    };

    /// Key codes valid without a modifier (besides F1 to F12).
    void addAllowedKeyCode(int keyCode) { m_allowedKeyCodes.insert(keyCode); }
    const std::set<int>& getAllowedKeyCodes() const { return m_allowedKeyCodes; }

    void start();
    void end();
    bool isActive() const { return m_active; }
    bool isKeyDownSeen() const { return m_keyDownSeen; }

    /// The reaction to a key-down (`keyDown`) or key-up event of the running capture; CONSUME
    /// when none runs. A key-up before the capture's first key-down (the release of the key that
    /// started it) and the release of a modifier on its own are consumed without effect. Ends
    /// the capture for CANCEL, CLEAR and COMMIT.
    KeyCaptureReaction onKey(bool keyDown, const KeyChord& chord);

    /// Whether the chord may be a hotkey: with Ctrl, Alt or Super always; with Shift alone or no
    /// modifier only for an allowed key code or F1 to F12.
    bool isValid(const KeyChord& chord) const;

    /// The key string of a chord: "CTRL+", "SHIFT+", "ALT+" as held, then the key code.
    static wxString keyStringOf(const KeyChord& chord);

    /// Assigns `chord` to the hotkey `id`: nothing when it has it already; a message
    /// ("HOTKEY_UNAVAILABLE") for an invalid chord or one that a fixed hotkey has; the move
    /// question ("HOTKEY_USED", "HOTKEY_MOVE_QUESTION") when another hotkey has it, whose key
    /// is cleared first on Yes. Every change is written by the hotkey table at once.
    KeyCommitResult commit(HotkeyManager& hotkeys, const wxString& id, const KeyChord& chord,
                           const Ui& ui) const;

private:
    bool m_active = false;
    bool m_keyDownSeen = false;
    std::set<int> m_allowedKeyCodes;
};
