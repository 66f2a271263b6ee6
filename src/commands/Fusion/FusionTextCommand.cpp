/*
 * Merges one source text into its target text and can replay that merge. The first run executes a
 * content merge, then lets FusionUtils pair or create the text's memos, and keeps copies of the
 * executed merges plus a record of each memo used. Later runs skip the pairing and work from those
 * records, so they touch the same memo objects again.
 */
#include "commands/Fusion/FusionTextCommand.h"

#include "commands/EmptyCommand.h"
#include "commands/Fusion/FusionDocumentContentCommand.h"
#include "commands/Fusion/ProjectMapping.h"
#include "data/Memo.h"
#include "data/Text.h"

#include <utility>

FusionTextCommand::FusionTextCommand(std::shared_ptr<Text> target, std::shared_ptr<Text> source,
                                     std::shared_ptr<ProjectMapping> mapping,
                                     std::wstring identifier)
    : m_source(std::move(source)), m_target(std::move(target)), m_mapping(std::move(mapping)),
      m_identifier(std::move(identifier))
{
    // A null target is tolerated: no project is taken from it, and doStuff then merges nothing.
    if (m_target) {
        setProject(m_target->getProject());
    }
}

// Copies the lists but shares the merges and memos they point to. Because m_state is copied too, a
// copy of an executed command starts at state 2, so its doStuff goes straight to the replay.
FusionTextCommand::FusionTextCommand(const FusionTextCommand& other)
    : Command(), m_state(other.m_state), m_source(other.m_source), m_target(other.m_target),
      m_mapping(other.m_mapping), m_identifier(other.m_identifier),
      m_createdMemos(other.m_createdMemos), m_contentMerges(other.m_contentMerges),
      m_contentMerge(other.m_contentMerge)
{
    setProject(other.getProject());
    setGroupId(other.getGroupId());
}

std::shared_ptr<FusionTextCommand> FusionTextCommand::createFusionTextCommand(
    const std::shared_ptr<Text>& target, const std::shared_ptr<Text>& source,
    const std::shared_ptr<ProjectMapping>& mapping, const std::wstring& identifier)
{
    return std::make_shared<FusionTextCommand>(target, source, mapping, identifier);
}

std::shared_ptr<FusionTextCommand> FusionTextCommand::copy() const
{
    return std::shared_ptr<FusionTextCommand>(new FusionTextCommand(*this));
}

std::shared_ptr<Command> FusionTextCommand::empty() const
{
    return std::make_shared<EmptyCommand>(getProject());
}

std::shared_ptr<Command> FusionTextCommand::undoStuff()
{
    return empty();
}

std::shared_ptr<Command> FusionTextCommand::doStuff()
{
    if (m_state == 2) {
        return redoStuff();
    }
    if (m_target && m_source) {
        auto merge = FusionDocumentContentCommand::createFusionDocumentContentCommand(
            m_target, m_source, m_mapping, m_identifier);
        merge->execute();
        // Copied after execution, and kept so that redoStuff has a merge to replay.
        m_contentMerge = merge->copy();
        doCopyTextComment();
    }
    m_state = 2;
    return empty();
}

void FusionTextCommand::doCopyTextComment()
{
    if (!m_source->hasMemos()) {
        return;
    }
    // fusionMemos appends to both lists, so they are emptied first; otherwise a replay would
    // handle older records as well.
    m_createdMemos.clear();
    m_contentMerges.clear();
    FusionUtils::fusionMemos(m_target, m_source->getMemos(TypeFilter<Memo>()),
                             m_target->getMemos(TypeFilter<Memo>()), m_mapping, m_identifier,
                             m_createdMemos, m_contentMerges);
}

std::shared_ptr<Command> FusionTextCommand::redoStuff()
{
    // The memos come back before their merges run, since each merge in m_contentMerges writes into
    // one of these memo objects.
    for (const auto& record : m_createdMemos) {
        FusionUtils::restoreCreatedMemo(record, getProject());
    }
    for (const auto& merge : m_contentMerges) {
        // A fresh copy is executed each time, so the kept merge stays available for the next
        // replay.
        merge->copy()->execute();
    }
    if (m_contentMerge) {
        m_contentMerge->copy()->execute();
    }
    return empty();
}
