#pragma once

class wxEvtHandler;

/// Drops the events queued for `handler` and takes it off the application's list of handlers
/// with pending events. `wxEvtHandler::DeletePendingEvents()` alone leaves it on that list, and
/// the application's next `ProcessPendingEvents()` then asks it, again and again, for events it no
/// longer holds: an endless loop of assertions that freezes the program.
void discardPendingEvents(wxEvtHandler& handler);
