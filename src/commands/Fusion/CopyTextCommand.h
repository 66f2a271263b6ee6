#pragma once

#include "commands/Command.h"
#include "commands/FusionUtils.h"

#include <list>
#include <memory>

class FusionDocumentContentCommand;
class Project;
class ProjectMapping;
class Text;

/// Makes a new text with the source text's title in the target project and fills it from the
/// source text: content, persons, media file, time offset, timestamps, styles, codings,
/// meta-information ranges and comments (one document content merge), then its memos and AI
/// impulses. The caller enters the pair (source text, new text) into the mapping.
///
/// Into a project of type `SNAPSHOT` the copy keeps the source's title even where another text
/// bears it already, and the source's created and modified times.
///
/// The first run works through nested commands and returns an `EmptyCommand`; running it (or a
/// `copy`) again registers the same text object at its former index and replays the merges.
/// Main thread (or the thread making a snapshot).
class CopyTextCommand : public Command {
public:
    CopyTextCommand(std::shared_ptr<Project> target, std::shared_ptr<Text> source,
                    std::shared_ptr<ProjectMapping> mapping);

    static std::shared_ptr<CopyTextCommand>
    createCopyTextCommand(const std::shared_ptr<Project>& target,
                          const std::shared_ptr<Text>& source,
                          const std::shared_ptr<ProjectMapping>& mapping);

    std::shared_ptr<CopyTextCommand> copy() const;
    /// The text made by the first run; null before.
    const std::shared_ptr<Text>& getNewText() const { return m_newText; }

protected:
    std::shared_ptr<Command> doStuff() override;
    std::shared_ptr<Command> undoStuff() override;
    std::shared_ptr<Command> redoStuff() override;

private:
    CopyTextCommand(const CopyTextCommand& other);

    std::shared_ptr<Command> empty() const;

    std::shared_ptr<Project> m_target;
    std::shared_ptr<Text> m_source;
    std::shared_ptr<Text> m_newText;
    int m_registryIndex = -1;
    std::shared_ptr<FusionDocumentContentCommand> m_contentMerge;
    std::list<FusionUtils::CreatedMemo> m_createdMemos;
    std::list<std::shared_ptr<FusionDocumentContentCommand>> m_contentMerges;
    std::shared_ptr<ProjectMapping> m_mapping;
    int m_state = 0;
};
