/*
 * Builds JSON error bodies for answers the REST client has to make up itself, and reads such
 * bodies back to choose the texts a user sees. Both directions share one shape: "reason", "title"
 * and "detail", plus "cause" and "arguments" where the reason alone does not pick the sentence. A
 * body made by errorBody travels in a RestResponse or a Q7RestError, and i18n later parses cause
 * and arguments out of it to write title and message again from the language table. The
 * classifying functions judge an error by the same members, by its status or by its run-time
 * class.
 */
#include "services/transport/Q7ErrorUtil.h"

#include "data/LLM.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"

#include <jansson.h>
#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include <wx/log.h>

namespace {

// These values are both the "cause" in a body and a part of the language key: "Q7X_" +
// CERTIFICATE_REFUSED + "_TITLE" is looked up in the table. A changed value needs changed table
// keys.
constexpr const char* CERTIFICATE_REFUSED = "CERTIFICATE_REFUSED";
constexpr const char* CERTIFICATE_HOST_MISMATCH = "CERTIFICATE_HOST_MISMATCH";
constexpr const char* NO_ANSWER_IN_TIME = "NO_ANSWER_IN_TIME";

wxString languageText(const wxString& key)
{
    // Without a language table the text is empty, which callers read as "no text for this key".
    return languagePrefs != nullptr ? languagePrefs->GetPref(key) : wxString();
}

/// `text` with each "%s" in turn replaced by the next of `arguments`.
wxString withArguments(wxString text, const std::vector<std::string>& arguments)
{
    std::size_t from = 0;
    for (const std::string& argument : arguments) {
        const std::size_t at = text.find("%s", from);
        // Surplus arguments are dropped; a "%s" without an argument stays in the text.
        if (at == wxString::npos) {
            break;
        }
        const wxString value = wxString::FromUTF8(argument);
        text.replace(at, 2, value);
        // The search goes on behind the inserted value, so a "%s" inside an argument is not
        // filled: "%s of %s" with "a%s" and "b" gives "a%s of b".
        from = at + value.size();
    }
    return text;
}

/// An error body of `reason` with the texts of `textStem` (their "%s" filled in by
/// `arguments`, which the body keeps for a translation of the texts) and, when given, a
/// "cause".
std::string errorBody(const char* reason, const wxString& textStem, const char* cause,
                      const std::vector<std::string>& arguments = {})
{
    json_t* json = json_object();
    // json_object_set_new takes over the reference of the new value, so the one json_decref at the
    // end frees the whole tree.
    json_object_set_new(json, "reason", json_string(reason));
    const std::string title = Converter::wxstr2str(languageText(textStem + "_TITLE"));
    const std::string detail =
        Converter::wxstr2str(withArguments(languageText(textStem + "_MESSAGE"), arguments));
    json_object_set_new(json, "title", json_stringn(title.data(), title.size()));
    json_object_set_new(json, "detail", json_stringn(detail.data(), detail.size()));
    if (cause != nullptr) {
        json_object_set_new(json, "cause", json_string(cause));
    }
    if (!arguments.empty()) {
        json_t* list = json_array();
        for (const std::string& argument : arguments) {
            json_array_append_new(list, json_stringn(argument.data(), argument.size()));
        }
        json_object_set_new(json, "arguments", list);
    }
    std::string body = Converter::json2str(json);
    json_decref(json);
    return body;
}

/// 503 with the "Q7CE01" body, the texts of `textStem` and, when given, a "cause".
RestResponse unreachableResponse(const wxString& textStem, const char* cause)
{
    return RestResponse(503, errorBody("Q7CE01", textStem, cause));
}

/// The member "cause" of the error's body; empty when there is none.
std::string causeOf(const Q7Error& error)
{
    // An error of another class carries no body, so i18n falls back to its reason text.
    const auto* restError = dynamic_cast<const Q7RestError*>(&error);
    if (restError == nullptr) {
        return {};
    }
    const std::string& body = restError->getResponseBody();
    json_error_t parseError;
    json_t* json = json_loadb(body.data(), body.size(), 0, &parseError);
    const json_t* cause = json_is_object(json) ? json_object_get(json, "cause") : nullptr;
    // The text is copied before json_decref frees the document it points into. A body that does
    // not parse leaves `json` null, which the jansson checks and json_decref accept.
    std::string text = json_is_string(cause) ? json_string_value(cause) : "";
    json_decref(json);
    return text;
}

/// The member "arguments" of the error's body: the values its texts name.
std::vector<std::string> argumentsOf(const Q7Error& error)
{
    const auto* restError = dynamic_cast<const Q7RestError*>(&error);
    std::vector<std::string> arguments;
    if (restError == nullptr) {
        return arguments;
    }
    const std::string& body = restError->getResponseBody();
    json_error_t parseError;
    json_t* json = json_loadb(body.data(), body.size(), 0, &parseError);
    const json_t* list = json_is_object(json) ? json_object_get(json, "arguments") : nullptr;
    for (std::size_t i = 0; json_is_array(list) && i < json_array_size(list); ++i) {
        const json_t* item = json_array_get(list, i);
        // An item that is not a string becomes an empty argument rather than being skipped, so the
        // ones after it keep their places among the "%s".
        arguments.emplace_back(json_is_string(item) ? json_string_value(item) : "");
    }
    json_decref(json);
    return arguments;
}

}  // namespace

namespace Q7ErrorUtil {

void i18n(Q7Error& error, const wxString& prefix)
{
    // A cause of the client's own answers has texts of its own; any other cause a body may
    // carry leaves the texts of the reason.
    const wxString causeStem = prefix + wxString::FromUTF8(causeOf(error));
    // With no cause, causeStem equals the prefix and the reason text is used. A cause wins only
    // when the table has a title for it; title and message then both come from that stem.
    const wxString stem = causeStem != prefix && !languageText(causeStem + "_TITLE").empty()
                              ? causeStem
                              : prefix + error.getReasonStr();
    const wxString title = languageText(stem + "_TITLE");
    if (!title.empty()) {
        error.setTitle(title);
    }
    const wxString message = languageText(stem + "_MESSAGE");
    if (!message.empty()) {
        error.setMessage(withArguments(message, argumentsOf(error)));
    }
}

RestResponse createConnectionErrorResponse()
{
    return unreachableResponse("Q7X_Q7CE01", nullptr);
}

RestResponse createCertificateRefusedResponse()
{
    return unreachableResponse(wxString("Q7X_") + CERTIFICATE_REFUSED, CERTIFICATE_REFUSED);
}

RestResponse createCertificateHostMismatchResponse()
{
    return unreachableResponse(wxString("Q7X_") + CERTIFICATE_HOST_MISMATCH,
                               CERTIFICATE_HOST_MISMATCH);
}

bool isCertificateRefusal(const Q7RestError& error)
{
    // Both certificate answers carry Q7CE01, so any other reason is settled without parsing the
    // body.
    if (!error.hasReason(Q7ErrorReason::Q7CE01)) {
        return false;
    }
    const std::string cause = causeOf(error);
    return cause == CERTIFICATE_REFUSED || cause == CERTIFICATE_HOST_MISMATCH;
}

RestResponse createUnreadableAnswerResponse()
{
    return RestResponse(502, errorBody("RESPONSE_MALFORMED", "Q7X_RESPONSE_MALFORMED", nullptr));
}

RestResponse createAnswerTooLargeResponse(std::optional<std::uint64_t> bytes, std::uint64_t limit)
{
    const auto megabytes = [](std::uint64_t n) {
        return wxString::Format("%.1f", static_cast<double>(n) / (1024.0 * 1024.0)).utf8_string();
    };
    if (bytes) {
        // The size comes first and the limit second, the order in which withArguments fills the
        // text. 1572864 bytes are written as 1.5.
        return RestResponse(502,
                            errorBody("RESPONSE_MALFORMED", "Q7X_RESPONSE_TOO_LARGE",
                                      "RESPONSE_TOO_LARGE", {megabytes(*bytes), megabytes(limit)}));
    }
    return RestResponse(502, errorBody("RESPONSE_MALFORMED", "Q7X_RESPONSE_TOO_LONG",
                                       "RESPONSE_TOO_LONG", {megabytes(limit)}));
}

bool isServiceErrorBody(const std::string& body)
{
    json_error_t parseError;
    json_t* json = json_loadb(body.data(), body.size(), 0, &parseError);
    bool named = false;
    if (json_is_object(json)) {
        for (const char* member : {"reason", "title", "detail"}) {
            // One member of string type is enough: {"title":"x"} counts, {"reason":5} does not,
            // nor does an array or plain text.
            named = named || json_is_string(json_object_get(json, member));
        }
    }
    json_decref(json);
    return named;
}

bool isErrorOfTheService(const std::string& body)
{
    json_error_t parseError;
    json_t* json = json_loadb(body.data(), body.size(), 0, &parseError);
    const json_t* reason = json_is_object(json) ? json_object_get(json, "reason") : nullptr;
    const std::string text = json_is_string(reason) ? json_string_value(reason) : "";
    json_decref(json);
    // rfind with position 0 tests the beginning of the text only: "Q7CE07" is excluded, "Q7E07" is
    // not.
    return !text.empty() && text != "RESPONSE_MALFORMED" && text.rfind("Q7CE", 0) != 0;
}

RestResponse createRefusalWithoutErrorBody(int status, const RestResponse::HeaderMap& headers)
{
    return RestResponse(status, errorBody("RESPONSE_MALFORMED", "Q7X_RESPONSE_MALFORMED", nullptr),
                        headers);
}

Q7RestError createNoAnswerInTimeError()
{
    // The status -1 stands for no HTTP answer. The constructor reads reason and texts from the
    // body, while the cause stays in the body for i18n.
    return Q7RestError(
        -1, errorBody("Q7CE05", wxString("Q7X_") + NO_ANSWER_IN_TIME, NO_ANSWER_IN_TIME));
}

bool isClosedWithErrorCode(const Q7Error& error)
{
    const auto* closed = dynamic_cast<const WebSocketError*>(&error);
    if (closed == nullptr || !error.hasReason(Q7ErrorReason::WS_CLOSED_BY_ERROR)) {
        return false;
    }
    const int code = closed->getErrorCode();
    constexpr int NORMAL = 1000;
    constexpr int NO_STATUS = 1005;
    constexpr int ABNORMAL = 1006;
    // 1011 gives true; 1000, 1005, 1006 and the default code -1 give false.
    return code > NORMAL && code != NO_STATUS && code != ABNORMAL;
}

std::wstring formattedMessageFor(const Q7Error& error, const wxString& prefix,
                                 const wxString& fallbackKey)
{
    if (!error.getMessage().empty()) {
        return error.getFormattedMessage().ToStdWstring();
    }
    // i18n writes into its argument, so it gets a copy. The copy is a plain Q7Error without a
    // response body, so the reason text alone picks its texts.
    Q7Error localised(error);
    i18n(localised, prefix);
    if (!localised.getMessage().empty()) {
        return localised.getFormattedMessage().ToStdWstring();
    }
    return languageText(fallbackKey).ToStdWstring();
}

bool isMaintenanceError(const Q7RestError& error)
{
    // The status does not suffice: an unreachable server is also reported as 503, with the reason
    // Q7CE01.
    return error.getStatusCode() == 503 && error.hasReason(Q7ErrorReason::Q7S01);
}

}  // namespace Q7ErrorUtil

void Q7ErrorUtil::logError(const std::wstring& source, const std::shared_ptr<Q7Error>& error,
                           const std::shared_ptr<LLM>& llm)
{
    wxString line = wxString(source) + ": " + (error ? error->toString() : wxString());
    if (llm) {
        line += " - " + wxString(Converter::str2wstrReplacing(llm->toString()));
    }
    // The line is passed as an argument and not as the format, so a percent sign in a message is
    // printed as it is.
    wxLogError("%s", line);
}
