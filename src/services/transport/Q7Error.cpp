/*
 * Builds the error objects for REST, web socket and AI failures and renders them as text. A reason
 * exists both as an enumerator and as text, linked by a name table whose order is that of the
 * enumeration, so a reason the table lacks can still be carried as text. Each constructor sets the
 * type tag of its own class after the base constructor has set its own. REST errors fill title,
 * message and reason from the JSON body of an answer, and AI web socket errors add a broker
 * response code with a table of its own.
 */
#include "services/transport/Q7Error.h"

#include "services/transport/Q7RestClient.h"
#include "utils/Converter.h"

#include <jansson.h>

#include <array>
#include <cstdio>

namespace {

// Every constructor of a class passes the same constant to setTag along with its type; a new
// constructor has to do likewise.
constexpr std::uint64_t ERROR_TAGS = 3;
constexpr std::uint64_t REST_ERROR_TAGS = 19;
constexpr std::uint64_t WEB_SOCKET_ERROR_TAGS = 35;
constexpr std::uint64_t AI_APPLICATION_ERROR_TAGS = 7;
constexpr std::uint64_t AI_WEB_SOCKET_ERROR_TAGS = 43;

// In the order of Q7ErrorReason.
constexpr std::array<const char*, Q7_ERROR_REASON_COUNT> REASON_NAMES = {
    "NONE",
    "UNKNOWN",
    "WS_CONNECT_FAILED",
    "WS_CLOSED_BY_ERROR",
    "WS_HOST_NOT_FOUND",
    "WS_RCV_FAILED_BY_EXCEPTION",
    "WS_SEND_FAILED_BY_EXCEPTION",
    "WS_TIMEOUT",
    "RESPONSE_MALFORMED",
    "Q7CE00",
    "Q7CE01",
    "Q7CE02",
    "Q7CE03",
    "Q7CE04",
    "Q7CE05",
    "Q7CE06",
    "Q7CE07",
    "Q7CE08",
    "Q7CE09",
    "Q7E01",
    "Q7E02",
    "Q7E04",
    "Q7E05",
    "Q7E06",
    "Q7E07",
    "Q7E08",
    "Q7E09",
    "Q7E10",
    "Q7E11",
    "Q7E12",
    "Q7E13",
    "Q7E14",
    "Q7E15",
    "Q7E16",
    "Q7E17",
    "Q7E18",
    "Q7E19",
    "Q7E20",
    "Q7E21",
    "Q7E22",
    "Q7E23",
    "Q7E24",
    "Q7E25",
    "Q7E26",
    "Q7E27",
    "Q7E28",
    "Q7E29",
    "Q7E30",
    "Q7E31",
    "Q7E32",
    "Q7E33",
    "Q7E34",
    "Q7E35",
    "Q7E36",
    "Q7E37",
    "Q7E38",
    "Q7S01",
    "Q7S02",
    "NO_LLMS_OF_TYPE",
    "LLM_SUSPENDED",
    "TERMS_AND_CONDITIONS_NOT_CONFIRMED",
    "BAD_REQUEST",
    "NOT_FOUND",
    "NO_ACTIVE_KEY",
    "INCORRECT_API_KEY",
    "CONTEXT_LENGTH_EXCEEDED",
    "CONTENT_POLICY_VIOLATION",
    "CONTENT_GENERATION_CANCELLED",
    "RATE_LIMIT_EXCEEDED",
    "QUOTA_EXCEEDED",
    "ENGINE_OVERLOADED",
    "SERVER_ERROR",
    "SERVICE_UNAVAILABLE"};

/// The string member `name` of an object as a wide text; nothing when absent or not a string.
std::optional<wxString> stringMember(const json_t* json, const char* name)
{
    const json_t* member = json_is_object(json) ? json_object_get(json, name) : nullptr;
    if (!json_is_string(member)) {
        return std::nullopt;
    }
    // An empty string is still a value here: "title": "" replaces an earlier title, whereas a
    // missing title leaves it as it was.
    const std::string text(json_string_value(member), json_string_length(member));
    return Converter::str2wxstr(text);
}

}  // namespace

wxString enumTypeName(Q7ErrorType type)
{
    switch (type) {
    case Q7ErrorType::None:
        return "None";
    case Q7ErrorType::Error:
        return "Error";
    case Q7ErrorType::AIApplicationError:
        return "AIApplicationError";
    case Q7ErrorType::END:
        return "END";
    case Q7ErrorType::AIWebSocketError:
        return "AIWebSocketError";
    case Q7ErrorType::RestError:
        return "RestError";
    case Q7ErrorType::WebSocketError:
        return "WebSocketError";
    }
    // Reached by a value that has no case above; the type name is then empty.
    return {};
}

Q7Error::Q7Error()
{
    setTag(Q7ErrorType::Error, ERROR_TAGS);
}

Q7Error::Q7Error(Q7ErrorReason reason) : m_reason(reason), m_reasonText(reasonToString(reason))
{
    setTag(Q7ErrorType::Error, ERROR_TAGS);
}

// The text is kept as given even when the table lacks it: "Q7E99" is stored as text while m_reason
// becomes UNKNOWN.
Q7Error::Q7Error(const wxString& title, const wxString& message, const wxString& reasonText)
    : m_reason(stringToReason(reasonText)), m_title(title), m_message(message),
      m_reasonText(reasonText)
{
    setTag(Q7ErrorType::Error, ERROR_TAGS);
}

Q7Error::~Q7Error() = default;

wxString Q7Error::reasonToString(Q7ErrorReason reason)
{
    // The enumerator's value is the index, so a new reason needs its name at the same position in
    // the table. Too few names would still compile and leave null pointers at the end. A value
    // past the table gives an empty text.
    const auto index = static_cast<std::size_t>(reason);
    return index < REASON_NAMES.size() ? wxString(REASON_NAMES[index]) : wxString();
}

// The inverse of reasonToString: a linear search for an exact, case-sensitive match, whose index
// becomes the enumerator.
Q7ErrorReason Q7Error::stringToReason(const wxString& text)
{
    for (std::size_t index = 0; index < REASON_NAMES.size(); ++index) {
        if (text == REASON_NAMES[index]) {
            return static_cast<Q7ErrorReason>(index);
        }
    }
    return Q7ErrorReason::UNKNOWN;
}

// Sets both forms together, so the enumerator follows the text.
void Q7Error::setReasonStr(const wxString& reasonText)
{
    m_reasonText = reasonText;
    m_reason = stringToReason(reasonText);
}

bool Q7Error::hasReason(Q7ErrorReason reason) const
{
    // Compares the texts and leaves m_reason out, unlike operator==, which compares the
    // enumerators.
    return getReasonStr() == reasonToString(reason);
}

bool Q7Error::operator==(const Q7Error& other) const
{
    // The tags must match too, so a plain error and a REST error with the same reason and texts
    // are not equal.
    return getTagValue() == other.getTagValue() && m_reason == other.m_reason && equals(other);
}

wxString Q7Error::toString() const
{
    // A plain error with the message "No answer" and the reason WS_TIMEOUT reads "[Error: No
    // answer (WS_TIMEOUT)]".
    return "[" + enumTypeName(getTagValue()) + ": " + useToString() + "]";
}

wxString Q7Error::getFormattedMessage() const
{
    return "[" + m_message + "]";
}

wxString Q7Error::useToString() const
{
    return m_message + " (" + getReasonStr() + ")";
}

Q7RestError::Q7RestError()
{
    setTag(Q7ErrorType::RestError, REST_ERROR_TAGS);
}

Q7RestError::Q7RestError(int statusCode, std::string body)
    : m_statusCode(statusCode), m_body(std::move(body))
{
    setTag(Q7ErrorType::RestError, REST_ERROR_TAGS);
    // Reads the member because the parameter has been moved from. If the body is not JSON, the
    // status code and the raw body are still kept.
    extractFields(m_body);
}

Q7RestError::Q7RestError(int statusCode, const wxString& title, const wxString& message,
                         const wxString& reasonText)
    : Q7Error(title, message, reasonText), m_statusCode(statusCode)
{
    setTag(Q7ErrorType::RestError, REST_ERROR_TAGS);
}

Q7RestError::Q7RestError(Q7ErrorReason reason) : Q7Error(reason)
{
    setTag(Q7ErrorType::RestError, REST_ERROR_TAGS);
}

Q7RestError::~Q7RestError() = default;

Q7RestError Q7RestError::withRequestContext(const RestRequestContext& context) const
{
    // Works on a copy, so the error this is called on keeps its own context.
    Q7RestError copy(*this);
    copy.setRequestContext(context);
    return copy;
}

void Q7RestError::extractFields(const std::string& body)
{
    json_error_t error;
    json_t* json = json_loadb(body.data(), body.size(), 0, &error);
    // An empty body lands here as well. It is not treated as a failure: the fields keep the values
    // they had.
    if (json == nullptr) {
        std::fputs("No valid JSON", stdout);
        return;
    }
    // The texts are converted into strings of their own, so the document can be released right
    // after.
    readFields(json);
    json_decref(json);
}

void Q7RestError::deserializeJson(json_t* json)
{
    // A null document sends the stored body through extractFields; with no stored body the fields
    // stay untouched.
    if (json == nullptr) {
        if (!m_body.empty()) {
            extractFields(m_body);
        }
        return;
    }
    readFields(json);
}

void Q7RestError::beforeDeserializeFromClient(const std::shared_ptr<Q7RestClient>& client)
{
    // fromDTO calls this before parsing, so the status code and the raw body are recorded even
    // when the answer turns out not to be JSON. The client must not be null.
    m_statusCode = client->getResponseStatusCode();
    m_body = client->getResponseString();
}

// The three members are independent of each other: one that is absent or not a string leaves its
// field unchanged. "detail" becomes the message.
void Q7RestError::readFields(const json_t* json)
{
    if (const auto reason = stringMember(json, "reason")) {
        // Uses the text-only setter rather than setReasonStr, which also looks up the enumerator.
        // hasReason compares texts and so does not depend on that lookup.
        setReasonTextOnly(*reason);
    }
    if (const auto title = stringMember(json, "title")) {
        setTitle(*title);
    }
    if (const auto detail = stringMember(json, "detail")) {
        setMessage(*detail);
    }
}

wxString Q7RestError::useToString() const
{
    // Status 404 with the message "No such page" and the reason NOT_FOUND gives "No such page (404
    // - NOT_FOUND)".
    return getMessage() + " (" + wxString::Format("%d", m_statusCode) + " - " + getReasonStr() +
           ")";
}

WebSocketError::WebSocketError()
{
    setTag(Q7ErrorType::WebSocketError, WEB_SOCKET_ERROR_TAGS);
}

WebSocketError::WebSocketError(Q7ErrorReason reason, int errorCode)
    : Q7Error(reason), m_errorCode(errorCode)
{
    setTag(Q7ErrorType::WebSocketError, WEB_SOCKET_ERROR_TAGS);
}

WebSocketError::~WebSocketError() = default;

wxString WebSocketError::useToString() const
{
    return getMessage() + " (" + wxString::Format("%d", m_errorCode) + " - " + getReasonStr() + ")";
}

AIApplicationError::AIApplicationError(Q7ErrorReason reason) : Q7Error(reason)
{
    setTag(Q7ErrorType::AIApplicationError, AI_APPLICATION_ERROR_TAGS);
}

AIApplicationError::AIApplicationError(const wxString& title, const wxString& message,
                                       Q7ErrorReason reason)
    : Q7Error(reason)
{
    // Set afterwards because the base constructor that takes a title and a message expects the
    // reason as text, not as an enumerator.
    setTitle(title);
    setMessage(message);
    setTag(Q7ErrorType::AIApplicationError, AI_APPLICATION_ERROR_TAGS);
}

namespace {

// The position is the numeric value of BrokerResponseCode, and both directions of the conversion
// rely on it, so the table and the enumeration must change together.
constexpr std::array<const wchar_t*, 7> BROKER_RESPONSE_CODE_NAMES = {
    L"UNKNOWN",          L"OK",           L"BEGIN_OF_STREAM", L"END_OF_STREAM",
    L"STREAM_CANCELLED", L"BROKER_ERROR", L"API_ERROR"};

}  // namespace

AIWebSocketError::AIWebSocketError(const std::wstring& message, const std::wstring& reasonText,
                                   const std::wstring& responseCode)
    : m_responseCode(responseCode), m_brokerResponseCode(parseBrokerResponseCode(responseCode))
{
    setTag(Q7ErrorType::AIWebSocketError, AI_WEB_SOCKET_ERROR_TAGS);
    setMessage(wxString(message));
    setReasonStr(wxString(reasonText));
}

AIWebSocketError::AIWebSocketError(const wxString& title, const wxString& message,
                                   Q7ErrorReason reason, int brokerResponseCode)
    : WebSocketError(reason, -1)
{
    // Only 0 to 6 are taken: 3 sets the text to END_OF_STREAM. Any other number leaves both
    // members at their defaults, which also keeps the index inside the table.
    if (brokerResponseCode >= 0 &&
        brokerResponseCode < static_cast<int>(BROKER_RESPONSE_CODE_NAMES.size())) {
        m_brokerResponseCode = static_cast<BrokerResponseCode>(brokerResponseCode);
        m_responseCode = BROKER_RESPONSE_CODE_NAMES[static_cast<std::size_t>(brokerResponseCode)];
    }
    setTitle(title);
    setMessage(message);
    setTag(Q7ErrorType::AIWebSocketError, AI_WEB_SOCKET_ERROR_TAGS);
}

// The match is exact and case-sensitive, and a text without a match gives UNKNOWN.
BrokerResponseCode AIWebSocketError::parseBrokerResponseCode(const std::wstring& text)
{
    for (std::size_t i = 0; i < BROKER_RESPONSE_CODE_NAMES.size(); ++i) {
        if (text == BROKER_RESPONSE_CODE_NAMES[i]) {
            return static_cast<BrokerResponseCode>(i);
        }
    }
    return BrokerResponseCode::UNKNOWN;
}

wxString AIWebSocketError::useToString() const
{
    // With error code -1, broker code 5, the message "Lost" and the reason WS_TIMEOUT this gives
    // "Lost (-1, BROKER_ERROR - WS_TIMEOUT)".
    return getMessage() + " (" + wxString::Format("%d", getErrorCode()) + ", " +
           wxString(m_responseCode) + " - " + getReasonStr() + ")";
}
