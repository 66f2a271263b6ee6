/*
 * Feeds synthetic mouse and timer events to a canvas and checks the notifications, click counts,
 * hover state and drags that result. Events are processed synchronously, so a test can read the
 * log as soon as a helper returns, and a click that waits for the timer is completed by sending
 * the timer's event by hand. The fixture stacks five rows of equal height, which lets a y
 * coordinate name a row: 5 is row 0, 25 is row 1 and 45 is row 2. A further test covers a native
 * window hosted in a painted element and how scrolling moves or hides it.
 */
#include "gui/painted/CanvasDragStarter.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/Q7Canvas.h"

#include "PaintedTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/timer.h>

namespace {

// Stands in for a real drag and drop, counting the starts in an integer that belongs to the test.
// The handle must be a row's full scope with the type the test gave it.
class CountingDragStarter : public CanvasDragStarter {
public:
    explicit CountingDragStarter(int* drags) : m_drags(drags) {}
    void startDrag(Q7Canvas&, const PaintedScope& handle, ScopeDragHandleType type) override
    {
        EXPECT_EQ(handle.getId(), -1);
        EXPECT_EQ(type, 1);
        ++*m_drags;
    }

private:
    int* m_drags;
};

/// A canvas with input, rows 200 x 20 at y 0, 20, 40 ... and a log of its notifications.
class CanvasInputTest : public ::testing::Test {
protected:
    CanvasInputTest()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "canvas input");
        m_canvas = new Q7Canvas(m_frame, wxID_ANY, 0, "canvas", true);
        m_canvas->SetSize(300, 100);
        const Q7CanvasAction actions[] = {
            Q7CanvasAction::LEFT_CLICK,   Q7CanvasAction::LEFT_DOWN,
            Q7CanvasAction::LEFT_UP,      Q7CanvasAction::PAINTED_ENTERED,
            Q7CanvasAction::PAINTED_LEFT, Q7CanvasAction::MOUSE_LEFT_CANVAS,
        };
        // Sized once before the loop, because the canvas is given the address of each recorder;
        // growing the vector later would leave those addresses dangling.
        m_recorders.resize(std::size(actions));
        for (std::size_t i = 0; i < std::size(actions); ++i) {
            m_recorders[i] = ActionRecorder{&m_log, actions[i]};
            m_canvas->connectQ7CanvasAction(actions[i], &ActionRecorder::record, &m_recorders[i]);
        }
        auto* box = PaintedBoxSizer::create(5, wxVERTICAL);
        for (int i = 0; i < 5; ++i) {
            auto* row = new SizedPainted(wxSize(200, 20));
            row->setBusinessId(i);
            box->addPainted(row);
            m_rows.push_back(row);
        }
        m_canvas->setSizer(box);
        // Mouse positions are matched against laid out rectangles, so the rows need a layout
        // before the first event.
        m_canvas->layout(false, LayoutMode::Force);
    }
    ~CanvasInputTest() override { m_frame->Destroy(); }

    // Returns whether the event was skipped, which is how the canvas passes on input it does not
    // use. The button and modifier states are set by hand, since a synthetic event does not read
    // them from the devices.
    bool send(wxEventType type, wxPoint position, bool leftDown = false, bool control = false)
    {
        wxMouseEvent event(type);
        event.SetPosition(position);
        event.m_leftDown = leftDown;
        event.m_controlDown = control;
        event.SetEventObject(m_canvas);
        m_canvas->GetEventHandler()->ProcessEvent(event);
        return event.GetSkipped();
    }
    // The button counts as held during the press and as free at the release, as in real input.
    void click(wxPoint position, bool control = false)
    {
        send(wxEVT_LEFT_DOWN, position, true, control);
        send(wxEVT_LEFT_UP, position, false, control);
    }
    // Ends the wait for a further click without real time passing: the canvas receives an event
    // carrying its click timer's id.
    void expireClickTimer()
    {
        wxTimer timer(m_canvas, Q7Canvas::CLICK_TIMER_ID);
        wxTimerEvent event(timer);
        m_canvas->GetEventHandler()->ProcessEvent(event);
    }
    int clicks() const
    {
        return static_cast<int>(std::count(m_log.begin(), m_log.end(), Q7CanvasAction::LEFT_CLICK));
    }
    // Meaningful only after a reported click, because the scope is empty otherwise. The business
    // id equals the row's index.
    int clickedRow() const { return m_canvas->getLeftClickScope().getPainted()->getBusinessId(); }

    wxFrame* m_frame;
    Q7Canvas* m_canvas;
    std::vector<Q7CanvasAction> m_log;
    std::vector<ActionRecorder> m_recorders;
    std::vector<SizedPainted*> m_rows;
};

}  // namespace

TEST_F(CanvasInputTest, PressAndReleaseOnDifferentRowsGiveNoClick)
{
    // The press hits row 0 and the release row 1, so both are logged but no click follows.
    send(wxEVT_LEFT_DOWN, wxPoint(10, 5), true);
    send(wxEVT_LEFT_UP, wxPoint(10, 25));
    EXPECT_EQ(m_log,
              (std::vector<Q7CanvasAction>{Q7CanvasAction::LEFT_DOWN, Q7CanvasAction::LEFT_UP}));
    EXPECT_TRUE(m_canvas->getLeftClickScope().isEmpty());

    m_log.clear();
    // The rows are 200 wide, so x 250 hits none of them; the canvas logs nothing and skips both
    // events.
    EXPECT_TRUE(send(wxEVT_LEFT_DOWN, wxPoint(250, 5), true)) << "empty canvas: passed on";
    EXPECT_TRUE(send(wxEVT_LEFT_UP, wxPoint(250, 5)));
    EXPECT_TRUE(m_log.empty());
}

// The second press of a quick double click on a button whose first press started long work is
// taken from the queue and refused by that work; its release comes once the work has ended.
TEST_F(CanvasInputTest, AReleaseWhosePressNeverCameIsNoClick)
{
    click(wxPoint(10, 5));
    ASSERT_EQ(clicks(), 1);
    EXPECT_TRUE(send(wxEVT_LEFT_UP, wxPoint(10, 5))) << "passed on";
    EXPECT_EQ(clicks(), 1);

    m_canvas->setMaxClickCount(2);
    click(wxPoint(10, 45));
    // A release without a press. Counted as a click, it would complete a double click and report 2
    // instead of 1.
    send(wxEVT_LEFT_UP, wxPoint(10, 45));
    expireClickTimer();
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(m_canvas->getLastClickCount(), 1) << "the release counted no second click";
    click(wxPoint(10, 25));
    expireClickTimer();
    EXPECT_EQ(clicks(), 3) << "the next press and release click as before";
    EXPECT_EQ(clickedRow(), 1);
}

TEST_F(CanvasInputTest, ClickCountingWithTwoClicks)
{
    m_canvas->setMaxClickCount(2);
    click(wxPoint(10, 5));
    // Both clicks hit row 0, one pixel apart. The second reaches the maximum of 2, so one
    // notification with count 2 comes at once and the timer has nothing left to report.
    click(wxPoint(10, 6));
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(m_canvas->getLastClickCount(), 2);
    expireClickTimer();
    EXPECT_EQ(clicks(), 1) << "the sequence was reported already";

    click(wxPoint(10, 45));
    EXPECT_EQ(clicks(), 1) << "a single click waits for the timer";
    expireClickTimer();
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(m_canvas->getLastClickCount(), 1);
    EXPECT_EQ(clickedRow(), 2);
}

TEST_F(CanvasInputTest, ControlAndOneClickScopesReportAtOnce)
{
    m_canvas->setMaxClickCount(2);
    // With Control held the click does not wait for a possible second one, although the maximum is
    // 2.
    click(wxPoint(10, 5), true);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(m_canvas->getLastClickCount(), 1);
    m_canvas->addOneClickScope(SCOPE_FULL);
    // No Control this time: the registered scope alone makes the click report without the timer.
    click(wxPoint(10, 25));
    EXPECT_EQ(clicks(), 2);
}

TEST_F(CanvasInputTest, ClicksOnTwoRowsReportNothing)
{
    m_canvas->setMaxClickCount(2);
    click(wxPoint(10, 5));
    // The second click lands on another row, which drops the first one as well; even the timer
    // brings neither back.
    click(wxPoint(10, 25));
    expireClickTimer();
    EXPECT_EQ(clicks(), 0);
}

TEST_F(CanvasInputTest, InvisibleElementsTakeNoClicksButHover)
{
    m_rows[0]->setVisible(false);
    EXPECT_TRUE(send(wxEVT_LEFT_DOWN, wxPoint(10, 5), true));
    // Visibility affects clicks and hovering differently: the press was passed on, yet the same
    // point still finds the hidden row for hovering.
    send(wxEVT_MOTION, wxPoint(10, 5));
    ASSERT_EQ(m_canvas->getHoveredScopes().size(), 1u);
    EXPECT_EQ(m_canvas->getHoveredScopes()[0].getPainted(), m_rows[0]);
    EXPECT_TRUE(m_rows[0]->isHovered(SCOPE_FULL));
}

TEST_F(CanvasInputTest, DragStartsAfterTheThresholdFromADragHandle)
{
    int drags = 0;
    m_canvas->setDropSourceFactory(new CountingDragStarter(&drags));
    // The press must start on a scope with a handle type; the other rows have none, which the last
    // part of the test uses.
    m_rows[0]->getFullScope()->setDragHandleType(1);
    send(wxEVT_LEFT_DOWN, wxPoint(10, 5), true);
    // Distance is measured from the press at x 10: 19 gives 9, which is too little, and 20 gives
    // 10, which starts the drag.
    send(wxEVT_MOTION, wxPoint(19, 5), true);
    EXPECT_EQ(drags, 0) << "9 pixels";
    send(wxEVT_MOTION, wxPoint(20, 5), true);
    EXPECT_EQ(drags, 1) << "10 pixels";
    send(wxEVT_MOTION, wxPoint(40, 5), true);
    EXPECT_EQ(drags, 1) << "one drag per press";
    m_log.clear();
    send(wxEVT_LEFT_UP, wxPoint(40, 5));
    EXPECT_TRUE(m_log.empty()) << "the release ends the drag";

    // A move of 20 is beyond the threshold, so only the missing handle type keeps the drag from
    // starting.
    send(wxEVT_LEFT_DOWN, wxPoint(10, 25), true);
    send(wxEVT_MOTION, wxPoint(30, 25), true);
    EXPECT_EQ(drags, 1) << "row 1 is no drag handle";
}

TEST_F(CanvasInputTest, MovingOffAndLeavingReportLeftScopes)
{
    send(wxEVT_MOTION, wxPoint(10, 5));
    EXPECT_EQ(m_log, std::vector<Q7CanvasAction>{Q7CanvasAction::PAINTED_ENTERED});
    m_log.clear();
    send(wxEVT_MOTION, wxPoint(250, 5));
    EXPECT_EQ(m_log, std::vector<Q7CanvasAction>{Q7CanvasAction::PAINTED_LEFT});
    EXPECT_FALSE(m_rows[0]->isHovered(SCOPE_FULL));

    send(wxEVT_MOTION, wxPoint(10, 45));
    // Drops the entry just logged for row 2, so that the log holds only what leaving causes: the
    // element first, then the canvas.
    m_log.clear();
    send(wxEVT_LEAVE_WINDOW, wxPoint(-1, 45));
    EXPECT_EQ(m_log, (std::vector<Q7CanvasAction>{Q7CanvasAction::PAINTED_LEFT,
                                                  Q7CanvasAction::MOUSE_LEFT_CANVAS}));
    EXPECT_TRUE(m_canvas->getHoveredScopes().empty());
    EXPECT_FALSE(m_rows[2]->isHovered(SCOPE_FULL));
}

TEST_F(CanvasInputTest, ToolTipComesFromTheElement)
{
    m_rows[1]->setToolTip("second row");
    send(wxEVT_MOTION, wxPoint(10, 25));
    EXPECT_EQ(m_canvas->GetToolTipText(), "second row");
    // Row 0 has no tool tip, so moving there must clear the one left by row 1.
    send(wxEVT_MOTION, wxPoint(10, 5));
    EXPECT_EQ(m_canvas->GetToolTipText(), "");
}

TEST(CanvasHostedWindowTest, WindowCoversTheVisiblePartOfItsElement)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "hosted");
    auto* canvas = new Q7Canvas(frame, wxID_ANY, 0, "canvas", true);
    canvas->SetSize(300, 100);
    auto* box = PaintedBoxSizer::create(3, wxVERTICAL);
    box->addPainted(new SizedPainted(wxSize(200, 80)));
    auto* hosted = new wxWindow(canvas, wxID_ANY);
    auto* host = new Painted(hosted);
    // A fixed size places the host at y 80 to 120, below the first element of 80. The last element
    // makes the content 420 high, so a view of 100 can scroll far enough for the checks below.
    host->getStyles()->setAbsoluteSize(wxSize(200, 40));
    box->addPainted(host);
    box->addPainted(new SizedPainted(wxSize(200, 300)));
    canvas->setSizer(box);
    canvas->layout(false, LayoutMode::Force);
    EXPECT_EQ(hosted->GetRect(), wxRect(0, 80, 200, 20)) << "half of it below the view";
    EXPECT_TRUE(hosted->IsShown());
    // The argument is a position, not a step. At 200 the host lies at -120 to -80, out of view, so
    // its window is hidden; at 70 it lies at 10 to 50 and is shown whole.
    canvas->scroll(200);
    EXPECT_FALSE(hosted->IsShown());
    canvas->scroll(70);
    EXPECT_TRUE(hosted->IsShown());
    EXPECT_EQ(hosted->GetRect(), wxRect(0, 10, 200, 40));
    frame->Destroy();
}
