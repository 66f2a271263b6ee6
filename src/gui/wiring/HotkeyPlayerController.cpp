/*
 * Three kinds of input end up in one place, `applyAction`, which runs a player command on a given
 * player or on the active one. Key events inside the program come through `handleEvent`,
 * system-wide keys through `onGlobalHotkey`, and numbered media commands through the C function at
 * the end, which queues them. `m_globalHotkeysDefined` remembers whether the system-wide keys are
 * wanted; the preference switches it, while a suspension only closes and reopens the seek keys.
 * The held-seek object has to exist before the seek keys open and has to outlive them.
 */
#include "gui/wiring/HotkeyPlayerController.h"

#include "data/Text.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/EditorSyncController.h"
#include "gui/filedialogs/Files.h"
#include "gui/hotkeys/GlobalHotkeys.h"
#include "gui/hotkeys/HeldSeekKeys.h"
#include "gui/player/MediaPlayer.h"
#include "gui/wiring/PlayerSyncController.h"
#include "media/HeldSeek.h"
#include "media/MprisService.h"
#include "media/PlayStart.h"
#include "settings/HotkeyManager.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/GlobalEventManager.h"

#include <wx/app.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <vector>

namespace {

HotkeyPlayerController* g_instance = nullptr;

// Defining and undefining both read this one list, so what was registered is also what gets
// released. An id added here needs a branch in `onGlobalHotkey` too, or its key does nothing.
const std::vector<wxString>& globalIds()
{
    static const std::vector<wxString> ids = {KEYID_PLAY,    KEYID_PLAY_PAUSE, KEYID_PLAY_ON_POS,
                                              KEYID_FORWARD, KEYID_REWIND,     KEYID_STOP};
    return ids;
}

MediaPlayer* activePlayer()
{
    // No active player is an empty optional; it becomes null here so that callers have one test to
    // make.
    return PlayerSyncController::getInstance().getActiveMediaPlayer().value_or(nullptr);
}

Editor* activeEditor()
{
    return EditorSyncController::getInstance().getActiveEditor();
}

}  // namespace

HotkeyPlayerController* HotkeyPlayerController::getInstance(wxTopLevelWindow* window)
{
    static HotkeyPlayerController* instance = new HotkeyPlayerController(window);
    return instance;
}

HotkeyPlayerController* HotkeyPlayerController::getExisting()
{
    return g_instance;
}

HotkeyPlayerController::HotkeyPlayerController(wxTopLevelWindow* window) : m_window(window)
{
    // Set first, so that `getExisting` already answers while the rest of the constructor runs.
    // `getInstance` must not be called from there, as its static is still being initialised.
    g_instance = this;
    GlobalEventManager::registerCatcher(this, wxEVT_KEY_DOWN, false);
    if (m_window != nullptr) {
        m_window->Bind(Q7_EVT_HOTKEY, &HotkeyPlayerController::onGlobalHotkey, this);
    }
    // Made before the listener and the preference check below, because opening and closing the
    // seek keys use `m_heldSeek` without a null test.
    m_heldSeek = std::make_unique<HeldSeek>(
        [this](unsigned code) { HotkeyPlayerControllerHandleMediaAction(this, code); },
        [this] { return HotkeyPlayerControllerGetMediaSeekRepeatIntervalSeconds(this); });
    // While the preferences take every key for their capture fields, the seek keys go back to
    // the desktop with the other system-wide keys.
    HotkeyManager::getInstance()->setSuspensionListener(this, [this](bool suspended) {
        if (suspended) {
            closeSeekKeys();
        } else if (m_globalHotkeysDefined) {
            // A suspension leaves the flag alone, so its end reopens the keys only if they were
            // wanted all along or were switched on meanwhile.
            openSeekKeys();
        }
    });
    if (mainPrefs != nullptr) {
        mainPrefs->registerObserver(this, PREFID_MEDIA_GLOBAL_HOTKEYS);
        // The value at start-up is applied by hand; later changes arrive through
        // `onPreferenceEvent`.
        if (mainPrefs->GetPrefBool(PREFID_MEDIA_GLOBAL_HOTKEYS)) {
            defineGlobalHotkeys();
        }
    }
    m_mpris = std::make_unique<MprisService>();
    m_mpris->start([this](unsigned code) { HotkeyPlayerControllerHandleMediaAction(this, code); });
}

HotkeyPlayerController::~HotkeyPlayerController()
{
    // The listener goes first, so that no suspension change can reopen the keys during the
    // teardown. `undefineGlobalHotkeys` still ends the held seeks and so must run before
    // `m_heldSeek` is reset; the seek keys go before it as well, since their callback uses it.
    HotkeyManager::getInstance()->removeSuspensionListener(this);
    undefineGlobalHotkeys();
    m_mpris.reset();
    m_seekKeys.reset();
    m_heldSeek.reset();
    if (mainPrefs != nullptr) {
        mainPrefs->deregisterObserver(this);
    }
    if (m_window != nullptr) {
        m_window->Unbind(Q7_EVT_HOTKEY, &HotkeyPlayerController::onGlobalHotkey, this);
    }
    GlobalEventManager::deregisterCatcher(this);
    // The constructor is public, so a later instance may have taken the pointer over; only the own
    // entry is cleared.
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

// True lets the event travel on, false consumes it. A matched key is consumed only if
// `applyAction` did something, so play-on-position without an active editor still reaches the
// focused control.
bool HotkeyPlayerController::handleEvent(wxEvent& event)
{
    if (event.GetEventType() != wxEVT_KEY_DOWN) {
        return true;
    }
    const wxKeyEvent key(static_cast<wxKeyEvent&>(event));
    HotkeyManager* hotkeys = HotkeyManager::getInstance();
    auto is = [&](const wxString& id) { return hotkeys->isHotkeyEvent(key, id); };
    std::optional<HotkeyPlayerAction> action;
    // The order decides when two ids share a key: with the same key on play/pause and on play,
    // play/pause wins.
    if (is(KEYID_PLAY_PAUSE) || is(KEYID_PLAY_PAUSE_STATIC)) {
        action = HotkeyPlayerAction::PLAY_PAUSE;
    } else if (is(KEYID_PLAY) || is(KEYID_PLAY_STATIC)) {
        action = HotkeyPlayerAction::PLAY;
    } else if (is(KEYID_PLAY_ON_POS)) {
        action = HotkeyPlayerAction::PLAY_ON_POS;
    } else if (is(KEYID_FORWARD)) {
        action = HotkeyPlayerAction::FORWARD;
    } else if (is(KEYID_REWIND)) {
        action = HotkeyPlayerAction::REWIND;
    } else if (is(KEYID_STOP)) {
        action = HotkeyPlayerAction::STOP;
    }
    return !(action && applyAction(*action, nullptr));
}

void HotkeyPlayerController::onGlobalHotkey(wxKeyEvent& event)
{
    const wxString id = HotkeyManager::getInstance()->getKeyIdFromHotkeyId(event.GetId());
    if (id == KEYID_PLAY) {
        applyAction(HotkeyPlayerAction::PLAY, nullptr);
    } else if (id == KEYID_PLAY_PAUSE) {
        applyAction(HotkeyPlayerAction::PLAY_PAUSE, nullptr);
    } else if (id == KEYID_PLAY_ON_POS) {
        applyAction(HotkeyPlayerAction::PLAY_ON_POS, nullptr);
    } else if (id == KEYID_FORWARD) {
        applyAction(HotkeyPlayerAction::FORWARD, nullptr);
    } else if (id == KEYID_REWIND) {
        applyAction(HotkeyPlayerAction::REWIND, nullptr);
    } else if (id == KEYID_STOP) {
        applyAction(HotkeyPlayerAction::STOP, nullptr);
    }
}

bool HotkeyPlayerController::applyAction(HotkeyPlayerAction action, MediaPlayer* player)
{
    MediaPlayer* target = player != nullptr ? player : activePlayer();
    if (target == nullptr) {
        return false;
    }
    switch (action) {
    case HotkeyPlayerAction::PLAY:
        // Playing steps back by the preferred interval first, so the last words before a stop are
        // heard again. `PLAY_PAUSE` leaves that to the player.
        target->rewindPrefInterval();
        target->play();
        return true;
    case HotkeyPlayerAction::PAUSE:
        target->pause();
        return true;
    case HotkeyPlayerAction::PLAY_PAUSE:
        target->playPause();
        return true;
    case HotkeyPlayerAction::PLAY_ON_POS: {
        Editor* editor = activeEditor();
        if (editor == nullptr) {
            return false;
        }
        // Counts as done even if the method below returns early, so the key is consumed although
        // nothing may start.
        playOnCurrentTextPosition(target, editor);
        return true;
    }
    case HotkeyPlayerAction::FORWARD:
        target->forwardAccelerating();
        return true;
    case HotkeyPlayerAction::REWIND:
        target->rewindAccelerating();
        return true;
    case HotkeyPlayerAction::STOP:
        target->stop();
        return true;
    case HotkeyPlayerAction::FORWARD_INTERVAL:
        target->forwardPrefInterval();
        return true;
    case HotkeyPlayerAction::REWIND_INTERVAL:
        target->rewindPrefInterval();
        return true;
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return false;
}

void HotkeyPlayerController::handleMediaKeyAction(HotkeyPlayerAction action)
{
    if (wxTheApp != nullptr) {
        // The queued call captures `this`, so the controller must still exist when the main loop
        // runs it. The active player is looked up then, not now.
        wxTheApp->CallAfter([this, action] { applyAction(action, nullptr); });
    } else {
        applyAction(action, nullptr);
    }
}

void HotkeyPlayerController::playOnCurrentTextPosition(MediaPlayer* player, Editor* editor)
{
    // Pausing comes before the checks: without a caret block, a playable text or its media, the
    // player stays paused.
    player->pause();
    if (editor == nullptr) {
        return;
    }
    Block* block = editor->getBlockWithCaret();
    if (block == nullptr) {
        return;
    }
    const std::shared_ptr<Document> document = block->getDocument();
    auto text = std::dynamic_pointer_cast<Text>(document);
    if (!document || !document->allowsPlayback() || !text) {
        return;
    }
    // This may put a question to the user; a refusal ends the attempt before any new data reaches
    // the player.
    if (!Files::checkAndAskForMedia(Q7DialogBase::resolveDialogParent(editor), text)) {
        return;
    }
    const long start = PlayStart::fromCaret(*text, block->getCaretPos());
    player->setData(Q7MediaPlayerData(text, start, true, PlaybackRange()));
}

void HotkeyPlayerController::defineGlobalHotkeys()
{
    if (m_globalHotkeysDefined) {
        return;
    }
    // Set before the platform checks and kept even if registration fails. It records the wish, so
    // `undefineGlobalHotkeys` still closes the seek keys later.
    m_globalHotkeysDefined = true;
    // During a suspension the seek keys stay closed; the listener opens them when it ends.
    if (!HotkeyManager::getInstance()->areGlobalHotkeysSuspended()) {
        openSeekKeys();
    }
    // Where the platform cannot grab keys (Wayland) nothing is registered and nothing shown.
    if (m_window == nullptr || !HotkeyManager::supportsGlobalHotkeys()) {
        return;
    }
    if (!HotkeyManager::getInstance()->defineGlobalHotkeys(m_window, globalIds())) {
        MessageDlg::notify(
            m_window, languageStringOrKey("GLOBAL_HOTKEY_PLAYER_REGISTRATION_FAILED"), wxString());
    }
}

void HotkeyPlayerController::openSeekKeys()
{
    if (m_seekKeys) {
        return;
    }
    // The seek media keys are taken from every other program while they are grabbed: only
    // while the system-wide player keys are on.
    m_seekKeys = HeldSeekKeys::open([this](bool forward, bool down) {
        if (down) {
            m_heldSeek->begin(forward);
        } else {
            m_heldSeek->end(forward);
        }
    });
}

void HotkeyPlayerController::closeSeekKeys()
{
    // The grab ends first, so no further press can start a seek. A key still held can no longer
    // report its release, so both directions are ended by hand.
    m_seekKeys.reset();
    m_heldSeek->end(true);
    m_heldSeek->end(false);
}

void HotkeyPlayerController::undefineGlobalHotkeys()
{
    if (!m_globalHotkeysDefined) {
        return;
    }
    m_globalHotkeysDefined = false;
    closeSeekKeys();
    if (HotkeyManager::supportsGlobalHotkeys()) {
        HotkeyManager::getInstance()->undefineGlobalHotkeys(globalIds());
    }
}

void HotkeyPlayerController::onPreferenceEvent(wxString key, PreferenceEventType)
{
    if (key != PREFID_MEDIA_GLOBAL_HOTKEYS || mainPrefs == nullptr) {
        return;
    }
    // Both calls return at once if the state already fits, so a repeated event changes nothing.
    if (mainPrefs->GetPrefBool(PREFID_MEDIA_GLOBAL_HOTKEYS)) {
        defineGlobalHotkeys();
    } else {
        undefineGlobalHotkeys();
    }
}

extern "C" void HotkeyPlayerControllerHandleMediaAction(HotkeyPlayerController* controller,
                                                        unsigned code)
{
    // The position in this table is the media code, which is not the enum value: `PLAY_ON_POS` has
    // no code, so code 3 gives `FORWARD` (4) and code 6 gives `FORWARD_INTERVAL` (7). Code 8 is
    // past the end and is ignored.
    static constexpr HotkeyPlayerAction actions[] = {HotkeyPlayerAction::PLAY,
                                                     HotkeyPlayerAction::PAUSE,
                                                     HotkeyPlayerAction::PLAY_PAUSE,
                                                     HotkeyPlayerAction::FORWARD,
                                                     HotkeyPlayerAction::REWIND,
                                                     HotkeyPlayerAction::STOP,
                                                     HotkeyPlayerAction::FORWARD_INTERVAL,
                                                     HotkeyPlayerAction::REWIND_INTERVAL};
    if (controller == nullptr || code >= std::size(actions)) {
        return;
    }
    controller->handleMediaKeyAction(actions[code]);
}

extern "C" double HotkeyPlayerControllerGetMediaSeekRepeatIntervalSeconds(HotkeyPlayerController*)
{
    long ms = mainPrefs != nullptr && mainPrefs->keyExists(PREFID_MEDIA_SEEK_REPEAT_MILLIS)
                  ? mainPrefs->GetPrefLong(PREFID_MEDIA_SEEK_REPEAT_MILLIS)
                  : 80;
    // A stored 5 becomes 20 and returns 0.02, 2000 becomes 500 and returns 0.5; without a stored
    // value 80 gives 0.08. The controller argument is not used, so null is fine.
    ms = std::clamp(ms, 20L, 500L);
    return static_cast<double>(ms) / 1000.0;
}
