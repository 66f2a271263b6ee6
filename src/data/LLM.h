#pragma once

#include <optional>
#include <string>

/// The kind of answer a language model gives.
enum class LLMType : int { UNKNOWN = 0, DIALOG = 1, IMPULSE = 2, IMPULSE_SHORT = 3 };

/// The group of language models a model belongs to.
enum class LLMCategory : int { UNKNOWN = 0, ONE_LLM_SERENDIPITY = 1 };

/// Whether and why the service has suspended a model.
enum class LlmSuspensionStatus : int { NONE = 0, UNREACHABLE = 1, TOO_SLOW = 2, UNKNOWN = 3 };

/// A language model of the AI service as the model list describes it. All texts are UTF-8 as
/// received; the type, category and suspension are kept as received and interpreted on demand,
/// matching the wire names exactly.
struct LLM {
    int id = 0;
    std::string name;
    std::string model;
    /// The wire name of its `LLMType`.
    std::string type;
    /// The wire name of its `LLMCategory`; absent when the service sends none or null.
    std::optional<std::string> category;
    std::string apiVersion;
    std::string status;
    std::string systemPrompt;
    int connectTimeoutSeconds = 0;
    /// The number with two decimals; empty when the service sends none.
    std::string temperature;
    int slot = 0;
    LlmSuspensionStatus suspensionStatus = LlmSuspensionStatus::NONE;
    /// The suspension as received (or the status name).
    std::string suspensionStatusRaw;

    /// A new record read from one model object of the list; null (after printing "No valid
    /// JSON") when the text is not JSON. A member of an unusable type reads as its default.
    static LLM* createFromJson(const std::string& text);

    static std::optional<LLMType> parseType(const std::string& text);
    /// The value's name; empty for a value outside the enumeration.
    static std::string serializeType(LLMType type);
    static std::optional<LLMCategory> parseCategory(const std::optional<std::string>& text);
    /// None for UNKNOWN.
    static std::optional<std::string> serializeCategory(LLMCategory category);
    /// NONE for the empty text, UNKNOWN for a text that names no value.
    static LlmSuspensionStatus parseSuspensionStatus(const std::string& text);
    static std::string serializeSuspensionStatus(LlmSuspensionStatus status);

    /// Sets the status; the raw text becomes `text`, or the status name when `text` is empty and
    /// the status is not NONE, else empty.
    void setSuspensionStatus(LlmSuspensionStatus status, const std::string& text);
    std::optional<LLMType> getType() const { return parseType(type); }
    /// UNKNOWN when absent or naming no value.
    LLMCategory getCategory() const;
    std::string toString() const;
};

/// All thirteen fields equal.
bool operator==(const LLM& first, const LLM& second);
