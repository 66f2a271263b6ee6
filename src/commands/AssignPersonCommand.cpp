/*
 * Gives stretches of a text document to a speaker and keeps two things in step while doing so: the
 * speaker ranges laid over the text and the mark characters that open each turn. Assignment,
 * speaker change and paste wrap their edits in a StepCommand, whose body calls the helpers named
 * "Steps"; these execute nested commands at once, because the positions for one edit depend on the
 * edits before it. The chain methods only register such work, and the text changes when the chain
 * executes. Positions that must survive edits are tracked, recomputed or found again by place,
 * since range objects may be replaced underway. The remaining functions compute where a paste or
 * deletion should begin and end so that marks, breaks and timestamps stay together.
 */
#include "commands/AssignPersonCommand.h"

#include "commands/CaretCommandFactory.h"
#include "commands/CommandChain.h"
#include "commands/DocumentCommand.h"
#include "commands/EmptyCommand.h"
#include "commands/PassageCommand.h"
#include "commands/PersonAssignmentPlanner.h"
#include "commands/PersonRangeSteps.h"
#include "commands/TimestampCommand.h"
#include "data/DocRange.h"
#include "data/Document.h"
#include "data/DocumentPositionTracker.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Selection.h"
#include "data/Text.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace {

/// Undo contexts of an assignment to selections and of a speaker change at the caret.
constexpr int ASSIGN_CONTEXT = 4;
constexpr int CHANGE_CONTEXT = 16;
/// The last argument of every caret command made here.
constexpr int CARET_FLAGS = 9;
// Scroll arguments for moveCaret: the assignment to selections passes SCROLL, the speaker change
// at the caret passes NO_SCROLL.
constexpr int SCROLL = 9;
constexpr int NO_SCROLL = 0;

// chainPastedPersons takes the first range behind a position as the nearest one, which holds only
// while this list is in position order; caretAfterCaretAssignment compares the starts itself.
std::list<std::shared_ptr<MetaInfoRange>> speakerRangesOf(const std::shared_ptr<Document>& document)
{
    return PassageRegistry::getMetaInfoRanges(document, &PassageRegistry::isPersonRange);
}

/// The speaker ranges that contain or touch `position`, in position order.
std::list<std::shared_ptr<MetaInfoRange>> speakerRangesAt(const std::shared_ptr<Document>& document,
                                                          int position)
{
    // The query range is empty, so neighbours that merely touch the position come back too;
    // callers test inRange or the bounds themselves.
    return PassageRegistry::getMetaInfoRanges(document, Range(position, 0),
                                              &PassageRegistry::isPersonRange);
}

// The cast is unchecked, so the range must be one that isPersonRange accepts.
std::shared_ptr<Person> assignedPersonOf(const std::shared_ptr<MetaInfoRange>& range)
{
    return std::static_pointer_cast<PersonMetaInfo>(range->getMetaInfo())->getPerson();
}

// Looks a range up afresh by a position inside it, which is how the steps get hold of a turn again
// after an edit replaced its object. Null means that no speaker range covers the position.
std::shared_ptr<MetaInfoRange> rangeContaining(const std::shared_ptr<Document>& document,
                                               int position)
{
    for (const auto& range : speakerRangesAt(document, position)) {
        if (range->getRange().inRange(position)) {
            return range;
        }
    }
    return nullptr;
}

// Position 0 has no character before it and is tested first, so isParSign is not asked about
// position -1.
bool startsParagraph(const Document& document, int position)
{
    return position == 0 || document.isParSign(position - 1);
}

/// Whether Enter places a timestamp at the end (`atEnd`) or at the start of a new paragraph of
/// this document: only in automatic transcripts, after the program settings.
bool timestampOnEnter(const std::shared_ptr<Document>& document, bool atEnd)
{
    // A document that is not a Text gets no timestamps; the preferences are tested for null before
    // they are read, and the type is looked up only once the feature is switched on.
    const auto text = std::dynamic_pointer_cast<Text>(document);
    if (!text || mainPrefs == nullptr || !mainPrefs->GetPrefBool(PREFID_TIMESTAMP_ON_ENTER) ||
        !text->isAutomaticTranscript()) {
        return false;
    }
    const wxString type = mainPrefs->GetPref(PREFID_TIMESTAMP_ON_ENTER_TYPE);
    // This setting answers both questions with yes, so markerSteps writes a timestamp on either
    // side of the new break.
    if (type == PREFOPT_TIMESTAMP_ON_PARA_START_AND_END) {
        return true;
    }
    return type == (atEnd ? PREFOPT_TIMESTAMP_ON_PARA_END : PREFOPT_TIMESTAMP_ON_PARA_START);
}

// The factory may return no command; then nothing is bundled and the caret is left alone.
void moveCaret(Command* head, const std::shared_ptr<Document>& document, int position, int scroll)
{
    if (auto caret = CaretCommandFactory::get().createSetCaretCommand(document, position, scroll,
                                                                      CARET_FLAGS)) {
        head->executeAndBundleWith(caret);
    }
}

// The content length itself is allowed, as a caret can stand behind the last character: a text of
// length 10 accepts 0 to 10. The text must not be null, which callers check first.
bool positionCounts(const std::shared_ptr<Text>& text, const DocPos& position)
{
    return position.getDocument() == text && position.getPos() >= 0 &&
           position.getPos() <= text->getContentLength();
}

// False when the person already speaks at the position, so a repeated choice of the same speaker
// makes no undo step. A position without a speaker does count as a change.
bool personChangeApplies(const std::shared_ptr<Text>& text, const DocPos& position,
                         const std::shared_ptr<Person>& person)
{
    if (!text || !person || !positionCounts(text, position)) {
        return false;
    }
    const auto current = PersonRegistry::getPerson(text, position.getPos());
    return !(current && *current == person);
}

/// A lone mark selects its whole speaker turn.
Range expandMarkerOnlySelection(const std::shared_ptr<Document>& document, Range range)
{
    // The start is fixed before the loop because merging changes the range. With a mark at 10 in a
    // turn from 10 to 25, the selection of length 1 becomes 10 to 25; without a range at the mark
    // it is returned unchanged.
    const int start = range.getStart();
    for (const auto& speakerRange : speakerRangesAt(document, start)) {
        if (speakerRange->getRange().inRange(start)) {
            range.merge(speakerRange->getRange());
        }
    }
    return range;
}

// The list holds offsets into the inserted text: callers pass 1 when the text opens with a
// paragraph sign, which is the place right after that sign, and nothing when it contains no break.
void insertText(Command* head, const std::shared_ptr<Document>& document, int position,
                const std::wstring& text, const std::vector<int>& starts)
{
    head->executeAndBundleWith(
        DocumentCommand::createInsertTextCommand(document, position, text, starts));
}

/// One step of a speaker operation: runs its body inside its own run, so that every command
/// the body makes is nested and lands in this step's undo record. Redo runs the body again on
/// the restored text and so recomputes the step: later commands never refer to ranges that an
/// earlier edit replaced (text edits merge and split ranges anew on every run). A rerun makes
/// the very passages of the first run again, since later undo steps hold them.
class StepCommand : public Command {
public:
    // The body is kept for every redo and outlives the call that made it, so it has to capture
    // shared pointers and values, not references to the caller's locals.
    StepCommand(std::shared_ptr<Project> project, std::function<void(Command*)> body)
        : m_body(std::move(body))
    {
        setProject(std::move(project));
    }

protected:
    std::shared_ptr<Command> doStuff() override
    {
        // The scope must live as long as the body runs; it works on the list kept in the member,
        // so a rerun meets the passages that the first run recorded.
        const PassageRegistry::ReuseScope sameObjects(m_madePassages);
        m_body(this);
        // The step has no change of its own to take back: the nested commands carry theirs, so an
        // empty command is enough.
        return std::make_shared<EmptyCommand>(getProject());
    }

private:
    std::function<void(Command*)> m_body;
    // Belongs to the step and not to a single run, since its contents must last from the first run
    // to each redo.
    std::shared_ptr<PassageRegistry::ReuseScope::Passages> m_madePassages =
        std::make_shared<PassageRegistry::ReuseScope::Passages>();
};

/// Runs `body` as one step in `head`'s undo group.
void runAsOneStep(Command* head, const std::shared_ptr<Document>& document,
                  std::function<void(Command*)> body)
{
    // Both the head and the document are dereferenced unchecked; the entry points test them
    // beforehand.
    auto step = std::make_shared<StepCommand>(document->getProject(), std::move(body));
    // The step bundles what it runs with itself; in the head's group already, those commands
    // join that group instead of a group of their own that the step would have to leave.
    step->setGroupId(head->getGroupId());
    head->executeAndBundleWith(step);
}

// The steps themselves; `head` is the running step, so what they execute is nested in it.
int assignSteps(Command* head, const std::shared_ptr<Text>& text, Range r,
                const std::shared_ptr<Person>& person, int& caret, MergeIntent intent);
int markerSteps(Command* head, const std::shared_ptr<MetaInfoRange>& range);
int deleteMarkerSteps(Command* head, const std::shared_ptr<Text>& text, const Range& range);
void splitSteps(Command* head, const std::shared_ptr<Text>& text, int position);

}  // namespace

// ---------------------------------------------------------------------------------------------
// Steps

namespace {

// Assigns the person to the range, then repairs the marks: one at the start of the turn, one at
// the start of the turn behind it, none inside either. The caret becomes -1 if the start lies
// outside the text, the range end if there is nothing to do, and is otherwise left untouched. The
// result sums the length changes of the removed marks; characters inserted by markerSteps are not
// part of it.
int assignSteps(Command* head, const std::shared_ptr<Text>& text, Range r,
                const std::shared_ptr<Person>& person, int& caret, MergeIntent intent)
{
    const int length = text->getContentLength();
    if (r.getStart() < 0 || r.getStart() > length) {
        caret = -1;
        return 0;
    }
    // An empty selection stands for the rest of its paragraph: a caret at 12 in a paragraph from 5
    // to 30 gives 12 to 30. At the paragraph end the range stays empty.
    if (r.getLength() <= 0) {
        const int index = text->getParagraphIndexByCharIndex(r.getStart());
        r = Range(r.getStart(), 0);
        if (index >= 0) {
            const Range paragraph = text->getParaRange(index);
            if (r.getStart() < paragraph.getEnd()) {
                r.setLimits(r.getStart(), paragraph.getEnd());
            }
        }
    }
    // Assigning to the mark character alone would cut it off from its words, so the whole turn is
    // taken instead.
    if (r.getLength() == 1 && text->isPersonCharAt(r.getStart())) {
        r = expandMarkerOnlySelection(text, r);
    }
    // A mark directly before the range belongs to the turn being reassigned. Taking it in, for
    // example moving the start from 6 to 5, lets markerSteps find it there instead of inserting a
    // second one.
    if (r.getStart() > 0 && text->isPersonChar(r.getStart() - 1)) {
        r.setLimits(r.getStart() - 1, r.getEnd());
    }
    int end = std::min(r.getEnd(), length);
    // Trailing paragraph signs go with the turn they close: with signs at 20 and 21, an end of 20
    // becomes 22, and the next turn begins at its own first character.
    while (end < length && text->isParSign(end)) {
        ++end;
    }
    r.setLimits(r.getStart(), end);

    // Nothing changes only if the person holds the start and nobody else occurs in the range. With
    // a second speaker further on, the assignment still has to run.
    const auto current = PersonRegistry::getPerson(text, r.getStart());
    if (current && *current == person && PersonRegistry::getPersonsInRange(text, r).size() < 2) {
        caret = r.getEnd();
        return 0;
    }
    {
        // The marks inside the person's range are removed below: a turn next to one of the
        // person joins it.
        CommandChain chain(head);
        PersonRangeSteps::chainInsertPersonRange(chain, person, text, r,
                                                 MergeIntent{intent.left, intent.right, true});
        // Executed before the search below, which has to see the new range and not the old ones.
        chain.execute();
    }

    std::shared_ptr<MetaInfoRange> first;
    // The neighbour that ends at the start is returned as well and must be skipped; the second
    // test lets in an empty range that begins exactly here.
    for (const auto& range : speakerRangesAt(text, r.getStart())) {
        if (range->getRange().inRange(r.getStart()) ||
            (range->getLength() == 0 && range->getStart() == r.getStart())) {
            first = range;
            break;
        }
    }
    if (!first) {
        return 0;
    }
    // Inserting a mark may replace the range object by a merged one; it is found again by the
    // last inserted character, which the range's own mark range always covers.
    const int firstStart = first->getStart();
    const int insertedForFirst = markerSteps(head, first);
    // If a break and a mark go in at 10, two characters, the mark is at 11. If a timestamp and a
    // blank follow the mark, four characters, this is 13, the blank, which the mark range covers
    // as well. Without an insertion the old start serves.
    const int firstMark = insertedForFirst > 0 ? firstStart + insertedForFirst - 1 : firstStart;
    const auto refind = [&] { return rangeContaining(text, firstMark); };
    int change = 0;
    if (const auto own = refind()) {
        // An assignment can cut the front off a longer turn: if 10 to 20 of a turn from 10 to 40
        // changes hands, the rest from 20 has no mark yet and gets one here. The later turn is
        // handled first, so these edits lie behind firstMark and leave it valid.
        if (auto next = rangeContaining(text, own->getEnd() + 1)) {
            const int nextStart = next->getStart();
            const int insertedForNext = markerSteps(head, next);
            if (insertedForNext > 0) {
                // The insertion may have replaced the range object, so it is looked up again by
                // its last inserted character.
                next = rangeContaining(text, nextStart + insertedForNext - 1);
            }
            // The search starts one character behind the turn's start, which spares its own
            // opening mark; a turn of length 1 has nothing behind it.
            if (next && next->getLength() > 1) {
                change += deleteMarkerSteps(head, text,
                                            Range(next->getStart() + 1, next->getLength() - 1));
            }
        }
    }
    // Looked up again because the edits on the following turn may have replaced this object too.
    // Marks left inside come from turns that merged into this one.
    if (const auto own = refind(); own && own->getLength() > 1) {
        change += deleteMarkerSteps(head, text, Range(own->getStart() + 1, own->getLength() - 1));
    }
    return change;
}

// Opens a turn with its mark and returns the number of characters inserted, or 0 if a mark is
// already there. With both timestamps switched on and a start of 10 in mid-paragraph, it writes a
// blank at 10, a timestamp at 11, the paragraph sign at 12, the mark at 13, a timestamp at 14 and
// a blank at 15, which makes 6.
int markerSteps(Command* head, const std::shared_ptr<MetaInfoRange>& range)
{
    if (!range || !PassageRegistry::isPersonRange(range) || !range->getDocument()) {
        return 0;
    }
    const auto document = range->getDocument();
    const auto text = std::dynamic_pointer_cast<Text>(document);
    int s = range->getStart();
    if (document->isPersonCharAt(s)) {
        return 0;
    }
    // Read before the insertions, since these may replace the range object.
    const auto person = assignedPersonOf(range);
    // A mark has to stand at the start of a paragraph, so a turn that begins in mid-paragraph gets
    // a break first. The timestamps depend on this break as well and are not written without it.
    const bool paragraphBreak = !startsParagraph(*document, s);
    int inserted = 0;
    if (paragraphBreak && text && timestampOnEnter(document, true)) {
        insertText(head, document, s, WHITESPACE_CHAR_STRING, {});
        head->executeAndBundleWith(
            TimestampCommand::createNewCalculatedTimestampCommand(text, s + 1));
        // Blank and timestamp take one character each; the break and the mark go behind them, so
        // the closing timestamp stays in the upper paragraph.
        s += 2;
        inserted += 2;
    }
    const std::wstring mark = paragraphBreak ? PAR_SIGN + PERSON_STRING : PERSON_STRING;
    insertText(head, document, s, mark, paragraphBreak ? std::vector<int>{1} : std::vector<int>{});
    inserted += static_cast<int>(mark.size());
    // The mark is the last character of the inserted string. The paragraph sign before it is left
    // out, because it ends the paragraph of the turn above.
    Range markRange(s + static_cast<int>(mark.size()) - 1, 1);
    if (paragraphBreak && text && timestampOnEnter(document, false)) {
        head->executeAndBundleWith(
            TimestampCommand::createNewCalculatedTimestampCommand(text, markRange.getEnd()));
        insertText(head, document, markRange.getEnd() + 1, WHITESPACE_CHAR_STRING, {});
        // Timestamp and blank join the mark's range, so the new turn has no gap between its mark
        // and its words.
        markRange.append(2);
        inserted += 2;
    }
    CommandChain chain(head);
    // The inserted characters could otherwise fall to the speaker before them; assigning them
    // explicitly ties them to the turn they open.
    PersonRangeSteps::chainInsertPersonRange(chain, person, document, markRange, MergeIntent{1, 1});
    chain.execute();
    return inserted;
}

// Removes the marks in the range and joins their paragraphs to the text above. Returns the change
// in length, which is zero or negative.
int deleteMarkerSteps(Command* head, const std::shared_ptr<Text>& text, const Range& range)
{
    std::vector<Range> marks;
    PersonRegistry::findPersonsRanges(text, range, marks);
    int change = 0;
    // From the last mark to the first, so that a deletion does not shift the marks still to come.
    for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
        const int p = it->getStart();
        // For a mark at the very start of the range the break before it lies outside the range and
        // must stay; a mark without a break before it has none to remove. In both cases one
        // character goes.
        if (p == range.getStart() || !(p > 0 && text->isParSign(p - 1))) {
            head->executeAndBundleWith(
                DocumentCommand::createDeleteContentCommand(text, Range(p, 1)));
            change -= 1;
            continue;
        }
        Range deletion(p - 1, 2);
        // Empty paragraphs above the mark go too, down to but not including the first character of
        // the range. With a range start of 10, signs at 18, 19 and 20 and a mark at 21, the
        // deletion grows from 20 to 22 into 18 to 22.
        while (deletion.getStart() - 1 > range.getStart() &&
               text->isParSign(deletion.getStart() - 1)) {
            deletion.setLimits(deletion.getStart() - 1, deletion.getEnd());
        }
        // Only the break and the mark go: a timestamp at the joint (the one Enter wrote) is the
        // user's and stays, one blank apart from the words it now stands between.
        const bool spaced =
            text->isWhiteSpace(deletion.getStart() - 1) || text->isWhiteSpace(deletion.getEnd());
        if (!spaced) {
            // Inserted behind the stretch and before the deletion runs, so the positions of the
            // deletion still hold.
            insertText(head, text, deletion.getEnd(), WHITESPACE_CHAR_STRING, {});
        }
        head->executeAndBundleWith(DocumentCommand::createDeleteContentCommand(text, deletion));
        // Removing a break and a mark counts -2, or -1 if a blank had to be put in.
        change += (spaced ? 0 : 1) - deletion.getLength();
    }
    return change;
}

// Cuts the speaker range around the position into two with the same meta information; the text
// does not change. From 10 to 40, a cut at 25 gives 10 to 25 and 25 to 40.
void splitSteps(Command* head, const std::shared_ptr<Text>& text, int position)
{
    std::shared_ptr<MetaInfoRange> range;
    for (const auto& candidate : speakerRangesAt(text, position)) {
        // Both comparisons are strict: at the start or end of a range there is already a boundary,
        // and a cut would make an empty piece.
        if (candidate->getStart() < position && position < candidate->getEnd()) {
            range = candidate;
            break;
        }
    }
    if (!range) {
        return;
    }
    // Taken before the range is shortened, since the second piece needs the old end.
    const auto metaInfo = range->getMetaInfo();
    const int start = range->getStart();
    const int end = range->getEnd();
    {
        CommandChain chain(head);
        std::shared_ptr<MetaInfoRange> out;
        // The old range shrinks first, so the new one does not overlap it. Both pieces have the
        // same speaker and are made with zero merge intents, unlike the 1 and 1 of an assignment,
        // as they are meant to stay apart.
        PassageCommand::chainModifyMetaInfoRange(chain, range, Range(start, position - start), out,
                                                 MergeIntent{0, 0});
        chain.execute();
    }
    {
        CommandChain chain(head);
        std::shared_ptr<MetaInfoRange> out;
        PersonRangeSteps::chainNewMetaInfoRange(
            chain, metaInfo, text, Range(position, end - position), out, MergeIntent{0, 0});
        chain.execute();
    }
}

/// The caret after assigning the person at an empty selection whose tracked position is `c`.
int caretAfterCaretAssignment(const std::shared_ptr<Text>& text,
                              const std::shared_ptr<Person>& person, int c)
{
    // When a break and a mark were inserted at the caret, the tracked position may still lie in
    // the turn above. The caret then goes to the nearest turn of the person at or after it, or
    // stays if there is none.
    const auto now = PersonRegistry::getPerson(text, c);
    if (now && *now == person) {
        return c;
    }
    std::optional<int> nearest;
    for (const auto& range : speakerRangesOf(text)) {
        if (assignedPersonOf(range) == person && range->getStart() >= c &&
            (!nearest || range->getStart() < *nearest)) {
            nearest = range->getStart();
        }
    }
    if (!nearest) {
        return c;
    }
    Range atStart(*nearest, 0);
    PersonRegistry::adjustRangeToPersons(text, atStart);
    return atStart.getEnd();
}

/// Where the words of `paragraph` start for a caret at `caret`: the caret itself, or, for a
/// caret on the speaker mark that opens the paragraph, the place after that mark and after the
/// timestamp and blank that may follow it.
int firstSpokenPosition(const std::shared_ptr<Text>& text, const Range& paragraph, int caret)
{
    // For a paragraph from 20 to 50 with the mark at 20, a timestamp at 21 and a blank at 22, the
    // result is 23. A blank is skipped only behind a timestamp, and the position does not pass the
    // paragraph end.
    const int start = paragraph.getStart();
    if (caret != start || !text->isPersonCharAt(start)) {
        return caret;
    }
    int position = start + 1;
    if (position < paragraph.getEnd() && text->isTimestamp(position)) {
        ++position;
        if (position < paragraph.getEnd() && text->isWhiteSpace(position)) {
            ++position;
        }
    }
    return position;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Assignment

int AssignPersonCommand::executeAssignPerson(Command* head, const std::shared_ptr<Passage>& passage,
                                             const std::shared_ptr<Person>& person, int& caret,
                                             MergeIntent intent)
{
    // Works on an existing head, so the edits join the caller's undo group. Without a Text of
    // document type 1, a person or a head, the caret is set to -1 and the result is 0.
    const auto document = passage ? passage->getDocument() : nullptr;
    const auto text = std::dynamic_pointer_cast<Text>(document);
    if (!text || text->getDocType() != 1 || !person || head == nullptr) {
        caret = -1;
        return 0;
    }
    // Shared on the heap because the step keeps its body for redo and writes here again long after
    // this call has returned.
    struct Outcome {
        int caret = -1;
        int change = 0;
    };
    const auto outcome = std::make_shared<Outcome>();
    // Copied out of the passage, so a redo starts from the same numbers even if the passage has
    // changed meanwhile.
    const Range range = passage->getRange();
    runAsOneStep(head, text, [text, range, person, intent, outcome](Command* step) {
        outcome->change = assignSteps(step, text, range, person, outcome->caret, intent);
    });
    // Valid at this point because the step has already run inside runAsOneStep.
    caret = outcome->caret;
    return outcome->change;
}

void AssignPersonCommand::executeAssignPerson(const std::shared_ptr<Text>& text,
                                              const std::shared_ptr<Passage>& passage,
                                              const std::shared_ptr<Person>& person)
{
    if (!text || !passage || passage->getDocument() != text || !person) {
        return;
    }
    // The head belongs to the text's project, so that every step lands in one undo step of it.
    const auto head = std::make_shared<EmptyCommand>(text->getProject());
    // The step takes its group id from this head, so the head is executed before anything is
    // bundled with it.
    head->execute();
    int caret = -1;
    executeAssignPerson(head.get(), passage, person, caret, MergeIntent{1, 1});
}

// Registers one step that assigns the person to all selections of this text. Without a text, a
// person or a matching selection the chain stays as it is.
void AssignPersonCommand::chainAssignPerson(CommandChain& chain, const std::shared_ptr<Text>& text,
                                            const std::list<std::shared_ptr<Selection>>& selections,
                                            const DocPos& position,
                                            const std::shared_ptr<Person>& person)
{
    if (!text || !person) {
        return;
    }
    const auto filtered = PersonAssignmentPlanner::filterSelectionsForText(text, selections);
    if (filtered.empty()) {
        return;
    }
    // Settled when the work is chained; a position in another document or outside the text leaves
    // the caret alone, while the assignment itself still runs.
    const bool counts = positionCounts(text, position);
    const int caretPosition = position.getPos();
    chain.addToBundle([text, filtered, counts, caretPosition, person](Command* head) {
        if (head == nullptr) {
            return;
        }
        // The ranges as they are now; a redo works on these, not on the editor's selections.
        std::vector<Range> ranges;
        for (const auto& selection : filtered) {
            ranges.push_back(selection->getRange());
        }
        // Shared by all runs of the step: the first one writes the adjusted ranges back to the
        // selections, a redo leaves these alone.
        auto firstRun = std::make_shared<bool>(true);
        runAsOneStep(head, text, [=](Command* step) {
            if (counts) {
                moveCaret(step, text, caretPosition, SCROLL);
            }
            // Each selection adds two entries, its start at 2 * i and its end at 2 * i + 1. The
            // loop below reads them back by the same rule, so the order must not change.
            std::vector<int> positions;
            std::vector<bool> wasEmpty;
            for (Range r : ranges) {
                if (r.getLength() == 1 && text->isPersonCharAt(r.getStart())) {
                    r = expandMarkerOnlySelection(text, r);
                }
                positions.push_back(r.getStart());
                positions.push_back(std::max(r.getStart(), r.getEnd()));
                wasEmpty.push_back(r.getLength() <= 0);
            }
            // Has to exist before the first assignment, as marks inserted or removed for one
            // selection shift those after it: if two characters go in before 30 to 40, the tracker
            // gives 32 to 42.
            DocumentPositionTracker tracker(text, positions);
            std::optional<int> finalCaret;
            auto selection = filtered.begin();
            for (std::size_t i = 0; i < ranges.size(); ++i, ++selection) {
                const int a = tracker.get(2 * i);
                const int b = tracker.get(2 * i + 1);
                if (a >= b && !wasEmpty[i]) {
                    continue;  // shrank to nothing by the edits before it
                }
                // An empty selection stays empty even if its two tracked ends have crossed.
                const Range given(a, std::max(0, b - a));
                if (*firstRun) {
                    (*selection)->setRange(given);
                }
                int caret = -1;
                assignSteps(step, text, given, person, caret, MergeIntent{1, 1});
                // Overwritten in each round, so the last selection that was not skipped decides. A
                // real selection leaves the caret at its end; an empty one has to look for the
                // person's turn.
                finalCaret = wasEmpty[i]
                                 ? caretAfterCaretAssignment(text, person, tracker.get(2 * i))
                                 : tracker.get(2 * i + 1);
            }
            if (counts && finalCaret) {
                moveCaret(step, text, *finalCaret, SCROLL);
            }
            *firstRun = false;
        });
    });
}

void AssignPersonCommand::executeAssignPerson(
    const std::shared_ptr<Text>& text, const std::list<std::shared_ptr<Selection>>& selections,
    const DocPos& position, const std::shared_ptr<Person>& person)
{
    // Checked here as well, so a call with nothing to assign does not create and execute a chain.
    if (!text || !person ||
        PersonAssignmentPlanner::filterSelectionsForText(text, selections).empty()) {
        return;
    }
    CommandChain chain(text->getProject(), ASSIGN_CONTEXT);
    chainAssignPerson(chain, text, selections, position, person);
    chain.execute();
}

// ---------------------------------------------------------------------------------------------
// Speaker change at the caret

void AssignPersonCommand::chainPersonChange(CommandChain& chain, const std::shared_ptr<Text>& text,
                                            const DocPos& position,
                                            const std::shared_ptr<Person>& person,
                                            MergeIntent intent, int* caret)
{
    // Tested when the work is chained and not again when it runs; an edit that runs earlier in the
    // same chain is not taken into account.
    if (!personChangeApplies(text, position, person)) {
        return;
    }
    const int p = position.getPos();
    chain.addToBundle([text, p, person, intent, caret](Command* head) {
        if (head == nullptr) {
            return;
        }
        // The caller's caret variable is written on the first run only; a redo outlives it.
        auto target = std::make_shared<int*>(caret);
        // The body captures the shared holder of the pointer, not the pointer itself, so clearing
        // it at the end of the first run also holds for every later run.
        runAsOneStep(head, text, [text, p, person, intent, target](Command* step) {
            moveCaret(step, text, p, NO_SCROLL);
            const int index = text->getParagraphIndexByCharIndex(p);
            if (index >= 0) {
                // Paragraph, caret place and mark are all read before the assignment, which moves
                // or removes them.
                const Range paragraph = text->getParaRange(index);
                const bool atParagraphStart = p == paragraph.getStart();
                const bool markFollows =
                    !text->isParSign(p) && PersonRegistry::getPersonRange(text, p).has_value();
                // The end of the caret's paragraph is followed through the edits: when the turn
                // joins the paragraph above, the caret stays before the words it stood before.
                const int typedFrom = firstSpokenPosition(text, paragraph, p);
                DocumentPositionTracker paragraphEnd(text, {paragraph.getEnd()});
                int ignored = -1;
                // The person gets the text from the caret to the end of the paragraph; what stands
                // before the caret keeps its speaker.
                const int shift =
                    assignSteps(step, text, Range(p, std::max(0, paragraph.getEnd() - p)), person,
                                ignored, intent);
                const int q = std::clamp(p + shift, 0, text->getContentLength());
                int paragraphIndex = text->getParagraphIndexByCharIndex(q);
                const int joinedEnd = paragraphEnd.get(0);
                const int joinedIndex = text->getParagraphIndexByCharIndex(joinedEnd);
                // A smaller index than before means that the break above the caret's paragraph was
                // removed and its words now end the paragraph above.
                if (joinedIndex >= 0 && joinedIndex < index) {
                    const int keptWords = paragraph.getEnd() - typedFrom;
                    // Counted back from the tracked end. If the paragraph ran from 20 to 50 with
                    // its words from 23, 27 characters are kept; after the break and mark are
                    // deleted the end is 48 and the caret goes to 21, before the same words.
                    int newCaret = std::clamp(joinedEnd - keptWords,
                                              text->getParaStartPosition(joinedIndex), joinedEnd);
                    // An empty turn leaves the blank of the joint where it ended: the next
                    // words go after it.
                    if (keptWords == 0 && text->isWhiteSpace(newCaret)) {
                        ++newCaret;
                    }
                    if (*target != nullptr) {
                        **target = newCaret;
                    }
                    moveCaret(step, text, newCaret, NO_SCROLL);
                } else if (paragraphIndex >= 0) {
                    // A caret in mid-paragraph got a break before the new turn, so the turn starts
                    // one paragraph further down. At a paragraph start, or where a person range
                    // was found at the caret, it starts in this one.
                    if (!markFollows && !text->isLastPara(paragraphIndex) && !atParagraphStart) {
                        ++paragraphIndex;
                    }
                    Range atStart(text->getParaStartPosition(paragraphIndex), 0);
                    // The caret is the end of the empty range after its adjustment, so that it
                    // stands with the words of the turn rather than before its mark.
                    PersonRegistry::adjustRangeToPersons(text, atStart);
                    const int newCaret = atStart.getEnd();
                    if (*target != nullptr) {
                        **target = newCaret;
                    }
                    moveCaret(step, text, newCaret, NO_SCROLL);
                }
            }
            *target = nullptr;
        });
    });
}

void AssignPersonCommand::executePersonChange(Command* head, const std::shared_ptr<Text>& text,
                                              const DocPos& position,
                                              const std::shared_ptr<Person>& person)
{
    if (!personChangeApplies(text, position, person)) {
        return;
    }
    // With a head the change joins that command's undo group; without one it gets a chain of its
    // own under CHANGE_CONTEXT.
    if (head != nullptr) {
        CommandChain chain(head);
        chainPersonChange(chain, text, position, person, MergeIntent{1, 1}, nullptr);
        chain.execute();
        return;
    }
    CommandChain chain(text->getProject(), CHANGE_CONTEXT);
    chainPersonChange(chain, text, position, person, MergeIntent{1, 1}, nullptr);
    chain.execute();
}

void AssignPersonCommand::executePersonChange(const std::shared_ptr<Text>& text,
                                              const DocPos& position,
                                              const std::shared_ptr<Person>& person)
{
    executePersonChange(nullptr, text, position, person);
}

// Returns the caret after the change, or -1 if the change does not apply or no paragraph is found
// for the caret.
int AssignPersonCommand::executePersonChange(const std::shared_ptr<Text>& text,
                                             const DocPos& position,
                                             const std::shared_ptr<Person>& person,
                                             MergeIntent intent)
{
    if (!personChangeApplies(text, position, person)) {
        return -1;
    }
    int caret = -1;
    CommandChain chain(text->getProject(), CHANGE_CONTEXT);
    // A pointer to a local is sound here because the chain executes before the function returns
    // and the step forgets the pointer after its first run.
    chainPersonChange(chain, text, position, person, intent, &caret);
    chain.execute();
    return caret;
}

// ---------------------------------------------------------------------------------------------
// Marks and ranges

void AssignPersonCommand::splitPersonRangeAt(Command* head, const std::shared_ptr<Text>& text,
                                             int position)
{
    if (head == nullptr || !text) {
        return;
    }
    runAsOneStep(head, text, [text, position](Command* step) { splitSteps(step, text, position); });
}

int AssignPersonCommand::insertPersonMarkerFor(Command* head,
                                               const std::shared_ptr<MetaInfoRange>& range)
{
    // The conditions of markerSteps are tested up front, so a range that already has its mark
    // makes no empty undo step.
    if (head == nullptr || !range || !PassageRegistry::isPersonRange(range) ||
        !range->getDocument() || range->getDocument()->isPersonCharAt(range->getStart())) {
        return 0;
    }
    // A redo finds the range again by its place and meta information.
    const auto document = range->getDocument();
    const auto metaInfo = range->getMetaInfo();
    const Range where = range->getRange();
    const auto inserted = std::make_shared<int>(0);
    runAsOneStep(head, document, [document, metaInfo, where, inserted](Command* step) {
        // Place and meta information must both match, since several ranges can overlap the place.
        // If none matches, nothing is inserted.
        for (const auto& candidate :
             PassageRegistry::getMetaInfoRanges(document, where, &PassageRegistry::isPersonRange)) {
            if (candidate->getMetaInfo() == metaInfo && candidate->getRange() == where) {
                *inserted = markerSteps(step, candidate);
                // The insertion may have replaced ranges, so the rest of the list is not looked
                // at.
                return;
            }
        }
    });
    return *inserted;
}

int AssignPersonCommand::deletePersonMarkersInRange(Command* head,
                                                    const std::shared_ptr<Text>& text,
                                                    const Range& range)
{
    // Runs the deletion as a step of its own and returns the change in length, zero or negative,
    // for callers that have to shift positions.
    if (head == nullptr || !text) {
        return 0;
    }
    const auto change = std::make_shared<int>(0);
    runAsOneStep(head, text, [text, range, change](Command* step) {
        *change = deleteMarkerSteps(step, text, range);
    });
    return *change;
}

// Widens the range over adjoining timestamps and deletes nothing itself. For 10 to 15 with a
// timestamp at 15, blanks at 16, 9 and 7 and a timestamp at 8, the range becomes 7 to 17 and the
// result is -5, the added characters counted as a loss.
int AssignPersonCommand::handleTimestampsAroundDelete(const std::shared_ptr<Text>& text,
                                                      Range& range)
{
    if (!text) {
        return 0;
    }
    int end = range.getEnd();
    if (text->isTimestamp(end)) {
        ++end;
        if (text->isWhiteSpace(end)) {
            ++end;
        }
    }
    int start = range.getStart();
    // The timestamp may touch the range or stand one blank away from it. In either case one more
    // blank before it goes too, so the deletion does not leave two blanks in a row.
    if (text->isTimestamp(start - 1)) {
        --start;
        if (text->isWhiteSpace(start - 1)) {
            --start;
        }
    } else if (text->isWhiteSpace(start - 1) && text->isTimestamp(start - 2)) {
        start -= 2;
        if (text->isWhiteSpace(start - 1)) {
            --start;
        }
    }
    const int added = (range.getStart() - start) + (end - range.getEnd());
    range.setLimits(start, end);
    return -added;
}

// ---------------------------------------------------------------------------------------------
// Paste, typing and deletion

int AssignPersonCommand::placePastedPersonMarker(Command* head, const std::shared_ptr<Text>& text,
                                                 int position, int& inserted)
{
    // Returns the position of a mark at or directly before the given place, inserting one if there
    // is none. For 12 in mid-paragraph the sign goes to 12 and the mark to 13, with an inserted
    // count of 2. Unlike markerSteps it writes no timestamps.
    inserted = 0;
    if (text->isPersonChar(position)) {
        return position;
    }
    if (position >= 1 && text->isPersonChar(position - 1)) {
        return position - 1;
    }
    const bool paragraphBreak = position >= 1 && !text->isParSign(position - 1);
    const std::wstring mark = paragraphBreak ? PAR_SIGN + PERSON_STRING : PERSON_STRING;
    insertText(head, text, position, mark,
               paragraphBreak ? std::vector<int>{1} : std::vector<int>{});
    inserted = static_cast<int>(mark.size());
    return position + inserted - 1;
}

// Gives each pasted turn its speaker again: it fixes where the paste ends, places the marks,
// splits the ranges there and only then assigns the persons.
void AssignPersonCommand::chainPastedPersons(CommandChain& chain, const std::shared_ptr<Text>& text,
                                             const Range& pasted,
                                             std::vector<PastedPersonMarker> markers)
{
    std::erase_if(markers, [&pasted](const PastedPersonMarker& marker) {
        return !marker.person || !pasted.inRange(marker.position);
    });
    // The stable sort keeps markers at the same position in the order given, so the removal of
    // duplicates below retains the first of them. It also needs equal positions side by side.
    std::stable_sort(markers.begin(), markers.end(),
                     [](const PastedPersonMarker& a, const PastedPersonMarker& b) {
                         return a.position < b.position;
                     });
    markers.erase(std::unique(markers.begin(), markers.end(),
                              [](const PastedPersonMarker& a, const PastedPersonMarker& b) {
                                  return a.position == b.position;
                              }),
                  markers.end());
    if (markers.empty() || !text) {
        return;
    }
    chain.addToBundle([text, pasted, markers](Command* chainHead) {
        // Checked at execution, when the pasted text has to be in place already.
        if (chainHead == nullptr || pasted.getEnd() > text->getContentLength()) {
            return;
        }
        runAsOneStep(chainHead, text, [text, pasted, markers](Command* head) {
            const int length = text->getContentLength();
            // Where the pasted turns end: the text after the paste keeps its speaker behind a mark
            // of its own, or the next turn begins.
            const int u = pasted.getEnd();
            int j = u;
            while (j < length && text->isParSign(j)) {
                ++j;
            }
            bool splitFollowing = false;
            int boundary = length;
            int inserted = 0;
            // The text behind the paste has a speaker but no mark, so the paste cut into a turn.
            // It gets a mark of its own, and the split further down separates it from the pasted
            // turns.
            if (j < length && !text->isPersonChar(j) && PersonRegistry::getPerson(text, j)) {
                boundary = placePastedPersonMarker(head, text, j, inserted);
                splitFollowing = true;
            } else {
                // Otherwise the pasted turns reach to the next speaker range, or to the end of the
                // text if none follows.
                for (const auto& range : speakerRangesOf(text)) {
                    if (range->getStart() >= u) {
                        boundary = range->getStart();
                        break;
                    }
                }
                if (boundary == u && u != 0 && u < length) {
                    // The next turn begins right behind the paste. Without a break its opening
                    // would stand in mid-paragraph, so one is inserted and the boundary moves on
                    // by that character.
                    if (!text->isParSign(u - 1)) {
                        head->executeAndBundleWith(
                            DocumentCommand::createInsertLineBreakCommand(text, u));
                        boundary = u + 1;
                    }
                }
            }
            std::vector<int> marks(markers.size());
            // Placed from last to first, so the positions of earlier markers stay valid, while the
            // marks already placed and the boundary are moved along. With markers at 10 and 20 and
            // a boundary of 30, two characters each, the marks end up at 11 and 23 and the
            // boundary at 34.
            for (int k = static_cast<int>(markers.size()) - 1; k >= 0; --k) {
                marks[k] = placePastedPersonMarker(head, text, markers[k].position, inserted);
                for (std::size_t later = k + 1; later < marks.size(); ++later) {
                    marks[later] += inserted;
                }
                boundary += inserted;
            }
            // All cuts are made before any assignment, so a new speaker replaces whole ranges
            // between two marks. Cutting leaves the text alone, and the positions computed above
            // still hold.
            if (splitFollowing) {
                splitSteps(head, text, boundary);
            }
            for (int k = static_cast<int>(marks.size()) - 1; k >= 0; --k) {
                splitSteps(head, text, marks[k]);
            }
            for (int k = static_cast<int>(marks.size()) - 1; k >= 0; --k) {
                // A turn reaches from its mark to the next one, the last to the boundary: in the
                // example 11 to 23 and 23 to 34. Two markers that share one mark leave an empty
                // stretch, which is skipped.
                const int end = k + 1 < static_cast<int>(marks.size()) ? marks[k + 1] : boundary;
                if (end <= marks[k]) {
                    continue;
                }
                // Planned turn by turn, since each plan has to start from the ranges that the
                // turns before it left behind; each operation is likewise executed before the next
                // one is chained.
                const auto plan = PersonRangeSteps::planInsertPersonRange(
                    markers[k].person, text, Range(marks[k], end - marks[k]), false);
                for (const auto& op : plan) {
                    CommandChain nested(head);
                    std::shared_ptr<MetaInfoRange> out;
                    PersonRangeSteps::chainPersonRangeOp(nested, op, out, MergeIntent{0, 0});
                    nested.execute();
                }
            }
        });
    });
}

// Moves a paste at a mark that opens a paragraph to before the paragraph sign, from 10 to 9 for a
// sign at 9. The text then ends the upper paragraph instead of coming between the sign and its
// mark.
int AssignPersonCommand::pastePosition(const std::shared_ptr<Document>& document, int position)
{
    if (document && position > 0 && position < document->getContentLength() &&
        document->isPersonCharAt(position) && document->isParSign(position - 1)) {
        return position - 1;
    }
    return position;
}

std::shared_ptr<Command> AssignPersonCommand::createParagraphBreakBeforeMarkerCommand(
    const std::shared_ptr<Document>& document, int position)
{
    // Needed only for a mark in mid-paragraph. At position 0, behind a paragraph sign or away from
    // a mark the result is null, which callers have to expect.
    if (document && position > 0 && position < document->getContentLength() &&
        document->isPersonCharAt(position) && !document->isParSign(position - 1)) {
        return DocumentCommand::createInsertLineBreakCommand(document, position);
    }
    return nullptr;
}

// Widens the deletion of a single character so that a turn opening disappears as a whole. With a
// blank at 7, a timestamp at 8, the sign at 9, the mark at 10, a timestamp at 11 and a blank at
// 12, deleting 9 becomes 7 to 13 if both flags are set. The flags allow the timestamps before and
// after to be included.
Range AssignPersonCommand::extendDeletionForEnterReturn(const std::shared_ptr<Text>& text,
                                                        Range deletion, bool before, bool after)
{
    if (!text || deletion.getLength() != 1 || deletion.getStart() < 0 ||
        deletion.getEnd() > text->getContentLength()) {
        return deletion;
    }
    const int e = deletion.getStart();
    int start = e;
    int end = e + 1;
    // The last character that goes for certain; the search for a following timestamp starts right
    // behind it.
    int anchor = e;
    if (text->isParSign(e)) {
        const bool markFollows = text->isPersonChar(e + 1);
        if (before && e > 0 && text->isTimestamp(e - 1)) {
            start = (e >= 2 && text->isWhiteSpace(e - 2)) ? e - 2 : e - 1;
        }
        // The paragraph above is empty, or holds nothing but the timestamp. Once it is gone the
        // next paragraph still starts at a paragraph start, so its mark stays valid and is kept.
        if (start == 0 || text->isParSign(start - 1)) {
            return Range(start, end - start);
        }
        if (markFollows) {
            // Without its break the mark would end up in mid-paragraph, so it is deleted along
            // with the sign.
            end = e + 2;
            anchor = e + 1;
        }
    } else if (!(text->isPersonChar(e) && startsParagraph(*text, e))) {
        // Any character other than a paragraph sign or a mark that opens a paragraph is deleted as
        // requested.
        return deletion;
    }
    // The blank is taken only together with the timestamp before it; a blank that follows the
    // break or mark directly belongs to the words.
    if (after && text->isTimestamp(anchor + 1)) {
        end = anchor + 2;
        if (text->isWhiteSpace(end)) {
            ++end;
        }
    }
    return Range(start, end - start);
}
