#include "support/PointerMoves.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace testsupport {

bool movePointerInOneGo(const std::vector<wxPoint>& screenPoints)
{
    // A connection of its own, as the simulator's: the program's connection reads nothing
    // meanwhile.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    bool moved = XTestQueryExtension(display, &event, &error, &major, &minor) != 0;
    for (const wxPoint& point : screenPoints) {
        moved = moved && XTestFakeMotionEvent(display, -1, point.x, point.y, CurrentTime) != 0;
    }
    // Returns once the server has taken every motion.
    XSync(display, False);
    XCloseDisplay(display);
    return moved;
}

bool clickRepeatedly(int presses, std::chrono::milliseconds interval)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    bool clicked = XTestQueryExtension(display, &event, &error, &major, &minor) != 0;
    constexpr unsigned long HELD = 40;
    const auto gap = static_cast<unsigned long>(interval.count());
    for (int press = 0; press < presses && clicked; ++press) {
        // The server waits the delay before it takes the event.
        const unsigned long before = press == 0 ? 0 : (gap > HELD ? gap - HELD : 0);
        clicked = XTestFakeButtonEvent(display, 1, True, before) != 0 &&
                  XTestFakeButtonEvent(display, 1, False, HELD) != 0;
    }
    XSync(display, False);
    XCloseDisplay(display);
    return clicked;
}

}  // namespace testsupport
