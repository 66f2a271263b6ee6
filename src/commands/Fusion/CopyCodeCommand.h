#pragma once

#include "commands/Command.h"
#include "commands/FusionUtils.h"

#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>

class Code;
class FusionDocumentContentCommand;
class ProjectMapping;

/// Carries the code tree below a source code into the tree below a target code: each source
/// code is matched, per parent, to the first target child of exactly its name, or a new code of
/// that name and colour is appended there; every pair goes into the mapping's code map. Then the
/// memos and AI impulses of every mapped source code are merged into its counterpart.
///
/// Into a project of type `SNAPSHOT` nothing is matched: every source code gets a code of its
/// own, with its colour and times, so that a snapshot keeps codes that share a name.
///
/// The first run works through nested commands and returns an `EmptyCommand`; running it (or a
/// `copy`) again restores the kept codes and memos and replays the memo merges. Main thread (or
/// the thread making a snapshot).
class CopyCodeCommand : public Command {
public:
    CopyCodeCommand(std::shared_ptr<Code> target, std::shared_ptr<Code> source,
                    std::shared_ptr<ProjectMapping> mapping, std::wstring identifier);

    /// Target parent first; the project is the target parent's.
    static std::shared_ptr<CopyCodeCommand>
    createCopyCodeCommand(const std::shared_ptr<Code>& target, const std::shared_ptr<Code>& source,
                          const std::shared_ptr<ProjectMapping>& mapping,
                          const std::wstring& identifier);

    std::shared_ptr<CopyCodeCommand> copy() const;

protected:
    std::shared_ptr<Command> doStuff() override;
    std::shared_ptr<Command> undoStuff() override;
    std::shared_ptr<Command> redoStuff() override;

private:
    CopyCodeCommand(const CopyCodeCommand& other);

    std::shared_ptr<Command> empty() const;
    void createMissingCodes(const std::shared_ptr<Code>& source,
                            const std::shared_ptr<Code>& target, bool snapshot);
    void mergeCodeMemos(bool snapshot);

    std::shared_ptr<Code> m_targetParent;
    std::shared_ptr<Code> m_sourceParent;
    int m_state = 0;
    std::wstring m_identifier;
    std::shared_ptr<ProjectMapping> m_mapping;
    /// The created codes in creation order, with parent and index right after creation; restored
    /// in this order, so that every recorded index holds again.
    std::list<std::pair<std::shared_ptr<Code>, std::pair<std::shared_ptr<Code>, int>>>
        m_createdCodes;
    std::list<FusionUtils::CreatedMemo> m_createdMemos;
    std::list<std::shared_ptr<FusionDocumentContentCommand>> m_contentMerges;
};
