/*
 * Asks the service whether a password meets its policy and works out which rules are still unmet.
 * A check first tries the remembered answer, then makes sure a client and the validation URL
 * exist, posts the password and parses the JSON reply. Client, URL and locale are set and dropped
 * together; the mutex guards them and the remembered answer, and the private helpers that change
 * them expect it to be held. Failures return the default result, whose `answered` is false.
 */
#include "services/account/PasswordPolicyService.h"

#include "services/transport/Q7RestClient.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"
#include "utils/StringUtils.h"

#include <Poco/Net/NetException.h>
#include <jansson.h>

#include <algorithm>
#include <stdexcept>

namespace {

/// The string elements of the array under `key`, in order; other elements are skipped.
std::vector<wxString> parseStringArray(const json_t* json, const char* key)
{
    std::vector<wxString> texts;
    // A non-object or an absent key leaves `array` null; jansson reports size 0 for null and for
    // non-arrays, so the loop does not run and the list is empty.
    const json_t* array = json_is_object(json) ? json_object_get(json, key) : nullptr;
    std::size_t index = 0;
    const json_t* element = nullptr;
    json_array_foreach(array, index, element)
    {
        if (json_is_string(element)) {
            // Passing the length keeps text after an embedded null character.
            texts.push_back(
                wxString::FromUTF8(json_string_value(element), json_string_length(element)));
        }
    }
    return texts;
}

/// {"password": ...} on one line; every copy of the password but the returned text is wiped.
std::string passwordBody(const wxString& password)
{
    std::string utf8 = password.utf8_string();
    json_t* json = json_object();
    json_object_set_new(json, "password", json_stringn(utf8.data(), utf8.size()));
    // `json_stringn` has made its own copy, so the local one can go at once.
    StringUtils::wipe(utf8);
    std::string text = Converter::json2str(json);
    // Must come after the text is produced and before `json_decref`, which frees the string
    // without overwriting it.
    dto::wipeStringMember(json, "password");
    json_decref(json);
    return text;
}

}  // namespace

PasswordPolicyService& PasswordPolicyService::getInstance()
{
    static PasswordPolicyService instance;
    return instance;
}

void PasswordPolicyService::setClientCredentials(const Credentials& credentials)
{
    // The mutex is not recursive, so nothing called from here may lock it again.
    const std::lock_guard lock(m_mutex);
    m_clientCredentials = credentials;
    // The existing client was built with the old credentials; dropping it makes the next check
    // build a new one.
    dropClient();
    m_cacheValid = false;
    m_cachedPassword = SecretValue();
}

PasswordPolicyValidationResult PasswordPolicyService::validatePassword(const wxString& password)
{
    const std::lock_guard lock(m_mutex);
    PasswordPolicyValidationResult result;
    // Without credentials or servers no request is possible, and the caller gets an unanswered
    // result.
    if (!m_clientCredentials.isOk() || m_serverConfiguration.getServers().empty()) {
        return result;
    }
    const std::string locale = resolveLocale();
    const SecretValue typed(password);
    // The same password is answered without a request. The locale must match too: after a switch
    // from "de" to "en" the password is sent again. A dropped client has an empty locale, which
    // never matches.
    if (m_cacheValid && typed == m_cachedPassword && m_clientLocale == locale) {
        return m_cachedResult;
    }
    if (!ensureClient(locale) || !m_client || m_validateUrl.empty()) {
        return result;
    }
    std::string body = passwordBody(password);
    try {
        m_client->openUrl("POST", body, m_validateUrl, "application/json", "application/json");
    } catch (const Poco::Net::HTTPException&) {
        // The body holds the password in plain text, so it is wiped on the failure path as well as
        // after success.
        StringUtils::wipe(body);
        // The next check starts over with `ensureClient`, which may then settle on another server
        // or a new URL.
        dropClient();
        m_cacheValid = false;
        m_cachedPassword = SecretValue();
        return result;
    }
    StringUtils::wipe(body);

    const std::string& answerText = m_client->getResponseString();
    json_error_t error;
    json_t* answer = json_loadb(answerText.data(), answerText.size(), 0, &error);
    // An answer that is not JSON counts as no information, and it is not remembered.
    if (answer == nullptr) {
        return result;
    }
    result.answered = true;
    // A JSON array parses as well, but gives an answered, invalid result with empty lists. The
    // string "true" or the number 1 does not count as valid.
    result.valid = json_is_object(answer) && json_is_true(json_object_get(answer, "validPW"));
    result.rules = parseStringArray(answer, "passwordRules");
    result.matchedRules = parseStringArray(answer, "matchedPasswordRules");
    result.missingRules = buildMissingRules(result.rules, result.matchedRules);
    // A password can be refused although no listed rule is unmet; the hints then tell the user
    // why. They never replace real missing rules.
    if (result.missingRules.empty()) {
        std::vector<wxString> hints = parseStringArray(answer, "passwordHints");
        if (!hints.empty() && !result.valid) {
            result.missingRules = std::move(hints);
        }
    }
    json_decref(answer);

    // Stored only after a parsed answer, so a failed check is asked again rather than repeated
    // from memory.
    m_cachedPassword = typed;
    m_cachedResult = result;
    m_cacheValid = true;
    return result;
}

std::string PasswordPolicyService::resolveLocale() const
{
    // The preference manager may be null, in which case English is used.
    if (mainPrefs != nullptr && mainPrefs->GetPref(PREFID_LANGUAGE) == "de") {
        return "de";
    }
    return "en";
}

bool PasswordPolicyService::ensureClient(const std::string& locale)
{
    // All three must hold: the client is reused only with a known URL and for the same language,
    // since the locale is fixed when the client is created.
    if (m_client && !m_validateUrl.empty() && m_clientLocale == locale) {
        return true;
    }
    dropClient();
    std::shared_ptr<Q7RestClient> client;
    try {
        client =
            ClientFactory::createRestClient(m_serverConfiguration, m_clientCredentials, locale);
        if (!client || !client->isServiceAvailable()) {
            return false;
        }
        // The root must be loaded first, because the "validatePassword" link is looked up in its
        // answer.
        client->resourceGet(HalPath().append(hal::rel::root));
    } catch (const Poco::Net::HTTPException&) {
        return false;
    } catch (const std::invalid_argument&) {
        // a server URL of the settings that the REST client refuses
        return false;
    }
    const std::string href = client->getResourceUrl(hal::rel::validatePassword);
    if (href.empty()) {
        return false;
    }
    // The members are set only after every step has succeeded, so a failure leaves them all empty
    // and the next check tries again.
    m_client = std::move(client);
    m_validateUrl = href;
    m_clientLocale = locale;
    return true;
}

void PasswordPolicyService::dropClient()
{
    m_client.reset();
    m_validateUrl.clear();
    m_clientLocale.clear();
}

std::vector<wxString>
PasswordPolicyService::buildMissingRules(const std::vector<wxString>& rules,
                                         const std::vector<wxString>& matchedRules)
{
    std::vector<wxString> missing;
    for (const wxString& rule : rules) {
        // Rules are matched by their exact text. With rules A, B, C and B matched, the result is
        // A, C; a matched text that is not among the rules has no effect.
        if (std::find(matchedRules.begin(), matchedRules.end(), rule) == matchedRules.end()) {
            missing.push_back(rule);
        }
    }
    return missing;
}
