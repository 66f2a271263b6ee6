#pragma once

/// Which neighbouring meta-information ranges a new or changed range joins: `left` for
/// candidates that start before the range searched, `right` for the others. 0: when the
/// candidate's merge policy agrees; 1: always; any other value: never. A new speaker range
/// joins a range of its speaker that it meets at the mark opening a turn only with
/// `acrossTurns`, for a caller that then removes that mark (joining the turns): a range over
/// a mark after its start would give that turn no range of its own.
struct MergeIntent {
    int left = 0;
    int right = 0;
    bool acrossTurns = false;
};
