// The operation queue under ThreadSanitizer: leases handed to worker threads end there while the
// main thread is still finishing the dispatch that started their jobs.
#include "utils/OpToken.h"

#include "utils/MainLoopRunner.h"

#include <gtest/gtest.h>
#include <wx/thread.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(OpTokenThreadingTest, LeasesEndingOnWorkersDuringADispatchLeaveNoJobWaiting)
{
    constexpr int JOBS = 400;
    OpToken token;
    std::vector<std::thread> workers;
    workers.reserve(JOBS + 1);
    int started = 0;
    std::atomic<int> ended = 0;
    std::atomic<bool> offMainThread = false;

    // Each job runs on the main thread and hands its lease to a worker that ends it at once, so
    // that the lease ends while the dispatch that ran the job is still on its way out.
    auto job = [&](OpToken::Lease lease) {
        offMainThread = offMainThread || !wxThread::IsMain();
        ++started;
        workers.emplace_back([&ended, kept = std::move(lease), round = started]() mutable {
            if (round % 3 == 0) {
                std::this_thread::yield();
            }
            kept.release();
            ++ended;
        });
    };
    runMainLoop(
        [&] {
            for (int i = 0; i < JOBS; ++i) {
                token.startOrDeferWithLease(job);
            }
        },
        [&] { return ended.load() == JOBS; });
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(started, JOBS);
    EXPECT_FALSE(offMainThread.load()) << "jobs run on the main thread only";
    EXPECT_FALSE(token.isBusy());
    EXPECT_EQ(token.pendingCount(), 0u);
}
