#include "gui/dialogs/Q7InvisibleSplitter.h"

#include "gui/controls/ControlsTestSupport.h"
#include "gui/dialogs/DialogsTestSupport.h"
#include "gui/draw/CursorManager.h"
#include "support/EventWaits.h"
#include "utils/GlobalEventManager.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <memory>

using controlstest::CatcherFilter;
using controlstest::showAndActivate;
using controlstest::waitFor;

namespace {

constexpr int FRAME_HEIGHT = 400;

/// A frame (with the main window's id, which application-wide cursors reach) split into a top
/// and a bottom panel of equal height by a horizontal splitter with live resizing. The pointer
/// is simulated unless a test uses real input.
class SplitterTest : public ::testing::Test {
protected:
    SplitterTest()
    {
        controlstest::logToStderr();
        frame = new wxFrame(nullptr, CursorManager::MAIN_WINDOW_ID, "split", wxPoint(60, 60),
                            wxSize(300, FRAME_HEIGHT));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        top = new wxPanel(frame, wxID_ANY);
        bottom = new wxPanel(frame, wxID_ANY);
        sizer->Add(top, 1, wxEXPAND);
        sizer->Add(bottom, 1, wxEXPAND);
        frame->SetSizer(sizer);
        showAndActivate(frame);
        splitter = std::make_unique<Q7InvisibleSplitter>(wxHORIZONTAL, true);
        splitter->addTop(top, true);
        splitter->addBottom(bottom, true);
        splitter->addSizer(sizer);
    }

    ~SplitterTest() override
    {
        splitter.reset();
        Q7InvisibleSplitter::setPointerState({});
        CursorManager::getInstance()->forceReset();
        frame->Destroy();
        testsupport::waitForInputHandled();
    }

    /// Simulates the pointer at `point` (screen) with the left button down or up.
    void pointerAt(const wxPoint& point, bool leftDown)
    {
        Q7InvisibleSplitter::setPointerState([point, leftDown] {
            wxMouseState state;
            state.SetPosition(point);
            state.SetLeftDown(leftDown);
            return state;
        });
    }

    /// Hands a mouse event of `type` to the global catchers, as the event filter does; whether
    /// it went on to the window.
    bool send(wxEventType type)
    {
        wxMouseEvent event(type);
        event.SetEventObject(top);
        return GlobalEventManager::handleEvent(event, nullptr);
    }

    /// The border between the panels in screen coordinates, at the panels' horizontal middle.
    wxPoint border() const
    {
        const wxRect rect = bottom->GetScreenRect();
        return {rect.x + rect.width / 2, rect.y};
    }

    /// Presses at the border, moves the pointer by `dy` and releases there.
    void drag(int dy)
    {
        const wxPoint start = border();
        pointerAt(start, false);
        send(wxEVT_MOTION);
        pointerAt(start, true);
        send(wxEVT_LEFT_DOWN);
        pointerAt(start + wxPoint(0, dy), true);
        send(wxEVT_MOTION);
        send(wxEVT_LEFT_UP);
    }

    wxFrame* frame;
    wxPanel* top;
    wxPanel* bottom;
    std::unique_ptr<Q7InvisibleSplitter> splitter;
};

TEST_F(SplitterTest, DragArithmeticKeepsEachSideWithinItsLimits)
{
    struct Case {
        const char* name;
        int firstMin;
        bool firstCollapsible;
        int secondMin;
        bool secondCollapsible;
        int dy;
        int expectedTop;  // -1: the start height of the top panel plus dy
    };
    const Case cases[] = {
        {"plain move down", 0, false, 10, false, 40, -1},
        {"plain move up", 0, false, 10, false, -60, -1},
        {"down past the second side's minimum", 0, false, 50, false, 1000, -2},
        {"up past the first side's minimum", 70, false, 10, false, -1000, 70},
        {"first side collapses", 70, true, 10, false, -170, 0},
        {"second side collapses", 0, false, 70, true, 1000, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Equal halves again; minimal sizes from earlier cases removed.
        top->SetMinSize(wxSize(-1, -1));
        bottom->SetMinSize(wxSize(-1, -1));
        frame->Layout();
        const int startTop = top->GetSize().y;
        const int startBottom = bottom->GetSize().y;
        const int total = startTop + startBottom;
        splitter->setTopMinSize(c.firstMin, c.firstCollapsible);
        splitter->setBottomMinSize(c.secondMin, c.secondCollapsible);

        drag(c.dy);

        int expectedTop = c.expectedTop;
        if (expectedTop == -1) {
            expectedTop = startTop + c.dy;
        } else if (expectedTop == -2) {
            expectedTop = total - c.secondMin;
        } else if (expectedTop == -3) {
            expectedTop = total;
        }
        EXPECT_EQ(top->GetSize().y, expectedTop);
        EXPECT_EQ(top->GetSize().y + bottom->GetSize().y, total);
        EXPECT_FALSE(splitter->isDragging());
        EXPECT_TRUE(splitter->isUsed());
    }
}

TEST_F(SplitterTest, MovesThatAreOddOrNotAllowedDoNotResize)
{
    struct Case {
        const char* name;
        wxDirection allowed;
        int dy;
        bool resizes;
    };
    const Case cases[] = {
        {"odd distance", static_cast<wxDirection>(wxUP | wxDOWN), 21, false},
        {"even distance", static_cast<wxDirection>(wxUP | wxDOWN), 22, true},
        {"up while only down is allowed", wxDOWN, -30, false},
        {"down while only down is allowed", wxDOWN, 30, true},
        {"up while every move is allowed", wxALL, -30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->Layout();
        const int startTop = top->GetSize().y;
        splitter->setAllowedDirection(c.allowed);
        const wxPoint start = border();
        pointerAt(start, false);
        send(wxEVT_MOTION);
        pointerAt(start, true);
        ASSERT_FALSE(send(wxEVT_LEFT_DOWN)) << "a press in the band starts the drag";
        pointerAt(start + wxPoint(0, c.dy), true);
        EXPECT_FALSE(send(wxEVT_MOTION)) << "motions of a drag are consumed";
        EXPECT_EQ(top->GetSize().y, c.resizes ? startTop + c.dy : startTop);
        pointerAt(start + wxPoint(0, c.dy), false);
        send(wxEVT_LEFT_UP);
        // Equal halves for the next case.
        top->SetMinSize(wxSize(-1, -1));
        bottom->SetMinSize(wxSize(-1, -1));
    }
}

// A busy program gets the last motion of a drag after the button is already up, the release
// queued behind it; and a release at an odd distance follows a motion that was skipped.
TEST_F(SplitterTest, TheBorderEndsWhereTheButtonWasLetGo)
{
    const int startTop = top->GetSize().y;
    const wxPoint start = border();
    pointerAt(start, false);
    send(wxEVT_MOTION);
    pointerAt(start, true);
    send(wxEVT_LEFT_DOWN);
    pointerAt(start + wxPoint(0, 20), true);
    send(wxEVT_MOTION);
    ASSERT_EQ(top->GetSize().y, startTop + 20);

    // The pointer is let go at 41 pixels; the motion to 40, made with the button down, comes
    // only now.
    pointerAt(start + wxPoint(0, 41), false);
    wxMouseEvent late(wxEVT_MOTION);
    late.SetEventObject(top);
    late.SetLeftDown(true);
    EXPECT_FALSE(GlobalEventManager::handleEvent(late, nullptr));
    EXPECT_TRUE(splitter->isDragging()) << "the release is still to come";
    EXPECT_EQ(top->GetSize().y, startTop + 20)
        << "41 pixels is an odd distance, skipped while moving";

    send(wxEVT_LEFT_UP);
    EXPECT_FALSE(splitter->isDragging());
    EXPECT_EQ(top->GetSize().y, startTop + 41);
}

TEST_F(SplitterTest, BandAndActiveSplitterFollowTheDrag)
{
    const wxPoint start = border();
    // Outside the band: a press goes on to its window.
    pointerAt(start + wxPoint(0, 40), false);
    EXPECT_TRUE(send(wxEVT_MOTION));
    EXPECT_TRUE(send(wxEVT_LEFT_DOWN));
    EXPECT_EQ(Q7InvisibleSplitter::getActiveSplitter(), nullptr);

    // Inside the band: a double click passes through, a press starts the drag.
    pointerAt(start + wxPoint(0, -5), false);
    EXPECT_TRUE(send(wxEVT_MOTION));
    EXPECT_TRUE(splitter->isInside());
    EXPECT_TRUE(send(wxEVT_LEFT_DCLICK));
    EXPECT_FALSE(splitter->isDragging());
    pointerAt(start + wxPoint(0, -5), true);
    EXPECT_FALSE(send(wxEVT_LEFT_DOWN));
    EXPECT_EQ(Q7InvisibleSplitter::getActiveSplitter(), splitter.get());
    EXPECT_FALSE(send(wxEVT_ENTER_WINDOW)) << "enter events are swallowed during a drag";

    // Disabling another splitter leaves this one active.
    {
        Q7InvisibleSplitter other(wxHORIZONTAL, true);
        other.setEnabled(false);
        EXPECT_EQ(Q7InvisibleSplitter::getActiveSplitter(), splitter.get());
    }

    // A motion without the left button ends the drag and goes on.
    pointerAt(start + wxPoint(0, 10), false);
    EXPECT_TRUE(send(wxEVT_MOTION));
    EXPECT_FALSE(splitter->isDragging());
    EXPECT_EQ(Q7InvisibleSplitter::getActiveSplitter(), nullptr);

    // Disabled, the splitter sees nothing; destroyed while dragging, it is no longer active.
    splitter->setEnabled(false);
    pointerAt(start, false);
    send(wxEVT_MOTION);
    EXPECT_TRUE(send(wxEVT_LEFT_DOWN));
    splitter->setEnabled(true);
    send(wxEVT_MOTION);
    pointerAt(start, true);
    send(wxEVT_LEFT_DOWN);
    ASSERT_EQ(Q7InvisibleSplitter::getActiveSplitter(), splitter.get());
    splitter.reset();
    EXPECT_EQ(Q7InvisibleSplitter::getActiveSplitter(), nullptr);
}

TEST_F(SplitterTest, BandIsDeadUnderADialogThatDoesNotHoldTheSplitWindows)
{
    const wxPoint inBand = border() + wxPoint(0, -2);
    pointerAt(inBand, false);
    ASSERT_TRUE(splitter->isInside());

    auto* dialog = new dialogstest::RecordingDialog(nullptr, inBand - wxPoint(100, 60));
    dialog->open();
    ASSERT_TRUE(waitFor([dialog] { return dialog->IsShownOnScreen(); }));
    EXPECT_FALSE(splitter->isInside());
    send(wxEVT_MOTION);
    EXPECT_TRUE(send(wxEVT_LEFT_DOWN)) << "a press over the dialog goes to the dialog";
    EXPECT_FALSE(splitter->isDragging());
    dialog->Destroy();
    testsupport::waitForInputHandled();
}

TEST_F(SplitterTest, SplitterThatStopsListeningGivesBackTheCursor)
{
    const wxCursor& resize = CursorManager::stockCursor(wxCURSOR_SIZENS);
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "disabled");
        pointerAt(border(), false);
        send(wxEVT_MOTION);
        ASSERT_TRUE(frame->GetCursor().IsSameAs(resize));
        ASSERT_TRUE(CursorManager::getInstance()->isLocked());
        if (destroy) {
            splitter.reset();
        } else {
            splitter->setEnabled(false);
        }
        EXPECT_FALSE(CursorManager::getInstance()->isLocked());
        EXPECT_FALSE(frame->GetCursor().IsSameAs(resize));
        if (!destroy) {
            splitter->setEnabled(true);
        }
    }
}

TEST_F(SplitterTest, ResetAfterDraggingRestoresTheStartSizes)
{
    const int startTop = top->GetSize().y;
    splitter->setResetAfterDragging(true);
    drag(40);
    EXPECT_EQ(top->GetSize().y, startTop);
}

TEST_F(SplitterTest, DefaultSizeAppliesOnlyUntilTheUserResized)
{
    frame->GetSizer()->GetItem(bottom)->SetProportion(0);
    splitter->setBottomDefaultSize(120);
    splitter->updatePPI();
    frame->Layout();
    EXPECT_EQ(bottom->GetSize().y, 120);

    drag(-40);
    EXPECT_EQ(bottom->GetSize().y, 160);
    splitter->setBottomDefaultSize(90);
    splitter->updatePPI();
    frame->Layout();
    EXPECT_EQ(bottom->GetSize().y, 160);
}

TEST_F(SplitterTest, PreviewBarFollowsThePointerAndSizesChangeOnRelease)
{
    Q7InvisibleSplitter preview(wxHORIZONTAL, false);
    preview.addTop(top, true);
    preview.addBottom(bottom, true);
    preview.addSizer(frame->GetSizer());
    splitter->setEnabled(false);
    const int startTop = top->GetSize().y;
    const wxPoint start = border() + wxPoint(0, -3);

    pointerAt(start, false);
    send(wxEVT_MOTION);
    pointerAt(start, true);
    send(wxEVT_LEFT_DOWN);
    pointerAt(start + wxPoint(0, 30), true);
    send(wxEVT_MOTION);
    ASSERT_NE(preview.getPreviewBar(), nullptr);
    EXPECT_EQ(top->GetSize().y, startTop) << "nothing resizes before the release";
    // The bar keeps the pointer's offset from the border where it was grabbed.
    EXPECT_EQ(preview.getPreviewBar()->GetScreenPosition().y, start.y + 30);

    send(wxEVT_LEFT_UP);
    EXPECT_EQ(preview.getPreviewBar(), nullptr);
    EXPECT_EQ(top->GetSize().y, startTop + 30);
}

// Real input: the simulated pointer drags the border on the virtual display.
TEST_F(SplitterTest, DraggingTheBorderWithTheMouseResizesWithinMinimalSizes)
{
    CatcherFilter filter;
    Q7InvisibleSplitter::setPointerState({});
    splitter->setBottomMinSize(60, false);
    const int total = top->GetSize().y + bottom->GetSize().y;
    const int startTop = top->GetSize().y;
    wxUIActionSimulator simulator;
    const wxPoint start = border() + wxPoint(0, -2);

    simulator.MouseMove(start + wxPoint(0, -80));
    testsupport::waitForInputHandled();
    simulator.MouseMove(start);
    ASSERT_TRUE(waitFor([this] {
        return frame->GetCursor().IsSameAs(CursorManager::stockCursor(wxCURSOR_SIZENS));
    })) << "the resize cursor shows in the band";

    simulator.MouseDown();
    testsupport::waitForInputHandled();
    for (int y = 2; y <= 40; y += 2) {
        simulator.MouseMove(start + wxPoint(0, y));
        testsupport::waitForInputHandled();
    }
    ASSERT_TRUE(waitFor([&] { return top->GetSize().y == startTop + 40; }));
    EXPECT_EQ(Q7InvisibleSplitter::getActiveSplitter(), splitter.get());

    // Far below the frame: the bottom panel stops at its minimal height.
    simulator.MouseMove(start + wxPoint(0, 400));
    testsupport::waitForInputHandled();
    simulator.MouseUp();
    EXPECT_TRUE(waitFor([&] { return bottom->GetSize().y == 60; }));
    EXPECT_EQ(top->GetSize().y, total - 60);
    EXPECT_TRUE(waitFor([] { return Q7InvisibleSplitter::getActiveSplitter() == nullptr; }));
}

// A dialog whose span the dragged border crosses closes before the layout under it changes;
// one beside the drag's line stays open.
TEST_F(SplitterTest, DragClosesTheDialogsItsBorderCrosses)
{
    CatcherFilter filter;
    Q7InvisibleSplitter::setPointerState({});
    const wxPoint start = border() + wxPoint(0, -2);
    auto* crossed = new dialogstest::RecordingFrame(nullptr, wxPoint(start.x + 250, start.y - 40));
    auto* beside = new dialogstest::RecordingFrame(nullptr, wxPoint(start.x + 250, start.y + 200));
    for (auto* dialog : {crossed, beside}) {
        dialog->setAutoCloseOnSplitter(true);
        dialog->setDefaultCloseAction(wxID_CANCEL);
        dialog->open();
    }
    ASSERT_TRUE(waitFor([&] { return crossed->IsShown() && beside->IsShown(); }));

    wxUIActionSimulator simulator;
    simulator.MouseMove(start + wxPoint(0, -80));
    testsupport::waitForInputHandled();
    simulator.MouseMove(start);
    testsupport::waitForInputHandled();
    simulator.MouseDown();
    testsupport::waitForInputHandled();
    for (int y = 2; y <= 20; y += 2) {
        simulator.MouseMove(start + wxPoint(0, y));
        testsupport::waitForInputHandled();
    }
    EXPECT_TRUE(waitFor([&] { return !crossed->isOpen(); })) << "the crossed dialog closes";
    EXPECT_EQ(crossed->getLastAction(), wxID_CANCEL);
    EXPECT_TRUE(beside->isOpen());
    simulator.MouseUp();
    testsupport::waitForInputHandled();
    beside->close(wxID_OK);
    crossed->Destroy();
    beside->Destroy();
    testsupport::waitForInputHandled();
}

}  // namespace
