#pragma once

#include <memory>

class Memo;
class Memoable;

/// Moves memos between owners.
class MemoOwnershipCommand {
public:
    MemoOwnershipCommand() = delete;

    /// Takes the memo out of its current owner's list (when it has a live owner), makes
    /// `newOwner` its owner and inserts it there at `index` (-1 or beyond the end: appended);
    /// without a new owner, or when the new owner refuses it (the null code), the memo is left
    /// without owner. No undo. True when the memo ended up in the new owner's list or no new
    /// owner was given; false for a null memo or a refused one.
    static bool moveMemo(const std::shared_ptr<Memo>& memo,
                         const std::shared_ptr<Memoable>& newOwner, int index);
};
