#include "commands/FusionUtils.h"

#include "commands/DocumentCommand.h"
#include "commands/MemoOwnershipCommand.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/Memoable.h"

#include <algorithm>

namespace {

DataItemType kindOf(const Memo& memo)
{
    return static_cast<const DataItem&>(memo).getTagValue();
}

void executeMerge(const std::shared_ptr<Memoable>& target, const std::shared_ptr<Memo>& first,
                  const std::shared_ptr<Memo>& second)
{
    const Memo& kindSource = first ? *first : *second;
    if (kindOf(kindSource) == DataItemType::AI_IMPULS) {
        DocumentCommand::createMergeImpulsCommand(target, first, second)->execute();
    } else {
        DocumentCommand::createMergeMemoCommand(target, first, second)->execute();
    }
}

}  // namespace

void FusionUtils::mergeMemos(const std::shared_ptr<Memoable>& target,
                             std::list<std::shared_ptr<Memo>> first,
                             std::list<std::shared_ptr<Memo>> second)
{
    if (!target) {
        return;
    }
    first.remove(nullptr);
    second.remove(nullptr);
    for (const auto& entry : first) {
        const auto partner =
            std::find_if(second.begin(), second.end(),
                         [&entry](const auto& other) { return kindOf(*other) == kindOf(*entry); });
        std::shared_ptr<Memo> taken;
        if (partner != second.end()) {
            taken = *partner;
            second.erase(partner);
        }
        executeMerge(target, entry, taken);
    }
    for (const auto& leftOver : second) {
        executeMerge(target, nullptr, leftOver);
    }
}

void FusionUtils::restoreCreatedMemo(const CreatedMemo& createdMemo,
                                     const std::shared_ptr<Project>& project)
{
    if (!createdMemo.memo) {
        return;
    }
    if (DocumentRegistry::getIndex(createdMemo.memo) < 0) {
        DocumentCommand::createInsertDocumentCommand(createdMemo.memo, createdMemo.registryIndex,
                                                     project)
            ->execute();
    }
    if (createdMemo.owner) {
        MemoOwnershipCommand::moveMemo(createdMemo.memo, createdMemo.owner, createdMemo.memoIndex);
    }
}
