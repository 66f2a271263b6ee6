#pragma once

/// What a command stack is doing while a command runs.
enum class ExecMode : int {
    /// Commands run as new history.
    NORMAL = 0,
    /// `CommandStack::undo` is running recorded inverses.
    UNDOING = 1,
    /// `CommandStack::redo` is running recorded commands again.
    REDOING = 2,
    /// Commands are fired: applied without any record.
    NO_STACK = 3,
};
