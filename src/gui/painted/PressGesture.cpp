#include "gui/painted/PressGesture.h"

#include <wx/event.h>
#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdlib>

bool PressGesture::near(const wxPoint& screen, const Limits& limits) const
{
    return m_last.has_value() && std::abs(screen.x - m_last->screen.x) <= limits.distanceX &&
           std::abs(screen.y - m_last->screen.y) <= limits.distanceY;
}

bool PressGesture::press(long time, const wxPoint& screen, bool toolkitDouble, const Limits& limits,
                         wxWindow* topLevel)
{
    // A window that went, or another one, is no place of the gesture's rest.
    const bool samePlace = m_topLevel.get() == topLevel && m_hadTopLevel == (topLevel != nullptr);
    // The toolkit counts a double click only of two presses on one window within its own
    // limits: that is one gesture also when the pointer went away and came back in between.
    bool same = toolkitDouble && samePlace;
    if (!same && m_last.has_value() && samePlace) {
        const long elapsed = time - m_last->time;
        same = elapsed >= 0 && elapsed <= limits.interval && near(screen, limits);
    }
    m_continued = same;
    m_actedBefore = same && m_acted;
    if (!same) {
        m_acted = false;
    }
    m_last = Press{time, screen};
    m_topLevel = topLevel;
    m_hadTopLevel = topLevel != nullptr;
    return same;
}

void PressGesture::pointerAt(const wxPoint& screen, const Limits& limits)
{
    // The toolkit's own double click on the window stays one gesture (see `press`).
    if (m_last.has_value() && !near(screen, limits)) {
        m_last.reset();
        m_continued = false;
        m_acted = false;
        m_actedBefore = false;
    }
}

void PressGesture::reset()
{
    m_last.reset();
    m_topLevel = nullptr;
    m_hadTopLevel = false;
    m_continued = false;
    m_acted = false;
    m_actedBefore = false;
}

PressGesture& PressGesture::shared()
{
    static PressGesture gesture;
    return gesture;
}

PressGesture::Limits PressGesture::toolkitLimits()
{
    Limits limits;
    const int interval = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
    if (interval > 0) {
        limits.interval = interval;
    }
    limits.distanceX = std::max(wxSystemSettings::GetMetric(wxSYS_DCLICK_X), 1);
    limits.distanceY = std::max(wxSystemSettings::GetMetric(wxSYS_DCLICK_Y), 1);
    return limits;
}

bool PressGesture::notePress(const wxMouseEvent& event)
{
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    const wxPoint screen =
        window != nullptr ? window->ClientToScreen(event.GetPosition()) : wxGetMousePosition();
    return shared().press(event.GetTimestamp(), screen, event.GetEventType() == wxEVT_LEFT_DCLICK,
                          toolkitLimits(),
                          window != nullptr ? wxGetTopLevelParent(window) : nullptr);
}

void PressGesture::notePointerLeft()
{
    shared().pointerAt(wxGetMousePosition(), toolkitLimits());
}

void PressGesture::watchPresses(wxWindow& window)
{
    const auto onPress = [](wxMouseEvent& event) {
        notePress(event);
        event.Skip();
    };
    window.Bind(wxEVT_LEFT_DOWN, onPress);
    window.Bind(wxEVT_LEFT_DCLICK, onPress);
    window.Bind(wxEVT_LEAVE_WINDOW, [](wxMouseEvent& event) {
        event.Skip();
        notePointerLeft();
    });
}
