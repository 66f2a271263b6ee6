/*
 * Merges the memos held by two special codes of a project into the matching codes of another. Both
 * pairs run through the same loop and add to the same two lists, one of created memos and one of
 * content merges. `redoStuff` needs nothing but these lists, and `m_state` at 2 leads a repeated
 * `doStuff` to it.
 */
#include "commands/Fusion/FusionAllMemoCommand.h"

#include "commands/EmptyCommand.h"
#include "commands/Fusion/FusionDocumentContentCommand.h"
#include "commands/Fusion/ProjectMapping.h"
#include "data/Code.h"
#include "data/Memo.h"
#include "data/Project.h"

#include <utility>

FusionAllMemoCommand::FusionAllMemoCommand(std::shared_ptr<Project> target,
                                           std::shared_ptr<Project> source,
                                           std::shared_ptr<ProjectMapping> mapping,
                                           std::wstring identifier)
    : m_source(std::move(source)), m_target(std::move(target)), m_identifier(std::move(identifier)),
      m_mapping(std::move(mapping))
{
    setProject(m_target);
}

// Takes the lists and `m_state` along, so a copy made after the first run replays that run, while
// one made before it does the merging itself.
FusionAllMemoCommand::FusionAllMemoCommand(const FusionAllMemoCommand& other)
    : Command(), m_source(other.m_source), m_target(other.m_target),
      m_identifier(other.m_identifier), m_mapping(other.m_mapping),
      m_createdMemos(other.m_createdMemos), m_contentMerges(other.m_contentMerges),
      m_state(other.m_state)
{
    setProject(other.getProject());
    setGroupId(other.getGroupId());
}

std::shared_ptr<FusionAllMemoCommand> FusionAllMemoCommand::createFusionAllMemoCommand(
    const std::shared_ptr<Project>& target, const std::shared_ptr<Project>& source,
    const std::shared_ptr<ProjectMapping>& mapping, const std::wstring& identifier)
{
    return std::make_shared<FusionAllMemoCommand>(target, source, mapping, identifier);
}

std::shared_ptr<FusionAllMemoCommand> FusionAllMemoCommand::copy() const
{
    return std::shared_ptr<FusionAllMemoCommand>(new FusionAllMemoCommand(*this));
}

std::shared_ptr<Command> FusionAllMemoCommand::empty() const
{
    return std::make_shared<EmptyCommand>(getProject());
}

std::shared_ptr<Command> FusionAllMemoCommand::undoStuff()
{
    return empty();
}

std::shared_ptr<Command> FusionAllMemoCommand::doStuff()
{
    if (m_state == 2) {
        return redoStuff();
    }
    m_createdMemos.clear();
    m_contentMerges.clear();
    // The mapping is a precondition here: without it, or without either project, nothing is
    // merged, both lists stay empty and a replay does nothing.
    if (m_source && m_target && m_mapping) {
        for (const auto& [sourceCode, targetCode] :
             {std::pair{m_source->getMemoCode(), m_target->getMemoCode()},
              std::pair{m_source->getAIMemoCode(), m_target->getAIMemoCode()}}) {
            // A code missing on either side drops only its own pair; the other pair is still
            // merged.
            if (!sourceCode || !targetCode) {
                continue;
            }
            // Entered before the memos are merged, so the pair of owners is already in the mapping
            // that `fusionMemos` receives.
            m_mapping->addMapping(sourceCode, targetCode);
            // The target's memos are listed anew for each pair, at the moment of its merge. The
            // lists are not cleared in between, so the second pair's records follow the first's.
            FusionUtils::fusionMemos(targetCode, sourceCode->getMemos(TypeFilter<Memo>()),
                                     targetCode->getMemos(TypeFilter<Memo>()), m_mapping,
                                     m_identifier, m_createdMemos, m_contentMerges);
        }
    }
    m_state = 2;
    return empty();
}

std::shared_ptr<Command> FusionAllMemoCommand::redoStuff()
{
    // The first run finishes one pair before the next; a replay restores the memos of both pairs
    // first and only then runs the merges, in their recorded order.
    for (const auto& record : m_createdMemos) {
        FusionUtils::restoreCreatedMemo(record, getProject());
    }
    for (const auto& merge : m_contentMerges) {
        merge->copy()->execute();
    }
    return empty();
}
