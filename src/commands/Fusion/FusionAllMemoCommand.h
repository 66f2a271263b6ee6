#pragma once

#include "commands/Command.h"
#include "commands/FusionUtils.h"

#include <list>
#include <memory>
#include <string>

class FusionDocumentContentCommand;
class Project;
class ProjectMapping;

/// Merges the free memos of a source project into a target project: those of the source's memo
/// code into the target's memo code, then those of its AI memo code into the target's AI memo
/// code, pairing memos by kind and order (`FusionUtils::fusionMemos`). Both pairs of special
/// codes are entered into the mapping's code map.
///
/// The first run works through nested commands and returns an `EmptyCommand`; running it (or a
/// `copy`) again restores the kept memos and replays their content merges. Main thread (or the
/// thread making a snapshot).
class FusionAllMemoCommand : public Command {
public:
    FusionAllMemoCommand(std::shared_ptr<Project> target, std::shared_ptr<Project> source,
                         std::shared_ptr<ProjectMapping> mapping, std::wstring identifier);

    static std::shared_ptr<FusionAllMemoCommand> createFusionAllMemoCommand(
        const std::shared_ptr<Project>& target, const std::shared_ptr<Project>& source,
        const std::shared_ptr<ProjectMapping>& mapping, const std::wstring& identifier);

    std::shared_ptr<FusionAllMemoCommand> copy() const;

protected:
    std::shared_ptr<Command> doStuff() override;
    std::shared_ptr<Command> undoStuff() override;
    std::shared_ptr<Command> redoStuff() override;

private:
    FusionAllMemoCommand(const FusionAllMemoCommand& other);

    std::shared_ptr<Command> empty() const;

    std::shared_ptr<Project> m_source;
    std::shared_ptr<Project> m_target;
    std::wstring m_identifier;
    std::shared_ptr<ProjectMapping> m_mapping;
    std::list<FusionUtils::CreatedMemo> m_createdMemos;
    std::list<std::shared_ptr<FusionDocumentContentCommand>> m_contentMerges;
    int m_state = 0;
};
