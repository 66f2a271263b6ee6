/*
 * Drives the player from outside its window in three ways and checks what reaches the fake engine:
 * MPRIS calls on a private bus, seek keys sent through an X display, and reports of a fake pedal.
 * The bus and key tests share a hotkey controller that acts on the active player, so a test loads
 * and activates one before it expects a call. Tests report the engine's state changes by hand. The
 * pedal tests go through singletons that keep raw pointers, which the fixture sets and takes back.
 */
#include "PlayerWiringTestSupport.h"

#include "gui/wiring/FootSwitchControllers.h"
#include "gui/wiring/FootSwitchInfoPage.h"
#include "gui/wiring/HotkeyPlayerController.h"
#include "media/FakeHid.h"
#include "media/HeldSeek.h"
#include "media/MprisService.h"
#include "media/NowPlaying.h"
#include "media/PrivateSessionBus.h"
#include "settings/HotkeyManager.h"
#include "support/EventWaits.h"
#include "utils/Definitions.h"

#include <gio/gio.h>

#include <X11/XF86keysym.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <vector>

namespace {

using namespace wiringtest;

/// q7's MPRIS object on a private session bus and the hotkey controller driving the active
/// player; a call waits in the main loop, so the queued player action has run when it returns.
class MediaKeysTest : public PlayerWiringTest {
protected:
    // The setting goes off before the controller exists, so it starts without taking the seek keys
    // from the display; tests that need them switch the setting on later. The bus is a member and
    // therefore up before this body makes the controller.
    MediaKeysTest()
    {
        mainPrefs->ChangePref(PREFID_MEDIA_GLOBAL_HOTKEYS, false);
        controller = std::make_unique<HotkeyPlayerController>(nullptr);
    }
    // Runs before the base destructor destroys the players and before the bus member goes, so the
    // controller ends while both still exist.
    ~MediaKeysTest() override { controller.reset(); }

    // The caller owns the reply and unrefs it. The wait after it matters because the reply can
    // arrive before the queued player action has run; without it a count of engine calls could be
    // read too early.
    GVariant* call(const char* interface, const char* method, GVariant* parameters)
    {
        GVariant* reply = bus.call(busName(), interface, method, parameters, pump);
        testsupport::waitForInputHandled();
        return reply;
    }
    std::string playerProperty(const char* name)
    {
        return bus.playerProperty(busName(), "org.mpris.MediaPlayer2.Player", name, pump);
    }
    std::string busName() const { return controller->getMediaKeyService()->getBusName(); }

    bustest::PrivateSessionBus bus;
    std::unique_ptr<HotkeyPlayerController> controller;
    // The service that answers lives in this same process, so waiting must keep the event loop
    // turning or no reply would come. The argument true makes a nested Yield return quietly
    // instead of asserting.
    std::function<void()> pump = [] { wxTheApp->Yield(true); };
};

TEST_F(MediaKeysTest, TheDesktopDrivesTheActivePlayerAndSeesItsStateAndTitle)
{
    ASSERT_NE(controller->getMediaKeyService(), nullptr);
    ASSERT_TRUE(controller->getMediaKeyService()->isRunning());
    FakePlayer* fake = nullptr;
    MediaPlayer* active = player(fake);
    active->setData(
        Q7MediaPlayerData(recordedText(L"Interview 7", L"la"), 0, false, PlaybackRange()));
    fake->length = 100000;
    // LOADED without playing shows as Paused to the desktop; NONE, reported at the end, shows as
    // Stopped.
    fake->report(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::LOADED));
    active->setActive(true);
    EXPECT_EQ(playerProperty("PlaybackStatus"), "Paused");
    EXPECT_EQ(playerProperty("Metadata"), "Interview 7");

    fake->calls.clear();
    g_variant_unref(call("org.mpris.MediaPlayer2.Player", "PlayPause", nullptr));
    EXPECT_EQ(fake->count("play"), 1);
    fake->report(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::PLAYING));
    EXPECT_EQ(playerProperty("PlaybackStatus"), "Playing");

    fake->position = 50000;
    fake->positions.clear();
    // MPRIS gives the offset in microseconds, so 5000000 asks for 5 s. Only one step is taken for
    // it: from 50000 ms the engine is sent to 51000, not 55000.
    g_variant_unref(
        call("org.mpris.MediaPlayer2.Player", "Seek", g_variant_new("(x)", gint64(5000000))));
    ASSERT_FALSE(fake->positions.empty());
    EXPECT_EQ(fake->positions.back(), 51000) << "one accelerating step forward";

    g_variant_unref(call("org.mpris.MediaPlayer2.Player", "Stop", nullptr));
    EXPECT_EQ(fake->count("stop"), 1);
    fake->report(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::NONE));
    EXPECT_EQ(playerProperty("PlaybackStatus"), "Stopped");
}

/// Presses and releases keys on the display as its keyboard does (the server's test extension),
/// through a connection of its own.
class KeyboardOfTheDisplay {
public:
    // A null name takes the display from the environment. Opening can fail and leave null, so
    // tests assert isOpen() before they call press(), which needs an open connection.
    KeyboardOfTheDisplay() : m_display(XOpenDisplay(nullptr)) {}
    ~KeyboardOfTheDisplay()
    {
        if (m_display != nullptr) {
            XCloseDisplay(m_display);
        }
    }
    KeyboardOfTheDisplay(const KeyboardOfTheDisplay&) = delete;
    KeyboardOfTheDisplay& operator=(const KeyboardOfTheDisplay&) = delete;

    bool isOpen() const { return m_display != nullptr; }
    void press(KeySym key, bool down)
    {
        // The request takes a keycode, so the keysym is looked up in the display's keyboard map
        // first. Xlib buffers requests, and this connection reads no events that would flush them;
        // without the XFlush the key could stay in the client.
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, key), down ? True : False,
                          CurrentTime);
        XFlush(m_display);
    }

private:
    Display* m_display;
};

/// Another program's window with the keyboard focus, which records the seek keys it receives.
class OtherProgram {
public:
    OtherProgram() : m_display(XOpenDisplay(nullptr))
    {
        const int screen = DefaultScreen(m_display);
        m_window =
            XCreateSimpleWindow(m_display, RootWindow(m_display, screen), 0, 0, 50, 50, 0, 0, 0);
        // Releases are not selected, so a key pressed and released counts once.
        XSelectInput(m_display, m_window, KeyPressMask | ExposureMask);
        XMapRaised(m_display, m_window);
        XEvent event;
        // Blocks until the window is exposed. Focus can only go to a viewable window; set right
        // after mapping, it could end in a BadMatch error.
        XWindowEvent(m_display, m_window, ExposureMask, &event);
        XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
        // Returns once the server has handled the focus change, so keys sent afterwards over
        // another connection find this window focused.
        XSync(m_display, False);
    }
    ~OtherProgram() { XCloseDisplay(m_display); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    /// The keys the window received so far.
    std::vector<KeySym> receivedKeys()
    {
        // Fetches what the server has sent, then empties the queue without blocking, which makes
        // it fit for polling in waitFor. Keys add up over the object's life: totals of 2, 2 and 4
        // mean two rounds of two delivered and nothing in between.
        XSync(m_display, False);
        XEvent event;
        while (XCheckWindowEvent(m_display, m_window, KeyPressMask, &event)) {
            m_keys.push_back(XLookupKeysym(&event.xkey, 0));
        }
        return m_keys;
    }

private:
    Display* m_display;
    Window m_window;
    std::vector<KeySym> m_keys;
};

TEST_F(MediaKeysTest, TheSeekKeysAreOtherProgramsOwnWhileTheSystemWideKeysAreOff)
{
    ASSERT_FALSE(mainPrefs->GetPrefBool(PREFID_MEDIA_GLOBAL_HOTKEYS));
    EXPECT_EQ(controller->getHeldSeekKeys(), nullptr);
    OtherProgram other;
    KeyboardOfTheDisplay keyboard;
    ASSERT_TRUE(keyboard.isOpen());
    const auto pressBoth = [&] {
        for (const KeySym key : {XF86XK_AudioForward, XF86XK_AudioRewind}) {
            keyboard.press(key, true);
            keyboard.press(key, false);
        }
    };
    pressBoth();
    EXPECT_TRUE(waitFor([&] { return other.receivedKeys().size() == 2; }, 2000));
    // isRunning(true) asks for the forward direction, isRunning(false) for rewind.
    EXPECT_FALSE(controller->getHeldSeek()->isRunning(true));

    // Switched on, q7 takes them from every window; switched off, it lets them go again.
    mainPrefs->ChangePref(PREFID_MEDIA_GLOBAL_HOTKEYS, true);
    ASSERT_NE(controller->getHeldSeekKeys(), nullptr);
    keyboard.press(XF86XK_AudioForward, true);
    // The key reaches q7 through its event loop, so the start is awaited before the release is
    // sent, and then the end.
    ASSERT_TRUE(waitFor([&] { return controller->getHeldSeek()->isRunning(true); }, 2000));
    keyboard.press(XF86XK_AudioForward, false);
    ASSERT_TRUE(waitFor([&] { return !controller->getHeldSeek()->isRunning(true); }, 2000));
    EXPECT_EQ(other.receivedKeys().size(), 2U);

    mainPrefs->ChangePref(PREFID_MEDIA_GLOBAL_HOTKEYS, false);
    EXPECT_EQ(controller->getHeldSeekKeys(), nullptr);
    pressBoth();
    EXPECT_TRUE(waitFor([&] { return other.receivedKeys().size() == 4; }, 2000));
}

TEST_F(MediaKeysTest, TheSeekKeysGoBackToTheDesktopWhileTheSystemWideKeysAreSuspended)
{
    // The preference window suspends the system-wide keys while it is open, so that its capture
    // fields get every key and the other programs keep theirs.
    mainPrefs->ChangePref(PREFID_MEDIA_GLOBAL_HOTKEYS, true);
    ASSERT_NE(controller->getHeldSeekKeys(), nullptr) << "the keys are grabbed on this display";
    OtherProgram other;
    KeyboardOfTheDisplay keyboard;
    ASSERT_TRUE(keyboard.isOpen());
    HotkeyManager::getInstance()->suspendGlobalHotkeys();
    EXPECT_EQ(controller->getHeldSeekKeys(), nullptr);
    for (const KeySym key : {XF86XK_AudioForward, XF86XK_AudioRewind}) {
        keyboard.press(key, true);
        keyboard.press(key, false);
    }
    EXPECT_TRUE(waitFor([&] { return other.receivedKeys().size() == 2; }, 2000));
    EXPECT_FALSE(controller->getHeldSeek()->isRunning(true));

    // Back when the window closes, and only while the system-wide keys are still on.
    HotkeyManager::getInstance()->resumeGlobalHotkeys();
    ASSERT_NE(controller->getHeldSeekKeys(), nullptr);
    keyboard.press(XF86XK_AudioForward, true);
    ASSERT_TRUE(waitFor([&] { return controller->getHeldSeek()->isRunning(true); }, 2000));
    keyboard.press(XF86XK_AudioForward, false);
    ASSERT_TRUE(waitFor([&] { return !controller->getHeldSeek()->isRunning(true); }, 2000));
    EXPECT_EQ(other.receivedKeys().size(), 2U);

    // The setting changes while the keys are suspended. Resuming has to go by its present value
    // and not bring back what was held before, or q7 would take the keys although they are
    // switched off.
    HotkeyManager::getInstance()->suspendGlobalHotkeys();
    mainPrefs->ChangePref(PREFID_MEDIA_GLOBAL_HOTKEYS, false);
    HotkeyManager::getInstance()->resumeGlobalHotkeys();
    EXPECT_EQ(controller->getHeldSeekKeys(), nullptr);
}

TEST_F(MediaKeysTest, AHeldSeekKeySeeksAgainAndAgainUntilReleased)
{
    mainPrefs->ChangePref(PREFID_MEDIA_SEEK_REPEAT_MILLIS, 40L);
    mainPrefs->ChangePref(PREFID_MEDIA_GLOBAL_HOTKEYS, true);
    KeyboardOfTheDisplay keyboard;
    ASSERT_TRUE(keyboard.isOpen());
    ASSERT_NE(controller->getHeldSeekKeys(), nullptr) << "the keys are grabbed on this display";
    HeldSeek* seek = controller->getHeldSeek();
    FakePlayer* fake = nullptr;
    MediaPlayer* active = player(fake);
    active->setData(Q7MediaPlayerData(recordedText(L"Held", L"la"), 0, false, PlaybackRange()));
    fake->length = 600000;
    fake->report(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::LOADED));
    active->setActive(true);
    fake->position = 300000;
    fake->positions.clear();

    keyboard.press(XF86XK_AudioForward, true);
    ASSERT_TRUE(waitFor([&] { return seek->isRunning(true); }, 2000));
    EXPECT_EQ(seek->getIntervalMillis(), 40);
    ASSERT_TRUE(waitFor([&] { return fake->positions.size() >= 3; }, 2000)) << "steps repeat";
    EXPECT_GT(fake->positions.back(), 300000);

    // Rewind pressed meanwhile takes over; its release ends every repetition.
    keyboard.press(XF86XK_AudioRewind, true);
    ASSERT_TRUE(waitFor([&] { return seek->isRunning(false); }, 2000));
    EXPECT_FALSE(seek->isRunning(true));
    keyboard.press(XF86XK_AudioRewind, false);
    ASSERT_TRUE(waitFor([&] { return !seek->isRunning(false); }, 2000));
    keyboard.press(XF86XK_AudioForward, false);
    testsupport::waitForInputHandled();
    EXPECT_FALSE(seek->isRunning(true));
    // Counted after the wait above, so that steps already queued are in the number and only a
    // repetition still running could raise it.
    const std::size_t steps = fake->positions.size();
    controlstest::settle(200);  // five step intervals: a repetition left running would add steps
    EXPECT_EQ(fake->positions.size(), steps) << "no step after the keys came up";
}

/// Records what the preference page is told.
class PageRecorder : public FootSwitchInfoPage {
public:
    void setFSInfoLabel(wxString label) override { this->label = label; }
    void setKeys(int count) override { keys = count; }
    wxString label;
    // -1 means never told, which differs from the 0 sent when the pedal is disconnected.
    int keys = -1;
};

/// A foot switch over the fake HID layer with a VEC pedal (left, right and middle), wired to
/// the three controllers.
class FootSwitchWiringTest : public PlayerWiringTest {
protected:
    FootSwitchWiringTest()
    {
        // The foot switch takes ownership of the fake. The raw pointer is taken before the move so
        // that tests can still feed it reports; it is valid as long as footSwitch lives.
        auto fakeHid = std::make_unique<footswitchtest::FakeHid>();
        hid = fakeHid.get();
        footSwitch = std::make_unique<FootSwitch>(std::move(fakeHid));
        FootSwitchPlayerController::getInstance().setFootSwitch(footSwitch.get());
        FootSwitchEditorController::getInstance().setFootSwitch(footSwitch.get());
        FootSwitchPrefPanelController::getInstance().setFootSwitch(footSwitch.get());
        FootSwitchPrefPanelController::getInstance().setFootswitchPrefPanel(&page);
        hid->plug(0x05F3, 0x00FF, "vec");
        footSwitch->setEnabled(true);
    }
    ~FootSwitchWiringTest() override
    {
        // The controllers are singletons and outlive the fixture. They must let go of the foot
        // switch and the page before these members are destroyed, or the next test would find
        // dangling pointers.
        FootSwitchPlayerController::getInstance().setFootSwitch(nullptr);
        FootSwitchEditorController::getInstance().setFootSwitch(nullptr);
        FootSwitchPrefPanelController::getInstance().setFootSwitch(nullptr);
        FootSwitchPrefPanelController::getInstance().setFootswitchPrefPanel(nullptr);
    }
    /// One poll of the pedal that reads `report` (none: no report).
    void poll(std::vector<int> report)
    {
        // Calls the timer handler directly, so a test decides when a poll happens and waits for no
        // real time. The local timer is there only because wxTimerEvent needs one.
        hid->reads.push_back(std::move(report));
        wxTimer timer;
        wxTimerEvent event(timer);
        footSwitch->onFootSwitchTest(event);
    }
    // Each pedal has its own bit in the report: 1, 2 and 4. A report of 0 therefore means that
    // none is down.
    static constexpr int LEFT = 1;
    static constexpr int RIGHT = 4;
    static constexpr int MIDDLE = 2;

    footswitchtest::FakeHid* hid = nullptr;
    std::unique_ptr<FootSwitch> footSwitch;
    PageRecorder page;
};

TEST_F(FootSwitchWiringTest, PlayWhileHeldSeekWhileHeldAndTheConnectionOnThePage)
{
    FakePlayer* fake = nullptr;
    MediaPlayer* active = player(fake);
    active->setData(Q7MediaPlayerData(recordedText(L"Pedal", L"la"), 0, false, PlaybackRange()));
    fake->length = 100000;
    fake->report(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::LOADED));
    active->setActive(true);
    poll({});  // connects
    EXPECT_EQ(page.label, "VEC - OFFICE");
    EXPECT_EQ(page.keys, 3) << "the fourth slot is undefined";

    fake->position = 10000;
    fake->calls.clear();
    fake->positions.clear();
    poll({MIDDLE});  // play pedal down
    EXPECT_EQ(fake->positions, std::vector<long>{8000}) << "jumps back first";
    EXPECT_EQ(fake->count("play"), 1);
    poll({0});  // released
    EXPECT_EQ(fake->count("pause"), 1);

    fake->calls.clear();
    poll({LEFT});  // rewind pedal down: repeats while held
    EXPECT_TRUE(footSwitch->areContinuousEventsEnabled());
    poll({0});
    EXPECT_FALSE(footSwitch->areContinuousEventsEnabled());
    EXPECT_EQ(fake->count("pause"), 0) << "releasing a seek pedal does not pause";

    hid->reads.push_back({-1});
    wxTimer timer;
    wxTimerEvent event(timer);
    footSwitch->onFootSwitchTest(event);  // the read fails: disconnected
    EXPECT_EQ(page.label, "No footswitch detected");
    EXPECT_EQ(page.keys, 0);
}

// The preference window is made when first opened: its page, set after the pedal connected,
// shows the pedal at once; a page set while none is connected is told nothing.
TEST_F(FootSwitchWiringTest, APageSetAfterTheConnectionShowsThePedal)
{
    FootSwitchPrefPanelController& controller = FootSwitchPrefPanelController::getInstance();
    PageRecorder early;
    controller.setFootswitchPrefPanel(&early);
    EXPECT_EQ(early.keys, -1);
    poll({});  // connects
    PageRecorder late;
    controller.setFootswitchPrefPanel(&late);
    EXPECT_EQ(late.label, "VEC - OFFICE");
    EXPECT_EQ(late.keys, 3);
    // Both pages are locals that die before the fixture's destructor runs, so the controller must
    // drop its pointer here.
    controller.setFootswitchPrefPanel(nullptr);
}

/// Stands for the player's controller: answers the editor's request with its media time.
struct FootSwitchTimestampAnswer {
    explicit FootSwitchTimestampAnswer(Editor* editor) : editor(editor)
    {
        editor->connectEditorAction(EditorAction::INSERT_TIMESTAMP,
                                    &FootSwitchTimestampAnswer::onInsert, this);
    }
    SlotResult onInsert(EditorActionSlotData /*data*/)
    {
        editor->insertTimestamp(editor->getMediaTime());
        return SlotResult::NEXT_SLOT;
    }
    Editor* editor;
};

TEST_F(FootSwitchWiringTest, TheTimestampPedalWritesIntoTheEditorActiveLastWithoutAPlayer)
{
    mainPrefs->ChangePref(PREFID_FS_RIGHT_BUTTON, FS_FUNCTION_INSERT_TIMESTAMP);
    auto text = recordedText(L"Notes", L"one two three");
    Editor* editor = editorOn(text);  // registers itself while connected
    // The pedal asks the editor for a timestamp; the editor asks the player for the time.
    FootSwitchTimestampAnswer player(editor);
    poll({});
    poll({RIGHT});
    EXPECT_TRUE(text->getTimestampsRef().empty()) << "no editor active yet";
    poll({0});

    // Position 4 lies before "two". The time comes from the editor itself, 3500 ms, and the ACTIVE
    // notice is what makes this editor the target of the pedal.
    editor->setCaretPosition(4, text.get(), false);
    editor->setMediaTime(3500);
    editor->notifyEditorActionPlain(EditorAction::ACTIVE);
    poll({RIGHT});
    ASSERT_EQ(text->getTimestampsRef().size(), 1u);
    EXPECT_EQ(text->getTimestampsRef().front().second.getMillis(), 3500);
    editor->Destroy();  // unregisters
    // The controller keeps the last active editor, so destroying the editor has to clear it;
    // otherwise the next pedal press would find a stale pointer.
    EXPECT_EQ(FootSwitchEditorController::getInstance().getLastActiveEditor(), nullptr);
}

}  // namespace
