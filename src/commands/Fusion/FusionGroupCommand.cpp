/*
 * Fills an existing group from a group of another project and merges the memos of both. `doStuff`
 * walks the source group's members, looks each one up in the shared `ProjectMapping` and inserts
 * the counterpart found there, so texts and dialogs must be mapped before it runs; a member
 * without a counterpart is passed over. The memos then go to `doCopyGroupComment`, which merges
 * them on the first run and replays the kept results once `m_state` is 2.
 */
#include "commands/Fusion/FusionGroupCommand.h"

#include "commands/EmptyCommand.h"
#include "commands/Fusion/FusionDocumentContentCommand.h"
#include "commands/Fusion/ProjectMapping.h"
#include "commands/GroupCommand.h"
#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/Group.h"
#include "data/Memo.h"
#include "data/Project.h"
#include "data/Text.h"

#include <utility>

FusionGroupCommand::FusionGroupCommand(std::shared_ptr<Group> target, std::shared_ptr<Group> source,
                                       std::wstring identifier,
                                       std::shared_ptr<ProjectMapping> mapping)
    : m_source(std::move(source)), m_target(std::move(target)), m_identifier(std::move(identifier)),
      m_mapping(std::move(mapping))
{
    // With a null target no project is set, and `doStuff` passes over its whole body.
    if (m_target) {
        setProject(m_target->getProject());
    }
}

FusionGroupCommand::FusionGroupCommand(const FusionGroupCommand& other)
    : Command(), m_state(other.m_state), m_source(other.m_source), m_target(other.m_target),
      m_identifier(other.m_identifier), m_mapping(other.m_mapping),
      m_createdMemos(other.m_createdMemos), m_contentMerges(other.m_contentMerges)
{
    // The base is default-constructed above, so the project and the group id have to be carried
    // over by hand.
    setProject(other.getProject());
    setGroupId(other.getGroupId());
}

std::shared_ptr<FusionGroupCommand> FusionGroupCommand::createFusionGroupCommand(
    const std::shared_ptr<Group>& target, const std::shared_ptr<Group>& source,
    const std::wstring& identifier, const std::shared_ptr<ProjectMapping>& mapping)
{
    return std::make_shared<FusionGroupCommand>(target, source, identifier, mapping);
}

std::shared_ptr<FusionGroupCommand> FusionGroupCommand::copy() const
{
    return std::shared_ptr<FusionGroupCommand>(new FusionGroupCommand(*this));
}

std::shared_ptr<Command> FusionGroupCommand::empty() const
{
    return std::make_shared<EmptyCommand>(getProject());
}

std::shared_ptr<Command> FusionGroupCommand::undoStuff()
{
    return empty();
}

std::shared_ptr<Command> FusionGroupCommand::redoStuff()
{
    return empty();
}

std::shared_ptr<Command> FusionGroupCommand::doStuff()
{
    if (m_target && m_source && m_mapping) {
        const bool snapshot =
            getProject() && getProject()->getProjectType() == ProjectType::SNAPSHOT;
        for (const auto& weak : m_source->getMember()) {
            const auto member = weak.lock();
            // Members are held weakly, so one may be gone by now.
            if (!member) {
                continue;
            }
            if (auto text = std::dynamic_pointer_cast<Text>(member)) {
                const auto counterpart = m_mapping->getMapping(text);
                // The name is the source text's at this moment. In a project merge a differing
                // text "Interview" was renamed to "Interview [B]" before, so a target member
                // called "Interview" does not keep its copy out.
                if (counterpart && !m_target->getTextByName(text->getName())) {
                    GroupCommand::createInsertToGroupCommand(m_target, counterpart)->execute();
                }
            } else if (auto dialog = std::dynamic_pointer_cast<AIDialog>(member)) {
                // The group holds each member once; dialogs are not told apart by name.
                if (const auto counterpart = m_mapping->getMapping(dialog)) {
                    GroupCommand::createInsertToGroupCommand(m_target, counterpart)->execute();
                }
            } else if (snapshot) {
                // A snapshot keeps the code and memo members too.
                std::shared_ptr<Groupable> counterpart;
                if (auto code = std::dynamic_pointer_cast<Code>(member)) {
                    counterpart = m_mapping->getMapping(code);
                } else if (auto memo = std::dynamic_pointer_cast<Memo>(member)) {
                    // Memos are mapped as documents, so the lookup takes the `Document` overload
                    // and the result is cast back.
                    counterpart = std::dynamic_pointer_cast<Memo>(
                        m_mapping->getMapping(std::static_pointer_cast<Document>(memo)));
                }
                if (counterpart) {
                    GroupCommand::createInsertToGroupCommand(m_target, counterpart)->execute();
                }
            }
        }
        doCopyGroupComment();
    }
    // Set only after the memo step, which reads it to tell a first run from a replay; set any
    // earlier, the first run would replay two empty lists.
    m_state = 2;
    return empty();
}

void FusionGroupCommand::doCopyGroupComment()
{
    if (m_state == 2) {
        // The memos go back first, because the content merges write into them.
        for (const auto& record : m_createdMemos) {
            FusionUtils::restoreCreatedMemo(record, getProject());
        }
        for (const auto& merge : m_contentMerges) {
            merge->copy()->execute();
        }
        return;
    }
    if (!m_source->hasMemos()) {
        return;
    }
    // `fusionMemos` fills both lists; clearing them drops what a run that broke off before
    // `m_state` became 2 may have left.
    m_createdMemos.clear();
    m_contentMerges.clear();
    FusionUtils::fusionMemos(m_target, m_source->getMemos(TypeFilter<Memo>()),
                             m_target->getMemos(TypeFilter<Memo>()), m_mapping, m_identifier,
                             m_createdMemos, m_contentMerges);
}
