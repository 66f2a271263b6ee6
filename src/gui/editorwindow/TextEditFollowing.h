#pragma once

#include "utils/Range.h"

/// Whether a passage's range `after` is what a text edit made of its range `before`: the same
/// characters that survived the edit, with the edited place inside or at an end. `edit` is the
/// removed range (`removal`) or the inserted text's range. Text inserted right at an end may lie
/// inside the passage or outside it. A passage that only follows an edit this way looks different
/// only at the edited place.
bool rangeFollowsTextEdit(const Range& before, const Range& after, const Range& edit, bool removal);
