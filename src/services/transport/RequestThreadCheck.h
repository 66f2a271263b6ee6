#pragma once

#include <functional>
#include <string>
#include <thread>

/// The window must never wait for the network: every request and WebSocket handshake runs on a
/// worker. This check makes a request started on the guarded thread (the main thread) visible:
/// the transport calls `check` before each request, and the report set here receives what was
/// asked for. Off by default (the report is empty); the window test programs turn it on for their
/// main thread and fail the test that made the request.
class RequestThreadCheck {
public:
    /// Receives the method and the address (redacted) of a request made on the guarded thread.
    using Report = std::function<void(const std::string& request)>;

    /// Guards `thread` with `report` (empty: off); returns the previous report.
    static Report install(std::thread::id thread, Report report);
    /// Reports the request when it is made on the guarded thread; any thread.
    static void check(const std::string& method, const std::string& url);

    /// While it lives, requests on the calling thread are not reported: for tests that drive a
    /// client directly, outside every window.
    class Allowance {
    public:
        Allowance();
        ~Allowance();
        Allowance(const Allowance&) = delete;
        Allowance& operator=(const Allowance&) = delete;

    private:
        bool m_previous;
    };
};
