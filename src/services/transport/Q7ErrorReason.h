#pragma once

#include <wx/string.h>

/// Why a service request failed. The code text of a reason is its enumerator name: the same
/// text stands in the member "reason" of the service's error body and names the error codes of
/// AI streams, so an error read from the wire is compared with a reason by that text.
enum class Q7ErrorReason {
    NONE,
    UNKNOWN,
    // WebSocket transport
    WS_CONNECT_FAILED,
    WS_CLOSED_BY_ERROR,
    WS_HOST_NOT_FOUND,
    WS_RCV_FAILED_BY_EXCEPTION,
    WS_SEND_FAILED_BY_EXCEPTION,
    WS_TIMEOUT,
    RESPONSE_MALFORMED,
    // client codes
    Q7CE00,
    Q7CE01,
    Q7CE02,
    Q7CE03,
    Q7CE04,
    Q7CE05,
    Q7CE06,
    Q7CE07,
    Q7CE08,
    Q7CE09,
    // server codes (there is no Q7E03)
    Q7E01,
    Q7E02,
    Q7E04,
    Q7E05,
    Q7E06,
    Q7E07,
    Q7E08,
    Q7E09,
    Q7E10,
    Q7E11,
    Q7E12,
    Q7E13,
    Q7E14,
    Q7E15,
    Q7E16,
    Q7E17,
    Q7E18,
    Q7E19,
    Q7E20,
    Q7E21,
    Q7E22,
    Q7E23,
    Q7E24,
    Q7E25,
    Q7E26,
    Q7E27,
    Q7E28,
    Q7E29,
    Q7E30,
    Q7E31,
    Q7E32,
    Q7E33,
    Q7E34,
    Q7E35,
    Q7E36,
    Q7E37,
    Q7E38,
    // service status codes
    Q7S01,
    Q7S02,
    // AI reasons
    NO_LLMS_OF_TYPE,
    LLM_SUSPENDED,
    TERMS_AND_CONDITIONS_NOT_CONFIRMED,
    BAD_REQUEST,
    NOT_FOUND,
    NO_ACTIVE_KEY,
    INCORRECT_API_KEY,
    CONTEXT_LENGTH_EXCEEDED,
    CONTENT_POLICY_VIOLATION,
    CONTENT_GENERATION_CANCELLED,
    RATE_LIMIT_EXCEEDED,
    QUOTA_EXCEEDED,
    ENGINE_OVERLOADED,
    SERVER_ERROR,
    SERVICE_UNAVAILABLE,
};

/// The number of reasons (the last one is SERVICE_UNAVAILABLE, 72).
inline constexpr int Q7_ERROR_REASON_COUNT = 73;

/// The run-time type tags of the error family; each class's tag set is its own bit, its bases'
/// bits and `None`.
enum class Q7ErrorType : unsigned {
    None = 1,
    Error = 2,
    AIApplicationError = 4,
    END = 6,
    AIWebSocketError = 8,
    RestError = 16,
    WebSocketError = 32,
};

/// The name of a tag value as spelled in the enumeration; empty for any other number.
wxString enumTypeName(Q7ErrorType type);
