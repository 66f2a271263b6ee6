#include "PingProbe.h"

#include "ScreenProbe.h"

#include <poll.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

/// How often the condition of a measurement is asked.
constexpr double DONE_POLL_MS = 20;

}  // namespace

PingProbe::PingProbe()
{
    m_display = XOpenDisplay(nullptr);
    if (m_display == nullptr) {
        throw std::runtime_error("no display");
    }
    m_protocols = XInternAtom(m_display, "WM_PROTOCOLS", False);
    m_ping = XInternAtom(m_display, "_NET_WM_PING", False);
    // The replies go to the root window, as to a window manager.
    XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
}

PingProbe::~PingProbe()
{
    XCloseDisplay(m_display);
}

void PingProbe::ping(unsigned long window, long sequence)
{
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = m_protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(m_ping);
    // The time field carries the sequence number back.
    event.xclient.data.l[1] = sequence;
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(m_display, window, False, NoEventMask, &event);
    XFlush(m_display);
}

template <typename OnReply> void PingProbe::readReplies(OnReply&& onReply)
{
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == m_protocols &&
            static_cast<Atom>(event.xclient.data.l[0]) == m_ping) {
            onReply(event.xclient.data.l[1]);
        }
    }
}

PingProbe::Result PingProbe::measure(unsigned long window, const std::function<void()>& send,
                                     const std::function<bool()>& done, double tailMs,
                                     double limitMs, double periodMs)
{
    Result result;
    const double start = nowMs();
    double lastReply = start;
    double nextPing = start;
    double nextAsk = start;
    long sequence = 0;
    long answered = 0;
    bool sent = false;
    while (nowMs() - start < limitMs) {
        const double now = nowMs();
        if (now >= nextPing) {
            ping(window, ++sequence);
            nextPing = now + periodMs;
        }
        if (!sent) {
            send();
            sent = true;
        }
        pollfd wait{ConnectionNumber(m_display), POLLIN, 0};
        poll(&wait, 1, static_cast<int>(std::max(0.0, nextPing - nowMs()) + 0.999));
        readReplies([&](long replied) {
            // Replies come in order; a late one of a sequence already seen is no new answer.
            if (replied <= answered) {
                return;
            }
            answered = replied;
            const double at = nowMs();
            result.maxGapMs = std::max(result.maxGapMs, at - lastReply);
            double& part = result.doneMs < 0 ? result.maxGapBeforeDoneMs : result.maxGapAfterDoneMs;
            part = std::max(part, at - lastReply);
            lastReply = at;
            ++result.replies;
        });
        if (nowMs() >= nextAsk) {
            nextAsk = nowMs() + DONE_POLL_MS;
            if (result.doneMs < 0 && done()) {
                result.doneMs = nowMs() - start;
            }
            if (result.doneMs >= 0 && nowMs() - start >= result.doneMs + tailMs) {
                break;
            }
        }
    }
    // A program that stopped answering at the end has paused until now.
    result.maxGapMs = std::max(result.maxGapMs, nowMs() - lastReply);
    return result;
}

double PingProbe::untilFirstReply(const std::function<unsigned long()>& findWindow, double limitMs,
                                  double periodMs)
{
    const double start = nowMs();
    unsigned long window = 0;
    long sequence = 0;
    bool replied = false;
    while (!replied && nowMs() - start < limitMs) {
        if (window == 0) {
            window = findWindow();
        }
        if (window != 0) {
            ping(window, ++sequence);
        }
        pollfd wait{ConnectionNumber(m_display), POLLIN, 0};
        poll(&wait, 1, static_cast<int>(periodMs));
        readReplies([&](long) { replied = true; });
    }
    return replied ? nowMs() - start : -1;
}
