/*
 * Pings a window that can be chosen or changed while the probe runs, and turns the times of its
 * answers into pauses and waits. A thread sends the pings and appends each new answer's time to
 * `m_answers` under `m_mutex`; the other methods run in the caller's thread and read copies
 * through `answersBetween`. `measure` and `untilFirstReply` set the window themselves through
 * `ping`, and the pings go on after they return, until another window or 0 is set.
 */
#include "PingProbe.h"

#include "ScreenProbe.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

/// How often the condition of a measurement is asked.
constexpr double DONE_POLL_MS = 20;
/// How often `untilFirstReply` looks for the window and its first answer.
constexpr double WINDOW_POLL_MS = 2;

}  // namespace

PingProbe::PingProbe(double periodMs) : m_periodMs(periodMs)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        throw std::runtime_error("no display for the pings");
    }
    // The answers go to the root window, as to a window manager.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XFlush(display);
    m_display = display;
    // Started last, because `run` takes the connection from `m_display`.
    m_thread = std::thread([this] { run(); });
}

PingProbe::~PingProbe()
{
    // Stop, join, then close: the thread still uses the connection until the join returns.
    m_stop = true;
    m_thread.join();
    XCloseDisplay(static_cast<Display*>(m_display));
}

// Only stores the window; the thread picks it up on its next pass, so the first ping may come up
// to about a period later. 0 pauses the pings while the thread keeps running.
void PingProbe::ping(unsigned long window)
{
    m_window = window;
}

void PingProbe::run()
{
    auto* display = static_cast<Display*>(m_display);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    long sequence = 0;
    long answered = 0;
    double next = nowMs();
    while (!m_stop) {
        // Read once per pass, so that the test for 0 and the fields of the event all use the same
        // window even if `ping` changes it meanwhile.
        const unsigned long window = m_window;
        if (nowMs() >= next) {
            if (window != 0) {
                XEvent event;
                std::memset(&event, 0, sizeof event);
                event.xclient.type = ClientMessage;
                event.xclient.window = window;
                event.xclient.message_type = protocols;
                event.xclient.format = 32;
                event.xclient.data.l[0] = static_cast<long>(ping);
                // The time field carries the sequence number back.
                event.xclient.data.l[1] = ++sequence;
                event.xclient.data.l[2] = static_cast<long>(window);
                XSendEvent(display, window, False, NoEventMask, &event);
                XFlush(display);
            }
            // Moved on even when there is no window to ping; otherwise the timeout below would
            // stay 0 and the loop would spin.
            next = nowMs() + m_periodMs;
        }
        pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
        poll(&descriptor, 1, static_cast<int>(std::max(0.0, next - nowMs()) + 0.999));
        while (XPending(display) != 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != ClientMessage || event.xclient.message_type != protocols ||
                static_cast<Atom>(event.xclient.data.l[0]) != ping) {
                continue;
            }
            // Replies come in order; a late one of a sequence already seen is no new answer.
            const long replied = event.xclient.data.l[1];
            if (replied <= answered) {
                continue;
            }
            answered = replied;
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_answers.push_back(nowMs());
        }
    }
}

// Returns a copy, so callers work on it without holding the lock. The binary searches need
// ascending times, which holds because `run` appends each answer as it arrives. Both ends are
// included.
std::vector<double> PingProbe::answersBetween(double fromMs, double toMs) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto first = std::lower_bound(m_answers.begin(), m_answers.end(), fromMs);
    const auto last = std::upper_bound(first, m_answers.end(), toMs);
    return {first, last};
}

double PingProbe::longestGap(double fromMs, double toMs) const
{
    double longest = 0;
    double previous = fromMs;
    for (const double answer : answersBetween(fromMs, toMs)) {
        longest = std::max(longest, answer - previous);
        previous = answer;
    }
    return std::max(longest, toMs - previous);
}

double PingProbe::firstAnswerAfter(double fromMs) const
{
    // Gives the time of the answer itself, not the time since `fromMs`; -1 when none has come yet.
    const std::vector<double> answers = answersBetween(fromMs, nowMs());
    return answers.empty() ? -1 : answers.front();
}

PingProbe::Result PingProbe::measure(unsigned long window, const std::function<void()>& send,
                                     const std::function<bool()>& done, double tailMs,
                                     double limitMs)
{
    Result result;
    ping(window);
    const double start = nowMs();
    send();
    // The limit covers the tail as well: work done at 9 s with a tail of 3 s and a limit of 10 s
    // ends at 10 s. If `done` never holds, `doneMs` stays negative.
    while (nowMs() - start < limitMs) {
        sleepMs(DONE_POLL_MS);
        // Once it has held, `done` is not asked again. As it is asked only after each sleep,
        // `doneMs` can be late by about `DONE_POLL_MS`.
        if (result.doneMs < 0 && done()) {
            result.doneMs = nowMs() - start;
        }
        if (result.doneMs >= 0 && nowMs() - start >= result.doneMs + tailMs) {
            break;
        }
    }
    const double end = nowMs();
    double lastReply = start;
    for (const double at : answersBetween(start, end)) {
        const double gap = at - lastReply;
        result.maxGapMs = std::max(result.maxGapMs, gap);
        // A gap belongs to the side on which its closing answer falls. With the work done at 100
        // and answers at 90 and 150, the gap of 60 counts as after it.
        const bool beforeDone = result.doneMs < 0 || at - start < result.doneMs;
        double& part = beforeDone ? result.maxGapBeforeDoneMs : result.maxGapAfterDoneMs;
        part = std::max(part, gap);
        lastReply = at;
        ++result.replies;
    }
    // A program that stopped answering at the end has paused until now.
    result.maxGapMs = std::max(result.maxGapMs, end - lastReply);
    return result;
}

double PingProbe::untilFirstReply(const std::function<unsigned long()>& findWindow, double limitMs)
{
    const double start = nowMs();
    unsigned long window = 0;
    while (nowMs() - start < limitMs) {
        // `findWindow` is asked again until it gives a window, and then no more; until then
        // `ping(0)` keeps the thread from sending.
        if (window == 0) {
            window = findWindow();
            ping(window);
        }
        const std::vector<double> answers = answersBetween(start, nowMs());
        // The result comes from the time the thread noted, so the sleep between two looks does not
        // add to it.
        if (!answers.empty()) {
            return answers.front() - start;
        }
        sleepMs(WINDOW_POLL_MS);
    }
    return -1;
}
