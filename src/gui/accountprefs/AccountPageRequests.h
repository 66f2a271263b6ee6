#pragma once

#include "services/transcription/Q7XClient.h"
#include "services/transport/BackgroundFetch.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class wxWindow;

/// What one service call stored as errors, by event in the order of their arrival: the account
/// pages read them here instead of in the client's store, which delivers and erases its errors
/// on the main thread meanwhile.
class CallErrors {
public:
    CallErrors() = default;
    explicit CallErrors(std::multimap<Q7XEvent, Q7RestError> errors) : m_errors(std::move(errors))
    {
    }

    bool has(Q7XEvent event) const { return m_errors.count(event) > 0; }
    /// The first and the last error stored under `event`.
    std::optional<Q7RestError> first(Q7XEvent event) const;
    std::optional<Q7RestError> latest(Q7XEvent event) const;

private:
    std::multimap<Q7XEvent, Q7RestError> m_errors;
};

namespace accountpages {

/// Forgets the client's stored errors under `events` before a call that may store them anew.
inline void clearErrors(Q7XClient& client, std::initializer_list<Q7XEvent> events)
{
    for (Q7XEvent event : events) {
        client.clearErrors(event);
    }
}

/// The code the user typed, as the service's confirmations take it.
inline SecurityCode securityCodeOf(const std::string& typed)
{
    SecurityCode code;
    code.securityCode = typed;
    return code;
}

}  // namespace accountpages

/// The service calls of an account page, one at a time on a worker, so that the window stays
/// free while the service answers. While a call runs the page shows that it works: the busy
/// cursor is over the page and `busyChanged` lets the page disable its actions. The call's result
/// and the errors it stored then reach the main thread. Destroyed with its page (the preference
/// dialog closes, the program quits), it cuts the call's requests, waits for the worker and drops
/// the result. Made, used and destroyed on the main thread.
class AccountPageRequests {
public:
    using BusyChanged = std::function<void(bool busy)>;

    AccountPageRequests(wxWindow& page, std::string threadName, BusyChanged busyChanged = {});
    ~AccountPageRequests();
    AccountPageRequests(const AccountPageRequests&) = delete;
    AccountPageRequests& operator=(const AccountPageRequests&) = delete;

    /// Runs `call` on the worker, then `done` with its result and errors on the main thread;
    /// false (nothing runs) while another call runs. `call` must not touch windows.
    template <class Result>
    bool run(std::function<Result()> call, std::function<void(Result, const CallErrors&)> done)
    {
        return start([call = std::move(call), done = std::move(done)]() -> BackgroundFetch::Apply {
            Q7XClient::ErrorCapture capture;
            auto result = std::make_shared<Result>(call());
            auto errors = std::make_shared<const CallErrors>(capture.take());
            return [done, result, errors] { done(std::move(*result), *errors); };
        });
    }

    /// Whether a call runs or its result waits for the main thread.
    bool isBusy() const { return m_busy; }

private:
    bool start(BackgroundFetch::Fetch fetch);
    void setBusy(bool busy);

    wxWindow& m_page;
    BusyChanged m_busyChanged;
    BackgroundFetch m_fetch;
    bool m_busy = false;
};
