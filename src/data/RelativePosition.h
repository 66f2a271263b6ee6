#pragma once

/// Where a moved or dropped item lands: onto the target itself, or before or after a neighbour
/// (groups and their members, persons, text substitutions, drop positions). Receivers of a move
/// treat every value other than BEFORE as AFTER; the data model's move operations accept only
/// BEFORE and AFTER and change nothing for any other value.
enum class RelativePosition : int {
    ONTO = 0,
    BEFORE = 1,
    AFTER = 2,
};
