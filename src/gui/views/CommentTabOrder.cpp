/*
 * Keeps the order of the comment tabs and the current selection when the list of memos changes.
 * `update` merges or replaces the order by the mode's rule, works out which entry is wanted and
 * passes it to `select`, which alone sets a new selection. The returned bool speaks of the
 * selection only: the order may have changed although it is false. Memos are held weakly, so each
 * comparison locks them first.
 */
#include "gui/views/CommentTabOrder.h"

#include "data/DataItemType.h"
#include "data/Memo.h"
#include "data/Memoable.h"

#include <algorithm>

namespace {

// Compares the living memos; two expired entries are not the same, and an expired one matches
// nothing.
bool sameMemo(const std::weak_ptr<Memo>& a, const std::weak_ptr<Memo>& b)
{
    const auto locked = a.lock();
    return locked != nullptr && locked == b.lock();
}

}  // namespace

bool CommentTabOrder::isImpulse(const Memo& memo)
{
    return memo.getTagValue() == DataItemType::AI_IMPULS;
}

std::shared_ptr<Memoable> CommentTabOrder::ownerOf(const std::weak_ptr<Memo>& memo)
{
    const auto locked = memo.lock();
    return locked != nullptr ? locked->getOwner().lock() : nullptr;
}

bool CommentTabOrder::contains(const Memos& list, const std::weak_ptr<Memo>& memo)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& entry) { return sameMemo(entry, memo); });
}

// The addresses serve as keys and are not dereferenced. A set is a snapshot for one update and
// must not be kept, since a later memo could reuse the address of a dead one.
CommentTabOrder::MemoSet CommentTabOrder::liveMembers(const Memos& list)
{
    MemoSet members;
    members.reserve(list.size());
    for (const auto& entry : list) {
        if (const auto locked = entry.lock()) {
            members.insert(locked.get());
        }
    }
    return members;
}

bool CommentTabOrder::contains(const MemoSet& members, const std::weak_ptr<Memo>& memo)
{
    const auto locked = memo.lock();
    return locked != nullptr && members.count(locked.get()) != 0;
}

void CommentTabOrder::setMode(Mode mode)
{
    if (mode == m_mode) {
        return;
    }
    m_mode = mode;
    m_order.clear();
    m_selection.reset();
    m_lastSelectedImpulse = false;
}

// The mode and the kind noted last stay, so the single owner rule can still prefer that kind when
// the next list comes.
void CommentTabOrder::clear()
{
    m_order.clear();
    m_selection.reset();
}

bool CommentTabOrder::update(const Memos& list)
{
    return m_mode == Mode::SINGLE_OWNER ? updateSingleOwner(list) : updateMultiOwner(list);
}

bool CommentTabOrder::updateSingleOwner(const Memos& list)
{
    // Noted before the order is replaced. If the selected memo has died meanwhile, the kind noted
    // earlier remains.
    if (const auto selected = m_selection.lock()) {
        m_lastSelectedImpulse = isImpulse(*selected);
    }
    std::weak_ptr<Memo> candidate;
    // A new entry counts as just added only if the owner is still the same; for another owner all
    // entries are new. With order A, B and list A, B, C of one owner, C becomes the candidate.
    if (!m_order.empty() && !list.empty() && ownerOf(m_order.front()) == ownerOf(list.front())) {
        for (const auto& entry : list) {
            if (!contains(m_order, entry)) {
                candidate = entry;
                break;
            }
        }
    }
    m_order = list;
    std::weak_ptr<Memo> wanted = candidate;
    if (wanted.expired()) {
        for (const auto& entry : m_order) {
            const auto locked = entry.lock();
            if (locked != nullptr && isImpulse(*locked) == m_lastSelectedImpulse) {
                wanted = entry;
                break;
            }
        }
    }
    if (wanted.expired() && !m_order.empty()) {
        wanted = m_order.front();
    }
    return select(wanted, false);
}

bool CommentTabOrder::updateMultiOwner(const Memos& list)
{
    // Taken before anything is inserted, so the owners are those of the old tabs. Expired entries
    // put a null in the set, hence the separate null test below.
    std::unordered_set<const Memoable*> shownOwners;
    for (const auto& entry : m_order) {
        shownOwners.insert(ownerOf(entry).get());
    }
    const MemoSet inOrder = liveMembers(m_order);
    Memos fresh;
    Memos joining;
    for (const auto& entry : list) {
        const auto owner = ownerOf(entry);
        if (entry.expired() || contains(inOrder, entry)) {
            continue;
        }
        if (owner == nullptr || shownOwners.count(owner.get()) == 0) {
            fresh.push_back(entry);
        } else {
            joining.push_back(entry);
        }
    }
    const std::weak_ptr<Memo> firstNew = fresh.empty() ? std::weak_ptr<Memo>() : fresh.front();
    m_order.insert(m_order.begin(), fresh.begin(), fresh.end());
    // A new memo of an owner that already has tabs goes right after that owner's last entry,
    // so that it can be reached.
    for (const auto& entry : joining) {
        const auto owner = ownerOf(entry);
        // The search runs backwards, and `base()` of the hit is the position right after it. With
        // A1, A2, B1 and a joining A3 it finds A2 and gives the place of B1: A1, A2, A3, B1.
        auto last = std::find_if(m_order.rbegin(), m_order.rend(),
                                 [&](const auto& shown) { return ownerOf(shown) == owner; });
        m_order.insert(last.base(), entry);
    }

    const MemoSet listed = liveMembers(list);
    if (m_order.size() == list.size() &&
        std::all_of(m_order.begin(), m_order.end(),
                    [&](const auto& e) { return contains(listed, e); })) {
        return select(!firstNew.expired() ? firstNew : m_order.front(), false);
    }

    bool selectionRemoved = false;
    // Only looked at without a new entry, which would win anyway. An expired selection does not
    // count as removed.
    if (firstNew.expired()) {
        selectionRemoved = !m_selection.expired() && !contains(listed, m_selection);
    }
    // The entry after the last removed one that has a follower takes a removed selection's
    // place while it stays; otherwise the last entry kept does.
    std::weak_ptr<Memo> follower;
    std::weak_ptr<Memo> lastKept;
    Memos kept;
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        const std::weak_ptr<Memo>& entry = m_order[i];
        if (!contains(listed, entry)) {
            // Each removed entry overwrites the follower. With order A, B, C, D and B selected,
            // list A, D leads over C to D, which is selected. With list A the follower is still D,
            // now gone, so the last kept entry A is taken.
            if (selectionRemoved && i + 1 < m_order.size()) {
                follower = m_order[i + 1];
            }
            continue;
        }
        if (selectionRemoved) {
            lastKept = entry;
        }
        kept.push_back(entry);
    }
    m_order = kept;

    std::weak_ptr<Memo> wanted;
    if (!firstNew.expired()) {
        wanted = firstNew;
    } else if (selectionRemoved) {
        wanted = contains(m_order, follower) ? follower : lastKept;
    }
    if (wanted.expired() && !m_order.empty()) {
        wanted = m_order.front();
    }
    return select(wanted, false);
}

bool CommentTabOrder::select(const std::weak_ptr<Memo>& memo, bool moveToFront)
{
    // An entry that is already selected returns here, so it is not moved to the front either.
    if (memo.expired() || m_order.empty() || sameMemo(memo, m_selection) ||
        !contains(m_order, memo)) {
        return false;
    }
    m_selection = memo;
    if (moveToFront) {
        // Removed before it is inserted again, so that it stands in the order once: A, B, C with C
        // picked becomes C, A, B.
        std::erase_if(m_order, [&](const auto& entry) { return sameMemo(entry, memo); });
        m_order.insert(m_order.begin(), memo);
    }
    return true;
}
