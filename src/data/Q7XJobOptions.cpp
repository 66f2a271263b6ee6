/*
 * Translates job options to and from their JSON form. Both directions go through the same two
 * tables, so a string written by `asJsonObject` reads back as the value it came from. Reading
 * reports no errors: a missing or mistyped member is skipped, and an unknown enum string becomes
 * the last value of its enum.
 */
#include "data/Q7XJobOptions.h"

#include <jansson.h>

const std::map<Q7XJobOptions::TsPosition, std::string> Q7XJobOptions::tsPlacementStrings = {
    {BEGIN_OF_PARAGRAPH, "BEGIN_OF_PARAGRAPH"},
    {END_OF_PARAGRAPH, "END_OF_PARAGRAPH"},
    {BEGIN_AND_END_OF_PARAGRAPH, "BEGIN_AND_END_OF_PARAGRAPH"},
    {NOWHERE, "NOWHERE"},
};

const std::map<Q7XJobOptions::PauseType, std::string> Q7XJobOptions::pauseTypeStrings = {
    {FIX, "FIX"},
    {DOTS_PER_SECOND, "DOTS_PER_SECOND"},
    {NUMBER_PER_SECOND, "NUMBER_PER_SECOND"},
    {NONE, "NONE"},
};

Q7XJobOptions::Q7XJobOptions(std::string tsPattern, TsPosition tsPlacement, PauseType pauseType,
                             int pauseTreshhold)
    : m_tsPattern(std::move(tsPattern)), m_tsPlacement(tsPlacement), m_pauseType(pauseType),
      m_pauseTreshhold(pauseTreshhold)
{
}

Q7XJobOptions::Q7XJobOptions(TsPosition tsPlacement, PauseType pauseType, int pauseTreshhold)
    : m_tsPlacement(tsPlacement), m_pauseType(pauseType), m_pauseTreshhold(pauseTreshhold)
{
}

// The explicit empty initializer overrides the pattern's default member initializer; without it,
// JSON lacking "tsPattern" would yield "#HH:MM:ss-m#".
Q7XJobOptions::Q7XJobOptions(const json_t* json) : m_tsPattern()
{
    if (json == nullptr || !json_is_object(json)) {
        return;
    }
    if (const json_t* value = json_object_get(json, "tsPattern"); json_is_string(value)) {
        m_tsPattern = json_string_value(value);
    }
    // `json_object_get` lends its result, so nothing is released here, and the type test also
    // rejects the null of an absent key. An absent placement stays `END_OF_PARAGRAPH`, but an
    // unknown string such as "MIDDLE" gives `NOWHERE`.
    if (const json_t* value = json_object_get(json, "tsPlacement"); json_is_string(value)) {
        m_tsPlacement = stringToTsPosition(json_string_value(value));
    }
    if (const json_t* value = json_object_get(json, "pauseType"); json_is_string(value)) {
        m_pauseType = stringToPauseType(json_string_value(value));
    }
    if (const json_t* value = json_object_get(json, "pauseThresholdSeconds");
        json_is_integer(value)) {
        m_pauseTreshhold = static_cast<int>(json_integer_value(value));
    }
}

json_t* Q7XJobOptions::asJsonObject() const
{
    json_t* object = json_object();
    json_object_set_new(object, "tsPattern", json_string(m_tsPattern.c_str()));
    json_object_set_new(object, "tsPlacement",
                        json_string(tsPositionToString(m_tsPlacement).c_str()));
    json_object_set_new(object, "pauseType", json_string(pauseTypeToString(m_pauseType).c_str()));
    // Writes the field rather than `getPauseTreshhold()`, which answers 3000 for `FIX`: a stored
    // 1000 thus survives the round trip and applies again once another pause type is set.
    json_object_set_new(object, "pauseThresholdSeconds", json_integer(m_pauseTreshhold));
    return object;
}

Q7XJobOptions::TsPosition Q7XJobOptions::stringToTsPosition(const std::string& text)
{
    // The table is keyed by enum value, so finding a name takes a walk over its entries; the
    // comparison is case-sensitive.
    for (const auto& [value, name] : tsPlacementStrings) {
        if (name == text) {
            return value;
        }
    }
    return NOWHERE;
}

Q7XJobOptions::PauseType Q7XJobOptions::stringToPauseType(const std::string& text)
{
    for (const auto& [value, name] : pauseTypeStrings) {
        if (name == text) {
            return value;
        }
    }
    return NONE;
}

std::string Q7XJobOptions::tsPositionToString(TsPosition value)
{
    const auto found = tsPlacementStrings.find(value);
    return found == tsPlacementStrings.end() ? "NOWHERE" : found->second;
}

std::string Q7XJobOptions::pauseTypeToString(PauseType value)
{
    const auto found = pauseTypeStrings.find(value);
    return found == pauseTypeStrings.end() ? "NONE" : found->second;
}
