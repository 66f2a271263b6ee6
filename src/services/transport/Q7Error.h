#pragma once

#include "services/transport/DTOMapper.h"
#include "services/transport/Q7ErrorReason.h"
#include "services/transport/RestRequestContext.h"
#include "utils/TypedObject.h"

#include <wx/string.h>

#include <exception>
#include <optional>
#include <string>

/// A failure met while talking to the online services, as the clients report it (in events and
/// per-request error lists, never thrown): a reason with its code text, a title and a message
/// for the user, and the exception being handled when it was made.
///
/// The reason text is what a service error body names; an error read from an answer keeps the
/// reason value its constructor gave, so server codes are compared through `hasReason`.
class Q7Error : public TypedObject<Q7ErrorType> {
public:
    Q7Error();
    explicit Q7Error(Q7ErrorReason reason);
    /// The reason is `stringToReason(reasonText)`.
    Q7Error(const wxString& title, const wxString& message, const wxString& reasonText = {});
    Q7Error(const Q7Error&) = default;
    Q7Error(Q7Error&&) noexcept = default;
    Q7Error& operator=(const Q7Error&) = default;
    Q7Error& operator=(Q7Error&&) noexcept = default;
    ~Q7Error() override;

    /// The enumerator's name; empty for a value outside the enumeration.
    static wxString reasonToString(Q7ErrorReason reason);
    /// The reason named exactly by `text`; UNKNOWN when none is (the empty text included).
    static Q7ErrorReason stringToReason(const wxString& text);

    const wxString& getTitle() const { return m_title; }
    const wxString& getMessage() const { return m_message; }
    virtual const wxString& getReasonStr() const { return m_reasonText; }
    void setTitle(const wxString& title) { m_title = title; }
    void setMessage(const wxString& message) { m_message = message; }
    /// What the error concerns, one item a line (the recordings a batch could not start, each
    /// with its reason); shown under the message. The translation of title and message by the
    /// reason leaves it as it is.
    const wxString& getDetails() const { return m_details; }
    void setDetails(const wxString& details) { m_details = details; }
    /// Sets the reason text and the reason it names.
    void setReasonStr(const wxString& reasonText);

    Q7ErrorReason getReason() const { return m_reason; }
    /// Whether the reason text is the code text of `reason`.
    bool hasReason(Q7ErrorReason reason) const;

    std::exception_ptr getException() const { return m_exception; }
    /// Stores the exception being handled (call inside a catch handler).
    void setCurrentException() { m_exception = std::current_exception(); }
    void setException(std::exception_ptr exception) { m_exception = std::move(exception); }

    /// Same type, same reason value, and `equals`.
    bool operator==(const Q7Error& other) const;
    /// "[" type name ": " `useToString()` "]".
    wxString toString() const;
    /// "[" message "]".
    wxString getFormattedMessage() const;

protected:
    /// The class's own part of `toString`: message " (" reason text ")".
    virtual wxString useToString() const;
    virtual bool equals(const Q7Error& /*other*/) const { return true; }
    /// Sets the reason text only: the reason value stays (an error read from an answer).
    void setReasonTextOnly(const wxString& reasonText) { m_reasonText = reasonText; }

private:
    Q7ErrorReason m_reason = Q7ErrorReason::NONE;
    std::exception_ptr m_exception;
    wxString m_title;
    wxString m_message;
    wxString m_details;
    wxString m_reasonText;
};

/// An error that stands for a REST answer: its status code (-1 when there was none), its body
/// as received, its HAL links and the request in whose course it arose. It is also the record
/// that reads the service error body ("reason", "title", "detail", "_links").
class Q7RestError : public Q7Error, public DTOMapper<Q7RestError> {
public:
    Q7RestError();
    /// Keeps status and body, then reads the error body.
    Q7RestError(int statusCode, std::string body);
    Q7RestError(int statusCode, const wxString& title, const wxString& message,
                const wxString& reasonText);
    explicit Q7RestError(Q7ErrorReason reason);
    Q7RestError(const Q7RestError&) = default;
    Q7RestError(Q7RestError&&) noexcept = default;
    Q7RestError& operator=(const Q7RestError&) = default;
    Q7RestError& operator=(Q7RestError&&) noexcept = default;
    ~Q7RestError() override;

    int getStatusCode() const { return m_statusCode; }
    const std::string& getResponseBody() const { return m_body; }
    const std::optional<RestRequestContext>& getRequestContext() const { return m_context; }
    void setRequestContext(const RestRequestContext& context) { m_context = context; }
    Q7RestError withRequestContext(const RestRequestContext& context) const;

    /// Reads "reason" (the reason text only), "title" and "detail" of a UTF-8 error body; a body
    /// that is not JSON prints "No valid JSON" and changes nothing.
    void extractFields(const std::string& body);

    void deserializeJson(json_t* json) override;
    /// Takes the status code and body of the client's last answer.
    void beforeDeserializeFromClient(const std::shared_ptr<Q7RestClient>& client) override;
    /// Errors are never sent: empty.
    std::string serialize() const override { return {}; }

protected:
    /// message " (" status " - " reason text ")".
    wxString useToString() const override;

private:
    void readFields(const json_t* json);

    int m_statusCode = -1;
    std::string m_body;
    std::optional<RestRequestContext> m_context;
};

/// A failure of a WebSocket connection or stream: an error code (the network exception's code,
/// the close status, or -1) and the seconds after which the peer asked to retry.
class WebSocketError : public Q7Error {
public:
    WebSocketError();
    WebSocketError(Q7ErrorReason reason, int errorCode);
    WebSocketError(const WebSocketError&) = default;
    WebSocketError(WebSocketError&&) noexcept = default;
    WebSocketError& operator=(const WebSocketError&) = default;
    WebSocketError& operator=(WebSocketError&&) noexcept = default;
    ~WebSocketError() override;

    int getErrorCode() const { return m_errorCode; }
    std::optional<int> getRetryAfterSeconds() const { return m_retryAfterSeconds; }
    void setRetryAfterSeconds(std::optional<int> seconds) { m_retryAfterSeconds = seconds; }

protected:
    /// message " (" error code " - " reason text ")".
    wxString useToString() const override;

private:
    int m_errorCode = -1;
    std::optional<int> m_retryAfterSeconds;
};

/// A refusal the AI clients decide themselves, before or instead of a request to the service
/// (no model of the requested type, terms not confirmed). Its texts are chosen by the reason.
class AIApplicationError : public Q7Error {
public:
    explicit AIApplicationError(Q7ErrorReason reason);
    AIApplicationError(const wxString& title, const wxString& message, Q7ErrorReason reason);
};

/// The response codes of the AI broker, matched by name exactly.
enum class BrokerResponseCode : int {
    UNKNOWN = 0,
    OK = 1,
    BEGIN_OF_STREAM = 2,
    END_OF_STREAM = 3,
    STREAM_CANCELLED = 4,
    BROKER_ERROR = 5,
    API_ERROR = 6,
};

/// An error the service reports inside an AI stream, in a control message with an error code:
/// the service's message, its error code as the reason text, and the message's response code
/// as received and parsed (UNKNOWN when it names no broker code). The error code stays -1.
class AIWebSocketError : public WebSocketError {
public:
    AIWebSocketError(const std::wstring& message, const std::wstring& reasonText,
                     const std::wstring& responseCode);
    AIWebSocketError(const wxString& title, const wxString& message, Q7ErrorReason reason,
                     int brokerResponseCode = 0);

    /// The broker code named exactly by `text`; UNKNOWN for any other text.
    static BrokerResponseCode parseBrokerResponseCode(const std::wstring& text);

    BrokerResponseCode getBrokerResponseCode() const { return m_brokerResponseCode; }
    const std::wstring& getResponseCode() const { return m_responseCode; }

protected:
    /// message " (" error code ", " response code " - " reason text ")".
    wxString useToString() const override;

private:
    std::wstring m_responseCode;
    BrokerResponseCode m_brokerResponseCode = BrokerResponseCode::UNKNOWN;
};
