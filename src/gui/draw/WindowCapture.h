#pragma once

#include <wx/image.h>

#include <vector>

class wxWindow;

/// Pictures of shown windows as a user sees them: read back from the X server's screen once the
/// window has really been painted there, in device pixels (a content scale of 2 gives twice the
/// pixels each way). For pixel tests and the developers' widget gallery; main thread only.
///
/// The picture is whatever the screen shows, so nothing may lie over the window meanwhile (no
/// other test window, no pointer hovering over a control). The screen is read with Xlib on the
/// toolkit's own connection: the toolkit's screen DC keeps answering with its first picture.
class WindowCapture {
public:
    WindowCapture() = delete;

    /// Asks `window` to repaint and pumps events until its top-level window is shown, `window`
    /// has painted and no events are pending. False when that has not happened within
    /// `timeoutMs`.
    static bool waitUntilPainted(wxWindow* window, int timeoutMs);

    /// The client area of `window` as the screen shows it now; an invalid image when the area is
    /// empty or not wholly on the screen, or the display is no X server.
    static wxImage captureClientArea(wxWindow* window);

    /// `captureClientArea` into `memory` (grown when the picture needs more) instead of memory
    /// of its own: a caller taking many large pictures one after the other (a screenshot of
    /// each state of a window) spares the allocation of each. The picture uses `memory`, so it
    /// is valid until the next call with the same memory or until the memory goes.
    static wxImage captureClientArea(wxWindow* window, std::vector<unsigned char>& memory);

    /// Moves the pointer to the bottom right corner of the X screen, so that no control under it
    /// shows its hover look. Nothing on other displays.
    static void movePointerAway();

    /// `waitUntilPainted`, then pictures taken with events pumped in between until two in a row
    /// agree (a late layout or repaint shows in the first), the last one after a few tries. An
    /// invalid image when the window did not paint in time or the area is not on the screen.
    static wxImage captureWhenSettled(wxWindow* window, int timeoutMs);
};
