#pragma once

#include <wx/event.h>

class MainWindowLink;

/// The application's event filter, which sees every event before the GUI library dispatches
/// it: the main window's busy lock, the global event catchers, the application hotkeys and the
/// end of internal drags. Main thread only.
class AppEventFilter {
public:
    AppEventFilter() = delete;

    /// Filters `event`: -1 lets the library process it, 1 marks it processed (no handler sees
    /// it). `mainWindow` is null before the main window exists and after shut-down dropped it.
    ///
    /// In order: an event from a window with id 0 gets the window's id; while the main window
    /// holds a busy lock, the input events (mouse buttons, keys, close) of windows inside it
    /// but outside the newest lock's excepted window are swallowed, but the close of the main
    /// window itself, which is a quit (it ends the waits first), and the other input events
    /// go to the catchers limited to that window (no hotkeys then); every other event goes to
    /// the catchers, and a consumed one ends there; a key press that is the hotkey of undo,
    /// redo, save, save as, new text, new group or load goes to the main window's key handler,
    /// the full-screen hotkey toggles full screen, the help hotkey opens the online manual; a
    /// left button ends (down) or stops (up) an internal drag.
    static int filter(wxEvent& event, MainWindowLink* mainWindow);

    /// Whether `type` is one of the thirteen input event types that a busy lock may swallow.
    static bool isBusyLockInputEvent(wxEventType type);
    /// Switches the main window into full screen (hiding menu, tool, status bars, border and
    /// caption) or back.
    static void toggleFullScreen(MainWindowLink& mainWindow);
    /// The name of an event type, for diagnostics; "NOT FOUND" for types not in its list.
    static const char* eventTypeName(int type);
    /// Prints `eventTypeName(type)` to standard output without a line end; printf's result.
    static int printEventType(int type);
};
