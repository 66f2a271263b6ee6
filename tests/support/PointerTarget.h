#pragma once

class wxWindow;

namespace testsupport {

/// Whether a press of the pointer sent now reaches `window` (or a child of it): the pointer is
/// over the place where the toolkit has put the window. A window just shown or moved takes that
/// place only once the toolkit has laid it out, which on a busy machine comes after any fixed
/// wait; a test clicks when this holds.
bool isUnderPointer(wxWindow* window);

/// Whether the toolkit has given `window`, and each of its parents below the top-level window,
/// the size its layout set. A window shown or resized in a frame that is already on the screen
/// gets its place only in a later frame of the toolkit, however long the code after the layout
/// takes; until then a motion or a press meant for it reaches its parent. A test that points at
/// such a window waits for this first, wherever the pointer is.
bool isPlacedAsLaidOut(wxWindow* window);

}  // namespace testsupport
