/*
 * Turns changes of speaker ranges into commands on a chain: giving text to a person, taking a
 * range away, and repairing ranges after text was removed. An insertion is first planned from the
 * ranges as they stand; chainPersonRangeOp then turns the planned operations into commands, and
 * new ranges go through chainNewMetaInfoRange, which settles merging. The chaining functions add
 * to the caller's chain, while the others build a chain and run it themselves. Steps that depend
 * on the result of earlier ones are added deferred, so that they read the ranges when their turn
 * comes.
 */
#include "commands/PersonRangeSteps.h"

#include "commands/CommandChain.h"
#include "commands/MetaInfoCommand.h"
#include "commands/PassageCommand.h"
#include "data/Document.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/MetaInfoRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

std::shared_ptr<Project> projectOfDocument(const std::shared_ptr<Document>& document)
{
    return document ? document->getProject() : nullptr;
}

/// The speaker ranges that overlap or touch `near`, in position order.
std::list<std::shared_ptr<MetaInfoRange>> personRanges(const std::shared_ptr<Document>& document,
                                                       Range near)
{
    return PassageRegistry::getMetaInfoRanges(document, near, &PassageRegistry::isPersonRange);
}

// The cast is unchecked, so pass only ranges that PassageRegistry::isPersonRange accepts, as those
// from personRanges are.
std::shared_ptr<Person> personOf(const std::shared_ptr<MetaInfoRange>& range)
{
    return std::static_pointer_cast<PersonMetaInfo>(range->getMetaInfo())->getPerson();
}

bool isParagraphStart(const Document& document, int position)
{
    return position == 0 || document.isParSign(position - 1);
}

/// Whether two ranges meet where the later one opens a turn with its mark, the earlier one
/// covering something: joined, that mark would lie inside the range.
bool meetAtATurn(const Document& document, const Range& a, const Range& b)
{
    int meeting = -1;
    // An empty earlier range covers nothing, so joining it cannot bury the mark. With a at 5..10
    // and b at 10..20 the meeting place is 10; with a at 10..10 there is none. Ranges that overlap
    // instead of meeting give false as well and stay open to merging.
    if (a.getEnd() == b.getStart() && a.getLength() > 0) {
        meeting = b.getStart();
    } else if (b.getEnd() == a.getStart() && b.getLength() > 0) {
        meeting = a.getStart();
    }
    return meeting > 0 && document.isPersonCharAt(meeting);
}

/// The person meta information these steps made, while anything still holds it.
std::vector<std::weak_ptr<PersonMetaInfo>>& madePersonMetaInfos()
{
    // Weak pointers, so this list keeps nothing alive; entries whose object is gone are dropped on
    // every call. It serves all projects at once, which is why takenOutPersonMetaInfo compares the
    // project too.
    static std::vector<std::weak_ptr<PersonMetaInfo>> made;
    std::erase_if(made, [](const auto& item) { return item.expired(); });
    return made;
}

/// A person's meta information that these steps made and an undo took out of the registry
/// again. A step that is worked out afresh on redo puts this very object back instead of a new
/// one, so that the ranges and the later undo steps that hold it match again. Empty when none
/// is left; only asked while the person has no registered meta information.
std::shared_ptr<PersonMetaInfo> takenOutPersonMetaInfo(const std::shared_ptr<Person>& person,
                                                       const std::shared_ptr<Project>& project)
{
    for (const auto& item : madePersonMetaInfos()) {
        auto made = item.lock();
        if (made && made->getPerson() == person && made->getProject() == project) {
            return made;
        }
    }
    return nullptr;
}

}  // namespace

// Searches the registry of the person's own project and returns the first match, or null for a
// null person or one without registered meta information. The tag is checked before the cast,
// because the registry holds other kinds as well.
std::shared_ptr<PersonMetaInfo>
PersonRangeSteps::findPersonMetaInfo(const std::shared_ptr<Person>& person)
{
    if (!person) {
        return nullptr;
    }
    for (const auto& item : MetaInfoRegistry::getAllItems(person->getProject())) {
        if (item->getTagValue() == MetaInfoType::PERSON_META_INFO) {
            auto personItem = std::static_pointer_cast<PersonMetaInfo>(item);
            if (personItem->getPerson() == person) {
                return personItem;
            }
        }
    }
    return nullptr;
}

// Works out the operations without changing anything. The plan holds for the ranges as they are
// now, so it has to be carried out before they change in some other way.
std::vector<PersonRangeSteps::PersonRangeOp>
PersonRangeSteps::planInsertPersonRange(const std::shared_ptr<Person>& person,
                                        const std::shared_ptr<Document>& document, Range range,
                                        bool extend)
{
    // Asked on every Enter and Backspace of a transcript: only the speaker ranges around the
    // range are looked at, never the document's whole list.
    if (extend) {
        const int end = range.getEnd();
        bool endInside = false;
        // An empty range at the end is enough to find its neighbours, since the lookup also
        // returns ranges that only touch.
        for (const auto& existing : personRanges(document, Range(end, 0))) {
            endInside = endInside || existing->getRange().inRange(end);
        }
        // Text after the end that has no speaker goes to this person too, up to the next speaker
        // range or the end of the content. With an end of 20 and the next range starting at 35,
        // the range grows to 35. If a speaker range already holds the end, nothing is extended.
        if (!endInside) {
            int limit = document->getContentLength();
            if (const auto next = PassageRegistry::getFirstMetaInfoRangeFrom(
                    document, end, &PassageRegistry::isPersonRange)) {
                limit = std::min(limit, next->getStart());
            }
            if (end < limit) {
                range.setLimits(range.getStart(), limit);
            }
        }
    }
    std::vector<std::shared_ptr<MetaInfoRange>> others;
    for (const auto& existing : personRanges(document, range)) {
        // Ranges that merely touch need no change. The person's own ranges are left out as well:
        // whether they join the new one is decided in chainNewMetaInfoRange.
        if (personOf(existing) != person && existing->getRange().intersects(range)) {
            others.push_back(existing);
        }
    }
    std::reverse(others.begin(), others.end());

    std::vector<PersonRangeOp> plan;
    const int s = range.getStart();
    const int e = range.getEnd();
    // The other speakers make room. For an insertion at 10..20, a range 5..30 is cut to 5..10 and
    // gets a second piece 20..30; 5..15 becomes 5..10; 15..30 becomes 20..30; and 12..18 is
    // deleted, as is one with exactly the same limits.
    for (const auto& other : others) {
        const int xs = other->getRange().getStart();
        const int xe = other->getRange().getEnd();
        PersonRangeOp op;
        op.existing = other;
        if (xs < s && xe > e) {
            op.kind = PersonRangeOp::MODIFY_RANGE;
            op.range.setLimits(xs, s);
            plan.push_back(op);
            PersonRangeOp after;
            after.kind = PersonRangeOp::INSERT_RANGE;
            // The piece behind keeps the very meta information of the range it came from, so
            // chainPersonRangeOp does not look up a person for it.
            after.metaInfo = other->getMetaInfo();
            after.document = document;
            after.range.setLimits(e, xe);
            plan.push_back(after);
        } else if (xs < s) {
            op.kind = PersonRangeOp::MODIFY_RANGE;
            op.range.setLimits(xs, s);
            plan.push_back(op);
        } else if (xe > e) {
            op.kind = PersonRangeOp::MODIFY_RANGE;
            op.range.setLimits(e, xe);
            plan.push_back(op);
        } else {
            op.kind = PersonRangeOp::DELETE_RANGE;
            plan.push_back(op);
        }
    }
    // Comes last, once the operations before it have cleared the space.
    PersonRangeOp insert;
    insert.kind = PersonRangeOp::INSERT_RANGE;
    insert.person = person;
    insert.document = document;
    insert.range = range;
    plan.push_back(insert);
    return plan;
}

void PersonRangeSteps::chainInsertPersonRange(CommandChain& chain,
                                              const std::shared_ptr<Person>& person,
                                              const std::shared_ptr<Document>& document,
                                              Range range, MergeIntent intent)
{
    // The plan is made at once, but its operations are deferred: an insertion looks for merge
    // candidates while its commands are being built, and must see the ranges as the operations
    // before it left them.
    for (const PersonRangeOp& op : planInsertPersonRange(person, document, range, true)) {
        chain.addDeferred([op, intent](CommandChain& nested) {
            std::shared_ptr<MetaInfoRange> ignored;
            chainPersonRangeOp(nested, op, ignored, intent);
        });
    }
}

// `out` receives the resulting range of an insertion or a change and is left alone by a deletion.
// The caller's intent counts for insertions only. An insertion with neither meta information nor a
// person adds nothing.
void PersonRangeSteps::chainPersonRangeOp(CommandChain& chain, const PersonRangeOp& op,
                                          std::shared_ptr<MetaInfoRange>& out, MergeIntent intent)
{
    switch (op.kind) {
    case PersonRangeOp::INSERT_RANGE: {
        std::shared_ptr<MetaInfo> metaInfo = op.metaInfo;
        if (!metaInfo) {
            if (!op.person) {
                return;
            }
            // Registered meta information comes first, then an object an undo took out, and only
            // then a new one, so that a person does not get a second entry.
            metaInfo = findPersonMetaInfo(op.person);
            if (!metaInfo) {
                // Registered through a command, so that undo does not leave it behind.
                auto created = takenOutPersonMetaInfo(op.person, projectOfDocument(op.document));
                if (!created) {
                    created = std::make_shared<PersonMetaInfo>(op.person);
                    // Set before the object is remembered, because takenOutPersonMetaInfo finds it
                    // again by person and project together.
                    created->setProject(projectOfDocument(op.document));
                    madePersonMetaInfos().push_back(created);
                }
                chain.add([created] { return MetaInfoCommand::createInsertMetaInfoCmd(created); });
                metaInfo = created;
            }
        }
        chainNewMetaInfoRange(chain, metaInfo, op.document, op.range, out, intent);
        break;
    }
    case PersonRangeOp::MODIFY_RANGE:
        PassageCommand::chainModifyMetaInfoRange(chain, op.existing, op.range, out,
                                                 MergeIntent{0, 0});
        break;
    case PersonRangeOp::DELETE_RANGE: {
        const auto existing = op.existing;
        chain.add([existing] { return PassageCommand::createDeletePassageOnlyCommand(existing); });
        break;
    }
    default:
        break;
    }
}

void PersonRangeSteps::executeInsertPersonRange(const std::shared_ptr<Person>& person,
                                                const std::shared_ptr<Document>& document,
                                                Range range, MergeIntent intent)
{
    if (!person) {
        return;
    }
    // The chain runs in the project of the person's own document. A person who is null or belongs
    // to no document changes nothing.
    const auto own = person->getLockedParent();
    if (!own) {
        return;
    }
    CommandChain chain(projectOfDocument(own), -1);
    chainInsertPersonRange(chain, person, document, range, intent);
    chain.execute();
}

void PersonRangeSteps::chainNewMetaInfoRange(CommandChain& chain,
                                             const std::shared_ptr<MetaInfo>& metaInfo,
                                             const std::shared_ptr<Document>& document, Range range,
                                             std::shared_ptr<MetaInfoRange>& out,
                                             MergeIntent intent)
{
    // The new range is only an object at this point; it enters the document with the insert
    // command at the end. Until then its limits can still grow.
    auto created = PassageRegistry::createMetaInfoRange(document, range, metaInfo);
    auto candidates = PassageRegistry::findMergeCandidates(created, created->getRange(), intent);
    // One speaker's consecutive turns stay a range each: every mark opens a range of its own.
    if (document && !intent.acrossTurns && std::dynamic_pointer_cast<PersonMetaInfo>(metaInfo)) {
        candidates.remove_if([&](const std::shared_ptr<MetaInfoRange>& candidate) {
            return meetAtATurn(*document, candidate->getRange(), created->getRange());
        });
    }
    // One range replaces all that merge: a new 10..20 with a candidate 20..30 becomes 10..30, and
    // the candidate is deleted before the insertion.
    if (!candidates.empty()) {
        std::list<Range> all{created->getRange()};
        for (const auto& candidate : candidates) {
            all.push_back(candidate->getRange());
        }
        created->setRange(Range::calcCoverage(all));
    }
    for (const auto& candidate : candidates) {
        chain.add(
            [candidate] { return PassageCommand::createDeletePassageOnlyCommand(candidate); });
    }
    const std::list<std::shared_ptr<Passage>> replaced(candidates.begin(), candidates.end());
    chain.add([created, replaced] {
        return PassageCommand::createInsertPassageOnlyCommand(created, replaced);
    });
    // Set while the chain is being built, so the caller holds the object before the commands have
    // run.
    out = created;
}

// The returned range can be larger than the one asked for, as it takes in the ranges it merged
// with.
std::shared_ptr<MetaInfoRange>
PersonRangeSteps::executeNewMetaInfoRange(const std::shared_ptr<MetaInfo>& metaInfo,
                                          const std::shared_ptr<Document>& document, Range range)
{
    CommandChain chain(projectOfDocument(document), -1);
    std::shared_ptr<MetaInfoRange> out;
    chainNewMetaInfoRange(chain, metaInfo, document, range, out, MergeIntent{0, 0});
    chain.execute();
    return out;
}

std::shared_ptr<MetaInfoRange>
PersonRangeSteps::fireNewMetaInfoRange(const std::shared_ptr<MetaInfo>& metaInfo,
                                       const std::shared_ptr<Document>& document, Range range,
                                       MergeIntent intent)
{
    CommandChain chain(projectOfDocument(document), -1);
    std::shared_ptr<MetaInfoRange> out;
    chainNewMetaInfoRange(chain, metaInfo, document, range, out, intent);
    chain.fire();
    return out;
}

void PersonRangeSteps::chainDeletePersonRangeSteps(CommandChain& chain,
                                                   const std::shared_ptr<MetaInfoRange>& range)
{
    // Both limits are read before the deletion; the end is needed afterwards to widen the range
    // before.
    const int ms = range->getRange().getStart();
    const int me = range->getRange().getEnd();
    std::vector<std::shared_ptr<MetaInfoRange>> before;
    for (const auto& existing : personRanges(range->getDocument(), Range(ms, 0))) {
        // Only a range ending exactly at the start takes the text over: with 0..10 before it,
        // deleting 10..25 leaves 0..25. After a gap, or with nothing before, the text is left
        // without a speaker. The comparison with the range itself matters when that is empty, as
        // it then ends at its own start.
        if (existing != range && existing->getRange().getEnd() == ms) {
            before.push_back(existing);
        }
    }
    chain.add([range] { return PassageCommand::createDeletePassageOnlyCommand(range); });
    for (const auto& previous : before) {
        chain.addDeferred([previous, me](CommandChain& nested) {
            std::shared_ptr<MetaInfoRange> ignored;
            Range widened;
            // The start is read only now, so a change made by an earlier step is kept.
            widened.setLimits(previous->getRange().getStart(), me);
            PassageCommand::chainModifyMetaInfoRange(nested, previous, widened, ignored,
                                                     MergeIntent{0, 0});
        });
    }
}

void PersonRangeSteps::chainDeletePersonRange(CommandChain& chain,
                                              const std::shared_ptr<MetaInfoRange>& range)
{
    chainDeletePersonRangeSteps(chain, range);
}

void PersonRangeSteps::bundleDeletePersonRange(Command* command,
                                               const std::shared_ptr<MetaInfoRange>& range)
{
    CommandChain chain(command);
    chainDeletePersonRangeSteps(chain, range);
    chain.execute();
}

void PersonRangeSteps::executeDeletePersonRange(const std::shared_ptr<MetaInfoRange>& range)
{
    CommandChain chain(projectOfDocument(range->getDocument()), -1);
    chainDeletePersonRangeSteps(chain, range);
    chain.execute();
}

void PersonRangeSteps::chainAdjustPersonRanges(CommandChain& chain,
                                               const std::shared_ptr<Document>& document,
                                               Range removed)
{
    for (const auto& range : personRanges(document, removed)) {
        const Range r = range->getRange();
        // Only ranges that start within the removed part can have lost their opening; one that
        // starts earlier is left as it is.
        if (!removed.inRange(r.getStart())) {
            continue;
        }
        // Still a proper turn, with its mark at the start of a paragraph.
        if (isParagraphStart(*document, r.getStart()) && document->isPersonCharAt(r.getStart())) {
            continue;
        }
        // Deferred because neighbouring ranges may go in a row. With 0..5, 5..8 and 8..12,
        // deleting the second widens the first to 0..8, and only then does the third find a range
        // ending at 8, which becomes 0..12.
        chain.addDeferred(
            [range](CommandChain& nested) { chainDeletePersonRangeSteps(nested, range); });
        // A mark that stays, now inside a paragraph, still opens a turn: the range that took
        // the text over ends at it, and the turn goes on in a range of that speaker.
        if (document->isPersonCharAt(r.getStart())) {
            const int mark = r.getStart();
            chain.addDeferred([document, mark](CommandChain& nested) {
                for (const auto& over : personRanges(document, Range(mark, 0))) {
                    // Strictly inside, so a range that already starts or ends at the mark is not
                    // cut. The loop stops after one split.
                    if (over->getStart() < mark && mark < over->getEnd()) {
                        chainSplitPersonRangeAt(nested, over, mark);
                        return;
                    }
                }
            });
        }
        // The first later paragraph of the range that opens with a mark goes back to the person.
        int marked = -1;
        for (int p = r.getStart() + 1; p < r.getEnd(); ++p) {
            if (isParagraphStart(*document, p) && document->isPersonCharAt(p)) {
                marked = p;
                break;
            }
        }
        if (marked < 0) {
            continue;
        }
        const auto person = personOf(range);
        // The second argument is a length. If the range was 10..40 and the first marked paragraph
        // starts at 25, the person gets 25..40 back, and the plan made at that moment cuts the
        // range that took the text over so that it ends at 25.
        const Range back(marked, r.getEnd() - marked);
        chain.addDeferred([person, document, back](CommandChain& nested) {
            chainInsertPersonRange(nested, person, document, back, MergeIntent{1, 1});
        });
    }
}

void PersonRangeSteps::executeAdjustPersonRanges(const std::shared_ptr<Document>& document,
                                                 Range removed)
{
    CommandChain chain(projectOfDocument(document), -1);
    chainAdjustPersonRanges(chain, document, removed);
    chain.execute();
}

void PersonRangeSteps::chainSplitPersonRangeAt(CommandChain& chain,
                                               const std::shared_ptr<MetaInfoRange>& range,
                                               int position)
{
    const Range r = range->getRange();
    // A cut at either edge would leave an empty half, so it does nothing.
    if (position <= r.getStart() || position >= r.getEnd()) {
        return;
    }
    const auto metaInfo = range->getMetaInfo();
    const auto document = range->getDocument();
    // Cutting 5..30 at 12 gives a head of length 7 at 5 and a tail of length 18 at 12. The
    // existing object stays as the head, and the tail is a new one with the same meta information.
    const Range head(r.getStart(), position - r.getStart());
    const Range tail(position, r.getEnd() - position);
    chain.add([range, head] { return PassageCommand::createSetRangeOnlyCommand(range, head); });
    auto created = PassageRegistry::createMetaInfoRange(document, tail, metaInfo);
    // Inserted directly and not through chainNewMetaInfoRange, whose search for merge candidates
    // could join the halves again. The head is shortened first, so the two do not overlap.
    chain.add([created] { return PassageCommand::createInsertPassageOnlyCommand(created, {}); });
}
