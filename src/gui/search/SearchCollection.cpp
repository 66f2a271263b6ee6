#include "gui/search/SearchCollection.h"

#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocRange.h"
#include "data/Document.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/Memo.h"
#include "data/MetaInfoRegistry.h"
#include "data/PassageRegistry.h"
#include "data/PassageType.h"
#include "data/Project.h"
#include "data/Text.h"
#include "data/TypeFilter.h"

#include <algorithm>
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
              const std::shared_ptr<Project>& project, const std::wstring& term, int mode)
{
    Hits hits;
    if (filterItems.empty()) {
        for (const auto& document : collectProjectDocumentsToSearch(project)) {
            auto found = document->find(term, mode);
            if (!found.empty()) {
                hits.emplace_back(document, std::move(found));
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

void forEachResult(std::list<std::shared_ptr<DocRange>> passages,
                   const PassageOrder::Order& sortOrder, SearchFilterResultMode unit, int wordRange,
                   const std::function<bool()>& proceed,
                   const std::function<void(const std::shared_ptr<Document>&, Range)>& add)
{
    // Each passage's place in the order is looked up once, not once per comparison.
    const PassageOrder order(sortOrder);
    std::vector<std::pair<PassageOrder::PassageIndex, std::shared_ptr<DocRange>>> keyed;
    keyed.reserve(passages.size());
    for (std::shared_ptr<DocRange>& passage : passages) {
        PassageOrder::PassageIndex key = order.getPassageIndex(passage);
        keyed.emplace_back(key, std::move(passage));
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, passage] : keyed) {
        if (proceed && !proceed()) {
            return;
        }
        const auto& document = passage->getDocument();
        add(document, widen(*document, passage->getRange(), unit, wordRange));
    }
}

}  // namespace SearchCollection
