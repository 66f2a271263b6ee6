#pragma once

#include "commands/Command.h"

#include <memory>

class Memo;
class Memoable;

/// Moves a memo (or AI impulse) from its owner to another owner, or to none, at a position of
/// the new owner's memo list; the inverse puts it back at its old place. Comments among the
/// owners announce their changed memo lists through the passage registry (`CHANGE`, `MEMOS`).
class MemoOwnershipCommand : public Command {
public:
    /// The command's project: the current owner's when it lives, else the new owner's (unless
    /// that is the null code), else the active project.
    MemoOwnershipCommand(std::shared_ptr<Memo> memo, std::shared_ptr<Memoable> newOwner, int index);

    static std::shared_ptr<MemoOwnershipCommand>
    createMoveMemoCommand(const std::shared_ptr<Memo>& memo,
                          const std::shared_ptr<Memoable>& newOwner, int index);

    /// Takes the memo out of its current owner's list (when it has a live owner), makes
    /// `newOwner` its owner and inserts it there at `index` (-1 or beyond the end: appended);
    /// without a new owner, or when the new owner refuses it (the null code), the memo is left
    /// without owner. No undo. True when the memo ended up in the new owner's list or no new
    /// owner was given; false for a null memo or a refused one.
    static bool moveMemo(const std::shared_ptr<Memo>& memo,
                         const std::shared_ptr<Memoable>& newOwner, int index);

protected:
    std::shared_ptr<Command> doStuff() override;

private:
    std::shared_ptr<Memo> m_memo;
    std::shared_ptr<Memoable> m_newOwner;
    int m_index;
};
