#pragma once

#include "commands/Command.h"
#include "utils/Range.h"

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>

class Coding;
class CodingRecords;
class Comment;
class Document;
class FusionMemoCommand;
class Memo;
class Memoable;
class MetaInfoRange;
class Person;
class PersonCommand;
class PersonMetaInfo;
class Project;
class ProjectMapping;
class Text;

/// Carries the content of one source document into one target document with everything that
/// hangs on its positions: persons, media file, timestamps, styles, codings, meta-information
/// ranges (person ranges among them) and comments with their memos. The source content is found
/// in the target (case-insensitively, a line feed matching a paragraph end; nothing is
/// inserted) or inserted at the start of an empty target, or at the end of a non-empty one
/// behind a paragraph separator and, with an identifier, a bold header line naming it. Every
/// source position is moved by the offset where the source content begins in the target.
///
/// The first run makes every change through nested commands, so they join the running undo step,
/// and returns an `EmptyCommand`; running the command (or a `copy`) again replays the kept
/// objects instead of merging anew. Into a project of type `SNAPSHOT` the copy is exact: persons
/// are never matched by name, timestamps are added without a command, comments are copied as
/// they stand (never merged with their neighbours) and the document's own created and modified
/// times are taken over. Main thread (or the thread making a snapshot).
class FusionDocumentContentCommand : public Command {
public:
    /// One person-range operation of the first run, for redo.
    struct PersonRangeRedoStep {
        /// 0 deleted, 1 given `newRange`, 2 inserted.
        int kind = 0;
        std::shared_ptr<MetaInfoRange> range;
        Range newRange;
    };

    /// `source` may be null; `mapping` may be null (codes and meta information stay the
    /// source's then).
    FusionDocumentContentCommand(std::shared_ptr<Document> target, std::shared_ptr<Document> source,
                                 std::shared_ptr<ProjectMapping> mapping, std::wstring identifier);

    static std::shared_ptr<FusionDocumentContentCommand> createFusionDocumentContentCommand(
        const std::shared_ptr<Document>& target, const std::shared_ptr<Document>& source,
        const std::shared_ptr<ProjectMapping>& mapping, const std::wstring& identifier);

    /// A copy sharing the kept objects and what the first run recorded; a copy of a done command
    /// replays on run.
    std::shared_ptr<FusionDocumentContentCommand> copy() const;

    /// The source is set, is not the null document and has content.
    bool hasSourceContent() const;
    /// Where the source content begins in the target; 0 before the first run.
    int getOffset() const { return m_offset; }

    /// Appends a copy of `memo` (a memo or an AI impulse, with its times and its whole content)
    /// to `owner`'s memos in the snapshot `project`, and maps the memo to its copy: without the
    /// merge's commands, matching and history, which a snapshot never needs, and without telling
    /// the observers of documents or passages.
    static void copyMemoIntoSnapshot(const std::shared_ptr<Memoable>& owner,
                                     const std::shared_ptr<Memo>& memo,
                                     const std::shared_ptr<ProjectMapping>& mapping,
                                     const std::shared_ptr<Project>& project);

protected:
    std::shared_ptr<Command> doStuff() override;
    std::shared_ptr<Command> undoStuff() override;
    std::shared_ptr<Command> redoStuff() override;

private:
    FusionDocumentContentCommand(const FusionDocumentContentCommand& other);

    bool intoSnapshot() const;
    /// Where the codings go as records instead (a snapshot written to a project file); null
    /// when they are registered.
    CodingRecords* keptCodingRecords() const;
    std::shared_ptr<Command> empty() const;

    void doCopyPersons();
    void doCopyMedia();
    int copyContent();
    int copyContent(int position);
    void doCopyTimestamps(int offset);
    void copyStyles(int offset);
    void doCopyCodings(int offset);
    void doCopyMetaInfoRanges(int offset);
    void copyMetaInfoRangesIntoSnapshot(int offset);
    /// Gives `range` of the target to the person through the planning of speaker ranges, which
    /// narrows, splits or joins the ranges there, and records its steps for redo.
    /// `metaInfo` is the person's meta information, or null when the planning is to make it.
    void copyPersonRange(const std::shared_ptr<MetaInfoRange>& source,
                         const std::shared_ptr<Person>& person, Range range,
                         const std::shared_ptr<PersonMetaInfo>& metaInfo);
    /// A range of other meta information (its counterpart in the mapping) over `range`.
    void copyOtherMetaInfoRange(const std::shared_ptr<MetaInfoRange>& source, Range range);
    /// The target's person for the person of a source range.
    std::shared_ptr<Person> targetPersonOf(const PersonMetaInfo& personInfo) const;
    void doCopyComments(int offset);
    void copyCommentsIntoSnapshot(const std::shared_ptr<Text>& target, int offset);
    void redoCopyCodings();
    void redoCopyMetaInfoRanges();
    void redoCopyPersons();
    void redoCopyComments();

    std::shared_ptr<Document> m_target;
    std::shared_ptr<Document> m_source;
    std::shared_ptr<ProjectMapping> m_mapping;
    std::wstring m_identifier;
    /// What the first run made and did, for the replay; shared by the copies, since those of a
    /// long transcript's merge hold hundreds of thousands of entries, which take longer to copy
    /// and to free than a pause the user does not notice.
    struct Kept {
        std::list<std::shared_ptr<Coding>> copiedCodings;
        std::list<std::shared_ptr<MetaInfoRange>> createdMetaInfoRanges;
        std::list<PersonRangeRedoStep> personRangeSteps;
        std::list<std::shared_ptr<FusionMemoCommand>> commentMerges;
        std::list<std::shared_ptr<PersonCommand>> newPersonCommands;
        std::map<std::shared_ptr<Person>, std::shared_ptr<Person>> personMap;
    };
    std::shared_ptr<Kept> m_kept = std::make_shared<Kept>();
    int m_offset = 0;
    int m_state = 0;
    /// Whether the source holds the status line of a running AI request; unknown until asked.
    mutable std::optional<bool> m_sourceHasStatusLines;
};
