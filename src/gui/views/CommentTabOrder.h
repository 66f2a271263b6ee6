#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

class Memo;
class Memoable;

/// How the comment selector orders its entries and which one it selects after its list changed.
/// Single owner (the text view): the list is one item's memos; a memo just added to the same
/// owner is selected, else the first entry of the kind selected before. Multi owner (the other
/// views): the user's tab order survives; memos of owners not shown before come to the front
/// and the first of them is selected; a removed selection gives way to the entry after the
/// removed ones. Entries are weak; expired ones are never selected. Main thread only.
class CommentTabOrder {
public:
    using Memos = std::vector<std::weak_ptr<Memo>>;
    enum class Mode { SINGLE_OWNER = 0, MULTI_OWNER = 1 };

    void setMode(Mode mode);
    Mode getMode() const { return m_mode; }

    /// Takes the new list by the mode's rule; true when the selection changed.
    bool update(const Memos& list);
    /// Selects an entry of the order (to the front with `moveToFront`); true when the selection
    /// changed. Nothing for an expired memo, one not in the order, or the selection.
    bool select(const std::weak_ptr<Memo>& memo, bool moveToFront);
    void clear();

    const Memos& getOrder() const { return m_order; }
    const std::weak_ptr<Memo>& getSelection() const { return m_selection; }

    static bool isImpulse(const Memo& memo);
    static std::shared_ptr<Memoable> ownerOf(const std::weak_ptr<Memo>& memo);
    static bool contains(const Memos& list, const std::weak_ptr<Memo>& memo);
    /// The live memos of a list, for many membership tests: a filter of all texts and codes
    /// lists thousands of memos, which a search of the list per entry made quadratic.
    using MemoSet = std::unordered_set<const Memo*>;
    static MemoSet liveMembers(const Memos& list);
    /// Whether the memo lives and is one of `members` (the same answer as `contains` on the
    /// list the set was made of).
    static bool contains(const MemoSet& members, const std::weak_ptr<Memo>& memo);

private:
    bool updateSingleOwner(const Memos& list);
    bool updateMultiOwner(const Memos& list);

    Mode m_mode = Mode::MULTI_OWNER;
    Memos m_order;
    std::weak_ptr<Memo> m_selection;
    bool m_lastSelectedImpulse = false;
};
