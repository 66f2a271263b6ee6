/*
 * Walks the window tree depth first, giving each window its internal idle work before any idle
 * event, then its children, then a frame's bars. One event object serves a whole pass over the
 * top-level windows, and requests for more idle time are combined on the way back up.
 */
#include "gui/utils/IdleEvents.h"

#include <wx/app.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/window.h>

#include <algorithm>

namespace {

bool isChildOf(const wxWindow* parent, const wxWindow* window)
{
    const wxWindowList& children = parent->GetChildren();
    return std::find(children.begin(), children.end(), window) != children.end();
}

}  // namespace

// `window` itself is not tested for being shown, so callers test it first; a hidden child ends the
// walk for its whole subtree.
bool IdleEvents::sendToShownWindows(wxWindow* window, wxIdleEvent& event)
{
    bool more = false;
    window->OnInternalIdle();
    if (wxIdleEvent::GetMode() == wxIDLE_PROCESS_ALL ||
        window->HasExtraStyle(wxWS_EX_PROCESS_IDLE)) {
        event.SetEventObject(window);
        window->HandleWindowEvent(event);
        more = event.MoreRequested();
    }
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsShown() && sendToShownWindows(child, event)) {
            more = true;
        }
    }
    // A frame's bars may be held apart from its children (the toolkit's frame visits them).
    if (auto* frame = dynamic_cast<wxFrame*>(window); frame != nullptr) {
        wxWindow* bars[] = {frame->GetMenuBar(), frame->GetToolBar(), frame->GetStatusBar()};
        for (wxWindow* bar : bars) {
            // A bar that is also a child was visited by the loop above and would otherwise get its
            // idle work twice.
            if (bar != nullptr && bar->IsShown() && !isChildOf(frame, bar) &&
                sendToShownWindows(bar, event)) {
                more = true;
            }
        }
    }
    return more;
}

bool IdleEvents::sendToShownTopLevelWindows()
{
    bool more = false;
    wxIdleEvent event;
    for (auto node = wxTopLevelWindows.GetFirst(); node != nullptr; node = node->GetNext()) {
        wxWindow* window = node->GetData();
        if (window->IsShown() && !wxPendingDelete.Member(window) &&
            sendToShownWindows(window, event)) {
            more = true;
        }
    }
    // Comes after the pass: with an update interval set, an earlier reset could make windows still
    // to be visited skip their UI updates.
    wxUpdateUIEvent::ResetUpdateTime();
    return more;
}
