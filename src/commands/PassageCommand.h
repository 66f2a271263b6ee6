#pragma once

#include "commands/Command.h"
#include "data/DocumentChangeEvent.h"
#include "data/MergeIntent.h"
#include "utils/Range.h"

#include <list>
#include <memory>
#include <utility>
#include <vector>

class AIComment;
class Code;
class Coding;
class CommandChain;
class Comment;
class Document;
class Memo;
class MetaInfoRange;
class Passage;

/// The undoable command of every passage change: insert, delete, change the range or the code,
/// move, and the adjustment of all passages of a document to a text insertion (expand) or
/// removal (narrow). Its static steps code, re-code and resize codings, create, resize and
/// delete comments with their memos and resize meta-information ranges, keeping the invariant
/// that no two codings of one code, no two comments of one kind and no two equal
/// meta-information ranges of a document touch or overlap: such partners are replaced by one new
/// passage over their covering range, in one undo step.
///
/// `chain...` builders add steps to a caller's chain and set their out parameter while the steps
/// are built; `execute...` builds an own chain on the project of the passage's document and runs
/// it as one undo step. Main thread only.
class PassageCommand : public Command {
public:
    explicit PassageCommand(EditMode mode);

    static std::shared_ptr<PassageCommand>
    createInsertPassageCommand(const std::shared_ptr<Passage>& passage);
    static std::shared_ptr<PassageCommand>
    createInsertPassageOnlyCommand(const std::shared_ptr<Passage>& passage,
                                   const std::list<std::shared_ptr<Passage>>& replaced);
    static std::shared_ptr<PassageCommand>
    createDeletePassageCommand(const std::shared_ptr<Passage>& passage);
    static std::shared_ptr<PassageCommand>
    createDeletePassageOnlyCommand(const std::shared_ptr<Passage>& passage);
    static std::shared_ptr<PassageCommand>
    createSetRangeOnlyCommand(const std::shared_ptr<Passage>& passage, Range range);
    static std::shared_ptr<PassageCommand>
    createSetCodeOnlyCommand(const std::shared_ptr<Coding>& coding,
                             const std::shared_ptr<Code>& code);
    static std::shared_ptr<PassageCommand>
    createMoveCommand(const std::shared_ptr<Passage>& passage, int distance);
    /// Moves every passage of the document that starts at `from` or later by `distance`, all
    /// announced as one shift (`PassageRegistry::shiftPassages`); its inverse moves them back.
    static std::shared_ptr<PassageCommand>
    createShiftCommand(const std::shared_ptr<Document>& document, int from, int distance);
    static std::shared_ptr<PassageCommand>
    createExpandCommand(const std::shared_ptr<Document>& document, Range inserted);
    static std::shared_ptr<PassageCommand>
    createNarrowCommand(const std::shared_ptr<Document>& document, Range removed);

    /// The stored passages the passage would be merged with, by its kind; empty for other kinds.
    static std::list<std::shared_ptr<Passage>>
    findMergeCandidatesFor(const std::shared_ptr<Passage>& passage);

    // Codings.
    static void chainNewCoding(CommandChain& chain, const std::shared_ptr<Document>& document,
                               Range range, const std::shared_ptr<Code>& code,
                               std::shared_ptr<Coding>& out);
    static std::shared_ptr<Coding> executeNewCoding(const std::shared_ptr<Document>& document,
                                                    Range range, const std::shared_ptr<Code>& code);
    static void chainSetCode(CommandChain& chain, const std::shared_ptr<Coding>& coding,
                             const std::shared_ptr<Code>& code, std::shared_ptr<Coding>& out);
    static std::shared_ptr<Coding> executeSetCode(const std::shared_ptr<Coding>& coding,
                                                  const std::shared_ptr<Code>& code);
    static void chainModifyCoding(CommandChain& chain, const std::shared_ptr<Coding>& coding,
                                  Range range, std::shared_ptr<Coding>& out);
    static std::shared_ptr<Coding> executeModifyCoding(const std::shared_ptr<Coding>& coding,
                                                       Range range);

    // Comments.
    /// Adds nothing and empties `out` when the document does not allow memo creation.
    static void chainNewComment(CommandChain& chain, const std::shared_ptr<Document>& document,
                                Range range, std::shared_ptr<Comment>& out);
    static void chainNewAIComment(CommandChain& chain, const std::shared_ptr<Document>& document,
                                  Range range, std::shared_ptr<Comment>& out);
    static void chainNewCommentImpl(CommandChain& chain, const std::shared_ptr<Document>& document,
                                    Range range, std::shared_ptr<Comment>& out, bool ai);
    /// Empty when the document does not allow memo creation.
    static std::shared_ptr<Comment> executeNewComment(const std::shared_ptr<Document>& document,
                                                      Range range);
    static std::shared_ptr<Comment> executeNewAIComment(const std::shared_ptr<Document>& document,
                                                        Range range);
    static void chainModifyComment(CommandChain& chain, const std::shared_ptr<Comment>& comment,
                                   Range range, std::shared_ptr<Comment>& out);
    static std::shared_ptr<Comment> executeModifyComment(const std::shared_ptr<Comment>& comment,
                                                         Range range);
    /// Deletes the comment and every memo and AI impulse it owns.
    static void chainDeleteComment(CommandChain& chain, const std::shared_ptr<Comment>& comment);
    static void executeDeleteComment(const std::shared_ptr<Comment>& comment);
    /// One memo move per memo into `comment`, ordered by the position the memos come from.
    static void chainMoveMemosInTextOrder(
        CommandChain& chain,
        const std::vector<std::pair<int, std::list<std::shared_ptr<Memo>>>>& memos,
        const std::shared_ptr<Comment>& comment);

    // Meta-information ranges.
    static void chainModifyMetaInfoRange(CommandChain& chain,
                                         const std::shared_ptr<MetaInfoRange>& range,
                                         Range newRange, std::shared_ptr<MetaInfoRange>& out,
                                         MergeIntent intent);
    static std::shared_ptr<MetaInfoRange>
    executeModifyMetaInfoRange(const std::shared_ptr<MetaInfoRange>& range, Range newRange);

    EditMode getMode() const { return m_mode; }
    const std::shared_ptr<Passage>& getPassage() const { return m_passage; }

protected:
    std::shared_ptr<Command> doStuff() override;

private:
    std::shared_ptr<PassageCommand> getUndoCommand() const;
    void doChangePassage();
    void doInsertPassage();
    void doRemovePassage();
    void doMovePassage();
    void projectFromPassage();

    std::shared_ptr<Document> m_document;
    std::shared_ptr<Passage> m_passage;
    std::shared_ptr<Code> m_code;
    Range m_range = Range::NULL_RANGE;
    int m_offset = 0;
    EditMode m_mode;
    bool m_passageOnly = false;
    std::list<std::shared_ptr<Passage>> m_replacedPassages;
    /// A shift of all passages from `m_shiftFrom` by `m_offset` rather than a move of one.
    bool m_shift = false;
    int m_shiftFrom = 0;
};
