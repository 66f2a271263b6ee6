#pragma once

#include "gui/draw/ScrollBar.h"
#include "gui/draw/ScrollBarSupport.h"
#include "gui/draw/Scrollable.h"
#include "utils/GlobalEventManager.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>

#include <functional>
#include <vector>

namespace scrolltest {

/// A top-level window that takes part in wheel routing, like the dialogs and the main window.
class SupportFrame : public wxFrame, public ScrollBarSupport {
public:
    SupportFrame(const wxPoint& pos, const wxSize& size)
        : wxFrame(nullptr, wxID_ANY, "scroll", pos, size, wxBORDER_NONE)
    {
    }
};

/// Content of settable sizes that scrolls when its bar says so and records every offset.
class TestContent : public wxPanel, public Scrollable {
public:
    TestContent(wxWindow* parent, int viewLength, int scrollLength)
        : wxPanel(parent), view(viewLength), length(scrollLength)
    {
    }

    /// Follows `bar`'s scroll events, as a content's own handler does.
    void follow(ScrollBar* bar)
    {
        bar->Bind(
            wxEVT_SCROLLBAR,
            [this](wxCommandEvent& event) {
                scrolls.push_back(event.GetInt());
                scroll(event.GetInt());
            },
            bar->GetId());
    }

    wxSize getScrollViewSize() override { return wxSize(view, view); }
    wxSize getScrollSize() override { return wxSize(length, length); }
    void scroll(int position) override { offset = position; }

    int view;
    int length;
    int offset = 0;
    std::vector<int> scrolls;
};

/// A bar at `rect` of `parent` beside `content`, connected to it; the content follows it.
inline ScrollBar* connectBar(wxWindow* parent, TestContent* content, const wxRect& rect,
                             bool vertical = true)
{
    auto* bar = new ScrollBar(parent, wxID_ANY);
    bar->SetSize(rect);
    bar->setScrollObject(content, vertical);
    content->follow(bar);
    return bar;
}

/// A wheel event from `object` with a delta of 120 and 3 lines per action.
inline wxMouseEvent wheelEvent(wxWindow* object, int rotation,
                               wxMouseWheelAxis axis = wxMOUSE_WHEEL_VERTICAL)
{
    wxMouseEvent event(wxEVT_MOUSEWHEEL);
    event.SetEventObject(object);
    event.m_wheelRotation = rotation;
    event.m_wheelDelta = 120;
    event.m_linesPerAction = 3;
    event.m_wheelAxis = axis;
    return event;
}

/// Hands every event to the global catchers first, as the program's own event filter does.
class GlobalFilter : public wxEventFilter {
public:
    GlobalFilter() { wxEvtHandler::AddFilter(this); }
    ~GlobalFilter() override { wxEvtHandler::RemoveFilter(this); }
    GlobalFilter(const GlobalFilter&) = delete;
    GlobalFilter& operator=(const GlobalFilter&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        return GlobalEventManager::handleEvent(event, nullptr) ? Event_Skip : Event_Processed;
    }
};

/// Sends the bar a size event for its current size, as the toolkit does after a resize.
inline void sendSize(wxWindow* window)
{
    wxSizeEvent event(window->GetSize(), window->GetId());
    event.SetEventObject(window);
    window->HandleWindowEvent(event);
}

/// Runs the bar's painting on a memory DC, so its picker geometry is that of a paint; returns
/// what it painted.
inline wxImage drawOffscreen(ScrollBar* bar)
{
    wxBitmap bitmap(bar->GetSize());
    wxMemoryDC dc(bitmap);
    DrawingSupportContext context;
    context.dc = &dc;
    DrawingSupportContext* own = bar->getDrawingContext();
    bar->setDrawingContext(&context);
    bar->draw();
    bar->setDrawingContext(own);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

/// Pumps events until `done` holds or ten seconds passed; returns `done()`.
inline bool pumpUntil(const std::function<bool()>& done)
{
    for (wxStopWatch watch; !done() && watch.Time() < 10000;) {
        wxTheApp->Yield(true);
    }
    return done();
}

/// Moves the real pointer to the screen point and waits until it is there.
inline bool movePointer(wxUIActionSimulator& simulator, const wxPoint& screen)
{
    // A pointer left on that very spot by an earlier test would move nowhere and send no motion:
    // what reacts to the pointer arriving (a hover, a tool tip) would never hear of it.
    if (wxGetMousePosition() == screen) {
        const wxPoint aside = screen + wxPoint(screen.x > 0 ? -1 : 1, 0);
        simulator.MouseMove(aside);
        if (!pumpUntil([&] { return wxGetMousePosition() == aside; })) {
            return false;
        }
    }
    simulator.MouseMove(screen);
    return pumpUntil([&] { return wxGetMousePosition() == screen; });
}

}  // namespace scrolltest
