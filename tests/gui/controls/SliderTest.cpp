/*
 * Drives a slider through its setters, through built key events and through a simulated pointer
 * and keyboard, and compares the value with what it reports. Two channels are kept apart: the
 * POSITION_CHANGED slot fills log, while wxEVT_SLIDER, counted on the parent panel, is expected
 * from pointer input only. With the default range of 0 to 100 on a 200 pixel track, a value is
 * half its pixel offset, and most expected numbers follow from that. Tests that use the simulator
 * must call show first and wait after each input, since the events arrive later.
 */
#include "gui/controls/Q7Slider.h"
#include "gui/controls/Q7TextCtrl.h"

#include "ControlsTestSupport.h"

#include <wx/panel.h>
#include <wx/sizer.h>

#include <string>
#include <vector>

using controlstest::waitFor;

namespace {

/// A slider whose track is 200 pixels long (9 pixels of padding on each side), with the values
/// it notified and the number of slider events it sent.
class SliderTest : public controlstest::ShownFrameTest {
protected:
    SliderTest()
    {
        // wxTAB_TRAVERSAL lets Tab move between the panel's children, which the tabbing test
        // depends on.
        panel = new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
        slider = Q7Slider::create(panel, 401, wxHORIZONTAL);
        // The minimal size keeps the sizer from changing the 218 pixels once the frame is laid
        // out. SetSize gives the same geometry at once to the tests that never show the frame.
        slider->SetMinSize(wxSize(218, 21));
        slider->SetSize(218, 21);
        sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(slider, 0, wxALL, 10);
        panel->SetSizer(sizer);
        slider->connectQ7SliderAction(Q7SliderAction::POSITION_CHANGED, &SliderTest::record, this);
        // Slider events are command events and travel up to the parent, so the panel sees them
        // without a handler on the slider.
        panel->Bind(wxEVT_SLIDER, [this](wxCommandEvent& event) {
            EXPECT_EQ(event.GetEventObject(), slider);
            ++sliderEvents;
        });
    }

    SlotResult record(Q7SliderActionSlotData data)
    {
        EXPECT_EQ(data.source, slider);
        // The value is read back from the slider, so it must already hold the new value when it
        // notifies.
        log.push_back(static_cast<int>(slider->getValue()));
        return SlotResult::NEXT_SLOT;
    }

    /// Sends a key press as the toolkit does before any other key event.
    void press(int key, int modifiers = wxMOD_NONE)
    {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = key;
        event.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
        // On macOS the raw control key is a different key from the one SetControlDown describes;
        // elsewhere they are the same. Setting both keeps the event consistent.
        event.SetRawControlDown((modifiers & wxMOD_CONTROL) != 0);
        event.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
        event.SetAltDown((modifiers & wxMOD_ALT) != 0);
        event.SetEventObject(slider);
        slider->HandleWindowEvent(event);
    }

    /// The screen point of a track position.
    wxPoint onScreen(const wxPoint& track) const
    {
        // Track points count from the track's top left corner, so {50, 1} lies at value 25 on the
        // horizontal slider. Points beyond the track, such as {260, 40}, are allowed.
        return slider->GetScreenPosition() + slider->getTrackRect().GetTopLeft() + track;
    }

    wxPanel* panel;
    wxBoxSizer* sizer;
    Q7Slider* slider;
    std::vector<int> log;
    int sliderEvents = 0;
};

TEST_F(SliderTest, RangeAndValueChangesFromCode)
{
    EXPECT_EQ(slider->getTrackRect().width, 200);
    EXPECT_TRUE(slider->setValue(50));
    EXPECT_EQ(log.size(), 1u);
    // The result tells whether the value changed, so setting 50 twice gives false the second time.
    EXPECT_FALSE(slider->setValue(50));
    EXPECT_TRUE(slider->setValue(500));
    EXPECT_EQ(slider->getValue(), 100);
    EXPECT_FALSE(slider->setValue(120));  // clamped to the value it has
    EXPECT_TRUE(slider->setValue(-3));
    EXPECT_EQ(slider->getValue(), 0);

    log.clear();
    slider->setValue(50);
    // setValue does report, so the log is emptied after each one. Whatever is left at the end
    // would come from a range change.
    log.clear();
    slider->setRange(20, 40);
    EXPECT_EQ(slider->getValue(), 40);
    slider->setValue(20);
    log.clear();
    // The value 20 falls below the new range and moves up to 30, the mirror of the step from 50
    // down to 40.
    slider->setRange(30, 90);
    EXPECT_EQ(slider->getValue(), 30);
    // The new maximum of 10 lies below the minimum of 30 set before, and the value follows the
    // maximum.
    slider->setMaxValue(10);
    EXPECT_EQ(slider->getValue(), 10);
    EXPECT_TRUE(log.empty());  // range changes report nothing
    EXPECT_EQ(sliderEvents, 0);
}

TEST_F(SliderTest, SnappingWithinFourPixelsOfTheTrack)
{
    // The values are added out of order, so the nearest one must be found whatever the order of
    // the calls.
    for (long snap : {100L, 0L, 50L}) {
        slider->addSnapValue(snap);
    }
    struct Case {
        int x;
        long expected;
    };
    // Threshold: 100 values over 200 pixels, four pixels = 2 values.
    const Case cases[] = {{96, 50}, {90, 45}, {104, 50}, {106, 53}, {2, 0}, {199, 100}};
    // Offset 96 is value 48, two away from 50, and snaps; 90 is value 45, five away, and stays.
    // From above, 104 is 52 and snaps, while 106 is 53 and stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Each case starts from 10, which no case expects, so a position that was ignored cannot
        // pass.
        slider->setValue(10);
        slider->setValueToPosition({c.x, 0});
        EXPECT_EQ(slider->getValue(), c.expected);
    }

    EXPECT_EQ(slider->getNearestSnapPosition(25), 0);  // a tie goes to the lower value
    EXPECT_EQ(slider->getNearestSnapPosition(75), 50);
    EXPECT_EQ(slider->getNearestSnapPosition(80), 100);
    Q7Slider* plain = Q7Slider::create(frame, wxID_ANY, wxHORIZONTAL);
    // Without snap values there is no nearest one, and the answer is -1.
    EXPECT_EQ(plain->getNearestSnapPosition(5), -1);
}

TEST_F(SliderTest, ArrowKeysStepFivePercentOfTheMaximumWithoutModifiers)
{
    slider->setValue(50);
    press(WXK_RIGHT);
    EXPECT_EQ(slider->getValue(), 55);
    // The keypad arrow counts like the normal one: 55 goes to 50 and then to 45.
    press(WXK_NUMPAD_LEFT);
    press(WXK_LEFT);
    EXPECT_EQ(slider->getValue(), 45);
    for (int modifiers : {wxMOD_SHIFT, wxMOD_CONTROL, wxMOD_ALT}) {
        press(WXK_RIGHT, modifiers);
    }
    // The up arrow does nothing on a horizontal slider, just as the three presses with a modifier
    // did nothing.
    press(WXK_UP);
    EXPECT_EQ(slider->getValue(), 45);

    slider->setRange(0, 10);
    slider->setValue(10);
    press(WXK_LEFT);
    EXPECT_EQ(slider->getValue(), 9);  // 5 % of 10 is 0.5: the step is 1
    press(WXK_RIGHT);
    // The second press starts at the maximum of 10 and must not pass it.
    press(WXK_RIGHT);
    EXPECT_EQ(slider->getValue(), 10);

    // Only snap values: a step whose nearest snap value is the current one goes nowhere.
    slider->setRange(0, 100);
    for (long snap : {0L, 50L, 100L}) {
        slider->addSnapValue(snap);
    }
    slider->allowOnlySnapValues();
    slider->setValue(0);
    // The step from 0 leads to 5, whose nearest snap value is 0 again.
    press(WXK_RIGHT);
    EXPECT_EQ(slider->getValue(), 0);
    // The restriction holds for values set by code too: 40 is 10 away from 50 and 40 away from 0.
    slider->setValue(40);
    EXPECT_EQ(slider->getValue(), 50);
    EXPECT_EQ(sliderEvents, 0);  // keys and code send no slider event
}

TEST_F(SliderTest, AVerticalSliderHasItsMinimumAtTheBottomEverywhere)
{
    Q7Slider* vertical = Q7Slider::create(frame, wxID_ANY, wxVERTICAL);
    vertical->SetSize(21, 218);
    const wxRect track = vertical->getTrackRect();
    EXPECT_EQ(track.height, 200);
    EXPECT_EQ(track.width, 3);

    vertical->setValueToPosition({0, 200});
    EXPECT_EQ(vertical->getValue(), 0);
    vertical->setValueToPosition({0, 0});
    EXPECT_EQ(vertical->getValue(), 100);
    // 50 pixels from the top are 150 from the bottom, and 150 of 200 pixels are 75 values.
    vertical->setValueToPosition({0, 50});
    EXPECT_EQ(vertical->getValue(), 75);

    // The knob is drawn where the pointer gives its value.
    for (long value : {0L, 25L, 60L, 100L}) {
        SCOPED_TRACE(value);
        vertical->setValue(value);
        const wxPoint knob = vertical->getKnobCentre() - track.GetTopLeft();
        // The knob's distance from the bottom is two pixels for each value, so 60 belongs 120
        // pixels up. One pixel is allowed for rounding.
        EXPECT_NEAR(static_cast<double>(track.height - knob.y), value * 2.0, 1.0);
        Q7Slider* probe = Q7Slider::create(frame, wxID_ANY, wxVERTICAL);
        probe->SetSize(21, 218);
        // The probe starts at a value other than the expected one. Otherwise a position that had
        // no effect would pass for 0.
        probe->setValue(value == 0 ? 50 : 0);
        probe->setValueToPosition(knob);
        EXPECT_NEAR(static_cast<double>(probe->getValue()), static_cast<double>(value), 1.0);
        probe->Destroy();
    }

    // Snapping measures the vertical track: four of its pixels are 2 values.
    vertical->addSnapValue(50);
    // 104 from the top is 96 from the bottom, or value 48, which snaps to 50. The later 110 gives
    // 90 pixels, or 45, and is left alone.
    vertical->setValueToPosition({0, 104});
    EXPECT_EQ(vertical->getValue(), 50);
    vertical->setValueToPosition({0, 110});
    EXPECT_EQ(vertical->getValue(), 45);
}

TEST_F(SliderTest, DraggingWithTheRealPointer)
{
    int started = 0;
    int finished = 0;
    struct Counter {
        int* count;
        SlotResult count_(Q7SliderActionSlotData)
        {
            ++*count;
            return SlotResult::NEXT_SLOT;
        }
    };
    // The counters live on this test's stack while the slider belongs to the fixture, so both are
    // disconnected before the test ends.
    Counter starts{&started};
    Counter ends{&finished};
    slider->connectQ7SliderAction(Q7SliderAction::SLIDING_STARTED, &Counter::count_, &starts);
    slider->connectQ7SliderAction(Q7SliderAction::SLIDING_FINISHED, &Counter::count_, &ends);
    show();

    const wxPoint start = onScreen({20, 1});
    simulator.MouseMove(start);
    // The press is sent only once the pointer has arrived; otherwise it could land wherever the
    // pointer was before.
    ASSERT_TRUE(waitFor([&] { return wxGetMousePosition() == start; }));
    simulator.MouseDown();
    ASSERT_TRUE(waitFor([this] { return slider->isPressed(); }));
    // The press is at offset 20, so a slider that jumped on the press would show 10 here.
    EXPECT_EQ(slider->getValue(), 0);  // a press alone changes nothing

    // The drag goes in steps of ten pixels, each one waited for, so that the slider sees real
    // motion and not one jump. It ends at 150, which is value 75.
    for (int x = 40; x <= 150; x += 10) {
        controlstest::movePointerAndWait(simulator, onScreen({x, 1}));
    }
    ASSERT_TRUE(waitFor([this] { return slider->getValue() == 75; }));
    EXPECT_TRUE(slider->isSliding());
    EXPECT_GT(started, 0);

    // Released outside the window: the value follows the release, clamped.
    controlstest::movePointerAndWait(simulator, onScreen({260, 40}));
    // Offset 260 would be value 130, so the expected 100 shows the clamp. The point also lies well
    // below the track.
    simulator.MouseUp();
    ASSERT_TRUE(waitFor([this] { return !slider->isPressed(); }));
    testsupport::waitForInputHandled();
    EXPECT_EQ(slider->getValue(), 100);
    EXPECT_FALSE(slider->isSliding());
    EXPECT_EQ(finished, 1);
    EXPECT_GT(sliderEvents, 0);

    // A click without motion sets the value on release.
    sliderEvents = 0;
    started = 0;
    // Offset 50 is value 25, far from the 100 left by the drag, so the change is visible.
    controlstest::movePointerAndWait(simulator, onScreen({50, 1}));
    simulator.MouseClick();
    ASSERT_TRUE(waitFor([this] { return sliderEvents > 0; }));
    EXPECT_EQ(slider->getValue(), 25);
    EXPECT_EQ(started, 0);

    // Disabled: pressed and released, but no value and no event.
    sliderEvents = 0;
    slider->Enable(false);
    controlstest::movePointerAndWait(simulator, onScreen({150, 1}));
    simulator.MouseClick();
    // There is no change to wait for here, so the test waits until the input is handled and then
    // checks that nothing happened. A working click at 150 would have given 75.
    testsupport::waitForInputHandled();
    EXPECT_EQ(slider->getValue(), 25);
    EXPECT_EQ(sliderEvents, 0);
    slider->disconnect(Q7SliderAction::SLIDING_STARTED, &Counter::count_, &starts);
    slider->disconnect(Q7SliderAction::SLIDING_FINISHED, &Counter::count_, &ends);
}

TEST_F(SliderTest, ClickingAndTabbingThroughAPanelOfControls)
{
    auto* field = new Q7TextCtrl(panel, wxID_ANY);
    auto* after = new Q7TextCtrl(panel, wxID_ANY);
    // The tab order follows creation, and the slider was created first. The sizer's order affects
    // only where the controls are drawn.
    field->MoveBeforeInTabOrder(slider);
    sizer->Insert(0, field, 0, wxEXPAND);
    sizer->Add(after, 0, wxEXPAND);
    show();

    // A click into the field gives it the keyboard.
    controlstest::movePointerAndWait(simulator,
                                     field->GetScreenRect().GetLeftTop() + wxPoint(10, 5));
    simulator.MouseClick();
    // The keyboard focus lies on the native field inside the control, so that is what FindFocus
    // returns.
    ASSERT_TRUE(waitFor([field] { return wxWindow::FindFocus() == field->getTextCtrl(); }));

    simulator.Char(WXK_TAB);
    ASSERT_TRUE(waitFor([this] { return wxWindow::FindFocus() == slider; }));
    // With 50 as the start, the real arrow key must lead to 55. This shows that the keyboard
    // reaches the slider's key handler and not only its focus.
    slider->setValue(50);
    simulator.Char(WXK_RIGHT);
    ASSERT_TRUE(waitFor([this] { return slider->getValue() == 55; }));

    simulator.Char(WXK_TAB);
    ASSERT_TRUE(waitFor([after] { return wxWindow::FindFocus() == after->getTextCtrl(); }));
    simulator.Char(WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(waitFor([this] { return wxWindow::FindFocus() == slider; }));

    // A click on the slider takes the keyboard too.
    ASSERT_TRUE(focus(field->getTextCtrl()));
    // The focus was moved to the field first, so only the click can bring it back. Offset 100 also
    // sets 50 over the 55 left by the arrow key.
    controlstest::movePointerAndWait(simulator, onScreen({100, 1}));
    simulator.MouseClick();
    EXPECT_TRUE(waitFor([this] { return wxWindow::FindFocus() == slider; }));
    EXPECT_TRUE(waitFor([this] { return slider->getValue() == 50; }));
}

}  // namespace
