#pragma once

#include "data/MergeIntent.h"
#include "utils/Range.h"

#include <list>
#include <memory>
#include <vector>

class Command;
class CommandChain;
class DocPos;
class Document;
class MetaInfoRange;
class Passage;
class Person;
class Selection;
class Text;

/// Gives text of a transcript to a speaker and keeps the speaker marks in step with the person
/// ranges: a range that does not start with a mark gets one (with a paragraph break when it
/// starts inside a paragraph), marks inside a range after its first character are removed, which
/// joins that speaker's paragraphs with a space. Also the helpers of paste, typing and deletion
/// that keep marks and ranges right when text moves through the editor.
///
/// No instances: everything is built from other commands (person-range steps, text edits,
/// calculated timestamps, caret moves through `CaretCommandFactory`), so one user action is one
/// undo step. Each operation that takes a head (or adds a step to a chain) runs as one command
/// in the head's undo group, inside which all its edits are nested; redo runs that command again
/// on the restored text and so recomputes the edits, which keeps redo exact although text edits
/// merge and replace person ranges anew on every run. Inputs that do not fit (a document that is
/// no transcript, selections of other documents, a position outside) change nothing and report
/// nothing. Main thread only.
class AssignPersonCommand {
public:
    /// A speaker label found in pasted text: where its turn starts (a document position inside
    /// the pasted text) and the person of the target document it stands for (may be null).
    struct PastedPersonMarker {
        int position = 0;
        std::shared_ptr<Person> person;
    };

    AssignPersonCommand() = delete;

    /// Assigns the person to the passage's range (a caret: the rest of its paragraph; a lone
    /// mark: its whole turn), widened over the mark before it and the paragraph signs after it,
    /// with mark upkeep; every command joins `head`'s undo group. Returns the change of the
    /// content length by removed marks (0 or negative). `caret` becomes -1 for a document that
    /// is no transcript and the range's end when nothing had to change.
    static int executeAssignPerson(Command* head, const std::shared_ptr<Passage>& passage,
                                   const std::shared_ptr<Person>& person, int& caret,
                                   MergeIntent intent);
    /// The same as an undo step of its own under a new empty head of the text's project,
    /// merging with every touching range of the person; only for a passage of that text.
    static void executeAssignPerson(const std::shared_ptr<Text>& text,
                                    const std::shared_ptr<Passage>& passage,
                                    const std::shared_ptr<Person>& person);
    /// One step that assigns the person to every selection of the text (others are ignored), in
    /// position order, each at its position tracked across the earlier edits; the selections'
    /// ranges are updated. With a position in the text the caret is placed before and after.
    static void chainAssignPerson(CommandChain& chain, const std::shared_ptr<Text>& text,
                                  const std::list<std::shared_ptr<Selection>>& selections,
                                  const DocPos& position, const std::shared_ptr<Person>& person);
    /// `chainAssignPerson` in a chain of undo context 4 on the text's project, executed.
    static void executeAssignPerson(const std::shared_ptr<Text>& text,
                                    const std::list<std::shared_ptr<Selection>>& selections,
                                    const DocPos& position, const std::shared_ptr<Person>& person);

    /// One step that gives the rest of the caret's paragraph to the person and places the caret
    /// at the start of the following turn's text; the new caret position is written through
    /// `caret` (when not null) while the step runs. Nothing when the position is outside the
    /// text or already belongs to the person.
    static void chainPersonChange(CommandChain& chain, const std::shared_ptr<Text>& text,
                                  const DocPos& position, const std::shared_ptr<Person>& person,
                                  MergeIntent intent, int* caret);
    /// In `head`'s undo group, or without a head as an undo step of context 16.
    static void executePersonChange(Command* head, const std::shared_ptr<Text>& text,
                                    const DocPos& position, const std::shared_ptr<Person>& person);
    static void executePersonChange(const std::shared_ptr<Text>& text, const DocPos& position,
                                    const std::shared_ptr<Person>& person);
    /// An undo step of context 16; the new caret position, -1 when none was determined.
    static int executePersonChange(const std::shared_ptr<Text>& text, const DocPos& position,
                                   const std::shared_ptr<Person>& person, MergeIntent intent);

    /// Splits the person range that strictly contains `position` into two ranges of the same
    /// speaker; no mark is inserted. Nothing at a range's start or end.
    static void splitPersonRangeAt(Command* head, const std::shared_ptr<Text>& text, int position);
    /// Gives a person range its leading mark when it lacks one (with a paragraph break inside
    /// a paragraph, and the timestamps the Enter preferences ask for in an automatic
    /// transcript); returns the number of characters inserted.
    static int insertPersonMarkerFor(Command* head, const std::shared_ptr<MetaInfoRange>& range);
    /// Removes the marks inside `range`; a mark that opens a paragraph joins it to the paragraph
    /// before with a space (taking the timestamps at the joint along). Returns the change of the
    /// content length (0 or negative).
    static int deletePersonMarkersInRange(Command* head, const std::shared_ptr<Text>& text,
                                          const Range& range);
    /// Widens a deletion over a timestamp (and a space) right after it and over a timestamp
    /// with its spaces right before it; returns minus the number of characters added.
    static int handleTimestampsAroundDelete(const std::shared_ptr<Text>& text, Range& range);

    // Paste, typing and deletion.
    /// One step that places marks and person ranges for the labels of pasted text (entries
    /// without a person or outside `pasted` are dropped; of several at one position the first
    /// counts); the text after the paste keeps its speaker behind a mark of its own.
    static void chainPastedPersons(CommandChain& chain, const std::shared_ptr<Text>& text,
                                   const Range& pasted, std::vector<PastedPersonMarker> markers);
    /// Where pasted or typed text goes: before the paragraph break, not between it and the
    /// mark, when `position` holds a mark that opens a paragraph.
    static int pastePosition(const std::shared_ptr<Document>& document, int position);
    /// An unexecuted paragraph-break insert at `position` when a mark stands there inside a
    /// paragraph; else null.
    static std::shared_ptr<Command>
    createParagraphBreakBeforeMarkerCommand(const std::shared_ptr<Document>& document,
                                            int position);
    /// Widens a one-character deletion of a paragraph break over the mark after it, and with
    /// the flags over the timestamps that Enter placed at the break (`before`: at the end of the
    /// first paragraph; `after`: right after the mark). Other deletions come back unchanged.
    static Range extendDeletionForEnterReturn(const std::shared_ptr<Text>& text, Range deletion,
                                              bool before, bool after);
    /// Makes sure a mark stands at or just before `position` (inserting one, with a paragraph
    /// break before it inside a paragraph, in `head`'s undo group); `inserted` receives the
    /// number of characters inserted. Returns the mark's position.
    static int placePastedPersonMarker(Command* head, const std::shared_ptr<Text>& text,
                                       int position, int& inserted);
};
