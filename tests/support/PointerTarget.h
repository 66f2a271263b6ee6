#pragma once

class wxWindow;

namespace testsupport {

/// Whether a press of the pointer sent now reaches `window` (or a child of it): the pointer is
/// over the place where the toolkit has put the window. A window just shown or moved takes that
/// place only once the toolkit has laid it out, which on a busy machine comes after any fixed
/// wait; a test clicks when this holds.
bool isUnderPointer(wxWindow* window);

}  // namespace testsupport
