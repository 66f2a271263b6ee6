#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

/// The main-loop pauses of a program, as a window manager sees them: a thread of its own sends
/// the program's top-level window a `_NET_WM_PING` every few milliseconds (GTK answers it from
/// its main loop) and notes when each answer comes, so that the caller may block on other work
/// meanwhile. The longest time between two answers is the longest pause. Its own display
/// connection, used by its thread only.
class PingProbe {
public:
    /// Opens the display named by DISPLAY and starts pinging no window every `periodMs`;
    /// throws when the display cannot be opened.
    explicit PingProbe(double periodMs = 5.0);
    ~PingProbe();
    PingProbe(const PingProbe&) = delete;
    PingProbe& operator=(const PingProbe&) = delete;

    /// From now on pings `window` (none for 0).
    void ping(unsigned long window);

    /// The longest time (ms) without an answer between `fromMs` and `toMs` (times of `nowMs`),
    /// counting from `fromMs` to the first answer and from the last one to `toMs`.
    double longestGap(double fromMs, double toMs) const;
    /// When the first answer at or after `fromMs` came (a time of `nowMs`); -1 while none has.
    double firstAnswerAfter(double fromMs) const;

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

    /// Pings `window` from just before `send` runs, until `done` has held for `tailMs` (asked
    /// about every 20 ms) or `limitMs` have passed.
    Result measure(unsigned long window, const std::function<void()>& send,
                   const std::function<bool()>& done, double tailMs, double limitMs);

    /// Milliseconds from now until the window first answers a ping, -1 when it did not within
    /// `limitMs`. `findWindow` is asked for the window until it names one.
    double untilFirstReply(const std::function<unsigned long()>& findWindow, double limitMs);

private:
    void run();
    /// The answers' times in [fromMs, toMs].
    std::vector<double> answersBetween(double fromMs, double toMs) const;

    void* m_display = nullptr;
    double m_periodMs;
    std::atomic<unsigned long> m_window{0};
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<double> m_answers;
    std::thread m_thread;
};
