#include "gui/editorwindow/UserInputTracker.h"

#include "gui/editorwindow/Editor.h"

#include <wx/menu.h>
#include <wx/toplevel.h>

namespace {

bool isPress(wxEventType type)
{
    return type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN ||
           type == wxEVT_LEFT_DCLICK || type == wxEVT_KEY_DOWN || type == wxEVT_CHAR_HOOK;
}

}  // namespace

UserInputTracker& UserInputTracker::getInstance()
{
    static UserInputTracker instance;
    return instance;
}

UserInputTracker::UserInputTracker()
{
    wxEvtHandler::AddFilter(this);
}

UserInputTracker::~UserInputTracker()
{
    wxEvtHandler::RemoveFilter(this);
}

int UserInputTracker::FilterEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (!isPress(type)) {
        return Event_Skip;
    }
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (type == wxEVT_CHAR_HOOK) {
        // The top-level window sees the key first; it goes to the focused window.
        window = wxWindow::FindFocus();
    }
    if (window == nullptr || dynamic_cast<wxMenuBar*>(window) != nullptr) {
        return Event_Skip;
    }
    record(window);
    return Event_Skip;
}

void UserInputTracker::record(wxWindow* window)
{
    m_last = window;
    // An editor that got the focus handed back becomes the one worked in with the first press
    // in it, before any key catcher acts on the active editor.
    for (wxWindow* at = window; at != nullptr && !at->IsTopLevel(); at = at->GetParent()) {
        if (auto* editor = dynamic_cast<Editor*>(at)) {
            editor->activateHandedBackFocus();
            break;
        }
    }
}

bool UserInputTracker::isFocusHandedBack(const wxWindow* window) const
{
    const wxWindow* last = m_last.get();
    if (window == nullptr || last == nullptr) {
        return false;
    }
    const wxWindow* lastTop = wxGetTopLevelParent(const_cast<wxWindow*>(last));
    const wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(window));
    return lastTop != nullptr && lastTop != top && lastTop->IsShown();
}
