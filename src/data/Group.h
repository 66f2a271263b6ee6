#pragma once

#include "data/Groupable.h"
#include "data/LifeCycle.h"
#include "data/Memoable.h"
#include "data/RelativePosition.h"

#include <list>
#include <memory>
#include <string>

class Text;

/// A named, user-ordered collection of project items (texts, codes, memos, AI dialogs) that the
/// analysis treats as one unit; it carries memos like codes and texts do. Groups do not nest.
///
/// Members are held weakly: a group never keeps an item alive. An entry whose item was destroyed
/// stays as a dead entry until it is removed; every query skips dead entries, but `size`,
/// `empty` and the positions counted by `getIndexOfMember` include them. A live item stands at
/// most once in the list; members are compared by object identity.
///
/// The group sends no notifications: the group commands change it and then call the group
/// registry's notification senders. Main thread.
class Group : public Memoable, public LifeCycle {
public:
    /// What a group update reports.
    enum Property : int { NAME = 1, MEMBERS = 2 };

    using MemberList = std::list<std::weak_ptr<Groupable>>;

    /// An empty group; its project is set afterwards (`DataItem::setProject`).
    explicit Group(std::wstring name);
    ~Group() override;

    /// Replaces the name; the modification time stays.
    void setName(const std::wstring& name) { setMemoableName(name); }

    /// Appends the item and returns true unless `contains` says it is a member already (then
    /// false, nothing changes). A reference to a destroyed item is appended as a dead entry.
    bool add(const std::weak_ptr<Groupable>& member);
    /// Whether the item still exists and a live entry refers to it.
    bool contains(const std::weak_ptr<Groupable>& member) const;
    /// Removes the first live entry that refers to the item; false when the item no longer
    /// exists or is not a member.
    bool remove(const std::weak_ptr<Groupable>& member);
    /// Removes all entries.
    void clear() { m_members.clear(); }
    /// A copy of the member list, dead entries included.
    MemberList getMember() const { return m_members; }
    /// In member order: every member text, and for every member AI dialog all its texts in the
    /// dialog's order; duplicates are kept.
    std::list<std::shared_ptr<Text>> getTextContent() const;
    /// The first member text named exactly `name`; null when none.
    std::shared_ptr<Text> getTextByName(const std::wstring& name) const;
    /// The position of the first live entry that refers to the item, counting dead entries
    /// before it. For a null argument or a non-member: `size()`, which no member can have, so
    /// that a missing member is never taken for the first one.
    int getIndexOfMember(const std::shared_ptr<Groupable>& member) const;
    bool empty() const { return m_members.empty(); }
    int size() const { return static_cast<int>(m_members.size()); }

    /// Moves `member` directly before `target` (appended when `target` is null or no member).
    /// A `member` that was no member is logged as a warning and becomes one; null does nothing.
    void moveMemberBefore(const std::shared_ptr<Groupable>& member,
                          const std::shared_ptr<Groupable>& target);
    /// Moves `member` directly after `target` (to the front when `target` is null, appended when
    /// `target` is no member). A `member` that was no member is logged and becomes one; null
    /// does nothing.
    void moveMemberAfter(const std::shared_ptr<Groupable>& member,
                         const std::shared_ptr<Groupable>& target);
    /// `BEFORE` or `AFTER`; any other value is logged as a warning and changes nothing.
    void moveMember(const std::shared_ptr<Groupable>& member,
                    const std::shared_ptr<Groupable>& target, RelativePosition position);
    /// The item of the entry right after the member's; null when the member is last, no member,
    /// or the next entry is dead.
    std::shared_ptr<Groupable> getSuccessor(const std::shared_ptr<Groupable>& member) const;
    /// The item of the entry right before the member's; null when the member is first, no
    /// member, or the previous entry is dead.
    std::shared_ptr<Groupable> getPredecessor(const std::shared_ptr<Groupable>& member) const;

    /// Of the name alone.
    int hashCode() const override;
    /// The name and the object's address (for debugging).
    std::wstring toString() const override;

private:
    MemberList::iterator find(const Groupable* member);
    MemberList::const_iterator find(const Groupable* member) const;

    MemberList m_members;
};
