#pragma once

#include <X11/Xlib.h>

#include <functional>

/// The main-loop pauses of a program, as a window manager sees them: `_NET_WM_PING` messages to
/// its top-level window every few milliseconds, whose replies GTK sends from its main loop. The
/// longest time between two replies is the longest pause. One display connection of its own, on
/// the calling thread.
class PingProbe {
public:
    /// Opens the display named by DISPLAY; throws when it cannot.
    PingProbe();
    ~PingProbe();
    PingProbe(const PingProbe&) = delete;
    PingProbe& operator=(const PingProbe&) = delete;

    struct Result {
        /// The longest time between two replies (or between the start and the first reply).
        double maxGapMs = -1;
        /// The longest of those that ended before `done` first held (a save's start), and the
        /// longest of those that ended after it (its completion on the main thread).
        double maxGapBeforeDoneMs = -1;
        double maxGapAfterDoneMs = -1;
        /// When `done` first held, in milliseconds after the start; -1 when it never did.
        double doneMs = -1;
        /// The replies received.
        int replies = 0;
    };

    /// Pings `window` every `periodMs` from just before `send` runs, until `done` has held for
    /// `tailMs` (asked about every 20 ms) or `limitMs` have passed.
    Result measure(unsigned long window, const std::function<void()>& send,
                   const std::function<bool()>& done, double tailMs, double limitMs,
                   double periodMs = 5);

    /// Milliseconds from now until the window first answers a ping (every `periodMs`), -1 when
    /// it did not within `limitMs`. `findWindow` is asked for the window until it names one.
    double untilFirstReply(const std::function<unsigned long()>& findWindow, double limitMs,
                           double periodMs = 5);

private:
    void ping(unsigned long window, long sequence);
    /// The sequence numbers of the replies read now.
    template <typename OnReply> void readReplies(OnReply&& onReply);

    Display* m_display = nullptr;
    Atom m_protocols = 0;
    Atom m_ping = 0;
};
