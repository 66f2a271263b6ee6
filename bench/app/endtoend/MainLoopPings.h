#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

/// The main loop's pauses in a program seen from outside: a thread of its own sends the
/// program's window a `_NET_WM_PING` every few milliseconds, as a window manager does (GDK
/// answers it from the main loop), and notes when each answer comes. Its own display connection.
class MainLoopPings {
public:
    /// Starts pinging `window` every `periodMs`; throws when the display cannot be opened.
    MainLoopPings(unsigned long window, double periodMs = 5.0);
    ~MainLoopPings();
    MainLoopPings(const MainLoopPings&) = delete;
    MainLoopPings& operator=(const MainLoopPings&) = delete;

    /// The longest time (ms) without an answer between `fromMs` and `toMs` (times of `nowMs`),
    /// counting from `fromMs` to the first answer and from the last one to `toMs`.
    double longestGap(double fromMs, double toMs) const;

private:
    void run();

    void* m_display = nullptr;
    unsigned long m_window = 0;
    double m_periodMs = 5.0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<double> m_answers;
    std::thread m_thread;
};
