#pragma once

#include "commands/Command.h"
#include "commands/FusionUtils.h"

#include <list>
#include <memory>
#include <string>

class FusionDocumentContentCommand;
class Group;
class ProjectMapping;

/// Merges a source group into a target group: the target counterparts (through the mapping) of
/// the source group's member texts and AI dialogs join the target group unless it has a member
/// text of that name already, and the source group's memos and AI impulses are merged into the
/// target group's. Runs after texts and AI dialogs were carried over.
///
/// Every run goes through the same steps (a group holds each member once); on a run after the
/// first the memo step restores the kept memos and replays their content merges. Returns an
/// `EmptyCommand`. Main thread (or the thread making a snapshot).
class FusionGroupCommand : public Command {
public:
    FusionGroupCommand(std::shared_ptr<Group> target, std::shared_ptr<Group> source,
                       std::wstring identifier, std::shared_ptr<ProjectMapping> mapping);

    /// Target first, the identifier before the mapping; the project is the target group's.
    static std::shared_ptr<FusionGroupCommand>
    createFusionGroupCommand(const std::shared_ptr<Group>& target,
                             const std::shared_ptr<Group>& source, const std::wstring& identifier,
                             const std::shared_ptr<ProjectMapping>& mapping);

    std::shared_ptr<FusionGroupCommand> copy() const;

protected:
    std::shared_ptr<Command> doStuff() override;
    std::shared_ptr<Command> undoStuff() override;
    std::shared_ptr<Command> redoStuff() override;

private:
    FusionGroupCommand(const FusionGroupCommand& other);

    std::shared_ptr<Command> empty() const;
    void doCopyGroupComment();

    int m_state = 0;
    std::shared_ptr<Group> m_source;
    std::shared_ptr<Group> m_target;
    std::wstring m_identifier;
    std::shared_ptr<ProjectMapping> m_mapping;
    std::list<FusionUtils::CreatedMemo> m_createdMemos;
    std::list<std::shared_ptr<FusionDocumentContentCommand>> m_contentMerges;
};
