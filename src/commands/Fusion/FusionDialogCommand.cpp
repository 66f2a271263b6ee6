/*
 * Merges the memos of one AI dialog into another, then the two documents each dialog holds. Memo
 * merges and document merges share the list `m_contentMerges`, so one loop in `redoStuff` replays
 * them all in the order of the first run. Created memos are kept apart, because they must be
 * restored before that loop. Once `m_state` is 2, `doStuff` only replays.
 */
#include "commands/Fusion/FusionDialogCommand.h"

#include "commands/EmptyCommand.h"
#include "commands/Fusion/FusionDocumentContentCommand.h"
#include "commands/Fusion/ProjectMapping.h"
#include "data/AIDialog.h"
#include "data/Memo.h"
#include "data/Project.h"

#include <utility>

FusionDialogCommand::FusionDialogCommand(std::shared_ptr<AIDialog> target,
                                         std::shared_ptr<AIDialog> source, std::wstring identifier,
                                         std::shared_ptr<ProjectMapping> mapping)
    : m_source(std::move(source)), m_target(std::move(target)), m_identifier(std::move(identifier)),
      m_mapping(std::move(mapping))
{
    // The project comes from the target, so a null target leaves it unset; `doStuff` then merges
    // nothing.
    if (m_target) {
        setProject(m_target->getProject());
    }
}

// Project and group id are not among the copied members and are set separately. The merges in the
// list are shared with the original, which is why `redoStuff` executes copies of them.
FusionDialogCommand::FusionDialogCommand(const FusionDialogCommand& other)
    : Command(), m_state(other.m_state), m_source(other.m_source), m_target(other.m_target),
      m_identifier(other.m_identifier), m_mapping(other.m_mapping),
      m_createdMemos(other.m_createdMemos), m_contentMerges(other.m_contentMerges)
{
    setProject(other.getProject());
    setGroupId(other.getGroupId());
}

std::shared_ptr<FusionDialogCommand> FusionDialogCommand::createFusionDialogCommand(
    const std::shared_ptr<AIDialog>& target, const std::shared_ptr<AIDialog>& source,
    const std::wstring& identifier, const std::shared_ptr<ProjectMapping>& mapping)
{
    return std::make_shared<FusionDialogCommand>(target, source, identifier, mapping);
}

std::shared_ptr<FusionDialogCommand> FusionDialogCommand::copy() const
{
    return std::shared_ptr<FusionDialogCommand>(new FusionDialogCommand(*this));
}

std::shared_ptr<Command> FusionDialogCommand::empty() const
{
    return std::make_shared<EmptyCommand>(getProject());
}

std::shared_ptr<Command> FusionDialogCommand::doStuff()
{
    if (m_state == 2) {
        return redoStuff();
    }
    // `fusionMemos` and the loop below add to these lists; records from elsewhere would be
    // replayed along with this run's.
    m_createdMemos.clear();
    m_contentMerges.clear();
    if (m_target && m_source) {
        if (m_source->hasMemos()) {
            FusionUtils::fusionMemos(m_target, m_source->getMemos(TypeFilter<Memo>()),
                                     m_target->getMemos(TypeFilter<Memo>()), m_mapping,
                                     std::wstring(), m_createdMemos, m_contentMerges);
        }
        // The pairs are spelled out as `Document` pointers, so that both entries have one type and
        // fit the merge's parameters. Here the target comes first, while `addMapping` takes the
        // source first.
        for (const auto& [target, source] :
             {std::pair<std::shared_ptr<Document>, std::shared_ptr<Document>>{
                  m_target->getOriginal(), m_source->getOriginal()},
              std::pair<std::shared_ptr<Document>, std::shared_ptr<Document>>{
                  m_target->getDialogText(), m_source->getDialogText()}}) {
            // Only a missing target skips the pair. With a null source the merge still runs but
            // finds no content to insert, and the pair stays out of the mapping.
            if (!target) {
                continue;
            }
            auto merge = FusionDocumentContentCommand::createFusionDocumentContentCommand(
                target, source, m_mapping, m_identifier);
            merge->execute();
            // Appended behind the memo merges: a replay runs those first, then the original's
            // merge, then the dialog text's.
            m_contentMerges.push_back(merge->copy());
            if (m_mapping && source) {
                m_mapping->addMapping(source, target);
            }
        }
        if (getProject() && getProject()->getProjectType() == ProjectType::SNAPSHOT) {
            // Comes after all merges, so that the dialog ends with the source's times whatever the
            // steps above did to them.
            static_cast<LifeCycle&>(*m_target) = static_cast<const LifeCycle&>(*m_source);
        }
    }
    m_state = 2;
    return empty();
}

std::shared_ptr<Command> FusionDialogCommand::redoStuff()
{
    // After a run without target or source both lists are empty and the loops do nothing.
    for (const auto& record : m_createdMemos) {
        FusionUtils::restoreCreatedMemo(record, getProject());
    }
    for (const auto& merge : m_contentMerges) {
        merge->copy()->execute();
    }
    return empty();
}
