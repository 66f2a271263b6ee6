#pragma once

/// The kind of source a drag comes from. Besides the two named values, every panel that starts
/// drags picks its own positive id: 1 AI dialogs, 2 code system, 3 groups, 4 text
/// substitutions, 5 and 6 the analysis table's rows and columns, 7 texts, 8 the search filter's
/// list, 11 and 12 the selective filters' item lists, 13 and 14 their code lists.
enum DropSourceId : int {
    /// No drag is going on.
    NO_DROP_SOURCE = -1000,
    /// Data dragged in from outside the program.
    EXTERNAL_DROP_SOURCE = -10,
};
