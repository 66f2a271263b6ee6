#pragma once

#include "utils/GlobalEventCatcher.h"

#include <functional>
#include <vector>

/// Developer keys that switch diagnostic aids at run time: injected maintenance answers of the
/// online services (H, I, J), the painted canvas's performance logging (K) and the text view's
/// painted-editor preview (L). A key acts only with Control, Shift and Alt held (Alt stands in
/// for the second of the two control keys that other platforms have). Exists only when the
/// program was started with "enableTestHotkeys". Main thread only.
class TestHotkeyController : public GlobalEventCatcher {
public:
    struct Hotkey {
        int keyCode;
        std::function<void()> action;
    };
    /// The keys in the order they are looked up.
    static const std::vector<Hotkey> TEST_HOTKEYS;

    /// The process-wide instance; the first call registers it for key-up events behind the
    /// catchers registered before. Never destroyed.
    static TestHotkeyController* getInstance();

    /// A controller that is not registered anywhere, for tests.
    TestHotkeyController() = default;
    ~TestHotkeyController() override = default;
    TestHotkeyController(const TestHotkeyController&) = delete;
    TestHotkeyController& operator=(const TestHotkeyController&) = delete;

    /// Runs the action of a test key and consumes the event (false); any other event goes on.
    bool handleEvent(wxEvent& event) override;
};
