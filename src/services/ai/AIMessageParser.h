#pragma once

#include <optional>
#include <string>
#include <vector>

typedef struct json_t json_t;

/// The control codes of an AI stream, matched by name against "responseCode".
enum class StreamControlCode : int {
    BEGIN_OF_STREAM = 0,
    END_OF_STREAM = 1,
    STREAM_CANCELLED = 2,
    THINKING = 3,
    API_ERROR = 4,
    BROKER_ERROR = 5,
    UNKNOWN = 6,
};

/// Classifies one frame of an AI stream: a plain text token, a control message or a styled
/// chunk. A frame that is not one JSON object or array (nothing after it, valid UTF-8) is a text
/// token as received; other JSON must be a control message (a member "responseCode") or a styled
/// chunk (a member "text"). Stateless; refusals throw `Poco::Net::MessageException`.
class AIMessageParser {
public:
    enum class MessageKind : int { CONTROL = 0, TEXT = 1, STYLED_CHUNK = 2 };

    struct StreamControlMessage {
        StreamControlCode code = StreamControlCode::UNKNOWN;
        std::string responseCode;
        std::optional<int> llmId;
        std::optional<std::string> llmTs;
        std::optional<std::string> errorCode;
        std::optional<std::string> errorMessage;
        std::optional<int> retryAfterSeconds;
    };

    struct StyledTextChunk {
        std::string text;
        /// The style names as received, in order.
        std::vector<std::string> styles;
    };

    /// Exactly the field that matches `kind` is set.
    struct ParseResult {
        MessageKind kind = MessageKind::TEXT;
        std::optional<StreamControlMessage> controlMessage;
        std::optional<std::string> text;
        std::optional<StyledTextChunk> styledChunk;
    };

    ParseResult parse(const std::string& frame) const;
    /// Throws when "responseCode" is missing or not a string; members of another type than
    /// expected read as absent.
    StreamControlMessage parseControlMessage(const json_t* object) const;
    /// Throws when "text" is missing or not a string; "styles" keeps its string elements.
    StyledTextChunk parseStyledChunk(const json_t* object) const;
    /// The code named exactly; UNKNOWN (with a warning unless the name is "UNKNOWN") otherwise.
    static StreamControlCode parseControlCode(const std::string& responseCode);
};
