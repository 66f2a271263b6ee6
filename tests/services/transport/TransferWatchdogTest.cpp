#include "services/transport/TransferWatchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

constexpr auto WATCHDOG_WAIT_LIMIT = std::chrono::seconds(10);

// A request that ends while the watchdog waits for its deadline frees that deadline; the next
// request wakes the watchdog, which must not read the freed one.
TEST(TransferWatchdogTest, ADeadlineDisarmedWhileTheWatchdogWaitsForItIsNeitherReadNorRun)
{
    TransferWatchdog watchdog;
    std::atomic<bool> firstRan = false;
    const TransferWatchdog::Ticket first = watchdog.arm(
        TransferWatchdog::Clock::now() + std::chrono::hours(1), [&] { firstRan = true; });
    // Actions run under the watchdog's lock: once this one has run, the watchdog keeps the lock
    // until it waits for the first deadline, and the disarm below comes after that.
    std::promise<void> passed;
    watchdog.arm(TransferWatchdog::Clock::now(), [&] { passed.set_value(); });
    ASSERT_EQ(passed.get_future().wait_for(WATCHDOG_WAIT_LIMIT), std::future_status::ready);
    watchdog.disarm(first);

    std::promise<void> next;
    watchdog.arm(TransferWatchdog::Clock::now(), [&] { next.set_value(); });
    EXPECT_EQ(next.get_future().wait_for(WATCHDOG_WAIT_LIMIT), std::future_status::ready);
    EXPECT_FALSE(firstRan);
}

}  // namespace
