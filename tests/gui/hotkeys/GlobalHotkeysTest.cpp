/*
 * Checks global hotkeys on two levels: the manager's table of numbers and keys against a fake
 * platform, and the X11 platform against the real display. In the table tests HotkeyManager
 * reaches FakePlatform through the GlobalHotkeyPlatform hook, and its targets write into one State
 * that the tests read and steer. In the X11 tests a second connection tries to grab the same key,
 * which shows from outside whether it is held. Key presses are passed in through dispatchKeyPress
 * and reach the window once pending events are processed.
 */
#include "gui/hotkeys/GlobalHotkeys.h"
#include "gui/hotkeys/X11HotkeyPlatform.h"
#include "gui/utils/InstallGuiKit.h"

#include "settings/GlobalHotkeyPlatform.h"
#include "settings/HotkeyManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"
#include "utils/ScopedHook.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <X11/Xlib.h>

#include <map>
#include <string>
#include <vector>

namespace {

/// Records registrations instead of talking to a display.
class FakePlatform : public GlobalHotkeyPlatform {
public:
    // Kept outside the platform, which is handed over as a unique_ptr and makes its targets on
    // demand; the test still reads and changes it through this object.
    struct State {
        std::map<int, std::pair<int, int>> registered;  // number -> (modifiers, key code)
        std::vector<std::string> messages;
        bool refuse = false;
        bool alive = true;
    };

    class Target : public GlobalHotkeyTarget {
    public:
        explicit Target(State& state) : m_state(state) {}
        bool isAlive() const override { return m_state.alive; }
        bool registerHotKey(int number, int modifiers, int keyCode) override
        {
            if (m_state.refuse) {
                return false;
            }
            m_state.registered[number] = {modifiers, keyCode};
            return true;
        }
        // erase gives the number of entries removed, so an unknown number gives false.
        bool unregisterHotKey(int number) override { return m_state.registered.erase(number) > 0; }

    private:
        State& m_state;
    };

    explicit FakePlatform(State& state) : m_state(state) {}
    bool isSupported() const override { return true; }
    std::shared_ptr<GlobalHotkeyTarget> targetOf(wxWindow*) override
    {
        return std::make_shared<Target>(m_state);
    }
    void notify(const wxString& message) override
    {
        m_state.messages.push_back(message.utf8_string());
    }

private:
    State& m_state;
};

const std::vector<wxString> PLAYBACK{KEYID_PLAY,    KEYID_PLAY_PAUSE, KEYID_PLAY_ON_POS,
                                     KEYID_FORWARD, KEYID_REWIND,     KEYID_STOP};

class GlobalHotkeyTableTest : public ::testing::Test {
protected:
    GlobalHotkeyTableTest()
    {
        hotkeys.init(wxString(dir.path().string()));
        frame = new wxFrame(nullptr, wxID_ANY, "hotkeys");
    }
    ~GlobalHotkeyTableTest() override { frame->Destroy(); }

    TempDir dir;
    // Declared before the platform that refers to it, and the platform before the manager: members
    // are destroyed in reverse, so each outlives its user.
    FakePlatform::State state;
    ScopedHook<std::unique_ptr<GlobalHotkeyPlatform>> platform{
        &GlobalHotkeyPlatform::set, std::make_unique<FakePlatform>(state)};
    HotkeyManager hotkeys;
    wxFrame* frame;
};

}  // namespace

// Numbers start at 5000 and are not reused: six keys take 5000 to 5005, and after undefining them
// the same six take 5006 to 5011.
TEST_F(GlobalHotkeyTableTest, DefinitionsTakeNewNumbersInListOrder)
{
    EXPECT_TRUE(HotkeyManager::supportsGlobalHotkeys());
    ASSERT_TRUE(hotkeys.defineGlobalHotkeys(frame, PLAYBACK));
    ASSERT_EQ(state.registered.size(), 6U);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(hotkeys.getKeyIdFromHotkeyId(5000 + i), PLAYBACK[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(state.registered[5000], std::make_pair(0, static_cast<int>(WXK_F9)));
    EXPECT_EQ(hotkeys.getKeyIdFromHotkeyId(4999), "");

    hotkeys.undefineGlobalHotkeys(PLAYBACK);
    EXPECT_TRUE(state.registered.empty());
    EXPECT_EQ(hotkeys.getKeyIdFromHotkeyId(5000), "");
    ASSERT_TRUE(hotkeys.defineGlobalHotkeys(frame, PLAYBACK));
    EXPECT_EQ(hotkeys.getKeyIdFromHotkeyId(5006), KEYID_PLAY);
    EXPECT_EQ(hotkeys.getKeyIdFromHotkeyId(5011), KEYID_STOP);
}

// The number belongs to the definition, not to the registration: KEYID_PLAY comes up as 5000 on
// resume, with the key that was set in between.
TEST_F(GlobalHotkeyTableTest, WhileSuspendedKeysAreStoredAndRegisteredOnResume)
{
    hotkeys.suspendGlobalHotkeys();
    ASSERT_TRUE(hotkeys.defineGlobalHotkeys(frame, PLAYBACK));
    EXPECT_TRUE(state.registered.empty());
    hotkeys.setHotkey(KEYID_PLAY, "CTRL+SHIFT+80");
    EXPECT_TRUE(state.registered.empty());
    EXPECT_TRUE(hotkeys.resumeGlobalHotkeys());
    EXPECT_EQ(state.registered.size(), 6U);
    // CTRL is 2 and SHIFT is 4, so both give 6; 80 is the key code at the end of the string.
    EXPECT_EQ(state.registered[5000], std::make_pair(6, 80));

    hotkeys.suspendGlobalHotkeys();
    EXPECT_TRUE(state.registered.empty());
    // Suspending also takes the number out of the lookup, so a late event for 5000 finds no key
    // id.
    EXPECT_EQ(hotkeys.getKeyIdFromHotkeyId(5000), "");
    EXPECT_TRUE(hotkeys.resumeGlobalHotkeys());
}

TEST_F(GlobalHotkeyTableTest, ChangingAKeyRegistersItAgainOrTellsTheUser)
{
    ASSERT_TRUE(hotkeys.defineGlobalHotkeys(frame, {KEYID_PLAY}));
    hotkeys.setHotkey(KEYID_PLAY, "ALT+81");
    EXPECT_EQ(state.registered[5000], std::make_pair(1, 81));

    // Emptied: unregistered, not registered again, no message.
    hotkeys.setHotkey(KEYID_PLAY, "");
    EXPECT_TRUE(state.registered.empty());
    EXPECT_TRUE(state.messages.empty());

    state.refuse = true;
    hotkeys.setHotkey(KEYID_PLAY, "82");
    // The refused key costs one message and its registration, while the setting keeps the new
    // text.
    EXPECT_EQ(state.messages.size(), 1U);
    EXPECT_EQ(hotkeys.getHotkey(KEYID_PLAY), "82");
    EXPECT_EQ(hotkeys.getKeyIdFromHotkeyId(5000), "");
}

TEST_F(GlobalHotkeyTableTest, KeyStringsMustEndInAPositiveNumber)
{
    struct Case {
        const char* key;
        bool ok;
    };
    // Blanks around the number are accepted; trailing letters, zero, a missing number and a
    // negative one are refused.
    const Case cases[] = {{"CTRL+120", true}, {" 120 ", true},   {"CTRL+12a", false},
                          {"SHIFT+0", false}, {"SHIFT+", false}, {"ALT+-5", false}};
    // Each case gets its own number, so the successes can be counted in the map: 7000 and 7001.
    int number = 7000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        hotkeys.setHotkey(KEYID_STOP, c.key);
        EXPECT_EQ(hotkeys.registerGlobalHotkey(frame, KEYID_STOP, number), c.ok);
        ++number;
    }
    // No key: nothing to register, which is no failure.
    for (const wxString& id : PLAYBACK) {
        hotkeys.setHotkey(id, "");
    }
    EXPECT_TRUE(hotkeys.defineGlobalHotkeys(frame, PLAYBACK));
    EXPECT_TRUE(state.registered.size() == 2U);  // the two valid keys registered above
}

TEST_F(GlobalHotkeyTableTest, GoneWindowsAreSkippedAndFailuresKeepTheDefinition)
{
    state.refuse = true;
    // The refusal makes this false, yet both definitions remain, so the later resume registers
    // them without defining them again.
    EXPECT_FALSE(hotkeys.defineGlobalHotkeys(frame, {KEYID_PLAY, KEYID_STOP}));
    state.refuse = false;
    EXPECT_TRUE(hotkeys.resumeGlobalHotkeys());
    EXPECT_EQ(state.registered.size(), 2U);

    state.alive = false;
    hotkeys.suspendGlobalHotkeys();
    EXPECT_EQ(state.registered.size(), 2U);  // skipped: the window is gone
    EXPECT_TRUE(hotkeys.resumeGlobalHotkeys());
}

TEST(GlobalHotkeysTest, WithoutAPlatformHotkeysAreUnsupported)
{
    const ScopedHook none(&GlobalHotkeyPlatform::set, nullptr);
    EXPECT_FALSE(HotkeyManager::supportsGlobalHotkeys());
    installGuiKit();
    EXPECT_TRUE(HotkeyManager::supportsGlobalHotkeys());  // the tests run on an X11 display
}

namespace {

/// Whether another client can grab the key: false while someone else holds it.
bool grabbableByAnotherClient(unsigned keyCode, unsigned modifiers)
{
    Display* other = XOpenDisplay(nullptr);
    if (other == nullptr) {
        return false;
    }
    // Static because an Xlib error handler is a plain function pointer and its lambda can capture
    // nothing; it is reset since the value outlives the call.
    static bool failed = false;
    failed = false;
    XSync(other, False);
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) {
        failed = true;
        return 0;
    });
    XGrabKey(other, static_cast<int>(keyCode), modifiers, DefaultRootWindow(other), False,
             GrabModeAsync, GrabModeAsync);
    // XGrabKey returns before the server has answered; this wait brings its error in while the
    // handler is still set.
    XSync(other, False);
    XSetErrorHandler(previous);
    // Closing the connection also releases a grab that succeeded, so the check leaves the key
    // free.
    XCloseDisplay(other);
    return !failed;
}

class X11HotkeyPlatformTest : public ::testing::Test {
protected:
    X11HotkeyPlatformTest() : platform(X11HotkeyPlatform::open(nullptr))
    {
        frame = new wxFrame(nullptr, wxID_ANY, "x11");
    }
    ~X11HotkeyPlatformTest() override { frame->Destroy(); }

    std::unique_ptr<X11HotkeyPlatform> platform;
    wxFrame* frame;
};

}  // namespace

TEST_F(X11HotkeyPlatformTest, RegistrationsGrabTheKeysOnTheRootWindow)
{
    ASSERT_NE(platform, nullptr);
    unsigned keyCode = 0;
    unsigned modifiers = 0;
    ASSERT_TRUE(platform->translate(WXK_F9, 4, &keyCode, &modifiers));
    EXPECT_EQ(modifiers, static_cast<unsigned>(ShiftMask));
    EXPECT_FALSE(platform->translate(WXK_NONE, 0, &keyCode, &modifiers));

    auto target = platform->targetOf(frame);
    ASSERT_TRUE(target->isAlive());
    ASSERT_TRUE(target->registerHotKey(5000, 4, WXK_F9));
    EXPECT_FALSE(grabbableByAnotherClient(keyCode, modifiers));
    // Caps Lock counts as a modifier in X11, so the key must be grabbed with LockMask as well to
    // work while it is on.
    EXPECT_FALSE(grabbableByAnotherClient(keyCode, modifiers | LockMask));
    EXPECT_TRUE(target->unregisterHotKey(5000));
    EXPECT_FALSE(target->unregisterHotKey(5000));
    EXPECT_TRUE(grabbableByAnotherClient(keyCode, modifiers));
}

TEST_F(X11HotkeyPlatformTest, KeysHeldByAnotherClientCannotBeRegistered)
{
    ASSERT_NE(platform, nullptr);
    unsigned keyCode = 0;
    unsigned modifiers = 0;
    // Modifiers 3 are ALT (1) and CTRL (2) together.
    ASSERT_TRUE(platform->translate(WXK_F8, 3, &keyCode, &modifiers));
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XGrabKey(other, static_cast<int>(keyCode), modifiers, DefaultRootWindow(other), False,
             GrabModeAsync, GrabModeAsync);
    // Makes sure the server holds this grab before the target asks for the same key.
    XSync(other, False);
    auto target = platform->targetOf(frame);
    EXPECT_FALSE(target->registerHotKey(5001, 3, WXK_F8));
    // A client's grabs end with its connection, so the same registration now succeeds.
    XCloseDisplay(other);
    EXPECT_TRUE(target->registerHotKey(5001, 3, WXK_F8));
    EXPECT_TRUE(target->unregisterHotKey(5001));
}

TEST_F(X11HotkeyPlatformTest, AKeyPressReachesTheWindowAsAHotkeyEvent)
{
    ASSERT_NE(platform, nullptr);
    std::vector<int> received;
    // The event id carries the registration number, which tells the two registrations of F7 apart.
    frame->Bind(Q7_EVT_HOTKEY, [&received](wxKeyEvent& event) {
        received.push_back(event.GetId());
        EXPECT_EQ(event.GetKeyCode(), WXK_F7);
    });
    auto target = platform->targetOf(frame);
    ASSERT_TRUE(target->registerHotKey(5002, 0, WXK_F7));
    ASSERT_TRUE(target->registerHotKey(5003, 0, WXK_F7));  // same keys: the newest wins
    unsigned keyCode = 0;
    unsigned modifiers = 0;
    platform->translate(WXK_F7, 0, &keyCode, &modifiers);

    EXPECT_TRUE(platform->dispatchKeyPress(keyCode, Mod2Mask));  // Num Lock does not matter
    EXPECT_FALSE(platform->dispatchKeyPress(keyCode, ShiftMask));
    // Handles the pending hotkey events before the list is read: one for the matching press, none
    // for the press with Shift.
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(received, std::vector<int>{5003});

    // Withdrawing one of two registrations of the same keys keeps the grab for the other.
    EXPECT_TRUE(target->unregisterHotKey(5003));
    EXPECT_FALSE(grabbableByAnotherClient(keyCode, 0));
    // With 5003 gone the press falls to the older registration, 5002.
    EXPECT_TRUE(platform->dispatchKeyPress(keyCode, 0));
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(received, (std::vector<int>{5003, 5002}));
    EXPECT_TRUE(target->unregisterHotKey(5002));
    EXPECT_FALSE(platform->dispatchKeyPress(keyCode, 0));
}
