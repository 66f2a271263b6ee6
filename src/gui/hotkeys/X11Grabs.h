#pragma once

#include <functional>

struct _XDisplay;

/// Key grabs on the X11 root window that the server may refuse (another client holds the key).
namespace X11Grabs {

/// Runs `grabs` (the `XGrabKey` calls of one registration on `display`) and waits for the
/// server's answers; false when it refused any of them.
bool granted(_XDisplay* display, const std::function<void()>& grabs);

}  // namespace X11Grabs
