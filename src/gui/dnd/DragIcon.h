#pragma once

class wxDropSource;

/// Keeps the toolkit from showing a drag icon of its own beside the program's drag image: the
/// program draws what is dragged itself (a painted element that follows the pointer). Where the
/// toolkit offers no such icon, nothing happens.
void hideToolkitDragIcon(wxDropSource& source);
