/*
 * Checks how the process-wide controller derives breakpoints from the size of the linked main
 * window and tells registered components when one changes. The fixture links a fake window and
 * forces one evaluation, so a test begins at the breakpoints of 1000 by 800. A test then changes
 * the fake size and triggers an evaluation, directly or through a window signal. Recorders
 * register themselves on construction and note both what the event carries and what they hold
 * themselves at that moment, since the two can differ.
 */
#include "gui/scaling/MainFrameBreakpointController.h"

#include "gui/scaling/BreakpointAwareness.h"
#include "gui/scaling/MainFrameLink.h"
#include "utils/RegistryActionObserveable.h"
#include "utils/ScopedHook.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class SizedMainFrame : public MainFrameLink {
public:
    wxSize getMainFrameSize() const override { return size; }
    wxSize size{1000, 800};
};

/// A main window that sends its size and resolution changes.
class SignallingMainFrame : public SizedMainFrame {
public:
    bool isMainFrameDuringStartup() const override { return startingUp; }
    MainFrameActionSignals* getMainFrameActionSignals() override { return &signals; }
    void send(MainFrameAction action) { signals.notify(action, MainFrameActionSlotData{}); }

    bool startingUp = true;
    MainFrameActionSignals signals{4};
};

struct Seen {
    std::string name;
    bool horizontalChanged;
    int breakpoint;
    double ratioBaseDuringNotify;
    int breakpointDuringNotify;
};

class BreakpointRecorder : public BreakpointAwareness {
public:
    BreakpointRecorder(std::string name, std::vector<Seen>& seen)
        : m_name(std::move(name)), m_seen(seen)
    {
    }
    void onBreakpointChange(const BreakpointEvent& event) override
    {
        m_seen.push_back({m_name, event.isHorizontalBreakpointChanged(),
                          event.getNewHorizontalBreakpoint(), getHorizontalRatioBase(),
                          getHorizontalBreakpoint()});
        if (onNotify) {
            onNotify();
        }
    }
    std::function<void()> onNotify;

private:
    std::string m_name;
    std::vector<Seen>& m_seen;
};

class MainFrameBreakpointControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The controller is shared by the tests and remembers the last breakpoints, so they are
        // set back before a recorder exists to hear of it.
        controller->forceEvaluateAndNotify();  // start from the frame's breakpoints
    }

    MainFrameBreakpointController* controller = MainFrameBreakpointController::getInstance();
    SizedMainFrame frame;
    const ScopedHook<MainFrameLink*> link{
        [this](MainFrameLink* mainFrame) { return controller->setMainFrame(mainFrame); }, &frame};
    std::vector<Seen> seen;
};

}  // namespace

TEST_F(MainFrameBreakpointControllerTest, RatioBasesOfTheBreakpoints)
{
    struct Case {
        int breakpoint;
        double horizontal;
    };
    // No single factor links the two columns: 1500 gives 1680, which is 1.12 times, while 4200
    // gives 5120, about 1.22 times. The breakpoints below 1500 share 1280.
    const Case cases[] = {{0, 1280},    {960, 1280},  {1200, 1280}, {1500, 1680}, {1800, 1920},
                          {2100, 2240}, {2400, 2560}, {2700, 2905}, {3000, 3250}, {3600, 3840},
                          {4200, 5120}, {6000, 6400}, {7200, 7680}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.breakpoint);
        EXPECT_DOUBLE_EQ(MainFrameBreakpointController::horizontalRatioBase(c.breakpoint),
                         c.horizontal);
    }
    EXPECT_DOUBLE_EQ(MainFrameBreakpointController::verticalRatioBase(0), 1080);
    EXPECT_DOUBLE_EQ(MainFrameBreakpointController::verticalRatioBase(1080), 1080);
    EXPECT_DOUBLE_EQ(MainFrameBreakpointController::verticalRatioBase(1440), 1440);
}

TEST_F(MainFrameBreakpointControllerTest, NotifiesOnChangeInRegistrationOrder)
{
    BreakpointRecorder first("first", seen);
    BreakpointRecorder second("second", seen);

    frame.size = wxSize(1100, 800);  // still 960
    controller->evaluateAndNotify(false);
    EXPECT_TRUE(seen.empty());

    // The breakpoint is the largest one not above the width, so 1550 falls to 1500.
    frame.size = wxSize(1550, 800);
    controller->evaluateAndNotify(false);
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[0].name, "first");
    EXPECT_EQ(seen[1].name, "second");
    EXPECT_TRUE(seen[0].horizontalChanged);
    EXPECT_EQ(seen[0].breakpoint, 1500);
    // A component's ratio base is renewed before the notification and its breakpoint after it, so
    // a handler can work with the new base and still compare with its old breakpoint. That one is
    // 0 here, as a new component does not take over the controller's current 960.
    EXPECT_DOUBLE_EQ(seen[0].ratioBaseDuringNotify, 1680);
    EXPECT_EQ(seen[0].breakpointDuringNotify, 0);  // set only after the notification
    EXPECT_EQ(first.getHorizontalBreakpoint(), 1500);

    seen.clear();
    // Going from 800 to 1100 passes the vertical breakpoint 1080, and the components are told
    // although the horizontal one stands.
    frame.size = wxSize(1550, 1100);  // vertical change only
    controller->evaluateAndNotify(false);
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_FALSE(seen[0].horizontalChanged);

    seen.clear();
    controller->forceEvaluateAndNotify();
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_TRUE(seen[0].horizontalChanged);
}

TEST_F(MainFrameBreakpointControllerTest, ComponentDestroyedDuringNotificationIsSkipped)
{
    BreakpointRecorder first("first", seen);
    auto second = std::make_unique<BreakpointRecorder>("second", seen);
    BreakpointRecorder third("third", seen);
    // The second recorder is the next one due, so it vanishes between two calls of the same round;
    // the third must still be reached.
    first.onNotify = [&second] { second.reset(); };

    frame.size = wxSize(2000, 800);
    controller->evaluateAndNotify(false);
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[0].name, "first");
    EXPECT_EQ(seen[1].name, "third");
}

TEST_F(MainFrameBreakpointControllerTest, SizeChangesCountAfterStartupResolutionChangesDuringIt)
{
    SignallingMainFrame window;
    // Equal sizes keep the change of windows from counting as a new breakpoint.
    window.size = frame.size;
    BreakpointRecorder recorder("r", seen);
    {
        const ScopedHook<MainFrameLink*> windowLink{
            [this](MainFrameLink* mainFrame) { return controller->setMainFrame(mainFrame); },
            &window};
        struct Case {
            bool startingUp;
            MainFrameAction action;
            int width;
            std::size_t told;
        };
        // A resolution change forces an evaluation even without a new breakpoint.
        const Case cases[] = {
            {true, MainFrameAction::SIZE_CHANGED, 1600, 0},
            {true, MainFrameAction::PPI_CHANGED, 1600, 1},
            {false, MainFrameAction::PPI_CHANGED, 2000, 1},
            {false, MainFrameAction::SIZE_CHANGED, 2000, 2},
            {false, MainFrameAction::SIZE_CHANGED, 2050, 2},
        };
        // The rows build on each other and told is the running total. During startup a size change
        // to 1600 is passed over until the resolution change evaluates it; afterwards a resolution
        // change to 2000 is passed over until the size change does. 2050 still falls to 1800, so
        // the last row adds nothing.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.width);
            window.startingUp = c.startingUp;
            window.size = wxSize(c.width, 800);
            window.send(c.action);
            EXPECT_EQ(seen.size(), c.told);
        }
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].breakpoint, 1500);
        EXPECT_EQ(seen[1].breakpoint, 1800);
    }
    // Let go: its changes are not heard any more.
    window.size = wxSize(3000, 800);
    // 3000 is above the last breakpoint of 1800, so a window still linked would have added a third
    // record.
    window.send(MainFrameAction::SIZE_CHANGED);
    EXPECT_EQ(seen.size(), 2u);
}
