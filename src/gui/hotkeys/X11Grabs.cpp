/*
 * Brackets a batch of key grabs with a temporary Xlib error handler, since a refused `XGrabKey`
 * shows up only as a later asynchronous error. The handler reports through globals, so calls must
 * not nest or overlap.
 */
#include "X11Grabs.h"

#include <X11/Xlib.h>

namespace {

/// Set by `recordGrabError` while the grabs of one registration are checked.
Display* g_checkedDisplay = nullptr;
bool g_grabRefused = false;
XErrorHandler g_previousHandler = nullptr;

int recordGrabError(Display* display, XErrorEvent* error)
{
    if (display == g_checkedDisplay) {
        g_grabRefused = true;
        return 0;
    }
    return g_previousHandler != nullptr ? g_previousHandler(display, error) : 0;
}

}  // namespace

bool X11Grabs::granted(Display* display, const std::function<void()>& grabs)
{
    g_checkedDisplay = display;
    g_grabRefused = false;
    // Errors of earlier requests still reach the old handler.
    XSync(display, False);
    g_previousHandler = XSetErrorHandler(recordGrabError);
    grabs();
    // Brings in the refusals before the handler is removed.
    XSync(display, False);
    XSetErrorHandler(g_previousHandler);
    g_previousHandler = nullptr;
    g_checkedDisplay = nullptr;
    return !g_grabRefused;
}
