#pragma once

#include "commands/Command.h"

#include <list>
#include <memory>
#include <string>

class Comment;
class FusionDocumentContentCommand;
class Memo;
class ProjectMapping;
class Text;

/// Carries one comment of a source document, with its memos and AI impulses, into a target
/// text: a comment of the same kind over the source comment's range (moved by the offset) is
/// fused with the target's comments of that kind that it touches or overlaps; each source memo
/// lands in an equal memo of the fused comment (same kind and content, a line feed matching a
/// paragraph end; in an AI comment only within the unit of the current AI impulse) or in a new one,
/// and its content is merged by a document content merge. A fused comment ends with at least one
/// memo.
///
/// The first run works through nested commands and returns an `EmptyCommand`; running it (or a
/// `copy`) again replays from the kept objects. Into a project of type `SNAPSHOT` no memo is
/// matched and the memo list is copied as it is. Main thread (or the thread making a snapshot).
class FusionMemoCommand : public Command {
public:
    /// `identifier` is kept; the memo content merges get an empty one.
    FusionMemoCommand(std::shared_ptr<Text> target, std::shared_ptr<Comment> source,
                      std::shared_ptr<ProjectMapping> mapping, std::wstring identifier,
                      int offset = 0);

    static std::shared_ptr<FusionMemoCommand>
    createFusionMemoCommand(const std::shared_ptr<Text>& target,
                            const std::shared_ptr<Comment>& source,
                            const std::shared_ptr<ProjectMapping>& mapping,
                            const std::wstring& identifier, int offset = 0);

    /// A member-wise copy sharing the kept objects.
    std::shared_ptr<FusionMemoCommand> copy() const;
    /// The comment made in the target; null before the first run.
    const std::shared_ptr<Comment>& getMergedComment() const { return m_mergedComment; }

protected:
    std::shared_ptr<Command> doStuff() override;
    std::shared_ptr<Command> undoStuff() override;
    std::shared_ptr<Command> redoStuff() override;

private:
    FusionMemoCommand(const FusionMemoCommand& other);

    std::shared_ptr<Command> empty() const;

    int m_state = 0;
    std::shared_ptr<Comment> m_source;
    std::shared_ptr<Text> m_target;
    std::shared_ptr<ProjectMapping> m_mapping;
    std::wstring m_identifier;
    int m_offset = 0;
    std::shared_ptr<Comment> m_mergedComment;
    std::list<std::shared_ptr<FusionDocumentContentCommand>> m_contentMerges;
    std::list<std::shared_ptr<Memo>> m_mergedMemos;
};

/// The unit of `impulse` in `memos`: the plain memos after that AI impulse up to the next one;
/// for a null impulse the plain memos before the first AI impulse. Empty for an impulse that is
/// not in the list.
std::list<std::shared_ptr<Memo>> documentsInUnit(const std::list<std::shared_ptr<Memo>>& memos,
                                                 const std::shared_ptr<Memo>& impulse);
