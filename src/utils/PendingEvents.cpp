/*
 * Clears the handler's own queue, then its entry in the application's list if an application
 * exists.
 */
#include "utils/PendingEvents.h"

#include <wx/app.h>
#include <wx/event.h>

void discardPendingEvents(wxEvtHandler& handler)
{
    handler.DeletePendingEvents();
    if (wxAppConsole* app = wxAppConsole::GetInstance(); app != nullptr) {
        app->RemovePendingEventHandler(&handler);
    }
}
