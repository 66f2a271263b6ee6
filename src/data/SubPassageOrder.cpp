/*
 * Builds the order in which a project's items are shown and sorts passages by it.
 * `createDisplayOrder` feeds a builder that keeps the first placing of each item, so the sequence
 * of its loops decides who comes first. The `PassageOrder` constructor turns such an order into a
 * lookup from item to place, and `getPassageIndex` combines that place with a middle number and a
 * text position into the key that both comparison operators use. `SubPassageOrder` swaps in the
 * start of a part of the passage.
 */
#include "data/SubPassageOrder.h"

#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/Code.h"
#include "data/Comment.h"
#include "data/Document.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/MetaInfoRegistry.h"
#include "data/Passage.h"
#include "data/Project.h"
#include "data/Text.h"

#include <set>

namespace {

bool hasTypeBit(const DataItem& item, DataItemType type)
{
    return (item.getTagSet() & static_cast<std::uint64_t>(type)) != 0;
}

/// The order being built and the items placed in it (keyed by shared ownership).
class DisplayOrderBuilder {
public:
    void place(const std::shared_ptr<DataItem>& item)
    {
        // Null and repeated items are ignored, so callers need not check for either. The set
        // compares ownership, not addresses, so one item counts as the same through whichever base
        // pointer it arrives.
        if (item && m_placed.insert(item).second) {
            m_order.push_back(item);
        }
    }

    void visit(const std::shared_ptr<Memoable>& item)
    {
        if (!item || m_placed.count(item) != 0) {
            return;
        }
        // The dialog's two texts go ahead of the dialog itself, just as a group below follows its
        // members.
        if (const auto dialog = std::dynamic_pointer_cast<AIDialog>(item)) {
            place(dialog->getOriginal());
            place(dialog->getDialogText());
            place(dialog);
        } else if (const auto group = std::dynamic_pointer_cast<Group>(item)) {
            for (const auto& member : group->getMember()) {
                // A member that has expired or is not a `Memoable` becomes null here, and `visit`
                // returns at once.
                visit(std::dynamic_pointer_cast<Memoable>(member.lock()));
            }
            place(group);
        } else if (const auto text = std::dynamic_pointer_cast<Text>(item)) {
            place(text);
        }
    }

    void placeCode(const std::shared_ptr<Code>& code, const Project& project)
    {
        // Held back because the first placing counts: these two codes get their places after all
        // others, even when they occur in the lists of codes.
        if (code && code != project.getAIMemoCode() && code != project.getMemoCode()) {
            place(code);
        }
    }

    PassageOrder::Order take() { return std::move(m_order); }

private:
    PassageOrder::Order m_order;
    std::set<std::shared_ptr<DataItem>, std::owner_less<std::shared_ptr<DataItem>>> m_placed;
};

}  // namespace

PassageOrder::Order
PassageOrder::createDisplayOrder(const std::list<std::shared_ptr<Memoable>>& leftItems,
                                 const std::list<std::shared_ptr<Code>>& codes,
                                 const std::shared_ptr<Project>& project)
{
    DisplayOrderBuilder builder;
    for (const auto& item : leftItems) {
        builder.visit(item);
    }
    // Without a project only the left items are ordered; `codes` is not used then.
    if (!project) {
        return builder.take();
    }
    for (const auto& text : DocumentRegistry::getAllTexts(project)) {
        builder.visit(text);
    }
    for (const auto& dialog : AIDialogRegistry::getAllItems(project)) {
        builder.visit(dialog);
    }
    for (const auto& group : GroupRegistry::getAllGroups(project)) {
        // Places just the group and does not walk its members, unlike a group that `visit` meets
        // among the left items.
        builder.place(group);
    }
    // The given codes set the order; the project's own list then adds those not yet placed.
    for (const auto& code : codes) {
        builder.placeCode(code, *project);
    }
    for (const auto& code : project->getCodes()) {
        builder.placeCode(code, *project);
    }
    builder.place(project->getAIMemoCode());
    builder.place(project->getMemoCode());
    for (const auto& info : MetaInfoRegistry::getAllItems(project)) {
        if (const auto ai = std::dynamic_pointer_cast<AIMetaInfo>(info)) {
            builder.place(ai->getSystemPromptText());
        }
    }
    return builder.take();
}

PassageOrder::PassageOrder(const Order& order)
{
    auto places = std::make_shared<Places>();
    // The index is keyed by raw pointers, so the copied order also keeps the items alive while
    // their addresses serve as keys.
    places->order = order;
    int place = 0;
    for (const auto& item : places->order) {
        // A repeated item keeps its first place, but the counter still advances: A, B, A, C gives
        // A 0, B 1 and C 3.
        places->index.emplace(item.get(), place++);
    }
    m_places = std::move(places);
}

int PassageOrder::placeOf(const DataItem* item) const
{
    const auto it = m_places->index.find(item);
    // -1 marks an item that is not part of the order.
    return it == m_places->index.end() ? -1 : it->second;
}

PassageOrder::PassageIndex
PassageOrder::getPassageIndex(const std::shared_ptr<Passage>& passage) const
{
    const Document* document = passage->getDocument().get();
    const int position = passage->getStart();
    if (document == nullptr) {
        return {-1, 0, position};
    }
    if (hasTypeBit(*document, DataItemType::TEXT)) {
        // The middle number separates what shares a place: memos of the text have 0 or less, its
        // own passages 1 and comments on it 2. A passage at 20 in the text at place 4 gets {4, 1,
        // 20}.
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
        // The memo with index 2 gives -2; a negative index counts as 0.
        return -std::max(index, 0);
    };
    if (hasTypeBit(*owner, DataItemType::COMMENT)) {
        const auto* comment = dynamic_cast<const Comment*>(owner.get());
        const Document* commented = comment != nullptr ? comment->getDocument().get() : nullptr;
        if (commented == nullptr || hasTypeBit(*commented, DataItemType::MEMO)) {
            return {0, 0, position};
        }
        // A comment goes by the document it is attached to, but `position` is still the start
        // within the comment's own memo.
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
    // The length is not part of the key, so two passages of one document with the same start are
    // equivalent in this order.
    return getPassageIndex(a) < getPassageIndex(b);
}

PassageOrder::PassageIndex
SubPassageOrder::getPassageIndex(const std::pair<Range, std::shared_ptr<Passage>>& subPassage) const
{
    PassageIndex key = PassageOrder::getPassageIndex(subPassage.second);
    // Tells parts of one passage apart: for a passage at 20, parts starting at 20 and 26 get the
    // positions 20 and 26.
    key.position = subPassage.first.getStart();
    return key;
}

bool SubPassageOrder::operator()(const std::pair<Range, std::shared_ptr<Passage>>& a,
                                 const std::pair<Range, std::shared_ptr<Passage>>& b) const
{
    return getPassageIndex(a) < getPassageIndex(b);
}
