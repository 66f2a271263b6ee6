#pragma once

#include "data/FilteredActionObserveable.h"
#include "data/Project.h"
#include "utils/LogManager.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

template <class T, class Action, class Data> class BaseNotifier;

/// An ordered list of items of class T per project, with the item inserted last, and the
/// notifications `CREATED`, `BEFORE_DELETE`, `DELETED` and `MOVED` through `actions`. An item
/// belongs to the list of its own `getProject()`. `Action` has the registry actions; `Data` has a
/// member `item`, a shared pointer to T. Used only through its static members.
///
/// Threads: the map from project to list is guarded, so threads may work on the lists of
/// different projects at once (a worker writing a snapshot while the main thread edits the
/// active project). The list of one project is used by one thread at a time, the one that works
/// on that project; the notifications run on that thread without any lock held.
template <class T, class Action, class Data> class RegistryBase {
public:
    using ItemPtr = std::shared_ptr<T>;
    using ItemList = std::vector<ItemPtr>;

    RegistryBase() = delete;

    /// The item notifications.
    static inline FilteredActionObserveable<Action, Data> actions{5};

    /// Inserts the item before the element at `position`, or appends it when `position` is
    /// negative or not smaller than the length; it becomes the project's recent item and, with
    /// `notify`, `CREATED` is sent. An item that is listed already changes and sends nothing.
    static void insert(const ItemPtr& item, int position, bool notify)
    {
        Entry& entry = entryOf(item->getProject());
        StoredList& list = entry.items;
        if (!entry.members.insert(item.get()).second) {
            return;
        }
        if (position >= 0 && position < static_cast<int>(list.size())) {
            list.insert(list.begin() + position, item);
        } else {
            list.push_back(item);
        }
        entry.changes = nextChange();
        entry.recent = item;
        if (notify) {
            BaseNotifier<T, Action, Data>::doNotifyOnInsert(item);
        }
    }

    /// Takes the item out between `BEFORE_DELETE` and `DELETED`; an unlisted item sends nothing.
    /// The recent item stays (it is weak and so yields nothing once the item is gone).
    static void remove(const ItemPtr& item)
    {
        Entry* entry = findEntry(item->getProject());
        if (entry == nullptr) {
            return;
        }
        if (!entry->members.contains(item.get())) {
            return;
        }
        BaseNotifier<T, Action, Data>::doNotifyBeforeRemove(item);
        entry->erase(item);
        BaseNotifier<T, Action, Data>::doNotifyAfterRemove(item);
    }

    /// Puts the item before `before` (at the end when `before` is null or not listed) and sends
    /// `MOVED`. An unlisted item is logged as a warning and changes nothing.
    static void moveBefore(const ItemPtr& item, const ItemPtr& before)
    {
        Entry* entry = findEntry(item->getProject());
        StoredList empty;
        StoredList& list = entry ? entry->items : empty;
        const auto found = std::find(list.begin(), list.end(), item);
        if (found == list.end()) {
            LogManager::getInstance()->log("Registry::moveBefore: Item not in registry");
            return;
        }
        list.erase(found);
        const auto place = before ? std::find(list.begin(), list.end(), before) : list.end();
        list.insert(place, item);
        entry->changes = nextChange();
        BaseNotifier<T, Action, Data>::doNotifyOnMove(item);
    }

    /// The item after `item` in its project's list; null when it is last or not listed.
    static ItemPtr getSuccessor(const ItemPtr& item)
    {
        const Entry* entry = findEntry(item->getProject());
        if (entry == nullptr) {
            return nullptr;
        }
        const StoredList& list = entry->items;
        const auto found = std::find(list.begin(), list.end(), item);
        if (found == list.end() || std::next(found) == list.end()) {
            return nullptr;
        }
        return *std::next(found);
    }

    /// The registered shared pointer of `item`; null for null or an unlisted item.
    static ItemPtr getItem(T* item)
    {
        if (item == nullptr) {
            return nullptr;
        }
        const Entry* entry = findEntry(item->getProject());
        if (entry == nullptr) {
            return nullptr;
        }
        const StoredList& list = entry->items;
        const auto found = std::find_if(list.begin(), list.end(), [item](const ItemPtr& listed) {
            return listed.get() == item;
        });
        return found == list.end() ? nullptr : *found;
    }

    /// A copy of the project's list (empty when it has none).
    static ItemList getAllItems(const std::shared_ptr<Project>& project)
    {
        const Entry* entry = findEntry(project);
        return entry ? ItemList(entry->items.begin(), entry->items.end()) : ItemList();
    }

    /// Whether the item stands in its project's list.
    static bool contains(const ItemPtr& item)
    {
        const Entry* entry = item ? findEntry(item->getProject()) : nullptr;
        return entry != nullptr && entry->members.contains(item.get());
    }

    /// A number that changes whenever an item joins or leaves the project's list, so that an
    /// index built over the list can tell that it is out of date: numbers are drawn from one
    /// sequence of the registry and never come again, not even for a list made anew after
    /// `bulkClear`. 0 for a project without a list.
    static std::uint64_t getChangeCount(const std::shared_ptr<Project>& project)
    {
        const Entry* entry = findEntry(project);
        return entry ? entry->changes : 0;
    }

    /// The project's recent item while it lives; else null.
    static ItemPtr getRecent(const std::shared_ptr<Project>& project)
    {
        const Entry* entry = findEntry(project);
        return entry ? entry->recent.lock() : nullptr;
    }

    /// Takes out every item of the project, first to last, each between `BEFORE_DELETE` and
    /// `DELETED`; then forgets the project.
    static void clear(const std::shared_ptr<Project>& project)
    {
        Entry* entry = findEntry(project);
        if (entry == nullptr) {
            return;
        }
        const ItemList items = getAllItems(project);
        for (const ItemPtr& item : items) {
            BaseNotifier<T, Action, Data>::doNotifyBeforeRemove(item);
            entry->erase(item);
            BaseNotifier<T, Action, Data>::doNotifyAfterRemove(item);
        }
        bulkClear(project);
    }

    /// Forgets the project's list and recent item without notifications. The items are let go
    /// after the lock is released: the last reference to an item may go here, and its
    /// destructor may clear another project of this registry (an AI dialog its prompt project).
    static void bulkClear(const std::shared_ptr<Project>& project)
    {
        State& state = getState();
        typename decltype(state.entries)::node_type forgotten;
        {
            std::lock_guard lock(state.mutex);
            const auto found = state.entries.find(project);
            if (found != state.entries.end()) {
                forgotten = state.entries.extract(found);
            }
        }
    }

private:
    /// A deque, so that `clear`, which takes the items out from the first, does not move all
    /// the others for each of them.
    using StoredList = std::deque<ItemPtr>;

    struct Entry {
        StoredList items;
        /// The items of `items`, so that the test for a listed item walks nothing.
        std::unordered_set<const T*> members;
        std::uint64_t changes = 0;
        std::weak_ptr<T> recent;

        void erase(const ItemPtr& item)
        {
            if (members.erase(item.get()) != 0) {
                items.erase(std::find(items.begin(), items.end(), item));
                changes = nextChange();
            }
        }
    };

    struct State {
        std::mutex mutex;
        // Map nodes stay where they are while other projects come and go, so an entry may be
        // used without the lock by the thread that works on its project.
        std::map<std::shared_ptr<Project>, Entry, std::owner_less<std::shared_ptr<Project>>>
            entries;
    };

    static State& getState()
    {
        static State* state = new State;
        return *state;
    }

    static std::uint64_t nextChange()
    {
        static std::atomic<std::uint64_t> sequence{0};
        return ++sequence;
    }

    /// The project's entry, or null when it has none.
    static Entry* findEntry(const std::shared_ptr<Project>& project)
    {
        State& state = getState();
        std::lock_guard lock(state.mutex);
        const auto found = state.entries.find(project);
        return found == state.entries.end() ? nullptr : &found->second;
    }

    /// The project's entry, created empty when missing.
    static Entry& entryOf(const std::shared_ptr<Project>& project)
    {
        State& state = getState();
        std::lock_guard lock(state.mutex);
        return state.entries[project];
    }
};

/// Sends the notifications of `RegistryBase<T, Action, Data>`: each builds a record holding the
/// item (other fields default) and notifies its `actions`.
template <class T, class Action, class Data> class BaseNotifier {
public:
    static SlotResult doNotifyOnInsert(const std::shared_ptr<T>& item)
    {
        return send(Action::CREATED, item);
    }
    static SlotResult doNotifyBeforeRemove(const std::shared_ptr<T>& item)
    {
        return send(Action::BEFORE_DELETE, item);
    }
    static SlotResult doNotifyAfterRemove(const std::shared_ptr<T>& item)
    {
        return send(Action::DELETED, item);
    }
    static SlotResult doNotifyOnMove(const std::shared_ptr<T>& item)
    {
        return send(Action::MOVED, item);
    }

private:
    static SlotResult send(Action action, const std::shared_ptr<T>& item)
    {
        Data data{};
        data.item = item;
        return RegistryBase<T, Action, Data>::actions.notify(action, std::move(data));
    }
};
