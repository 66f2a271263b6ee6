#include "support/DisplayHold.h"

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

DisplayHold::DisplayHold()
{
    // A reset takes milliseconds; a display that refuses for seconds is not there.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((m_display = XOpenDisplay(nullptr)) == nullptr &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

DisplayHold::~DisplayHold()
{
    if (m_display != nullptr) {
        XCloseDisplay(static_cast<Display*>(m_display));
    }
}
