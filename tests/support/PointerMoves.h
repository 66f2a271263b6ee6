#pragma once

#include <wx/gdicmn.h>

#include <vector>

namespace testsupport {

/// Moves the real pointer through the screen points, one motion each, all of them taken by the
/// window server before the program reads the first: what a busy machine or a quick hand brings
/// the toolkit in one go. (A simulator's moves let the program handle each one before the next.)
/// False when the display or its test extension is missing.
bool movePointerInOneGo(const std::vector<wxPoint>& screenPoints);

}  // namespace testsupport
