#pragma once

#include "gui/filters/FilterActionObserveable.h"
#include "gui/filters/FilterDataInterfaces.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <memory>
#include <unordered_set>
#include <vector>

/// The side panel's half of a manager-filter controller: the panel's selection of one item kind
/// and the way to show another one. `setSelection` leaves a panel that already shows the same
/// items (in any order) alone; otherwise the panel shows them and announces its selection, which
/// reaches the controller's `onManagerSelection` through the panel's own signal.
template <typename Item> class ManagerSelectionLink {
public:
    using Items = std::vector<std::weak_ptr<Item>>;
    virtual ~ManagerSelectionLink() = default;
    virtual Items getSelection() = 0;
    virtual void setSelection(const Items& items) = 0;
};

namespace managerfilter {

/// Two references denote the same item when both still resolve to it; an expired reference
/// matches nothing, not even another expired one.
template <typename Item> bool sameItem(const std::weak_ptr<Item>& a, const std::weak_ptr<Item>& b)
{
    const auto lockedA = a.lock();
    return lockedA != nullptr && lockedA == b.lock();
}

template <typename List, typename Item>
bool containsItem(const List& list, const std::weak_ptr<Item>& item)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& entry) { return sameItem<Item>(entry, item); });
}

/// The live items of a list, for `containsItem` without a walk of the list per question (a
/// table over thousands of codes asked it for every pair).
template <typename Item> class LiveItems {
public:
    LiveItems() = default;
    template <typename List> explicit LiveItems(const List& list)
    {
        for (const auto& entry : list) {
            add(entry);
        }
    }
    /// False when the item is expired or in the set already.
    bool add(const std::weak_ptr<Item>& item)
    {
        const auto locked = item.lock();
        return locked != nullptr && m_items.insert(locked.get()).second;
    }
    /// As `containsItem` over the list the set was made of.
    bool contains(const std::weak_ptr<Item>& item) const
    {
        const auto locked = item.lock();
        return locked != nullptr && m_items.count(locked.get()) != 0;
    }

private:
    std::unordered_set<const Item*> m_items;
};

}  // namespace managerfilter

/// Keeps one side panel and the active filters of one item kind in step: the panel shows the
/// union of the active filters' items, and a change the user makes in the panel is written into
/// every active filter as a difference (deselected items leave, newly selected ones are
/// appended). `Kind` names the item type, the filter's data interface and selection signal and
/// reads and writes a filter's items. A filter destroyed before the controller must be removed
/// first. Main thread only; `busy` ignores the echoes of the controller's own changes.
template <typename Kind> class ManagerFilterController {
public:
    using Item = typename Kind::Item;
    using Interface = typename Kind::Interface;
    using Observeable = typename Kind::Observeable;
    using SlotData = typename Kind::SlotData;
    using Items = std::list<std::weak_ptr<Item>>;

    virtual ~ManagerFilterController() = default;

    /// Subscribes to the filter's activation and, when it has one, its selection signal of this
    /// kind; registering does not make it active. Null is ignored.
    void addFilter(Interface* filter)
    {
        if (filter == nullptr) {
            return;
        }
        if (auto* actions = dynamic_cast<FilterActionObserveable*>(filter)) {
            actions->connectFilterAction(FilterAction::ACTIVATE,
                                         &ManagerFilterController::onFilterActivate, this);
            actions->connectFilterAction(FilterAction::DEACTIVATE,
                                         &ManagerFilterController::onFilterDeactivate, this);
        }
        if (auto* selection = dynamic_cast<Observeable*>(filter)) {
            selection->connect(typename Kind::Action{}, &ManagerFilterController::onFilterChanged,
                               this);
        }
    }

    /// Forgets a filter that is about to be destroyed; when it was active the panel shows the
    /// remaining active filters. Its signals go with it.
    void removeFilter(Interface* filter)
    {
        if (filter == nullptr || !isActiveFilter(filter)) {
            return;
        }
        m_busy = true;
        std::erase(m_activeFilters, filter);
        pushUnion();
        m_busy = false;
    }

    /// The panel (null: none); the controller owns the link. The panel's selection signal must call
    /// `onManagerSelection`.
    void setManagerLink(std::unique_ptr<ManagerSelectionLink<Item>> link)
    {
        m_manager = std::move(link);
    }

    SlotResult onFilterActivate(FilterActionSlotData data)
    {
        Interface* filter = dynamic_cast<Interface*>(data.source);
        if (filter == nullptr || isActiveFilter(filter)) {
            return SlotResult::NEXT_SLOT;
        }
        m_busy = true;
        m_activeFilters.push_back(filter);
        pushUnion();
        m_busy = false;
        return SlotResult::NEXT_SLOT;
    }

    SlotResult onFilterDeactivate(FilterActionSlotData data)
    {
        Interface* filter = dynamic_cast<Interface*>(data.source);
        if (filter == nullptr || !isActiveFilter(filter)) {
            return SlotResult::NEXT_SLOT;
        }
        m_busy = true;
        std::erase(m_activeFilters, filter);
        pushUnion();
        m_busy = false;
        return SlotResult::NEXT_SLOT;
    }

    /// A filter's items of this kind changed: the panel follows the active filters.
    SlotResult onFilterChanged(SlotData data)
    {
        if (m_busy || data.source == nullptr) {
            return SlotResult::NEXT_SLOT;
        }
        Interface* filter = dynamic_cast<Interface*>(data.source);
        if (filter == nullptr || !isActiveFilter(filter)) {
            return SlotResult::NEXT_SLOT;
        }
        // With one active filter the panel's echo is an ordinary selection; with several it
        // must not carry one filter's change into the others.
        m_busy = m_activeFilters.size() >= 2;
        pushUnion();
        m_busy = false;
        return SlotResult::NEXT_SLOT;
    }

    /// The panel's selection changed: its difference to the last known selection goes into
    /// every active filter.
    void onManagerSelection()
    {
        beforeManagerSelection();
        if (m_busy || m_manager == nullptr) {
            return;
        }
        m_busy = m_activeFilters.size() >= 2;
        const Items previous = m_lastManagerSelection;
        const typename ManagerSelectionLink<Item>::Items selected = m_manager->getSelection();
        const Items current(selected.begin(), selected.end());
        const managerfilter::LiveItems<Item> inCurrent(current);
        const managerfilter::LiveItems<Item> inPrevious(previous);
        Items removed;
        for (const auto& item : previous) {
            if (!inCurrent.contains(item)) {
                removed.push_back(item);
            }
        }
        const managerfilter::LiveItems<Item> inRemoved(removed);
        // A deleted item is never newly selected: taking it as added would append it to the
        // filters again on every echo, and the panel and a single filter would never settle.
        Items added;
        for (const auto& item : current) {
            if (!item.expired() && !inPrevious.contains(item)) {
                added.push_back(item);
            }
        }
        // A copy: a filter's notification may reach the activation slots.
        const std::vector<Interface*> filters = m_activeFilters;
        for (Interface* filter : filters) {
            Items items = Kind::read(*filter);
            items.remove_if([&](const auto& item) { return inRemoved.contains(item); });
            managerfilter::LiveItems<Item> inItems(items);
            for (const auto& item : added) {
                if (inItems.add(item)) {
                    items.push_back(item);
                }
            }
            Kind::write(*filter, items);
        }
        m_lastManagerSelection = current;
        m_busy = false;
    }

    /// The union of the active filters' items, each live item once; expired ones carried over.
    Items getItemsOfActiveFilters() const
    {
        Items result;
        for (Interface* filter : m_activeFilters) {
            Items merged;
            managerfilter::LiveItems<Item> own;
            for (const auto& item : Kind::read(*filter)) {
                if (item.expired() || own.add(item)) {
                    merged.push_back(item);
                }
            }
            for (const auto& item : result) {
                if (!own.contains(item)) {
                    merged.push_back(item);
                }
            }
            result = std::move(merged);
        }
        return result;
    }

    bool isActiveFilter(const Interface* filter) const
    {
        return std::find(m_activeFilters.begin(), m_activeFilters.end(), filter) !=
               m_activeFilters.end();
    }

protected:
    /// Runs first on every selection of the panel, also on the echo of the controller's own push.
    virtual void beforeManagerSelection() {}

private:
    void pushUnion()
    {
        const Items items = getItemsOfActiveFilters();
        if (m_manager != nullptr) {
            // The panel shows live items only; deleted ones stay in the filters.
            typename ManagerSelectionLink<Item>::Items live;
            std::copy_if(items.begin(), items.end(), std::back_inserter(live),
                         [](const auto& item) { return !item.expired(); });
            m_manager->setSelection(live);
        }
        m_lastManagerSelection = items;
    }

    std::vector<Interface*> m_activeFilters;
    std::unique_ptr<ManagerSelectionLink<Item>> m_manager;
    Items m_lastManagerSelection;
    bool m_busy = false;
};
