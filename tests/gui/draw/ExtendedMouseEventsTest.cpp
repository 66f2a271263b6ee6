/*
 * Feeds mouse sequences to a panel that observes its own ExtendedMouseEvents tracker and compares
 * what the tracker reports. Observer callbacks, drag slots and timer firings all go into one log,
 * so their order is checked along with their content. Most input is made up by send() and
 * processed before it returns, while the last test moves the real pointer and has to wait for the
 * events. The click interval is set so long that a sequence ends only through a step of the test.
 */
#include "gui/draw/ExtendedMouseEvents.h"
#include "gui/draw/ExtendedMouseEventObserver.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// A panel that writes every report of its tracker into `log`.
class TrackedPanel : public wxPanel, public ExtendedMouseEventObserver {
public:
    // wxPanel is the first base and is therefore constructed before the observer base receives
    // `this`.
    explicit TrackedPanel(wxWindow* parent) : wxPanel(parent), ExtendedMouseEventObserver(this)
    {
        for (auto action : {ExtendedMouseAction::BEGIN_DRAG, ExtendedMouseAction::ON_DRAG,
                            ExtendedMouseAction::END_DRAG}) {
            // One slot serves all three drag actions, so each phase of a drag leaves a "slot"
            // entry beside that of its callback.
            connectExtendedMouseAction(action, &TrackedPanel::onAction, this);
        }
        // Nothing may end a sequence but the test: a loaded machine must not split a double
        // click into two single clicks.
        tracker()->setClickInterval(3600 * 1000);
        // Counts releases independently of the tracker. Skip() lets each one go on to the other
        // handlers; without it this handler would consume the event.
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            ++releases;
            event.Skip();
        });
    }

    // The position is that of the first release in the sequence: after releases at 5,6 and 7,8 the
    // entry reads "click 2 at 5,6".
    void onClick(int count, const wxMouseEvent& firstRelease) override
    {
        log.push_back("click " + std::to_string(count) + " at " +
                      std::to_string(firstRelease.GetX()) + "," +
                      std::to_string(firstRelease.GetY()));
    }
    void onDragBegin(wxMouseEvent&) override { log.emplace_back("begin"); }
    void onDrag(wxMouseEvent&) override { log.emplace_back("drag"); }
    void onDragEnd(wxMouseEvent&) override { log.emplace_back("end"); }
    void onMouseMove(wxMouseEvent&) override { log.emplace_back("move"); }

    SlotResult onAction(ExtendedMouseActionSlotData data)
    {
        EXPECT_EQ(data.source, this);
        log.emplace_back("slot");
        return SlotResult::NEXT_SLOT;
    }

    ExtendedMouseEvents* tracker() const { return getExtendedMouseEvents(); }

    /// What the click timer does when it fires.
    void fireTimer()
    {
        // Written before the event is processed. An entry after "timer" was therefore caused by
        // the timer, and one before it was reported without waiting.
        log.emplace_back("timer");
        // This timer is not started. It only gives the event the id by which the tracker's handler
        // is found.
        wxTimer stand_in(tracker(), ExtendedMouseEvents::CLICK_TIMER_ID);
        wxTimerEvent event(stand_in);
        tracker()->ProcessEvent(event);
    }

    std::vector<std::string> log;
    int releases = 0;
};

// TIMER, IGNORE and CANCEL are calls on the panel, and the others become mouse events. MOVE and
// DRAG_MOVE are both motion and differ only in whether the left button is reported as held.
enum class Op { DOWN, DCLICK, UP, MOVE, DRAG_MOVE, LEAVE_HELD, TIMER, IGNORE, CANCEL };

struct Step {
    Op op;
    int x = 0;
    int y = 0;
};

// Turns one step into a call or an event. Processing is synchronous, so the log is up to date when
// this returns.
void send(TrackedPanel& panel, const Step& step)
{
    wxEventType type = wxEVT_NULL;
    switch (step.op) {
    case Op::TIMER:
        panel.fireTimer();
        return;
    case Op::IGNORE:
        panel.ignoreFurtherClicks();
        return;
    case Op::CANCEL:
        panel.cancelDrag();
        return;
    case Op::DOWN:
        type = wxEVT_LEFT_DOWN;
        break;
    case Op::DCLICK:
        type = wxEVT_LEFT_DCLICK;
        break;
    case Op::UP:
        type = wxEVT_LEFT_UP;
        break;
    case Op::MOVE:
    case Op::DRAG_MOVE:
        type = wxEVT_MOTION;
        break;
    case Op::LEAVE_HELD:
        type = wxEVT_LEAVE_WINDOW;
        break;
    }
    wxMouseEvent event(type);
    event.SetEventObject(&panel);
    event.SetPosition(wxPoint(step.x, step.y));
    // The tracker can tell a drag from a plain move only by this state. For UP it stays false,
    // because the button is no longer down once the release is reported.
    event.SetLeftDown(step.op == Op::DOWN || step.op == Op::DCLICK || step.op == Op::DRAG_MOVE ||
                      step.op == Op::LEAVE_HELD);
    panel.ProcessWindowEvent(event);
}

class ExtendedMouseEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "mouse", wxPoint(100, 100), wxSize(300, 200));
        panel = new TrackedPanel(frame);
        frame->Show();
        frame->Layout();
    }
    // The panel is a child of the frame and is destroyed with it.
    void TearDown() override { frame->Destroy(); }

    wxFrame* frame = nullptr;
    TrackedPanel* panel = nullptr;
};

// Each case plays its steps on a fresh panel, compares the whole log and then requires that
// neither a click nor a drag is left open.
TEST_F(ExtendedMouseEventsTest, ClickSequencesAndDrags)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // In a drag the callback comes before the slot at the beginning and on each move, but
        // after it at the end: "begin", "slot", "drag", "slot", "slot", "end".
        std::vector<std::string> expected;
    };
    // Drag distance is measured in a straight line from the latest press: 7,7 is about 9.9 px away
    // and 8,8 about 11.3 px, so only the second begins a drag. That move itself logs no "drag";
    // the next one does. In the double-click case the move to 45,5 is 5 px from the second press
    // but 40 px from the first, and the missing "begin" shows which one counts.
    const std::vector<Case> cases = {
        {"two releases make one click of count 2, reported when the timer fires",
         {{Op::DOWN, 5, 5}, {Op::UP, 5, 6}, {Op::DOWN, 7, 7}, {Op::UP, 7, 8}, {Op::TIMER}},
         {"timer", "click 2 at 5,6"}},
        {"a double-click event is the second press: it sets where a drag starts",
         {{Op::DOWN, 5, 5},
          {Op::UP, 5, 5},
          {Op::DCLICK, 40, 5},
          {Op::DRAG_MOVE, 45, 5},
          {Op::UP, 45, 5},
          {Op::TIMER}},
         {"timer", "click 2 at 5,5"}},
        {"ignoreFurtherClicks ends the sequence with the next release",
         {{Op::DOWN, 1, 1},
          {Op::UP, 1, 1},
          {Op::IGNORE},
          {Op::DOWN, 1, 1},
          {Op::UP, 1, 1},
          {Op::TIMER}},
         {"click 2 at 1,1", "timer"}},
        {"9 px is no drag, 11 px is; pending clicks come first",
         {{Op::DOWN, 0, 0},
          {Op::UP, 0, 0},
          {Op::DOWN, 0, 0},
          {Op::DRAG_MOVE, 7, 7},
          {Op::DRAG_MOVE, 8, 8},
          {Op::DRAG_MOVE, 30, 30},
          {Op::UP, 30, 30},
          {Op::TIMER}},
         {"click 1 at 0,0", "begin", "slot", "drag", "slot", "slot", "end", "timer"}},
        {"motion without a button is a plain move during a sequence",
         {{Op::DOWN, 0, 0}, {Op::MOVE, 40, 40}, {Op::UP, 40, 40}, {Op::TIMER}},
         {"move", "timer", "click 1 at 40,40"}},
        {"leaving with the button held begins a drag that no release ends",
         {{Op::DOWN, 3, 3},
          {Op::UP, 3, 3},
          {Op::DOWN, 3, 3},
          {Op::LEAVE_HELD, 3, 3},
          {Op::UP, 3, 3},
          {Op::TIMER}},
         {"click 1 at 3,3", "begin", "slot", "timer"}},
        {"a cancelled drag reports no end and no click",
         {{Op::DOWN, 0, 0}, {Op::DRAG_MOVE, 20, 0}, {Op::CANCEL}, {Op::UP, 20, 0}, {Op::TIMER}},
         {"begin", "slot", "timer"}},
        {"a press during a drag is swallowed",
         {{Op::DOWN, 0, 0},
          {Op::DRAG_MOVE, 20, 0},
          {Op::DOWN, 50, 50},
          {Op::UP, 20, 0},
          {Op::TIMER}},
         {"begin", "slot", "slot", "end", "timer"}},
        {"a release after the timer fired adds nothing",
         {{Op::DOWN, 2, 2},
          {Op::UP, 2, 2},
          {Op::DOWN, 2, 2},
          {Op::TIMER},
          {Op::UP, 2, 2},
          {Op::TIMER}},
         {"timer", "click 1 at 2,2", "timer"}},
    };

    // The leave test needs the pointer outside the panel.
    const wxRect area = panel->GetScreenRect();
    wxUIActionSimulator simulator;
    simulator.MouseMove(area.GetRight() + 200, area.GetBottom() + 200);
    // The pointer moves asynchronously. Yielding lets the move arrive, and the time limit keeps a
    // stuck pointer from hanging the test.
    for (wxStopWatch watch; area.Contains(wxGetMousePosition()) && watch.Time() < 10000;) {
        wxTheApp->Yield();
    }
    // With the pointer still over the panel the leave case would not test what it says, so the
    // whole test stops here.
    ASSERT_FALSE(area.Contains(wxGetMousePosition()));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* tracked = new TrackedPanel(frame);  // a new tracker resets the drag state
        for (const Step& step : c.steps) {
            send(*tracked, step);
        }
        EXPECT_EQ(tracked->log, c.expected);
        // Holds for the odd endings too, such as a cancelled drag or a release that comes after
        // the timer.
        EXPECT_FALSE(tracked->isClicked());
        EXPECT_FALSE(tracked->isDragging());
        tracked->Destroy();
    }
}

TEST_F(ExtendedMouseEventsTest, StateQueriesAndRemoval)
{
    send(*panel, {Op::DOWN, 12, 34});
    EXPECT_TRUE(panel->isClicked());
    EXPECT_EQ(panel->getInitPos(), wxPoint(12, 34));
    // 28 px from the press at 12,34, well past the distance at which a drag begins.
    send(*panel, {Op::DRAG_MOVE, 40, 34});
    EXPECT_TRUE(panel->isDragging());

    panel->removeExtendedMouseEvents();
    EXPECT_FALSE(panel->isClicked());
    EXPECT_FALSE(panel->isDragging());
    // Without a tracker the query falls back to the origin instead of the old press position.
    EXPECT_EQ(panel->getInitPos(), wxPoint(0, 0));
    // Drops the entries of the drag above, so that whatever is found at the end was written after
    // the removal.
    panel->log.clear();
    send(*panel, {Op::UP, 40, 34});  // no handler is bound any more
    panel->endClick();
    EXPECT_TRUE(panel->log.empty());
}

TEST_F(ExtendedMouseEventsTest, RealDoubleClickReportsCountTwoOnce)
{
    const wxRect area = panel->GetScreenRect();
    wxUIActionSimulator simulator;
    // Aims at the middle of the panel, from which the expected click position below is worked out.
    simulator.MouseMove(area.GetLeft() + area.GetWidth() / 2, area.GetTop() + area.GetHeight() / 2);
    for (wxStopWatch watch; !area.Contains(wxGetMousePosition()) && watch.Time() < 10000;) {
        wxTheApp->Yield();
    }
    ASSERT_TRUE(area.Contains(wxGetMousePosition()));
    panel->log.clear();
    simulator.MouseDblClick();
    // Waits for the raw releases and not for a report, because the click is reported only when the
    // timer fires.
    for (wxStopWatch watch; panel->releases < 2 && watch.Time() < 10000;) {
        wxTheApp->Yield();
    }
    ASSERT_EQ(panel->releases, 2);
    // How many moves a real pointer produces is not fixed, so they are taken out before the log is
    // compared.
    std::erase(panel->log, "move");
    EXPECT_TRUE(panel->log.empty());  // the sequence is still open
    panel->fireTimer();
    std::erase(panel->log, "move");
    // Both presses belong to one sequence and give a single entry with count 2, in the panel's own
    // coordinates.
    EXPECT_EQ(panel->log, (std::vector<std::string>{
                              "timer", "click 2 at " + std::to_string(area.GetWidth() / 2) + "," +
                                           std::to_string(area.GetHeight() / 2)}));
}

}  // namespace
