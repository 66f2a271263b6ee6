#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// A rectangle on the screen.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// Times what the user sees: input sent with XTest, the screen read back with XShm whenever the
/// X server reports damage (and every few milliseconds at the latest), the time taken from just
/// before the input leaves to the first read-back in which the region changed by enough pixels
/// (a blinking caret alone does not count). One display connection, one thread.
class ScreenProbe {
public:
    /// Opens the display named by DISPLAY; throws when it or one of the extensions is missing.
    ScreenProbe();
    ~ScreenProbe();
    ScreenProbe(const ScreenProbe&) = delete;
    ScreenProbe& operator=(const ScreenProbe&) = delete;

    Display* display() const { return m_display; }

    /// The region watched by the timings.
    void watch(const ScreenRect& region);
    /// The whole screen, as RGB rows.
    std::vector<std::uint32_t> grabScreen(int& width, int& height);
    /// Writes the screen as a binary PPM file.
    void saveScreen(const std::string& path);

    /// Waits until the watched region stayed unchanged for `quietMs` (at most `limitMs`).
    void waitUntilQuiet(int quietMs, int limitMs);
    /// Times one input: waits for quiet, sends, returns the milliseconds to the first change of
    /// at least `minPixels` pixels over a box at least `minWidth` wide; -1 after `timeoutMs`.
    double time(const std::function<void()>& send, int timeoutMs = 3000);
    /// The first and the last change of one region after an input, in milliseconds from just
    /// before it left; -1 for a region that did not change.
    struct Changes {
        double first = -1;
        double last = -1;
    };
    /// Sends, then follows the regions (each inside the watched one) until none changed for
    /// `quietMs` after the first change of the first region, or `timeoutMs` passed.
    std::vector<Changes> follow(const std::function<void()>& send,
                                const std::vector<ScreenRect>& regions, int quietMs, int timeoutMs);
    /// Sends, then reads `part` of the watched region (in its coordinates) back at each damage
    /// (every few milliseconds at the latest) and hands each picture (RGB rows, `part.width`
    /// wide) to `done` until it holds: the milliseconds from just before the send to that
    /// read-back, -1 after `timeoutMs`. The first picture `done` sees is the part before the send.
    double timeUntil(const std::function<void()>& send, const ScreenRect& part,
                     const std::function<bool(const std::vector<std::uint32_t>&)>& done,
                     int timeoutMs);
    /// The first change and the last one before the region stayed unchanged for `quietMs`.
    struct Settling {
        double firstChange = -1;
        double settled = -1;
    };
    /// Times one input to its first change (as `time`) and on to its last change, after which
    /// the region stayed the same for `quietMs`; both -1 when nothing changed in `timeoutMs`.
    Settling timeToSettled(const std::function<void()>& send, int quietMs = 500,
                           int timeoutMs = 10000);

    // Input through XTest; each flushes.
    void key(const std::string& keysym, const std::vector<std::string>& modifiers = {});
    void moveTo(int x, int y);
    void click(int button);
    void press(int button);
    void release(int button);
    void clickAt(int x, int y, int button = 1);

    int minPixels = 12;
    int minWidth = 6;

private:
    void grabRegion(std::vector<std::uint32_t>& out);
    /// Sends, then asks `done` at each damage (every few milliseconds at the latest): the
    /// milliseconds from just before the send to the read-back that made it hold, -1 after
    /// `timeoutMs`.
    double pollAfter(const std::function<void()>& send, int timeoutMs,
                     const std::function<bool()>& done);
    bool changed(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) const;
    /// The same for a part of the watched region (in its coordinates).
    bool changedIn(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                   const ScreenRect& part) const;
    bool waitForDamage(double ms);
    void allocate();
    void release();

    Display* m_display = nullptr;
    Window m_root = 0;
    int m_damageEvent = 0;
    unsigned long m_damage = 0;
    ScreenRect m_region;
    struct Shm;
    Shm* m_shm = nullptr;
};

/// The pure white area of a window, where most of its rows are white: the editor's page.
ScreenRect whitePage(ScreenProbe& probe, const ScreenRect& window);

double nowMs();
void sleepMs(double ms);

/// The median and the 90th percentile of milliseconds, "12.3 ms (15.0)"; negative values (inputs
/// that changed nothing in time) are left out and counted.
std::string statistics(std::vector<double> values);
