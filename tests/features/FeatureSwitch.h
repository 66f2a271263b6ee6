/*
 * Sets a feature of the process-wide controller to a wanted state for the length of a scope, using
 * the test override and the state found at construction.
 */
#pragma once

#include "features/FeatureController.h"

namespace featurestest {

/// Switches a feature on or off for the test and back afterwards.
class FeatureSwitch {
public:
    FeatureSwitch(FeatureId id, bool on) : m_id(id), m_before(enabled(id))
    {
        if (m_before != on) {
            FeatureController::getInstance()->toggleTestOverride(id);
        }
    }
    // Compares the current state again, so nothing is toggled when the feature already has its
    // former state.
    ~FeatureSwitch()
    {
        if (enabled(m_id) != m_before) {
            FeatureController::getInstance()->toggleTestOverride(m_id);
        }
    }
    FeatureSwitch(const FeatureSwitch&) = delete;
    FeatureSwitch& operator=(const FeatureSwitch&) = delete;

    static bool enabled(FeatureId id)
    {
        return FeatureController::getInstance()->isFeatureEnabled(id);
    }

private:
    FeatureId m_id;
    bool m_before;
};

}  // namespace featurestest
