#include "services/transport/TransferWatchdog.h"

#include "utils/ThreadName.h"

#include <algorithm>

TransferWatchdog& TransferWatchdog::getInstance()
{
    static TransferWatchdog watchdog;
    return watchdog;
}

TransferWatchdog::~TransferWatchdog()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

TransferWatchdog::Ticket TransferWatchdog::arm(Clock::time_point deadline,
                                               std::function<void()> expire)
{
    const std::lock_guard lock(m_mutex);
    const Ticket ticket = m_next++;
    m_entries.emplace(ticket, Entry{deadline, std::move(expire)});
    if (!m_thread.joinable() && !m_stop) {
        m_thread = std::thread([this] { run(); });
    }
    m_changed.notify_all();
    return ticket;
}

void TransferWatchdog::disarm(Ticket ticket)
{
    // The action runs under the mutex, so after this lock no action of the ticket is running.
    const std::lock_guard lock(m_mutex);
    m_entries.erase(ticket);
}

void TransferWatchdog::run()
{
    setCurrentThreadName("TransferWatchdog");
    setOsThreadName("TransferWatchdog");
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        if (m_entries.empty()) {
            m_changed.wait(lock);
            continue;
        }
        const auto earliest =
            std::min_element(m_entries.begin(), m_entries.end(), [](const auto& a, const auto& b) {
                return a.second.deadline < b.second.deadline;
            });
        // A copy: waiting releases the lock, and a disarm meanwhile frees the entry, which the
        // wait reads again when it wakes.
        const Clock::time_point deadline = earliest->second.deadline;
        if (Clock::now() < deadline) {
            m_changed.wait_until(lock, deadline);
            continue;
        }
        const std::function<void()> expire = std::move(earliest->second.expire);
        m_entries.erase(earliest);
        expire();
    }
}
