// The operation queue: synchronous start, order, dispatch, cancelling, failing jobs, and leases
// that end on a worker thread.
#include "utils/OpToken.h"

#include "MainLoopRunner.h"
#include "gui/LogCapture.h"

#include <gtest/gtest.h>
#include <wx/thread.h>

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

class OpTokenTest : public ::testing::Test {
protected:
    /// A job that records its name and whether it ran on the main thread.
    auto recorder(const std::string& name)
    {
        return [this, name](OpToken::Lease lease) {
            EXPECT_TRUE(lease.holds());
            EXPECT_TRUE(token.isBusy());
            EXPECT_TRUE(wxThread::IsMain());
            ran.push_back(name);
        };
    }
    /// Takes the token and keeps its lease in `held`.
    void hold()
    {
        ASSERT_TRUE(
            token.startOrDeferWithLease([this](OpToken::Lease lease) { held = std::move(lease); }));
        ASSERT_TRUE(token.isBusy());
    }

    OpToken token;
    OpToken::Lease held;
    std::vector<std::string> ran;
};

TEST_F(OpTokenTest, AFreeTokenRunsTheJobInsideTheCall)
{
    EXPECT_TRUE(token.startOrDeferWithLease(recorder("first")));
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    EXPECT_FALSE(token.isBusy()) << "the lease ended with the job";
    EXPECT_EQ(token.pendingCount(), 0u);
}

TEST_F(OpTokenTest, WaitingJobsRunInTheOrderAskedBackToBackWhenTheLeaseEnds)
{
    hold();
    for (const char* name : {"save 1", "save 2", "save 3"}) {
        EXPECT_FALSE(token.startOrDeferWithLease(recorder(name)));
    }
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(token.pendingCount(), 3u);
    // Ending the lease on the main thread dispatches at once: all three run in that dispatch.
    held.release();
    EXPECT_EQ(ran, (std::vector<std::string>{"save 1", "save 2", "save 3"}));
    EXPECT_FALSE(token.isBusy());
    EXPECT_EQ(token.pendingCount(), 0u);
}

TEST_F(OpTokenTest, AJobThatKeepsItsLeaseHoldsBackTheJobsBehindIt)
{
    hold();
    token.startOrDeferWithLease([this](OpToken::Lease lease) {
        ran.push_back("async save");
        held = std::move(lease);
    });
    token.startOrDeferWithLease(recorder("next"));
    held.release();
    EXPECT_EQ(ran, std::vector<std::string>{"async save"});
    EXPECT_TRUE(token.isBusy());
    EXPECT_EQ(token.pendingCount(), 1u);
    held.release();
    EXPECT_EQ(ran, (std::vector<std::string>{"async save", "next"}));

    // A job that is not queued when the token is busy and the caller does not want it to wait.
    hold();
    EXPECT_FALSE(token.startOrDeferWithLease(recorder("dropped"), false));
    EXPECT_EQ(token.pendingCount(), 0u);
    held.release();
    EXPECT_EQ(ran.back(), "next");
}

TEST_F(OpTokenTest, CancelPendingDropsOnlyTheWaitingJobs)
{
    hold();
    token.startOrDeferWithLease(recorder("queued"));
    // A new-project job drops what waits behind it, a REFI-QDA import does not.
    token.startOrDeferWithLease([this](OpToken::Lease) {
        token.cancelPending();
        ran.push_back("new project");
    });
    token.startOrDeferWithLease(recorder("behind new project"));
    token.cancelPending();
    EXPECT_TRUE(token.isBusy()) << "the running job keeps its lease";
    EXPECT_EQ(token.pendingCount(), 0u);
    held.release();
    EXPECT_TRUE(ran.empty());

    hold();
    token.startOrDeferWithLease([this](OpToken::Lease) {
        token.cancelPending();
        ran.push_back("new project");
    });
    token.startOrDeferWithLease(recorder("behind new project"));
    held.release();
    EXPECT_EQ(ran, std::vector<std::string>{"new project"});
}

TEST_F(OpTokenTest, AThrowingJobIsLoggedAndTheNextJobStillRuns)
{
    LogCapture log;
    hold();
    token.startOrDeferWithLease([](OpToken::Lease) { throw std::runtime_error("disk full"); });
    token.startOrDeferWithLease([](OpToken::Lease) { throw 42; });
    token.startOrDeferWithLease(recorder("after"));
    held.release();
    EXPECT_EQ(ran, std::vector<std::string>{"after"});
    EXPECT_FALSE(token.isBusy());
    EXPECT_EQ(log.errors(),
              (std::vector<std::string>{"OpToken job failed with exception: disk full",
                                        "OpToken job failed with unknown exception"}));

    // Started at once, the exception reaches the caller; the lease ends in the unwinding.
    EXPECT_THROW(
        token.startOrDeferWithLease([](OpToken::Lease) { throw std::runtime_error("at once"); }),
        std::runtime_error);
    EXPECT_FALSE(token.isBusy());
    EXPECT_TRUE(token.startOrDeferWithLease(recorder("free again")));
}

TEST_F(OpTokenTest, ALeaseEndingOnAWorkerRunsTheNextJobOnTheMainThread)
{
    std::thread worker;
    runMainLoop(
        [&] {
            token.startOrDeferWithLease([&](OpToken::Lease lease) {
                worker = std::thread([kept = std::move(lease)]() mutable {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    kept.release();
                });
            });
            token.startOrDeferWithLease(recorder("second save"));
        },
        [&] { return !ran.empty(); });
    worker.join();
    EXPECT_EQ(ran, std::vector<std::string>{"second save"});
    EXPECT_FALSE(token.isBusy());
}

TEST(OpTokenLifetimeTest, ADispatchPostedAfterTheTokenAndItsLeasesAreGoneDoesNothing)
{
    auto token = std::make_unique<OpToken>();
    std::thread worker;
    bool dropped = false;
    std::atomic<bool> leaseEnded = false;
    runMainLoop(
        [&] {
            token->startOrDeferWithLease([&](OpToken::Lease lease) {
                worker = std::thread([&, kept = std::move(lease)]() mutable {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    kept.release();
                    leaseEnded = true;
                });
            });
            token->startOrDeferWithLease([&](OpToken::Lease) { dropped = true; });
            // Closing the window: the waiting job goes, the worker's lease is the last owner.
            token.reset();
        },
        [&] { return leaseEnded.load(); });
    worker.join();
    EXPECT_FALSE(dropped);
}

}  // namespace
