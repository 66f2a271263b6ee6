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
#include <vector>

namespace SearchCollection {

namespace {

bool hasType(const DataItem& item, DataItemType type)
{
    return (item.getTagSet() & static_cast<std::uint64_t>(type)) != 0;
}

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
            add(group);
            for (const auto& member : group->getMember()) {
                add(std::dynamic_pointer_cast<AIDialog>(member.lock()));
            }
        } else if (const auto dialog = std::dynamic_pointer_cast<AIDialog>(item)) {
            add(dialog->getOriginal());
            add(dialog->getDialogText());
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
                entries.emplace_back(coding->getDocument(), coding->getRange());
            }
        } else if (item->getTagValue() == DataItemType::ALL_MEMO_CODE && project) {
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
        for (const auto& memo : item->getMemos(memosAndImpulses())) {
            addWhole(entries, memo);
        }
    }
    removeEntriesInsideWholeDocuments(entries);
    return entries;
}

void removeEntriesInsideWholeDocuments(Entries& entries)
{
    std::set<const Document*> whole;
    for (const auto& [document, range] : entries) {
        if (range == Range::NULL_RANGE) {
            whole.insert(document.get());
        }
    }
    std::set<const Document*> kept;
    for (auto it = entries.begin(); it != entries.end();) {
        const Document* document = it->first.get();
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
        if (runs.empty() || hits[i].document != hits[runs.back().begin].document) {
            runs.push_back({hits[i].key, i, i + 1});
        } else {
            runs.back().end = i + 1;
        }
    }
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        return a.key.itemIndex != b.key.itemIndex ? a.key.itemIndex < b.key.itemIndex
                                                  : a.key.subIndex < b.key.subIndex;
    });
    std::vector<KeyedHit> sorted;
    sorted.reserve(hits.size());
    for (std::size_t r = 0; r < runs.size();) {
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
        if (!std::is_sorted(sorted.begin() + static_cast<std::ptrdiff_t>(from), sorted.end(),
                            keyBefore)) {
            std::stable_sort(sorted.begin() + static_cast<std::ptrdiff_t>(from), sorted.end(),
                             keyBefore);
        }
        r = last;
    }
    hits.swap(sorted);
}

/// Widens the sorted hits and hands each over, without what the ranges handed over just before
/// it in the same document cover already.
void handOver(const std::vector<KeyedHit>& hits, SearchFilterResultMode unit, int wordRange,
              const std::function<bool()>& proceed,
              const std::function<void(const std::shared_ptr<Document>&, Range)>& add)
{
    const Document* coveredDocument = nullptr;
    int coveredStart = 0;
    int coveredEnd = 0;
    std::unique_ptr<DocumentWordSteps> steps;
    const Document* stepping = nullptr;
    for (const KeyedHit& hit : hits) {
        if (proceed && !proceed()) {
            return;
        }
        const std::shared_ptr<Document>& document = *hit.document;
        Range range;
        if (unit == SearchFilterResultMode::WORD_COUNT) {
            if (stepping != document.get()) {
                if (steps) {
                    steps->setDocument(*document);
                } else {
                    steps = std::make_unique<DocumentWordSteps>(*document);
                }
                stepping = document.get();
            }
            range = steps->getRangeByWords(hit.range, wordRange);
        } else {
            range = widen(*document, hit.range, unit, wordRange);
        }
        const int start = range.getStart();
        const int end = range.getEnd();
        if (coveredDocument != document.get() || start > coveredEnd || end < coveredStart) {
            add(document, range);
            coveredDocument = document.get();
            coveredStart = start;
            coveredEnd = end;
            continue;
        }
        if (start < coveredStart) {
            add(document, Range(start, coveredStart - start));
            coveredStart = start;
        }
        if (end > coveredEnd) {
            add(document, Range(coveredEnd, end - coveredEnd));
            coveredEnd = end;
        }
    }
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
        if (document.get() != lastDocument || keyed.empty()) {
            documentKey = order.getPassageIndex(passage);
            lastDocument = document.get();
        }
        PassageOrder::PassageIndex key = documentKey;
        key.position = passage->getStart();
        keyed.push_back({key, &document, passage->getRange()});
    }
    sortHits(keyed);
    handOver(keyed, unit, wordRange, proceed, add);
}

void forEachResult(const Hits& hits, const PassageOrder::Order& sortOrder,
                   SearchFilterResultMode unit, int wordRange, const std::function<bool()>& proceed,
                   const std::function<void(const std::shared_ptr<Document>&, Range)>& add)
{
    const PassageOrder order(sortOrder);
    std::vector<KeyedHit> keyed;
    keyed.reserve(static_cast<std::size_t>(countHits(hits)));
    for (const auto& [document, ranges] : hits) {
        if (ranges.empty()) {
            continue;
        }
        const PassageOrder::PassageIndex documentKey =
            order.getPassageIndex(std::make_shared<DocRange>(document, ranges.front()));
        for (const Range& range : ranges) {
            PassageOrder::PassageIndex key = documentKey;
            key.position = range.getStart();
            keyed.push_back({key, &document, range});
        }
    }
    sortHits(keyed);
    handOver(keyed, unit, wordRange, proceed, add);
}

int countHits(const Hits& hits)
{
    std::size_t count = 0;
    for (const auto& [document, ranges] : hits) {
        count += ranges.size();
    }
    return static_cast<int>(count);
}

}  // namespace SearchCollection
