#pragma once

/// Where a moved item lands relative to a neighbour (groups and their members, persons, text
/// substitutions, drop positions). Other values are invalid and make the move operations change
/// nothing.
enum class RelativePosition : int {
    BEFORE = 1,
    AFTER = 2,
};
