#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

/// Ends transfers that outlast their deadline. A socket read that the peer feeds one byte at a
/// time never times out by itself, so the REST client arms a deadline for every attempt and the
/// watchdog's one thread runs the attempt's expiry action (which shuts the socket down, so that
/// the blocked connect, send or receive fails at once) when the deadline passes first.
///
/// Thread-safe; the thread starts with the first armed deadline and lives until the process
/// ends.
class TransferWatchdog {
public:
    using Clock = std::chrono::steady_clock;
    using Ticket = std::uint64_t;

    static TransferWatchdog& getInstance();

    TransferWatchdog() = default;
    ~TransferWatchdog();
    TransferWatchdog(const TransferWatchdog&) = delete;
    TransferWatchdog& operator=(const TransferWatchdog&) = delete;

    /// Runs `expire` on the watchdog's thread once `deadline` has passed, unless the ticket is
    /// disarmed before. The action must be quick and must not arm or disarm.
    Ticket arm(Clock::time_point deadline, std::function<void()> expire);
    /// Once this returns, the ticket's action does not run any more (it may have run already).
    void disarm(Ticket ticket);

    /// Arms on construction and disarms on destruction.
    class Guard {
    public:
        Guard(Clock::time_point deadline, std::function<void()> expire)
            : m_ticket(getInstance().arm(deadline, std::move(expire)))
        {
        }
        ~Guard() { getInstance().disarm(m_ticket); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        Ticket m_ticket;
    };

private:
    void run();

    struct Entry {
        Clock::time_point deadline;
        std::function<void()> expire;
    };

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<Ticket, Entry> m_entries;
    Ticket m_next = 1;
    bool m_stop = false;
    std::thread m_thread;
};
