#pragma once

class wxWindow;

/// The scroll bars of the toolkit's own scrolled windows, kept on the screen. GTK lays them over
/// the content and shows them only while the pointer moves there, so that nothing tells that a
/// page goes on below its foot. Main thread only.
namespace ScrollBarsShown {

/// Gives `window` (a window created with a scroll style) bars of their own beside its content,
/// shown whenever the content is larger than the view; nothing for another window.
void keepBesideContent(wxWindow* window);

}  // namespace ScrollBarsShown
