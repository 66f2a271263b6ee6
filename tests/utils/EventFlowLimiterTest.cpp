/*
 * Drives EventFlowLimiter with a clock the test moves by hand, then checks the default wait and
 * the system clock.
 */
#include "utils/EventFlowLimiter.h"

#include <gtest/gtest.h>
#include <wx/event.h>

TEST(EventFlowLimiterTest, LetsTheFirstEventThroughThenNoneUntilTheWaitHasPassed)
{
    // Captured by reference, so raising it moves the limiter's clock. The second pass is at
    // 1,000,021; the last call comes 5 ms later, 26 ms after the first pass, and is refused
    // because the wait restarted.
    long now = 1'000'000;
    EventFlowLimiter limiter([&now] { return now; });
    limiter.setMillisToWait(20);
    const wxThreadEvent event;

    EXPECT_TRUE(limiter.isInEventFlow(event)) << "the first call";
    now += 20;
    EXPECT_FALSE(limiter.isInEventFlow(event)) << "exactly the wait is not more than it";
    now += 1;
    EXPECT_TRUE(limiter.isInEventFlow(event)) << "more than the wait since the last pass";
    now += 5;
    EXPECT_FALSE(limiter.isInEventFlow(event)) << "the wait counts from the last pass";
}

TEST(EventFlowLimiterTest, SystemClockCountsMillisecondsSinceTheEpoch)
{
    EventFlowLimiter limiter;
    EXPECT_EQ(limiter.getMillisToWait(), 100);
    const wxThreadEvent event;
    EXPECT_TRUE(limiter.isInEventFlow(event)) << "the last pass starts at 0";
    EXPECT_GT(EventFlowLimiter::systemMillis(), 1'600'000'000'000L);
}
