/*
 * Defines the features and keeps each one's flag in step with its conditions. A changed condition
 * enters through setFeatureCondition, which compares the state before and after, switches the
 * feature if needed and notifies. All notifications pass through notify, which records the feature
 * first. Features stay off until finishStartup has run, unless they are enabled directly or by the
 * test override.
 */
#include "features/FeatureController.h"

#include <algorithm>
#include <vector>

FeatureController* FeatureController::getInstance()
{
    static FeatureController* instance = new FeatureController();
    return instance;
}

FeatureController::FeatureController()
{
    defineFeatures();
}

void FeatureController::defineFeatures()
{
    using enum FeatureCondition;
    // STARTUP_FINISHED is not listed because the Feature constructor adds it. AI_PREFERENCE is
    // required by the two create features only, so for the others being available and meeting all
    // conditions are the same.
    defineFeature(FeatureId::AI_SHORT_IMPULSE_CREATE)
        .requiresCondition(AI_PREFERENCE)
        .requiresCondition(RELEASED)
        .requiresCondition(COMMAND_LINE);
    defineFeature(FeatureId::AI_SHORT_IMPULSE_READ)
        .requiresCondition(RELEASED)
        .requiresCondition(CONTENT_PRESENT);
    defineFeature(FeatureId::AI_DIALOG_CREATE)
        .requiresCondition(AI_PREFERENCE)
        .requiresCondition(RELEASED)
        .requiresCondition(COMMAND_LINE);
    defineFeature(FeatureId::AI_DIALOG_READ)
        .requiresCondition(RELEASED)
        .requiresCondition(CONTENT_PRESENT);
    defineFeature(FeatureId::Q7X_SERVICE)
        .requiresCondition(RELEASED)
        .requiresCondition(COMMAND_LINE);
    defineFeature(FeatureId::AI_COMMENT_IMPULSE).requiresCondition(RELEASED);
    defineFeature(FeatureId::FOOT_SWITCH)
        .requiresCondition(RELEASED)
        .requiresCondition(COMMAND_LINE);
    defineFeature(FeatureId::PERSON_HIGHLIGHT).requiresCondition(COMMAND_LINE);
    defineFeature(FeatureId::PERFORMANCE_LOG).requiresCondition(RELEASED);
}

Feature& FeatureController::defineFeature(FeatureId id)
{
    // An existing feature is returned unchanged, but chaining requiresCondition on it would reset
    // those values to false. The reference stays valid when more features are added, as
    // std::unordered_map does not move its elements.
    return m_features.try_emplace(id, id).first->second;
}

Feature& FeatureController::getFeature(FeatureId id)
{
    return m_features.at(id);
}

const Feature& FeatureController::getFeature(FeatureId id) const
{
    return m_features.at(id);
}

bool FeatureController::isFeatureEnabled(FeatureId id) const
{
    return getFeature(id).isEnabled();
}

bool FeatureController::isAnyAICreateFeatureEnabled() const
{
    return isFeatureEnabled(FeatureId::AI_SHORT_IMPULSE_CREATE) ||
           isFeatureEnabled(FeatureId::AI_DIALOG_CREATE);
}

bool FeatureController::isAnyAICreateFeatureAvailable() const
{
    return getFeature(FeatureId::AI_SHORT_IMPULSE_CREATE)
               .evaluateConditions(FeatureCondition::AI_PREFERENCE) ||
           getFeature(FeatureId::AI_DIALOG_CREATE)
               .evaluateConditions(FeatureCondition::AI_PREFERENCE);
}

void FeatureController::enableFeature(FeatureId id)
{
    Feature& feature = getFeature(id);
    if (feature.isEnabled()) {
        return;
    }
    // The flag is set before notifying, so slots that ask for the state see the new one.
    feature.setEnabled(true);
    notify(FeatureAction::FEATURE_ENABLED, id);
}

void FeatureController::disableFeature(FeatureId id)
{
    Feature& feature = getFeature(id);
    if (!feature.isEnabled()) {
        return;
    }
    feature.setEnabled(false);
    notify(FeatureAction::FEATURE_DISABLED, id);
}

void FeatureController::notify(FeatureAction action, FeatureId id)
{
    // Stored before emitting, since the slot data does not name the feature and slots have to ask
    // for it.
    m_lastUsedFeature = id;
    notifyFeatureAction(action);
}

bool FeatureController::isLastUsedAIFeature() const
{
    const auto id = static_cast<int>(m_lastUsedFeature);
    // Relies on the AI ids being contiguous between these two; an AI feature numbered outside them
    // would not count.
    return id >= static_cast<int>(FeatureId::AI_SHORT_IMPULSE_CREATE) &&
           id <= static_cast<int>(FeatureId::AI_COMMENT_IMPULSE);
}

void FeatureController::setFeatureCondition(FeatureId id, FeatureCondition condition, bool value)
{
    Feature& feature = getFeature(id);
    // Has to be read before the value is stored. Example: AI_DIALOG_CREATE lacks only RELEASED and
    // AI_PREFERENCE. Setting RELEASED makes it available but not enabled, so only
    // FEATURE_AVAILABILITY_CHANGED is sent. Setting AI_PREFERENCE afterwards enables it and leaves
    // availability as it was.
    const bool wasAvailable = feature.evaluateConditions(FeatureCondition::AI_PREFERENCE);
    feature.setCondition(condition, value);
    const bool isAvailable = feature.evaluateConditions(FeatureCondition::AI_PREFERENCE);
    const bool shouldBeOn = feature.evaluateConditions();
    if (shouldBeOn && !feature.isEnabled()) {
        enableFeature(id);
    } else if (!shouldBeOn && feature.isEnabled()) {
        disableFeature(id);
    }
    if (wasAvailable != isAvailable) {
        notify(FeatureAction::FEATURE_AVAILABILITY_CHANGED, id);
    }
}

void FeatureController::toggleTestOverride(FeatureId id)
{
    Feature& feature = getFeature(id);
    const bool wasEnabled = feature.isEnabled();
    // Pinned before the switch, so slots evaluating the conditions already get the new value.
    // Later condition changes are stored but no longer alter the result.
    feature.setTestOverride(!wasEnabled);
    if (wasEnabled) {
        disableFeature(id);
    } else {
        enableFeature(id);
    }
}

void FeatureController::finishStartup()
{
    std::vector<FeatureId> ids;
    ids.reserve(m_features.size());
    for (const auto& [id, feature] : m_features) {
        ids.push_back(id);
    }
    // The map has no defined order, so sorting makes the notifications come in the same order on
    // each run. Working on a copy of the ids also keeps the loop independent of the map while
    // slots run.
    std::sort(ids.begin(), ids.end());
    for (FeatureId id : ids) {
        setFeatureCondition(id, FeatureCondition::STARTUP_FINISHED, true);
    }
}
