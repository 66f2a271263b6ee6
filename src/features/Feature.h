#pragma once

#include "features/FeatureId.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

/// A switchable feature: its id, whether it is on, the conditions it requires and their current
/// values. A new feature requires STARTUP_FINISHED. The flag is kept in step with the conditions
/// by `FeatureController`; the feature itself only stores.
class Feature {
public:
    explicit Feature(FeatureId id);
    virtual ~Feature() = default;

    /// Adds `condition` to the required ones (when missing) and sets its value to false.
    Feature& requiresCondition(FeatureCondition condition);
    /// Stores the value of a required condition; others are ignored.
    void setCondition(FeatureCondition condition, bool value);

    /// The TEST_OVERRIDE value when one was ever set; else whether every required condition
    /// except `leftOut` holds.
    virtual bool evaluateConditions(std::optional<FeatureCondition> leftOut) const;
    bool evaluateConditions() const { return evaluateConditions(std::nullopt); }

    FeatureId getId() const { return m_id; }
    bool isEnabled() const { return m_enabled; }
    /// Sets the flag only; conditions and notifications are the controller's business.
    void setEnabled(bool enabled) { m_enabled = enabled; }

private:
    friend class FeatureController;
    void setTestOverride(bool value) { m_conditionValues[FeatureCondition::TEST_OVERRIDE] = value; }

    FeatureId m_id;
    bool m_enabled = false;
    std::unordered_set<FeatureCondition> m_requiredConditions;
    std::unordered_map<FeatureCondition, bool> m_conditionValues;
};
