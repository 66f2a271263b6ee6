/*
 * Sends synthetic input to the X server and measures how long the screen takes to react, by
 * comparing shared-memory read-backs of one watched region. The constructor connects, subscribes
 * to damage on the root window and watches the full screen until `watch` picks another region. The
 * timing methods discard pending damage, grab a picture, send, then alternate `waitForDamage` and
 * `grabRegion` until the pixels satisfy a test. Damage just wakes these loops early; the pixels
 * decide. Pictures are compared by index, so the watched region must stay the same while a timing
 * runs.
 */
#include "ScreenProbe.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <thread>

namespace {

/// At the latest this often the region is read back, damage or not.
constexpr double POLL_MS = 4.0;

}  // namespace

// Uses the monotonic clock, so setting the system time cannot distort a measurement. The zero
// point is arbitrary and differences alone have a meaning: 2 s and 500000 ns give 2000.5.
double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Converts to whole microseconds, so 0.5 sleeps for at least 500 µs and any smaller fraction is
// cut off.
void sleepMs(double ms)
{
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(ms * 1000)));
}

// Pairs each image with the segment record it was created with; `releaseImage` needs both to take
// an image down.
struct ScreenProbe::Shm {
    /// The watched region.
    XImage* image = nullptr;
    // The XImage keeps a pointer to this record, so the record must stay at the same address for
    // as long as the image lives.
    XShmSegmentInfo info{};
    /// The whole screen, made at the first read of it.
    XImage* screenImage = nullptr;
    XShmSegmentInfo screenInfo{};
};

ScreenProbe::ScreenProbe()
{
    m_display = XOpenDisplay(nullptr);
    if (m_display == nullptr) {
        throw std::runtime_error("no display");
    }
    m_root = DefaultRootWindow(m_display);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (XTestQueryExtension(m_display, &event, &error, &major, &minor) == 0 ||
        XDamageQueryExtension(m_display, &m_damageEvent, &error) == 0 ||
        XShmQueryExtension(m_display) == 0) {
        throw std::runtime_error("the display lacks XTest, Damage or MIT-SHM");
    }
    // With this report level the server sends one event when the damage goes from empty to
    // non-empty, then stays silent until the damage is subtracted. `waitForDamage` has to subtract
    // it, or no further event would come.
    m_damage = XDamageCreate(m_display, m_root, XDamageReportNonEmpty);
    m_shm = new Shm;
    int width = 0;
    int height = 0;
    // The call serves for the screen's size here and its pixels are dropped. It needs `m_shm`, and
    // the screen image it creates stays for later grabs.
    grabScreen(width, height);
    watch({0, 0, width, height});
}

// The images go first: detaching them needs the open connection, and `release` reads `m_shm`.
ScreenProbe::~ScreenProbe()
{
    release();
    delete m_shm;
    if (m_display != nullptr) {
        XDamageDestroy(m_display, m_damage);
        XCloseDisplay(m_display);
    }
}

namespace {

// Detaches the server, frees the image structure, then unmaps the memory through `info`, because
// the image can no longer be asked for its address. Setting the pointer to null makes a second
// call do nothing.
void releaseImage(Display* display, XImage*& image, XShmSegmentInfo& info)
{
    if (image != nullptr) {
        XShmDetach(display, &info);
        XDestroyImage(image);
        shmdt(info.shmaddr);
        image = nullptr;
    }
}

/// A shared-memory image of `width` × `height` pixels the server writes into directly: a read
/// of the whole screen costs a few milliseconds instead of the tens a plain XGetImage takes.
XImage* createImage(Display* display, XShmSegmentInfo& info, int width, int height)
{
    const int screen = DefaultScreen(display);
    XImage* image =
        XShmCreateImage(display, DefaultVisual(display, screen),
                        static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, nullptr,
                        &info, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // The size comes from `bytes_per_line`, not from the width, because the server's format may
    // pad each row.
    const std::size_t bytes =
        static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(image->height);
    info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    info.shmaddr = image->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
    info.readOnly = False;
    XShmAttach(display, &info);
    // The attach request may still be buffered. The round trip makes the server handle it before
    // the segment is marked for removal, after which attaching by id is not portable.
    XSync(display, False);
    // Marking the segment now does not end it: it lives until both the server and this process
    // have detached, so even a crash leaves no segment behind.
    shmctl(info.shmid, IPC_RMID, nullptr);
    return image;
}

/// The image's rows, packed, as RGB.
void copyRows(const XImage* image, int width, int height, std::vector<std::uint32_t>& out)
{
    // After the copy, pixel (x, y) is at index y * width + x, without the padding that may end a
    // row of the image. Pixels are taken as 4 bytes each, and the unused top byte comes along
    // unchanged, so comparisons have to mask it.
    out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::memcpy(out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    image->data + static_cast<std::size_t>(y) *
                                      static_cast<std::size_t>(image->bytes_per_line),
                    static_cast<std::size_t>(width) * 4);
    }
}

}  // namespace

// Frees both images but keeps the `Shm` record itself. The overload that takes a button number is
// unrelated: it lets go of a mouse button.
void ScreenProbe::release()
{
    if (m_shm != nullptr) {
        releaseImage(m_display, m_shm->image, m_shm->info);
        releaseImage(m_display, m_shm->screenImage, m_shm->screenInfo);
    }
}

void ScreenProbe::allocate()
{
    releaseImage(m_display, m_shm->image, m_shm->info);
    m_shm->image = createImage(m_display, m_shm->info, m_region.width, m_region.height);
}

// The region is stored first because `allocate` sizes the image from it. It must lie inside the
// root window, or the server refuses the reads. Pictures grabbed before this call have the old
// size and cannot be compared with new ones.
void ScreenProbe::watch(const ScreenRect& region)
{
    m_region = region;
    allocate();
}

// Reuses the capacity of `out`, so the polling loops do not allocate a new picture at each read.
// The top bytes are left as the server wrote them.
void ScreenProbe::grabRegion(std::vector<std::uint32_t>& out)
{
    XShmGetImage(m_display, m_root, m_shm->image, m_region.x, m_region.y, AllPlanes);
    copyRows(m_shm->image, m_region.width, m_region.height, out);
}

// Asks for the root window's size at each call, so a changed resolution gets a new image;
// otherwise the existing one is reused. The watched region and its image are not touched.
std::vector<std::uint32_t> ScreenProbe::grabScreen(int& width, int& height)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_display, m_root, &attributes);
    width = attributes.width;
    height = attributes.height;
    if (m_shm->screenImage == nullptr || m_shm->screenImage->width != width ||
        m_shm->screenImage->height != height) {
        releaseImage(m_display, m_shm->screenImage, m_shm->screenInfo);
        m_shm->screenImage = createImage(m_display, m_shm->screenInfo, width, height);
    }
    XShmGetImage(m_display, m_root, m_shm->screenImage, 0, 0, AllPlanes);
    std::vector<std::uint32_t> pixels;
    copyRows(m_shm->screenImage, width, height, pixels);
    // Clears the unused top byte, so that callers can compare with plain RGB values, as
    // `whitePage` does with 0xFFFFFF.
    for (std::uint32_t& pixel : pixels) {
        pixel &= 0xFFFFFF;
    }
    return pixels;
}

void ScreenProbe::saveScreen(const std::string& path)
{
    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> pixels = grabScreen(width, height);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return;
    }
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    for (const std::uint32_t pixel : pixels) {
        // Each cast keeps the low byte after the shift: 0x336699 is written as 0x33, 0x66, 0x99.
        const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                      static_cast<unsigned char>(pixel >> 8),
                                      static_cast<unsigned char>(pixel)};
        std::fwrite(rgb, 1, 3, out);
    }
    std::fclose(out);
}

bool ScreenProbe::changed(const std::vector<std::uint32_t>& a,
                          const std::vector<std::uint32_t>& b) const
{
    return changedIn(a, b, {0, 0, m_region.width, m_region.height});
}

// Both tests must hold: enough changed pixels, and a wide enough span from the leftmost to the
// rightmost of them over all rows. With the defaults, a caret 2 wide and 18 high changes 36 pixels
// but spans 2 columns, so it does not count; a letter with 20 changed pixels across 8 columns
// does. Both pictures must have the watched region's size and `part` must lie within it.
bool ScreenProbe::changedIn(const std::vector<std::uint32_t>& a,
                            const std::vector<std::uint32_t>& b, const ScreenRect& part) const
{
    long count = 0;
    int left = part.x + part.width;
    int right = -1;
    for (int y = part.y; y < part.y + part.height; ++y) {
        const std::size_t row =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(m_region.width) +
            static_cast<std::size_t>(part.x);
        const std::uint32_t* rowA = a.data() + row;
        const std::uint32_t* rowB = b.data() + row;
        // Skips equal rows cheaply. A row that differs just in the unused top bytes gets past this
        // check, but the masked comparison below counts nothing in it.
        if (std::memcmp(rowA, rowB, static_cast<std::size_t>(part.width) * 4) == 0) {
            continue;
        }
        for (int x = 0; x < part.width; ++x) {
            if (((rowA[x] ^ rowB[x]) & 0xFFFFFF) != 0) {
                ++count;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return count >= minPixels && right - left + 1 >= minWidth;
}

bool ScreenProbe::waitForDamage(double ms)
{
    XFlush(m_display);
    // Subtracting the damage arms the next report. The server handles requests in order, so the
    // subtraction precedes the grab that follows, and anything painted after that grab raises a
    // new event.
    const auto drain = [this] {
        while (XPending(m_display) != 0) {
            XEvent event;
            XNextEvent(m_display, &event);
        }
        XDamageSubtract(m_display, m_damage, None, None);
    };
    // Events may already sit in Xlib's own queue, where `poll` on the socket would not see them.
    if (XPending(m_display) != 0) {
        drain();
        return true;
    }
    pollfd descriptor{ConnectionNumber(m_display), POLLIN, 0};
    // Rounds up to whole milliseconds: 0.2 waits 1 ms instead of spinning, while 0 still returns
    // at once.
    if (poll(&descriptor, 1, static_cast<int>(ms + 0.999)) > 0) {
        // A readable socket need not hold an event, so the result depends on what was actually
        // queued.
        XEventsQueued(m_display, QueuedAfterReading);
        const bool any = XPending(m_display) != 0;
        drain();
        return any;
    }
    return false;
}

// Each counted change becomes the new reference and restarts the quiet period; one below the
// thresholds, such as a caret's blink, does neither. Reaching `limitMs` is not reported, so
// callers go on either way.
void ScreenProbe::waitUntilQuiet(int quietMs, int limitMs)
{
    std::vector<std::uint32_t> reference;
    std::vector<std::uint32_t> current;
    grabRegion(reference);
    const double start = nowMs();
    double quietSince = start;
    while (nowMs() - quietSince < quietMs && nowMs() - start < limitMs) {
        waitForDamage(quietMs / 4.0);
        grabRegion(current);
        if (changed(reference, current)) {
            reference.swap(current);
            quietSince = nowMs();
        }
    }
}

// The clock is read after the wake-up and before `done` grabs the picture, so the cost of that
// read-back is not in the result. Without damage events the resolution is `POLL_MS`.
double ScreenProbe::pollAfter(const std::function<void()>& send, int timeoutMs,
                              const std::function<bool()>& done)
{
    const double start = nowMs();
    send();
    XFlush(m_display);
    for (;;) {
        const double left = start + timeoutMs - nowMs();
        if (left <= 0) {
            return -1;
        }
        waitForDamage(std::min(left, POLL_MS));
        const double at = nowMs();
        if (done()) {
            return at - start;
        }
    }
}

// The reference is taken last, after the quiet wait and the discarding of old damage, and then
// stays fixed. Small changes after the input therefore add up until together they pass the
// thresholds.
double ScreenProbe::time(const std::function<void()>& send, int timeoutMs)
{
    std::vector<std::uint32_t> reference;
    std::vector<std::uint32_t> current;
    waitUntilQuiet(120, 10000);
    waitForDamage(0);
    grabRegion(reference);
    return pollAfter(send, timeoutMs, [&] {
        grabRegion(current);
        return changed(reference, current);
    });
}

std::vector<ScreenProbe::Changes> ScreenProbe::follow(const std::function<void()>& send,
                                                      const std::vector<ScreenRect>& regions,
                                                      int quietMs, int timeoutMs)
{
    std::vector<ScreenRect> parts;
    for (const ScreenRect& r : regions) {
        // The regions come in screen coordinates and become relative to the watched one. With a
        // watched region at x 100 and 800 wide, a region at x 250 and 900 wide becomes x 150 and
        // 650 wide.
        const int x = std::clamp(r.x - m_region.x, 0, m_region.width - 1);
        const int y = std::clamp(r.y - m_region.y, 0, m_region.height - 1);
        parts.push_back({x, y, std::clamp(r.width, 1, m_region.width - x),
                         std::clamp(r.height, 1, m_region.height - y)});
    }
    std::vector<Changes> changes(parts.size());
    std::vector<std::uint32_t> reference;
    std::vector<std::uint32_t> current;
    waitUntilQuiet(120, 10000);
    waitForDamage(0);
    grabRegion(reference);
    const double start = nowMs();
    send();
    XFlush(m_display);
    double lastChange = start;
    // Until the first region changes, the time-out alone can end the loop, even if others have
    // changed. After that, a change in any region extends the run by `quietMs`.
    while (nowMs() - start < timeoutMs &&
           (changes.empty() || changes[0].first < 0 || nowMs() - lastChange < quietMs)) {
        waitForDamage(POLL_MS);
        const double at = nowMs() - start;
        grabRegion(current);
        bool any = false;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (changedIn(reference, current, parts[i])) {
                changes[i].first = changes[i].first < 0 ? at : changes[i].first;
                changes[i].last = at;
                any = true;
            }
        }
        if (any) {
            // Moving the reference on makes `last` the time of the latest step, not of the latest
            // picture that differs from the start.
            reference.swap(current);
            lastChange = start + at;
        }
    }
    return changes;
}

// Unlike the other timings this one does not wait for quiet. If `done` already holds for the
// picture before the input, the result is 0 and `send` is not called.
double ScreenProbe::timeUntil(const std::function<void()>& send, const ScreenRect& part,
                              const std::function<bool(const std::vector<std::uint32_t>&)>& done,
                              int timeoutMs)
{
    const int x = std::clamp(part.x, 0, m_region.width - 1);
    const int y = std::clamp(part.y, 0, m_region.height - 1);
    const int width = std::clamp(part.width, 1, m_region.width - x);
    const int height = std::clamp(part.height, 1, m_region.height - y);
    std::vector<std::uint32_t> region;
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(width) *
                                       static_cast<std::size_t>(height));
    // Copies the part out of the region's rows and clears the top bytes, so `done` can compare
    // with plain RGB values.
    const auto cut = [&] {
        for (int row = 0; row < height; ++row) {
            const std::uint32_t* from =
                region.data() + static_cast<std::size_t>(y + row) * m_region.width + x;
            std::uint32_t* to = picture.data() + static_cast<std::size_t>(row) * width;
            for (int column = 0; column < width; ++column) {
                to[column] = from[column] & 0xFFFFFF;
            }
        }
    };
    waitForDamage(0);
    grabRegion(region);
    cut();
    if (done(picture)) {
        return 0;
    }
    return pollAfter(send, timeoutMs, [&] {
        grabRegion(region);
        cut();
        return done(picture);
    });
}

// Runs in two phases: `timeoutMs` bounds the wait for the first change, then `quietMs` without a
// difference ends the run. Changes at 40 and 180 ms with a `quietMs` of 500 give 40 and 180,
// returned at about 680 ms.
ScreenProbe::Settling ScreenProbe::timeToSettled(const std::function<void()>& send, int quietMs,
                                                 int timeoutMs)
{
    std::vector<std::uint32_t> reference;
    std::vector<std::uint32_t> current;
    waitUntilQuiet(120, 10000);
    waitForDamage(0);
    grabRegion(reference);
    const double start = nowMs();
    send();
    XFlush(m_display);
    Settling result;
    for (;;) {
        const double at = nowMs();
        if (result.firstChange < 0 && at - start >= timeoutMs) {
            return result;
        }
        if (result.firstChange >= 0 && at - start - result.settled >= quietMs) {
            return result;
        }
        waitForDamage(POLL_MS);
        const double seen = nowMs();
        grabRegion(current);
        // Every change counts towards the settled picture, however small.
        if (std::memcmp(reference.data(), current.data(), reference.size() * 4) == 0) {
            continue;
        }
        // The first change must pass the thresholds, so a caret does not start the settling. The
        // reference stays as it was, so smaller differences can still add up to a first change.
        if (result.firstChange < 0 && !changed(reference, current)) {
            continue;
        }
        if (result.firstChange < 0) {
            result.firstChange = seen - start;
        }
        result.settled = seen - start;
        reference.swap(current);
    }
}

void ScreenProbe::key(const std::string& keysym, const std::vector<std::string>& modifiers)
{
    const KeySym symbol = XStringToKeysym(keysym.c_str());
    const KeyCode code = XKeysymToKeycode(m_display, symbol);
    // Checked before any key goes down, so a failure leaves no modifier held.
    if (symbol == NoSymbol || code == 0) {
        throw std::runtime_error("unknown key " + keysym);
    }
    std::vector<KeyCode> held;
    for (const std::string& modifier : modifiers) {
        const KeySym m = modifier == "ctrl"    ? XK_Control_L
                         : modifier == "shift" ? XK_Shift_L
                         : modifier == "alt"   ? XK_Alt_L
                                               : NoSymbol;
        held.push_back(XKeysymToKeycode(m_display, m));
    }
    // A character on the shifted level of its key needs Shift.
    if (XkbKeycodeToKeysym(m_display, code, 0, 0) != symbol &&
        XkbKeycodeToKeysym(m_display, code, 0, 1) == symbol) {
        held.push_back(XKeysymToKeycode(m_display, XK_Shift_L));
    }
    // Modifiers go down before the key and come up in reverse order after it. One left down would
    // alter all later input.
    for (const KeyCode k : held) {
        XTestFakeKeyEvent(m_display, k, True, CurrentTime);
    }
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    for (auto k = held.rbegin(); k != held.rend(); ++k) {
        XTestFakeKeyEvent(m_display, *k, False, CurrentTime);
    }
    XFlush(m_display);
}

void ScreenProbe::moveTo(int x, int y)
{
    // The -1 means the screen the pointer is on; the coordinates are absolute there.
    XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
    XFlush(m_display);
}

void ScreenProbe::click(int button)
{
    XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), True, CurrentTime);
    XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), False, CurrentTime);
    XFlush(m_display);
}

// Leaves the button down until `release` is called with the same number, so a drag can be made
// with `moveTo` in between.
void ScreenProbe::press(int button)
{
    XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), True, CurrentTime);
    XFlush(m_display);
}

void ScreenProbe::release(int button)
{
    XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), False, CurrentTime);
    XFlush(m_display);
}

void ScreenProbe::clickAt(int x, int y, int button)
{
    moveTo(x, y);
    // Gives the program time to handle the pointer's arrival before the button goes down.
    sleepMs(30);
    click(button);
}

/// The pure white area of a window, where a third of its width or more is white in one run: the
/// editor's page. The rows of a white bar across the whole window (the menu bar) do not count.
ScreenRect whitePage(ScreenProbe& probe, const ScreenRect& window)
{
    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> pixels = probe.grabScreen(width, height);
    const auto white = [&](int x, int y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)] == 0xFFFFFF;
    };
    // The box starts inside out, with its top left at the window's far corner and `right` and
    // `bottom` at the near one. The first row that qualifies sets it right; if none does, the
    // sizes below come out negative and are raised to 0.
    ScreenRect page{window.x + window.width, window.y + window.height, 0, 0};
    int right = window.x;
    int bottom = window.y;
    for (int y = window.y; y < window.y + window.height && y < height; ++y) {
        // The longest run of white in the row: white letters in the panels beside the page
        // stand apart from it.
        int first = -1;
        int last = -1;
        for (int x = window.x, start = -1; x < window.x + window.width && x < width; ++x) {
            if (!white(x, y)) {
                start = -1;
                continue;
            }
            start = start < 0 ? x : start;
            // An equally long later run does not replace the earlier one, and a single white pixel
            // is not taken as a run.
            if (x - start > last - first) {
                first = start;
                last = x;
            }
        }
        // A white menu bar runs from the window's left edge; the page does not.
        if (first >= 0 && last - first + 1 > window.width / 3 && !white(window.x + 1, y)) {
            // The page is the box around the runs of all qualifying rows, so rows broken up by
            // text do not shrink it. In a window 900 wide, a run of 301 qualifies and one of 300
            // does not.
            page.x = std::min(page.x, first);
            page.y = std::min(page.y, y);
            right = std::max(right, last);
            bottom = std::max(bottom, y);
        }
    }
    page.width = std::max(0, right - page.x + 1);
    page.height = std::max(0, bottom - page.y + 1);
    return page;
}

std::string statistics(std::vector<double> values)
{
    // Counted before the negative values go, so that the text can tell how many inputs were seen.
    const std::size_t sent = values.size();
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v < 0; }),
                 values.end());
    if (values.empty()) {
        return "no change seen";
    }
    std::sort(values.begin(), values.end());
    // Picks the value at the nearest rank, without interpolation: of 5 sorted values, 0.5 gives
    // the third and 0.9 the fifth. The list is not empty here, so the rank is at least 1 and the
    // subtraction cannot wrap.
    const auto at = [&](double q) {
        return values[std::min(values.size() - 1,
                               static_cast<std::size_t>(std::ceil(q * values.size())) - 1)];
    };
    char text[96];
    std::snprintf(text, sizeof text, "%.1f ms (%.1f)", at(0.5), at(0.9));
    std::string out = text;
    if (values.size() < sent) {
        // Inputs that changed nothing on the screen within the time-out are left out.
        out += ", " + std::to_string(values.size()) + " of " + std::to_string(sent) + " seen";
    }
    return out;
}
