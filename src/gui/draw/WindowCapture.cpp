#include "gui/draw/WindowCapture.h"

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cmath>
#include <cstddef>
#include <cstring>

// Last: Xlib defines macros (Status, None, Bool) that clash with the toolkit's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

/// Counts the paint events of a window while it lives, leaving their handling to the window.
class PaintCounter {
public:
    explicit PaintCounter(wxWindow* window) : m_window(window)
    {
        m_window->Bind(wxEVT_PAINT, &PaintCounter::onPaint, this);
    }
    ~PaintCounter() { m_window->Unbind(wxEVT_PAINT, &PaintCounter::onPaint, this); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    int count() const { return m_count; }

private:
    void onPaint(wxPaintEvent& event)
    {
        ++m_count;
        event.Skip();
    }

    wxWindow* m_window;
    int m_count = 0;
};

/// Handles everything queued, idle processing included.
void pumpEvents()
{
    wxTheApp->Yield(true);
    while (wxTheApp->Pending()) {
        wxTheApp->Dispatch();
    }
}

/// One colour channel of the screen's pixel format.
class Channel {
public:
    explicit Channel(unsigned long mask) : m_mask(mask)
    {
        while (m_mask != 0 && (m_mask >> m_shift & 1UL) == 0) {
            ++m_shift;
        }
        m_max = m_mask >> m_shift;
    }

    /// The channel's value in `pixel`, as 0 to 255.
    unsigned char of(unsigned long pixel) const
    {
        if (m_max == 0) {
            return 0;
        }
        const unsigned long value = (pixel & m_mask) >> m_shift;
        return static_cast<unsigned char>(value * 255 / m_max);
    }

private:
    unsigned long m_mask;
    int m_shift = 0;
    unsigned long m_max = 0;
};

bool samePixels(const wxImage& a, const wxImage& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) {
        return false;
    }
    const auto bytes = static_cast<std::size_t>(a.GetWidth()) * a.GetHeight() * 3;
    return std::memcmp(a.GetData(), b.GetData(), bytes) == 0;
}

}  // namespace

bool WindowCapture::waitUntilPainted(wxWindow* window, int timeoutMs)
{
    if (window == nullptr) {
        return false;
    }
    const wxTopLevelWindow* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window));
    PaintCounter paints(window);
    window->Refresh();
    const wxStopWatch clock;
    while (clock.Time() < timeoutMs) {
        pumpEvents();
        if (top != nullptr && top->IsShownOnScreen() && paints.count() > 0) {
            // The paint ran inside the toolkit's frame; the frame has reached the X server once
            // the loop has come round again.
            pumpEvents();
            return true;
        }
        // The X server answers in its own time: poll, briefly.
        wxMilliSleep(5);
    }
    return false;
}

wxImage WindowCapture::captureClientArea(wxWindow* window)
{
    const wxDisplayInfo info = wxGetDisplayInfo();
    if (window == nullptr || info.type != wxDisplayX11 || info.dpy == nullptr) {
        return {};
    }
    // The toolkit's own connection: the X server has handled every drawing request sent on it
    // before it answers this one.
    auto* display = static_cast<Display*>(info.dpy);
    const double scale = window->GetContentScaleFactor();
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    const wxSize size = window->GetClientSize();
    const auto device = [scale](int logical) {
        return static_cast<int>(std::lround(logical * scale));
    };
    const wxRect area(device(origin.x), device(origin.y), device(size.x), device(size.y));
    const int screen = DefaultScreen(display);
    const wxRect root(0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen));
    if (area.IsEmpty() || !root.Contains(area)) {
        return {};
    }
    XImage* pixels = XGetImage(display, RootWindow(display, screen), area.x, area.y,
                               static_cast<unsigned>(area.width),
                               static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    if (pixels == nullptr) {
        return {};
    }
    const Channel red(pixels->red_mask);
    const Channel green(pixels->green_mask);
    const Channel blue(pixels->blue_mask);
    wxImage picture(area.width, area.height, false);
    unsigned char* out = picture.GetData();
    // The usual screen format (32 bits per pixel, 8 bits per channel, in the machine's byte
    // order) is read straight from the image's rows; any other through Xlib, pixel by pixel.
    const bool direct = pixels->bits_per_pixel == 32 && pixels->red_mask == 0xff0000 &&
                        pixels->green_mask == 0xff00 && pixels->blue_mask == 0xff &&
                        pixels->byte_order == LSBFirst;
    for (int y = 0; y < area.height; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(pixels->data) +
                          static_cast<std::ptrdiff_t>(y) * pixels->bytes_per_line;
        for (int x = 0; x < area.width; ++x, out += 3) {
            if (direct) {
                out[0] = row[4 * x + 2];
                out[1] = row[4 * x + 1];
                out[2] = row[4 * x];
                continue;
            }
            const unsigned long pixel = XGetPixel(pixels, x, y);
            out[0] = red.of(pixel);
            out[1] = green.of(pixel);
            out[2] = blue.of(pixel);
        }
    }
    XDestroyImage(pixels);
    return picture;
}

void WindowCapture::movePointerAway()
{
    const wxDisplayInfo info = wxGetDisplayInfo();
    if (info.type != wxDisplayX11 || info.dpy == nullptr) {
        return;
    }
    auto* display = static_cast<Display*>(info.dpy);
    const int screen = DefaultScreen(display);
    XWarpPointer(display, 0, RootWindow(display, screen), 0, 0, 0, 0,
                 DisplayWidth(display, screen) - 1, DisplayHeight(display, screen) - 1);
    XSync(display, False);
    pumpEvents();
}

wxImage WindowCapture::captureWhenSettled(wxWindow* window, int timeoutMs)
{
    if (!waitUntilPainted(window, timeoutMs)) {
        return {};
    }
    constexpr int tries = 10;
    wxImage previous = captureClientArea(window);
    for (int i = 0; i < tries && previous.IsOk(); ++i) {
        pumpEvents();
        wxImage current = captureClientArea(window);
        if (samePixels(previous, current)) {
            return current;
        }
        previous = current;
        wxMilliSleep(20);
    }
    return previous;
}
