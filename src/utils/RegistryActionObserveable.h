#pragma once

#include "utils/EnumNames.h"
#include "utils/LogManager.h"

#include <boost/bind/bind.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>
#include <boost/signals2/trackable.hpp>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

/// Combiner of the notification signals: calls the slots in connection order and stops at the
/// first answer other than NEXT_SLOT, which it returns; NEXT_SLOT when every slot answered so (or
/// there is none). RESTART_HANDLING is handed back to the emitter, which starts the slots again:
/// emit through `SlotSignal`, which does that, rather than calling a bare signal.
struct break_slot_handling_on_false {
    using result_type = SlotResult;

    template <typename InputIterator>
    SlotResult operator()(InputIterator first, InputIterator last) const
    {
        for (; first != last; ++first) {
            const SlotResult result = *first;
            if (result != SlotResult::NEXT_SLOT) {
                return result;
            }
        }
        return SlotResult::NEXT_SLOT;
    }
};

/// One notification signal whose slots answer with a `SlotResult`: NEXT_SLOT goes on to the next
/// slot, BREAK_HANDLING stops the emission and is its result, RESTART_HANDLING calls the slots
/// again from the first one. An emission calls the slots that were connected when it started and
/// are still connected when their turn comes: a slot disconnected during an emission is not
/// called by it any more (also not after a restart), one connected during it is not called by it.
///
/// Receivers connected through a member function are never called after they died when they
/// derive from `boost::signals2::trackable` or are owned by a `std::shared_ptr` through
/// `std::enable_shared_from_this`; other receivers must disconnect (or hold the returned
/// connection in a `boost::signals2::scoped_connection`) before they die.
///
/// Threading: connecting, disconnecting and emitting are safe from any thread for the signal
/// itself; the record of member connections kept for `disconnect(member, receiver)` is not
/// guarded, so connect and disconnect members on one thread. Slots run on the emitting thread.
template <typename Data> class SlotSignal {
public:
    using Slot = std::function<SlotResult(Data)>;

    SlotSignal() = default;
    SlotSignal(const SlotSignal&) = delete;
    SlotSignal& operator=(const SlotSignal&) = delete;

    /// Connects `slot` after the slots already connected.
    boost::signals2::connection connect(Slot slot)
    {
        return m_signal.connect(boost::bind(&SlotSignal::callSlot, std::move(slot), m_nextOrder++,
                                            boost::placeholders::_1, boost::placeholders::_2),
                                boost::signals2::at_back);
    }

    /// Connects `member` of `receiver` after the slots already connected (see the class comment
    /// on lifetime tracking).
    template <typename Receiver, typename Owner>
    requires std::is_base_of_v<Owner, Receiver> boost::signals2::connection
    connect(SlotResult (Owner::*member)(Data), Receiver* receiver)
    {
        // The receiver is bound as a plain pointer so that Signals2 finds a trackable base.
        typename Signal::slot_type slot(
            boost::bind(&SlotSignal::callMember<Receiver, Owner>, member, receiver, m_nextOrder++,
                        boost::placeholders::_1, boost::placeholders::_2));
        if constexpr (requires { receiver->weak_from_this(); }) {
            auto owner = receiver->weak_from_this();
            if (!owner.expired()) {
                slot.track_foreign(owner);
            }
        }
        boost::signals2::connection connection = m_signal.connect(slot, boost::signals2::at_back);
        std::erase_if(m_members, [](const MemberRecord& r) { return !r.connection.connected(); });
        m_members.push_back(MemberRecord{receiver, std::type_index(typeid(member)),
                                         std::make_shared<decltype(member)>(member), connection});
        return connection;
    }

    /// Disconnects every connection of exactly this member of this receiver; nothing happens when
    /// there is none.
    template <typename Receiver, typename Owner>
    requires std::is_base_of_v<Owner, Receiver>
    void disconnect(SlotResult (Owner::*member)(Data), Receiver* receiver)
    {
        const std::type_index type(typeid(member));
        std::erase_if(m_members, [&](const MemberRecord& record) {
            const bool same = record.receiver == static_cast<const void*>(receiver) &&
                              record.type == type &&
                              *static_cast<const decltype(member)*>(record.member.get()) == member;
            if (same || !record.connection.connected()) {
                record.connection.disconnect();
                return true;
            }
            return false;
        });
    }

    /// At most this many restarts per emission: a slot that keeps asking for one would otherwise
    /// hang the program.
    static constexpr int MAX_RESTARTS = 100;

    /// Calls the slots with `data` (each gets its own copy) and returns the combined answer:
    /// BREAK_HANDLING when a slot stopped the emission, else NEXT_SLOT. An emission that hits
    /// the restart bound is logged and ends as BREAK_HANDLING.
    SlotResult emit(const Data& data)
    {
        const std::uint64_t horizon = m_nextOrder.load();
        SlotResult result = m_signal(data, horizon);
        for (int restarts = 0; result == SlotResult::RESTART_HANDLING; ++restarts) {
            if (restarts == MAX_RESTARTS) {
                LogManager::getInstance()->log("Slot handling restarted " +
                                               std::to_string(MAX_RESTARTS) +
                                               " times in a row; stopped");
                return SlotResult::BREAK_HANDLING;
            }
            result = m_signal(data, horizon);
        }
        return result;
    }

    /// The number of connected slots.
    std::size_t slotCount() const { return m_signal.num_slots(); }

private:
    using Signal = boost::signals2::signal<SlotResult(const Data&, std::uint64_t),
                                           break_slot_handling_on_false, int>;

    struct MemberRecord {
        const void* receiver;
        std::type_index type;
        std::shared_ptr<const void> member;
        boost::signals2::connection connection;
    };

    // Slots carry the order of their connection; an emission passes the first order that was not
    // yet given out when it started, so a slot connected later is skipped on a restart.
    static SlotResult callSlot(const Slot& slot, std::uint64_t order, const Data& data,
                               std::uint64_t horizon)
    {
        return order < horizon ? slot(data) : SlotResult::NEXT_SLOT;
    }

    template <typename Receiver, typename Owner>
    static SlotResult callMember(SlotResult (Owner::*member)(Data), Receiver* receiver,
                                 std::uint64_t order, const Data& data, std::uint64_t horizon)
    {
        return order < horizon ? (receiver->*member)(data) : SlotResult::NEXT_SLOT;
    }

    Signal m_signal;
    std::atomic<std::uint64_t> m_nextOrder{0};
    std::vector<MemberRecord> m_members;
};

/// The notifications of one kind of action: one `SlotSignal` per value of the action enumeration
/// `Action` (values 0 .. count - 1), each slot taking a copy of the data record `Data`. Observers
/// connect member functions per action; slots of one action run in connection order.
///
/// Used on the main thread: the connection record is not guarded.
template <typename Action, typename Data> class RegistryActionObserveable {
public:
    /// `actionCount` signals, one per action value (5 for the registry actions).
    explicit RegistryActionObserveable(std::size_t actionCount = 5)
    {
        m_signals.reserve(actionCount);
        for (std::size_t i = 0; i < actionCount; ++i) {
            m_signals.push_back(std::make_unique<SlotSignal<Data>>());
        }
    }
    virtual ~RegistryActionObserveable() = default;
    RegistryActionObserveable(const RegistryActionObserveable&) = delete;
    RegistryActionObserveable& operator=(const RegistryActionObserveable&) = delete;

    /// Connects `member` of `observer` at the back of `action`'s signal and records the
    /// connection for `disconnect`. Lifetime tracking as in `SlotSignal`. An action outside the
    /// signals throws std::out_of_range.
    template <typename Observer, typename Owner>
    requires std::is_base_of_v<Owner, Observer> boost::signals2::connection
    connect(Action action, SlotResult (Owner::*member)(Data), Observer* observer)
    {
        boost::signals2::connection connection = signal(action).connect(member, observer);
        auto& perAction = m_connections[static_cast<const void*>(observer)];
        auto& list = perAction[static_cast<int>(action)];
        std::erase_if(list, [](const auto& c) { return !c.connected(); });
        list.push_back(connection);
        return connection;
    }

    /// Disconnects every connection that `observer` made to `action`, whichever member function
    /// it calls; an observer left without connections is forgotten. Nothing happens for an
    /// observer or action without connections.
    template <typename Observer, typename Owner>
    requires std::is_base_of_v<Owner, Observer>
    void disconnect(Action action, SlotResult (Owner::*)(Data), Observer* observer)
    {
        auto found = m_connections.find(static_cast<const void*>(observer));
        if (found == m_connections.end()) {
            return;
        }
        auto perAction = found->second.find(static_cast<int>(action));
        if (perAction == found->second.end()) {
            return;
        }
        for (auto& connection : perAction->second) {
            connection.disconnect();
        }
        found->second.erase(perAction);
        if (found->second.empty()) {
            m_connections.erase(found);
        }
    }

    /// Emits `action`'s signal with `data` and returns the combined answer (see `SlotSignal`).
    virtual SlotResult notify(Action action, Data&& data)
    {
        const Data own(std::move(data));
        return signal(action).emit(own);
    }
    virtual SlotResult notify(Action action, Data& data) { return signal(action).emit(data); }

    /// The signal of `action`; std::out_of_range for an action outside the signals.
    SlotSignal<Data>& signal(Action action) { return *m_signals.at(static_cast<int>(action)); }

private:
    std::vector<std::unique_ptr<SlotSignal<Data>>> m_signals;
    std::unordered_map<const void*,
                       std::unordered_map<int, std::vector<boost::signals2::connection>>>
        m_connections;
};
