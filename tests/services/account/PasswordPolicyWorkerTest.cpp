/*
 * Tests how PasswordPolicyWorker queues checks on its own thread, with a gate in place of the real
 * service. A submitted check enters GatedCheck::check and stays there until the gate opens, so a
 * test can fill the queue while one check is known to be running. It then opens the gate and
 * compares the passwords checked with the results reported. The wait methods give up after five
 * seconds, so a lost check fails the test instead of hanging it.
 */
#include "services/account/PasswordPolicyWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

using namespace std::chrono_literals;

/// A check that blocks until released and records what it tested and what was reported.
class GatedCheck {
public:
    // Records the password before it blocks, so waitStarted can tell that the check is running.
    // The wait releases the mutex, which lets the test call the other methods meanwhile.
    PasswordPolicyValidationResult check(const wxString& password)
    {
        std::unique_lock lock(m_mutex);
        m_started.push_back(password);
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
        PasswordPolicyValidationResult result;
        result.answered = true;
        // A made-up rule that tells results apart: "abc" is invalid, "abcd" is valid.
        result.valid = password.length() > 3;
        return result;
    }
    void report(const PasswordPolicyValidationResult& result, const SecretValue& tested)
    {
        const std::lock_guard lock(m_mutex);
        m_reported.emplace_back(tested.GetAsString(), result.valid);
        m_changed.notify_all();
    }
    // The gate never closes again, so later checks pass without waiting.
    void open()
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // Returns false if fewer checks have started within the time limit.
    bool waitStarted(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 5s, [&] { return m_started.size() >= count; });
    }
    bool waitReported(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 5s, [&] { return m_reported.size() >= count; });
    }
    std::vector<wxString> started()
    {
        const std::lock_guard lock(m_mutex);
        return m_started;
    }
    std::vector<std::pair<wxString, bool>> reported()
    {
        const std::lock_guard lock(m_mutex);
        return m_reported;
    }

private:
    std::mutex m_mutex;
    // Shared by the waiting check and the waiting test, whose conditions differ; hence notify_all
    // throughout.
    std::condition_variable m_changed;
    bool m_open = false;
    std::vector<wxString> m_started;
    std::vector<std::pair<wxString, bool>> m_reported;
};

class PasswordPolicyWorkerTest : public testing::Test {
protected:
    bool submit(const void* requester, const wxString& password)
    {
        return worker.submit(requester, password,
                             [this](const PasswordPolicyValidationResult& result,
                                    const SecretValue& tested) { gate.report(result, tested); });
    }

    // Declared before the worker, whose thread calls into it, so that it is destroyed after the
    // worker.
    GatedCheck gate;
    PasswordPolicyWorker worker{[this](const wxString& password) { return gate.check(password); }};
    // Only the addresses serve, as the identity of the requester; the values are not used.
    const int form = 0;
    const int otherForm = 0;
};

TEST_F(PasswordPolicyWorkerTest, NewestWaitingCheckOfAFormReplacesTheOlderOnes)
{
    ASSERT_TRUE(submit(&form, "a"));
    // Without this wait, "a" could still be in the queue and be replaced by "ab".
    ASSERT_TRUE(gate.waitStarted(1));
    // While "a" runs, the texts typed meanwhile wait; only the last of them is checked.
    ASSERT_TRUE(submit(&form, "ab"));
    ASSERT_TRUE(submit(&form, "abc"));
    ASSERT_TRUE(submit(&form, "abcd"));
    // The running check is not counted as waiting.
    EXPECT_EQ(worker.waitingCount(), 1U);
    gate.open();
    ASSERT_TRUE(gate.waitReported(2));
    EXPECT_EQ(gate.started(), (std::vector<wxString>{"a", "abcd"}));
    EXPECT_EQ(gate.reported(),
              (std::vector<std::pair<wxString, bool>>{{"a", false}, {"abcd", true}}));
}

TEST_F(PasswordPolicyWorkerTest, ChecksOfDifferentFormsAllRun)
{
    ASSERT_TRUE(submit(&form, "first"));
    ASSERT_TRUE(gate.waitStarted(1));
    ASSERT_TRUE(submit(&form, "mine"));
    ASSERT_TRUE(submit(&otherForm, "theirs"));
    // A newer check replaces only those of its own requester, so both stay and run in the order of
    // submission.
    EXPECT_EQ(worker.waitingCount(), 2U);
    gate.open();
    ASSERT_TRUE(gate.waitReported(3));
    EXPECT_EQ(gate.started(), (std::vector<wxString>{"first", "mine", "theirs"}));
}

TEST_F(PasswordPolicyWorkerTest, ShutdownDropsWaitingChecksJoinsAndRefusesNewOnes)
{
    ASSERT_TRUE(submit(&form, "running"));
    ASSERT_TRUE(gate.waitStarted(1));
    ASSERT_TRUE(submit(&otherForm, "waiting"));
    // shutdown blocks until the running check ends, so another thread has to open the gate. The
    // pause lets shutdown drop the waiting check first; with the gate already open, that check
    // could still run.
    std::thread opener([this] {
        std::this_thread::sleep_for(50ms);
        gate.open();
    });
    // Returns only once the running check has ended.
    worker.shutdown();
    opener.join();
    EXPECT_EQ(gate.started(), std::vector<wxString>{"running"});
    // The check that was running is still reported; the dropped one is not.
    EXPECT_EQ(gate.reported().size(), 1U);
    EXPECT_FALSE(submit(&form, "late"));
    // A second shutdown must return without harm.
    worker.shutdown();
}

// An exception from the check must not end the worker's thread or leave the form without a report.
TEST(PasswordPolicyWorkerFailure, AThrowingCheckReportsAnUnansweredResult)
{
    PasswordPolicyWorker worker([](const wxString&) -> PasswordPolicyValidationResult {
        throw std::runtime_error("no service");
    });
    std::mutex mutex;
    std::condition_variable done;
    // Empty until the callback ran, which tells a missing report from an unanswered result.
    std::optional<PasswordPolicyValidationResult> reported;
    const int form = 0;
    ASSERT_TRUE(worker.submit(
        &form, "x", [&](const PasswordPolicyValidationResult& result, const SecretValue&) {
            const std::lock_guard lock(mutex);
            reported = result;
            done.notify_all();
        }));
    std::unique_lock lock(mutex);
    ASSERT_TRUE(done.wait_for(lock, 5s, [&] { return reported.has_value(); }));
    EXPECT_FALSE(reported->answered);
}

}  // namespace
