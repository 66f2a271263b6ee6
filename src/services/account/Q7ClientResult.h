#pragma once

#include "services/transport/Q7Error.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class Q7RestClient;

/// The result of one account operation: what happened, the record read from the answer when
/// the outcome carries one, and the service's or the transport's error when it carries one.
/// Outcome 0 is OK in every outcome enumeration; no result holds both a value and an error.
template <class T, class Outcome> class Q7ClientResult {
public:
    Q7ClientResult(Outcome resultOutcome, std::optional<T> resultValue,
                   std::optional<Q7RestError> resultError)
        : outcome(resultOutcome), value(std::move(resultValue)), error(std::move(resultError))
    {
    }

    static Q7ClientResult ok(Outcome resultOutcome, T resultValue)
    {
        return {resultOutcome, std::move(resultValue), std::nullopt};
    }
    static Q7ClientResult err(Outcome resultOutcome, Q7RestError resultError)
    {
        return {resultOutcome, std::nullopt, std::move(resultError)};
    }
    static Q7ClientResult withoutValue(Outcome resultOutcome)
    {
        return {resultOutcome, std::nullopt, std::nullopt};
    }

    Outcome outcome;
    std::optional<T> value;
    std::optional<Q7RestError> error;
};

/// The value of the operations that read no record.
struct NoValue {};

/// Asked by an account operation before it sends anything: true means the session is being
/// ended (a forced logout was requested) and the request must not go out.
class RequestGuard {
public:
    /// A guard that never stops a request.
    RequestGuard() : m_stop([] { return false; }) {}
    /// An empty callable counts as one that never stops.
    explicit RequestGuard(std::function<bool()> stop)
        : m_stop(stop ? std::move(stop) : std::function<bool()>([] { return false; }))
    {
    }

    bool operator()() const { return m_stop(); }

private:
    std::function<bool()> m_stop;
};

namespace account_client {
/// The error of the client's last answer: its status code and body, with the reason, title and
/// detail of a JSON body.
Q7RestError lastError(const Q7RestClient& client);
/// The same, read through the error record from the client (its links too).
Q7RestError lastErrorRecord(const std::shared_ptr<Q7RestClient>& client);
/// Whether the error's reason is exactly the five-character code.
bool hasReasonCode(const Q7RestError& error, const char* code);

/// The outcome that `byStatus` names for the error's status code, else `otherwise`, with the
/// error.
template <class Result, class Outcome>
Result refusal(Q7RestError error, std::initializer_list<std::pair<int, Outcome>> byStatus,
               Outcome otherwise)
{
    Outcome outcome = otherwise;
    for (const auto& [status, mapped] : byStatus) {
        if (status == error.getStatusCode()) {
            outcome = mapped;
            break;
        }
    }
    return Result::err(outcome, std::move(error));
}
}  // namespace account_client
