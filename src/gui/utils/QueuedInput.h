#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class wxTopLevelWindow;
class wxWindow;

/// The user's input as the display server queued it, before the toolkit dispatches it: the
/// display's clock, which stamps every input event, and the input events waiting in the queue.
/// Main thread only.
namespace QueuedInput {

/// One input event taken from the queue.
struct Event {
    enum class Kind { KEY_PRESS, KEY_RELEASE, BUTTON, WHEEL, CLOSE_REQUEST };
    Kind kind = Kind::KEY_PRESS;
    /// Keys: the key's character in upper case (0 for keys without one, such as a modifier).
    std::uint32_t character = 0;
    /// Keys: whether the key itself is a modifier (Shift, Control, Alt, ...).
    bool modifierKey = false;
    /// Keys and buttons: the modifiers held, as `wxMOD_*` flags.
    int modifiers = 0;
    /// Whether the event is aimed at `window` of `takeInput` or a window inside it.
    bool inWindow = false;
};

/// The display's time now, on the clock of the input events' timestamps (milliseconds, as
/// `wxEvent::GetTimestamp` gives them), read through `window`'s top-level window: every input
/// the server generated before this call has a time of at most the one returned. 0 when it
/// cannot be told (no display, a window not yet realised).
std::uint32_t displayTimeNow(wxWindow* window);

/// The keys held down on the display's keyboard now, as the hardware key codes that the
/// toolkit's key events carry (`wxKeyEvent::GetRawKeyFlags`), read through `window`'s display.
/// Empty when it cannot be told (no display, a window not yet realised).
std::vector<std::uint32_t> keysDownNow(wxWindow* window);

/// Takes every key, pointer button, wheel and touch event and every close request of a
/// top-level window out of the display's queue, in their order, and hands each to `take`; the
/// other events (paints, sizes, pointer motion, focus) stay queued in their order. Events that
/// the server generated before this call are all taken.
void takeInput(wxTopLevelWindow* window, const std::function<void(const Event&)>& take);

}  // namespace QueuedInput
