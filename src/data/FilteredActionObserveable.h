#pragma once

#include "data/Project.h"
#include "data/Subscription.h"
#include "utils/RegistryActionObserveable.h"

#include <unordered_map>
#include <vector>

/// `RegistryActionObserveable` for action records about data items, with slots that hear only
/// about the projects a `Subscription` lets through. `Data` has a member `item`, a shared pointer
/// to the item concerned (null allowed).
///
/// Threading as in `RegistryActionObserveable`: connect and disconnect on the main thread; the
/// slots run on the thread that notifies. A slot connected with a subscription is not tracked:
/// its observer disconnects before it dies.
template <typename Action, typename Data>
class FilteredActionObserveable : public RegistryActionObserveable<Action, Data> {
    using Base = RegistryActionObserveable<Action, Data>;

public:
    using Base::Base;
    using Base::connect;

    /// Connects `member` of `observer` at the back of `action`'s signal; the slot answers
    /// NEXT_SLOT without calling the member when the record's item or its project is null or the
    /// project fails `subscription`.
    template <typename Observer>
    boost::signals2::connection connect(Action action, SlotResult (Observer::*member)(Data),
                                        Observer* observer, const Subscription& subscription)
    {
        boost::signals2::connection connection =
            this->signal(action).connect([member, observer, subscription](Data data) {
                if (!data.item) {
                    return SlotResult::NEXT_SLOT;
                }
                const std::shared_ptr<Project> project = data.item->getProject();
                if (!subscription.lets(project.get())) {
                    return SlotResult::NEXT_SLOT;
                }
                return (observer->*member)(std::move(data));
            });
        auto& list = m_filtered[static_cast<const void*>(observer)][static_cast<int>(action)];
        std::erase_if(list, [](const auto& c) { return !c.connected(); });
        list.push_back(connection);
        return connection;
    }

    /// Disconnects every connection that `observer` made to `action`, filtered or not, whichever
    /// member function it calls.
    template <typename Observer>
    void disconnect(Action action, SlotResult (Observer::*member)(Data), Observer* observer)
    {
        Base::disconnect(action, member, observer);
        const auto found = m_filtered.find(static_cast<const void*>(observer));
        if (found == m_filtered.end()) {
            return;
        }
        const auto perAction = found->second.find(static_cast<int>(action));
        if (perAction == found->second.end()) {
            return;
        }
        for (auto& connection : perAction->second) {
            connection.disconnect();
        }
        found->second.erase(perAction);
        if (found->second.empty()) {
            m_filtered.erase(found);
        }
    }

private:
    std::unordered_map<const void*,
                       std::unordered_map<int, std::vector<boost::signals2::connection>>>
        m_filtered;
};
