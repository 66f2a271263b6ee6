/*
 * Stores the required conditions and their values, and evaluates them on request without touching
 * the enabled flag.
 */
#include "features/Feature.h"

Feature::Feature(FeatureId id) : m_id(id)
{
    requiresCondition(FeatureCondition::STARTUP_FINISHED);
}

Feature& Feature::requiresCondition(FeatureCondition condition)
{
    m_requiredConditions.insert(condition);
    m_conditionValues[condition] = false;
    return *this;
}

void Feature::setCondition(FeatureCondition condition, bool value)
{
    if (m_requiredConditions.contains(condition)) {
        m_conditionValues[condition] = value;
    }
}

bool Feature::evaluateConditions(std::optional<FeatureCondition> leftOut) const
{
    // The mere presence of this entry decides, even when its value is false.
    if (auto override = m_conditionValues.find(FeatureCondition::TEST_OVERRIDE);
        override != m_conditionValues.end()) {
        return override->second;
    }
    for (FeatureCondition condition : m_requiredConditions) {
        // The lookup cannot throw, because requiresCondition adds to both containers. An empty
        // leftOut equals no condition, so nothing is skipped.
        if (condition != leftOut && !m_conditionValues.at(condition)) {
            return false;
        }
    }
    return true;
}
