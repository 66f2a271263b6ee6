#pragma once

#include "commands/Command.h"
#include "commands/FusionUtils.h"

#include <list>
#include <memory>
#include <string>

class AIDialog;
class FusionDocumentContentCommand;
class ProjectMapping;

/// Carries one AI dialog of a source project into an AI dialog of the target: its memos and AI
/// impulses (never with a header line), then its quoted original and its dialog text through
/// document content merges with the identifier; the pairs of the two documents go into the
/// mapping. The user prompt is not merged. The caller makes the target dialog and enters the
/// dialog pair into the mapping.
///
/// The first run works through nested commands and returns an `EmptyCommand`; running it (or a
/// `copy`) again restores the kept memos and replays the merges. Main thread (or the thread
/// making a snapshot).
class FusionDialogCommand : public Command {
public:
    FusionDialogCommand(std::shared_ptr<AIDialog> target, std::shared_ptr<AIDialog> source,
                        std::wstring identifier, std::shared_ptr<ProjectMapping> mapping);

    /// Target first, the identifier before the mapping; the project is the target dialog's.
    static std::shared_ptr<FusionDialogCommand> createFusionDialogCommand(
        const std::shared_ptr<AIDialog>& target, const std::shared_ptr<AIDialog>& source,
        const std::wstring& identifier, const std::shared_ptr<ProjectMapping>& mapping);

    std::shared_ptr<FusionDialogCommand> copy() const;

protected:
    std::shared_ptr<Command> doStuff() override;
    std::shared_ptr<Command> redoStuff() override;

private:
    FusionDialogCommand(const FusionDialogCommand& other);

    std::shared_ptr<Command> empty() const;

    int m_state = 0;
    std::shared_ptr<AIDialog> m_source;
    std::shared_ptr<AIDialog> m_target;
    std::wstring m_identifier;
    std::shared_ptr<ProjectMapping> m_mapping;
    std::list<FusionUtils::CreatedMemo> m_createdMemos;
    std::list<std::shared_ptr<FusionDocumentContentCommand>> m_contentMerges;
};
