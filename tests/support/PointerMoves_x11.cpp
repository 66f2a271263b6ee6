/*
 * Sends made-up pointer motions, button presses and keys to the X server through the XTEST
 * extension. Each sending function puts its events in a lambda and hands it to one helper, which
 * opens a private connection, checks for the extension, runs the lambda and waits for the server.
 * True means that the server was given all the events, not that the program has handled them.
 */
#include "support/PointerMoves.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <functional>

namespace testsupport {

namespace {

/// Runs `send` on a connection of its own, as the simulator's (the program's connection reads
/// nothing meanwhile), and returns once the server has taken what it sent; false when the
/// display or its test extension is missing, or `send` failed.
bool sendThroughTestExtension(const std::function<bool(Display*)>& send)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    const bool sent =
        XTestQueryExtension(display, &event, &error, &major, &minor) != 0 && send(display);
    // The events are only queued requests until this round trip, which ends when the server has
    // worked through them, their delays included.
    XSync(display, False);
    XCloseDisplay(display);
    return sent;
}

}  // namespace

bool movePointerInOneGo(const std::vector<wxPoint>& screenPoints)
{
    return sendThroughTestExtension([&screenPoints](Display* display) {
        bool moved = true;
        for (const wxPoint& point : screenPoints) {
            moved = moved && XTestFakeMotionEvent(display, -1, point.x, point.y, CurrentTime) != 0;
        }
        return moved;
    });
}

bool clickRepeatedly(int presses, std::chrono::milliseconds interval)
{
    return sendThroughTestExtension([presses, interval](Display* display) {
        constexpr unsigned long HELD = 40;
        // A press waits from the previous release, which itself came 40 ms after its press: an
        // interval of 100 ms gives a wait of 60 ms, then 40 ms held. The values are unsigned, so
        // intervals up to 40 ms must be caught and give 0.
        const auto gap = static_cast<unsigned long>(interval.count());
        bool clicked = true;
        for (int press = 0; press < presses && clicked; ++press) {
            // The server waits the delay before it takes the event.
            const unsigned long before = press == 0 ? 0 : (gap > HELD ? gap - HELD : 0);
            clicked = XTestFakeButtonEvent(display, 1, True, before) != 0 &&
                      XTestFakeButtonEvent(display, 1, False, HELD) != 0;
        }
        return clicked;
    });
}

std::vector<KeyStroke> keyStrokesOf(const std::string& text)
{
    std::vector<KeyStroke> keys;
    for (const char character : text) {
        // Where char is signed, the cast keeps a byte such as 0xE4 at 228 instead of a huge
        // sign-extended key symbol.
        keys.push_back(KeyStroke{static_cast<unsigned char>(character), false});
    }
    return keys;
}

bool typeInOneGo(const std::vector<KeyStroke>& keys)
{
    return sendThroughTestExtension([&keys](Display* display) {
        const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
        bool typed = control != 0;
        for (const KeyStroke& key : keys) {
            const KeyCode code = XKeysymToKeycode(display, key.keysym);
            typed = typed && code != 0;
            if (!typed) {
                break;
            }
            if (key.control) {
                typed = XTestFakeKeyEvent(display, control, True, CurrentTime) != 0;
            }
            typed = typed && XTestFakeKeyEvent(display, code, True, CurrentTime) != 0 &&
                    XTestFakeKeyEvent(display, code, False, CurrentTime) != 0;
            // Ctrl is released even when the key failed, or it would stay down in the server for
            // later input.
            if (key.control) {
                typed = XTestFakeKeyEvent(display, control, False, CurrentTime) != 0 && typed;
            }
        }
        return typed;
    });
}

}  // namespace testsupport
