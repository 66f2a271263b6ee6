#pragma once

class wxTopLevelWindow;

/// The window manager's close request of a top-level window while a modal dialog runs (a message
/// box, a file chooser, the chooser's own questions): the toolkit drops the request of a window
/// under the grab of another window of its group, and the toolkit's window drops that of a
/// window while a modal dialog runs, so the window would never hear of it. Main thread only.
namespace CloseRequests {

/// From now on, for the lifetime of `window`, a close request of the window manager reaches
/// `window` as its close (`wxTopLevelWindow::Close`, from the main thread's queue) also while a
/// modal dialog runs; the close of a main window ends the waits first. The dialog keeps its
/// grab: the window takes no other input meanwhile.
void deliverUnderModalDialogs(wxTopLevelWindow* window);

/// The program took a close request of `window` out of the toolkit's queue itself (a step of
/// work reads the input that came meanwhile): it is the taker's, no close follows from here.
void takenFromQueue(const wxTopLevelWindow* window);

}  // namespace CloseRequests
