#pragma once

#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Document.h"
#include "data/MetaInfoRange.h"
#include "data/Passage.h"
#include "data/PassageIndex.h"
#include "data/PassageType.h"
#include "data/StoredOrder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

class Project;

/// The stored passages of one kind in one document: insertion order, the lookup of a stored
/// object and the position index, which follows every range change of a stored passage.
template <class T> class KindList : public PassageRangeListener {
public:
    using Ptr = std::shared_ptr<T>;
    using Order = StoredOrder<Ptr>;

    KindList() = default;
    KindList(const KindList&) = delete;
    KindList& operator=(const KindList&) = delete;
    ~KindList() override
    {
        for (const Ptr& passage : m_order) {
            forget(*passage);
        }
    }

    /// False when the passage is stored already. `seq` is above the numbers of the passages
    /// stored before (`PassageStore::nextSeq`).
    bool add(const Ptr& passage, std::uint64_t seq)
    {
        if (contains(passage.get())) {
            return false;
        }
        const Ptr* slot = m_order.append(passage);
        m_index.insert(passage.get(), slot, passage->getRange(), seq);
        // The passage itself holds where it is kept, so that finding a stored passage needs no
        // table of its own.
        Passage& stored = *passage;
        stored.m_rangeListener = this;
        stored.m_storedSeq = seq;
        stored.m_storedHandle = slot;
        return true;
    }

    bool contains(const Passage* passage) const
    {
        return passage != nullptr && passage->m_rangeListener == this;
    }

    /// Makes room for `count` more passages, as a bulk insertion knows how many follow.
    void reserveMore(std::size_t count)
    {
        m_order.reserve(count);
        m_index.reserveMore(count);
    }

    Ptr find(const Passage* passage) const
    {
        return contains(passage) ? *static_cast<const Ptr*>(passage->m_storedHandle) : Ptr();
    }

    /// 0 when the passage is not stored.
    std::uint64_t seqOf(const Passage* passage) const
    {
        return contains(passage) ? passage->m_storedSeq : 0;
    }

    bool erase(const Passage* passage)
    {
        if (!contains(passage)) {
            return false;
        }
        m_index.erase(passage->getRange(), passage->m_storedSeq);
        // Held until it is forgotten: the slot may hold the last owner.
        const Ptr held =
            m_order.release(const_cast<Ptr*>(static_cast<const Ptr*>(passage->m_storedHandle)));
        forget(*held);
        if (m_order.wantsPacking()) {
            pack();
        }
        return true;
    }

    void passageRangeChanged(Passage& passage, const Range& before) override
    {
        if (contains(&passage)) {
            m_index.update(before, passage.getRange(), passage.m_storedSeq);
        }
    }

    /// Moves the passages that start at `from` or later by `distance`; see `PassageIndex`.
    std::size_t shiftFrom(int from, int distance, LifeCycle::Time modified)
    {
        return m_index.shiftFrom(from, distance, modified);
    }

    /// The stored passages in the order of storing; adding and erasing end a walk over them.
    const Order& items() const { return m_order; }
    /// How many passages the list has room for without asking the heap again.
    std::size_t heldNodes() const { return m_order.capacity(); }
    bool empty() const { return m_order.empty(); }
    const PassageIndex& index() const { return m_index; }

    static const Ptr& handleOf(const PassageIndex::Entry& entry)
    {
        return *static_cast<const Ptr*>(entry.handle);
    }

private:
    /// Gives the room of removed passages back; the passages and the index follow their slots.
    /// The moves are a sorted list, not a hash map: a list of 400,000 speaker ranges packs in
    /// a fraction of the time, without a node for each.
    void pack()
    {
        PassageIndex::HandleMoves moves;
        moves.reserve(m_order.size());
        m_order.pack([&](const Ptr* from, Ptr& to) {
            moves.emplace_back(from, &to);
            // A passage stored since in another document's list keeps that list's slot.
            if (contains(to.get())) {
                static_cast<Passage&>(*to).m_storedHandle = &to;
            }
        });
        std::sort(moves.begin(), moves.end(), [](const auto& a, const auto& b) {
            return std::less<const void*>()(a.first, b.first);
        });
        m_index.moveHandles(moves);
    }

    /// Only while it is kept here: a passage stored since in another document's list stays so.
    void forget(Passage& passage) const
    {
        if (passage.m_rangeListener != this) {
            return;
        }
        passage.m_rangeListener = nullptr;
        passage.m_storedSeq = 0;
        passage.m_storedHandle = nullptr;
    }

    Order m_order;
    PassageIndex m_index;
};

class PassageStore;

/// The passages of one document, and the store of the project they are kept in.
struct DocumentPassages {
    explicit DocumentPassages(PassageStore& owner) : store(owner) {}

    bool contains(const Passage* passage) const
    {
        return codings.contains(passage) || comments.contains(passage) ||
               metaInfoRanges.contains(passage);
    }

    PassageStore& store;
    KindList<Comment> comments;
    KindList<Coding> codings;
    KindList<MetaInfoRange> metaInfoRanges;
};

/// The passages of the documents of one project and the index of their codings by code.
///
/// Threads: a store is used by one thread at a time, the one that works on its project; the map
/// of all stores (`find`, `findOrCreate`, `extract`) is guarded, so another thread may work on
/// another project's store meanwhile. A document's passages stay in the store of the project
/// the document had when its first passage was stored.
class PassageStore {
public:
    using DocPtr = std::shared_ptr<Document>;
    using Documents = std::map<DocPtr, std::unique_ptr<DocumentPassages>, std::owner_less<DocPtr>>;

    /// The stored codings of one code, ordered like a walk over the store: documents in the
    /// store's order, then insertion order. A sorted array rather than a tree: a project's codes
    /// hold their codings by the hundred thousand, and an array entry takes less than half of a
    /// tree node; a code's codings are read far more often than changed.
    class CodeCodings {
    public:
        struct Entry {
            /// The store's own key of the coding's document, which lives as long as the store.
            const DocPtr* document;
            std::uint64_t seq;
            std::shared_ptr<Coding> coding;
        };
        using const_iterator = std::vector<Entry>::const_iterator;

        const_iterator begin() const { return m_entries.begin(); }
        const_iterator end() const { return m_entries.end(); }
        std::size_t size() const { return m_entries.size(); }
        bool empty() const { return m_entries.empty(); }

        /// The first entry of the document, or where its entries would go.
        const_iterator firstOf(const DocPtr& document) const;
        /// Whether the entry belongs to the document.
        static bool isOf(const Entry& entry, const DocPtr& document);

        /// False when an entry of the document with that number is held already.
        bool insert(Entry entry);
        /// Takes in entries sorted among themselves, with as little room as they need.
        void insertSorted(std::vector<Entry>::iterator first, std::vector<Entry>::iterator last);
        /// False when no entry of the document has that number.
        bool erase(const DocPtr& document, std::uint64_t seq);
        /// Drops the entries of these documents and numbers (sorted as the index is), in one
        /// pass when they are many; those it does not hold are passed over.
        void eraseSorted(std::vector<Entry>::const_iterator first,
                         std::vector<Entry>::const_iterator last);

    private:
        /// Fewer entries than this go in or out one by one.
        static constexpr std::ptrdiff_t SMALL_RUN = 8;

        std::vector<Entry> m_entries;
    };

    PassageStore() = default;
    PassageStore(const PassageStore&) = delete;
    PassageStore& operator=(const PassageStore&) = delete;
    ~PassageStore();

    /// The passages of the document, or null when none were ever stored for it.
    static DocumentPassages* find(const Document* document);
    /// The same, created (in the store of the document's project) when missing.
    static DocumentPassages& findOrCreate(const DocPtr& document);
    /// The store of the project, or null.
    static PassageStore* find(const std::shared_ptr<Project>& project);
    /// Takes the project's store and its documents out of the map of all stores; the caller
    /// lets it go (outside any lock, as destroying passages may reach other registries).
    static std::unique_ptr<PassageStore> extract(const std::shared_ptr<Project>& project);
    /// A number above every number handed out before, on any thread.
    static std::uint64_t nextSeq();

    const Documents& documents() const { return m_documents; }

    /// The index by code follows the stored codings when it is next read: the codings stored
    /// and removed meanwhile go in and out in one pass per code, so that a merge or its undo,
    /// which replace the codings of a long text one by one, do not move a code's whole array
    /// for each of them.
    void indexCode(const std::shared_ptr<Coding>& coding, std::uint64_t seq);
    /// `indexCode` for the codings of a bulk insertion (a snapshot, a load), which come in no
    /// order with other changes of the same codings. A snapshot's copy is written and dropped
    /// without its index ever being read.
    void indexCodeLater(const std::shared_ptr<Coding>& coding, std::uint64_t seq);
    void unindexCode(const Coding& coding, const Code* code, std::uint64_t seq);
    /// The stored codings of the code, or null when it has none.
    const CodeCodings* codingsOf(const Code* code) const;
    /// Puts the waiting changes into the index.
    void indexWaitingCodings() const;
    /// How many changes of codes wait at most for the index by code while no bulk insertion
    /// waits: more are made then, between the steps that made them.
    static constexpr std::size_t CODE_CHANGES_APPLIED_FROM = 4096;

private:
    /// One change of the index by code waiting to be made: the entry of `code` is held
    /// afterwards or not.
    struct CodeChange {
        const Code* code;
        CodeCodings::Entry entry;
        bool held;
    };

    /// The index entry of a coding stored in this store's list of its document; null
    /// `document` when the document has no passages here.
    CodeCodings::Entry entryOf(const std::shared_ptr<Coding>& coding, std::uint64_t seq) const;
    void applyCodeChanges() const;
    /// `applyCodeChanges` once `CODE_CHANGES_APPLIED_FROM` changes wait and no bulk insertion.
    void applyManyCodeChanges() const;

    Documents m_documents;
    // Filled when read (the store is used by one thread at a time).
    mutable std::unordered_map<const Code*, CodeCodings> m_byCode;
    mutable std::vector<std::pair<const Code*, CodeCodings::Entry>> m_waitingForIndex;
    /// In the order they were made.
    mutable std::vector<CodeChange> m_codeChanges;
};

// Helpers shared by the registry's sources.
namespace passages {

using PassagePtr = std::shared_ptr<Passage>;

inline bool hasBit(const Passage& passage, PassageType type)
{
    return (passage.TypedObject<PassageType>::getTagSet() & static_cast<std::uint64_t>(type)) != 0;
}

/// Position order of two passages: `isLessThen`.
inline bool lessPos(const PassagePtr& a, const PassagePtr& b)
{
    return a->isLessThen(b.get());
}

/// Range order only (start, then length).
inline bool lessRange(const PassagePtr& a, const PassagePtr& b)
{
    return a->getRange() < b->getRange();
}

/// Codings in range order come into position order: those over the same characters are
/// ordered by the path of their codes. Takes shared or plain pointers.
template <class Pointer> void sortCodingsOverTheSameCharacters(std::vector<Pointer>& codings)
{
    for (std::size_t k = 0; k < codings.size();) {
        std::size_t end = k + 1;
        while (end < codings.size() && codings[end]->getRange() == codings[k]->getRange()) {
            ++end;
        }
        if (end - k > 1) {
            std::stable_sort(codings.begin() + static_cast<std::ptrdiff_t>(k),
                             codings.begin() + static_cast<std::ptrdiff_t>(end),
                             [](const Pointer& a, const Pointer& b) { return a->isLessThen(&*b); });
        }
        k = end;
    }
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
        sortCodingsOverTheSameCharacters(out);
    }
    return out;
}

/// Joins two position-ordered runs; on equal positions the first run comes first.
std::vector<PassagePtr> mergeRuns(const std::vector<PassagePtr>& first,
                                  const std::vector<PassagePtr>& second);

/// Codings, comments and meta-information ranges of the document that pass `accept`, in
/// position order.
template <class Accept>
std::vector<PassagePtr> sortedPassages(const DocumentPassages& entry, const Range* near,
                                       Accept&& accept)
{
    return mergeRuns(mergeRuns(collectSorted(entry.codings, near, accept),
                               collectSorted(entry.comments, near, accept)),
                     collectSorted(entry.metaInfoRanges, near, accept));
}

/// The speaker policies of a speaker range: text typed at its end widens it, and it does not
/// join a neighbour at a paragraph boundary.
bool speakerAppendPolicy(const Passage& passage, const Range& inserted);
bool speakerMergePolicy(const Passage& passage, const Passage& other, const Range& range);

}  // namespace passages

/// When no passage observer hears of the project's passages (a snapshot after its save), takes
/// them out of the registry without notifications, as `PassageRegistry::bulkClear` does, but
/// hands the store that held them to the caller, who frees it on any thread by dropping it;
/// otherwise (or with no passages) null, and nothing changes. Main thread (defined with the
/// registry, which knows its observers).
std::shared_ptr<void> takeUnobservedPassageStore(const std::shared_ptr<Project>& project);
