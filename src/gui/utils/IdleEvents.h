#pragma once

class wxIdleEvent;
class wxWindow;

/// The main loop's idle pass over the shown windows only. The toolkit's pass visits every
/// window of every top-level window, the hidden dialogs, popups and view pages of the program
/// included (nearly five thousand windows, a few milliseconds for each wake-up of an idle
/// program); a hidden window has nothing to do at idle time, and its windows are visited again
/// once it is shown. Main thread only.
namespace IdleEvents {

/// The idle pass of `window` and its shown descendants: each one's internal idle work and, where
/// the mode lets it (`wxIdleEvent::GetMode`, `wxWS_EX_PROCESS_IDLE`), the idle event. True when a
/// handler asked for more idle events.
bool sendToShownWindows(wxWindow* window, wxIdleEvent& event);
/// The same for every shown top-level window not waiting for its deletion, as the toolkit's
/// pass after the application's own idle event.
bool sendToShownTopLevelWindows();

}  // namespace IdleEvents
