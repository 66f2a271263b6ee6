#pragma once

#include "settings/PreferenceObserver.h"
#include "utils/GlobalEventCatcher.h"

#include <memory>

class Editor;
class HeldSeek;
class HeldSeekKeys;
class MediaPlayer;
class MprisService;
class wxKeyEvent;
class wxTopLevelWindow;

/// The player actions of the hotkeys and media keys.
enum class HotkeyPlayerAction : int {
    PLAY = 0,
    PAUSE = 1,
    PLAY_PAUSE = 2,
    PLAY_ON_POS = 3,
    FORWARD = 4,
    REWIND = 5,
    STOP = 6,
    FORWARD_INTERVAL = 7,
    REWIND_INTERVAL = 8
};

/// Turns the player hotkeys (inside the program, system-wide while "MEDIA_GLOBAL_HOTKEYS" is
/// on), the desktop's media keys (MPRIS) and the keyboard's seek media keys (system-wide too, so
/// only while "MEDIA_GLOBAL_HOTKEYS" is on), which seek again and again while held, into actions on
/// the active media player. A key with no active player goes on to the focused control. Created
/// once by the main window; lives until the process ends. Main thread only (media commands are
/// queued onto it).
class HotkeyPlayerController : public GlobalEventCatcher, public PreferenceObserver {
public:
    /// The instance, made on the first call for `window`; later calls ignore the argument.
    static HotkeyPlayerController* getInstance(wxTopLevelWindow* window);
    /// The instance when made, else null.
    static HotkeyPlayerController* getExisting();
    explicit HotkeyPlayerController(wxTopLevelWindow* window);
    ~HotkeyPlayerController() override;
    HotkeyPlayerController(const HotkeyPlayerController&) = delete;
    HotkeyPlayerController& operator=(const HotkeyPlayerController&) = delete;

    bool handleEvent(wxEvent& event) override;
    void onPreferenceEvent(wxString key, PreferenceEventType type) override;
    void onGlobalHotkey(wxKeyEvent& event);

    /// Performs `action` on `player` (the active one when null). False, doing nothing, without a
    /// player, for an unknown action, and for PLAY_ON_POS without an active editor.
    bool applyAction(HotkeyPlayerAction action, MediaPlayer* player);
    /// `applyAction` on the active player in a later turn of the main loop.
    void handleMediaKeyAction(HotkeyPlayerAction action);
    /// Plays from the caret of `editor` (see `PlayStart`).
    void playOnCurrentTextPosition(MediaPlayer* player, Editor* editor);
    void defineGlobalHotkeys();
    void undefineGlobalHotkeys();
    bool areGlobalHotkeysDefined() const { return m_globalHotkeysDefined; }
    /// The desktop's media-key service; null when none was started.
    MprisService* getMediaKeyService() const { return m_mpris.get(); }
    /// The repetition of a held seek media key, driven by the seek keys' platform layer.
    HeldSeek* getHeldSeek() const { return m_heldSeek.get(); }
    /// The seek media keys of the keyboard, grabbed while the system-wide player keys are on;
    /// null while they are off and where the platform layer cannot watch them.
    HeldSeekKeys* getHeldSeekKeys() const { return m_seekKeys.get(); }

private:
    void openSeekKeys();
    void closeSeekKeys();

    wxTopLevelWindow* m_window;
    bool m_globalHotkeysDefined = false;
    std::unique_ptr<MprisService> m_mpris;
    std::unique_ptr<HeldSeek> m_heldSeek;
    std::unique_ptr<HeldSeekKeys> m_seekKeys;
};

extern "C" {
/// Runs the action of a media command code (0 play, 1 pause, 2 play/pause, 3 forward, 4 rewind,
/// 5 stop, 6 forward by the interval, 7 back by it) on the active player, queued onto the main
/// loop while the application object exists. Nothing for a null controller or another code.
void HotkeyPlayerControllerHandleMediaAction(HotkeyPlayerController* controller, unsigned code);
/// "MEDIA_SEEK_REPEAT_MILLIS" limited to 20 .. 500, in seconds.
double HotkeyPlayerControllerGetMediaSeekRepeatIntervalSeconds(HotkeyPlayerController* controller);
}
