// The seek media keys on X11: grabbed on the root window, presses and releases read from a
// connection of their own.
#include "gui/hotkeys/HeldSeekKeys.h"

#include "gui/hotkeys/X11Grabs.h"

#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <X11/XF86keysym.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <optional>

namespace {

// Owns the connection from construction on, even when `start` fails. The event loop source keeps a
// pointer to this object as its handler, so the object must stay at one address.
class X11HeldSeekKeys : public HeldSeekKeys, public wxEventLoopSourceHandler {
public:
    X11HeldSeekKeys(Display* display, Listener listener)
        : m_display(display), m_root(DefaultRootWindow(display)), m_listener(std::move(listener))
    {
    }

    ~X11HeldSeekKeys() override
    {
        // The source goes first: it watches the descriptor that `XCloseDisplay` closes and calls
        // back into this object.
        delete m_source;
        for (const unsigned key : {m_forwardKey, m_rewindKey}) {
            // 0 means that `start` never got the grabs.
            if (key != 0) {
                XUngrabKey(m_display, static_cast<int>(key), AnyModifier, m_root);
            }
        }
        XCloseDisplay(m_display);
    }

    X11HeldSeekKeys(const X11HeldSeekKeys&) = delete;
    X11HeldSeekKeys& operator=(const X11HeldSeekKeys&) = delete;

    /// Grabs both keys and starts watching the connection; false when that fails.
    bool start()
    {
        const unsigned forward = XKeysymToKeycode(m_display, XF86XK_AudioForward);
        const unsigned rewind = XKeysymToKeycode(m_display, XF86XK_AudioRewind);
        // Both keys or none: a key code of 0 for either one ends the start before anything is
        // grabbed.
        if (forward == 0 || rewind == 0) {
            wxLogMessage("Seek media keys: the keyboard map has no keys for them");
            return false;
        }
        const bool granted = X11Grabs::granted(m_display, [&] {
            for (const unsigned key : {forward, rewind}) {
                // `AnyModifier` covers every modifier state with one grab, so no lock key variants
                // are needed here.
                XGrabKey(m_display, static_cast<int>(key), AnyModifier, m_root, False,
                         GrabModeAsync, GrabModeAsync);
            }
        });
        if (!granted) {
            // The refusal may concern just one of the keys, so the other may be held by now.
            for (const unsigned key : {forward, rewind}) {
                XUngrabKey(m_display, static_cast<int>(key), AnyModifier, m_root);
            }
            XFlush(m_display);
            wxLogMessage("Seek media keys: another program holds them");
            return false;
        }
        // Stored only once granted, because the destructor releases whatever is stored here.
        m_forwardKey = forward;
        m_rewindKey = rewind;
        Bool supported = False;
        // With this a held key sends press, press, release instead of a release before each
        // repeated press. `supported` is not consulted: `isRepeatedRelease` filters the other
        // pattern.
        XkbSetDetectableAutoRepeat(m_display, True, &supported);
        m_source = wxEventLoopBase::AddSourceForFD(ConnectionNumber(m_display), this,
                                                   wxEVENT_SOURCE_INPUT);
        if (m_source == nullptr) {
            wxLogWarning("Seek media keys: the X11 connection cannot be watched");
            return false;
        }
        return true;
    }

    void OnReadWaiting() override
    {
        // Empties the whole queue, as events that Xlib has already read no longer make the
        // descriptor readable. `XNextEvent` would block on an empty queue.
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type != KeyPress && event.type != KeyRelease) {
                continue;
            }
            const std::optional<bool> forward = directionOf(event.xkey.keycode);
            if (!forward || (event.type == KeyRelease && isRepeatedRelease(event.xkey))) {
                continue;
            }
            // Auto-repeat still delivers further presses here; only the releases between them are
            // dropped.
            m_listener(*forward, event.type == KeyPress);
        }
    }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

private:
    std::optional<bool> directionOf(unsigned key) const
    {
        if (key == m_forwardKey) {
            return true;
        }
        if (key == m_rewindKey) {
            return false;
        }
        return std::nullopt;
    }

    /// A release that the same key's press follows at once, at the same time: the server's
    /// auto-repeat where it cannot be told to send presses only.
    bool isRepeatedRelease(const XKeyEvent& release) const
    {
        // Reads what has already arrived without waiting; `XPeekEvent` would block if nothing were
        // queued.
        if (XEventsQueued(m_display, QueuedAfterReading) == 0) {
            return false;
        }
        XEvent next;
        XPeekEvent(m_display, &next);
        // A release and a press of the same key both stamped 500 are a repeat; a press stamped 530
        // is a new one. The peeked press stays queued for the loop in `OnReadWaiting`.
        return next.type == KeyPress && next.xkey.keycode == release.keycode &&
               next.xkey.time == release.time;
    }

    Display* m_display;
    ::Window m_root;
    Listener m_listener;
    unsigned m_forwardKey = 0;
    unsigned m_rewindKey = 0;
    wxEventLoopSource* m_source = nullptr;
};

}  // namespace

std::unique_ptr<HeldSeekKeys> HeldSeekKeys::open(Listener listener)
{
    // A Wayland session may offer an X server too, so a successful `XOpenDisplay` would not settle
    // this.
    if (wxGetDisplayInfo().type != wxDisplayX11) {
        return nullptr;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        wxLogWarning("Seek media keys: the X11 display could not be opened");
        return nullptr;
    }
    // The object owns the display from here, so a failed `start` closes it through the destructor.
    auto keys = std::make_unique<X11HeldSeekKeys>(display, std::move(listener));
    if (!keys->start()) {
        return nullptr;
    }
    return keys;
}
