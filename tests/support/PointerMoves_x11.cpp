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

}  // namespace testsupport
