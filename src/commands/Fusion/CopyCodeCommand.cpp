/*
 * Copies the codes below a source code under a target code and carries their memos over. The first
 * run walks the source tree, enters each code and its counterpart in the shared mapping, and then
 * merges memos pair by pair from that mapping, so the walk has to come first. Outside a snapshot,
 * both steps record what they made; a later run replays these records instead of comparing the
 * trees again.
 */
#include "commands/Fusion/CopyCodeCommand.h"

#include "commands/CodeCommand.h"
#include "commands/EmptyCommand.h"
#include "commands/Fusion/FusionDocumentContentCommand.h"
#include "commands/Fusion/ProjectMapping.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Memo.h"
#include "data/Project.h"

CopyCodeCommand::CopyCodeCommand(std::shared_ptr<Code> target, std::shared_ptr<Code> source,
                                 std::shared_ptr<ProjectMapping> mapping, std::wstring identifier)
    : m_targetParent(std::move(target)), m_sourceParent(std::move(source)),
      m_identifier(std::move(identifier)), m_mapping(std::move(mapping))
{
    if (m_targetParent) {
        setProject(m_targetParent->getProject());
    }
}

// The run state and the records come along, so a copy of a command that has already run replays
// its work. The base is default-constructed, which is why project and group id are set by hand.
CopyCodeCommand::CopyCodeCommand(const CopyCodeCommand& other)
    : Command(), m_targetParent(other.m_targetParent), m_sourceParent(other.m_sourceParent),
      m_state(other.m_state), m_identifier(other.m_identifier), m_mapping(other.m_mapping),
      m_createdCodes(other.m_createdCodes), m_createdMemos(other.m_createdMemos),
      m_contentMerges(other.m_contentMerges)
{
    setProject(other.getProject());
    setGroupId(other.getGroupId());
}

std::shared_ptr<CopyCodeCommand> CopyCodeCommand::createCopyCodeCommand(
    const std::shared_ptr<Code>& target, const std::shared_ptr<Code>& source,
    const std::shared_ptr<ProjectMapping>& mapping, const std::wstring& identifier)
{
    return std::make_shared<CopyCodeCommand>(target, source, mapping, identifier);
}

std::shared_ptr<CopyCodeCommand> CopyCodeCommand::copy() const
{
    return std::shared_ptr<CopyCodeCommand>(new CopyCodeCommand(*this));
}

std::shared_ptr<Command> CopyCodeCommand::empty() const
{
    return std::make_shared<EmptyCommand>(getProject());
}

// Takes nothing back itself: outside a snapshot, the codes were created by commands of their own
// during the run.
std::shared_ptr<Command> CopyCodeCommand::undoStuff()
{
    return empty();
}

std::shared_ptr<Command> CopyCodeCommand::doStuff()
{
    // State 2 means that the first run is over. It is also set when target, source or mapping was
    // null, and a redo then finds no records to replay.
    if (m_state == 2) {
        return redoStuff();
    }
    if (m_targetParent && m_sourceParent && m_mapping) {
        // Cleared here and not in `createMissingCodes`, which calls itself and would lose the
        // entries of the levels above.
        m_createdCodes.clear();
        const bool snapshot =
            getProject() && getProject()->getProjectType() == ProjectType::SNAPSHOT;
        createMissingCodes(m_sourceParent, m_targetParent, snapshot);
        mergeCodeMemos(snapshot);
    }
    m_state = 2;
    return empty();
}

namespace {

/// The index of a code just appended under `parent`: its last child, found without a walk over
/// all its children (a copied code tree appends thousands of them, one after the other).
int placeOfNewChild(const std::shared_ptr<Code>& parent, const std::shared_ptr<Code>& child)
{
    if (!parent) {
        return -1;
    }
    const int last = parent->getChildCount() - 1;
    if (last >= 0 && parent->getChild(last) == child) {
        return last;
    }
    return parent->getIndexOfChild(child);
}

}  // namespace

// Outside a snapshot, the first target child of the same name is reused and keeps its colour. If
// the target holds only "A" and the source has "A" and "B", "A" is mapped to the existing code and
// "B" is created at index 1. The two parents are not mapped here, so their own memos are merged
// only if the mapping already holds that pair.
void CopyCodeCommand::createMissingCodes(const std::shared_ptr<Code>& source,
                                         const std::shared_ptr<Code>& target, bool snapshot)
{
    for (const auto& child : source->getChildren()) {
        std::shared_ptr<Code> counterpart;
        if (!snapshot) {
            for (const auto& candidate : target->getChildren()) {
                if (candidate->getName() == child->getName()) {
                    counterpart = candidate;
                    break;
                }
            }
        }
        if (!counterpart && snapshot) {
            // A snapshot is never undone nor shown: its codes go straight into its tree, without
            // a command, a redo record or notifications.
            CodeRegistry::create(target, child->getName(), target->getChildCount(), false);
            counterpart = CodeRegistry::getRecent();
            if (!counterpart) {
                continue;
            }
            counterpart->setColour(child->getColour());
            // Assigns just the `LifeCycle` part of the source code; name, colour and place in the
            // tree are not touched by it.
            static_cast<LifeCycle&>(*counterpart) = static_cast<const LifeCycle&>(*child);
        }
        if (!counterpart) {
            CodeCommand::createNewCodeCommand(child->getName(), target, target->getChildCount())
                ->execute();
            // The registry hands out the latest code, so this must be read before another one is
            // created. Without a code, the child is skipped with everything below it.
            counterpart = CodeRegistry::getRecent();
            if (!counterpart) {
                continue;
            }
            const auto parent = counterpart->getParent(0).lock();
            // Recorded before the recursion, so a parent stands ahead of its children in the list
            // and a redo can restore them in that order.
            m_createdCodes.emplace_back(
                counterpart, std::make_pair(parent, placeOfNewChild(parent, counterpart)));
            counterpart->setColour(child->getColour());
        }
        m_mapping->addMapping(child, counterpart);
        createMissingCodes(child, counterpart, snapshot);
    }
}

// Goes through the whole mapping, including pairs that were there before this command. Snapshot
// copies are not recorded; the other branch hands the two record lists to the merge for a later
// redo.
void CopyCodeCommand::mergeCodeMemos(bool snapshot)
{
    m_createdMemos.clear();
    m_contentMerges.clear();
    for (const auto& [source, target] : m_mapping->getCodeMapping()) {
        if (source && target && source->hasMemos() && snapshot) {
            FusionUtils::copyMemosIntoSnapshot(target, source->getMemos(TypeFilter<Memo>()),
                                               m_mapping);
        } else if (source && target && source->hasMemos()) {
            FusionUtils::fusionMemos(target, source->getMemos(TypeFilter<Memo>()),
                                     target->getMemos(TypeFilter<Memo>()), m_mapping, m_identifier,
                                     m_createdMemos, m_contentMerges);
        }
    }
}

// Codes come back first, because the memos belong to them. The same code objects return to their
// recorded parent and index, so colours set without a command and the pairs in the mapping still
// hold.
std::shared_ptr<Command> CopyCodeCommand::redoStuff()
{
    for (const auto& [code, place] : m_createdCodes) {
        CodeCommand::createRestoreCodeCommand(code, place.first, place.second)->execute();
    }
    for (const auto& record : m_createdMemos) {
        FusionUtils::restoreCreatedMemo(record, getProject());
    }
    for (const auto& merge : m_contentMerges) {
        // A copy is run, which leaves the recorded merge itself as it is for the next redo.
        merge->copy()->execute();
    }
    return empty();
}
