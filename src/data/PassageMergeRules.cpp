/*
 * Decides which stored passages belong together and joins them. The findMergeCandidates overloads
 * ask a document's index for the passages near a range and keep those that fit by code, comment
 * kind or merge policy, without changing anything. fixPassages goes over the texts and memos of a
 * project and hands position-sorted lists to mergePassages, which widens the first passage of a
 * run, gives it the memos of the comments it absorbs and removes the others from the registry. The
 * two speaker policies each judge a single pair of ranges.
 */
#include "data/PassageRegistry.h"

#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Document.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageSteps.h"
#include "data/PassageStore.h"
#include "data/Project.h"
#include "data/Text.h"
#include "utils/LongWork.h"

#include <algorithm>
#include <climits>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The merge rules: which stored passages a passage joins, and the repair pass after loading.

using passages::PassagePtr;
using DocPtr = std::shared_ptr<Document>;

namespace passages {

// Text inserted at the very end of the passage joins it, text inserted at its start does not: for
// a passage from 5 to 10, an insertion at 6 or 10 gives true, one at 5 or 11 false.
bool speakerAppendPolicy(const Passage& passage, const Range& inserted)
{
    return passage.getStart() < inserted.getStart() && inserted.getStart() <= passage.getEnd();
}

// Objects only where the two ranges meet end to end right behind a character for which isParSign
// holds. Ranges that overlap, and also ranges that do not touch at all, get true, so the caller
// has to test nearness itself.
bool speakerMergePolicy(const Passage& passage, const Passage&, const Range& range)
{
    const Range own = passage.getRange();
    if (own.intersects(range)) {
        return true;
    }
    int meeting = -1;
    if (own.getEnd() == range.getStart()) {
        meeting = own.getEnd();
    } else if (range.getEnd() == own.getStart()) {
        meeting = range.getEnd();
    } else {
        return true;
    }
    // A meeting point of 0 has no character before it, and without a document there is no text to
    // ask.
    if (meeting <= 0 || !passage.getDocument()) {
        return true;
    }
    // Ends are exclusive, so the character tested is the last one of the left range: for 0 to 5
    // and 5 to 9 it is character 4.
    return !passage.getDocument()->isParSign(meeting - 1);
}

}  // namespace passages

namespace {

/// The stored passages of one kind near `range` that `accept` takes, oldest first, so that the
/// result does not depend on how the index orders them.
template <class T, class Accept>
std::list<std::shared_ptr<T>> acceptedNear(KindList<T>& list, Range range, Accept accept)
{
    // Keyed by the sequence number, which turns the position order of the index visit into the
    // order of storing.
    std::map<std::uint64_t, std::shared_ptr<T>> found;
    list.index().forEachNear(range.getStart(), range.getEnd(), [&](const PassageIndex::Entry& e) {
        const auto& candidate = KindList<T>::handleOf(e);
        if (accept(candidate)) {
            found.emplace(e.seq, candidate);
        }
    });
    std::list<std::shared_ptr<T>> result;
    for (auto& [seq, candidate] : found) {
        result.push_back(std::move(candidate));
    }
    return result;
}

/// Whether two codings of the code in the document touch or overlap, so that the merge pass
/// has anything to do there: one walk over their ranges in start order, without the sorted
/// list of the codings that the merge itself needs.
bool codingsMayMerge(const DocumentPassages& entry, const DocPtr& document, const Code* code)
{
    const PassageStore::CodeCodings* set = entry.store.codingsOf(code);
    if (set == nullptr) {
        return false;
    }
    std::vector<std::pair<int, int>> ranges;
    for (auto k = set->firstOf(document);
         k != set->end() && PassageStore::CodeCodings::isOf(*k, document); ++k) {
        LongWork::paceStep();
        const Range& range = k->coding->getRange();
        ranges.emplace_back(range.getStart(), range.getEnd());
    }
    // The set promises no position order within the document; the linear check spares the sort
    // when the ranges happen to be in order.
    if (!std::is_sorted(ranges.begin(), ranges.end())) {
        std::sort(ranges.begin(), ranges.end());
    }
    int reach = INT_MIN;
    // With the starts in order one running end is enough: 0 to 5 followed by 5 to 8 gives true
    // because 5 <= 5, followed by 6 to 8 it gives false.
    for (const auto& [start, end] : ranges) {
        if (start <= reach) {
            return true;
        }
        reach = std::max(reach, end);
    }
    return false;
}

}  // namespace

std::list<std::shared_ptr<Coding>>
PassageRegistry::findMergeCandidates(const std::shared_ptr<Coding>& coding)
{
    return findMergeCandidates(coding, coding->getRange(), coding->getCode());
}

std::list<std::shared_ptr<Coding>>
PassageRegistry::findMergeCandidates(const std::shared_ptr<Coding>& coding, Range range)
{
    return findMergeCandidates(coding, range, coding->getCode());
}

// Range and code are given apart from the coding, so a caller can ask about values the coding does
// not have yet. The coding itself is left out by its id, and codes are compared as objects.
std::list<std::shared_ptr<Coding>>
PassageRegistry::findMergeCandidates(const std::shared_ptr<Coding>& coding, Range range,
                                     const std::shared_ptr<Code>& code)
{
    DocumentPassages* entry = coding ? PassageStore::find(coding->getDocument().get()) : nullptr;
    if (entry == nullptr) {
        return {};
    }
    return acceptedNear(entry->codings, range, [&](const std::shared_ptr<Coding>& candidate) {
        return candidate->getCode() == code && candidate->getId() != coding->getId();
    });
}

std::list<std::shared_ptr<MetaInfoRange>>
PassageRegistry::findMergeCandidates(const std::shared_ptr<MetaInfoRange>& range)
{
    return findMergeCandidates(range, range->getRange(), MergeIntent{0, 0});
}

// The candidate's own mergeable test must pass first; no intent overrides it. After that an intent
// of 1 on the candidate's side joins it, 0 leaves the decision to the merge policy, and another
// value keeps it apart.
std::list<std::shared_ptr<MetaInfoRange>>
PassageRegistry::findMergeCandidates(const std::shared_ptr<MetaInfoRange>& mir, Range range,
                                     MergeIntent intent)
{
    DocumentPassages* entry = mir ? PassageStore::find(mir->getDocument().get()) : nullptr;
    if (entry == nullptr) {
        return {};
    }
    return acceptedNear(
        entry->metaInfoRanges, range, [&](const std::shared_ptr<MetaInfoRange>& candidate) {
            if (candidate == mir || !candidate->mergeable(mir.get(), range)) {
                return false;
            }
            // The side follows from the starts alone: for a range from 10 to 20, a candidate from
            // 5 to 10 is on the left, one from 10 to 12 on the right.
            const int setting =
                candidate->getStart() < range.getStart() ? intent.left : intent.right;
            return setting == 1 || (setting == 0 && candidate->mergePolicyMet(*mir, range));
        });
}

std::list<std::shared_ptr<Comment>>
PassageRegistry::findMergeCandidates(const std::shared_ptr<Comment>& comment)
{
    return findMergeCandidates(comment, comment->getRange());
}

std::list<std::shared_ptr<Comment>>
PassageRegistry::findMergeCandidates(const std::shared_ptr<Comment>& comment, Range range)
{
    std::list<std::shared_ptr<Comment>> result;
    DocumentPassages* entry = comment ? PassageStore::find(comment->getDocument().get()) : nullptr;
    if (entry == nullptr) {
        return result;
    }
    const auto kind = comment->TypedObject<DataItemType>::getTagValue();
    // The chain grows until no further comment of the kind touches it, so the result does not
    // depend on the order the comments were stored in.
    std::map<std::uint64_t, std::shared_ptr<Comment>> found;
    // Each scan searches the window as it was when the scan began, hence the repeats. From 0 to 5
    // with comments at 5 to 8 and 8 to 12, the first scan finds 5 to 8, the second, over 0 to 8,
    // finds 8 to 12, and the third finds nothing new and ends the loop.
    Range reach = range;
    bool grew = true;
    while (grew) {
        grew = false;
        entry->comments.index().forEachNear(
            reach.getStart(), reach.getEnd(), [&](const PassageIndex::Entry& e) {
                const auto& candidate = KindList<Comment>::handleOf(e);
                if (candidate->getId() == comment->getId() ||
                    candidate->TypedObject<DataItemType>::getTagValue() != kind ||
                    found.count(e.seq) != 0 || !reach.mergeable(candidate->getRange())) {
                    return;
                }
                found.emplace(e.seq, candidate);
                const Range before = reach;
                reach.merge(candidate->getRange());
                grew = grew || !(before == reach);
            });
    }
    for (auto& [seq, candidate] : found) {
        result.push_back(std::move(candidate));
    }
    return result;
}

// The list must be in order of the starts, because the walk stops at the first candidate that
// begins behind the reach. The reach grows with each one taken, so a candidate that only touches
// an earlier candidate is taken too.
std::list<std::shared_ptr<Passage>>
PassageRegistry::findRealMergeCandidates(const std::shared_ptr<Passage>& passage,
                                         const std::list<std::shared_ptr<Passage>>& sorted)
{
    std::list<std::shared_ptr<Passage>> result;
    Range reach = passage->getRange();
    for (const auto& candidate : sorted) {
        if (reach.mergeable(candidate->getRange())) {
            result.push_back(candidate);
            reach.merge(candidate->getRange());
        } else if (reach.getEnd() < candidate->getStart()) {
            break;
        }
    }
    return result;
}

// Handles one run per round: 0 to 5, 5 to 8 and 10 to 12 become 0 to 8 and 10 to 12. The list must
// be sorted by position, and all its passages must be of a kind that may be joined, since only
// ranges are compared here.
void PassageRegistry::mergePassages(std::list<std::shared_ptr<Passage>> sorted)
{
    while (sorted.size() > 1) {
        LongWork::paceStep();
        const PassagePtr first = sorted.front();
        sorted.pop_front();
        const auto candidates = findRealMergeCandidates(first, sorted);
        if (candidates.empty()) {
            continue;
        }
        std::list<Range> ranges{first->getRange()};
        for (const auto& candidate : candidates) {
            ranges.push_back(candidate->getRange());
        }
        first->setRange(Range::calcCoverage(ranges));
        auto* firstComment = dynamic_cast<Comment*>(first.get());
        // The candidates stand in the list in the order they were found: one walk takes them out.
        auto at = sorted.begin();
        for (const auto& candidate : candidates) {
            auto* otherComment = dynamic_cast<Comment*>(candidate.get());
            if (firstComment != nullptr && otherComment != nullptr) {
                // The memos change owner before their comment is removed, so that they stay with
                // the surviving comment.
                const auto owner = std::dynamic_pointer_cast<Memoable>(first);
                for (const auto& memo : otherComment->getMemos(TypeFilter<Memo>())) {
                    PassageSteps::moveMemo(memo, owner, -1);
                }
            }
            remove(candidate);
            at = std::find(at, sorted.end(), candidate);
            if (at != sorted.end()) {
                at = sorted.erase(at);
            }
        }
    }
}

// Joins comments only in texts, codings in both texts and memos. Without a project the set of
// codes stays empty, and no coding is joined.
void PassageRegistry::fixPassages(const std::shared_ptr<Project>& project)
{
    const auto texts = DocumentRegistry::getAllTexts(project);
    const auto memos = DocumentRegistry::getAllMemos(project);
    // Only the codes with two codings or more in a document can merge there: one walk over the
    // document's codings finds them, instead of a look-up for every code of the project in every
    // text and memo (400,000 and more for a large project, most of them empty).
    std::unordered_set<const Code*> projectCodes;
    if (project) {
        for (const auto& code : project->getCodes()) {
            projectCodes.insert(code.get());
        }
    }
    const auto mergeCodings = [&](const DocPtr& document) {
        const DocumentPassages* entry = PassageStore::find(document.get());
        if (entry == nullptr) {
            return;
        }
        std::unordered_map<const Code*, int> counts;
        std::vector<std::shared_ptr<Code>> repeated;
        for (const auto& coding : entry->codings.items()) {
            LongWork::paceStep();
            const std::shared_ptr<Code>& code = coding->getCode();
            // Testing for exactly 2 lists a code once, however many codings it has.
            if (projectCodes.count(code.get()) != 0 && ++counts[code.get()] == 2) {
                repeated.push_back(code);
            }
        }
        // Merging removes codings from the document, so it starts only after the walk over them
        // has ended.
        for (const auto& code : repeated) {
            if (codingsMayMerge(*entry, document, code.get())) {
                mergePassages(asPassageList(getCodings(document, code)));
            }
        }
    };
    for (const auto& text : texts) {
        const DocPtr document = std::static_pointer_cast<Document>(text);
        for (const DataItemType kind : {DataItemType::COMMENT, DataItemType::AI_COMMENT}) {
            // The exact filter keeps the two kinds in separate lists, so a comment of one kind is
            // not joined with one of the other.
            const auto comments = getComments(document, TypeFilter<Passage>::exact(kind));
            if (comments.size() >= 2) {
                mergePassages(asPassageList(comments));
            }
        }
        mergeCodings(document);
    }
    for (const auto& memo : memos) {
        mergeCodings(std::static_pointer_cast<Document>(memo));
    }
}

std::list<std::shared_ptr<Passage>>
PassageRegistry::asPassageList(const std::list<std::shared_ptr<Comment>>& comments)
{
    return {comments.begin(), comments.end()};
}

std::list<std::shared_ptr<Passage>>
PassageRegistry::asPassageList(const std::list<std::shared_ptr<Coding>>& codings)
{
    return {codings.begin(), codings.end()};
}
