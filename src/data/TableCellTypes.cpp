#include "data/TableCellTypes.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/Group.h"
#include "data/Project.h"
#include "data/Text.h"

#include <algorithm>

namespace {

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
    const auto contains = [](const std::list<std::weak_ptr<T>>& in, const std::weak_ptr<T>& item) {
        return !item.expired() && std::any_of(in.begin(), in.end(), [&item](const auto& entry) {
            return !entry.expired() && sameItem(entry, item);
        });
    };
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

}  // namespace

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
