/*
 * Builds an `LLM` from JSON text and converts its type, category and suspension status between
 * enum values and names. Reading is lenient: for most fields an absent key keeps the default, and
 * a value of the wrong JSON type becomes zero or empty instead of failing the whole parse. The
 * suspension status is held both as an enum and as raw text, so a name this code does not know is
 * still preserved.
 */
#include "data/LLM.h"

#include <jansson.h>

#include <array>
#include <cstdio>
#include <iostream>

namespace {

// A name's position is cast to and from the enum value in the parse and serialize functions, so
// the order here and in `SUSPENSION_NAMES` must match the enums.
constexpr std::array<const char*, 4> TYPE_NAMES = {"UNKNOWN", "DIALOG", "IMPULSE", "IMPULSE_SHORT"};
constexpr std::array<const char*, 4> SUSPENSION_NAMES = {"NONE", "UNREACHABLE", "TOO_SLOW",
                                                         "UNKNOWN"};

// Only JSON integers count: 30 is read as 30, while 30.5, "30" and null all give 0.
int readInt(const json_t* value)
{
    return json_is_integer(value) ? static_cast<int>(json_integer_value(value)) : 0;
}

std::string readString(const json_t* value)
{
    return json_is_string(value) ? std::string(json_string_value(value), json_string_length(value))
                                 : std::string();
}

}  // namespace

LLM* LLM::createFromJson(const std::string& text)
{
    json_error_t error;
    // The length is passed along, so the text needs no terminator. With flags 0 the root must be
    // an object or an array; an array finds no members below and yields an object with its
    // defaults.
    json_t* json = json_loadb(text.data(), text.size(), 0, &error);
    if (json == nullptr) {
        std::cout << "No valid JSON" << std::flush;
        return nullptr;
    }
    // The caller receives this raw pointer and has to delete it.
    auto* llm = new LLM();
    // Returns borrowed references, which is why only the root is released, and only after the last
    // value has been read.
    const auto member = [json](const char* key) { return json_object_get(json, key); };
    if (const json_t* v = member("id")) {
        llm->id = readInt(v);
    }
    for (auto [key, field] :
         {std::pair{"name", &LLM::name}, std::pair{"model", &LLM::model},
          std::pair{"apiVersion", &LLM::apiVersion}, std::pair{"type", &LLM::type}}) {
        if (const json_t* v = member(key)) {
            llm->*field = readString(v);
        }
    }
    if (const json_t* v = member("category")) {
        // A null or non-string category clears the field, whereas an absent key leaves it
        // untouched. The text is stored as it came and interpreted only in `getCategory`.
        llm->category = json_is_string(v) ? std::optional(readString(v)) : std::nullopt;
    }
    if (const json_t* v = member("connectTimeoutSeconds")) {
        llm->connectTimeoutSeconds = readInt(v);
    }
    if (const json_t* v = member("temperature")) {
        // Read as a real: an integer prints as 0.00, as the service's other clients do.
        char buffer[64];
        // Always two decimals: 0.7 becomes "0.70" and 0.456 becomes "0.46". Any value that is not
        // a JSON real counts as 0.0, and the size limit cuts off an extremely long number.
        std::snprintf(buffer, sizeof buffer, "%.2f", json_real_value(v));
        llm->temperature = buffer;
    }
    if (const json_t* v = member("slot")) {
        llm->slot = readInt(v);
    }
    for (auto [key, field] :
         {std::pair{"status", &LLM::status}, std::pair{"systemPrompt", &LLM::systemPrompt}}) {
        if (const json_t* v = member(key)) {
            llm->*field = readString(v);
        }
    }
    if (const json_t* v = member("suspensionStatus")) {
        // Null resets the status and a string sets it; a value of any other type changes nothing.
        if (json_is_null(v)) {
            llm->suspensionStatus = LlmSuspensionStatus::NONE;
            llm->suspensionStatusRaw.clear();
        } else if (json_is_string(v)) {
            const std::string raw = readString(v);
            // The raw text goes along with the parsed value, so "PAUSED" is stored as `UNKNOWN`
            // with "PAUSED" beside it.
            llm->setSuspensionStatus(parseSuspensionStatus(raw), raw);
        }
    }
    json_decref(json);
    return llm;
}

std::optional<LLMType> LLM::parseType(const std::string& text)
{
    // Names must match exactly, including case. Text outside the table gives no value, which
    // differs from the listed name "UNKNOWN".
    for (std::size_t i = 0; i < TYPE_NAMES.size(); ++i) {
        if (text == TYPE_NAMES[i]) {
            return static_cast<LLMType>(i);
        }
    }
    return std::nullopt;
}

std::string LLM::serializeType(LLMType type)
{
    const auto index = static_cast<std::size_t>(type);
    // Guards against a value cast from outside the enum; a negative one becomes a huge index and
    // also gives the empty string.
    return index < TYPE_NAMES.size() ? TYPE_NAMES[index] : "";
}

std::optional<LLMCategory> LLM::parseCategory(const std::optional<std::string>& text)
{
    if (!text) {
        return std::nullopt;
    }
    if (*text == "UNKNOWN") {
        return LLMCategory::UNKNOWN;
    }
    if (*text == "ONE_LLM_SERENDIPITY") {
        return LLMCategory::ONE_LLM_SERENDIPITY;
    }
    return std::nullopt;
}

std::optional<std::string> LLM::serializeCategory(LLMCategory category)
{
    if (category == LLMCategory::ONE_LLM_SERENDIPITY) {
        return std::string("ONE_LLM_SERENDIPITY");
    }
    // `UNKNOWN` is written as no value at all, so parsing "UNKNOWN" and serializing the result
    // does not give the name back.
    return std::nullopt;
}

LlmSuspensionStatus LLM::parseSuspensionStatus(const std::string& text)
{
    if (text.empty()) {
        return LlmSuspensionStatus::NONE;
    }
    for (std::size_t i = 0; i < SUSPENSION_NAMES.size(); ++i) {
        if (text == SUSPENSION_NAMES[i]) {
            return static_cast<LlmSuspensionStatus>(i);
        }
    }
    // Text that is present but not recognised still counts as a suspension, unlike empty text,
    // which means `NONE`.
    return LlmSuspensionStatus::UNKNOWN;
}

std::string LLM::serializeSuspensionStatus(LlmSuspensionStatus status)
{
    const auto index = static_cast<std::size_t>(status);
    return index < SUSPENSION_NAMES.size() ? SUSPENSION_NAMES[index] : "";
}

// Given text always wins as the raw form, even beside `NONE`. Without text the raw form is derived
// from the status: `TOO_SLOW` gives "TOO_SLOW", and `NONE` gives an empty string, so no old text
// is left behind.
void LLM::setSuspensionStatus(LlmSuspensionStatus status, const std::string& text)
{
    suspensionStatus = status;
    if (!text.empty()) {
        suspensionStatusRaw = text;
    } else if (status != LlmSuspensionStatus::NONE) {
        suspensionStatusRaw = serializeSuspensionStatus(status);
    } else {
        suspensionStatusRaw.clear();
    }
}

LLMCategory LLM::getCategory() const
{
    // An absent category and an unrecognised one both come out as `UNKNOWN`; the stored text still
    // tells them apart.
    return parseCategory(category).value_or(LLMCategory::UNKNOWN);
}

std::string LLM::toString() const
{
    // The system prompt and the connect timeout are not part of this text, so two unequal objects
    // can print the same.
    return "LLM[id=" + std::to_string(id) + ", name='" + name + "', model='" + model +
           "', apiVersion='" + apiVersion + "', type='" + type + "', category='" +
           category.value_or("") + "', slot=" + std::to_string(slot) +
           ", temperature=" + temperature + ", status='" + status + "', suspensionStatus='" +
           serializeSuspensionStatus(suspensionStatus) + "', suspensionStatusRaw='" +
           suspensionStatusRaw +
           "', suspended=" + (suspensionStatus != LlmSuspensionStatus::NONE ? "true" : "false") +
           "]";
}

bool operator==(const LLM& a, const LLM& b)
{
    // Compares the stored texts and not their parsed meaning: two objects that are both `UNKNOWN`
    // in status differ when their raw texts differ. A new field has to be added here to take part
    // in equality.
    return a.id == b.id && a.name == b.name && a.model == b.model && a.type == b.type &&
           a.category == b.category && a.apiVersion == b.apiVersion && a.status == b.status &&
           a.systemPrompt == b.systemPrompt && a.connectTimeoutSeconds == b.connectTimeoutSeconds &&
           a.temperature == b.temperature && a.slot == b.slot &&
           a.suspensionStatus == b.suspensionStatus &&
           a.suspensionStatusRaw == b.suspensionStatusRaw;
}
