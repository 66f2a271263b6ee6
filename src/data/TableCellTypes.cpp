/*
 * Keeps the lists of a filter consistent with each other and answers what the filter selects.
 * Texts, groups and AI dialogs are mirrored in the left items, so their setters, removers and
 * clearers change both lists, while replacing or clearing the codes touches the code list alone.
 * Entries are weak, so they are locked before use, and an item is recognised by its address. Texts
 * and dialogs reached through groups are gathered anew on each call and so follow later changes of
 * membership.
 */
#include "data/TableCellTypes.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/Group.h"
#include "data/Project.h"
#include "data/Text.h"

#include <algorithm>
#include <cstdio>

namespace {

// Both locks are held until the addresses are compared, so neither item can go away in between. An
// expired entry never matches a live one.
template <class A, class B>
bool sameItem(const std::weak_ptr<A>& left, const std::weak_ptr<B>& right)
{
    const auto l = left.lock();
    const auto r = right.lock();
    if (!l || !r) {
        return !l && !r;
    }
    return static_cast<const DataItem*>(l.get()) == static_cast<const DataItem*>(r.get());
}

template <class List> bool matchAsSets(const List& left, const List& right)
{
    // Order is ignored, so [A, B] matches [B, A]. The cheap length test comes before a search that
    // may walk the right list once for each left entry.
    if (left.size() != right.size()) {
        return false;
    }
    return std::all_of(left.begin(), left.end(), [&right](const auto& entry) {
        return std::any_of(right.begin(), right.end(),
                           [&entry](const auto& other) { return sameItem(entry, other); });
    });
}

/// Replaces `list` and keeps `leftItems` in step: deselected items leave it, newly selected
/// ones are appended.
template <class T>
void replaceKind(std::list<std::weak_ptr<T>>& list, const std::list<std::weak_ptr<T>>& replacement,
                 FilterData::LeftItems& leftItems)
{
    // An expired entry is contained in nothing here, whereas sameItem alone would match any two
    // expired ones.
    const auto contains = [](const std::list<std::weak_ptr<T>>& in, const std::weak_ptr<T>& item) {
        return !item.expired() && std::any_of(in.begin(), in.end(), [&item](const auto& entry) {
            return !entry.expired() && sameItem(entry, item);
        });
    };
    // Both differences are taken before the list is overwritten because they need its old
    // contents. With A, B selected and B, C as replacement, A is removed and C added: left items
    // A, B become B, C, and B keeps its place among them.
    std::list<std::weak_ptr<T>> removed;
    for (const auto& entry : list) {
        if (!contains(replacement, entry)) {
            removed.push_back(entry);
        }
    }
    std::list<std::weak_ptr<T>> added;
    for (const auto& entry : replacement) {
        if (!contains(list, entry)) {
            added.push_back(entry);
        }
    }
    list = replacement;
    for (const auto& entry : removed) {
        const auto item = entry.lock();
        if (!item) {
            continue;
        }
        // The left items hold Memoable pointers and the list holds T, so both sides are brought to
        // DataItem before their addresses are compared.
        leftItems.remove_if([&item](const std::weak_ptr<Memoable>& left) {
            const auto live = left.lock();
            return live && static_cast<const DataItem*>(live.get()) ==
                               static_cast<const DataItem*>(item.get());
        });
    }
    for (const auto& entry : added) {
        const std::shared_ptr<Memoable> item = entry.lock();
        leftItems.push_back(item);
    }
}

/// Removes the entries that denote the item; true when the list became shorter.
template <class T, class U> bool removeItem(std::list<std::weak_ptr<T>>& list, const U& item)
{
    if (!item) {
        return false;
    }
    const std::size_t before = list.size();
    list.remove_if([&item](const std::weak_ptr<T>& entry) {
        const auto live = entry.lock();
        return live &&
               static_cast<const DataItem*>(live.get()) == static_cast<const DataItem*>(item.get());
    });
    return list.size() < before;
}

// Has to run before the kind's own list is cleared, as that list names what must leave the left
// items.
template <class T>
void removeAllFromLeft(const std::list<std::weak_ptr<T>>& list, FilterData::LeftItems& leftItems)
{
    for (const auto& entry : list) {
        removeItem(leftItems, entry.lock());
    }
}

FilterData::Codes withDescendants(const FilterData::Codes& codes, bool withSubcodes)
{
    FilterData::Codes result;
    for (const auto& entry : codes) {
        const std::shared_ptr<Code> code = entry.lock();
        if (!code) {
            continue;
        }
        result.push_back(code);
        if (withSubcodes) {
            for (const auto& descendant : code->getDescendants()) {
                result.push_back(descendant);
            }
        }
    }
    return result;
}

/// The live entries of `selected`, then the members of type `T` of the live groups that are
/// not in the result yet.
template <class T>
std::vector<std::shared_ptr<T>> withGroupMembers(const std::list<std::weak_ptr<T>>& selected,
                                                 const FilterData::Groups& groups)
{
    std::vector<std::shared_ptr<T>> result;
    for (const auto& entry : selected) {
        if (auto item = entry.lock()) {
            result.push_back(std::move(item));
        }
    }
    for (const auto& groupEntry : groups) {
        const std::shared_ptr<Group> group = groupEntry.lock();
        if (!group) {
            continue;
        }
        for (const auto& memberEntry : group->getMember()) {
            // The cast gives null for an expired member and for one of another type, so one test
            // skips both; a group inside a group is not followed. Only group members are checked
            // for duplicates: T1, T1 selected and a group of T1, T2 give T1, T1, T2.
            auto member = std::dynamic_pointer_cast<T>(memberEntry.lock());
            if (member && std::find(result.begin(), result.end(), member) == result.end()) {
                result.push_back(std::move(member));
            }
        }
    }
    return result;
}

bool containsCode(const FilterData::Codes& codes, const std::shared_ptr<Code>& wanted)
{
    // A null code is refused because an expired entry also locks to null and would match it.
    return wanted && std::any_of(codes.begin(), codes.end(),
                                 [&wanted](const auto& entry) { return entry.lock() == wanted; });
}

}  // namespace

FilterData::Codes FilterData::getCodes(bool withSubcodes) const
{
    // Without subcodes the stored list is copied as it is; withDescendants would drop its expired
    // entries.
    return withSubcodes ? withDescendants(m_codes, true) : m_codes;
}

std::vector<std::shared_ptr<Text>> FilterData::getAllTexts() const
{
    return withGroupMembers(m_texts, m_groups);
}

std::vector<std::shared_ptr<AIDialog>> FilterData::getAllAIDialogs() const
{
    return withGroupMembers(m_aiDialogs, m_groups);
}

bool FilterData::containsMemoCode() const
{
    // The memo code comes from the project active at the time of the call, so the same filter can
    // answer differently later; with no active project the answer is false.
    const std::shared_ptr<Project> active = Project::getActiveProject();
    return active && containsCode(m_codes, active->getMemoCode());
}

bool FilterData::containsAIMemoCode() const
{
    const std::shared_ptr<Project> active = Project::getActiveProject();
    return active && containsCode(m_codes, active->getAIMemoCode());
}

bool FilterData::removeText(const std::weak_ptr<Text>& text)
{
    const auto item = text.lock();
    // The result speaks for the text list alone: an item found only among the left items is
    // removed there, yet gives false.
    const bool removed = removeItem(m_texts, item);
    removeItem(m_leftItemsOrder, item);
    return removed;
}

bool FilterData::removeGroup(const std::weak_ptr<Group>& group)
{
    const auto item = group.lock();
    const bool removed = removeItem(m_groups, item);
    removeItem(m_leftItemsOrder, item);
    return removed;
}

bool FilterData::removeAIDialog(const std::weak_ptr<AIDialog>& dialog)
{
    const auto item = dialog.lock();
    const bool removed = removeItem(m_aiDialogs, item);
    removeItem(m_leftItemsOrder, item);
    return removed;
}

bool FilterData::removeCode(const std::weak_ptr<Code>& code)
{
    const auto item = code.lock();
    const bool removed = removeItem(m_codes, item);
    removeItem(m_leftItemsOrder, item);
    return removed;
}

bool FilterData::removeCode(const Code* code)
{
    if (code == nullptr) {
        return false;
    }
    bool changes = false;
    // The walk goes on after a hit because a code can be listed twice. An expired entry locks to
    // null, which cannot equal the code, so it stays.
    for (auto entry = m_codes.begin(); entry != m_codes.end();) {
        const std::shared_ptr<Code> live = entry->lock();
        if (live.get() == code) {
            entry = m_codes.erase(entry);
            changes = true;
            continue;
        }
        // With P selected, subcodes on and C below P, removing C leaves P in the list but returns
        // true, since the filter covers C through P.
        if (live && m_withSubcodes && code->isDescendantOf(live.get())) {
            changes = true;
        }
        ++entry;
    }
    return changes;
}

void FilterData::clearTexts()
{
    removeAllFromLeft(m_texts, m_leftItemsOrder);
    m_texts.clear();
}

void FilterData::clearGroups()
{
    removeAllFromLeft(m_groups, m_leftItemsOrder);
    m_groups.clear();
}

void FilterData::clearAIDialogs()
{
    removeAllFromLeft(m_aiDialogs, m_leftItemsOrder);
    m_aiDialogs.clear();
}

void FilterData::clear()
{
    clearTexts();
    clearCodes();
    clearGroups();
    clearAIDialogs();
}

void FilterData::clearLeftItems()
{
    clearTexts();
    clearGroups();
    clearAIDialogs();
}

void FilterData::print() const
{
    const auto printNames = [](const auto& list) {
        for (const auto& entry : list) {
            if (const auto item = entry.lock()) {
                std::printf("\t%ls\n", item->getName().c_str());
            }
        }
    };
    std::printf("FilterData\n* Texts\n");
    printNames(m_texts);
    std::printf("* Codes\n");
    printNames(m_codes);
    std::printf("* Groups\n");
    printNames(m_groups);
    std::fflush(stdout);
}

FilterData::Codes CodeFilterData::getCodes(bool withSubcodes) const
{
    return withDescendants(codes, withSubcodes);
}

void FilterData::setTexts(const Texts& texts)
{
    replaceKind(m_texts, texts, m_leftItemsOrder);
}

void FilterData::setGroups(const Groups& groups)
{
    replaceKind(m_groups, groups, m_leftItemsOrder);
}

void FilterData::setAIDialogs(const AIDialogs& dialogs)
{
    replaceKind(m_aiDialogs, dialogs, m_leftItemsOrder);
}

bool FilterData::empty() const
{
    return m_texts.empty() && m_groups.empty() && m_codes.empty() && m_aiDialogs.empty();
}

bool FilterData::operator==(const FilterData& other) const
{
    bool subcodesMatch = m_withSubcodes == other.m_withSubcodes;
    // When both filters ask for it and this one holds just the active project's memo code, a
    // different subcode setting is forgiven. The code lists are still compared below, so the other
    // filter must hold that code too. With an expired code or no active project the difference
    // counts.
    if (m_considerMemosForComparison && other.m_considerMemosForComparison && !subcodesMatch &&
        m_codes.size() == 1) {
        if (const std::shared_ptr<Code> code = m_codes.front().lock()) {
            const std::shared_ptr<Project> active = Project::getActiveProject();
            subcodesMatch = active && active->getMemoCode() == code;
        }
    }
    return matchAsSets(m_texts, other.m_texts) && matchAsSets(m_codes, other.m_codes) &&
           matchAsSets(m_groups, other.m_groups) &&
           matchAsSets(m_leftItemsOrder, other.m_leftItemsOrder) && subcodesMatch &&
           m_codeOperator == other.m_codeOperator;
}
