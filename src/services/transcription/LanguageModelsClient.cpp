/*
 * Fetches the model list over a given client and keeps the enabled entries. A null client or an
 * HTTP exception ends as FAILED with an error; a GET that returns false, an answer that is no JSON
 * and a list without enabled entries all end as NOT_FOUND without one.
 */
#include "services/transcription/LanguageModelsClient.h"

#include "services/transport/Hal.h"
#include "services/transport/Q7RestClient.h"
#include "utils/Converter.h"

#include <Poco/Net/NetException.h>
#include <jansson.h>

namespace {

// Jansson's lookup and type test both accept null, so a missing key and a value of another type
// give the empty text alike.
std::string member(json_t* object, const char* key)
{
    json_t* value = json_object_get(object, key);
    return json_is_string(value) ? std::string(json_string_value(value)) : std::string();
}

}  // namespace

Q7XModel::Q7XModel(const std::wstring& locale, const std::wstring& language,
                   const std::string& modelCategory)
    : m_locale(locale), m_language(language)
{
    if (modelCategory == "PRIMARY") {
        m_modelCategory = ModelCategory::PRIMARY;
    } else if (modelCategory == "SECONDARY") {
        m_modelCategory = ModelCategory::SECONDARY;
    }
}

Q7ClientResult<std::vector<Q7XModel>, LanguageModelsGetOutcome>
LanguageModelsClient::getLanguageModels(const std::shared_ptr<Q7RestClient>& client) const
{
    using Result = Q7ClientResult<std::vector<Q7XModel>, LanguageModelsGetOutcome>;
    if (!client) {
        return Result::err(LanguageModelsGetOutcome::FAILED, Q7RestError(-1, std::string()));
    }
    try {
        if (!client->resourceGet(hal::path::languageModels())) {
            return Result::withoutValue(LanguageModelsGetOutcome::NOT_FOUND);
        }
    } catch (const Poco::Net::HTTPException&) {
        return Result::err(
            LanguageModelsGetOutcome::FAILED,
            Q7RestError(client->getResponseStatusCode(), client->getResponseString()));
    }
    json_error_t error;
    json_t* root = json_loads(client->getResponseString().c_str(), 0, &error);
    if (root == nullptr) {
        return Result::withoutValue(LanguageModelsGetOutcome::NOT_FOUND);
    }
    std::vector<Q7XModel> models;
    // A missing level yields null, which the loop treats as an empty array. The looked-up values
    // are borrowed from `root`, so it alone is released, after the strings were copied into the
    // models.
    json_t* list = json_object_get(json_object_get(root, "_embedded"), "models");
    std::size_t index = 0;
    json_t* element = nullptr;
    json_array_foreach(list, index, element)
    {
        // "enabled" must be the JSON value true; a missing member or the text "true" drops the
        // entry.
        if (!json_is_object(element) || !json_is_true(json_object_get(element, "enabled"))) {
            continue;
        }
        models.emplace_back(Converter::str2wstr(member(element, "locale")),
                            Converter::str2wstr(member(element, "language")),
                            member(element, "modelCategory"));
    }
    json_decref(root);
    if (models.empty()) {
        return Result::withoutValue(LanguageModelsGetOutcome::NOT_FOUND);
    }
    return Result::ok(LanguageModelsGetOutcome::OK, std::move(models));
}
