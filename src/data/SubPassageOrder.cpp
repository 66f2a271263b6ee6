#include "data/SubPassageOrder.h"

#include "data/Comment.h"
#include "data/Document.h"
#include "data/Memo.h"
#include "data/Passage.h"

namespace {

bool hasTypeBit(const DataItem& item, DataItemType type)
{
    return (item.getTagSet() & static_cast<std::uint64_t>(type)) != 0;
}

}  // namespace

PassageOrder::PassageOrder(const std::list<std::shared_ptr<DataItem>>& order)
{
    int place = 0;
    for (const auto& item : order) {
        m_places.emplace(item.get(), place++);
    }
}

int PassageOrder::placeOf(const DataItem* item) const
{
    const auto it = m_places.find(item);
    return it == m_places.end() ? -1 : it->second;
}

PassageOrder::Key PassageOrder::getPassageIndex(const std::shared_ptr<Passage>& passage) const
{
    const Document* document = passage->getDocument().get();
    const int position = passage->getStart();
    if (document == nullptr) {
        return {-1, 0, position};
    }
    if (hasTypeBit(*document, DataItemType::TEXT)) {
        return {placeOf(document), 1, position};
    }
    const auto* memo = dynamic_cast<const Memo*>(document);
    if (memo == nullptr) {
        return {placeOf(document), 0, position};
    }
    const auto owner = memo->getOwner().lock();
    if (!owner) {
        return {0, 0, position};
    }
    const auto memoIndex = [&] {
        const int index =
            owner->indexOfMemo(std::dynamic_pointer_cast<Memo>(passage->getDocument()));
        return -std::max(index, 0);
    };
    if (hasTypeBit(*owner, DataItemType::COMMENT)) {
        const auto* comment = dynamic_cast<const Comment*>(owner.get());
        const Document* commented = comment != nullptr ? comment->getDocument().get() : nullptr;
        if (commented == nullptr || hasTypeBit(*commented, DataItemType::MEMO)) {
            return {0, 0, position};
        }
        return {placeOf(commented), 2, position};
    }
    if (hasTypeBit(*owner, DataItemType::TEXT) || hasTypeBit(*owner, DataItemType::CODE) ||
        hasTypeBit(*owner, DataItemType::GROUP) || hasTypeBit(*owner, DataItemType::AI_DIALOG)) {
        return {placeOf(owner.get()), memoIndex(), position};
    }
    return {0, memoIndex(), position};
}

bool PassageOrder::operator()(const std::shared_ptr<Passage>& a,
                              const std::shared_ptr<Passage>& b) const
{
    return getPassageIndex(a) < getPassageIndex(b);
}

SubPassageOrder::Key
SubPassageOrder::getPassageIndex(const std::pair<Range, std::shared_ptr<Passage>>& subPassage) const
{
    Key key = PassageOrder::getPassageIndex(subPassage.second);
    std::get<2>(key) = subPassage.first.getStart();
    return key;
}

bool SubPassageOrder::operator()(const std::pair<Range, std::shared_ptr<Passage>>& a,
                                 const std::pair<Range, std::shared_ptr<Passage>>& b) const
{
    return getPassageIndex(a) < getPassageIndex(b);
}
