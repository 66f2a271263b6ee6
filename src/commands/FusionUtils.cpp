/*
 * Pairs memos by kind and runs the commands that combine, create or restore them. Merging two memo
 * lists under one owner, and fusing source memos into a target's memos, both consume working
 * copies of the lists, so a memo is paired at most once. The fusion also fills two lists that the
 * caller keeps for redo: where each memo belongs, and which content merge to run on it. Restoring
 * uses the first list and must come before the second is replayed.
 */
#include "commands/FusionUtils.h"

#include "commands/DocumentCommand.h"
#include "commands/Fusion/FusionDocumentContentCommand.h"
#include "commands/Fusion/ProjectMapping.h"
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

// At least one of the two memos must be non-null, because the kind is read from the first if
// present and otherwise from the second.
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

// Pairs each memo of the first list with the earliest unused memo of the same kind in the second.
// With first = memo a, impulse b and second = memo c, memo d, the merges are (a, c), (b, null) and
// finally (null, d). The lists are taken by value because entries are removed while pairing.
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
            // The memo is held before its entry is erased, since erasing invalidates the iterator.
            taken = *partner;
            second.erase(partner);
        }
        executeMerge(target, entry, taken);
    }
    for (const auto& leftOver : second) {
        executeMerge(target, nullptr, leftOver);
    }
}

// Handles only plain memos and AI impulses; other kinds are skipped. Each source memo takes the
// first free target memo of its kind, and a new one is created when none is left. With two source
// memos and one target memo, the first is merged into the existing memo and the second into a new
// one.
void FusionUtils::fusionMemos(
    const std::shared_ptr<Memoable>& target, std::list<std::shared_ptr<Memo>> sourceMemos,
    std::list<std::shared_ptr<Memo>> targetMemos, const std::shared_ptr<ProjectMapping>& mapping,
    const std::wstring& identifier, std::list<CreatedMemo>& createdMemos,
    std::list<std::shared_ptr<FusionDocumentContentCommand>>& contentCommands)
{
    if (!target) {
        return;
    }
    targetMemos.remove(nullptr);
    for (const auto& sourceMemo : sourceMemos) {
        if (!sourceMemo) {
            continue;
        }
        const DataItemType kind = kindOf(*sourceMemo);
        if (kind != DataItemType::MEMO && kind != DataItemType::AI_IMPULS) {
            continue;
        }
        std::shared_ptr<Memo> picked;
        const auto free = std::find_if(targetMemos.begin(), targetMemos.end(),
                                       [kind](const auto& memo) { return kindOf(*memo) == kind; });
        if (free != targetMemos.end()) {
            picked = *free;
            // Taken out of the working list so that the next source memo of this kind cannot land
            // in the same target memo.
            targetMemos.erase(free);
        } else {
            if (kind == DataItemType::AI_IMPULS) {
                DocumentCommand::createNewImpulsCommand(target)->execute();
            } else {
                DocumentCommand::createNewMemoCommand(target, -1)->execute();
            }
            // The new memo is fetched as the registry's most recent document, so nothing may
            // register another document between the creation and this line.
            picked = std::dynamic_pointer_cast<Memo>(DocumentRegistry::getRecent());
            if (!picked) {
                continue;
            }
        }
        if (mapping) {
            mapping->addMapping(std::static_pointer_cast<Document>(sourceMemo),
                                std::static_pointer_cast<Document>(picked));
        }
        // Recorded for reused memos as well as new ones, despite the type's name. Both positions
        // are read once the memo is in place, so that restoreCreatedMemo can put it back there.
        createdMemos.push_back(CreatedMemo{picked, DocumentRegistry::getIndex(picked), target,
                                           target->indexOfMemo(picked)});
        auto merge = FusionDocumentContentCommand::createFusionDocumentContentCommand(
            picked, sourceMemo, mapping, identifier);
        merge->execute();
        contentCommands.push_back(merge->copy());
    }
}

// Unlike fusionMemos, this does not match against memos the target already has and keeps no redo
// records; each accepted source memo is handed on to be copied.
void FusionUtils::copyMemosIntoSnapshot(const std::shared_ptr<Memoable>& target,
                                        const std::list<std::shared_ptr<Memo>>& sourceMemos,
                                        const std::shared_ptr<ProjectMapping>& mapping)
{
    if (!target) {
        return;
    }
    const std::shared_ptr<Project> project = target->getProject();
    for (const auto& sourceMemo : sourceMemos) {
        if (!sourceMemo) {
            continue;
        }
        const DataItemType kind = kindOf(*sourceMemo);
        if (kind == DataItemType::MEMO || kind == DataItemType::AI_IMPULS) {
            FusionDocumentContentCommand::copyMemoIntoSnapshot(target, sourceMemo, mapping,
                                                               project);
        }
    }
}

// Brings back the same memo object, so content merges that refer to it stay usable. A memo
// recorded at registry index 7 and since removed is inserted at 7 again; one still registered
// skips that step. In both cases it is then moved to its recorded place under the owner, if there
// is one.
void FusionUtils::restoreCreatedMemo(const CreatedMemo& createdMemo,
                                     const std::shared_ptr<Project>& project)
{
    if (!createdMemo.memo) {
        return;
    }
    // A negative index means the registry does not hold the memo, and only then is it inserted;
    // this keeps a reused memo from being registered twice.
    if (DocumentRegistry::getIndex(createdMemo.memo) < 0) {
        DocumentCommand::createInsertDocumentCommand(createdMemo.memo, createdMemo.registryIndex,
                                                     project)
            ->execute();
    }
    if (createdMemo.owner) {
        MemoOwnershipCommand::moveMemo(createdMemo.memo, createdMemo.owner, createdMemo.memoIndex);
    }
}
