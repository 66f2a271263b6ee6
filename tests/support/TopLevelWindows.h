#pragma once

#include <string>

namespace testsupport {

/// The process's top-level windows as the window system knows them (kind, shown, position and
/// size), including the ones the toolkit makes itself: tool tips, drag icons, menus. For the
/// message of a test that drove the real pointer and found its events going elsewhere.
std::string describeTopLevelWindows();

}  // namespace testsupport
