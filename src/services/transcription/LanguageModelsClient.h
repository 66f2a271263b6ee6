#pragma once

#include "services/account/Q7ClientResult.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Q7RestClient;

/// A transcription language model that the service offers.
class Q7XModel {
public:
    enum class ModelCategory : std::int32_t { PRIMARY = 0, SECONDARY = 1, UNKNOWN = 2 };

    /// "PRIMARY" and "SECONDARY" (exactly) name their categories; any other text is UNKNOWN.
    Q7XModel(const std::wstring& locale, const std::wstring& language,
             const std::string& modelCategory);

    const std::wstring& getLocale() const { return m_locale; }
    const std::wstring& getLanguage() const { return m_language; }
    ModelCategory getModelCategory() const { return m_modelCategory; }

    bool operator==(const Q7XModel& other) const = default;

private:
    std::wstring m_locale;
    std::wstring m_language;
    ModelCategory m_modelCategory = ModelCategory::UNKNOWN;
};

enum class LanguageModelsGetOutcome : std::int32_t { OK = 0, NOT_FOUND = 1, FAILED = 2 };

/// Reads the enabled language models from "/", "i18n", "models".
class LanguageModelsClient {
public:
    Q7ClientResult<std::vector<Q7XModel>, LanguageModelsGetOutcome>
    getLanguageModels(const std::shared_ptr<Q7RestClient>& client) const;
};
