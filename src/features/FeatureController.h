#pragma once

#include "features/Feature.h"
#include "features/FeatureActionObserveable.h"
#include "features/FeatureId.h"

#include <unordered_map>

/// The process-wide holder of the switchable features. Switches a feature on or off as soon as
/// its conditions change, remembers the feature that changed last and notifies FEATURE_ENABLED,
/// FEATURE_DISABLED and FEATURE_AVAILABILITY_CHANGED synchronously inside the call that changed
/// it. "Available" means the conditions hold with AI_PREFERENCE left out.
///
/// Main thread only; no lock. Every operation taking a `FeatureId` throws std::out_of_range for
/// an id that is not defined (NONE included) and then changes nothing. Nothing is persisted.
class FeatureController : public FeatureActionObserveable {
public:
    /// The single controller, created on first use with all features defined, every condition
    /// false and no feature enabled; never destroyed.
    static FeatureController* getInstance();

    /// Defines the nine features with their required conditions.
    void defineFeatures();
    /// Inserts a feature with `id` unless one exists; returns the stored one.
    Feature& defineFeature(FeatureId id);

    Feature& getFeature(FeatureId id);
    const Feature& getFeature(FeatureId id) const;
    bool isFeatureEnabled(FeatureId id) const;

    bool isAnyAICreateFeatureEnabled() const;
    /// Whether one of the AI create features would be on with the AI preference switched on.
    bool isAnyAICreateFeatureAvailable() const;

    /// Switches the feature on and notifies FEATURE_ENABLED; nothing when it is on already.
    void enableFeature(FeatureId id);
    /// Switches the feature off and notifies FEATURE_DISABLED; nothing when it is off already.
    void disableFeature(FeatureId id);
    /// Records `id` as the last used feature and notifies `action`.
    void notify(FeatureAction action, FeatureId id);

    /// NONE until the first change.
    FeatureId getLastUsedFeature() const { return m_lastUsedFeature; }
    /// Whether the last used feature is one of the AI features (1 to 5).
    bool isLastUsedAIFeature() const;

    /// Sets a condition of a feature (ignored when the feature does not require it), then
    /// switches the feature to what its conditions say (notifying the switch) and, when its
    /// availability changed, notifies FEATURE_AVAILABILITY_CHANGED after that.
    void setFeatureCondition(FeatureId id, FeatureCondition condition, bool value);
    /// Flips the feature and pins it there: from now on the test override alone decides it.
    void toggleTestOverride(FeatureId id);
    /// Sets STARTUP_FINISHED for every feature, in ascending order of id.
    void finishStartup();

protected:
    /// The program uses `getInstance`; separate controllers serve tests.
    FeatureController();

private:
    std::unordered_map<FeatureId, Feature> m_features;
    FeatureId m_lastUsedFeature = FeatureId::NONE;
};
