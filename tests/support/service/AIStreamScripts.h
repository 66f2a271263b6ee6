#pragma once

#include "support/service/TestService.h"

#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <vector>

/// The answer streams of the AI service's WebSocket endpoints for tests: the frames of one
/// answer (begin, thinking, tokens, styled chunks, end, error control messages), and a script
/// that answers each request with the frames scripted for the model the request names ("llmId").
/// A model without frames gets no answer at all (a stall while waiting for the begin).
namespace ai_stream {

inline std::string control(const std::string& code, const std::string& more = {})
{
    return R"({"responseCode": ")" + code + "\"" + (more.empty() ? "" : ", " + more) + "}";
}

inline WebSocketFrame begin(std::optional<int> llmId = std::nullopt)
{
    return WebSocketFrame::text(
        control("BEGIN_OF_STREAM", llmId ? "\"llmId\": " + std::to_string(*llmId) : ""));
}
inline WebSocketFrame thinking()
{
    return WebSocketFrame::text(control("THINKING"));
}
inline WebSocketFrame token(const std::string& text)
{
    return WebSocketFrame::text(text);
}
inline WebSocketFrame styled(const std::string& text, const std::string& style)
{
    return WebSocketFrame::text(R"({"text": ")" + text + R"(", "styles": [")" + style + "\"]}");
}
inline WebSocketFrame end()
{
    return WebSocketFrame::text(control("END_OF_STREAM"));
}
/// An error control message with the broker's response code, the error code and optionally
/// the seconds after which to retry.
inline WebSocketFrame error(const std::string& responseCode, const std::string& errorCode,
                            const std::string& message,
                            std::optional<int> retryAfterSeconds = std::nullopt)
{
    std::string more = R"("errorCode": ")" + errorCode + R"(", "errorMessage": ")" + message + "\"";
    if (retryAfterSeconds) {
        more += ", \"retryAfterSeconds\": " + std::to_string(*retryAfterSeconds);
    }
    return WebSocketFrame::text(control(responseCode, more));
}
/// A frame the parser refuses (a control message whose code is no string).
inline WebSocketFrame refused()
{
    return WebSocketFrame::text(R"({"responseCode": 5})");
}

/// A whole plain answer of `tokens`.
inline std::vector<WebSocketFrame> answer(const std::vector<std::string>& tokens,
                                          std::optional<int> llmId = std::nullopt)
{
    std::vector<WebSocketFrame> frames{begin(llmId)};
    for (const std::string& text : tokens) {
        frames.push_back(token(text));
    }
    frames.push_back(end());
    return frames;
}

/// The frames per model id, changeable while the service runs.
class ModelAnswers {
public:
    void set(int llmId, std::vector<WebSocketFrame> frames)
    {
        const std::lock_guard lock(m_mutex);
        m_frames[llmId] = std::move(frames);
    }
    /// Frames for a request that names no model (or one without frames of its own).
    void setDefault(std::vector<WebSocketFrame> frames)
    {
        const std::lock_guard lock(m_mutex);
        m_default = std::move(frames);
    }

    std::vector<WebSocketFrame> respond(const std::string& message)
    {
        static const std::regex id(R"re("llmId"\s*:\s*(\d+))re");
        const std::lock_guard lock(m_mutex);
        std::smatch match;
        if (std::regex_search(message, match, id)) {
            const auto found = m_frames.find(std::stoi(match[1].str()));
            if (found != m_frames.end()) {
                return found->second;
            }
        }
        return m_default;
    }

    /// Serves the answers at `path` of the service; this object must outlive the service's use.
    void serve(TestService& service, const std::string& path)
    {
        WebSocketScript script;
        script.respond = [this](const std::string& message) { return respond(message); };
        service.setWebSocket(path, script);
    }

private:
    std::mutex m_mutex;
    std::map<int, std::vector<WebSocketFrame>> m_frames;
    std::vector<WebSocketFrame> m_default;
};

}  // namespace ai_stream
