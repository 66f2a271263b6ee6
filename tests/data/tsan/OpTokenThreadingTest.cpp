// The operation queue under ThreadSanitizer: leases handed to a worker thread end there while the
// main thread is still finishing the dispatch that started their jobs.
#include "utils/OpToken.h"

#include "utils/MainLoopRunner.h"

#include <gtest/gtest.h>
#include <wx/thread.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

/// A worker thread that ends every lease handed to it, as soon as it gets it.
class LeaseEnder {
public:
    LeaseEnder() : m_thread([this] { run(); }) {}
    ~LeaseEnder()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    LeaseEnder(const LeaseEnder&) = delete;
    LeaseEnder& operator=(const LeaseEnder&) = delete;

    void hand(OpToken::Lease lease)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_leases.push_back(std::move(lease));
        }
        m_wake.notify_one();
    }

    std::atomic<int> ended = 0;

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_leases.empty(); });
            if (m_leases.empty()) {
                return;
            }
            OpToken::Lease lease = std::move(m_leases.front());
            m_leases.pop_front();
            lock.unlock();
            lease.release();
            ++ended;
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<OpToken::Lease> m_leases;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace

TEST(OpTokenThreadingTest, LeasesEndingOnAWorkerDuringADispatchLeaveNoJobWaiting)
{
    constexpr int JOBS = 1000;
    OpToken token;
    LeaseEnder worker;
    int started = 0;
    std::atomic<bool> offMainThread = false;

    // Each job runs on the main thread and hands its lease to the worker, which ends it at once,
    // so that the lease ends while the dispatch that ran the job is still on its way out.
    auto job = [&](OpToken::Lease lease) {
        offMainThread = offMainThread || !wxThread::IsMain();
        ++started;
        worker.hand(std::move(lease));
    };
    runMainLoop(
        [&] {
            for (int i = 0; i < JOBS; ++i) {
                token.startOrDeferWithLease(job);
            }
        },
        [&] { return worker.ended.load() == JOBS; });
    EXPECT_EQ(started, JOBS);
    EXPECT_FALSE(offMainThread.load()) << "jobs run on the main thread only";
    EXPECT_FALSE(token.isBusy());
    EXPECT_EQ(token.pendingCount(), 0u);
}
