#pragma once

#include "utils/Range.h"

#include <list>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <utility>

class DataItem;
class Passage;

/// The output order of passages in filtered result lists: by the place of the item a passage
/// belongs to in a display order (its text, or the owner of the memo it lies in), then by a
/// sub-index (memos of an owner before the owner's text, memos of comments after it), then by
/// position. Items missing from the order have place -1 and come first.
class PassageOrder {
public:
    /// (place, sub-index, position).
    using Key = std::tuple<int, int, int>;

    explicit PassageOrder(const std::list<std::shared_ptr<DataItem>>& order);
    virtual ~PassageOrder() = default;

    virtual Key getPassageIndex(const std::shared_ptr<Passage>& passage) const;
    bool operator()(const std::shared_ptr<Passage>& a, const std::shared_ptr<Passage>& b) const;

protected:
    int placeOf(const DataItem* item) const;

private:
    std::unordered_map<const DataItem*, int> m_places;
};

/// `PassageOrder` for (range, passage) pairs: the position is the start of the pair's range.
class SubPassageOrder : public PassageOrder {
public:
    using PassageOrder::getPassageIndex;
    using PassageOrder::PassageOrder;

    Key getPassageIndex(const std::pair<Range, std::shared_ptr<Passage>>& subPassage) const;
    bool operator()(const std::pair<Range, std::shared_ptr<Passage>>& a,
                    const std::pair<Range, std::shared_ptr<Passage>>& b) const;
};
