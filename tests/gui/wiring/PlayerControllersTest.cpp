/*
 * Checks the rules for several players and for the input that drives them: one player is active at
 * a time, the start for a caret is worked out from the timestamps around it, and hotkeys and media
 * command codes go to the active player. Which player that is, the synchronisation singleton
 * knows, so a test activates one before it sends input. Command codes are queued and need the
 * event loop; a hotkey acts at once.
 */
#include "PlayerWiringTestSupport.h"

#include "commands/CommandRegistry.h"
#include "gui/wiring/EditorActionPauseController.h"
#include "gui/wiring/HotkeyPlayerController.h"
#include "gui/wiring/PlaybackEditorController.h"
#include "media/PlayStart.h"
#include "settings/HotkeyManager.h"
#include "support/EventWaits.h"
#include "utils/Definitions.h"

namespace {

using namespace wiringtest;

TEST_F(PlayerWiringTest, ActivatingASecondPlayerDeactivatesAndPausesTheFirst)
{
    FakePlayer* firstFake = nullptr;
    FakePlayer* secondFake = nullptr;
    MediaPlayer* first = player(firstFake);
    MediaPlayer* second = player(secondFake);
    PlayerSyncController& sync = PlayerSyncController::getInstance();
    first->setActive(true);
    EXPECT_EQ(sync.getActiveMediaPlayer(), first);
    // Forgets calls made while the first player was activated, so the one pause below comes from
    // activating the second.
    firstFake->calls.clear();
    second->setActive(true);
    EXPECT_EQ(sync.getActiveMediaPlayer(), second);
    EXPECT_FALSE(first->isActive());
    EXPECT_EQ(firstFake->count("pause"), 1);

    // A player that goes away leaves no active player behind.
    second->Destroy();
    testsupport::waitForInputHandled();
    EXPECT_FALSE(sync.getActiveMediaPlayer().has_value());
    EXPECT_EQ(std::count(sync.getPlayers().begin(), sync.getPlayers().end(), second), 0);
}

TEST_F(PlayerWiringTest, PlayStartInterpolatesByWordsBetweenTimestamps)
{
    // Timestamps after "c" (position 5, 10 s) and after "g" (position 13, 20 s).
    auto text = recordedText(L"Words", L"a b c d e f g h i");
    text->insertTimestamp(5, 10000);
    text->insertTimestamp(13, 20000);
    struct Case {
        const char* name;
        int caret;
        long start;
    };
    // Caret 8 has one of the four words d, e, f, g before it: 10000 + 10000 / 4 = 12500. Behind
    // the last timestamp there is no later one to measure towards, and the start is 0, not 20000.
    const Case cases[] = {
        {"before the first timestamp", 2, 3333},  // one of three words from 0 to 10 s
        {"directly behind a timestamp", 6, 10000},
        {"between the timestamps", 8, 12500},
        {"after the last timestamp", 14, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayStart::fromCaret(*text, c.caret), c.start);
    }
}

/// A key-down event for a key string of the hotkey table ("CTRL+SHIFT+80").
wxKeyEvent keyFor(const wxString& keyString)
{
    // "CTRL+SHIFT+80" sets the control and shift flags, and the decimal number after the last plus
    // sign becomes key code 80.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.SetControlDown(keyString.Contains("CTRL+"));
    key.SetShiftDown(keyString.Contains("SHIFT+"));
    key.SetAltDown(keyString.Contains("ALT+"));
    long code = 0;
    keyString.AfterLast('+').ToLong(&code);
    key.m_keyCode = static_cast<int>(code);
    return key;
}

TEST_F(PlayerWiringTest, HotkeysNeedAnActivePlayerElseTheKeyGoesOn)
{
    controlstest::useDefaultHotkeys();
    mainPrefs->ChangePref(PREFID_MEDIA_GLOBAL_HOTKEYS, false);
    HotkeyPlayerController controller(nullptr);
    const wxString keyString = HotkeyManager::getInstance()->getHotkey(KEYID_PLAY_PAUSE);
    ASSERT_FALSE(keyString.empty());
    wxKeyEvent key = keyFor(keyString);
    // handleEvent returns true when the key is to go on to others and false when it was used.
    EXPECT_TRUE(controller.handleEvent(key)) << "no active player: the key goes on";

    FakePlayer* fake = nullptr;
    MediaPlayer* active = player(fake);
    active->setData(Q7MediaPlayerData(recordedText(L"Song", L"la"), 0, false, PlaybackRange()));
    fake->report(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::LOADED));
    active->setActive(true);
    fake->calls.clear();
    EXPECT_FALSE(controller.handleEvent(key)) << "consumed";
    EXPECT_EQ(fake->count("play"), 1);

    // The static play key behaves like the play key.
    const wxString staticKey = HotkeyManager::getInstance()->getHotkey(KEYID_PLAY_STATIC);
    if (!staticKey.empty()) {
        fake->calls.clear();
        wxKeyEvent play = keyFor(staticKey);
        EXPECT_FALSE(controller.handleEvent(play));
        EXPECT_EQ(fake->count("play"), 1);
    }
}

TEST_F(PlayerWiringTest, MediaCommandCodesAndTheRepeatInterval)
{
    mainPrefs->ChangePref(PREFID_MEDIA_GLOBAL_HOTKEYS, false);
    HotkeyPlayerController controller(nullptr);
    FakePlayer* fake = nullptr;
    MediaPlayer* active = player(fake);
    active->setData(Q7MediaPlayerData(recordedText(L"Song", L"la"), 0, false, PlaybackRange()));
    fake->report(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::LOADED));
    fake->length = 100000;
    active->setActive(true);
    struct Case {
        unsigned code;
        const char* call;
    };
    // Code 9 stands for one that maps to no action: nothing may reach the engine even after the
    // queue has run.
    const Case cases[] = {{1, "pause"}, {2, "play"}, {5, "stop"}, {9, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        fake->calls.clear();
        HotkeyPlayerControllerHandleMediaAction(&controller, c.code);
        EXPECT_TRUE(fake->calls.empty()) << "queued, not run at once";
        testsupport::waitForInputHandled();
        if (c.call != nullptr) {
            EXPECT_EQ(fake->count(c.call), 1);
        } else {
            EXPECT_TRUE(fake->calls.empty());
        }
    }
    // Passes if it returns: a null controller is ignored, even with a code that otherwise plays.
    HotkeyPlayerControllerHandleMediaAction(nullptr, 2);

    struct Interval {
        long pref;
        double seconds;
    };
    // The setting in milliseconds is held between 20 and 500 and given in seconds: 5 becomes 0.02,
    // 80 passes as 0.08, 2000 becomes 0.5. No controller is needed, as the setting alone decides.
    for (const Interval& i : {Interval{5, 0.02}, Interval{80, 0.08}, Interval{2000, 0.5}}) {
        mainPrefs->ChangePref(PREFID_MEDIA_SEEK_REPEAT_MILLIS, i.pref);
        EXPECT_DOUBLE_EQ(HotkeyPlayerControllerGetMediaSeekRepeatIntervalSeconds(nullptr),
                         i.seconds);
    }
}

}  // namespace
