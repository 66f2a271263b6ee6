/*
 * Turns one received frame into a text token, a control message or a styled chunk. `parse` lets
 * jansson decide first: what it cannot load is passed on unchanged as text, and what it loads is
 * sorted by the member it carries and handed to one of the two object parsers. Optional members go
 * through small readers that yield nothing for a wrong type, while the member that decides the
 * kind must be a string.
 */
#include "services/ai/AIMessageParser.h"

#include <Poco/Net/NetException.h>
#include <jansson.h>
#include <wx/log.h>

#include <array>
#include <memory>

namespace {

// The position is the enum value, so order and length must follow `StreamControlCode`: "THINKING"
// at index 3 becomes the code 3.
constexpr std::array<const char*, 7> CONTROL_CODE_NAMES = {
    "BEGIN_OF_STREAM", "END_OF_STREAM", "STREAM_CANCELLED", "THINKING",
    "API_ERROR",       "BROKER_ERROR",  "UNKNOWN"};

// Gives back the one reference `json_loadb` returns, also when a parser throws.
struct JsonRelease {
    void operator()(json_t* json) const { json_decref(json); }
};

std::optional<std::string> optionalString(const json_t* object, const char* key)
{
    // The value is borrowed from the object and must not be released here; a null result also
    // fails the type check below.
    const json_t* value = json_object_get(object, key);
    if (!json_is_string(value)) {
        return std::nullopt;
    }
    return std::string(json_string_value(value), json_string_length(value));
}

std::optional<int> optionalInt(const json_t* object, const char* key)
{
    const json_t* value = json_object_get(object, key);
    if (!json_is_integer(value)) {
        return std::nullopt;
    }
    return static_cast<int>(json_integer_value(value));
}

}  // namespace

AIMessageParser::ParseResult AIMessageParser::parse(const std::string& frame) const
{
    ParseResult result;
    json_error_t error;
    // Without flags jansson accepts only an object or array at the top, so the token `42` fails to
    // load and stays text, while `[1]` loads and is refused below.
    const std::unique_ptr<json_t, JsonRelease> json(
        json_loadb(frame.data(), frame.size(), 0, &error));
    if (!json) {
        result.kind = MessageKind::TEXT;
        result.text = frame;
        return result;
    }
    // This test comes first, so a frame with both members is a control message. A JSON null counts
    // as present here and is refused by the parser called next.
    if (json_is_object(json.get()) && json_object_get(json.get(), "responseCode") != nullptr) {
        result.kind = MessageKind::CONTROL;
        result.controlMessage = parseControlMessage(json.get());
    } else if (json_is_object(json.get()) && json_object_get(json.get(), "text") != nullptr) {
        result.kind = MessageKind::STYLED_CHUNK;
        result.styledChunk = parseStyledChunk(json.get());
    } else {
        throw Poco::Net::MessageException("Unknown JSON message format");
    }
    return result;
}

AIMessageParser::StreamControlMessage
AIMessageParser::parseControlMessage(const json_t* object) const
{
    const std::optional<std::string> responseCode = optionalString(object, "responseCode");
    if (!responseCode) {
        throw Poco::Net::MessageException(
            "Missing or invalid 'responseCode' field in control message");
    }
    StreamControlMessage message;
    message.responseCode = *responseCode;
    message.code = parseControlCode(*responseCode);
    message.llmId = optionalInt(object, "llmId");
    message.llmTs = optionalString(object, "llmTs");
    message.errorCode = optionalString(object, "errorCode");
    message.errorMessage = optionalString(object, "errorMessage");
    message.retryAfterSeconds = optionalInt(object, "retryAfterSeconds");
    return message;
}

AIMessageParser::StyledTextChunk AIMessageParser::parseStyledChunk(const json_t* object) const
{
    const std::optional<std::string> text = optionalString(object, "text");
    if (!text) {
        throw Poco::Net::MessageException("Missing or invalid 'text' field in styled chunk");
    }
    StyledTextChunk chunk;
    chunk.text = *text;
    const json_t* styles = json_object_get(object, "styles");
    if (json_is_array(styles)) {
        std::size_t index = 0;
        const json_t* style = nullptr;
        json_array_foreach(styles, index, style)
        {
            // Other elements are skipped without an error: ["bold", 7, "code"] gives two styles.
            if (json_is_string(style)) {
                chunk.styles.emplace_back(json_string_value(style), json_string_length(style));
            }
        }
    }
    return chunk;
}

StreamControlCode AIMessageParser::parseControlCode(const std::string& responseCode)
{
    // The comparison is case-sensitive, so "thinking" ends as UNKNOWN.
    for (std::size_t i = 0; i < CONTROL_CODE_NAMES.size(); ++i) {
        if (responseCode == CONTROL_CODE_NAMES[i]) {
            return static_cast<StreamControlCode>(i);
        }
    }
    wxLogWarning("Unknown responseCode: %s", wxString::FromUTF8(responseCode));
    return StreamControlCode::UNKNOWN;
}
