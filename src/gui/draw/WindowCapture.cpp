#include "gui/draw/WindowCapture.h"

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Last: Xlib defines macros (Status, None, Bool) that clash with the toolkit's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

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

/// Memory shared with the X server that pictures of the screen are read into: a picture of a
/// large window (25 MB at content scale 2) then needs no copy through the connection's socket.
/// One segment serves the process, grown when a larger picture needs it, so that the memory is
/// not mapped afresh for every picture. Main thread only, as all of the toolkit's drawing.
class SharedScreenMemory {
public:
    /// The screen's pixels of `area` on `display`, or null where the server does not offer
    /// shared memory (a remote display) or could not read the area. Valid until the next call;
    /// free the image with `release`.
    static XImage* read(Display* display, int screen, const wxRect& area)
    {
        static SharedScreenMemory memory;
        return memory.readArea(display, screen, area);
    }

    static void release(XImage* image)
    {
        image->data = nullptr;
        XDestroyImage(image);
    }

private:
    XImage* readArea(Display* display, int screen, const wxRect& area)
    {
        if (m_unavailable || (m_display != nullptr && m_display != display)) {
            return nullptr;
        }
        if (XShmQueryExtension(display) == False) {
            m_unavailable = true;
            return nullptr;
        }
        XImage* image = XShmCreateImage(
            display, DefaultVisual(display, screen),
            static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, nullptr, &m_segment,
            static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
        if (image == nullptr) {
            return nullptr;
        }
        const auto bytes = static_cast<std::size_t>(image->bytes_per_line) * area.height;
        if (bytes > m_size && !grow(display, bytes)) {
            XDestroyImage(image);
            return nullptr;
        }
        image->data = m_segment.shmaddr;
        const Trap trap(display);
        if (XShmGetImage(display, RootWindow(display, screen), image, area.x, area.y, AllPlanes) ==
                False ||
            trap.failed()) {
            release(image);
            return nullptr;
        }
        return image;
    }

    /// A segment of at least `bytes` in place of the one before.
    bool grow(Display* display, std::size_t bytes)
    {
        if (m_size > 0) {
            XShmDetach(display, &m_segment);
            XSync(display, False);
            shmdt(m_segment.shmaddr);
            m_segment = XShmSegmentInfo{};
            m_size = 0;
        }
        m_segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (m_segment.shmid < 0) {
            m_unavailable = true;
            return false;
        }
        void* address = shmat(m_segment.shmid, nullptr, 0);
        // Removed now, it goes once both sides have let go of it, even if this process dies.
        shmctl(m_segment.shmid, IPC_RMID, nullptr);
        if (address == reinterpret_cast<void*>(-1)) {
            m_unavailable = true;
            return false;
        }
        m_segment.shmaddr = static_cast<char*>(address);
        m_segment.readOnly = False;
        const Trap trap(display);
        if (XShmAttach(display, &m_segment) == False || trap.failed()) {
            shmdt(m_segment.shmaddr);
            m_segment = XShmSegmentInfo{};
            m_unavailable = true;
            return false;
        }
        m_display = display;
        m_size = bytes;
        return true;
    }

    /// Catches the X errors of the requests sent while it lives: a server that cannot reach
    /// the memory (in another machine or container) answers with one, which the toolkit's
    /// handler would take as fatal.
    class Trap {
    public:
        explicit Trap(Display* display) : m_display(display)
        {
            XSync(display, False);
            s_failed = false;
            m_toolkits = XSetErrorHandler(noteFailure);
        }
        ~Trap() { XSetErrorHandler(m_toolkits); }
        Trap(const Trap&) = delete;
        Trap& operator=(const Trap&) = delete;

        bool failed() const
        {
            XSync(m_display, False);
            return s_failed;
        }

    private:
        static int noteFailure(Display*, XErrorEvent*)
        {
            s_failed = true;
            return 0;
        }

        static inline bool s_failed = false;
        Display* m_display;
        XErrorHandler m_toolkits;
    };

    Display* m_display = nullptr;
    XShmSegmentInfo m_segment{};
    std::size_t m_size = 0;
    bool m_unavailable = false;
};

/// Four pixels of the form 0x00RRGGBB as the twelve bytes R G B R G B … that follow in memory,
/// in three words of the machine's (little-endian) byte order: three stores instead of twelve.
void packFour(const std::uint32_t* pixel, unsigned char* out)
{
    const std::uint32_t a = pixel[0];
    const std::uint32_t b = pixel[1];
    const std::uint32_t c = pixel[2];
    const std::uint32_t d = pixel[3];
    const std::uint32_t first =
        (a >> 16 & 0xffU) | (a & 0xff00U) | (a & 0xffU) << 16 | (b >> 16 & 0xffU) << 24;
    const std::uint32_t second =
        (b >> 8 & 0xffU) | (b & 0xffU) << 8 | (c >> 16 & 0xffU) << 16 | (c >> 8 & 0xffU) << 24;
    const std::uint32_t third =
        (c & 0xffU) | (d >> 16 & 0xffU) << 8 | (d & 0xff00U) << 8 | (d & 0xffU) << 24;
    std::memcpy(out, &first, 4);
    std::memcpy(out + 4, &second, 4);
    std::memcpy(out + 8, &third, 4);
}

/// The picture of an X image, written to `out` (three bytes per pixel, rows without gaps). The
/// usual screen format (32 bits per pixel, 8 bits per channel, in the machine's byte order) is
/// read straight from the image's rows, whole pixels at a time; any other through Xlib, pixel
/// by pixel.
void toRgb(XImage* pixels, unsigned char* out)
{
    const int width = pixels->width;
    const int height = pixels->height;
    const bool direct = pixels->bits_per_pixel == 32 && pixels->red_mask == 0xff0000 &&
                        pixels->green_mask == 0xff00 && pixels->blue_mask == 0xff &&
                        pixels->byte_order == LSBFirst &&
                        std::endian::native == std::endian::little;
    if (direct) {
        // Four bytes read as one: the rows of an X image start at multiples of four. A large
        // picture has millions of pixels, so they go four at a time where they can.
        for (int y = 0; y < height; ++y) {
            const auto* pixel = reinterpret_cast<const std::uint32_t*>(
                pixels->data + static_cast<std::ptrdiff_t>(y) * pixels->bytes_per_line);
            const std::uint32_t* const end = pixel + width;
            const std::uint32_t* const endOfFours = pixel + (width - width % 4);
            for (; pixel != endOfFours; pixel += 4, out += 12) {
                packFour(pixel, out);
            }
            for (; pixel != end; ++pixel, out += 3) {
                const std::uint32_t value = *pixel;
                out[0] = static_cast<unsigned char>(value >> 16);
                out[1] = static_cast<unsigned char>(value >> 8);
                out[2] = static_cast<unsigned char>(value);
            }
        }
        return;
    }
    const Channel red(pixels->red_mask);
    const Channel green(pixels->green_mask);
    const Channel blue(pixels->blue_mask);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, out += 3) {
            const unsigned long pixel = XGetPixel(pixels, x, y);
            out[0] = red.of(pixel);
            out[1] = green.of(pixel);
            out[2] = blue.of(pixel);
        }
    }
}

/// The area of `window`'s client area on the X screen, read with `convert` (given the screen's
/// pixels, it returns the picture); an invalid image where that cannot be read.
template <typename Convert> wxImage readClientArea(wxWindow* window, Convert convert)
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
    XImage* shared = SharedScreenMemory::read(display, screen, area);
    XImage* pixels = shared != nullptr
                         ? shared
                         : XGetImage(display, RootWindow(display, screen), area.x, area.y,
                                     static_cast<unsigned>(area.width),
                                     static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    if (pixels == nullptr) {
        return {};
    }
    wxImage picture = convert(pixels);
    if (shared != nullptr) {
        SharedScreenMemory::release(shared);
    } else {
        XDestroyImage(pixels);
    }
    return picture;
}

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
    return readClientArea(window, [](XImage* pixels) {
        wxImage picture(pixels->width, pixels->height, false);
        toRgb(pixels, picture.GetData());
        return picture;
    });
}

wxImage WindowCapture::captureClientArea(wxWindow* window, std::vector<unsigned char>& memory)
{
    return readClientArea(window, [&memory](XImage* pixels) {
        const auto bytes = static_cast<std::size_t>(pixels->width) * pixels->height * 3;
        if (memory.size() < bytes) {
            memory.resize(bytes);
        }
        toRgb(pixels, memory.data());
        // Static data: the image leaves the memory to its owner.
        return wxImage(pixels->width, pixels->height, memory.data(), true);
    });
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
