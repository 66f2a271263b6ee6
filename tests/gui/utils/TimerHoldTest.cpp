// The toolkit's timers held while work paints between its steps.
#include "gui/utils/TimerHold.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include <memory>

namespace {

/// Runs the toolkit's sources for `milliseconds` as the paint between two steps does: a yield
/// for the window's own events, in which every timer that came due runs too. Time is the
/// condition here: the timers must come due meanwhile.
void yieldForWindowEvents(long milliseconds)
{
    wxGUIEventLoop loop;
    const wxEventLoopActivator active(&loop);
    for (const wxStopWatch watch; watch.Time() < milliseconds;) {
        loop.YieldFor(wxEVT_CATEGORY_UI);
        wxMilliSleep(2);
    }
}

/// A timer that counts its ticks and notes whether one came inside a hold.
struct CountingTimer {
    CountingTimer()
    {
        timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            ++ticks;
            tickedWhileHeld = tickedWhileHeld || TimerHold::isHolding();
        });
    }
    wxTimer timer;
    int ticks = 0;
    bool tickedWhileHeld = false;
};

bool waitForTicks(const CountingTimer& counted, int ticks)
{
    for (const wxStopWatch watch; watch.Time() < 5000;) {
        if (counted.ticks >= ticks) {
            return true;
        }
        wxTheApp->Yield(true);
        wxMilliSleep(2);
    }
    return counted.ticks >= ticks;
}

TEST(TimerHoldTest, ATimerDueInTheHoldTicksOnceAfterItAndOneStartedAnewWaitsForItsTime)
{
    CountingTimer once;
    CountingTimer repeating;
    CountingTimer restarted;
    {
        const TimerHold hold;
        once.timer.StartOnce(5);
        repeating.timer.Start(5);
        restarted.timer.StartOnce(5);
        yieldForWindowEvents(60);
        {
            const TimerHold nested;
            yieldForWindowEvents(20);
        }
        EXPECT_TRUE(TimerHold::isHolding()) << "the holds nest";
        // Started anew inside the hold, after it came due: it ticks in its own time, which
        // lies well after the end of the hold.
        restarted.timer.StartOnce(10000);
        EXPECT_EQ(once.ticks + repeating.ticks + restarted.ticks, 0) << "no handler ran";
    }
    EXPECT_FALSE(TimerHold::isHolding());
    ASSERT_TRUE(waitForTicks(once, 1)) << "the held tick comes once the hold has ended";
    EXPECT_EQ(restarted.ticks, 0) << "the restarted timer's held tick is dropped";
    EXPECT_TRUE(restarted.timer.IsRunning());
    restarted.timer.Stop();
    ASSERT_TRUE(waitForTicks(repeating, 2)) << "a repeating timer goes on ticking";
    repeating.timer.Stop();
    EXPECT_EQ(once.ticks, 1);
    EXPECT_FALSE(once.tickedWhileHeld || repeating.tickedWhileHeld || restarted.tickedWhileHeld);
}

TEST(TimerHoldTest, AHeldTimerThatWentIsForgotten)
{
    auto gone = std::make_unique<CountingTimer>();
    CountingTimer stays;
    {
        const TimerHold hold;
        gone->timer.StartOnce(5);
        stays.timer.StartOnce(5);
        yieldForWindowEvents(40);
        gone.reset();
    }
    ASSERT_TRUE(waitForTicks(stays, 1));
}

}  // namespace
