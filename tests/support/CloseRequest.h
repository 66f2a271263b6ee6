#pragma once

namespace testsupport {

/// Asks the top-level X window `window` of any client to close, as a window manager's close
/// button does (the `WM_DELETE_WINDOW` protocol); false when the display cannot be opened.
bool requestClose(unsigned long window);

}  // namespace testsupport
