/*
 * Inserts, deletes, changes and moves passages of documents as commands, and builds the chains
 * that merge codings, comments and meta-information ranges. A factory fills one command; doStuff
 * first asks getUndoCommand for the inverse and then alters the passage, mostly through
 * PassageRegistry. The chain functions look up merge candidates at once, queue steps that delete
 * the old passages and insert one that covers them, and set their out parameter before the chain
 * has run. The execute functions wrap such a chain and run it. Queued steps use the passage-only
 * forms, because the chain does the merging itself.
 */
#include "commands/PassageCommand.h"

#include "commands/CommandChain.h"
#include "commands/DocumentCommand.h"
#include "commands/EmptyCommand.h"
#include "commands/MemoOwnershipCommand.h"
#include "commands/MetaInfoCommand.h"
#include "data/AIComment.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Document.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"

#include <algorithm>

namespace {

std::shared_ptr<Project> projectOf(const std::shared_ptr<Document>& document)
{
    return document ? document->getProject() : nullptr;
}

// True when the passage's tag set shares a bit with the type, whereas exactType compares the
// passage's own tag. The qualified call is needed because passages such as comments also carry a
// DataItemType tag with functions of the same names.
bool hasPassageTypeBit(const Passage& passage, PassageType type)
{
    return (passage.TypedObject<PassageType>::getTagSet() & static_cast<std::uint64_t>(type)) != 0;
}

PassageType exactType(const Passage& passage)
{
    return passage.TypedObject<PassageType>::getTagValue();
}

/// Creation time from `source`, modification time now.
void takeCreated(LifeCycle& target, const LifeCycle& source)
{
    // The assignment copies the whole life cycle, the modification time included, so the refresh
    // has to come after it.
    target = source;
    target.updateModified();
}

// The range itself goes into the list with the others, so the result also covers the requested
// range and the calculation never gets an empty list. A range at 10 with length 5 and a candidate
// at 14 with length 6 give one from 10 to 20.
Range coverage(Range range, const std::list<Range>& more)
{
    std::list<Range> all{range};
    all.insert(all.end(), more.begin(), more.end());
    return Range::calcCoverage(all);
}

template <class T> std::list<Range> rangesOf(const std::list<std::shared_ptr<T>>& passages)
{
    std::list<Range> ranges;
    for (const auto& passage : passages) {
        ranges.push_back(passage->getRange());
    }
    return ranges;
}

// A list of pointers to a derived passage type does not convert to a list of Passage pointers by
// itself, so the elements are converted one by one.
template <class T>
std::list<std::shared_ptr<Passage>> asPassages(const std::list<std::shared_ptr<T>>& passages)
{
    return {passages.begin(), passages.end()};
}

}  // namespace

PassageCommand::PassageCommand(EditMode mode) : m_mode(mode)
{
}

void PassageCommand::projectFromPassage()
{
    // A null passage leaves the project untouched; doStuff later turns such a command into an
    // EmptyCommand.
    if (m_passage) {
        setProject(projectOf(m_passage->getDocument()));
    }
}

std::shared_ptr<PassageCommand>
PassageCommand::createInsertPassageCommand(const std::shared_ptr<Passage>& passage)
{
    auto command = std::make_shared<PassageCommand>(EditMode::INSERT);
    command->m_passage = passage;
    command->projectFromPassage();
    return command;
}

// Inserts without looking for merge partners. The caller has to delete these in steps of its own
// and names them in the replaced list, which doInsertPassage passes on with the notification
// before the insertion.
std::shared_ptr<PassageCommand>
PassageCommand::createInsertPassageOnlyCommand(const std::shared_ptr<Passage>& passage,
                                               const std::list<std::shared_ptr<Passage>>& replaced)
{
    auto command = createInsertPassageCommand(passage);
    command->m_passageOnly = true;
    command->m_replacedPassages = replaced;
    return command;
}

std::shared_ptr<PassageCommand>
PassageCommand::createDeletePassageCommand(const std::shared_ptr<Passage>& passage)
{
    auto command = std::make_shared<PassageCommand>(EditMode::DELETE);
    command->m_passage = passage;
    command->projectFromPassage();
    return command;
}

std::shared_ptr<PassageCommand>
PassageCommand::createDeletePassageOnlyCommand(const std::shared_ptr<Passage>& passage)
{
    auto command = createDeletePassageCommand(passage);
    command->m_passageOnly = true;
    return command;
}

std::shared_ptr<PassageCommand>
PassageCommand::createSetRangeOnlyCommand(const std::shared_ptr<Passage>& passage, Range range)
{
    auto command = std::make_shared<PassageCommand>(EditMode::CHANGE);
    command->m_passage = passage;
    command->m_range = range;
    command->m_passageOnly = true;
    command->projectFromPassage();
    return command;
}

// The code must not be null: a set m_code is what tells doChangePassage and getUndoCommand that
// this is a change of code. Without it they would treat the command as a change of range.
std::shared_ptr<PassageCommand>
PassageCommand::createSetCodeOnlyCommand(const std::shared_ptr<Coding>& coding,
                                         const std::shared_ptr<Code>& code)
{
    auto command = std::make_shared<PassageCommand>(EditMode::CHANGE);
    command->m_passage = coding;
    command->m_code = code;
    command->m_passageOnly = true;
    command->projectFromPassage();
    return command;
}

std::shared_ptr<PassageCommand>
PassageCommand::createMoveCommand(const std::shared_ptr<Passage>& passage, int distance)
{
    auto command = std::make_shared<PassageCommand>(EditMode::MOVE);
    command->m_passage = passage;
    command->m_offset = distance;
    command->projectFromPassage();
    return command;
}

// Works on a whole document instead of one passage. The m_shift flag tells this form of MOVE from
// createMoveCommand, and doStuff then asks for a document where it would otherwise ask for a
// passage.
std::shared_ptr<PassageCommand>
PassageCommand::createShiftCommand(const std::shared_ptr<Document>& document, int from,
                                   int distance)
{
    auto command = std::make_shared<PassageCommand>(EditMode::MOVE);
    command->m_document = document;
    command->m_shift = true;
    command->m_shiftFrom = from;
    command->m_offset = distance;
    command->setProject(projectOf(document));
    return command;
}

std::shared_ptr<PassageCommand>
PassageCommand::createExpandCommand(const std::shared_ptr<Document>& document, Range inserted)
{
    auto command = std::make_shared<PassageCommand>(EditMode::EXPAND);
    command->m_document = document;
    command->m_range = inserted;
    command->setProject(projectOf(document));
    return command;
}

std::shared_ptr<PassageCommand>
PassageCommand::createNarrowCommand(const std::shared_ptr<Document>& document, Range removed)
{
    auto command = std::make_shared<PassageCommand>(EditMode::NARROW);
    command->m_document = document;
    command->m_range = removed;
    command->setProject(projectOf(document));
    return command;
}

// The registry has a separate search for each passage type, so the type is found by tag and the
// pointer cast to match. Null and passages of other types give an empty list. For codings the
// exact tag is compared, while comments and meta-information ranges are recognised by their bit.
std::list<std::shared_ptr<Passage>>
PassageCommand::findMergeCandidatesFor(const std::shared_ptr<Passage>& passage)
{
    if (!passage) {
        return {};
    }
    if (hasPassageTypeBit(*passage, PassageType::COMMENT)) {
        return asPassages(
            PassageRegistry::findMergeCandidates(std::static_pointer_cast<Comment>(passage)));
    }
    if (exactType(*passage) == PassageType::CODING) {
        return asPassages(
            PassageRegistry::findMergeCandidates(std::static_pointer_cast<Coding>(passage)));
    }
    if (hasPassageTypeBit(*passage, PassageType::META_INFO_RANGE)) {
        return asPassages(
            PassageRegistry::findMergeCandidates(std::static_pointer_cast<MetaInfoRange>(passage)));
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Running

std::shared_ptr<PassageCommand> PassageCommand::getUndoCommand() const
{
    std::shared_ptr<PassageCommand> inverse;
    switch (m_mode) {
    // Code and range are read from the passage as they are now, so this function has to run before
    // the change is made.
    case EditMode::CHANGE:
        if (m_code) {
            inverse = createSetCodeOnlyCommand(std::static_pointer_cast<Coding>(m_passage),
                                               static_cast<Coding&>(*m_passage).getCode());
        } else {
            inverse = createSetRangeOnlyCommand(m_passage, m_passage->getRange());
        }
        break;
    case EditMode::INSERT:
        // The inverse keeps the passage-only flag, so undoing a step of a chain does not start a
        // merge of its own.
        inverse = createDeletePassageCommand(m_passage);
        inverse->m_passageOnly = m_passageOnly;
        break;
    case EditMode::DELETE:
        inverse = createInsertPassageCommand(m_passage);
        inverse->m_passageOnly = m_passageOnly;
        break;
    case EditMode::MOVE:
        // With the threshold 10 and a distance of 5, a passage at 12 goes to 17 and one at 8
        // stays. The inverse uses the threshold 15 and the distance -5, which takes 17 back to 12
        // and leaves 8 alone.
        if (m_shift) {
            // The moved passages are exactly those that now start at the shifted threshold or
            // later: every other one starts before the original threshold.
            inverse = createShiftCommand(m_document, m_shiftFrom + m_offset, -m_offset);
        } else {
            inverse = createMoveCommand(m_passage, -m_offset);
        }
        break;
    // The remaining modes, EXPAND and NARROW among them, have no inverse here; doStuff returns an
    // EmptyCommand for them.
    default:
        return nullptr;
    }
    // The factories take the project from the document; the inverse is set to the project of this
    // command instead, so both belong to the same one.
    inverse->setProject(getProject());
    return inverse;
}

std::shared_ptr<Command> PassageCommand::doStuff()
{
    // EXPAND, NARROW and the shifting form of MOVE act on a document, the other modes on a
    // passage. Checking the matching operand here lets the do functions use it without a null
    // test.
    const bool needsPassage = m_mode != EditMode::EXPAND && m_mode != EditMode::NARROW &&
                              !(m_mode == EditMode::MOVE && m_shift);
    if ((needsPassage && !m_passage) || (!needsPassage && !m_document)) {
        return std::make_shared<EmptyCommand>(getProject());
    }
    // Built before the switch, because the inverse of a change needs the code or range that the
    // switch is about to replace.
    std::shared_ptr<Command> inverse = getUndoCommand();
    switch (m_mode) {
    case EditMode::CHANGE:
        doChangePassage();
        break;
    case EditMode::INSERT:
        doInsertPassage();
        break;
    case EditMode::DELETE:
        doRemovePassage();
        break;
    case EditMode::MOVE:
        doMovePassage();
        break;
    case EditMode::EXPAND:
        PassageRegistry::expandPassages(m_range, m_document);
        break;
    case EditMode::NARROW:
        PassageRegistry::narrowPassages(m_range, m_document);
        break;
    default:
        break;
    }
    return inverse ? inverse : std::make_shared<EmptyCommand>(getProject());
}

void PassageCommand::doChangePassage()
{
    if (m_code) {
        // The same event announces the change before and after it, so a listener can still read
        // the old code at the first call and the new one at the second.
        const PassageEvent event(m_passage.get(), EditMode::CHANGE, PassageEvent::Property::CODE);
        PassageRegistry::beforeUpdateNotification(event);
        if (auto* coding = dynamic_cast<Coding*>(m_passage.get())) {
            coding->setCode(m_code);
        }
        PassageRegistry::updateNotification(event);
        return;
    }
    const PassageEvent event(m_passage.get(), EditMode::CHANGE, PassageEvent::Property::RANGE);
    PassageRegistry::beforeUpdateNotification(event);
    m_passage->setRange(Range(m_range.getStart(), m_range.getLength()));
    PassageRegistry::updateNotification(event);
}

void PassageCommand::doInsertPassage()
{
    // The notification goes out before any candidate is deleted, in the passage-only form as well
    // as in the merging form.
    PassageRegistry::beforeInsertNotification(m_passage, m_replacedPassages);
    if (m_passageOnly) {
        // Each type has its own insert in the registry, so the tag decides the cast. This is the
        // only branch that inserts comments, so they have to come in through
        // createInsertPassageOnlyCommand, as the comment chains here do.
        if (hasPassageTypeBit(*m_passage, PassageType::COMMENT)) {
            PassageRegistry::insert(std::static_pointer_cast<Comment>(m_passage), true);
        } else if (hasPassageTypeBit(*m_passage, PassageType::CODING)) {
            PassageRegistry::insert(std::static_pointer_cast<Coding>(m_passage), true);
        } else if (hasPassageTypeBit(*m_passage, PassageType::META_INFO_RANGE)) {
            PassageRegistry::insert(std::static_pointer_cast<MetaInfoRange>(m_passage), true);
        }
        return;
    }
    if (exactType(*m_passage) == PassageType::META_INFO_RANGE) {
        const auto range = std::static_pointer_cast<MetaInfoRange>(m_passage);
        // Merge partners are deleted by commands of their own before the range is inserted. The
        // passage itself is skipped, as it must not be deleted when the search returns it too.
        for (const auto& candidate : PassageRegistry::findMergeCandidates(range)) {
            if (candidate != m_passage) {
                createDeletePassageCommand(candidate)->execute();
            }
        }
        PassageRegistry::insert(range, true);
    } else if (hasPassageTypeBit(*m_passage, PassageType::CODING)) {
        const auto coding = std::static_pointer_cast<Coding>(m_passage);
        for (const auto& candidate : PassageRegistry::findMergeCandidates(coding)) {
            if (candidate != m_passage) {
                createDeletePassageCommand(candidate)->execute();
            }
        }
        PassageRegistry::insert(coding, true);
    }
}

// Before a range that is an anchor's destination goes away, the anchor's reference text is set: to
// the document's name if the document is an AI_DIALOG_ORIGINAL, otherwise to an empty text. This
// runs for passage-only deletions too. Other passages, an anchor's source range among them, go
// straight to the removal.
void PassageCommand::doRemovePassage()
{
    if (exactType(*m_passage) == PassageType::META_INFO_RANGE) {
        const auto& range = static_cast<const MetaInfoRange&>(*m_passage);
        const auto anchor = std::dynamic_pointer_cast<AnchorMetaInfo>(range.getMetaInfo());
        if (anchor && anchor->getDstMetaInfoRange() == m_passage) {
            std::wstring text;
            const auto& document = m_passage->getDocument();
            if (document && document->TypedObject<DataItemType>::getTagValue() ==
                                DataItemType::AI_DIALOG_ORIGINAL) {
                if (const auto* named = dynamic_cast<const Memoable*>(document.get())) {
                    text = named->getName();
                }
            }
            // Runs as a command of its own, ahead of the removal. If the anchor already has this
            // text, that command changes nothing.
            MetaInfoCommand::createSetAnchorInitialRefCommand(anchor, text)->execute();
        }
    }
    PassageRegistry::remove(m_passage);
}

void PassageCommand::doMovePassage()
{
    const auto moveOne = [](const std::shared_ptr<Passage>& passage, int distance) {
        const PassageEvent event(passage.get(), EditMode::MOVE, PassageEvent::Property::RANGE);
        PassageRegistry::beforeUpdateNotification(event);
        passage->move(distance);
        PassageRegistry::updateNotification(event);
    };
    // A shift is left to the registry as a whole, while a single move sends its own notification
    // before and after the passage changes.
    if (m_shift) {
        PassageRegistry::shiftPassages(m_document, m_shiftFrom, m_offset);
        return;
    }
    moveOne(m_passage, m_offset);
}

// ---------------------------------------------------------------------------------------------
// Coding steps

void PassageCommand::chainNewCoding(CommandChain& chain, const std::shared_ptr<Document>& document,
                                    Range range, const std::shared_ptr<Code>& code,
                                    std::shared_ptr<Coding>& out)
{
    // This first coding serves to search for partners and is kept only if there are none.
    // Otherwise a fresh one is created and widened to cover the requested range and the ranges of
    // the partners.
    auto coding = PassageRegistry::create(document, range, code);
    const auto candidates = PassageRegistry::findMergeCandidates(coding);
    if (!candidates.empty()) {
        coding = PassageRegistry::create(document, range, code);
        coding->setRange(coverage(range, rangesOf(candidates)));
    }
    // The steps capture their pointers by value, since they run after this function has returned.
    // The deletions are queued first, so the partners are gone when the wider coding is inserted.
    for (const auto& candidate : candidates) {
        chain.add([candidate] { return createDeletePassageOnlyCommand(candidate); });
    }
    const auto replaced = asPassages(candidates);
    chain.add([coding, replaced] { return createInsertPassageOnlyCommand(coding, replaced); });
    // The caller gets the coding at once, but it is inserted only when the chain runs its last
    // step.
    out = coding;
}

std::shared_ptr<Coding> PassageCommand::executeNewCoding(const std::shared_ptr<Document>& document,
                                                         Range range,
                                                         const std::shared_ptr<Code>& code)
{
    CommandChain chain(projectOf(document), -1);
    std::shared_ptr<Coding> out;
    chainNewCoding(chain, document, range, code, out);
    chain.execute();
    return out;
}

namespace {

/// The steps that replace `coding` and its candidates by one new coding of `code` over their
/// covering range, carrying the coding's creation time.
void chainReplaceCoding(CommandChain& chain, const std::shared_ptr<Coding>& coding, Range range,
                        const std::shared_ptr<Code>& code,
                        const std::list<std::shared_ptr<Coding>>& candidates,
                        std::shared_ptr<Coding>& out)
{
    // The new coding has the creation time of the coding it replaces, not that of a candidate,
    // whichever stands first in the text.
    auto merged = PassageRegistry::create(coding->getDocument(), range, code);
    merged->setRange(coverage(range, rangesOf(candidates)));
    takeCreated(*merged, *coding);
    chain.add([coding] { return PassageCommand::createDeletePassageOnlyCommand(coding); });
    for (const auto& candidate : candidates) {
        chain.add(
            [candidate] { return PassageCommand::createDeletePassageOnlyCommand(candidate); });
    }
    // This list names the merge candidates only; the coding being replaced is deleted by its own
    // step and is not in it.
    const auto replaced = asPassages(candidates);
    chain.add([merged, replaced] {
        return PassageCommand::createInsertPassageOnlyCommand(merged, replaced);
    });
    out = merged;
}

}  // namespace

// Searches for partners as if the coding already had the new code. Without any, the coding is
// changed in place and out is the same object; otherwise out is a new coding and the old one gets
// deleted. Callers therefore have to go on with out and not with the coding they passed in.
void PassageCommand::chainSetCode(CommandChain& chain, const std::shared_ptr<Coding>& coding,
                                  const std::shared_ptr<Code>& code, std::shared_ptr<Coding>& out)
{
    const auto candidates = PassageRegistry::findMergeCandidates(coding, coding->getRange(), code);
    if (candidates.empty()) {
        chain.add([coding, code] { return createSetCodeOnlyCommand(coding, code); });
        out = coding;
        return;
    }
    chainReplaceCoding(chain, coding, coding->getRange(), code, candidates, out);
}

std::shared_ptr<Coding> PassageCommand::executeSetCode(const std::shared_ptr<Coding>& coding,
                                                       const std::shared_ptr<Code>& code)
{
    // The coding is dereferenced for its document, so it must not be null.
    CommandChain chain(projectOf(coding->getDocument()), -1);
    std::shared_ptr<Coding> out;
    chainSetCode(chain, coding, code, out);
    chain.execute();
    return out;
}

void PassageCommand::chainModifyCoding(CommandChain& chain, const std::shared_ptr<Coding>& coding,
                                       Range range, std::shared_ptr<Coding>& out)
{
    // The search uses the new range, with the code unchanged. If it finds nothing, the coding
    // object itself survives with the new range.
    const auto candidates = PassageRegistry::findMergeCandidates(coding, range);
    if (candidates.empty()) {
        chain.add([coding, range] { return createSetRangeOnlyCommand(coding, range); });
        out = coding;
        return;
    }
    chainReplaceCoding(chain, coding, range, coding->getCode(), candidates, out);
}

std::shared_ptr<Coding> PassageCommand::executeModifyCoding(const std::shared_ptr<Coding>& coding,
                                                            Range range)
{
    CommandChain chain(projectOf(coding->getDocument()), -1);
    std::shared_ptr<Coding> out;
    chainModifyCoding(chain, coding, range, out);
    chain.execute();
    return out;
}

// ---------------------------------------------------------------------------------------------
// Comment steps

namespace {

using MemoPairs = std::vector<std::pair<int, std::list<std::shared_ptr<Memo>>>>;

std::list<std::shared_ptr<Memo>> memosOf(const Comment& comment)
{
    return comment.getMemos(TypeFilter<Memo>());
}

// Sorts in a vector, because std::stable_sort needs random access, which std::list does not offer.
// Comments that compare as equal keep the order they came in.
std::list<std::shared_ptr<Comment>> sortedByPosition(std::list<std::shared_ptr<Comment>> comments)
{
    std::vector<std::shared_ptr<Comment>> sorted(comments.begin(), comments.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const std::shared_ptr<Comment>& a, const std::shared_ptr<Comment>& b) {
                         return a->isLessThen(b.get());
                     });
    return {sorted.begin(), sorted.end()};
}

}  // namespace

void PassageCommand::chainNewComment(CommandChain& chain, const std::shared_ptr<Document>& document,
                                     Range range, std::shared_ptr<Comment>& out)
{
    // A refused document adds no steps and clears out, so the caller can tell by a null result
    // that no comment will be made.
    if (!document || !document->allowsMemoCreation()) {
        out.reset();
        return;
    }
    chainNewCommentImpl(chain, document, range, out, false);
}

// Unlike chainNewComment, this route does not ask allowsMemoCreation.
void PassageCommand::chainNewAIComment(CommandChain& chain,
                                       const std::shared_ptr<Document>& document, Range range,
                                       std::shared_ptr<Comment>& out)
{
    chainNewCommentImpl(chain, document, range, out, true);
}

// Builds the new comment with one new memo, then takes over the memos of the comments it merges
// with. The order of the steps matters: memos change their owner first, the new memo is registered
// next, the emptied candidates are deleted, and the merged comment is inserted last.
void PassageCommand::chainNewCommentImpl(CommandChain& chain,
                                         const std::shared_ptr<Document>& document, Range range,
                                         std::shared_ptr<Comment>& out, bool ai)
{
    // Capturing by reference is fine for this helper, as it is called only inside this function.
    // The lambdas given to the chain run later and capture by value.
    const auto create = [&]() -> std::shared_ptr<Comment> {
        if (ai) {
            return PassageRegistry::createAIComment(document, range);
        }
        return PassageRegistry::create(document, range);
    };
    std::shared_ptr<Comment> comment = create();
    const auto candidates = sortedByPosition(PassageRegistry::findMergeCandidates(comment));
    if (!candidates.empty()) {
        comment = create();
        comment->setRange(coverage(range, rangesOf(candidates)));
        // The candidates are sorted by position, so the first one in the text gives the merged
        // comment its creation time.
        takeCreated(*comment, *candidates.front());
    }
    std::shared_ptr<Memo> entry;
    if (ai) {
        // The new memo is created without an owner; the first queued step attaches it to the
        // comment.
        entry = DocumentRegistry::createImpuls(std::weak_ptr<Memoable>());
    } else {
        entry = DocumentRegistry::createMemo(std::weak_ptr<Memoable>());
    }
    const std::shared_ptr<Memoable> owner = comment;
    chain.add(
        [entry, owner] { return MemoOwnershipCommand::createMoveMemoCommand(entry, owner, -1); });
    MemoPairs pairs;
    // The memos are listed together with the start of the comment they come from, so they can be
    // moved in text order. These steps come before the deletions, so a candidate is removed only
    // after its memos have passed to the new comment.
    for (const auto& candidate : candidates) {
        pairs.emplace_back(candidate->getStart(), memosOf(*candidate));
    }
    chainMoveMemosInTextOrder(chain, pairs, comment);
    const auto project = projectOf(document);
    chain.add([entry, project] {
        return DocumentCommand::createRegisterDocumentCommand(entry, project);
    });
    for (const auto& candidate : candidates) {
        chain.add([candidate] { return createDeletePassageOnlyCommand(candidate); });
    }
    const auto replaced = asPassages(candidates);
    chain.add([comment, replaced] { return createInsertPassageOnlyCommand(comment, replaced); });
    out = comment;
}

std::shared_ptr<Comment>
PassageCommand::executeNewComment(const std::shared_ptr<Document>& document, Range range)
{
    // Repeats the test of chainNewComment, so that a refused document does not lead to an empty
    // chain being executed.
    if (!document || !document->allowsMemoCreation()) {
        return nullptr;
    }
    CommandChain chain(projectOf(document), -1);
    std::shared_ptr<Comment> out;
    chainNewComment(chain, document, range, out);
    chain.execute();
    return out;
}

std::shared_ptr<Comment>
PassageCommand::executeNewAIComment(const std::shared_ptr<Document>& document, Range range)
{
    CommandChain chain(projectOf(document), -1);
    std::shared_ptr<Comment> out;
    chainNewAIComment(chain, document, range, out);
    chain.execute();
    return out;
}

// Without partners for the new range, the comment stays the same object and only its range
// changes. With partners, a new comment of the same kind, AI or not, takes over the memos of them
// all, and the old comments are deleted. The caller has to go on with out.
void PassageCommand::chainModifyComment(CommandChain& chain,
                                        const std::shared_ptr<Comment>& comment, Range range,
                                        std::shared_ptr<Comment>& out)
{
    const auto candidates = PassageRegistry::findMergeCandidates(comment, range);
    if (candidates.empty()) {
        chain.add([comment, range] { return createSetRangeOnlyCommand(comment, range); });
        out = comment;
        return;
    }
    const bool ai = comment->TypedObject<DataItemType>::getTagValue() == DataItemType::AI_COMMENT;
    std::shared_ptr<Comment> merged;
    if (ai) {
        merged = PassageRegistry::createAIComment(comment->getDocument(), range);
    } else {
        merged = PassageRegistry::create(comment->getDocument(), range);
    }
    merged->setRange(coverage(range, rangesOf(candidates)));
    // Picks the comment whose range sorts first, not the one created first. The comment's present
    // range is compared, not the new one. For a comment at 20 with candidates at 5 and 30, the
    // creation time comes from the one at 5.
    const Comment* oldest = comment.get();
    for (const auto& candidate : candidates) {
        if (candidate->getRange() < oldest->getRange()) {
            oldest = candidate.get();
        }
    }
    takeCreated(*merged, *oldest);
    MemoPairs pairs;
    // The comment enters with its old start, so its memos are ordered by where it stood before the
    // change. A comment at 20 that merges with others at 5 and 30 gives the memos of 5, then 20,
    // then 30.
    pairs.emplace_back(comment->getStart(), memosOf(*comment));
    for (const auto& candidate : candidates) {
        pairs.emplace_back(candidate->getStart(), memosOf(*candidate));
    }
    chainMoveMemosInTextOrder(chain, pairs, merged);
    chain.add([comment] { return createDeletePassageOnlyCommand(comment); });
    for (const auto& candidate : candidates) {
        chain.add([candidate] { return createDeletePassageOnlyCommand(candidate); });
    }
    const auto replaced = asPassages(candidates);
    chain.add([merged, replaced] { return createInsertPassageOnlyCommand(merged, replaced); });
    out = merged;
}

std::shared_ptr<Comment>
PassageCommand::executeModifyComment(const std::shared_ptr<Comment>& comment, Range range)
{
    CommandChain chain(projectOf(comment->getDocument()), -1);
    std::shared_ptr<Comment> out;
    chainModifyComment(chain, comment, range, out);
    chain.execute();
    return out;
}

void PassageCommand::chainDeleteComment(CommandChain& chain,
                                        const std::shared_ptr<Comment>& comment)
{
    // The memos are listed once, while the chain is built, so the deletions do not disturb this
    // loop. Each memo gets a step of its own ahead of the comment, and a comment without memos
    // needs just the last step.
    for (const auto& memo : memosOf(*comment)) {
        chain.add([memo] { return DocumentCommand::createDeleteDocumentCommand(memo); });
    }
    chain.add([comment] { return createDeletePassageOnlyCommand(comment); });
}

void PassageCommand::executeDeleteComment(const std::shared_ptr<Comment>& comment)
{
    CommandChain chain(projectOf(comment->getDocument()), -1);
    chainDeleteComment(chain, comment);
    chain.execute();
}

// Queues one ownership change per memo, ordered by the start position paired with each list. The
// sort is stable and works on a copy: lists with equal starts keep the order in which the caller
// added them, and the memos within a list keep theirs.
void PassageCommand::chainMoveMemosInTextOrder(CommandChain& chain, const MemoPairs& memos,
                                               const std::shared_ptr<Comment>& comment)
{
    MemoPairs sorted = memos;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::shared_ptr<Memoable> owner = comment;
    for (const auto& [position, list] : sorted) {
        for (const auto& memo : list) {
            chain.add([memo, owner] {
                return MemoOwnershipCommand::createMoveMemoCommand(memo, owner, -1);
            });
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Meta-information ranges

void PassageCommand::chainModifyMetaInfoRange(CommandChain& chain,
                                              const std::shared_ptr<MetaInfoRange>& range,
                                              Range newRange, std::shared_ptr<MetaInfoRange>& out,
                                              MergeIntent intent)
{
    // The intent only influences which candidates the registry finds; the steps below are the same
    // for each intent.
    const auto candidates = PassageRegistry::findMergeCandidates(range, newRange, intent);
    if (candidates.empty()) {
        chain.add([range, newRange] { return createSetRangeOnlyCommand(range, newRange); });
        out = range;
        return;
    }
    // The merged range is created with its full coverage and refers to the same meta information
    // as the range it replaces. It also takes over that range's creation time.
    auto merged = PassageRegistry::createMetaInfoRange(
        range->getDocument(), coverage(newRange, rangesOf(candidates)), range->getMetaInfo());
    takeCreated(*merged, *range);
    chain.add([range] { return createDeletePassageOnlyCommand(range); });
    for (const auto& candidate : candidates) {
        chain.add([candidate] { return createDeletePassageOnlyCommand(candidate); });
    }
    const auto replaced = asPassages(candidates);
    chain.add([merged, replaced] { return createInsertPassageOnlyCommand(merged, replaced); });
    out = merged;
}

std::shared_ptr<MetaInfoRange>
PassageCommand::executeModifyMetaInfoRange(const std::shared_ptr<MetaInfoRange>& range,
                                           Range newRange)
{
    CommandChain chain(projectOf(range->getDocument()), -1);
    std::shared_ptr<MetaInfoRange> out;
    // This form passes a fixed intent; a caller that needs another one has to use
    // chainModifyMetaInfoRange.
    chainModifyMetaInfoRange(chain, range, newRange, out, MergeIntent{0, 0});
    chain.execute();
    return out;
}
