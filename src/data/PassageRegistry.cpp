#include "data/PassageRegistry.h"

#include "data/AIComment.h"
#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Document.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageIndex.h"
#include "data/PassageRegistryObserver.h"
#include "data/PassageSteps.h"
#include "data/Project.h"
#include "data/RegistryObserverMap.h"
#include "data/SubPassageOrder.h"
#include "data/Text.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <typeinfo>
#include <unordered_map>

namespace {

using DocPtr = std::shared_ptr<Document>;
using PassagePtr = std::shared_ptr<Passage>;

std::uint64_t nextSeq()
{
    static std::uint64_t seq = 0;
    return ++seq;
}

bool hasPassageBit(const Passage& passage, PassageType type)
{
    return (passage.TypedObject<PassageType>::getTagSet() & static_cast<std::uint64_t>(type)) != 0;
}

/// The stored passages of one kind in one document: insertion order, the lookup of a stored
/// object and the position index.
template <class T> class KindList : public PassageRangeListener {
public:
    using Ptr = std::shared_ptr<T>;
    using Map = std::map<std::uint64_t, Ptr>;

    KindList() = default;
    KindList(const KindList&) = delete;
    KindList& operator=(const KindList&) = delete;
    ~KindList() override
    {
        for (auto& [seq, passage] : m_bySeq) {
            static_cast<Passage&>(*passage).setRangeListener(nullptr);
        }
    }

    /// False when the passage is stored already.
    bool add(const Ptr& passage, std::uint64_t seq)
    {
        if (m_where.count(passage.get()) != 0) {
            return false;
        }
        const auto it = m_bySeq.emplace(seq, passage).first;
        m_where.emplace(passage.get(), it);
        m_index.insert(passage.get(), &it->second, passage->getRange(), seq);
        static_cast<Passage&>(*passage).setRangeListener(this);
        return true;
    }

    bool contains(const Passage* passage) const { return m_where.count(passage) != 0; }

    Ptr find(const Passage* passage) const
    {
        const auto it = m_where.find(passage);
        return it == m_where.end() ? Ptr() : it->second->second;
    }

    std::uint64_t seqOf(const Passage* passage) const
    {
        const auto it = m_where.find(passage);
        return it == m_where.end() ? 0 : it->second->first;
    }

    bool erase(const Passage* passage)
    {
        const auto it = m_where.find(passage);
        if (it == m_where.end()) {
            return false;
        }
        const auto node = it->second;
        m_index.erase(node->second->getRange(), node->first);
        static_cast<Passage&>(*node->second).setRangeListener(nullptr);
        m_where.erase(it);
        m_bySeq.erase(node);
        return true;
    }

    void passageRangeChanged(Passage& passage, const Range& before) override
    {
        const auto it = m_where.find(&passage);
        if (it != m_where.end()) {
            m_index.update(before, passage.getRange(), it->second->first);
        }
    }

    const Map& items() const { return m_bySeq; }
    bool empty() const { return m_bySeq.empty(); }
    const PassageIndex& index() const { return m_index; }

    static const Ptr& handleOf(const PassageIndex::Entry& entry)
    {
        return *static_cast<const Ptr*>(entry.handle);
    }

private:
    Map m_bySeq;
    std::unordered_map<const Passage*, typename Map::iterator> m_where;
    PassageIndex m_index;
};

struct DocEntry {
    KindList<Comment> comments;
    KindList<Coding> codings;
    KindList<MetaInfoRange> metaInfoRanges;
};

/// A coding in the index of its code, ordered like a walk over the store: documents in the
/// store's order, then insertion order.
struct CodeKey {
    DocPtr document;
    std::uint64_t seq;
    std::shared_ptr<Coding> coding;
};

struct CodeKeyLess {
    bool operator()(const CodeKey& a, const CodeKey& b) const
    {
        if (a.document.owner_before(b.document)) {
            return true;
        }
        if (b.document.owner_before(a.document)) {
            return false;
        }
        return a.seq < b.seq;
    }
};

using CodeSet = std::set<CodeKey, CodeKeyLess>;

struct State {
    std::map<DocPtr, DocEntry, std::owner_less<DocPtr>> registeredPassages;
    std::unordered_map<const Code*, CodeSet> byCode;
    RegistryObserverMap<PassageRegistryObserver> observers;
    std::shared_ptr<Coding> recentCoding;
    std::shared_ptr<Comment> recentComment;
    std::shared_ptr<MetaInfoRange> recentMetaInfo;
};

State& state()
{
    static auto* instance = new State;
    return *instance;
}

DocEntry* findEntry(const DocPtr& document)
{
    if (!document) {
        return nullptr;
    }
    auto& passages = state().registeredPassages;
    const auto it = passages.find(document);
    return it == passages.end() ? nullptr : &it->second;
}

void indexCode(const std::shared_ptr<Coding>& coding, std::uint64_t seq)
{
    if (coding->getCode()) {
        state().byCode[coding->getCode().get()].insert(CodeKey{coding->getDocument(), seq, coding});
    }
}

void unindexCode(const Coding& coding, const Code* code, std::uint64_t seq)
{
    if (code == nullptr) {
        return;
    }
    auto& byCode = state().byCode;
    const auto it = byCode.find(code);
    if (it == byCode.end()) {
        return;
    }
    it->second.erase(CodeKey{coding.getDocument(), seq, nullptr});
    if (it->second.empty()) {
        byCode.erase(it);
    }
}

template <class Hook> void notifyAll(const Passage* passage, Hook&& hook)
{
    if (passage == nullptr || !passage->getDocument()) {
        return;
    }
    const std::shared_ptr<Project> project = passage->getDocument()->getProject();
    state().observers.notify(project.get(), hook);
}

/// Position order of two passages: `isLessThen`.
bool lessPos(const PassagePtr& a, const PassagePtr& b)
{
    return a->isLessThen(b.get());
}

/// Range order only (start, then length).
bool lessRange(const PassagePtr& a, const PassagePtr& b)
{
    return a->getRange() < b->getRange();
}

/// The entries of one kind that pass `accept`, in position order (codings over the same
/// characters by code path), visiting only the passages near `near` when it is given.
template <class T, class Accept>
std::vector<PassagePtr> collectSorted(const KindList<T>& list, const Range* near, Accept&& accept)
{
    std::vector<PassagePtr> out;
    const auto take = [&](const PassageIndex::Entry& entry) {
        const auto& passage = KindList<T>::handleOf(entry);
        if (accept(passage)) {
            out.push_back(passage);
        }
    };
    if (near != nullptr) {
        list.index().forEachNear(near->getStart(), near->getEnd(), take);
    } else {
        out.reserve(list.index().size());
        for (const auto& entry : list.index().entries()) {
            take(entry);
        }
    }
    if constexpr (std::is_same_v<T, Coding>) {
        // Codings over the same characters are ordered by the path of their codes.
        for (std::size_t k = 0; k < out.size();) {
            std::size_t end = k + 1;
            while (end < out.size() && out[end]->getRange() == out[k]->getRange()) {
                ++end;
            }
            if (end - k > 1) {
                std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(k),
                                 out.begin() + static_cast<std::ptrdiff_t>(end), lessPos);
            }
            k = end;
        }
    }
    return out;
}

/// Joins two position-ordered runs; on equal positions the first run comes first.
std::vector<PassagePtr> mergeRuns(const std::vector<PassagePtr>& first,
                                  const std::vector<PassagePtr>& second)
{
    if (first.empty()) {
        return second;
    }
    if (second.empty()) {
        return first;
    }
    std::vector<PassagePtr> out;
    out.reserve(first.size() + second.size());
    std::merge(first.begin(), first.end(), second.begin(), second.end(), std::back_inserter(out),
               lessRange);
    return out;
}

template <class Accept>
std::vector<PassagePtr> sortedPassages(const DocEntry& entry, const Range* near, Accept&& accept)
{
    return mergeRuns(mergeRuns(collectSorted(entry.codings, near, accept),
                               collectSorted(entry.comments, near, accept)),
                     collectSorted(entry.metaInfoRanges, near, accept));
}

template <class T> std::list<std::shared_ptr<T>> castList(const std::vector<PassagePtr>& passages)
{
    std::list<std::shared_ptr<T>> out;
    for (const auto& passage : passages) {
        out.push_back(std::static_pointer_cast<T>(passage));
    }
    return out;
}

template <class T> std::list<std::shared_ptr<T>> sortedKind(const KindList<T>& list)
{
    return castList<T>(collectSorted(list, nullptr, [](const PassagePtr&) { return true; }));
}

bool isStored(const DocEntry& entry, const Passage* passage)
{
    return entry.codings.contains(passage) || entry.comments.contains(passage) ||
           entry.metaInfoRanges.contains(passage);
}

bool isProjectOf(const DocPtr& document, const std::shared_ptr<Project>& project)
{
    return document && document->getProject() == project;
}

bool speakerAppendPolicy(const Passage& passage, const Range& inserted)
{
    return passage.getStart() < inserted.getStart() && inserted.getStart() <= passage.getEnd();
}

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
    if (meeting <= 0 || !passage.getDocument()) {
        return true;
    }
    return !passage.getDocument()->isParSign(meeting - 1);
}

std::wstring docDescription(const Passage* passage)
{
    return passage->getDocument() ? passage->getDocument()->toString(true) : std::wstring();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

namespace {

/// The list of the scope open on this thread and which of its passages were handed out since
/// the scope opened.
struct ReuseState {
    std::shared_ptr<PassageRegistry::ReuseScope::Passages> made;
    std::vector<bool> handedOut;
};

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
    reuseState.handedOut.resize(made.size(), false);
    const DocEntry* entry = findEntry(doc);
    for (std::size_t i = 0; i < made.size(); ++i) {
        const PassagePtr& passage = made[i];
        if (reuseState.handedOut[i] || !passage || typeid(*passage) != typeid(T) ||
            passage->getDocument() != doc ||
            (entry != nullptr && isStored(*entry, passage.get()))) {
            continue;
        }
        auto typed = std::dynamic_pointer_cast<T>(passage);
        if (!typed || !fits(*typed)) {
            continue;
        }
        reuseState.handedOut[i] = true;
        typed->setRange(range);
        return typed;
    }
    return nullptr;
}

void record(const PassagePtr& passage)
{
    if (reuseState.made) {
        reuseState.made->push_back(passage);
        reuseState.handedOut.resize(reuseState.made->size(), false);
        reuseState.handedOut.back() = true;
    }
}

}  // namespace

PassageRegistry::ReuseScope::ReuseScope(std::shared_ptr<Passages> made)
    : m_outermost(!reuseState.made && made)
{
    if (m_outermost) {
        reuseState.made = std::move(made);
        reuseState.handedOut.assign(reuseState.made->size(), false);
    }
}

PassageRegistry::ReuseScope::~ReuseScope()
{
    if (m_outermost) {
        reuseState = ReuseState();
    }
}

std::shared_ptr<Coding> PassageRegistry::create(const std::shared_ptr<Document>& doc, Range range,
                                                const std::shared_ptr<Code>& code)
{
    auto coding = reuse<Coding>(doc, range, [&](const Coding& c) { return c.getCode() == code; });
    if (!coding) {
        coding = std::make_shared<Coding>(doc, range, code);
        record(coding);
    }
    setRecent(coding);
    return coding;
}

namespace {

template <class T>
std::shared_ptr<T> createComment(const DocPtr& doc, Range range, std::shared_ptr<Memo> memo)
{
    std::shared_ptr<T> comment;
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
        if (metaInfo && metaInfo->getTagValue() == MetaInfoType::PERSON_META_INFO) {
            created->setAppendPolicy(speakerAppendPolicy);
            created->setMergePolicy(speakerMergePolicy);
        }
        record(created);
    }
    setRecent(created);
    return created;
}

// ---------------------------------------------------------------------------------------------
// Storing and removing

namespace {

/// Stores the passage in the list of its kind in its document and tells `stored` its sequence
/// number. A null passage, one without a document or one the list holds already is refused.
template <typename P, typename ListOf, typename Stored>
bool storePassage(const std::shared_ptr<P>& passage, ListOf listOf, Stored stored)
{
    if (!passage || !passage->getDocument()) {
        return false;
    }
    DocEntry& entry = state().registeredPassages[passage->getDocument()];
    const std::uint64_t seq = nextSeq();
    if (!listOf(entry).add(passage, seq)) {
        return false;
    }
    stored(seq);
    return true;
}

}  // namespace

bool PassageRegistry::insert(const std::shared_ptr<Coding>& coding, bool notify)
{
    if (!storePassage(
            coding, [](DocEntry & entry) -> auto& { return entry.codings; },
            [&](std::uint64_t seq) { indexCode(coding, seq); })) {
        return false;
    }
    setRecent(coding);
    if (notify) {
        afterInsertNotification(coding.get());
    }
    return true;
}

bool PassageRegistry::insert(const std::shared_ptr<Comment>& comment, bool notify)
{
    if (!storePassage(
            comment, [](DocEntry & entry) -> auto& { return entry.comments; },
            [](std::uint64_t) {})) {
        return false;
    }
    setRecent(comment);
    if (notify) {
        afterInsertNotification(comment.get());
    }
    return true;
}

bool PassageRegistry::insert(const std::shared_ptr<MetaInfoRange>& range, bool notify)
{
    if (!storePassage(
            range, [](DocEntry & entry) -> auto& { return entry.metaInfoRanges; },
            [](std::uint64_t) {})) {
        return false;
    }
    setRecent(range);
    if (notify) {
        afterInsertNotification(range.get());
    }
    return true;
}

void PassageRegistry::bulkInsert(const std::vector<std::shared_ptr<Coding>>& codings)
{
    if (codings.empty()) {
        return;
    }
    for (const auto& coding : codings) {
        if (!coding || !coding->getDocument()) {
            continue;
        }
        DocEntry& entry = state().registeredPassages[coding->getDocument()];
        const std::uint64_t seq = nextSeq();
        if (entry.codings.add(coding, seq)) {
            indexCode(coding, seq);
        }
    }
    setRecent(codings.back());
}

bool PassageRegistry::remove(const std::shared_ptr<Passage>& passage)
{
    if (!passage) {
        return false;
    }
    DocEntry* entry = findEntry(passage->getDocument());
    if (entry == nullptr) {
        return false;
    }
    const Passage* raw = passage.get();
    if (hasPassageBit(*passage, PassageType::CODING)) {
        const std::uint64_t seq = entry->codings.seqOf(raw);
        if (seq == 0) {
            return false;
        }
        beforeDeleteNotification(passage);
        const auto& coding = static_cast<const Coding&>(*passage);
        unindexCode(coding, coding.getCode().get(), seq);
        entry->codings.erase(raw);
    } else if (hasPassageBit(*passage, PassageType::COMMENT)) {
        if (!entry->comments.contains(raw)) {
            return false;
        }
        beforeDeleteNotification(passage);
        entry->comments.erase(raw);
    } else if (hasPassageBit(*passage, PassageType::META_INFO_RANGE)) {
        if (!entry->metaInfoRanges.contains(raw)) {
            return false;
        }
        beforeDeleteNotification(passage);
        entry->metaInfoRanges.erase(raw);
    } else {
        return false;
    }
    afterDeleteNotification(passage);
    return true;
}

void PassageRegistry::clear(const std::shared_ptr<Project>& project)
{
    auto& passages = state().registeredPassages;
    for (auto it = passages.begin(); it != passages.end();) {
        if (!isProjectOf(it->first, project)) {
            ++it;
            continue;
        }
        DocEntry& entry = it->second;
        const auto codings = entry.codings.items();
        for (const auto& [seq, coding] : codings) {
            beforeDeleteNotification(coding);
            unindexCode(*coding, coding->getCode().get(), seq);
            entry.codings.erase(coding.get());
            if (state().recentCoding == coding) {
                state().recentCoding.reset();
            }
            afterDeleteNotification(coding);
        }
        const auto comments = entry.comments.items();
        for (const auto& [seq, comment] : comments) {
            beforeDeleteNotification(comment);
            entry.comments.erase(comment.get());
            if (state().recentComment == comment) {
                state().recentComment.reset();
            }
            afterDeleteNotification(comment);
        }
        const auto ranges = entry.metaInfoRanges.items();
        for (const auto& [seq, range] : ranges) {
            beforeDeleteNotification(range);
            entry.metaInfoRanges.erase(range.get());
            if (state().recentMetaInfo == range) {
                state().recentMetaInfo.reset();
            }
            afterDeleteNotification(range);
        }
        it = passages.erase(it);
    }
}

void PassageRegistry::bulkClear(const std::shared_ptr<Project>& project)
{
    auto& passages = state().registeredPassages;
    for (auto it = passages.begin(); it != passages.end();) {
        if (!isProjectOf(it->first, project)) {
            ++it;
            continue;
        }
        for (const auto& [seq, coding] : it->second.codings.items()) {
            unindexCode(*coding, coding->getCode().get(), seq);
        }
        it = passages.erase(it);
    }
    auto& recentCoding = state().recentCoding;
    if (recentCoding && recentCoding->getCode() &&
        recentCoding->getCode()->getProject() == project) {
        recentCoding.reset();
    }
    auto& recentComment = state().recentComment;
    if (recentComment && isProjectOf(recentComment->getDocument(), project)) {
        recentComment.reset();
    }
}

void PassageRegistry::codeChanged(Coding& coding, const std::shared_ptr<Code>& before)
{
    DocEntry* entry = findEntry(coding.getDocument());
    if (entry == nullptr) {
        return;
    }
    const std::uint64_t seq = entry->codings.seqOf(&coding);
    if (seq == 0) {
        return;
    }
    unindexCode(coding, before.get(), seq);
    indexCode(entry->codings.find(&coding), seq);
}

// ---------------------------------------------------------------------------------------------
// Recent passages and lookups

void PassageRegistry::setRecent(std::shared_ptr<Coding> coding)
{
    state().recentCoding = std::move(coding);
    state().recentComment.reset();
    state().recentMetaInfo.reset();
}

void PassageRegistry::setRecent(std::shared_ptr<Comment> comment)
{
    state().recentComment = std::move(comment);
    state().recentCoding.reset();
    state().recentMetaInfo.reset();
}

void PassageRegistry::setRecent(const std::shared_ptr<MetaInfoRange>& range)
{
    state().recentMetaInfo = range;
    state().recentCoding.reset();
    state().recentComment.reset();
}

std::shared_ptr<Passage> PassageRegistry::getRecent()
{
    if (state().recentCoding) {
        return state().recentCoding;
    }
    return state().recentComment;
}

std::shared_ptr<Coding> PassageRegistry::getRecentCoding()
{
    return state().recentCoding;
}

std::shared_ptr<Comment> PassageRegistry::getRecentComment()
{
    return state().recentComment;
}

std::shared_ptr<MetaInfoRange> PassageRegistry::getRecentMetaInfoRange()
{
    return state().recentMetaInfo;
}

std::shared_ptr<Coding> PassageRegistry::getCoding(const Coding* coding)
{
    if (coding == nullptr) {
        return nullptr;
    }
    DocEntry* entry = findEntry(coding->getDocument());
    return entry == nullptr ? nullptr : entry->codings.find(coding);
}

std::shared_ptr<Comment> PassageRegistry::getComment(Comment* comment)
{
    if (comment == nullptr) {
        return nullptr;
    }
    DocEntry* entry = findEntry(comment->getDocument());
    return entry == nullptr ? nullptr : entry->comments.find(comment);
}

std::shared_ptr<Passage> PassageRegistry::getPassage(Passage* passage)
{
    if (passage == nullptr) {
        return nullptr;
    }
    if (hasPassageBit(*passage, PassageType::CODING)) {
        return getCoding(dynamic_cast<Coding*>(passage));
    }
    if (hasPassageBit(*passage, PassageType::COMMENT)) {
        return getComment(dynamic_cast<Comment*>(passage));
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Observers

void PassageRegistry::enregisterObserver(PassageRegistryObserver& observer, bool activeOnly)
{
    state().observers.enregister(observer, Subscription::forActive(activeOnly));
}

void PassageRegistry::enregisterObserver(PassageRegistryObserver& observer,
                                         const Subscription& subscription)
{
    state().observers.enregister(observer, subscription);
}

void PassageRegistry::deregisterObserver(PassageRegistryObserver& observer)
{
    state().observers.deregister(observer);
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
    DocEntry* entry = findEntry(passage->getDocument());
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
    return found && DocumentRegistry::getDocument(passage->getDocument().get()) != nullptr;
}

void PassageRegistry::printPassages()
{
    for (const auto& [document, entry] : state().registeredPassages) {
        for (const auto& [seq, coding] : entry.codings.items()) {
            std::printf("Coding mit Range: %d %d\n", coding->getStart(), coding->getEnd());
        }
        for (const auto& [seq, comment] : entry.comments.items()) {
            std::printf("Comment mit Range: %d %d\n", comment->getStart(), comment->getEnd());
        }
        for (const auto& [seq, range] : entry.metaInfoRanges.items()) {
            std::printf("MetaInfo mit Range: %d %d\n", range->getStart(), range->getEnd());
        }
    }
}

bool PassageRegistry::isPersonRange(const std::shared_ptr<MetaInfoRange>& range)
{
    return range && range->getMetaInfo() &&
           range->getMetaInfo()->getTagValue() == MetaInfoType::PERSON_META_INFO;
}

// ---------------------------------------------------------------------------------------------
// Merging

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

std::list<std::shared_ptr<Coding>>
PassageRegistry::findMergeCandidates(const std::shared_ptr<Coding>& coding, Range range,
                                     const std::shared_ptr<Code>& code)
{
    std::list<std::shared_ptr<Coding>> result;
    DocEntry* entry = coding ? findEntry(coding->getDocument()) : nullptr;
    if (entry == nullptr) {
        return result;
    }
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Coding>>> found;
    entry->codings.index().forEachNear(
        range.getStart(), range.getEnd(), [&](const PassageIndex::Entry& e) {
            const auto& candidate = KindList<Coding>::handleOf(e);
            if (candidate->getCode() == code && candidate->getId() != coding->getId()) {
                found.emplace_back(e.seq, candidate);
            }
        });
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [seq, candidate] : found) {
        result.push_back(std::move(candidate));
    }
    return result;
}

std::list<std::shared_ptr<MetaInfoRange>>
PassageRegistry::findMergeCandidates(const std::shared_ptr<MetaInfoRange>& range)
{
    return findMergeCandidates(range, range->getRange(), MergeIntent{0, 0});
}

std::list<std::shared_ptr<MetaInfoRange>>
PassageRegistry::findMergeCandidates(const std::shared_ptr<MetaInfoRange>& mir, Range range,
                                     MergeIntent intent)
{
    std::list<std::shared_ptr<MetaInfoRange>> result;
    DocEntry* entry = mir ? findEntry(mir->getDocument()) : nullptr;
    if (entry == nullptr) {
        return result;
    }
    std::vector<std::pair<std::uint64_t, std::shared_ptr<MetaInfoRange>>> found;
    entry->metaInfoRanges.index().forEachNear(
        range.getStart(), range.getEnd(), [&](const PassageIndex::Entry& e) {
            const auto& candidate = KindList<MetaInfoRange>::handleOf(e);
            if (candidate == mir || !candidate->mergeable(mir.get(), range)) {
                return;
            }
            const int setting =
                candidate->getStart() < range.getStart() ? intent.left : intent.right;
            if (setting == 1 || (setting == 0 && candidate->mergePolicyMet(*mir, range))) {
                found.emplace_back(e.seq, candidate);
            }
        });
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [seq, candidate] : found) {
        result.push_back(std::move(candidate));
    }
    return result;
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
    DocEntry* entry = comment ? findEntry(comment->getDocument()) : nullptr;
    if (entry == nullptr) {
        return result;
    }
    const auto kind = comment->TypedObject<DataItemType>::getTagValue();
    // The chain grows until no further comment of the kind touches it, so the result does not
    // depend on the order the comments were stored in.
    std::map<std::uint64_t, std::shared_ptr<Comment>> found;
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

void PassageRegistry::mergePassages(std::list<std::shared_ptr<Passage>> sorted)
{
    while (sorted.size() > 1) {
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
        for (const auto& candidate : candidates) {
            auto* otherComment = dynamic_cast<Comment*>(candidate.get());
            if (firstComment != nullptr && otherComment != nullptr) {
                const auto owner = std::dynamic_pointer_cast<Memoable>(first);
                for (const auto& memo : otherComment->getMemos(TypeFilter<Memo>())) {
                    PassageSteps::moveMemo(memo, owner, -1);
                }
            }
            remove(candidate);
            // The absorbed passage leaves the list wherever it stands.
            sorted.remove(candidate);
        }
    }
}

void PassageRegistry::fixPassages(const std::shared_ptr<Project>& project)
{
    const auto texts = DocumentRegistry::getAllTexts(project);
    const auto memos = DocumentRegistry::getAllMemos(project);
    const auto codes = project ? project->getCodes() : std::list<std::shared_ptr<Code>>();
    const auto mergeCodings = [&](const DocPtr& document) {
        for (const auto& code : codes) {
            const auto codings = getCodings(document, code);
            if (codings.size() >= 2) {
                mergePassages(asPassageList(codings));
            }
        }
    };
    for (const auto& text : texts) {
        const DocPtr document = std::static_pointer_cast<Document>(text);
        for (const DataItemType kind : {DataItemType::COMMENT, DataItemType::AI_COMMENT}) {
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

// ---------------------------------------------------------------------------------------------
// Text edits

void PassageRegistry::expandPassages(Range inserted, const std::shared_ptr<Document>& doc)
{
    DocEntry* entry = findEntry(doc);
    if (entry == nullptr || inserted.getLength() <= 0) {
        return;
    }
    const PassageSteps& steps = PassageSteps::get();
    const auto passages = sortedPassages(*entry, nullptr, [](const PassagePtr&) { return true; });
    const int position = inserted.getStart();
    const int distance = inserted.getLength();
    PassageSteps::Moves moves;
    const auto flushMoves = [&] {
        if (!moves.empty()) {
            steps.movePassages(moves);
            moves.clear();
        }
    };
    for (auto it = passages.rbegin(); it != passages.rend(); ++it) {
        const PassagePtr& passage = *it;
        if (!isStored(*entry, passage.get())) {
            continue;
        }
        if (passage->appendPolicyMet(inserted)) {
            flushMoves();
            Range grown = passage->getRange();
            grown.setLength(grown.getLength() + distance);
            if (hasPassageBit(*passage, PassageType::COMMENT)) {
                steps.modifyComment(std::static_pointer_cast<Comment>(passage), grown);
            } else if (passage->TypedObject<PassageType>::getTagValue() == PassageType::CODING) {
                steps.modifyCoding(std::static_pointer_cast<Coding>(passage), grown);
            } else {
                steps.modifyMetaInfoRange(std::static_pointer_cast<MetaInfoRange>(passage), grown);
            }
        } else if (passage->getStart() >= position) {
            moves.emplace_back(passage, distance);
        }
    }
    flushMoves();
}

void PassageRegistry::narrowPassages(Range removed, const std::shared_ptr<Document>& doc)
{
    DocEntry* entry = findEntry(doc);
    if (entry == nullptr) {
        return;
    }
    const PassageSteps& steps = PassageSteps::get();
    const auto passages = sortedPassages(*entry, nullptr, [](const PassagePtr&) { return true; });
    for (const PassagePtr& passage : passages) {
        if (!isStored(*entry, passage.get())) {
            continue;
        }
        Range range = passage->getRange();
        const bool intersects = range.intersects(removed);
        if (intersects) {
            range.setLength(range.getLength() - range.getIntersection(removed).getLength());
        }
        if (removed.getStart() < range.getStart()) {
            range.setStart(intersects ? removed.getStart()
                                      : range.getStart() - removed.getLength());
        } else if (!intersects) {
            continue;
        }
        const bool isComment = hasPassageBit(*passage, PassageType::COMMENT);
        if (range.getLength() <= 0) {
            if (isComment) {
                steps.deleteComment(std::static_pointer_cast<Comment>(passage));
            } else {
                steps.deletePassage(passage);
            }
        } else if (isComment) {
            steps.modifyComment(std::static_pointer_cast<Comment>(passage), range);
        } else if (passage->TypedObject<PassageType>::getTagValue() == PassageType::CODING) {
            steps.modifyCoding(std::static_pointer_cast<Coding>(passage), range);
        } else {
            steps.modifyMetaInfoRange(std::static_pointer_cast<MetaInfoRange>(passage), range);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace {

const auto acceptAll = [](const PassagePtr&) { return true; };

template <class T, class Accept>
void appendStored(const KindList<T>& list, Accept&& accept, std::list<PassagePtr>& out)
{
    for (const auto& [seq, passage] : list.items()) {
        if (accept(passage)) {
            out.push_back(passage);
        }
    }
}

std::list<std::weak_ptr<Passage>> asWeak(const std::list<PassagePtr>& passages)
{
    return {passages.begin(), passages.end()};
}

}  // namespace

std::list<std::shared_ptr<Passage>>
PassageRegistry::getPassages(const std::shared_ptr<Document>& doc)
{
    DocEntry* entry = findEntry(doc);
    if (entry == nullptr) {
        return {};
    }
    const auto sorted = sortedPassages(*entry, nullptr, acceptAll);
    return {sorted.begin(), sorted.end()};
}

std::list<std::weak_ptr<Passage>> PassageRegistry::getPassages(Document* doc)
{
    return asWeak(getPassages(DocumentRegistry::getDocument(doc)));
}

std::list<std::shared_ptr<Passage>>
PassageRegistry::getPassages(const std::shared_ptr<Document>& doc,
                             const TypeFilter<Passage>& filter)
{
    std::list<PassagePtr> out;
    DocEntry* entry = findEntry(doc);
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
    DocEntry* entry = findEntry(doc);
    if (entry == nullptr) {
        return {};
    }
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
    DocEntry* entry = findEntry(doc);
    return entry == nullptr ? std::list<std::shared_ptr<Coding>>() : sortedKind(entry->codings);
}

std::list<std::shared_ptr<Coding>> PassageRegistry::getCodings(const std::shared_ptr<Document>& doc,
                                                               const std::shared_ptr<Code>& code)
{
    if (findEntry(doc) == nullptr || !code) {
        return {};
    }
    std::vector<PassagePtr> found;
    // The codings of the code are indexed per code; ids are never reused, so the code object
    // stands for its id.
    const auto& byCode = state().byCode;
    if (const auto it = byCode.find(code.get()); it != byCode.end()) {
        const CodeSet& set = it->second;
        for (auto k = set.lower_bound(CodeKey{doc, 0, nullptr});
             k != set.end() && !k->document.owner_before(doc) && !doc.owner_before(k->document);
             ++k) {
            found.push_back(k->coding);
        }
    }
    std::stable_sort(found.begin(), found.end(), lessPos);
    return castList<Coding>(found);
}

std::list<std::shared_ptr<Coding>> PassageRegistry::getCodings(const std::shared_ptr<Document>& doc,
                                                               const Range& range)
{
    DocEntry* entry = findEntry(doc);
    if (entry == nullptr) {
        return {};
    }
    return castList<Coding>(collectSorted(entry->codings, &range, [&](const PassagePtr& passage) {
        return passage->intersects(range);
    }));
}

std::list<std::shared_ptr<Comment>>
PassageRegistry::getComments(const std::shared_ptr<Document>& doc,
                             const TypeFilter<Passage>& filter)
{
    DocEntry* entry = findEntry(doc);
    if (entry == nullptr) {
        return {};
    }
    return castList<Comment>(collectSorted(
        entry->comments, nullptr, [&](const PassagePtr& passage) { return filter(*passage); }));
}

std::list<std::shared_ptr<Comment>>
PassageRegistry::getComments(const std::shared_ptr<Document>& doc, Range range)
{
    DocEntry* entry = findEntry(doc);
    if (entry == nullptr) {
        return {};
    }
    return castList<Comment>(collectSorted(entry->comments, &range, [&](const PassagePtr& passage) {
        return passage->intersects(range);
    }));
}

std::list<Comment*> PassageRegistry::getComments(const Document* doc, Range range)
{
    std::list<Comment*> out;
    for (const auto& [document, entry] : state().registeredPassages) {
        if (document.get() != doc) {
            continue;
        }
        for (const auto& comment : castList<Comment>(
                 collectSorted(entry.comments, &range, [&](const PassagePtr& passage) {
                     return passage->intersects(range);
                 }))) {
            out.push_back(comment.get());
        }
        break;
    }
    out.sort([](Comment* a, Comment* b) { return compare_raw_doc_pos_code(a, b); });
    return out;
}

std::list<std::shared_ptr<MetaInfoRange>>
PassageRegistry::getMetaInfoRanges(const std::shared_ptr<Document>& doc)
{
    DocEntry* entry = findEntry(doc);
    return entry == nullptr ? std::list<std::shared_ptr<MetaInfoRange>>()
                            : sortedKind(entry->metaInfoRanges);
}

std::list<std::shared_ptr<MetaInfoRange>> PassageRegistry::getMetaInfoRanges(
    const std::shared_ptr<Document>& doc,
    const std::function<bool(const std::shared_ptr<MetaInfoRange>&)>& predicate)
{
    DocEntry* entry = findEntry(doc);
    if (entry == nullptr) {
        return {};
    }
    return castList<MetaInfoRange>(
        collectSorted(entry->metaInfoRanges, nullptr, [&](const PassagePtr& passage) {
            return predicate(std::static_pointer_cast<MetaInfoRange>(passage));
        }));
}

std::list<std::shared_ptr<Coding>> PassageRegistry::getCodings(const std::shared_ptr<Code>& code)
{
    std::list<std::shared_ptr<Coding>> out;
    const auto& byCode = state().byCode;
    if (const auto it = code ? byCode.find(code.get()) : byCode.end(); it != byCode.end()) {
        for (const CodeKey& key : it->second) {
            out.push_back(key.coding);
        }
    }
    return out;
}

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
    return castList<Coding>(all);
}

std::list<std::shared_ptr<Coding>>
PassageRegistry::getCodings(const std::list<std::shared_ptr<Memo>>& memos,
                            const std::shared_ptr<Code>& code)
{
    std::list<std::shared_ptr<Coding>> out;
    for (const auto& memo : memos) {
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

std::list<std::shared_ptr<Comment>>
PassageRegistry::getComments(const std::shared_ptr<Project>& project,
                             const TypeFilter<Passage>& filter)
{
    std::list<std::shared_ptr<Comment>> out;
    for (const auto& [document, entry] : state().registeredPassages) {
        if (!isProjectOf(document, project)) {
            continue;
        }
        for (const auto& [seq, comment] : entry.comments.items()) {
            if (filter(*comment)) {
                out.push_back(comment);
            }
        }
    }
    return out;
}

std::list<std::shared_ptr<Passage>>
PassageRegistry::getPassages(const std::shared_ptr<Project>& project,
                             const TypeFilter<Passage>& filter)
{
    std::list<PassagePtr> out;
    const auto accept = [&](const PassagePtr& passage) { return filter(*passage); };
    for (const auto& [document, entry] : state().registeredPassages) {
        if (isProjectOf(document, project)) {
            appendStored(entry.codings, accept, out);
            appendStored(entry.comments, accept, out);
            appendStored(entry.metaInfoRanges, accept, out);
        }
    }
    return out;
}

int PassageRegistry::getCodingCount(const std::shared_ptr<Code>& code)
{
    const auto& byCode = state().byCode;
    const auto it = code ? byCode.find(code.get()) : byCode.end();
    return it == byCode.end() ? 0 : static_cast<int>(it->second.size());
}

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

int PassageRegistry::getCommentCount(const std::shared_ptr<Project>& project,
                                     const TypeFilter<Passage>& filter)
{
    return static_cast<int>(getComments(project, filter).size());
}

namespace {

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
    out.splice(out.end(),
               getAllConnectedCodings(std::static_pointer_cast<Text>(dialog->getOriginal()), code));
    out.splice(out.end(), getAllConnectedCodings(
                              std::static_pointer_cast<Text>(dialog->getDialogText()), code));
    out.splice(out.end(), memoCodings(*dialog, code));
    return out;
}

namespace {

bool isExactly(const DataItem& item, DataItemType type)
{
    return item.getTagValue() == type;
}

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

std::shared_ptr<Text> asPlainText(const std::shared_ptr<Document>& document)
{
    if (!document || !isExactly(*document, DataItemType::TEXT)) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<Text>(document);
}

}  // namespace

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
    const auto owner = memo ? memo->getOwner().lock() : nullptr;
    if (!owner) {
        return ids;
    }
    const std::uint64_t commentBit = static_cast<std::uint64_t>(DataItemType::COMMENT);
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

PassageRegistry::SubPassages PassageRegistry::combineSubPassages(SubPassages a, SubPassages b,
                                                                 CodeFilterOperator op)
{
    if (op == CodeFilterOperator::OR) {
        a.splice(a.end(), b);
        return a;
    }
    if (op == CodeFilterOperator::NAND && !a.empty() && b.empty()) {
        return a;
    }
    for (auto current = a.begin(); current != a.end();) {
        bool covered = false;
        for (const auto& [range, passage] : b) {
            if (!current->second->isInSameDocument(passage.get()) ||
                !current->first.intersects(range)) {
                continue;
            }
            const Range x = current->first;
            const Range middle = x.getIntersection(range);
            if (middle == x) {
                covered = true;
                continue;
            }
            const PassagePtr owner = current->second;
            auto next = std::next(current);
            a.erase(current);
            auto insertAt = next;
            if (middle.getEnd() < x.getEnd()) {
                insertAt = a.insert(insertAt,
                                    {Range(middle.getEnd(), x.getEnd() - middle.getEnd()), owner});
            }
            insertAt = a.insert(insertAt, {middle, owner});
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

PassageRegistry::SubPassages
PassageRegistry::orderSubPassages(SubPassages subPassages,
                                  std::list<std::shared_ptr<DataItem>> order)
{
    if (order.size() >= 2) {
        order.reverse();
    }
    const SubPassageOrder less(order);
    std::vector<SubPassage> sorted(subPassages.begin(), subPassages.end());
    std::stable_sort(sorted.begin(), sorted.end(), less);
    return {sorted.begin(), sorted.end()};
}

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
