/*
 * Compares the calling thread with the one guarded thread and hands the request text to the
 * installed report on a match. Thread and report are shared under one mutex; the allowance flag
 * belongs to each thread.
 */
#include "services/transport/RequestThreadCheck.h"

#include <mutex>

namespace {

std::mutex& checkMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::thread::id& guardedThread()
{
    static std::thread::id thread;
    return thread;
}

RequestThreadCheck::Report& installedReport()
{
    static RequestThreadCheck::Report report;
    return report;
}

thread_local bool requestsAllowed = false;

}  // namespace

RequestThreadCheck::Report RequestThreadCheck::install(std::thread::id thread, Report report)
{
    const std::lock_guard lock(checkMutex());
    guardedThread() = thread;
    Report previous = std::move(installedReport());
    installedReport() = std::move(report);
    return previous;
}

void RequestThreadCheck::check(const std::string& method, const std::string& url)
{
    if (requestsAllowed) {
        return;
    }
    Report report;
    {
        const std::lock_guard lock(checkMutex());
        if (!installedReport() || std::this_thread::get_id() != guardedThread()) {
            return;
        }
        report = installedReport();
    }
    // Called on a copy after the lock is released, so a report may itself call `install` without
    // deadlocking.
    report(method + " " + url);
}

RequestThreadCheck::Allowance::Allowance() : m_previous(requestsAllowed)
{
    requestsAllowed = true;
}

RequestThreadCheck::Allowance::~Allowance()
{
    // Restoring the earlier value rather than false keeps an outer allowance in force when a
    // nested one ends.
    requestsAllowed = m_previous;
}
