/*
 * Measures from outside how long a program's main loop stalls. The constructor opens a display
 * connection and starts a thread, which sends the window a ping each period and stores the arrival
 * time of each answer. `longestGap` later reads those times from the caller's thread, so `m_mutex`
 * guards the list on both sides.
 */
#include "MainLoopPings.h"

#include "ScreenProbe.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

MainLoopPings::MainLoopPings(unsigned long window, double periodMs)
    : m_window(window), m_periodMs(periodMs)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        throw std::runtime_error("no display for the pings");
    }
    // The answers go to the root window, as to a window manager.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XFlush(display);
    m_display = display;
    // The thread starts last, since `run` reads `m_display` as soon as it begins.
    m_thread = std::thread([this] { run(); });
}

MainLoopPings::~MainLoopPings()
{
    // The order matters: the thread uses the connection until it is joined, so closing comes last.
    // The join can wait for about one period, until `poll` returns.
    m_stop = true;
    m_thread.join();
    XCloseDisplay(static_cast<Display*>(m_display));
}

void MainLoopPings::run()
{
    auto* display = static_cast<Display*>(m_display);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    long sequence = 0;
    double next = nowMs();
    while (!m_stop) {
        if (nowMs() >= next) {
            XEvent event;
            std::memset(&event, 0, sizeof event);
            event.xclient.type = ClientMessage;
            event.xclient.window = m_window;
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(ping);
            event.xclient.data.l[1] = ++sequence;
            event.xclient.data.l[2] = static_cast<long>(m_window);
            XSendEvent(display, m_window, False, NoEventMask, &event);
            XFlush(display);
            // Counted from now and not from the missed time, so a late pass is not followed by a
            // burst of pings.
            next = nowMs() + m_periodMs;
        }
        pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
        // Adding 0.999 rounds the wait up to whole milliseconds: 3.2 ms left gives 4. Cut down
        // instead, the last fraction would be spent spinning with a timeout of 0.
        poll(&descriptor, 1, static_cast<int>(std::max(0.0, next - nowMs()) + 0.999));
        while (XPending(display) != 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage && event.xclient.message_type == protocols &&
                static_cast<Atom>(event.xclient.data.l[0]) == ping) {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_answers.push_back(nowMs());
            }
        }
    }
}

double MainLoopPings::longestGap(double fromMs, double toMs) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    double longest = 0;
    double previous = fromMs;
    for (const double answer : m_answers) {
        if (answer < fromMs || answer > toMs) {
            continue;
        }
        longest = std::max(longest, answer - previous);
        previous = answer;
    }
    // The stretch after the last answer counts too. With answers at 5, 10 and 70 between 0 and 100
    // the result is 60; with none it is the whole 100.
    return std::max(longest, toMs - previous);
}
