#pragma once

class wxWindow;

namespace testsupport {

/// Whether the window server shows the top-level window of `upper` in front of that of `lower`
/// (with a window manager, their frames): where they overlap, the user sees `upper`. False when
/// either is not mapped.
bool isInFrontOf(wxWindow* upper, wxWindow* lower);

/// Whether the keyboard input of the window server goes to the top-level window of `window`
/// (or a window inside it): what the user types reaches it.
bool hasInputFocus(wxWindow* window);

}  // namespace testsupport
