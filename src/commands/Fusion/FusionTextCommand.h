#pragma once

#include "commands/Command.h"
#include "commands/FusionUtils.h"

#include <list>
#include <memory>
#include <string>

class FusionDocumentContentCommand;
class ProjectMapping;
class Text;

/// Merges a source text into the target text of the same title and content: the content is
/// found at position 0, so the source's persons, media file, timestamps, styles, codings,
/// meta-information ranges and comments land at the same positions; then the text memos are
/// merged (with the identifier's header line where a memo gains text). The caller enters the
/// pair into the mapping.
///
/// The first run works through nested commands and returns an `EmptyCommand`; running it (or a
/// `copy`) again replays the kept merges. Main thread.
class FusionTextCommand : public Command {
public:
    FusionTextCommand(std::shared_ptr<Text> target, std::shared_ptr<Text> source,
                      std::shared_ptr<ProjectMapping> mapping, std::wstring identifier);

    /// Target first; the project is the target text's.
    static std::shared_ptr<FusionTextCommand> createFusionTextCommand(
        const std::shared_ptr<Text>& target, const std::shared_ptr<Text>& source,
        const std::shared_ptr<ProjectMapping>& mapping, const std::wstring& identifier);

    std::shared_ptr<FusionTextCommand> copy() const;

protected:
    std::shared_ptr<Command> doStuff() override;
    std::shared_ptr<Command> undoStuff() override;
    std::shared_ptr<Command> redoStuff() override;

private:
    FusionTextCommand(const FusionTextCommand& other);

    std::shared_ptr<Command> empty() const;
    void doCopyTextComment();

    int m_state = 0;
    std::shared_ptr<Text> m_source;
    std::shared_ptr<Text> m_target;
    std::shared_ptr<ProjectMapping> m_mapping;
    std::wstring m_identifier;
    std::list<FusionUtils::CreatedMemo> m_createdMemos;
    std::list<std::shared_ptr<FusionDocumentContentCommand>> m_contentMerges;
    std::shared_ptr<FusionDocumentContentCommand> m_contentMerge;
};
