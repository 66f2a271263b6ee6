#pragma once

#include "data/Subscription.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

/// The observers of one registry with their subscriptions, visited in address order.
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
        m_observers[&observer] = subscription;
    }

    /// Nothing happens when the observer is not entered.
    void deregister(Observer& observer)
    {
        std::lock_guard lock(m_mutex);
        m_observers.erase(&observer);
    }

    bool contains(Observer& observer) const
    {
        std::lock_guard lock(m_mutex);
        return m_observers.count(&observer) != 0;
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
        std::vector<Observer*> targets;
        {
            std::lock_guard lock(m_mutex);
            targets.reserve(m_observers.size());
            for (const auto& [observer, subscription] : m_observers) {
                if (accepts(subscription)) {
                    targets.push_back(observer);
                }
            }
        }
        for (Observer* observer : targets) {
            if (contains(*observer)) {
                hook(*observer);
            }
        }
    }

private:
    mutable std::mutex m_mutex;
    std::map<Observer*, Subscription> m_observers;
};
