#pragma once

#include "data/Subscription.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

/// The observers of one registry with their subscriptions, visited in the order they entered
/// (never in address order, so notifications run the same way every time).
///
/// Threads: entering, leaving and notifying may happen on any thread. A notification works on a
/// copy of the map taken under the lock and calls the hooks without it, skipping observers that
/// left in the meantime, so a hook may enter or leave observers. An observer must leave before
/// it is destroyed, on a thread that no notification to it can overlap (in practice the main
/// thread, which sends the notifications of the projects that observers follow).
template <class Observer> class RegistryObserverMap {
public:
    /// Enters the observer, or replaces its subscription when it is entered already.
    void enregister(Observer& observer, const Subscription& subscription)
    {
        std::lock_guard lock(m_mutex);
        if (auto entry = find(&observer); entry != m_observers.end()) {
            entry->second = subscription;
            return;
        }
        m_observers.emplace_back(&observer, subscription);
        ++m_generation;
    }

    /// Nothing happens when the observer is not entered.
    void deregister(Observer& observer)
    {
        std::lock_guard lock(m_mutex);
        if (auto entry = find(&observer); entry != m_observers.end()) {
            m_observers.erase(entry);
            ++m_generation;
        }
    }

    bool contains(Observer& observer) const
    {
        std::lock_guard lock(m_mutex);
        return find(&observer) != m_observers.end();
    }

    /// Whether some observer's subscription lets `project` through; false for a null project.
    bool anyLets(const Project* project) const
    {
        if (project == nullptr) {
            return false;
        }
        std::lock_guard lock(m_mutex);
        return std::any_of(m_observers.begin(), m_observers.end(),
                           [project](const auto& entry) { return entry.second.lets(project); });
    }

    /// Calls `hook(observer)` for every observer whose subscription lets `project` through;
    /// nothing for a null project.
    template <class Hook> void notify(const Project* project, Hook&& hook) const
    {
        if (project == nullptr) {
            return;
        }
        notifyWhere([project](const Subscription& s) { return s.lets(project); },
                    std::forward<Hook>(hook));
    }

    /// Calls `hook(observer)` for every observer whose subscription `accepts` passes.
    template <class Accepts, class Hook> void notifyWhere(Accepts&& accepts, Hook&& hook) const
    {
        // Edits notify once per moved passage: the targets stay on the stack, and while nobody
        // entered or left since they were taken, each is still entered without asking the lock.
        boost::container::small_vector<Observer*, 16> targets;
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(m_mutex);
            generation = m_generation;
            for (const auto& [observer, subscription] : m_observers) {
                if (accepts(subscription)) {
                    targets.push_back(observer);
                }
            }
        }
        for (Observer* observer : targets) {
            if (m_generation.load() == generation || contains(*observer)) {
                hook(*observer);
            }
        }
    }

private:
    using Entries = std::vector<std::pair<Observer*, Subscription>>;

    // A registry has a few dozen observers at most: a linear search beats a second index.
    typename Entries::iterator find(Observer* observer)
    {
        return std::find_if(m_observers.begin(), m_observers.end(),
                            [observer](const auto& entry) { return entry.first == observer; });
    }
    typename Entries::const_iterator find(Observer* observer) const
    {
        return std::find_if(m_observers.begin(), m_observers.end(),
                            [observer](const auto& entry) { return entry.first == observer; });
    }

    mutable std::mutex m_mutex;
    Entries m_observers;
    // Counts entries and departures, so that a notification knows its targets are current.
    std::atomic<std::uint64_t> m_generation{0};
};
