/*
 * Collects what a search has to cover, runs the term over it and hands the hits to a callback in a
 * given order, widened and without repeated text. An empty filter searches the whole project;
 * otherwise the filter items are turned into document ranges, where the null range stands for a
 * whole document. Hits stay grouped by document until forEachResult orders them by the document's
 * place and then by position. The handover remembers just the last covered stretch, so it depends
 * on that sorting.
 */
#include "gui/search/SearchCollection.h"

#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocRange.h"
#include "data/Document.h"
#include "data/DocumentRegistry.h"
#include "data/DocumentWordSteps.h"
#include "data/Group.h"
#include "data/Memo.h"
#include "data/MetaInfoRegistry.h"
#include "data/PassageRegistry.h"
#include "data/PassageType.h"
#include "data/Project.h"
#include "data/Text.h"
#include "data/TypeFilter.h"

#include <algorithm>
#include <memory>
#include <set>
#include <type_traits>
#include <vector>

namespace SearchCollection {

namespace {

// Tests for a shared bit, so an item that carries several type bits matches each of them; the
// comparisons with getTagValue accept one exact value instead.
bool hasType(const DataItem& item, DataItemType type)
{
    return (item.getTagSet() & static_cast<std::uint64_t>(type)) != 0;
}

// Null documents are dropped, so callers can pass the result of a cast without testing it.
void addWhole(Entries& entries, const std::shared_ptr<Document>& document)
{
    if (document) {
        entries.emplace_back(document, Range::NULL_RANGE);
    }
}

/// The memos of exactly the memo type or exactly the AI impulse type.
const TypeFilter<Memo>& memosAndImpulses()
{
    static const TypeFilter<Memo> filter = TypeFilter<Memo>::exact(DataItemType::MEMO) ||
                                           TypeFilter<Memo>::exact(DataItemType::AI_IMPULS);
    return filter;
}

// Each comment gives its own range in the commented document, followed by its memos as whole
// documents, since a memo has a text of its own. Passages of another class are skipped.
void addCommentsWithMemos(Entries& entries, const std::list<std::shared_ptr<Passage>>& comments,
                          DataItemType memoType)
{
    for (const auto& passage : comments) {
        const auto comment = std::dynamic_pointer_cast<Comment>(passage);
        if (!comment) {
            continue;
        }
        entries.emplace_back(comment->getDocument(), comment->getRange());
        for (const auto& memo : comment->getMemos(TypeFilter<Memo>::exact(memoType))) {
            addWhole(entries, memo);
        }
    }
}

}  // namespace

std::list<std::shared_ptr<Document>>
collectProjectDocumentsToSearch(const std::shared_ptr<Project>& project)
{
    std::list<std::shared_ptr<Document>> documents;
    if (!project) {
        return documents;
    }
    // A document can be reached through several registries. The set of addresses detects repeats,
    // while the list keeps the order in which the documents were first met.
    std::set<const Document*> listed;
    const auto add = [&](const std::shared_ptr<Document>& document) {
        if (document && listed.insert(document.get()).second) {
            documents.push_back(document);
        }
    };
    for (const auto& document : DocumentRegistry::getAllDocuments(project)) {
        add(document);
    }
    for (const auto& dialog : AIDialogRegistry::getAllItems(project)) {
        add(dialog->getOriginal());
        add(dialog->getDialogText());
    }
    for (const auto& info : MetaInfoRegistry::getAllItems(project)) {
        if (const auto ai = std::dynamic_pointer_cast<AIMetaInfo>(info)) {
            add(ai->getSystemPromptText());
        }
    }
    return documents;
}

std::list<std::shared_ptr<Memoable>> createFilterItems(const FilterData::LeftItems& leftItems,
                                                       const FilterData::Codes& codes)
{
    std::list<std::shared_ptr<Memoable>> items;
    const auto add = [&items](const std::shared_ptr<Memoable>& item) {
        if (item) {
            items.push_back(item);
        }
    };
    for (const auto& code : codes) {
        // A reference that has expired locks to null and is dropped by `add`.
        add(code.lock());
    }
    for (const auto& weak : leftItems) {
        const auto item = weak.lock();
        if (const auto text = std::dynamic_pointer_cast<Text>(item)) {
            add(text);
        } else if (const auto group = std::dynamic_pointer_cast<Group>(item)) {
            for (const auto& text : group->getTextContent()) {
                add(text);
            }
            // The group itself goes in as well, so that collectDocumentRangesToSearch also reaches
            // the memos attached to it.
            add(group);
            for (const auto& member : group->getMember()) {
                // Members that are no dialogs cast to null and are dropped.
                add(std::dynamic_pointer_cast<AIDialog>(member.lock()));
            }
        } else if (const auto dialog = std::dynamic_pointer_cast<AIDialog>(item)) {
            add(dialog->getOriginal());
            add(dialog->getDialogText());
            // As with a group, the dialog is listed for its own memos, after its two texts.
            add(dialog);
        }
    }
    return items;
}

Entries collectDocumentRangesToSearch(const std::list<std::shared_ptr<Memoable>>& filterItems,
                                      const std::shared_ptr<Project>& project)
{
    Entries entries;
    for (const auto& item : filterItems) {
        if (hasType(*item, DataItemType::TEXT)) {
            const auto document = std::dynamic_pointer_cast<Document>(item);
            // The whole text already covers the ranges of its comments, so below it only their
            // memos are added.
            addWhole(entries, document);
            for (const auto& comment :
                 PassageRegistry::getComments(document, TypeFilter<Passage>())) {
                for (const auto& memo : comment->getMemos()) {
                    addWhole(entries, memo);
                }
            }
        } else if (item->getTagValue() == DataItemType::CODE) {
            for (const auto& coding :
                 PassageRegistry::getCodings(std::static_pointer_cast<Code>(item))) {
                // Codings may overlap, and a hit inside two of them is then found twice; the
                // handover later trims the repetition.
                entries.emplace_back(coding->getDocument(), coding->getRange());
            }
        } else if (item->getTagValue() == DataItemType::ALL_MEMO_CODE && project) {
            // Takes the comments of the whole project instead of codings. Without a project this
            // branch and the next are passed over, and the item contributes just its own memos.
            addCommentsWithMemos(entries,
                                 PassageRegistry::getPassages(
                                     project, TypeFilter<Passage>::of(PassageType::COMMENT)),
                                 DataItemType::MEMO);
        } else if (item->getTagValue() == DataItemType::ALL_AI_MEMO_CODE && project) {
            addCommentsWithMemos(entries,
                                 PassageRegistry::getPassages(
                                     project, TypeFilter<Passage>::exact(PassageType::AI_COMMENT)),
                                 DataItemType::AI_IMPULS);
        }
        // Runs for each item, whichever branch was taken above.
        for (const auto& memo : item->getMemos(memosAndImpulses())) {
            addWhole(entries, memo);
        }
    }
    // A memo may have been reached by several routes, and a coding may lie in a selected text;
    // searching both would find the same hits again.
    removeEntriesInsideWholeDocuments(entries);
    return entries;
}

void removeEntriesInsideWholeDocuments(Entries& entries)
{
    // Needs a pass of its own, because a whole-document entry may come after the ranges it makes
    // redundant.
    std::set<const Document*> whole;
    for (const auto& [document, range] : entries) {
        if (range == Range::NULL_RANGE) {
            whole.insert(document.get());
        }
    }
    std::set<const Document*> kept;
    for (auto it = entries.begin(); it != entries.end();) {
        const Document* document = it->first.get();
        // The insert is reached for whole-document entries only and fails from the second one on.
        // The entries A(5, 3), A whole, B(0, 4), A whole shrink to A whole, B(0, 4). Ranges of a
        // document without a whole entry all stay, even equal ones.
        const bool drop = whole.count(document) != 0 &&
                          (it->second != Range::NULL_RANGE || !kept.insert(document).second);
        it = drop ? entries.erase(it) : std::next(it);
    }
}

PassageOrder::Order createSortOrder(const FilterData::LeftItems& leftItems,
                                    const FilterData::Codes& codes,
                                    const std::shared_ptr<Project>& project)
{
    std::list<std::shared_ptr<Memoable>> left;
    for (const auto& item : leftItems) {
        if (auto locked = item.lock()) {
            left.push_back(std::move(locked));
        }
    }
    std::list<std::shared_ptr<Code>> lockedCodes;
    for (const auto& code : codes) {
        if (auto locked = code.lock()) {
            lockedCodes.push_back(std::move(locked));
        }
    }
    PassageOrder::Order order = PassageOrder::createDisplayOrder(left, lockedCodes, project);
    // The result runs opposite to createDisplayOrder, so an order built in another way has to be
    // reversed too before it gives the same sequence.
    order.reverse();
    return order;
}

Hits findHits(const std::list<std::shared_ptr<Memoable>>& filterItems,
              const std::shared_ptr<Project>& project, const std::wstring& term, int mode,
              const std::function<void()>& between)
{
    Hits hits;
    if (filterItems.empty()) {
        for (const auto& document : collectProjectDocumentsToSearch(project)) {
            auto found = document->find(term, mode);
            if (!found.empty()) {
                hits.emplace_back(document, std::move(found));
            }
            // Called after each searched document, with or without hits, so a caller gets its turn
            // during a long fruitless search too. An empty function is allowed.
            if (between) {
                between();
            }
        }
        return hits;
    }
    for (const auto& [document, range] : collectDocumentRangesToSearch(filterItems, project)) {
        if (!document) {
            continue;
        }
        // Added even when nothing was found, unlike in the project search above, so users of the
        // hits must expect empty lists. A document can also appear several times here, once for
        // each of its ranges.
        hits.emplace_back(document, range == Range::NULL_RANGE ? document->find(term, mode)
                                                               : document->find(term, range, mode));
        if (between) {
            between();
        }
    }
    return hits;
}

std::list<std::shared_ptr<DocRange>> toPassages(const Hits& hits)
{
    // Flattens the hits in their given order; sorting, widening and the removal of overlaps are
    // left to forEachResult.
    std::list<std::shared_ptr<DocRange>> passages;
    for (const auto& [document, ranges] : hits) {
        for (const Range& range : ranges) {
            passages.push_back(std::make_shared<DocRange>(document, range));
        }
    }
    return passages;
}

Range widen(const Document& document, const Range& hit, SearchFilterResultMode unit, int wordRange)
{
    // `wordRange` matters for the word count alone, and a unit not listed returns the hit
    // unchanged. Handover bypasses this function for word counts and uses its stepper instead.
    switch (unit) {
    case SearchFilterResultMode::WORD_COUNT:
        return document.getRangeByWords(hit, wordRange);
    case SearchFilterResultMode::PARAGRAPH:
        return document.getRangeByParagraphBounding(hit);
    default:
        return hit;
    }
}

namespace {

/// One passage to hand over: its document, its sort key and its range.
struct KeyedHit {
    PassageOrder::PassageIndex key;
    // Not owned: the shared pointer it points to has to outlive this entry.
    const std::shared_ptr<Document>* document;
    Range range;
};

bool keyBefore(const KeyedHit& a, const KeyedHit& b)
{
    return a.key < b.key;
}

/// The stable sort of the hits by key. The hits come in runs of one document each, mostly in
/// position order already: the runs are ordered by their document's place and only runs that
/// share one are sorted by position among each other.
void sortHits(std::vector<KeyedHit>& hits)
{
    struct Run {
        PassageOrder::PassageIndex key;
        std::size_t begin;
        std::size_t end;
    };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        // Runs are told apart by the address of the shared pointer, not by the document, so one
        // document can own several runs. They meet again in the grouping by place below.
        if (runs.empty() || hits[i].document != hits[runs.back().begin].document) {
            runs.push_back({hits[i].key, i, i + 1});
        } else {
            runs.back().end = i + 1;
        }
    }
    // Leaves the position out on purpose: it orders whole runs. Stability keeps runs of equal
    // place in their input order.
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        return a.key.itemIndex != b.key.itemIndex ? a.key.itemIndex < b.key.itemIndex
                                                  : a.key.subIndex < b.key.subIndex;
    });
    std::vector<KeyedHit> sorted;
    sorted.reserve(hits.size());
    for (std::size_t r = 0; r < runs.size();) {
        // Finds the end of the group of runs that share a place. Runs with the places 2, 0, 2 are
        // now ordered 0, 2, 2, so the first forms a group alone and the other two are joined and
        // sorted together by position.
        std::size_t last = r + 1;
        while (last < runs.size() && runs[last].key.itemIndex == runs[r].key.itemIndex &&
               runs[last].key.subIndex == runs[r].key.subIndex) {
            ++last;
        }
        const std::size_t from = sorted.size();
        for (std::size_t k = r; k < last; ++k) {
            sorted.insert(sorted.end(), hits.begin() + static_cast<std::ptrdiff_t>(runs[k].begin),
                          hits.begin() + static_cast<std::ptrdiff_t>(runs[k].end));
        }
        // Testing first costs one linear pass and spares the sort, with its extra memory, when the
        // group is in order already.
        if (!std::is_sorted(sorted.begin() + static_cast<std::ptrdiff_t>(from), sorted.end(),
                            keyBefore)) {
            std::stable_sort(sorted.begin() + static_cast<std::ptrdiff_t>(from), sorted.end(),
                             keyBefore);
        }
        r = last;
    }
    hits.swap(sorted);
}

/// Widens hits taken in their sorted order and hands each over, without what the ranges handed
/// over just before it in the same document cover already.
class Handover {
public:
    Handover(SearchFilterResultMode unit, int wordRange,
             const std::function<void(const std::shared_ptr<Document>&, Range)>& add)
        : m_unit(unit), m_wordRange(wordRange), m_add(add)
    {
    }

    void take(const std::shared_ptr<Document>& document, const Range& hit)
    {
        const Range range = widened(*document, hit);
        const int start = range.getStart();
        const int end = range.getEnd();
        // The first range in a document, or one apart from the covered stretch, is handed over
        // complete and replaces that stretch; what was covered earlier is forgotten. A range that
        // merely touches it, starting exactly at the covered end, goes on to the trimming below
        // and extends it.
        if (m_coveredDocument != document.get() || start > m_coveredEnd || end < m_coveredStart) {
            m_add(document, range);
            m_coveredDocument = document.get();
            m_coveredStart = start;
            m_coveredEnd = end;
            return;
        }
        // Just the uncovered ends are handed over. With 10 to 20 covered, a range from 8 to 25
        // gives Range(8, 2) and Range(20, 5) and leaves 8 to 25 covered, while one from 12 to 18
        // gives nothing.
        if (start < m_coveredStart) {
            m_add(document, Range(start, m_coveredStart - start));
            m_coveredStart = start;
        }
        if (end > m_coveredEnd) {
            m_add(document, Range(m_coveredEnd, end - m_coveredEnd));
            m_coveredEnd = end;
        }
    }

private:
    Range widened(const Document& document, const Range& hit)
    {
        if (m_unit != SearchFilterResultMode::WORD_COUNT) {
            return widen(document, hit, m_unit, m_wordRange);
        }
        // The stepper is created on the first word-count hit and then reused: hits in the same
        // document continue with it as it is, and a change of document points it at the new one.
        // Other units never create it.
        if (m_stepping != &document) {
            if (m_steps) {
                m_steps->setDocument(document);
            } else {
                m_steps = std::make_unique<DocumentWordSteps>(document);
            }
            m_stepping = &document;
        }
        return m_steps->getRangeByWords(hit, m_wordRange);
    }

    SearchFilterResultMode m_unit;
    int m_wordRange;
    // Held by reference, so the function given to the constructor has to outlive this object.
    const std::function<void(const std::shared_ptr<Document>&, Range)>& m_add;
    const Document* m_coveredDocument = nullptr;
    int m_coveredStart = 0;
    int m_coveredEnd = 0;
    std::unique_ptr<DocumentWordSteps> m_steps;
    const Document* m_stepping = nullptr;
};

/// Hands the sorted hits over one by one; false when `proceed` stopped it.
bool handOver(const std::vector<KeyedHit>& hits, const std::function<bool()>& proceed,
              Handover& handover)
{
    for (const KeyedHit& hit : hits) {
        // Asked before each hit, the first included; an empty function means that nothing stops
        // the handover.
        if (proceed && !proceed()) {
            return false;
        }
        handover.take(*hit.document, hit.range);
    }
    return true;
}

// The position is ignored: two runs with an equal place have to be merged even though their first
// hits differ.
bool sameItem(const PassageOrder::PassageIndex& a, const PassageOrder::PassageIndex& b)
{
    return a.itemIndex == b.itemIndex && a.subIndex == b.subIndex;
}

}  // namespace

void forEachResult(std::list<std::shared_ptr<DocRange>> passages,
                   const PassageOrder::Order& sortOrder, SearchFilterResultMode unit, int wordRange,
                   const std::function<bool()>& proceed,
                   const std::function<void(const std::shared_ptr<Document>&, Range)>& add)
{
    // Each document's place in the order is looked up once, not once per passage.
    const PassageOrder order(sortOrder);
    std::vector<KeyedHit> keyed;
    keyed.reserve(passages.size());
    const Document* lastDocument = nullptr;
    PassageOrder::PassageIndex documentKey;
    for (const std::shared_ptr<DocRange>& passage : passages) {
        const std::shared_ptr<Document>& document = passage->getDocument();
        // The test for an empty vector forces the lookup for the first passage, whatever its
        // document pointer is.
        if (document.get() != lastDocument || keyed.empty()) {
            documentKey = order.getPassageIndex(passage);
            lastDocument = document.get();
        }
        // Within one document the keys differ in position alone, so the looked-up key is copied
        // and given the start of this passage.
        PassageOrder::PassageIndex key = documentKey;
        key.position = passage->getStart();
        keyed.push_back({key, &document, passage->getRange()});
    }
    sortHits(keyed);
    Handover handover(unit, wordRange, add);
    handOver(keyed, proceed, handover);
}

namespace {

/// Hands the hits over a run of one document's hits at a time; where `HitsType` is not const,
/// each run's list is emptied once all of it is handed over.
template <class HitsType>
void handOverRuns(HitsType& hits, const PassageOrder::Order& sortOrder, SearchFilterResultMode unit,
                  int wordRange, const std::function<bool()>& proceed,
                  const std::function<void(const std::shared_ptr<Document>&, Range)>& add)
{
    // The order of `sortHits`, without copying every hit: each document's hits are a run, in
    // position order as a rule. The runs are ordered by their document's place, and only where
    // runs share one place (or a run is out of order) are their hits copied and sorted by
    // position, so that a common word's hundreds of thousands of hits are handed over straight
    // from the lists.
    constexpr bool releasing = !std::is_const_v<HitsType>;
    using Ranges = std::conditional_t<releasing, std::list<Range>, const std::list<Range>>;
    struct Run {
        PassageOrder::PassageIndex key;
        const std::shared_ptr<Document>* document;
        // Points into the caller's hits, so emptying it later empties the caller's list.
        Ranges* ranges;
    };
    const PassageOrder order(sortOrder);
    std::vector<Run> runs;
    for (auto& [document, ranges] : hits) {
        // An empty list has no front() to build a key from.
        if (!ranges.empty()) {
            // A temporary passage for the first hit is enough to find the place, which is all the
            // runs are ordered by; its position is replaced for each hit where positions are
            // compared.
            runs.push_back(
                {order.getPassageIndex(std::make_shared<DocRange>(document, ranges.front())),
                 &document, &ranges});
        }
    }
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        return a.key.itemIndex != b.key.itemIndex ? a.key.itemIndex < b.key.itemIndex
                                                  : a.key.subIndex < b.key.subIndex;
    });
    // One object serves all runs, so its covered stretch and word stepper carry over from run to
    // run.
    Handover handover(unit, wordRange, add);
    std::vector<KeyedHit> group;
    for (std::size_t r = 0; r < runs.size();) {
        std::size_t last = r + 1;
        while (last < runs.size() && sameItem(runs[last].key, runs[r].key)) {
            ++last;
        }
        const Run& run = runs[r];
        // Equal starts count as sorted. A second run at the same place rules the short way out
        // even if both lists are sorted, because their hits may interleave: starts 5, 40 and 10,
        // 20 have to come out as 5, 10, 20, 40.
        const bool straight =
            last == r + 1 && std::is_sorted(run.ranges->begin(), run.ranges->end(),
                                            [](const Range& a, const Range& b) {
                                                return a.getStart() < b.getStart();
                                            });
        if (straight) {
            for (const Range& range : *run.ranges) {
                if (proceed && !proceed()) {
                    return;
                }
                handover.take(*run.document, range);
            }
        } else {
            // Clearing keeps the capacity, so later groups reuse the memory of earlier ones.
            group.clear();
            for (std::size_t k = r; k < last; ++k) {
                for (const Range& range : *runs[k].ranges) {
                    PassageOrder::PassageIndex key = runs[k].key;
                    // The run's key still has the position of its first hit, which would make all
                    // hits of the run compare equal.
                    key.position = range.getStart();
                    group.push_back({key, runs[k].document, range});
                }
            }
            if (!std::is_sorted(group.begin(), group.end(), keyBefore)) {
                std::stable_sort(group.begin(), group.end(), keyBefore);
            }
            if (!handOver(group, proceed, handover)) {
                return;
            }
        }
        // Comes after the last hit of the group, since the loops above read from these lists. When
        // `proceed` stops the handover, the function returns before this point: the current and
        // later lists keep their hits, while those of earlier groups are already empty.
        if constexpr (releasing) {
            for (std::size_t k = r; k < last; ++k) {
                runs[k].ranges->clear();
            }
        }
        r = last;
    }
}

}  // namespace

void forEachResult(const Hits& hits, const PassageOrder::Order& sortOrder,
                   SearchFilterResultMode unit, int wordRange, const std::function<bool()>& proceed,
                   const std::function<void(const std::shared_ptr<Document>&, Range)>& add)
{
    // `hits` is const here, so the template is instantiated for a const type and leaves the lists
    // untouched.
    handOverRuns(hits, sortOrder, unit, wordRange, proceed, add);
}

void forEachResultReleasing(Hits& hits, const PassageOrder::Order& sortOrder,
                            SearchFilterResultMode unit, int wordRange,
                            const std::function<bool()>& proceed,
                            const std::function<void(const std::shared_ptr<Document>&, Range)>& add)
{
    // The same call with a non-const type selects the releasing variant. After a complete pass the
    // documents are still listed but their ranges are gone, so countHits has to be called
    // beforehand.
    handOverRuns(hits, sortOrder, unit, wordRange, proceed, add);
}

int countHits(const Hits& hits)
{
    // Counts hits as found, before widening and trimming, so the number need not match the results
    // handed over; a hit found through two overlapping ranges counts twice.
    std::size_t count = 0;
    for (const auto& [document, ranges] : hits) {
        count += ranges.size();
    }
    return static_cast<int>(count);
}

}  // namespace SearchCollection
