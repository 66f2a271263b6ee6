/*
 * Turns hotkey registrations into X11 key grabs and the resulting key presses into queued window
 * events. A target translates the GUI library's key and modifiers, grabs them unless another
 * registration already holds the same pair, and records them in the map of the shared `Impl`. When
 * the connection becomes readable, the event loop calls `Impl`, which looks up each press in that
 * map and posts the event to the registered window. The platform and its targets share ownership
 * of `Impl`, so the connection closes only when the last of them is gone.
 */
#include "X11HotkeyPlatform.h"

#include "gui/hotkeys/GlobalHotkeys.h"
#include "gui/hotkeys/X11Grabs.h"
#include "gui/utils/MessageNotifier.h"

#include <wx/defs.h>
#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>
#include <wx/log.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <X11/XF86keysym.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <map>
#include <vector>

namespace {

// Bits of the `modifiers` argument of a registration; alt with shift is 1 + 4 = 5. They differ
// from the X masks, so `translate` maps them one by one.
constexpr int MOD_ALT = 1;
constexpr int MOD_CONTROL = 2;
constexpr int MOD_SHIFT = 4;
// The state bits that tell hotkeys apart. Anything else in an event's state, such as the lock keys
// or pointer buttons, is masked off before comparing.
constexpr unsigned RELEVANT_MODIFIERS = ShiftMask | ControlMask | Mod1Mask;
/// Caps Lock and Num Lock must not stop a hotkey, so each key is grabbed with all their states.
constexpr unsigned LOCK_VARIANTS[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

// Maps a GUI library key code to an X key symbol, or `NoSymbol` when there is no mapping. Ranges
// that run in parallel in both sets are shifted by an offset; the rest go through the switch.
KeySym keySymOf(int keyCode)
{
    // Letters take the lower case symbol, as shift is carried by the modifiers: 'C' gives `XK_a` +
    // 2, which is `XK_c`. This must precede the printable range, which would return the upper case
    // symbol.
    if (keyCode >= 'A' && keyCode <= 'Z') {
        return XK_a + static_cast<KeySym>(keyCode - 'A');
    }
    if (keyCode > ' ' && keyCode < 127) {
        // Latin-1 key symbols equal the printable ASCII codes.
        return static_cast<KeySym>(keyCode);
    }
    // Function key symbols are consecutive: `WXK_F5` gives `XK_F1` + 4, which is `XK_F5`.
    if (keyCode >= WXK_F1 && keyCode <= WXK_F24) {
        return XK_F1 + static_cast<KeySym>(keyCode - WXK_F1);
    }
    if (keyCode >= WXK_NUMPAD0 && keyCode <= WXK_NUMPAD9) {
        return XK_KP_0 + static_cast<KeySym>(keyCode - WXK_NUMPAD0);
    }
    switch (keyCode) {
    case WXK_SPACE:
        return XK_space;
    case WXK_BACK:
        return XK_BackSpace;
    case WXK_TAB:
        return XK_Tab;
    case WXK_RETURN:
        return XK_Return;
    case WXK_ESCAPE:
        return XK_Escape;
    case WXK_DELETE:
        return XK_Delete;
    case WXK_INSERT:
        return XK_Insert;
    case WXK_HOME:
        return XK_Home;
    case WXK_END:
        return XK_End;
    case WXK_PAGEUP:
        return XK_Prior;
    case WXK_PAGEDOWN:
        return XK_Next;
    case WXK_LEFT:
        return XK_Left;
    case WXK_RIGHT:
        return XK_Right;
    case WXK_UP:
        return XK_Up;
    case WXK_DOWN:
        return XK_Down;
    case WXK_PAUSE:
        return XK_Pause;
    case WXK_PRINT:
    case WXK_SNAPSHOT:
        return XK_Print;
    case WXK_NUMPAD_ADD:
        return XK_KP_Add;
    case WXK_NUMPAD_SUBTRACT:
        return XK_KP_Subtract;
    case WXK_NUMPAD_MULTIPLY:
        return XK_KP_Multiply;
    case WXK_NUMPAD_DIVIDE:
        return XK_KP_Divide;
    case WXK_NUMPAD_DECIMAL:
        return XK_KP_Decimal;
    case WXK_NUMPAD_ENTER:
        return XK_KP_Enter;
    case WXK_MEDIA_PLAY_PAUSE:
        return XF86XK_AudioPlay;
    case WXK_MEDIA_STOP:
        return XF86XK_AudioStop;
    case WXK_MEDIA_NEXT_TRACK:
        return XF86XK_AudioNext;
    case WXK_MEDIA_PREV_TRACK:
        return XF86XK_AudioPrev;
    default:
        return NoSymbol;
    }
}

}  // namespace

// The connection, its event source and the registrations. It is the source's handler, so it must
// outlive the source, which its destructor deletes.
struct X11HotkeyPlatform::Impl : public wxEventLoopSourceHandler {
    struct Grab {
        unsigned keyCode = 0;
        // X mask without the lock bits; those are added only when grabbing and ungrabbing.
        unsigned modifiers = 0;
        // The key code as registered, handed back in the hotkey event.
        int wxKeyCode = 0;
        // Becomes null when the window is destroyed. The entry itself stays in the map until its
        // number is unregistered.
        wxWeakRef<wxWindow> window;
    };

    Display* display = nullptr;
    ::Window root = 0;
    wxEventLoopSource* source = nullptr;
    /// Registrations by hotkey number.
    std::map<int, Grab> grabs;

    ~Impl() override
    {
        // Stops the watching before the connection below is closed.
        delete source;
        if (display != nullptr) {
            for (const auto& [number, grab] : grabs) {
                ungrab(grab.keyCode, grab.modifiers);
            }
            XCloseDisplay(display);
        }
    }

    void OnReadWaiting() override { processPendingEvents(); }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

    // Grabs all lock variants or none. Control alone (mask 4) is grabbed as 4, 6, 20 and 22, with
    // `LockMask` being 2 and `Mod2Mask` 16.
    bool grab(unsigned keyCode, unsigned modifiers)
    {
        const bool granted = X11Grabs::granted(display, [&] {
            for (const unsigned lock : LOCK_VARIANTS) {
                XGrabKey(display, static_cast<int>(keyCode), modifiers | lock, root, False,
                         GrabModeAsync, GrabModeAsync);
            }
        });
        if (!granted) {
            // Some variants may have been granted before another was refused. Callers grab only
            // keys that no other registration shares, so this cannot release someone else's grab.
            ungrab(keyCode, modifiers);
        }
        return granted;
    }

    void ungrab(unsigned keyCode, unsigned modifiers)
    {
        for (const unsigned lock : LOCK_VARIANTS) {
            XUngrabKey(display, static_cast<int>(keyCode), modifiers | lock, root);
        }
        // `XUngrabKey` only fills Xlib's output buffer; without the flush the keys could stay
        // grabbed until the next request is sent.
        XFlush(display);
    }

    // Whether a registration under another number has the same keys. The server holds one grab for
    // all of them, so it is made for the first and released with the last.
    bool sharedByOthers(int number, const Grab& grab) const
    {
        for (const auto& [other, entry] : grabs) {
            if (other != number && entry.keyCode == grab.keyCode &&
                entry.modifiers == grab.modifiers) {
                return true;
            }
        }
        return false;
    }

    void processPendingEvents()
    {
        // Events other than key presses are read and dropped, so that they do not pile up in the
        // queue.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == KeyPress) {
                dispatchKeyPress(event.xkey.keycode, event.xkey.state);
            }
        }
    }

    bool dispatchKeyPress(unsigned keyCode, unsigned state)
    {
        // Control with Num Lock arrives as 20 and is reduced to 4, the mask stored at
        // registration.
        const unsigned modifiers = state & RELEVANT_MODIFIERS;
        // The newest registration of these keys wins: numbers only grow.
        for (auto it = grabs.rbegin(); it != grabs.rend(); ++it) {
            const Grab& grab = it->second;
            // An entry whose window is gone is passed over, so an older registration of the same
            // keys can still receive the press.
            if (grab.keyCode != keyCode || grab.modifiers != modifiers || !grab.window) {
                continue;
            }
            wxKeyEvent hotkey(Q7_EVT_HOTKEY);
            hotkey.SetId(it->first);
            hotkey.SetEventObject(grab.window.get());
            hotkey.m_keyCode = grab.wxKeyCode;
            hotkey.m_shiftDown = (modifiers & ShiftMask) != 0;
            hotkey.m_controlDown = (modifiers & ControlMask) != 0;
            hotkey.m_altDown = (modifiers & Mod1Mask) != 0;
            // Queues a copy of the event, so the window's handler runs later and cannot change
            // `grabs` during this loop.
            grab.window->GetEventHandler()->AddPendingEvent(hotkey);
            return true;
        }
        return false;
    }

    // Writes the two results only on success. The key code depends on the current keyboard map.
    bool translate(int wxKeyCode, int flags, unsigned* keyCode, unsigned* modifiers) const
    {
        const KeySym symbol = keySymOf(wxKeyCode);
        if (symbol == NoSymbol) {
            return false;
        }
        // 0 means that no key of the keyboard map produces the symbol.
        const KeyCode code = XKeysymToKeycode(display, symbol);
        if (code == 0) {
            return false;
        }
        unsigned mask = 0;
        if ((flags & MOD_ALT) != 0) {
            mask |= Mod1Mask;
        }
        if ((flags & MOD_CONTROL) != 0) {
            mask |= ControlMask;
        }
        if ((flags & MOD_SHIFT) != 0) {
            mask |= ShiftMask;
        }
        *keyCode = code;
        *modifiers = mask;
        return true;
    }
};

namespace {

// Registers hotkeys for one window. Its share of `Impl` keeps the connection and the grabs alive
// even after the platform object is destroyed.
class X11HotkeyTarget : public GlobalHotkeyTarget {
public:
    X11HotkeyTarget(std::shared_ptr<X11HotkeyPlatform::Impl> impl, wxWindow* window)
        : m_impl(std::move(impl)), m_window(window)
    {
    }

    bool isAlive() const override { return m_window.get() != nullptr; }

    bool registerHotKey(int hotkeyNumber, int modifiers, int keyCode) override
    {
        if (!m_window) {
            return false;
        }
        X11HotkeyPlatform::Impl::Grab grab;
        // Comes before the unregistering below, so a key that cannot be translated leaves the
        // earlier registration of this number in place.
        if (!m_impl->translate(keyCode, modifiers, &grab.keyCode, &grab.modifiers)) {
            return false;
        }
        grab.wxKeyCode = keyCode;
        grab.window = m_window.get();
        // A number registered again replaces its earlier keys.
        unregisterHotKey(hotkeyNumber);
        // Keys that another number already holds need no new grab; the entry alone makes this
        // window the candidate for them.
        if (!m_impl->sharedByOthers(hotkeyNumber, grab) &&
            !m_impl->grab(grab.keyCode, grab.modifiers)) {
            return false;
        }
        m_impl->grabs[hotkeyNumber] = grab;
        return true;
    }

    bool unregisterHotKey(int hotkeyNumber) override
    {
        const auto found = m_impl->grabs.find(hotkeyNumber);
        if (found == m_impl->grabs.end()) {
            return false;
        }
        // The grab is released only with its last user. `found` is read here, so the erasing has
        // to come after.
        if (!m_impl->sharedByOthers(hotkeyNumber, found->second)) {
            m_impl->ungrab(found->second.keyCode, found->second.modifiers);
        }
        m_impl->grabs.erase(found);
        return true;
    }

private:
    std::shared_ptr<X11HotkeyPlatform::Impl> m_impl;
    wxWeakRef<wxWindow> m_window;
};

}  // namespace

std::unique_ptr<X11HotkeyPlatform> X11HotkeyPlatform::open(const char* displayName)
{
    Display* display = XOpenDisplay(displayName);
    if (display == nullptr) {
        return nullptr;
    }
    auto impl = std::make_shared<Impl>();
    impl->display = display;
    impl->root = DefaultRootWindow(display);
    // The source gets a plain pointer to `Impl`, which stays valid because `Impl` lives on the
    // heap and deletes the source itself.
    impl->source = wxEventLoopBase::AddSourceForFD(ConnectionNumber(display), impl.get(),
                                                   wxEVENT_SOURCE_INPUT);
    // Not a failure of `open`: keys can still be grabbed, but presses are then read only when
    // `processPendingEvents` is called.
    if (impl->source == nullptr) {
        wxLogWarning("Global hotkeys: the X11 connection cannot be watched");
    }
    return std::unique_ptr<X11HotkeyPlatform>(new X11HotkeyPlatform(std::move(impl)));
}

X11HotkeyPlatform::X11HotkeyPlatform(std::shared_ptr<Impl> impl) : m_impl(std::move(impl))
{
}

// Gives up only the platform's share of `Impl`; remaining targets keep the connection open.
X11HotkeyPlatform::~X11HotkeyPlatform() = default;

std::shared_ptr<GlobalHotkeyTarget> X11HotkeyPlatform::targetOf(wxWindow* window)
{
    if (window == nullptr) {
        return nullptr;
    }
    return std::make_shared<X11HotkeyTarget>(m_impl, window);
}

void X11HotkeyPlatform::notify(const wxString& message)
{
    MessageNotifier::notify(message, wxString());
}

bool X11HotkeyPlatform::translate(int keyCode, int modifiers, unsigned* x11KeyCode,
                                  unsigned* x11Modifiers) const
{
    return m_impl->translate(keyCode, modifiers, x11KeyCode, x11Modifiers);
}

bool X11HotkeyPlatform::dispatchKeyPress(unsigned x11KeyCode, unsigned x11State)
{
    return m_impl->dispatchKeyPress(x11KeyCode, x11State);
}

void X11HotkeyPlatform::processPendingEvents()
{
    m_impl->processPendingEvents();
}
