#pragma once

/// Which neighbouring meta-information ranges a new or changed range joins: `left` for
/// candidates that start before the range searched, `right` for the others. 0: when the
/// candidate's merge policy agrees; 1: always; any other value: never.
struct MergeIntent {
    int left = 0;
    int right = 0;
};
