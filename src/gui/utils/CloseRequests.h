#pragma once

class wxTopLevelWindow;
class wxWindow;

/// The window manager's close request of a top-level window while a modal dialog runs (a message
/// box, a file chooser, the chooser's own questions): the toolkit drops the request of a window
/// under the grab of another window of its group, and the toolkit's window drops that of a
/// window the dialog disabled, so the window would never hear of it. Main thread only.
namespace CloseRequests {

/// From now on, for the lifetime of `window`, a close request of the window manager reaches
/// `window` as its close (`wxTopLevelWindow::Close`, from the main thread's queue) also while a
/// modal dialog disabled it; the close of a main window ends the waits first.
void deliverUnderModalDialogs(wxTopLevelWindow* window);

/// Gives the modal dialog `dialog`, before it is shown, a window group of its own, for its
/// lifetime: its grab then keeps no close request away from the windows behind it, which take
/// no input all the same. The toolkit's own questions over it join its group.
void keepGrabToItself(wxWindow* dialog);

}  // namespace CloseRequests
