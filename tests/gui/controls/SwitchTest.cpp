/*
 * Clicks on a painted two-sided switch with a simulated pointer and checks both the actions it
 * notifies and the side it keeps selected. Three slots, one for each action, pass through record
 * into a single list, so that the order and number of notifications can be compared. The clickable
 * areas are scopes of the painted element, which onScreen turns into screen rectangles; they are
 * read only after the frame is shown and the switch is laid out.
 */
#include "gui/controls/Switch.h"
#include "gui/painted/PaintedSwitch.h"
#include "gui/styles/Styles.h"

#include "ControlsTestSupport.h"

#include <wx/sizer.h>

#include <vector>

using controlstest::waitFor;

namespace {

/// A switch wider than its element on a shown frame, with the actions it notified.
class SwitchTest : public controlstest::ShownFrameTest {
protected:
    SwitchTest()
    {
        control = new Switch(frame, 402);
        control->setLeft("Analysis", "analyse the texts");
        control->setRight("Transcription", "transcribe the media");
        // The 400 pixels are meant to exceed the element's own width, which leaves empty canvas to
        // its right for the last click of the track test.
        control->SetMinSize(wxSize(400, 40));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(control, 0, wxALL, 10);
        frame->SetSizer(sizer);
        control->connectSwitchAction(SwitchAction::LEFT, &SwitchTest::onLeft, this);
        control->connectSwitchAction(SwitchAction::MIDDLE, &SwitchTest::onMiddle, this);
        control->connectSwitchAction(SwitchAction::RIGHT, &SwitchTest::onRight, this);
    }

    SlotResult record(SwitchActionSlotData data, SwitchAction action)
    {
        // The cast turns the switch into the observable base that the notification names as its
        // source, so both sides compare as the same pointer type.
        EXPECT_EQ(data.source, static_cast<SwitchActionObserveable*>(control));
        actions.push_back(action);
        return SlotResult::NEXT_SLOT;
    }
    SlotResult onLeft(SwitchActionSlotData data) { return record(data, SwitchAction::LEFT); }
    SlotResult onMiddle(SwitchActionSlotData data) { return record(data, SwitchAction::MIDDLE); }
    SlotResult onRight(SwitchActionSlotData data) { return record(data, SwitchAction::RIGHT); }

    /// The screen rectangle of the element's scope `id`, once the switch is laid out.
    wxRect onScreen(ScopeId id) const
    {
        // A scope's rectangle is in the canvas's virtual coordinates. It must go to client and
        // then to screen coordinates, because the simulator moves the pointer on the screen.
        wxRect rect = control->getPaintedSwitch()->findScope(id)->getRect();
        rect.SetPosition(control->ClientToScreen(control->virtualToClientPos(rect.GetPosition())));
        return rect;
    }

    /// Clicks at `point` on the screen and waits until the click's notifications could arrive.
    void clickAt(const wxPoint& point)
    {
        controlstest::movePointerAndWait(simulator, point);
        simulator.MouseClick();
        // Some clicks are expected to report nothing, so waiting for a new action would not work
        // here. The wait is for the input and not for a result.
        testsupport::waitForInputHandled();
    }

    Switch* control;
    std::vector<SwitchAction> actions;
};

}  // namespace

TEST_F(SwitchTest, ClickingBothSidesSelectsAndReportsThem)
{
    show();
    ASSERT_TRUE(waitFor([this] { return control->isLaidOut(); }));
    PaintedSwitch* element = control->getPaintedSwitch();
    // A new switch starts on the right, so the first click on the left is a real change.
    ASSERT_EQ(element->getSelection(), PaintedSwitch::RIGHT);
    const wxRect left = onScreen(PaintedSwitch::SCOPE_LEFT);
    const wxRect right = onScreen(PaintedSwitch::SCOPE_RIGHT);

    clickAt(wxPoint(left.x + 5, left.y + left.height / 2));
    EXPECT_EQ(actions, std::vector<SwitchAction>{SwitchAction::LEFT});
    EXPECT_EQ(element->getSelection(), PaintedSwitch::LEFT);

    // Near the other edge of the left side, so the whole side takes clicks and not only the part
    // around its start.
    clickAt(wxPoint(left.GetRight() - 5, left.y + left.height / 2));
    EXPECT_EQ(actions, (std::vector<SwitchAction>{SwitchAction::LEFT, SwitchAction::LEFT}))
        << "the selected side reports again";

    clickAt(wxPoint(right.x + right.width / 2, right.y + right.height / 2));
    EXPECT_EQ(actions.back(), SwitchAction::RIGHT);
    EXPECT_EQ(element->getSelection(), PaintedSwitch::RIGHT);
}

TEST_F(SwitchTest, TheTrackReportsTheMiddleAndTheEmptyCanvasNothing)
{
    // Room around the knobs, so that the track shows beside them.
    control->getStyles()->setScaledSpace(6);
    show();
    ASSERT_TRUE(waitFor([this] { return control->isLaidOut(); }));
    const wxRect full = onScreen(SCOPE_FULL);
    const wxRect left = onScreen(PaintedSwitch::SCOPE_LEFT);
    // This guards the last click: at 8 pixels beyond the element it must still hit the canvas, or
    // its silence would prove nothing.
    ASSERT_LT(full.GetRight() + 10, control->GetScreenRect().GetRight())
        << "the canvas is wider than the element";

    // Two pixels in from the element's edge lies in the room made above, inside the full scope but
    // before the left side begins.
    clickAt(wxPoint(full.x + 2, left.y + left.height / 2));
    EXPECT_EQ(actions, std::vector<SwitchAction>{SwitchAction::MIDDLE})
        << "track left of the knobs";
    EXPECT_EQ(control->getPaintedSwitch()->getSelection(), PaintedSwitch::RIGHT)
        << "the middle keeps the selection";

    clickAt(wxPoint(full.GetRight() + 8, full.y + full.height / 2));
    // The single entry is the earlier MIDDLE, so the click beside the element added nothing.
    EXPECT_EQ(actions.size(), 1U) << "beside the element";
}
