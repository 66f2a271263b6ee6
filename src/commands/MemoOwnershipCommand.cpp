/*
 * Moves a memo between owners and records where it came from. The constructor settles the project,
 * doStuff notes the old place, lets moveMemo do the change, and returns a command of the same kind
 * aimed back at that place.
 */
#include "commands/MemoOwnershipCommand.h"

#include "commands/EmptyCommand.h"
#include "data/Memo.h"
#include "data/Memoable.h"
#include "data/PassageSteps.h"
#include "data/ReservedCodes.h"

MemoOwnershipCommand::MemoOwnershipCommand(std::shared_ptr<Memo> memo,
                                           std::shared_ptr<Memoable> newOwner, int index)
    : m_memo(std::move(memo)), m_newOwner(std::move(newOwner)), m_index(index)
{
    const std::shared_ptr<Memoable> owner = m_memo ? m_memo->getOwner().lock() : nullptr;
    if (owner) {
        setProject(owner->getProject());
    } else if (m_newOwner && m_newOwner.get() != static_cast<Memoable*>(&NullCode::getInstance())) {
        setProject(m_newOwner->getProject());
    }
}

std::shared_ptr<MemoOwnershipCommand>
MemoOwnershipCommand::createMoveMemoCommand(const std::shared_ptr<Memo>& memo,
                                            const std::shared_ptr<Memoable>& newOwner, int index)
{
    return std::make_shared<MemoOwnershipCommand>(memo, newOwner, index);
}

bool MemoOwnershipCommand::moveMemo(const std::shared_ptr<Memo>& memo,
                                    const std::shared_ptr<Memoable>& newOwner, int index)
{
    return PassageSteps::moveMemo(memo, newOwner, index);
}

std::shared_ptr<Command> MemoOwnershipCommand::doStuff()
{
    if (!m_memo) {
        return std::make_shared<EmptyCommand>(getProject());
    }
    // Owner and index must be read before the move, which changes both; a memo without owner gives
    // null and -1.
    const std::shared_ptr<Memoable> oldOwner = m_memo->getOwner().lock();
    const int oldIndex = oldOwner ? oldOwner->indexOfMemo(m_memo) : -1;
    moveMemo(m_memo, m_newOwner, m_index);
    if (m_newOwner) {
        // Replaces a request such as -1 by the place reached: appended to three memos, it becomes
        // 3.
        m_index = m_newOwner->indexOfMemo(m_memo);
    }
    auto inverse = createMoveMemoCommand(m_memo, oldOwner, oldIndex);
    // The constructor has just chosen a project from the memo's present owner; this keeps the
    // inverse in this command's project.
    inverse->setProject(getProject());
    return inverse;
}
