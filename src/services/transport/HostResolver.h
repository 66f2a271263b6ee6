#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

/// Name resolution with a deadline. The system's resolver cannot be interrupted and may wait
/// far longer than any request may take, so each lookup runs on a detached thread that owns
/// everything it touches (the shared state of one lookup): a caller that stops waiting, at its
/// deadline or by a stop, leaves that thread behind, and it ends by itself when the resolver
/// answers. Numeric addresses are returned as they are, without a thread.
class HostResolver {
public:
    /// The system's lookup: one numeric address (IPv4 first) of `host`; throws
    /// `Poco::Net::HostNotFoundException` when there is none.
    using Lookup = std::function<std::string(const std::string& host)>;

    /// One lookup that another thread may abandon.
    class Waiter {
    public:
        virtual ~Waiter() = default;
        /// Ends the wait at once; any thread.
        virtual void cancel() = 0;
    };

    /// The numeric address of `host`, waited for until `deadline` or a `cancel` of the waiter
    /// handed to `started` (called before the wait, so that the caller can register it).
    /// Throws `Poco::Net::HostNotFoundException` when the name has no address,
    /// `Poco::TimeoutException` at the deadline and `Poco::Net::NetException` when cancelled.
    static std::string resolve(const std::string& host,
                               std::chrono::steady_clock::time_point deadline,
                               const std::function<void(std::shared_ptr<Waiter>)>& started = {});

    /// Replaces the system's lookup (tests: a resolver that hangs); empty restores it. Returns
    /// the previous one.
    static Lookup setLookup(Lookup lookup);
    /// The lookup threads that have not ended yet (tests).
    static int getRunningLookupCount();
};
