#pragma once

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

struct LLM;

/// The kind of an online-service error; the values are bits, so that an error's type mask holds
/// the types of its class and its bases.
enum class Q7ErrorType : std::uint32_t {
    None = 1,
    Error = 2,
    AIApplicationError = 4,
    AIWebSocketError = 8,
    RestError = 16,
    WebSocketError = 32,
};

/// Why a request failed, as far as the clients tell reasons apart.
enum class Q7ErrorReason : int {
    NONE = 0,
    WS_CONNECT_FAILED = 2,
    WS_CLOSED_BY_ERROR = 3,
    WS_HOST_NOT_FOUND = 4,
    WS_RCV_FAILED_BY_EXCEPTION = 5,
    WS_SEND_FAILED_BY_EXCEPTION = 6,
    WS_TIMEOUT = 7,
    RESPONSE_MALFORMED = 8,
    NO_LLMS_OF_TYPE = 58,
    LLM_SUSPENDED = 59,
    TERMS_AND_CONDITIONS_NOT_CONFIRMED = 60,
    BAD_REQUEST = 61,
    NOT_FOUND = 62,
    NO_ACTIVE_KEY = 63,
    INCORRECT_API_KEY = 64,
    CONTEXT_LENGTH_EXCEEDED = 65,
    CONTENT_POLICY_VIOLATION = 66,
    CONTENT_GENERATION_CANCELLED = 67,
    RATE_LIMIT_EXCEEDED = 68,
    QUOTA_EXCEEDED = 69,
    ENGINE_OVERLOADED = 70,
    SERVER_ERROR = 71,
    SERVICE_UNAVAILABLE = 72,
};

/// An error of an online-service request as the clients report it (in events and per-request
/// error lists, never thrown): a title and a message, either of which may be empty, and the
/// reason. The texts are ready to show to the user.
class Q7Error {
public:
    Q7Error() = default;
    Q7Error(wxString title, wxString message, Q7ErrorReason reason = Q7ErrorReason::NONE)
        : m_title(std::move(title)), m_message(std::move(message)), m_reason(reason)
    {
    }
    virtual ~Q7Error();
    Q7Error(const Q7Error&) = default;
    Q7Error& operator=(const Q7Error&) = default;

    const wxString& getTitle() const { return m_title; }
    const wxString& getMessage() const { return m_message; }
    Q7ErrorReason getReason() const { return m_reason; }

    /// The error's own class.
    virtual Q7ErrorType getType() const { return Q7ErrorType::Error; }
    /// The types of its class and bases, OR-ed.
    virtual std::uint32_t getTypeMask() const { return bit(Q7ErrorType::Error); }
    bool hasType(Q7ErrorType type) const { return (getTypeMask() & bit(type)) != 0; }

    /// One line: the type name in brackets, then the title and the message.
    std::wstring toString() const;
    /// The message in square brackets.
    std::wstring getFormattedMessage() const;

protected:
    static constexpr std::uint32_t bit(Q7ErrorType type)
    {
        return static_cast<std::uint32_t>(type);
    }
    virtual const char* getTypeName() const { return "Q7Error"; }

private:
    wxString m_title;
    wxString m_message;
    Q7ErrorReason m_reason = Q7ErrorReason::NONE;
};

/// An error the AI service's application reported (no model of the type, a suspended model,
/// terms not confirmed, ...).
class AIApplicationError : public Q7Error {
public:
    using Q7Error::Q7Error;
    Q7ErrorType getType() const override { return Q7ErrorType::AIApplicationError; }
    std::uint32_t getTypeMask() const override
    {
        return bit(Q7ErrorType::AIApplicationError) | Q7Error::getTypeMask();
    }

protected:
    const char* getTypeName() const override { return "AIApplicationError"; }
};

/// An error of a REST request.
class RestError : public Q7Error {
public:
    using Q7Error::Q7Error;
    Q7ErrorType getType() const override { return Q7ErrorType::RestError; }
    std::uint32_t getTypeMask() const override
    {
        return bit(Q7ErrorType::RestError) | Q7Error::getTypeMask();
    }

protected:
    const char* getTypeName() const override { return "RestError"; }
};

/// An error of a WebSocket connection.
class WebSocketError : public Q7Error {
public:
    using Q7Error::Q7Error;
    Q7ErrorType getType() const override { return Q7ErrorType::WebSocketError; }
    std::uint32_t getTypeMask() const override
    {
        return bit(Q7ErrorType::WebSocketError) | Q7Error::getTypeMask();
    }

protected:
    const char* getTypeName() const override { return "WebSocketError"; }
};

/// An error inside an AI answer stream, with the broker's response code.
class AIWebSocketError : public WebSocketError {
public:
    AIWebSocketError(wxString title, wxString message, Q7ErrorReason reason,
                     int brokerResponseCode = 0)
        : WebSocketError(std::move(title), std::move(message), reason),
          m_brokerResponseCode(brokerResponseCode)
    {
    }
    Q7ErrorType getType() const override { return Q7ErrorType::AIWebSocketError; }
    std::uint32_t getTypeMask() const override
    {
        return bit(Q7ErrorType::AIWebSocketError) | WebSocketError::getTypeMask();
    }
    int getBrokerResponseCode() const { return m_brokerResponseCode; }

protected:
    const char* getTypeName() const override { return "AIWebSocketError"; }

private:
    int m_brokerResponseCode = 0;
};

namespace Q7ErrorUtil {
/// Logs the error with its source label, its description and, when given, the model.
void logError(const std::wstring& source, const std::shared_ptr<Q7Error>& error,
              const std::shared_ptr<LLM>& llm);
}  // namespace Q7ErrorUtil
