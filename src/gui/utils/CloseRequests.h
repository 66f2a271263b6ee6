#pragma once

class wxTopLevelWindow;

/// The window manager's close request of a top-level window while a modal dialog holds the
/// toolkit's grab (a message box, a file chooser, the chooser's own questions): the toolkit
/// drops it, so the window would never hear of it. Main thread only.
namespace CloseRequests {

/// From now on, for the lifetime of `window`, a close request of the window manager that the
/// toolkit would drop under a modal dialog's grab reaches `window` as its close
/// (`wxTopLevelWindow::Close`), from the main thread's queue; the close of a main window ends
/// the waits that hold the grab first. Without a grab the toolkit delivers it as always.
void deliverUnderModalDialogs(wxTopLevelWindow* window);

}  // namespace CloseRequests
