#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class Q7RestClient;
class wxEvtHandler;

/// The REST clients that one piece of work makes, so that another thread can stop them all: the
/// client factory adds every client it makes on a thread inside a `Scope` of the token.
class ClientStopToken {
public:
    ClientStopToken() = default;
    ClientStopToken(const ClientStopToken&) = delete;
    ClientStopToken& operator=(const ClientStopToken&) = delete;

    /// Keeps the client to be stopped; a client added after `stopAll` is stopped at once.
    void add(const std::shared_ptr<Q7RestClient>& client);
    /// Stops every client added (their requests end with the aborted answer); any thread.
    void stopAll();
    bool isStopped() const { return m_stopped.load(); }

    /// The token of the calling thread's innermost scope; null outside every scope.
    static ClientStopToken* current();

    /// Makes the token the calling thread's current one while it lives.
    class Scope {
    public:
        explicit Scope(ClientStopToken& token);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ClientStopToken* m_previous;
    };

private:
    std::mutex m_mutex;
    std::vector<std::weak_ptr<Q7RestClient>> m_clients;
    std::atomic<bool> m_stopped{false};
};

/// One network fetch at a time off the main thread, for the service-side managers whose timers
/// and feature slots run on the main thread: the fetch runs on a named worker thread, and what
/// it returns runs afterwards on the main thread (through an event handler of its own, so that
/// results handed over before the main loop runs arrive once it does). `stop` cuts the clients
/// of the running fetch and joins it; from then on nothing starts.
///
/// Made, started, stopped and destroyed on the main thread.
class BackgroundFetch {
public:
    /// What the main thread runs with the fetch's result; empty for nothing.
    using Apply = std::function<void()>;
    /// The work of the worker; exceptions escaping it are logged by the worker.
    using Fetch = std::function<Apply()>;

    explicit BackgroundFetch(std::string threadName);
    ~BackgroundFetch();
    BackgroundFetch(const BackgroundFetch&) = delete;
    BackgroundFetch& operator=(const BackgroundFetch&) = delete;

    /// Starts `fetch` unless one is running or the fetch was stopped; whether it started.
    bool start(Fetch fetch);
    /// Whether a fetch runs, or its result waits for the main thread.
    bool isBusy() const { return m_busy.load(); }
    void stop();
    /// Allows starts again after `stop` (tests).
    void restart();

private:
    std::string m_threadName;
    std::unique_ptr<wxEvtHandler> m_handler;
    std::thread m_thread;
    std::shared_ptr<ClientStopToken> m_token;
    std::atomic<bool> m_busy{false};
    bool m_stopped = false;
};
