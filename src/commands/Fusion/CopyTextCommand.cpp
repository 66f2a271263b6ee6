/*
 * Builds a text in another project step by step: creation, title, time offset, content merge,
 * memos, times. Each step works on the object the first one made, so their order matters. The
 * first run keeps that object, its registry index, the content merge and the memo records;
 * `redoStuff` goes through them in the same order without creating a second text. `m_state` at 2
 * sends a repeated `doStuff` there.
 */
#include "commands/Fusion/CopyTextCommand.h"

#include "commands/DocumentCommand.h"
#include "commands/EmptyCommand.h"
#include "commands/Fusion/FusionDocumentContentCommand.h"
#include "commands/Fusion/ProjectMapping.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/Project.h"
#include "data/Text.h"

#include <utility>

CopyTextCommand::CopyTextCommand(std::shared_ptr<Project> target, std::shared_ptr<Text> source,
                                 std::shared_ptr<ProjectMapping> mapping)
    : m_target(std::move(target)), m_source(std::move(source)), m_mapping(std::move(mapping))
{
    setProject(m_target);
}

// The copy shares the new text and the merges with the original but has lists of its own. The base
// is not copied, hence the explicit project and group id.
CopyTextCommand::CopyTextCommand(const CopyTextCommand& other)
    : Command(), m_target(other.m_target), m_source(other.m_source), m_newText(other.m_newText),
      m_registryIndex(other.m_registryIndex), m_contentMerge(other.m_contentMerge),
      m_createdMemos(other.m_createdMemos), m_contentMerges(other.m_contentMerges),
      m_mapping(other.m_mapping), m_state(other.m_state)
{
    setProject(other.getProject());
    setGroupId(other.getGroupId());
}

std::shared_ptr<CopyTextCommand>
CopyTextCommand::createCopyTextCommand(const std::shared_ptr<Project>& target,
                                       const std::shared_ptr<Text>& source,
                                       const std::shared_ptr<ProjectMapping>& mapping)
{
    return std::make_shared<CopyTextCommand>(target, source, mapping);
}

std::shared_ptr<CopyTextCommand> CopyTextCommand::copy() const
{
    return std::shared_ptr<CopyTextCommand>(new CopyTextCommand(*this));
}

std::shared_ptr<Command> CopyTextCommand::empty() const
{
    return std::make_shared<EmptyCommand>(getProject());
}

std::shared_ptr<Command> CopyTextCommand::undoStuff()
{
    return empty();
}

std::shared_ptr<Command> CopyTextCommand::doStuff()
{
    if (m_state == 2) {
        return redoStuff();
    }
    if (!m_target || !m_source) {
        // Marked as run although no text exists; `redoStuff` then returns at once because
        // `m_newText` is null.
        m_state = 2;
        return empty();
    }
    DocumentCommand::createNewTextCommand(m_source->getName(), m_target)->execute();
    // The registry is asked for its latest document without naming a project, so this must
    // directly follow the creation. The cast gives null if that document is not a `Text`.
    m_newText = std::dynamic_pointer_cast<Text>(DocumentRegistry::getRecent());
    if (!m_newText) {
        m_state = 2;
        return empty();
    }
    m_registryIndex = DocumentRegistry::getIndex(m_newText);
    const bool snapshot = m_target->getProjectType() == ProjectType::SNAPSHOT;
    if (snapshot && m_newText->getName() != m_source->getName()) {
        m_newText->setTitle(m_source->getName());
    }
    if (m_source->getTimeOffset() != 0) {
        DocumentCommand::createSetTimeOffsetCommand(m_newText,
                                                    static_cast<long>(m_source->getTimeOffset()))
            ->execute();
    }
    // With no identifier the merge writes no header line, and into an empty text it inserts at
    // position 0. The offset is then 0: a coding that starts at 10 in the source starts at 10 here
    // as well.
    auto merge = FusionDocumentContentCommand::createFusionDocumentContentCommand(
        m_newText, m_source, m_mapping, std::wstring());
    merge->execute();
    // Copied after the run, so that the copy holds the merge's kept objects, its offset and its
    // finished state; executing it replays rather than merges anew.
    m_contentMerge = merge->copy();
    if (m_source->hasMemos() && snapshot) {
        // This branch fills neither memo list, so a replay would have no memos to restore.
        FusionUtils::copyMemosIntoSnapshot(m_newText, m_source->getMemos(TypeFilter<Memo>()),
                                           m_mapping);
    } else if (m_source->hasMemos()) {
        m_createdMemos.clear();
        m_contentMerges.clear();
        FusionUtils::fusionMemos(m_newText, m_source->getMemos(TypeFilter<Memo>()),
                                 m_newText->getMemos(TypeFilter<Memo>()), m_mapping, std::wstring(),
                                 m_createdMemos, m_contentMerges);
    }
    if (snapshot) {
        // The content merge has set these times already, but the memos came after it; assigning
        // them here makes the source's times the last word.
        static_cast<LifeCycle&>(*m_newText) = static_cast<const LifeCycle&>(*m_source);
    }
    m_state = 2;
    return empty();
}

std::shared_ptr<Command> CopyTextCommand::redoStuff()
{
    if (!m_newText) {
        return empty();
    }
    // Registered first, since the offset, the merges and the memos below all need the text in its
    // project.
    DocumentCommand::createInsertDocumentCommand(m_newText, m_registryIndex, m_target)->execute();
    if (m_source->getTimeOffset() != 0) {
        DocumentCommand::createSetTimeOffsetCommand(m_newText,
                                                    static_cast<long>(m_source->getTimeOffset()))
            ->execute();
    }
    if (m_contentMerge) {
        m_contentMerge->copy()->execute();
    }
    // All memos return before any of their merges runs, because a merge may write into a restored
    // memo.
    for (const auto& record : m_createdMemos) {
        FusionUtils::restoreCreatedMemo(record, m_target);
    }
    for (const auto& merge : m_contentMerges) {
        merge->copy()->execute();
    }
    return empty();
}
