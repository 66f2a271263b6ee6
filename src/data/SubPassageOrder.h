#pragma once

#include "utils/Range.h"

#include <list>
#include <memory>
#include <unordered_map>
#include <utility>

class Code;
class DataItem;
class Memoable;
class Passage;
class Project;

/// The display order of passages in result lists: by the place of the item a passage belongs to
/// in a display order of project items (its text, or the owner of the memo it lies in), then by
/// a sub-index (memos of an owner before the owner's text, memos of comments after it), then by
/// position. Items missing from the order have place -1 and come first. Places are looked up in
/// a map built once, so a comparison costs the same however many items the project holds. Main
/// thread only; the order keeps its items alive.
class PassageOrder {
public:
    /// The sort key of a passage; compared field by field as signed integers.
    struct PassageIndex {
        int itemIndex = 0;
        int subIndex = 0;
        int position = 0;

        bool operator<(const PassageIndex& other) const
        {
            if (itemIndex != other.itemIndex) {
                return itemIndex < other.itemIndex;
            }
            if (subIndex != other.subIndex) {
                return subIndex < other.subIndex;
            }
            return position < other.position;
        }
        bool operator==(const PassageIndex& other) const = default;
    };

    using Order = std::list<std::shared_ptr<DataItem>>;

    /// The display order of a result list: `leftItems` (groups after their members, an AI
    /// dialog after its quoted passage and dialog text), the project's other texts, AI dialogs
    /// and groups, then `codes` before the project's other codes, the two memo pseudo-codes
    /// (AI memos first) and last the texts of the project's AI meta information. Each item is
    /// placed once.
    static Order createDisplayOrder(const std::list<std::shared_ptr<Memoable>>& leftItems,
                                    const std::list<std::shared_ptr<Code>>& codes,
                                    const std::shared_ptr<Project>& project);

    explicit PassageOrder(const Order& order);
    virtual ~PassageOrder() = default;

    /// The zero-based place of `item` in the order; -1 when it is not there.
    int getIndex(const std::shared_ptr<DataItem>& item) const { return placeOf(item.get()); }
    virtual PassageIndex getPassageIndex(const std::shared_ptr<Passage>& passage) const;
    bool operator()(const std::shared_ptr<Passage>& a, const std::shared_ptr<Passage>& b) const;

protected:
    int placeOf(const DataItem* item) const;

private:
    /// The order and the places of its items, shared by the copies: sorting algorithms copy
    /// their comparison at every level of recursion.
    struct Places {
        Order order;
        std::unordered_map<const DataItem*, int> index;
    };
    std::shared_ptr<const Places> m_places;
};

/// `PassageOrder` for (range, passage) pairs: the position is the start of the pair's range.
class SubPassageOrder : public PassageOrder {
public:
    using PassageOrder::getPassageIndex;
    using PassageOrder::PassageOrder;

    virtual PassageIndex
    getPassageIndex(const std::pair<Range, std::shared_ptr<Passage>>& subPassage) const;
    bool operator()(const std::pair<Range, std::shared_ptr<Passage>>& a,
                    const std::pair<Range, std::shared_ptr<Passage>>& b) const;
};
