#pragma once

class wxWindow;

/// Moving the keyboard focus without bringing a window forward. Main thread only.
namespace QuietFocus {

/// Gives `window` the keyboard focus within its top-level window. While that top-level window
/// is not the active one (a question is open over it, another program has the keys), it is
/// neither raised nor activated: `window` becomes the one that gets the keys once the user
/// returns there. (`wxWindow::SetFocus` activates an inactive top-level window, which puts the
/// main window over an open question where no window manager keeps that question in front.)
/// Code that moves the focus in answer to the network or a timer, not to the user's input,
/// moves it this way. Nothing for null.
void focus(wxWindow* window);

}  // namespace QuietFocus
