/*
 * Keeps one signal per action and emits to the one the action selects.
 */
#include "features/FeatureActionObserveable.h"

namespace {

constexpr int FEATURE_ACTION_COUNT = 3;

}  // namespace

FeatureActionObserveable::FeatureActionObserveable()
{
    for (int i = 0; i < FEATURE_ACTION_COUNT; ++i) {
        m_signals.push_back(std::make_unique<SlotSignal<FeatureActionSlotData>>());
    }
}

FeatureActionObserveable::~FeatureActionObserveable() = default;

void FeatureActionObserveable::notifyFeatureAction(FeatureAction action)
{
    signal(action).emit(FeatureActionSlotData{this});
}

SlotSignal<FeatureActionSlotData>& FeatureActionObserveable::signal(FeatureAction action)
{
    // The enum value is the index, so FEATURE_ACTION_COUNT must grow with FeatureAction; a value
    // beyond it throws std::out_of_range.
    return *m_signals.at(static_cast<std::size_t>(action));
}
