/*
 * Resolves a host name on a detached thread while the caller waits with a deadline. The caller and
 * the thread meet in one SharedLookup: the thread delivers an address or an exception through
 * finish, another thread may call cancel, and await turns whichever came into a return value or a
 * throw. Shared ownership keeps that object alive when the caller leaves first. The replaceable
 * lookup function is process-wide and is read and written only under lookupMutex.
 */
#include "services/transport/HostResolver.h"

#include <Poco/Exception.h>
#include <Poco/Net/NetException.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace {

std::atomic<int> runningLookups{0};

std::string systemLookup(const std::string& host)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Naming one socket type stops getaddrinfo from listing the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        throw Poco::Net::HostNotFoundException(host);
    }
    std::string v4;
    std::string v6;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        // Only the first address of each family is kept, in the resolver's order.
        if (entry->ai_family == AF_INET && v4.empty()) {
            const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
            ::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
            v4 = text;
        } else if (entry->ai_family == AF_INET6 && v6.empty()) {
            const auto* address = reinterpret_cast<const sockaddr_in6*>(entry->ai_addr);
            ::inet_ntop(AF_INET6, &address->sin6_addr, text, sizeof text);
            v6 = text;
        }
    }
    ::freeaddrinfo(found);
    // The addresses are already copied into strings, so the list could be freed before this throw.
    if (v4.empty() && v6.empty()) {
        throw Poco::Net::HostNotFoundException(host);
    }
    return v4.empty() ? v6 : v4;
}

std::mutex& lookupMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Hold lookupMutex for as long as the returned reference is used.
HostResolver::Lookup& installedLookup()
{
    static HostResolver::Lookup lookup;
    return lookup;
}

bool isNumericAddress(const std::string& host)
{
    in6_addr buffer{};
    return ::inet_pton(AF_INET, host.c_str(), &buffer) == 1 ||
           ::inet_pton(AF_INET6, host.c_str(), &buffer) == 1;
}

/// What one lookup thread and its caller share; the thread holds it until it ends.
class SharedLookup : public HostResolver::Waiter {
public:
    void cancel() override
    {
        {
            const std::lock_guard lock(m_mutex);
            // The flag stays set, so a cancel that comes before await begins still ends the wait.
            m_cancelled = true;
        }
        m_changed.notify_all();
    }

    void finish(std::optional<std::string> address, std::exception_ptr failure)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_address = std::move(address);
            m_failure = std::move(failure);
            m_done = true;
        }
        m_changed.notify_all();
    }

    std::string await(const std::string& host, std::chrono::steady_clock::time_point deadline)
    {
        std::unique_lock lock(m_mutex);
        // The predicate is tested before sleeping, so an earlier finish is not missed, and a
        // spurious wake-up does not end the wait.
        m_changed.wait_until(lock, deadline, [this] { return m_done || m_cancelled; });
        // Tested first: a result that has arrived wins over a cancel or a passed deadline.
        if (m_done) {
            if (m_failure) {
                std::rethrow_exception(m_failure);
            }
            return *m_address;
        }
        if (m_cancelled) {
            throw Poco::Net::NetException("Name resolution stopped", host);
        }
        throw Poco::TimeoutException("Name resolution timed out", host);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<std::string> m_address;
    std::exception_ptr m_failure;
    bool m_done = false;
    bool m_cancelled = false;
};

}  // namespace

std::string HostResolver::resolve(const std::string& host,
                                  std::chrono::steady_clock::time_point deadline,
                                  const std::function<void(std::shared_ptr<Waiter>)>& started)
{
    if (isNumericAddress(host)) {
        return host;
    }
    Lookup lookup;
    {
        const std::lock_guard lock(lookupMutex());
        lookup = installedLookup();
    }
    if (!lookup) {
        lookup = &systemLookup;
    }
    auto shared = std::make_shared<SharedLookup>();
    // Runs before the thread exists, so if started throws, no lookup is left behind.
    if (started) {
        started(shared);
    }
    // Counted before the thread starts; otherwise a quick lookup could decrement first and show
    // -1.
    ++runningLookups;
    try {
        // Everything is captured by value, because the thread may outlive this call and its
        // arguments.
        std::thread([shared, host, lookup = std::move(lookup)] {
            try {
                shared->finish(lookup(host), nullptr);
            } catch (...) {
                // An exception leaving the thread would end the program, so it is stored and
                // rethrown in await.
                shared->finish(std::nullopt, std::current_exception());
            }
            --runningLookups;
        }).detach();
    } catch (...) {
        // The thread could not be created, so its own decrement will not run.
        --runningLookups;
        throw;
    }
    return shared->await(host, deadline);
}

HostResolver::Lookup HostResolver::setLookup(Lookup lookup)
{
    const std::lock_guard lock(lookupMutex());
    Lookup previous = std::move(installedLookup());
    installedLookup() = std::move(lookup);
    return previous;
}

int HostResolver::getRunningLookupCount()
{
    return runningLookups.load();
}
