#include "commands/MemoOwnershipCommand.h"

#include "data/Memo.h"
#include "data/Memoable.h"

bool MemoOwnershipCommand::moveMemo(const std::shared_ptr<Memo>& memo,
                                    const std::shared_ptr<Memoable>& newOwner, int index)
{
    if (!memo) {
        return false;
    }
    if (const std::shared_ptr<Memoable> oldOwner = memo->getOwner().lock()) {
        if (oldOwner->indexOfMemo(memo) >= 0) {
            oldOwner->removeMemo(memo);
        }
    }
    if (!newOwner) {
        memo->setOwner({});
        return true;
    }
    memo->setOwner(newOwner);
    newOwner->insertMemo(memo, index);
    if (!newOwner->hasMemo(memo)) {
        memo->setOwner({});
        return false;
    }
    return true;
}
