#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <memory>
#include <type_traits>
#include <vector>

class FeatureActionObserveable;

/// What a feature notification carries: the notifying observable. It does not name the feature;
/// receivers ask `FeatureController::getLastUsedFeature`.
struct FeatureActionSlotData {
    FeatureActionObserveable* observable = nullptr;
};

/// The notifications of feature changes: one signal per `FeatureAction`, whose slots run in
/// connection order with the `SlotResult` rules (see `SlotSignal`). Slots run synchronously on
/// the thread that changed the feature (the main thread).
class FeatureActionObserveable {
public:
    FeatureActionObserveable();
    virtual ~FeatureActionObserveable();
    FeatureActionObserveable(const FeatureActionObserveable&) = delete;
    FeatureActionObserveable& operator=(const FeatureActionObserveable&) = delete;

    /// Emits `action` with slot data pointing to this object.
    virtual void notifyFeatureAction(FeatureAction action);

    /// Connects `member` of `receiver` at the back of `action`'s signal. A receiver deriving from
    /// `boost::signals2::trackable` (or owned through `std::enable_shared_from_this`) is
    /// disconnected when it dies; any other receiver keeps the returned connection in a
    /// `boost::signals2::scoped_connection` or calls `disconnectFeatureAction` before it dies.
    template <typename Receiver>
    boost::signals2::connection
    connectFeatureAction(FeatureAction action,
                         SlotResult (Receiver::*member)(FeatureActionSlotData), Receiver* receiver)
    {
        return signal(action).connect(member, receiver);
    }

    /// Disconnects `member` of `receiver` (that member only) from `action`'s signal; nothing
    /// happens when it is not connected.
    template <typename Receiver, typename Owner>
    requires std::is_base_of_v<Owner, Receiver>
    void disconnectFeatureAction(FeatureAction action,
                                 SlotResult (Owner::*member)(FeatureActionSlotData),
                                 Receiver* receiver)
    {
        signal(action).disconnect(member, receiver);
    }

private:
    SlotSignal<FeatureActionSlotData>& signal(FeatureAction action);

    std::vector<std::unique_ptr<SlotSignal<FeatureActionSlotData>>> m_signals;
};
