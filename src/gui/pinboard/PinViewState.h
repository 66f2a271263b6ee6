#pragma once

#include "data/DocRange.h"
#include "data/Document.h"

#include <string>

/// How a pin looked, carried between the board and its popup: the place its editor scrolls to
/// (none without a document), its search term (none when empty) and mode, and whether it is
/// pinned (kept when the board closes).
struct PinViewState {
    DocRange origin;
    std::wstring searchString;
    SearchMode searchMode = SEARCH_PLAIN;
    bool pinned = false;
};
