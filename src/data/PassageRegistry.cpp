/*
 * Makes, stores, finds and removes the passages of documents, tells observers about each change,
 * and adjusts passage ranges when text is inserted or removed. Creation only builds a passage, or
 * reuses one from an open ReuseScope, and marks it as recent; it enters a document's lists in
 * PassageStore through insert or bulkInsert. Storing draws a sequence number that both the list
 * and the code index use, so the two must be changed together. Observers are reached by way of the
 * passage's document and its project. Text edits work out new ranges here and apply them through
 * PassageSteps.
 */
#include "data/PassageRegistry.h"

#include "data/AIComment.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Document.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistryObserver.h"
#include "data/PassageSteps.h"
#include "data/PassageStore.h"
#include "data/Project.h"
#include "data/RegistryObserverMap.h"

#include <cstdio>
#include <mutex>
#include <typeinfo>

using passages::hasBit;
using passages::PassagePtr;

namespace {

using DocPtr = std::shared_ptr<Document>;

/// The passage made or stored last, whichever thread did it.
struct Recent {
    // Guards the three pointers below. At most one of them is set at a time, because each
    // setRecent overload fills its own and empties the other two.
    std::mutex mutex;
    std::shared_ptr<Coding> coding;
    std::shared_ptr<Comment> comment;
    std::shared_ptr<MetaInfoRange> metaInfo;
};

Recent& recent()
{
    // Allocated once and not deleted, so it can still be used by destructors that run while the
    // program exits. The initialisation of a local static is thread-safe.
    static auto* instance = new Recent;
    return *instance;
}

RegistryObserverMap<PassageRegistryObserver>& passageObservers()
{
    // Kept for the whole life of the process for the same reason as the instance in recent().
    static auto* instance = new RegistryObserverMap<PassageRegistryObserver>;
    return *instance;
}

// Runs the hook on the observers the map selects for the passage's project. A passage that is null
// or has no document has no project to look up, so nobody is told.
template <class Hook> void notifyAll(const Passage* passage, Hook&& hook)
{
    if (passage == nullptr || !passage->getDocument()) {
        return;
    }
    // Held as a shared pointer so that the raw project pointer handed to notify stays valid until
    // the last hook has returned.
    const std::shared_ptr<Project> project = passage->getDocument()->getProject();
    passageObservers().notify(project.get(), hook);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

namespace {

/// The list of the scope open on this thread and which of its passages were handed out since
/// the scope opened.
struct ReuseState {
    // Shared with whoever opened the scope, so the passages recorded in one run can be offered
    // again by a later scope opened with the same list.
    std::shared_ptr<PassageRegistry::ReuseScope::Passages> made;
    // Runs parallel to `made`: element i tells whether passage i has been given out in this scope.
    std::vector<bool> handedOut;
};

// One state for each thread, so a scope affects only the creations on the thread that opened it
// and has to be closed on that same thread.
thread_local ReuseState reuseState;

/// The first recorded passage of class exactly `T` in `doc` that is not stored, not handed out
/// in this run and accepted by `fits`, marked as handed out and given `range`; null when no
/// scope is open or none fits.
template <class T, class Fits> std::shared_ptr<T> reuse(const DocPtr& doc, Range range, Fits&& fits)
{
    if (!reuseState.made) {
        return nullptr;
    }
    const auto& made = *reuseState.made;
    // The list is shared and may have grown without record(), so the flags are brought to its
    // length before they are indexed. Added flags start as false, which leaves those passages
    // available.
    reuseState.handedOut.resize(made.size(), false);
    // Looked up once, ahead of the loop. With no entry the document has no stored passages, and
    // the contains test below is skipped.
    const DocumentPassages* entry = PassageStore::find(doc.get());
    for (std::size_t i = 0; i < made.size(); ++i) {
        const PassagePtr& passage = made[i];
        // typeid compares the exact class, so a request for a Comment is not answered with an
        // AIComment. A stored passage is passed over because it is in use in the document and must
        // not be given another range.
        if (reuseState.handedOut[i] || !passage || typeid(*passage) != typeid(T) ||
            passage->getDocument() != doc || (entry != nullptr && entry->contains(passage.get()))) {
            continue;
        }
        auto typed = std::dynamic_pointer_cast<T>(passage);
        if (!typed || !fits(*typed)) {
            continue;
        }
        // Marked before it is returned, so that two equal requests in one run get two different
        // passages. For example, with two fitting passages at 0 and 1, the first request takes 0,
        // the second takes 1, and the third gets null and makes a new one.
        reuseState.handedOut[i] = true;
        typed->setRange(range);
        return typed;
    }
    return nullptr;
}

// Adds a newly made passage to the open scope's list; without a scope it does nothing. The passage
// counts as handed out at once, since its creator already has it, and becomes available only to a
// later scope.
void record(const PassagePtr& passage)
{
    if (reuseState.made) {
        reuseState.made->push_back(passage);
        reuseState.handedOut.resize(reuseState.made->size(), false);
        reuseState.handedOut.back() = true;
    }
}

}  // namespace

// Only the outermost scope with a list takes effect. A nested scope leaves the outer list in force
// and its own list unused, and a null list opens no scope at all.
PassageRegistry::ReuseScope::ReuseScope(std::shared_ptr<Passages> made)
    : m_outermost(!reuseState.made && made)
{
    if (m_outermost) {
        reuseState.made = std::move(made);
        // Every passage recorded by earlier runs starts out available. A list of 3 passages gives
        // 3 false flags, so up to 3 creations can be served without making anything new.
        reuseState.handedOut.assign(reuseState.made->size(), false);
    }
}

PassageRegistry::ReuseScope::~ReuseScope()
{
    // A nested scope must not end the outer one. The reset drops this thread's share of the list,
    // while the list itself lives on as long as the opener holds it.
    if (m_outermost) {
        reuseState = ReuseState();
    }
}

std::shared_ptr<Coding> PassageRegistry::create(const std::shared_ptr<Document>& doc, Range range,
                                                const std::shared_ptr<Code>& code)
{
    // A recorded coding fits only when it has the very same code object; its range does not
    // matter, as reuse() replaces it.
    auto coding = reuse<Coding>(doc, range, [&](const Coding& c) { return c.getCode() == code; });
    if (!coding) {
        coding = std::make_shared<Coding>(doc, range, code);
        record(coding);
    }
    // Reused and new codings alike become the recent passage, although neither has been stored by
    // this call.
    setRecent(coding);
    return coding;
}

namespace {

template <class T>
std::shared_ptr<T> createComment(const DocPtr& doc, Range range, std::shared_ptr<Memo> memo)
{
    std::shared_ptr<T> comment;
    // A comment is reused only when no memo was asked for, and then only one that has no memos
    // itself. A request with a memo always makes a new comment.
    if (!memo) {
        comment = reuse<T>(doc, range, [](const T& c) { return !c.hasMemos(); });
    }
    if (!comment) {
        std::vector<std::shared_ptr<Memo>> memos;
        if (memo) {
            memos.push_back(std::move(memo));
        }
        comment = std::make_shared<T>(doc, range, std::move(memos));
        record(comment);
    }
    // The cast puts an AIComment into the same recent slot as a plain Comment.
    PassageRegistry::setRecent(std::static_pointer_cast<Comment>(comment));
    return comment;
}

}  // namespace

std::shared_ptr<Comment> PassageRegistry::create(const std::shared_ptr<Document>& doc, Range range,
                                                 std::shared_ptr<Memo> memo)
{
    return createComment<Comment>(doc, range, std::move(memo));
}

std::shared_ptr<Comment> PassageRegistry::create(const std::shared_ptr<Document>& doc, Range range)
{
    // The null pointer needs its type here: a bare nullptr would fit both the Code and the Memo
    // overload and make the call ambiguous.
    return create(doc, range, std::shared_ptr<Memo>());
}

std::shared_ptr<AIComment> PassageRegistry::createAIComment(const std::shared_ptr<Document>& doc,
                                                            Range range, std::shared_ptr<Memo> memo)
{
    return createComment<AIComment>(doc, range, std::move(memo));
}

std::shared_ptr<AIComment> PassageRegistry::createAIComment(const std::shared_ptr<Document>& doc,
                                                            Range range)
{
    return createAIComment(doc, range, nullptr);
}

std::shared_ptr<MetaInfoRange>
PassageRegistry::createMetaInfoRange(const std::shared_ptr<Document>& doc, Range range,
                                     const std::shared_ptr<MetaInfo>& metaInfo)
{
    auto created = reuse<MetaInfoRange>(
        doc, range, [&](const MetaInfoRange& r) { return r.getMetaInfo() == metaInfo; });
    if (!created) {
        created = std::make_shared<MetaInfoRange>(metaInfo, doc, range);
        // Ranges for a person get the speaker policies, which decide how they take in appended
        // text and merge. Only a new range is given them; a reused one keeps the policies it has.
        if (metaInfo && metaInfo->getTagValue() == MetaInfoType::PERSON_META_INFO) {
            created->setAppendPolicy(passages::speakerAppendPolicy);
            created->setMergePolicy(passages::speakerMergePolicy);
        }
        record(created);
    }
    setRecent(created);
    return created;
}

// ---------------------------------------------------------------------------------------------
// Storing and removing

namespace {

/// The list of the passage's kind in the document's passages, or null for no known kind.
template <class Visit>
bool visitKind(DocumentPassages& entry, const PassagePtr& passage, Visit&& visit)
{
    // Calls the visitor with the matching list and the passage cast to its kind, and passes its
    // result on. The casts are static, so the type bits must agree with the real class of the
    // passage.
    if (hasBit(*passage, PassageType::CODING)) {
        return visit(entry.codings, std::static_pointer_cast<Coding>(passage));
    }
    if (hasBit(*passage, PassageType::COMMENT)) {
        return visit(entry.comments, std::static_pointer_cast<Comment>(passage));
    }
    if (hasBit(*passage, PassageType::META_INFO_RANGE)) {
        return visit(entry.metaInfoRanges, std::static_pointer_cast<MetaInfoRange>(passage));
    }
    return false;
}

/// Makes the passage the recent one of its kind.
void setRecentOfKind(const PassagePtr& passage)
{
    // Expects a passage of one of the three kinds, as the last branch casts without a test.
    // insert() calls it only after visitKind has succeeded, which rules out other kinds.
    if (hasBit(*passage, PassageType::CODING)) {
        PassageRegistry::setRecent(std::static_pointer_cast<Coding>(passage));
    } else if (hasBit(*passage, PassageType::COMMENT)) {
        PassageRegistry::setRecent(std::static_pointer_cast<Comment>(passage));
    } else {
        PassageRegistry::setRecent(std::static_pointer_cast<MetaInfoRange>(passage));
    }
}

/// Stores a coding in its document's list and the index of its code; false when it is stored
/// already.
bool storeCoding(DocumentPassages& entry, const std::shared_ptr<Coding>& coding)
{
    // The number is drawn before add can refuse the coding, so a refused one leaves a gap in the
    // sequence. The list and the index must get the same number, as unindexCode is later given the
    // one read from the list.
    const std::uint64_t seq = PassageStore::nextSeq();
    if (!entry.codings.add(coding, seq)) {
        return false;
    }
    entry.store.indexCode(coding, seq);
    return true;
}

}  // namespace

// Returns false, with no notification and no change to the recent passage, when the passage is
// null, has no document, is of no known kind or is stored already. Only the after-insert
// notification is sent from here.
bool PassageRegistry::insert(const std::shared_ptr<Passage>& passage, bool notify)
{
    if (!passage || !passage->getDocument()) {
        return false;
    }
    DocumentPassages& entry = PassageStore::findOrCreate(passage->getDocument());
    const bool stored = visitKind(entry, passage, [&](auto& list, const auto& typed) {
        using Typed = typename std::decay_t<decltype(typed)>::element_type;
        // Codings go through storeCoding because they also need an entry in the code index; the
        // other kinds live in their list alone.
        if constexpr (std::is_same_v<Typed, Coding>) {
            return storeCoding(entry, typed);
        } else {
            return list.add(typed, PassageStore::nextSeq());
        }
    });
    if (!stored) {
        return false;
    }
    // Done before observers are told, so an observer that asks for the recent passage already gets
    // this one.
    setRecentOfKind(passage);
    if (notify) {
        afterInsertNotification(passage.get());
    }
    return true;
}

namespace {

/// Appends passages of one kind without notification, a run of one document's passages sharing
/// one look-up of its passages, which makes room for all of them at once. Those stored already
/// are skipped; each one stored goes to `stored` with its number.
template <class T, class List, class Stored>
void bulkInsertKind(const std::vector<std::shared_ptr<T>>& passages, List DocumentPassages::*list,
                    Stored&& stored)
{
    // The entry found last, reused for as long as the document stays the same. Passages in the
    // order A, A, A, B, B need two look-ups, while A, B, A needs three.
    DocumentPassages* entry = nullptr;
    const Document* entryDocument = nullptr;
    for (std::size_t k = 0; k < passages.size(); ++k) {
        const auto& passage = passages[k];
        if (!passage || !passage->getDocument()) {
            continue;
        }
        const std::shared_ptr<Document>& document = passage->getDocument();
        if (document.get() != entryDocument) {
            entry = &PassageStore::findOrCreate(document);
            entryDocument = document.get();
            // Counts the neighbours that share this document so that room is made once: for A, A,
            // A, B, B it reserves 3 and then 2. A null passage ends the count early, which affects
            // only the reservation and not what gets stored.
            std::size_t run = 1;
            while (k + run < passages.size() && passages[k + run] &&
                   passages[k + run]->getDocument() == document) {
                ++run;
            }
            (entry->*list).reserveMore(run);
        }
        const std::uint64_t seq = PassageStore::nextSeq();
        if ((entry->*list).add(passage, seq)) {
            stored(*entry, passage, seq);
        }
    }
}

}  // namespace

void PassageRegistry::bulkInsert(const std::vector<std::shared_ptr<Coding>>& codings)
{
    // Has to come first, since back() on an empty vector is undefined.
    if (codings.empty()) {
        return;
    }
    // Codings of one document come one after the other (a copied or a loaded text).
    bulkInsertKind(codings, &DocumentPassages::codings,
                   [](DocumentPassages& entry, const std::shared_ptr<Coding>& coding,
                      std::uint64_t seq) { entry.store.indexCodeLater(coding, seq); });
    // The last element becomes the recent passage even if it was skipped as already stored. No
    // observer is notified of a bulk insertion.
    setRecent(codings.back());
}

void PassageRegistry::bulkInsert(const std::vector<std::shared_ptr<MetaInfoRange>>& ranges)
{
    if (ranges.empty()) {
        return;
    }
    bulkInsertKind(ranges, &DocumentPassages::metaInfoRanges,
                   [](DocumentPassages&, const std::shared_ptr<MetaInfoRange>&, std::uint64_t) {});
    // As with codings, this goes by the position in the vector and not by whether the range was
    // newly added.
    setRecent(ranges.back());
}

// Returns false without notifying anyone when the passage is null, not stored or of no known kind.
bool PassageRegistry::remove(const std::shared_ptr<Passage>& passage)
{
    if (!passage) {
        return false;
    }
    DocumentPassages* entry = PassageStore::find(passage->getDocument().get());
    if (entry == nullptr) {
        return false;
    }
    return visitKind(*entry, passage, [&](auto& list, const auto& typed) {
        // Zero stands for a passage that is not in the list. The number is read before the erase
        // because unindexCode needs it and the list can no longer supply it afterwards.
        const std::uint64_t seq = list.seqOf(typed.get());
        if (seq == 0) {
            return false;
        }
        // Observers hear of the deletion while the passage is still stored, and again once it is
        // gone from both index and list. The typed pointer made by visitKind keeps the object
        // alive in between.
        beforeDeleteNotification(passage);
        using Typed = typename std::decay_t<decltype(typed)>::element_type;
        if constexpr (std::is_same_v<Typed, Coding>) {
            entry->store.unindexCode(*typed, typed->getCode().get(), seq);
        }
        list.erase(typed.get());
        afterDeleteNotification(passage);
        return true;
    });
}

namespace {

/// Takes every passage of the list out between the delete notifications; the recent passage
/// of the kind is forgotten when it goes.
template <class T>
void clearKind(KindList<T>& list, std::shared_ptr<T> Recent::*recentOfKind, PassageStore& store)
{
    // A copy: erasing ends a walk over the list.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<T>>> items;
    // Each passage is copied together with its number. The copies also keep the passages alive
    // until their after-delete notification has been sent.
    items.reserve(list.items().size());
    for (const auto& passage : list.items()) {
        items.emplace_back(list.seqOf(passage.get()), passage);
    }
    for (const auto& [seq, passage] : items) {
        PassageRegistry::beforeDeleteNotification(passage);
        if constexpr (std::is_same_v<T, Coding>) {
            store.unindexCode(*passage, passage->getCode().get(), seq);
        }
        list.erase(passage.get());
        {
            // The lock ends before observers are called. The mutex is not recursive, so an
            // observer calling getRecent or setRecent from the notification would otherwise block
            // on it.
            std::lock_guard lock(recent().mutex);
            if (recent().*recentOfKind == passage) {
                (recent().*recentOfKind).reset();
            }
        }
        PassageRegistry::afterDeleteNotification(passage);
    }
}

}  // namespace

// Has two paths: with observers, each passage goes singly between its delete notifications;
// without any, the whole store is dropped at once. A project that has no store is left alone.
void PassageRegistry::clear(const std::shared_ptr<Project>& project)
{
    PassageStore* store = PassageStore::find(project);
    if (store == nullptr) {
        return;
    }
    if (!passageObservers().anyLets(project.get())) {
        // Nobody hears of this project's passages (a snapshot going after its save): one by one
        // with their notifications they would only cost time.
        bulkClear(project);
        return;
    }
    for (const auto& [document, entry] : store->documents()) {
        clearKind(entry->codings, &Recent::coding, *store);
        clearKind(entry->comments, &Recent::comment, *store);
        clearKind(entry->metaInfoRanges, &Recent::metaInfo, *store);
    }
    // The lists are empty by now, so this only discards the project's store itself.
    PassageStore::extract(project).reset();
}

// Detaches the store and gives it to the caller, who thereby decides when and on which thread its
// passages are destroyed. Returns null, leaving everything in place, when there is no store or
// when observers would have to be told.
std::shared_ptr<void> takeUnobservedPassageStore(const std::shared_ptr<Project>& project)
{
    if (PassageStore::find(project) == nullptr || passageObservers().anyLets(project.get())) {
        return nullptr;
    }
    std::shared_ptr<void> taken = PassageStore::extract(project);
    // The store is out already, so this call serves to empty the recent slots that belong to the
    // project.
    PassageRegistry::bulkClear(project);
    return taken;
}

void PassageRegistry::bulkClear(const std::shared_ptr<Project>& project)
{
    // Let go of the passages outside the lock of the stores.
    std::unique_ptr<PassageStore> forgotten = PassageStore::extract(project);
    Recent& last = recent();
    std::lock_guard lock(last.mutex);
    // A coding's project is found through its code, while comments and meta info ranges are
    // matched through their document.
    if (last.coding && last.coding->getCode() && last.coding->getCode()->getProject() == project) {
        last.coding.reset();
    }
    if (last.comment && last.comment->getDocument() &&
        last.comment->getDocument()->getProject() == project) {
        last.comment.reset();
    }
    if (last.metaInfo && last.metaInfo->getDocument() &&
        last.metaInfo->getDocument()->getProject() == project) {
        last.metaInfo.reset();
    }
}

// Moves a stored coding to its new code in the index, keeping its sequence number. To be called
// once the coding carries the new code: the old one comes in as `before`, while indexCode is given
// only the coding.
void PassageRegistry::codeChanged(Coding& coding, const std::shared_ptr<Code>& before)
{
    DocumentPassages* entry = PassageStore::find(coding.getDocument().get());
    if (entry == nullptr) {
        return;
    }
    const std::uint64_t seq = entry->codings.seqOf(&coding);
    if (seq == 0) {
        return;
    }
    entry->store.unindexCode(coding, before.get(), seq);
    // find turns the plain reference into the shared pointer held by the list, which the index
    // needs.
    entry->store.indexCode(entry->codings.find(&coding), seq);
}

// ---------------------------------------------------------------------------------------------
// Recent passages and lookups

void PassageRegistry::setRecent(std::shared_ptr<Coding> coding)
{
    // Passing null empties all three slots, since the other two are reset in any case. The same
    // holds for the overloads below.
    Recent& last = recent();
    std::lock_guard lock(last.mutex);
    last.coding = std::move(coding);
    last.comment.reset();
    last.metaInfo.reset();
}

void PassageRegistry::setRecent(std::shared_ptr<Comment> comment)
{
    Recent& last = recent();
    std::lock_guard lock(last.mutex);
    last.comment = std::move(comment);
    last.coding.reset();
    last.metaInfo.reset();
}

void PassageRegistry::setRecent(const std::shared_ptr<MetaInfoRange>& range)
{
    Recent& last = recent();
    std::lock_guard lock(last.mutex);
    last.metaInfo = range;
    last.coding.reset();
    last.comment.reset();
}

// Returns the recent coding or else the recent comment. When a meta info range was last, both are
// empty and the result is null; getRecentMetaInfoRange gives that one.
std::shared_ptr<Passage> PassageRegistry::getRecent()
{
    Recent& last = recent();
    std::lock_guard lock(last.mutex);
    if (last.coding) {
        return last.coding;
    }
    return last.comment;
}

std::shared_ptr<Coding> PassageRegistry::getRecentCoding()
{
    Recent& last = recent();
    std::lock_guard lock(last.mutex);
    return last.coding;
}

std::shared_ptr<Comment> PassageRegistry::getRecentComment()
{
    Recent& last = recent();
    std::lock_guard lock(last.mutex);
    return last.comment;
}

std::shared_ptr<MetaInfoRange> PassageRegistry::getRecentMetaInfoRange()
{
    Recent& last = recent();
    std::lock_guard lock(last.mutex);
    return last.metaInfo;
}

// Turns a plain pointer into the shared pointer held by the document's list, or null when the
// coding is not stored. The pointer must refer to a living object, because its document is read
// first.
std::shared_ptr<Coding> PassageRegistry::getCoding(const Coding* coding)
{
    if (coding == nullptr) {
        return nullptr;
    }
    DocumentPassages* entry = PassageStore::find(coding->getDocument().get());
    return entry == nullptr ? nullptr : entry->codings.find(coding);
}

std::shared_ptr<Comment> PassageRegistry::getComment(Comment* comment)
{
    if (comment == nullptr) {
        return nullptr;
    }
    DocumentPassages* entry = PassageStore::find(comment->getDocument().get());
    return entry == nullptr ? nullptr : entry->comments.find(comment);
}

// Covers codings and comments; a meta info range gives null even when it is stored.
std::shared_ptr<Passage> PassageRegistry::getPassage(Passage* passage)
{
    if (passage == nullptr) {
        return nullptr;
    }
    if (hasBit(*passage, PassageType::CODING)) {
        return getCoding(dynamic_cast<Coding*>(passage));
    }
    if (hasBit(*passage, PassageType::COMMENT)) {
        return getComment(dynamic_cast<Comment*>(passage));
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Observers

void PassageRegistry::enregisterObserver(PassageRegistryObserver& observer, bool activeOnly)
{
    passageObservers().enregister(observer, Subscription::forActive(activeOnly));
}

void PassageRegistry::enregisterObserver(PassageRegistryObserver& observer,
                                         const Subscription& subscription)
{
    passageObservers().enregister(observer, subscription);
}

void PassageRegistry::deregisterObserver(PassageRegistryObserver& observer)
{
    passageObservers().deregister(observer);
}

void PassageRegistry::beforeInsertNotification(const std::shared_ptr<Passage>& passage,
                                               const std::list<std::shared_ptr<Passage>>& mergeList)
{
    notifyAll(passage.get(), [&](PassageRegistryObserver& observer) {
        observer.beforeInsertPassage(passage, mergeList);
    });
}

void PassageRegistry::afterInsertNotification(Passage* passage)
{
    notifyAll(passage,
              [&](PassageRegistryObserver& observer) { observer.afterInsertPassage(passage); });
}

void PassageRegistry::beforeUpdateNotification(PassageEvent event)
{
    const Passage* passage = event.getPassage();
    // Update notifications are sent only while the document has them switched on. Insert and
    // delete notifications do not depend on that switch.
    if (passage == nullptr || !passage->getDocument() ||
        !passage->getDocument()->getInfoOnUpdate()) {
        return;
    }
    notifyAll(passage,
              [&](PassageRegistryObserver& observer) { observer.beforeUpdatePassage(event); });
}

void PassageRegistry::updateNotification(PassageEvent event)
{
    const Passage* passage = event.getPassage();
    if (passage == nullptr || !passage->getDocument() ||
        !passage->getDocument()->getInfoOnUpdate()) {
        return;
    }
    notifyAll(passage,
              [&](PassageRegistryObserver& observer) { observer.afterUpdatePassage(event); });
}

void PassageRegistry::beforeDeleteNotification(const std::shared_ptr<Passage>& passage)
{
    notifyAll(passage.get(), [&](PassageRegistryObserver& observer) {
        observer.beforeDeletePassage(passage.get());
    });
}

void PassageRegistry::afterDeleteNotification(const std::shared_ptr<Passage>& passage)
{
    notifyAll(passage.get(), [&](PassageRegistryObserver& observer) {
        // Here the observer gets the bare address without a type, whereas beforeDeletePassage
        // receives the passage itself.
        observer.afterDeletePassage(static_cast<void*>(passage.get()));
    });
}

// ---------------------------------------------------------------------------------------------
// Other

bool PassageRegistry::isPassageRegisteredAndRelevant(const std::shared_ptr<Passage>& passage)
{
    if (!passage) {
        return false;
    }
    DocumentPassages* entry = PassageStore::find(passage->getDocument().get());
    if (entry == nullptr) {
        return false;
    }
    bool found = false;
    switch (passage->TypedObject<PassageType>::getTagValue()) {
    case PassageType::META_INFO_RANGE:
        found = entry->metaInfoRanges.contains(passage.get());
        break;
    case PassageType::CODING:
        found = entry->codings.contains(passage.get());
        break;
    case PassageType::COMMENT:
        found = entry->comments.contains(passage.get());
        break;
    default:
        return false;
    }
    // Being in a list is not enough: the document must also still be known to the
    // DocumentRegistry.
    return found && DocumentRegistry::getDocument(passage->getDocument().get()) != nullptr;
}

void PassageRegistry::printPassages()
{
    // Prints the active project only, document by document, with codings first, then comments,
    // then meta info ranges.
    const PassageStore* store = PassageStore::find(Project::getActiveProject());
    if (store == nullptr) {
        return;
    }
    for (const auto& [document, passages] : store->documents()) {
        const DocumentPassages& entry = *passages;
        for (const auto& coding : entry.codings.items()) {
            std::printf("Coding mit Range: %d %d\n", coding->getStart(), coding->getEnd());
        }
        for (const auto& comment : entry.comments.items()) {
            std::printf("Comment mit Range: %d %d\n", comment->getStart(), comment->getEnd());
        }
        for (const auto& range : entry.metaInfoRanges.items()) {
            std::printf("MetaInfo mit Range: %d %d\n", range->getStart(), range->getEnd());
        }
    }
}

bool PassageRegistry::isPersonRange(const std::shared_ptr<MetaInfoRange>& range)
{
    // The same test by which createMetaInfoRange hands out the speaker policies; a null range or
    // one without meta info is no person range.
    return range && range->getMetaInfo() &&
           range->getMetaInfo()->getTagValue() == MetaInfoType::PERSON_META_INFO;
}

// ---------------------------------------------------------------------------------------------
// Text edits

namespace {

/// Gives a passage its new range through the installed steps, by kind.
void modifyPassage(const PassageSteps& steps, const PassagePtr& passage, Range range)
{
    if (hasBit(*passage, PassageType::COMMENT)) {
        steps.modifyComment(std::static_pointer_cast<Comment>(passage), range);
    } else if (passage->TypedObject<PassageType>::getTagValue() == PassageType::CODING) {
        steps.modifyCoding(std::static_pointer_cast<Coding>(passage), range);
    } else {
        steps.modifyMetaInfoRange(std::static_pointer_cast<MetaInfoRange>(passage), range);
    }
}

}  // namespace

// Passages whose append policy accepts the inserted text grow by its length; the move of those
// behind it is left to shiftPassages. An empty insertion changes nothing.
void PassageRegistry::expandPassages(Range inserted, const std::shared_ptr<Document>& doc)
{
    DocumentPassages* entry = PassageStore::find(doc.get());
    if (entry == nullptr || inserted.getLength() <= 0) {
        return;
    }
    const PassageSteps& steps = PassageSteps::get();
    const int position = inserted.getStart();
    const int distance = inserted.getLength();
    // Only passages that touch the insertion point can take the text in; their new ranges are
    // worked out before the passages behind the text move as one.
    const Range at(position, 0);
    std::vector<std::pair<PassagePtr, Range>> grown;
    for (const PassagePtr& passage : passages::sortedPassages(
             *entry, &at, [&](const PassagePtr& p) { return p->appendPolicyMet(inserted); })) {
        // With 3 characters inserted at 10, a passage from 5 with length 5 that accepts them is
        // noted with start 5 and length 8.
        Range range = passage->getRange();
        range.setLength(range.getLength() + distance);
        grown.emplace_back(passage, range);
    }
    steps.shiftPassages(doc, position, distance);
    // Goes from the last passage to the first and sets the ranges noted before the shift, so the
    // shift cannot distort them. One step may take another passage out of the store, hence the
    // test before each.
    for (auto it = grown.rbegin(); it != grown.rend(); ++it) {
        if (entry->contains(it->first.get())) {
            modifyPassage(steps, it->first, it->second);
        }
    }
}

// Shortens, moves or deletes the passages at the removed text, then shifts those behind it. The
// examples below remove 5 characters from 10 on.
void PassageRegistry::narrowPassages(Range removed, const std::shared_ptr<Document>& doc)
{
    DocumentPassages* entry = PassageStore::find(doc.get());
    if (entry == nullptr || removed.getLength() <= 0) {
        return;
    }
    const PassageSteps& steps = PassageSteps::get();
    // Passages behind the removed text keep their length: they move as one, as after an
    // insertion. Those that overlap or touch the removed text are changed or go first; one that
    // lands right at the removal may now touch a passage before it, and the merge rules see it.
    for (const PassagePtr& passage :
         passages::sortedPassages(*entry, &removed, [](const PassagePtr&) { return true; })) {
        // The passages were collected up front, and a step for an earlier one may have removed
        // this one since. Its range is read only now for the same reason: it may have changed.
        if (!entry->contains(passage.get())) {
            continue;
        }
        Range range = passage->getRange();
        const bool intersects = range.intersects(removed);
        if (intersects) {
            // Only the overlap is lost: a passage from 4 with length 10 shares 4 characters with
            // the removal and keeps 6, its start unchanged.
            range.setLength(range.getLength() - range.getIntersection(removed).getLength());
        }
        if (removed.getStart() < range.getStart()) {
            // Left for the shift at the end; moving it here too would move it twice.
            if (!intersects && range.getStart() > removed.getEnd()) {
                continue;
            }
            // An overlapping passage now begins where the removal began: one from 12 with length 6
            // loses 3 characters and becomes start 10, length 3. One that merely touches the end
            // of the removal moves back by the full 5 and keeps its length.
            range.setStart(intersects ? removed.getStart()
                                      : range.getStart() - removed.getLength());
        } else if (!intersects) {
            // Lies before the removed text and only touches it, so neither its start nor its
            // length changes.
            continue;
        }
        // Nothing is left of a passage wholly inside the removal: one from 11 with length 3 comes
        // to length 0 and is deleted.
        if (range.getLength() <= 0) {
            if (hasBit(*passage, PassageType::COMMENT)) {
                steps.deleteComment(std::static_pointer_cast<Comment>(passage));
            } else {
                steps.deletePassage(passage);
            }
        } else {
            modifyPassage(steps, passage, range);
        }
    }
    // Starts one past the end because passages beginning exactly at the end were moved in the
    // loop. For those further back the distance is negative: a start of 20 becomes 15.
    steps.shiftPassages(doc, removed.getEnd() + 1, -removed.getLength());
}

// Moves the stored passages from a position on by a signed distance and returns how many were
// moved; zero if the document has no entry or the distance is 0.
std::size_t PassageRegistry::shiftPassages(const std::shared_ptr<Document>& doc, int from,
                                           int distance)
{
    DocumentPassages* entry = PassageStore::find(doc.get());
    if (entry == nullptr || distance == 0) {
        return 0;
    }
    // Taken once, so that all passages moved by one edit carry the same modification time.
    const LifeCycle::Time modified = LifeCycle::now();
    const std::size_t count = entry->codings.shiftFrom(from, distance, modified) +
                              entry->comments.shiftFrom(from, distance, modified) +
                              entry->metaInfoRanges.shiftFrom(from, distance, modified);
    // Observers get a single message with the count for the whole shift instead of an update for
    // each passage, and only if something moved and the document reports updates.
    if (count > 0 && doc->getInfoOnUpdate()) {
        const PassageShift shift{doc.get(), from, distance, count};
        passageObservers().notify(doc->getProject().get(), [&](PassageRegistryObserver& observer) {
            observer.afterShiftPassages(shift);
        });
    }
    return count;
}
