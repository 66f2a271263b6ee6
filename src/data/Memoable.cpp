/*
 * Keeps an item's memos and AI impulses in one ordered list and selects entries by filter or by
 * exact tag value. After construction entries join through insertMemo(), which addMemo() also
 * uses, so an override of it sees both. Neither sets the memo's own owner reference; that is left
 * to the caller. The selecting code dereferences entries without a null test, so lists handed to
 * the constructors must not contain null.
 */
#include "data/Memoable.h"

#include "data/Memo.h"

#include <algorithm>

namespace {

bool isMemoOfType(const Memo& memo, DataItemType type)
{
    return memo.getTagValue() == type;
}

}  // namespace

Memoable::Memoable()
{
    setTag(DataItemType::MEMOABLE, dataItemTagSet(DataItemType::MEMOABLE));
}

// Takes the entries as they come: duplicates stay and no memo's owner is set.
Memoable::Memoable(std::vector<std::shared_ptr<Memo>> memos) : m_memos(std::move(memos))
{
    setTag(DataItemType::MEMOABLE, dataItemTagSet(DataItemType::MEMOABLE));
}

Memoable::Memoable(const MemoList& memos) : m_memos(memos.begin(), memos.end())
{
    setTag(DataItemType::MEMOABLE, dataItemTagSet(DataItemType::MEMOABLE));
}

Memoable::~Memoable() = default;

bool Memoable::hasMemos(const TypeFilter<Memo>& filter) const
{
    return std::any_of(m_memos.begin(), m_memos.end(),
                       [&filter](const std::shared_ptr<Memo>& memo) { return filter(*memo); });
}

std::size_t Memoable::countMemos(const TypeFilter<Memo>& filter) const
{
    return static_cast<std::size_t>(
        std::count_if(m_memos.begin(), m_memos.end(),
                      [&filter](const std::shared_ptr<Memo>& memo) { return filter(*memo); }));
}

Memoable::MemoList Memoable::getMemos() const
{
    return getMemos(TypeFilter<Memo>::exact(DataItemType::MEMO));
}

// Returns a separate list that shares the memo objects, so the item's own list may be changed
// while a caller walks the result.
Memoable::MemoList Memoable::getMemos(const TypeFilter<Memo>& filter) const
{
    MemoList result;
    for (const auto& memo : m_memos) {
        if (filter(*memo)) {
            result.push_back(memo);
        }
    }
    return result;
}

Memoable::MemoList Memoable::getImpulses() const
{
    return getMemos(TypeFilter<Memo>::exact(DataItemType::AI_IMPULS));
}

void Memoable::addMemo(const std::shared_ptr<Memo>& memo)
{
    // A listed memo keeps its position this way; insertMemo() alone would move it to the end. Null
    // passes this test, because hasMemo() is false for it, and is dropped by the null check in
    // insertMemo().
    if (!hasMemo(memo)) {
        insertMemo(memo, -1);
    }
}

void Memoable::insertMemo(const std::shared_ptr<Memo>& memo, int index)
{
    if (!memo) {
        return;
    }
    // Removing first keeps the memo unique, and it means that index counts positions in the
    // shortened list: in A, B, C, inserting A at 2 gives B, C, A. An index equal to the shortened
    // length is still valid and means the end.
    removeMemo(memo);
    if (index >= 0 && index <= static_cast<int>(m_memos.size())) {
        m_memos.insert(m_memos.begin() + index, memo);
    } else {
        m_memos.push_back(memo);
    }
}

int Memoable::indexOfMemo(const std::shared_ptr<Memo>& memo) const
{
    const auto found = std::find(m_memos.begin(), m_memos.end(), memo);
    return found == m_memos.end() ? -1 : static_cast<int>(found - m_memos.begin());
}

void Memoable::removeMemo(const std::shared_ptr<Memo>& memo)
{
    // Pointers are compared, not contents, so another memo with the same text stays.
    std::erase(m_memos, memo);
}

// Erases directly without calling the virtual removeMemo(), so an override of that does not notice
// these removals. The same holds for clearMemos() and clearImpulses().
void Memoable::removeMemos(const TypeFilter<Memo>& filter)
{
    std::erase_if(m_memos, [&filter](const std::shared_ptr<Memo>& memo) { return filter(*memo); });
}

void Memoable::clearMemos()
{
    std::erase_if(m_memos,
                  [](const auto& memo) { return isMemoOfType(*memo, DataItemType::MEMO); });
}

void Memoable::clearImpulses()
{
    std::erase_if(m_memos,
                  [](const auto& memo) { return isMemoOfType(*memo, DataItemType::AI_IMPULS); });
}

bool Memoable::hasMemo(const std::shared_ptr<Memo>& memo) const
{
    return memo && std::find(m_memos.begin(), m_memos.end(), memo) != m_memos.end();
}

bool Memoable::hasMemo(const Document* document) const
{
    return document != nullptr &&
           std::any_of(m_memos.begin(), m_memos.end(), [document](const auto& memo) {
               // Memo has several bases, so its Document part may lie at a different address than
               // the Memo itself; converting first makes the two pointers comparable. The document
               // passed in is only compared, not read.
               return static_cast<const Document*>(memo.get()) == document;
           });
}

std::shared_ptr<Memo> Memoable::getFirstMemo() const
{
    for (const auto& memo : m_memos) {
        if (isMemoOfType(*memo, DataItemType::MEMO)) {
            return memo;
        }
    }
    return nullptr;
}

std::shared_ptr<AIImpuls> Memoable::getFirstImpuls() const
{
    for (const auto& memo : m_memos) {
        if (isMemoOfType(*memo, DataItemType::AI_IMPULS)) {
            // The unchecked cast relies on the AI_IMPULS tag being carried by AIImpuls objects
            // only; on a plain Memo with that tag it would be undefined behaviour.
            return std::static_pointer_cast<AIImpuls>(memo);
        }
    }
    return nullptr;
}
