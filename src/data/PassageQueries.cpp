/*
 * Looks up stored passages by document, range, code, memo, project or group, and combines and
 * orders the results. A query first finds the document's or project's store and gives an empty
 * result when there is none. Many results pass through a position sort, while those built from the
 * stored lists or from the per-code sets keep the order found there, so a caller has to know which
 * one it gets. The getAllConnectedCodings overloads build on the document queries and follow
 * comments and memos outward from a text. Results with plain or weak pointers do not keep the
 * passages alive.
 */
#include "data/PassageRegistry.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Document.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageStore.h"
#include "data/Project.h"
#include "data/SubPassageOrder.h"
#include "data/Text.h"

#include <algorithm>
#include <utility>
#include <vector>

// The queries over the stored passages; every result is a new list.

using passages::collectSorted;
using passages::lessPos;
using passages::PassagePtr;
using DocPtr = std::shared_ptr<Document>;
using passages::sortedPassages;

namespace {

/// Takes the found passages over: moving the handles spares a count up and down for each.
template <class T> std::list<std::shared_ptr<T>> castList(std::vector<PassagePtr>&& passages)
{
    // The cast is unchecked: the caller must pass only passages that are of type T.
    std::list<std::shared_ptr<T>> out;
    for (auto& passage : passages) {
        out.push_back(std::static_pointer_cast<T>(std::move(passage)));
    }
    return out;
}

// The null range stands for no limit, so the whole list is collected.
template <class T> std::list<std::shared_ptr<T>> sortedKind(const KindList<T>& list)
{
    return castList<T>(collectSorted(list, nullptr, [](const PassagePtr&) { return true; }));
}

/// The stored codings of the code in the store of the code's project; null when none.
const PassageStore::CodeCodings* codingsOf(const std::shared_ptr<Code>& code)
{
    const PassageStore* store = code ? PassageStore::find(code->getProject()) : nullptr;
    return store == nullptr ? nullptr : store->codingsOf(code.get());
}

// A passage without a document gets an empty description, which compares before any other text.
std::wstring docDescription(const Passage* passage)
{
    return passage->getDocument() ? passage->getDocument()->toString(true) : std::wstring();
}

const auto acceptAll = [](const PassagePtr&) { return true; };

// Appends in the order of the list's items, without sorting, and leaves what is already in the
// output untouched.
template <class T, class Accept>
void appendStored(const KindList<T>& list, Accept&& accept, std::list<PassagePtr>& out)
{
    for (const auto& passage : list.items()) {
        if (accept(passage)) {
            out.push_back(passage);
        }
    }
}

// The results hold no ownership: a handle expires once the last owner of its passage lets go.
std::list<std::weak_ptr<Passage>> asWeak(const std::list<PassagePtr>& passages)
{
    return {passages.begin(), passages.end()};
}

/// The passages of one of a document's lists as plain pointers, in the list's position order.
template <class T, class List> std::vector<T*> pointersInPositionOrder(const List& list)
{
    std::vector<T*> passages;
    passages.reserve(list.index().size());
    // Going through entries() matters, since it closes the gaps first; a gap would otherwise put a
    // null pointer into the result.
    for (const auto& stored : list.index().entries()) {
        passages.push_back(static_cast<T*>(stored.passage));
    }
    return passages;
}

}  // namespace

std::list<std::shared_ptr<Passage>>
PassageRegistry::getPassages(const std::shared_ptr<Document>& doc)
{
    DocumentPassages* entry = PassageStore::find(doc.get());
    if (entry == nullptr) {
        return {};
    }
    const auto sorted = sortedPassages(*entry, nullptr, acceptAll);
    return {sorted.begin(), sorted.end()};
}

// The plain pointer is first turned into the registry's shared handle, then the shared overload
// does the work.
std::list<std::weak_ptr<Passage>> PassageRegistry::getPassages(Document* doc)
{
    return asWeak(getPassages(DocumentRegistry::getDocument(doc)));
}

// Groups the result by kind, first codings, then comments, then meta info ranges, each in stored
// order. Callers that need positions in order must sort it or use the overload without a filter.
std::list<std::shared_ptr<Passage>>
PassageRegistry::getPassages(const std::shared_ptr<Document>& doc,
                             const TypeFilter<Passage>& filter)
{
    std::list<PassagePtr> out;
    DocumentPassages* entry = PassageStore::find(doc.get());
    if (entry == nullptr) {
        return out;
    }
    const auto accept = [&](const PassagePtr& passage) { return filter(*passage); };
    appendStored(entry->codings, accept, out);
    appendStored(entry->comments, accept, out);
    appendStored(entry->metaInfoRanges, accept, out);
    return out;
}

std::list<std::shared_ptr<Passage>>
PassageRegistry::getPassages(const std::shared_ptr<Document>& doc, Range range,
                             const TypeFilter<Passage>& filter)
{
    DocumentPassages* entry = PassageStore::find(doc.get());
    if (entry == nullptr) {
        return {};
    }
    // The range narrows the search, but being near is not enough: intersects makes the final
    // choice, and the filter comes after it.
    const auto sorted = sortedPassages(*entry, &range, [&](const PassagePtr& passage) {
        return passage->intersects(range) && filter(*passage);
    });
    return {sorted.begin(), sorted.end()};
}

std::list<std::weak_ptr<Passage>> PassageRegistry::getPassages(Document* doc, Range range,
                                                               const TypeFilter<Passage>& filter)
{
    return asWeak(getPassages(DocumentRegistry::getDocument(doc), range, filter));
}

std::list<std::shared_ptr<Coding>> PassageRegistry::getCodings(const std::shared_ptr<Document>& doc)
{
    DocumentPassages* entry = PassageStore::find(doc.get());
    return entry == nullptr ? std::list<std::shared_ptr<Coding>>() : sortedKind(entry->codings);
}

// Gives the same codings in the same order as getCodings for the document, in a vector for callers
// that need access by index.
std::vector<std::shared_ptr<Coding>>
PassageRegistry::getSortedCodings(const std::shared_ptr<Document>& doc)
{
    DocumentPassages* entry = PassageStore::find(doc.get());
    if (entry == nullptr) {
        return {};
    }
    std::vector<PassagePtr> sorted = collectSorted(entry->codings, nullptr, acceptAll);
    std::vector<std::shared_ptr<Coding>> codings;
    codings.reserve(sorted.size());
    for (auto& passage : sorted) {
        codings.push_back(std::static_pointer_cast<Coding>(std::move(passage)));
    }
    return codings;
}

// The index settles equal ranges by the order of storing. The second step rearranges only codings
// over the same characters, so it relies on the position order made by the first.
std::vector<Coding*> PassageRegistry::getSortedCodingPointers(const Document* doc)
{
    std::vector<Coding*> codings = getCodingPointersInPositionOrder(doc);
    passages::sortCodingsOverTheSameCharacters(codings);
    return codings;
}

std::vector<Coding*> PassageRegistry::getCodingPointersInPositionOrder(const Document* doc)
{
    const DocumentPassages* entry = PassageStore::find(doc);
    return entry != nullptr ? pointersInPositionOrder<Coding>(entry->codings)
                            : std::vector<Coding*>();
}

std::vector<MetaInfoRange*>
PassageRegistry::getMetaInfoRangePointersInPositionOrder(const Document* doc)
{
    const DocumentPassages* entry = PassageStore::find(doc);
    return entry != nullptr ? pointersInPositionOrder<MetaInfoRange>(entry->metaInfoRanges)
                            : std::vector<MetaInfoRange*>();
}

// Reads only the codings of this one code rather than all codings of the document. A null code
// gives an empty list.
std::list<std::shared_ptr<Coding>> PassageRegistry::getCodings(const std::shared_ptr<Document>& doc,
                                                               const std::shared_ptr<Code>& code)
{
    const DocumentPassages* entry = PassageStore::find(doc.get());
    if (entry == nullptr || !code) {
        return {};
    }
    std::vector<PassagePtr> found;
    // The codings of the code are indexed per code; ids are never reused, so the code object
    // stands for its id.
    if (const PassageStore::CodeCodings* set = entry->store.codingsOf(code.get())) {
        // The codings of one document stand next to each other in the set, so the walk starts at
        // the first of them and ends at the first one of another document.
        for (auto k = set->firstOf(doc);
             k != set->end() && PassageStore::CodeCodings::isOf(*k, doc); ++k) {
            found.push_back(k->coding);
        }
    }
    // The set is not relied on for position order; the stable sort lets codings that compare equal
    // keep their order from the set.
    std::stable_sort(found.begin(), found.end(), lessPos);
    return castList<Coding>(std::move(found));
}

std::list<std::shared_ptr<Coding>> PassageRegistry::getCodings(const std::shared_ptr<Document>& doc,
                                                               const Range& range)
{
    DocumentPassages* entry = PassageStore::find(doc.get());
    if (entry == nullptr) {
        return {};
    }
    return castList<Coding>(collectSorted(entry->codings, &range, [&](const PassagePtr& passage) {
        return passage->intersects(range);
    }));
}

std::vector<Comment*> PassageRegistry::getCommentPointers(const Document* doc)
{
    const DocumentPassages* entry = PassageStore::find(doc);
    return entry != nullptr ? pointersInPositionOrder<Comment>(entry->comments)
                            : std::vector<Comment*>();
}

std::list<std::shared_ptr<Comment>>
PassageRegistry::getComments(const std::shared_ptr<Document>& doc,
                             const TypeFilter<Passage>& filter)
{
    DocumentPassages* entry = PassageStore::find(doc.get());
    if (entry == nullptr) {
        return {};
    }
    return castList<Comment>(collectSorted(
        entry->comments, nullptr, [&](const PassagePtr& passage) { return filter(*passage); }));
}

std::list<std::shared_ptr<Comment>>
PassageRegistry::getComments(const std::shared_ptr<Document>& doc, Range range)
{
    DocumentPassages* entry = PassageStore::find(doc.get());
    if (entry == nullptr) {
        return {};
    }
    return castList<Comment>(collectSorted(entry->comments, &range, [&](const PassagePtr& passage) {
        return passage->intersects(range);
    }));
}

// Sorts the hits a second time with the comparison for plain pointers. They all lie in one
// document, so the document description plays no part in it.
std::list<Comment*> PassageRegistry::getComments(const Document* doc, Range range)
{
    std::list<Comment*> out;
    if (const DocumentPassages* entry = PassageStore::find(doc)) {
        for (const auto& comment :
             collectSorted(entry->comments, &range,
                           [&](const PassagePtr& passage) { return passage->intersects(range); })) {
            out.push_back(static_cast<Comment*>(comment.get()));
        }
    }
    out.sort([](Comment* a, Comment* b) { return compare_raw_doc_pos_code(a, b); });
    return out;
}

// Stops at the first comment that has memos. The entries hold no gaps here, so the passage can be
// used without a null test.
bool PassageRegistry::hasCommentWithMemos(const Document* doc)
{
    const DocumentPassages* entry = PassageStore::find(doc);
    if (entry == nullptr) {
        return false;
    }
    const auto& comments = entry->comments.index().entries();
    return std::any_of(comments.begin(), comments.end(), [](const PassageIndex::Entry& stored) {
        return static_cast<const Comment*>(stored.passage)->hasMemos();
    });
}

std::list<std::shared_ptr<MetaInfoRange>>
PassageRegistry::getMetaInfoRanges(const std::shared_ptr<Document>& doc)
{
    DocumentPassages* entry = PassageStore::find(doc.get());
    return entry == nullptr ? std::list<std::shared_ptr<MetaInfoRange>>()
                            : sortedKind(entry->metaInfoRanges);
}

std::vector<std::shared_ptr<MetaInfoRange>>
PassageRegistry::getSortedMetaInfoRanges(const std::shared_ptr<Document>& doc)
{
    const DocumentPassages* entry = PassageStore::find(doc.get());
    if (entry == nullptr) {
        return {};
    }
    std::vector<std::shared_ptr<MetaInfoRange>> ranges;
    ranges.reserve(entry->metaInfoRanges.index().size());
    // Takes the index order as it is, start, then length, then order of storing, and needs no sort
    // of its own.
    for (const auto& stored : entry->metaInfoRanges.index().entries()) {
        ranges.push_back(KindList<MetaInfoRange>::handleOf(stored));
    }
    return ranges;
}

// The predicate is asked about every meta info range of the document, and the accepted ones come
// back sorted.
std::list<std::shared_ptr<MetaInfoRange>> PassageRegistry::getMetaInfoRanges(
    const std::shared_ptr<Document>& doc,
    const std::function<bool(const std::shared_ptr<MetaInfoRange>&)>& predicate)
{
    DocumentPassages* entry = PassageStore::find(doc.get());
    if (entry == nullptr) {
        return {};
    }
    return castList<MetaInfoRange>(
        collectSorted(entry->metaInfoRanges, nullptr, [&](const PassagePtr& passage) {
            return predicate(std::static_pointer_cast<MetaInfoRange>(passage));
        }));
}

// Unlike the range queries for codings and comments, this makes no intersects test of its own. The
// predicate has to reject ranges that are merely near if the caller does not want them.
std::list<std::shared_ptr<MetaInfoRange>> PassageRegistry::getMetaInfoRanges(
    const std::shared_ptr<Document>& doc, Range near,
    const std::function<bool(const std::shared_ptr<MetaInfoRange>&)>& predicate)
{
    DocumentPassages* entry = PassageStore::find(doc.get());
    if (entry == nullptr) {
        return {};
    }
    return castList<MetaInfoRange>(
        collectSorted(entry->metaInfoRanges, &near, [&](const PassagePtr& passage) {
            return predicate(std::static_pointer_cast<MetaInfoRange>(passage));
        }));
}

// Only starts count: with from at 10, a range from 8 to 15 is passed over although it covers 10,
// and one from 10 to 12 can be the answer. Null when the predicate accepts none.
std::shared_ptr<MetaInfoRange> PassageRegistry::getFirstMetaInfoRangeFrom(
    const std::shared_ptr<Document>& doc, int from,
    const std::function<bool(const std::shared_ptr<MetaInfoRange>&)>& predicate)
{
    DocumentPassages* entry = PassageStore::find(doc.get());
    if (entry == nullptr) {
        return nullptr;
    }
    std::shared_ptr<MetaInfoRange> found;
    entry->metaInfoRanges.index().forEachFrom(from, [&](const PassageIndex::Entry& indexed) {
        const auto& range = KindList<MetaInfoRange>::handleOf(indexed);
        if (predicate(range)) {
            found = range;
        }
        // Returning true ends the visit, so nothing behind the first match is looked at.
        return found != nullptr;
    });
    return found;
}

// Collects across all documents in the order of the per-code set, with no position sort at the
// end.
std::list<std::shared_ptr<Coding>> PassageRegistry::getCodings(const std::shared_ptr<Code>& code)
{
    std::list<std::shared_ptr<Coding>> out;
    if (const PassageStore::CodeCodings* set = codingsOf(code)) {
        for (const PassageStore::CodeCodings::Entry& key : *set) {
            out.push_back(key.coding);
        }
    }
    return out;
}

// Sorts the codings of all memos together in one go, whereas the overloads that take a code append
// memo by memo.
std::list<std::shared_ptr<Coding>>
PassageRegistry::getCodings(const std::vector<std::shared_ptr<Memo>>& memos)
{
    std::vector<PassagePtr> all;
    for (const auto& memo : memos) {
        for (const auto& coding : getCodings(std::static_pointer_cast<Document>(memo))) {
            all.push_back(coding);
        }
    }
    std::stable_sort(all.begin(), all.end(), lessPos);
    return castList<Coding>(std::move(all));
}

std::list<std::shared_ptr<Coding>>
PassageRegistry::getCodings(const std::list<std::shared_ptr<Memo>>& memos,
                            const std::shared_ptr<Code>& code)
{
    std::list<std::shared_ptr<Coding>> out;
    for (const auto& memo : memos) {
        // Each memo's codings are sorted among themselves and the memos follow in the given order.
        // Splicing moves the list nodes without copying a handle. A memo given twice contributes
        // its codings twice.
        out.splice(out.end(), getCodings(std::static_pointer_cast<Document>(memo), code));
    }
    return out;
}

std::list<std::shared_ptr<Coding>>
PassageRegistry::getCodings(const std::vector<std::shared_ptr<Memo>>& memos,
                            const std::shared_ptr<Code>& code)
{
    return getCodings(std::list<std::shared_ptr<Memo>>(memos.begin(), memos.end()), code);
}

std::list<std::shared_ptr<Comment>>
PassageRegistry::getComments(const std::shared_ptr<Project>& project)
{
    return getComments(project, TypeFilter<Passage>());
}

// Walks the documents in the store's order and the comments in stored order, so the result is not
// sorted by position.
std::list<std::shared_ptr<Comment>>
PassageRegistry::getComments(const std::shared_ptr<Project>& project,
                             const TypeFilter<Passage>& filter)
{
    std::list<std::shared_ptr<Comment>> out;
    const PassageStore* store = PassageStore::find(project);
    if (store == nullptr) {
        return out;
    }
    for (const auto& [document, entry] : store->documents()) {
        for (const auto& comment : entry->comments.items()) {
            if (filter(*comment)) {
                out.push_back(comment);
            }
        }
    }
    return out;
}

// Visits the comments in place and builds no list. The visitor must not store or remove comments
// of the document being walked: the loop runs over the index's own vector, which an insertion can
// reallocate.
void PassageRegistry::forEachComment(const std::shared_ptr<Project>& project,
                                     const TypeFilter<Passage>& filter,
                                     const std::function<void(const Comment&)>& visit)
{
    const PassageStore* store = PassageStore::find(project);
    if (store == nullptr) {
        return;
    }
    for (const auto& [document, entry] : store->documents()) {
        for (const auto& stored : entry->comments.index().entries()) {
            const auto* comment = static_cast<const Comment*>(stored.passage);
            if (comment != nullptr && filter(*comment)) {
                visit(*comment);
            }
        }
    }
}

// Finishes one document before the next, and within a document lists codings, comments and meta
// info ranges in that order.
std::list<std::shared_ptr<Passage>>
PassageRegistry::getPassages(const std::shared_ptr<Project>& project,
                             const TypeFilter<Passage>& filter)
{
    std::list<PassagePtr> out;
    const auto accept = [&](const PassagePtr& passage) { return filter(*passage); };
    const PassageStore* store = PassageStore::find(project);
    if (store == nullptr) {
        return out;
    }
    for (const auto& [document, entry] : store->documents()) {
        appendStored(entry->codings, accept, out);
        appendStored(entry->comments, accept, out);
        appendStored(entry->metaInfoRanges, accept, out);
    }
    return out;
}

// Reads the size of the per-code set, so no coding is visited. A null code counts as 0.
int PassageRegistry::getCodingCount(const std::shared_ptr<Code>& code)
{
    const PassageStore::CodeCodings* set = codingsOf(code);
    return set == nullptr ? 0 : static_cast<int>(set->size());
}

void PassageRegistry::indexCodingsByCode(const std::shared_ptr<Project>& project)
{
    if (const PassageStore* store = PassageStore::find(project)) {
        store->indexWaitingCodings();
    }
}

// Sums the counts of what getDescendants lists and adds nothing for the code itself. A null code
// gives 0.
int PassageRegistry::getChildCodingCount(const std::shared_ptr<Code>& code)
{
    int count = 0;
    if (code) {
        for (const auto& descendant : code->getDescendants()) {
            count += getCodingCount(descendant);
        }
    }
    return count;
}

// Builds the filtered list and takes its length, so the number agrees with what getComments
// returns for the same filter.
int PassageRegistry::getCommentCount(const std::shared_ptr<Project>& project,
                                     const TypeFilter<Passage>& filter)
{
    return static_cast<int>(getComments(project, filter).size());
}

namespace {

// Gathers codings in a fixed order: the text's own, those in the memos of its comments, then those
// in its own memos. Memos are documents too, which is why the same callback serves all three. It
// goes one level deep: memos attached to those memos are not followed. The parameter hides the
// function codingsOf above.
template <class CodingsOf>
std::list<std::shared_ptr<Coding>> connectedCodings(const std::shared_ptr<Text>& text,
                                                    CodingsOf&& codingsOf)
{
    std::list<std::shared_ptr<Coding>> out;
    if (!text) {
        return out;
    }
    const DocPtr document = std::static_pointer_cast<Document>(text);
    out.splice(out.end(), codingsOf(document));
    for (const auto& comment : PassageRegistry::getComments(document, TypeFilter<Passage>())) {
        for (const auto& memo : comment->getMemos(TypeFilter<Memo>())) {
            out.splice(out.end(), codingsOf(std::static_pointer_cast<Document>(memo)));
        }
    }
    for (const auto& memo : text->getMemos(TypeFilter<Memo>())) {
        out.splice(out.end(), codingsOf(std::static_pointer_cast<Document>(memo)));
    }
    return out;
}

}  // namespace

std::list<std::shared_ptr<Coding>>
PassageRegistry::getAllConnectedCodings(const std::shared_ptr<Text>& text,
                                        const std::shared_ptr<Code>& code)
{
    return connectedCodings(text,
                            [&](const DocPtr& document) { return getCodings(document, code); });
}

std::list<std::shared_ptr<Coding>>
PassageRegistry::getAllConnectedCodings(const std::shared_ptr<Text>& text)
{
    return connectedCodings(text, [](const DocPtr& document) { return getCodings(document); });
}

namespace {

// Covers the memos attached directly to the owner, in the order getMemos gives them, each with its
// codings of the one code.
std::list<std::shared_ptr<Coding>> memoCodings(const Memoable& owner,
                                               const std::shared_ptr<Code>& code)
{
    std::list<std::shared_ptr<Coding>> out;
    for (const auto& memo : owner.getMemos(TypeFilter<Memo>())) {
        out.splice(out.end(),
                   PassageRegistry::getCodings(std::static_pointer_cast<Document>(memo), code));
    }
    return out;
}

}  // namespace

std::list<std::shared_ptr<Coding>>
PassageRegistry::getAllConnectedCodings(const std::shared_ptr<Group>& group,
                                        const std::shared_ptr<Code>& code)
{
    std::list<std::shared_ptr<Coding>> out;
    if (!group) {
        return out;
    }
    // The member texts come first, each with its comments and memos, then the memos of the group
    // itself. The parts are appended without a common sort.
    for (const auto& text : GroupRegistry::getTextMembers(group)) {
        out.splice(out.end(), getAllConnectedCodings(text, code));
    }
    out.splice(out.end(), memoCodings(*group, code));
    return out;
}

std::list<std::shared_ptr<Coding>>
PassageRegistry::getAllConnectedCodings(const std::shared_ptr<AIDialog>& dialog,
                                        const std::shared_ptr<Code>& code)
{
    std::list<std::shared_ptr<Coding>> out;
    if (!dialog) {
        return out;
    }
    // A dialog contributes its original, its dialog text and its memos, in this order. If one of
    // the two texts is null, it adds nothing, because connectedCodings returns an empty list for
    // it.
    out.splice(out.end(),
               getAllConnectedCodings(std::static_pointer_cast<Text>(dialog->getOriginal()), code));
    out.splice(out.end(), getAllConnectedCodings(
                              std::static_pointer_cast<Text>(dialog->getDialogText()), code));
    out.splice(out.end(), memoCodings(*dialog, code));
    return out;
}

namespace {

// Compares the whole tag, so an item whose tag set merely includes the type is not a match.
bool isExactly(const DataItem& item, DataItemType type)
{
    return item.getTagValue() == type;
}

// Puts the text's id first, then the ids of the groups that contain it. The groups come from the
// active project, not from the project of the text. The text must not be null.
void appendTextItems(std::list<int>& ids, const std::shared_ptr<Text>& text)
{
    ids.push_back(text->getId());
    const std::weak_ptr<Groupable> member = std::static_pointer_cast<Groupable>(text);
    for (const auto& group : GroupRegistry::getAllGroups(Project::getActiveProject())) {
        if (group->contains(member)) {
            ids.push_back(group->getId());
        }
    }
}

// Gives null for a missing document and for one whose exact tag is not TEXT, even if its class
// derives from Text.
std::shared_ptr<Text> asPlainText(const std::shared_ptr<Document>& document)
{
    if (!document || !isExactly(*document, DataItemType::TEXT)) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<Text>(document);
}

}  // namespace

// Finds the ids of the items a passage leads back to, judged by its document. A plain text gives
// itself and its groups, a dialog reference its dialog, and a memo whatever its owner leads to. In
// all other cases the list stays empty.
std::list<int> PassageRegistry::getConnectedLeftItems(const Passage* passage)
{
    std::list<int> ids;
    if (!passage || !passage->getDocument()) {
        return ids;
    }
    const DocPtr& document = passage->getDocument();
    if (const auto text = asPlainText(document)) {
        appendTextItems(ids, text);
        return ids;
    }
    if (const auto* reference = dynamic_cast<const AIDialogReference*>(document.get())) {
        if (const auto dialog = reference->getDialogReference()) {
            ids.push_back(dialog->getId());
        }
        return ids;
    }
    if (!isExactly(*document, DataItemType::MEMO)) {
        return ids;
    }
    const auto memo = std::dynamic_pointer_cast<Memo>(document);
    // The memo holds its owner weakly, so the owner may be gone; then there is nothing to lead
    // back to.
    const auto owner = memo ? memo->getOwner().lock() : nullptr;
    if (!owner) {
        return ids;
    }
    const std::uint64_t commentBit = static_cast<std::uint64_t>(DataItemType::COMMENT);
    // Tests one bit of the tag set instead of the exact tag, so kinds of comment that carry the
    // COMMENT bit along with others are included. The comment then counts through its text, and
    // only if that is a plain text.
    if ((owner->getTagSet() & commentBit) != 0) {
        if (const auto* comment = dynamic_cast<const Comment*>(owner.get())) {
            if (const auto text = asPlainText(comment->getDocument())) {
                appendTextItems(ids, text);
            }
        }
    } else if (isExactly(*owner, DataItemType::TEXT)) {
        appendTextItems(ids, std::dynamic_pointer_cast<Text>(owner));
    } else if (isExactly(*owner, DataItemType::AI_DIALOG) ||
               isExactly(*owner, DataItemType::GROUP)) {
        ids.push_back(owner->getId());
    }
    return ids;
}

// Cuts the ranges of a at the borders of b, so that each piece lies either fully inside some range
// of b in the same document or outside all of them. AND keeps the inside pieces, other operators
// that reach the loop keep the outside ones. With 0 to 10 in a and 3 to 6 in b, AND gives 3 to 6,
// NAND gives 0 to 3 and 6 to 10.
PassageRegistry::SubPassages PassageRegistry::combineSubPassages(SubPassages a, SubPassages b,
                                                                 CodeFilterOperator op)
{
    if (op == CodeFilterOperator::OR) {
        // OR only appends: overlapping or equal ranges of both lists stay side by side.
        a.splice(a.end(), b);
        return a;
    }
    // A shortcut: with nothing to subtract, the loop would keep every range of a as well.
    if (op == CodeFilterOperator::NAND && !a.empty() && b.empty()) {
        return a;
    }
    // The loop head does not advance, since the body either erases the current piece or steps past
    // it.
    for (auto current = a.begin(); current != a.end();) {
        bool covered = false;
        for (const auto& [range, passage] : b) {
            if (!current->second->isInSameDocument(passage.get()) ||
                !current->first.intersects(range)) {
                continue;
            }
            const Range x = current->first;
            const Range middle = x.getIntersection(range);
            // Fully inside this range of b. The inner loop goes on, but covered stays true,
            // because any piece cut from the range later is inside as well.
            if (middle == x) {
                covered = true;
                continue;
            }
            // Copied before the erase, which destroys the element that holds it.
            const PassagePtr owner = current->second;
            auto next = std::next(current);
            a.erase(current);
            auto insertAt = next;
            // The pieces go in from right to left, each before the one inserted last, so they end
            // up in ascending order. For 0 to 10 cut by 3 to 6 that is 6 to 10, then 3 to 6, then
            // 0 to 3.
            if (middle.getEnd() < x.getEnd()) {
                insertAt = a.insert(insertAt,
                                    {Range(middle.getEnd(), x.getEnd() - middle.getEnd()), owner});
            }
            insertAt = a.insert(insertAt, {middle, owner});
            // If there is a left piece, it becomes the current one and is checked against the rest
            // of b; the middle and right pieces get their own turn in the outer loop. Without a
            // left piece the middle is current, and it is known to be covered.
            if (x.getStart() < middle.getStart()) {
                current = a.insert(insertAt,
                                   {Range(x.getStart(), middle.getStart() - x.getStart()), owner});
            } else {
                current = insertAt;
                covered = true;
            }
        }
        const bool drop = op == CodeFilterOperator::AND ? !covered : covered;
        current = drop ? a.erase(current) : std::next(current);
    }
    return a;
}

// Sorts by keys derived from the given items, with the list reversed before the keys are built.
// The result holds the same sub-passages, none added or dropped.
PassageRegistry::SubPassages
PassageRegistry::orderSubPassages(SubPassages subPassages,
                                  std::list<std::shared_ptr<DataItem>> order)
{
    if (order.size() >= 2) {
        order.reverse();
    }
    // Each key is computed once: the order holds a map of the items, and a sort that copies its
    // comparator or asks it twice per comparison pays for that on every step.
    const SubPassageOrder keys(order);
    std::vector<std::pair<SubPassageOrder::PassageIndex, SubPassage>> keyed;
    keyed.reserve(subPassages.size());
    for (SubPassage& subPassage : subPassages) {
        // Passing the sub-passage as moved is no danger to the key: the move happens inside
        // emplace_back, after both arguments have been evaluated.
        keyed.emplace_back(keys.getPassageIndex(subPassage), std::move(subPassage));
    }
    // Compares the keys alone. Sub-passages with equal keys keep the order they came in, which
    // depends on the sort being stable.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    SubPassages sorted;
    for (auto& [key, subPassage] : keyed) {
        sorted.push_back(std::move(subPassage));
    }
    return sorted;
}

// Adds each comment with its full range, behind whatever the list already holds. A null text
// leaves the list unchanged.
void PassageRegistry::appendComments(SubPassages& subPassages, const std::shared_ptr<Text>& text)
{
    if (!text) {
        return;
    }
    for (const auto& comment :
         getComments(std::static_pointer_cast<Document>(text), TypeFilter<Passage>())) {
        subPassages.emplace_back(comment->getRange(), comment);
    }
}

// What is added are the comments of the group's member texts, text by text; memos attached to the
// group are not added.
void PassageRegistry::appendMemos(SubPassages& subPassages, const std::shared_ptr<Group>& group)
{
    if (!group) {
        return;
    }
    for (const auto& text : GroupRegistry::getTextMembers(group)) {
        appendComments(subPassages, text);
    }
}

bool PassageRegistry::compare_pos_code(const std::shared_ptr<Passage>& a,
                                       const std::shared_ptr<Passage>& b)
{
    return a->isLessThen(b.get());
}

// Passages of the same document compare by isLessThen; others by their documents' descriptions, so
// the order between documents follows that text and not the order of storing. Both passages must
// be non-null.
bool PassageRegistry::compare_raw_doc_pos_code(Passage* a, Passage* b)
{
    if (a->getDocument() == b->getDocument()) {
        return a->isLessThen(b);
    }
    return docDescription(a) < docDescription(b);
}

bool PassageRegistry::compare_shared_doc_pos_code(const std::shared_ptr<Passage>& a,
                                                  const std::shared_ptr<Passage>& b)
{
    return compare_raw_doc_pos_code(a.get(), b.get());
}
