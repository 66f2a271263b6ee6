/*
 * Checks the scroll bar's arithmetic and event handling without moving the real pointer: the bar
 * reads a mouse state that the tests edit, and its timers are fired by hand. A test typically
 * changes the content's sizes or that state, drives the bar through a setter, a sent event or
 * handleEvent, and reads back the stored position and the offsets the content recorded.
 * handleEvent returns false when the bar consumed the event and true when it left it to others.
 * The fixture makes scroll events synchronous, so the recorded offsets are complete as soon as a
 * call returns. The registry of scroll elements is static and shared by the tests, so windows
 * entered by one test must be gone before the next.
 */
#include "gui/draw/ScrollBar.h"

#include "ScrollTestSupport.h"
#include "gui/draw/WindowGeometry.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "utils/ScopedHook.h"

#include <gtest/gtest.h>
#include <wx/timer.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace scrolltest;

namespace {

/// A frame holding a content of view 100 and length 1000 with a vertical bar of 24 by 100 beside
/// it. The bar reads a pointer that the test sets.
class ScrollBarTest : public ::testing::Test {
protected:
    // Builds the frame, the content and the connected bar, then brings them to a known state. The
    // size event is sent by hand so that the bar has laid itself out before a test starts, and the
    // geometry is awaited last because the frame has to be shown first.
    void SetUp() override
    {
        frame = new SupportFrame(wxPoint(40, 40), wxSize(400, 300));
        content = new TestContent(frame, 100, 1000);
        content->SetSize(0, 0, 200, 100);
        bar = connectBar(frame, content, wxRect(200, 0, 24, 100));
        bar->setUseSynchronousScrollEvents(true);
        frame->Show();
        sendSize(bar);
        // Drops whatever offsets the set-up itself produced, so that a test sees only its own.
        content->scrolls.clear();
        ASSERT_TRUE(settleGeometry(content));
    }

    /// The bars place windows by the positions the toolkit keeps for them: the frame's move and
    /// the window's own layout must have come in, as they have before any input reaches them.
    static bool settleGeometry(wxWindow* window)
    {
        // Two sources must agree: the rectangle computed by WindowGeometry and the one the toolkit
        // reports. Events are pumped until they do; on a timeout the result is false and the
        // caller's assertion reports it.
        return pumpUntil(
            [window] { return WindowGeometry::screenRect(window) == window->GetScreenRect(); });
    }
    void TearDown() override
    {
        // A top-level window is deleted later, not inside Destroy. The yield lets that happen, and
        // the bars and contents go with their frame before the next test looks at the shared
        // registry.
        frame->Destroy();
        wxTheApp->Yield(true);
    }

    /// The pointer at a point of `window` (client coordinates), with the given buttons.
    void pointAt(wxWindow* window, const wxPoint& local, bool leftDown = false)
    {
        // Replaces the position and the left button only. Control and Alt keep what an earlier
        // call set, and leaving out the last argument releases the button.
        pointer.SetPosition(window->ClientToScreen(local));
        pointer.SetLeftDown(leftDown);
    }

    /// A second content with its own bar, below the first.
    ScrollBar* addSecondBar()
    {
        // The first content ends at y = 100 and this one starts at 150, which leaves a gap of 50
        // px that belongs to neither.
        other = new TestContent(frame, 100, 1000);
        other->SetSize(0, 150, 200, 100);
        ScrollBar* otherBar = connectBar(frame, other, wxRect(200, 150, 24, 100));
        otherBar->setUseSynchronousScrollEvents(true);
        sendSize(otherBar);
        // EXPECT instead of ASSERT, because a fatal assertion returns without a value and this
        // function has to return the bar.
        EXPECT_TRUE(settleGeometry(other));
        return otherBar;
    }

    /// Fires one of the bar's timers as the toolkit would.
    static void fireTimer(ScrollBar* target, int id)
    {
        wxTimer standIn(target, id);
        wxTimerEvent event(standIn);
        target->ProcessWindowEvent(event);
    }

    // Declared before the hook, whose function reads it through this: members are destroyed in
    // reverse order, so the state outlives the hook. The function returns a fresh copy per call,
    // so an edit takes effect at the bar's next look.
    wxMouseState pointer;
    ScopedHook<ScrollBar::PointerState> pointerHook{&ScrollBar::setPointerState,
                                                    [this] { return pointer; }};
    SupportFrame* frame = nullptr;
    TestContent* content = nullptr;
    ScrollBar* bar = nullptr;
    // Null until addSecondBar is called; the frame owns it, like the first content.
    TestContent* other = nullptr;
};

// Follows one geometry from drawing to clicking and back. The picker rectangle is the one of the
// last paint, so the bar is drawn before the rectangle is read.
TEST_F(ScrollBarTest, PickerGeometryAndTrackClick)
{
    drawOffscreen(bar);
    EXPECT_EQ(bar->getPickerRect().height, 32);  // 10 px proportionally, enlarged to 32
    EXPECT_EQ(bar->getPickerRect().y, 0);
    // The proportional picker would be 100 * 100 / 1000 = 10 px. Enlarging it to 32 takes 22 px
    // from the track, which leaves 100 - 22 = 78, and half of those 22 is the 11 subtracted from
    // the pointer's y below.
    EXPECT_DOUBLE_EQ(bar->getEffectiveTrackLength(), 78.0);
    EXPECT_EQ(bar->calcScrollPos(wxPoint(12, 50)), 500);  // (int)(1000 / 78 * (50 - 11))

    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetPosition(wxPoint(12, 50));
    bar->ProcessWindowEvent(click);
    // The click maps to 500, and centring it in the view of 100 gives 500 - 50 = 450.
    EXPECT_EQ(bar->getScrollPosition(), 450);
    EXPECT_EQ(content->scrolls, std::vector<int>{450});

    drawOffscreen(bar);
    // Offset (int)(450 * 68 / 900) = 34 below the track's top.
    EXPECT_EQ(bar->getPickerRect(), wxRect(8, 34, 8, 32));

    wxMouseEvent release(wxEVT_LEFT_UP);
    release.SetPosition(wxPoint(12, 50));
    // Ends the press before the next one; the release itself must not scroll.
    bar->ProcessWindowEvent(release);
    EXPECT_EQ(bar->getScrollPosition(), 450);

    // GTK reports the second press of a double click only as a double click: it is a press.
    wxMouseEvent second(wxEVT_LEFT_DCLICK);
    second.SetPosition(wxPoint(12, 90));
    bar->ProcessWindowEvent(second);
    EXPECT_EQ(bar->getScrollPosition(), 900);  // 1012 centred is 962, clamped to 900
}

// The valid range is 0 to 1000 - 100 = 900. Whether an event is sent depends on the clamped
// target, not on the requested one: 950 from 900 ends at 900 again and stays silent.
TEST_F(ScrollBarTest, SetScrollPositionClampsAndSendsOnlyChanges)
{
    struct Case {
        const char* name;
        int start;
        int position;
        int flags;
        int expected;
        bool sent;
    };
    // With a view of 100, centring subtracts 50 and aligning to the end subtracts 100, so 500
    // becomes 450 or 400. From 300 the view covers 300 to 400: 350 lies inside and is left alone,
    // 600 lies outside and is centred to 550.
    const Case cases[] = {
        {"beyond the end stores scroll - view", 0, 5000, ScrollBar::SCROLL_PLAIN, 900, true},
        {"before the start stores 0", 300, -20, ScrollBar::SCROLL_PLAIN, 0, true},
        {"the same target sends nothing", 300, 300, ScrollBar::SCROLL_PLAIN, 300, false},
        {"a clamped target equal to the position sends nothing", 900, 950, ScrollBar::SCROLL_PLAIN,
         900, false},
        {"centring", 0, 500, ScrollBar::SCROLL_CENTER, 450, true},
        {"at the end of the view", 0, 500, ScrollBar::SCROLL_TO_END, 400, true},
        {"flags 10 inside the view do nothing", 300, 350,
         ScrollBar::SCROLL_IF_OUTSIDE | ScrollBar::SCROLL_CENTER, 300, false},
        {"flags 10 outside the view centre on it", 300, 600,
         ScrollBar::SCROLL_IF_OUTSIDE | ScrollBar::SCROLL_CENTER, 550, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->setScrollPosition(c.start, ScrollBar::SCROLL_PLAIN);
        // Moving to the start position may send an event of its own, so the record is cleared in
        // between and counts the second call alone.
        content->scrolls.clear();
        bar->setScrollPosition(c.position, c.flags);
        EXPECT_EQ(bar->getScrollPosition(), c.expected);
        EXPECT_EQ(content->scrolls.size(), c.sent ? 1U : 0U);
    }

    // Content shorter than the view: every target becomes 0.
    bar->setScrollPosition(500, ScrollBar::SCROLL_PLAIN);
    // Scroll length minus view would now be 80 - 100 = -20; the result has to be 0, not negative.
    content->length = 80;
    bar->setScrollPosition(40, ScrollBar::SCROLL_PLAIN);
    EXPECT_EQ(bar->getScrollPosition(), 0);
}

// In the default mode the bar's position and the content's offset differ for a while: the position
// changes at once, the content hears of it when pending events are processed.
TEST_F(ScrollBarTest, ScrollEventsAreQueuedByDefault)
{
    bar->setUseSynchronousScrollEvents(false);
    bar->setScrollPosition(200, ScrollBar::SCROLL_PLAIN);
    EXPECT_EQ(bar->getScrollPosition(), 200);  // stored before the event is dispatched
    EXPECT_TRUE(content->scrolls.empty());
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(content->scrolls, std::vector<int>{200});
}

// Two different corrections: a size event only clamps the position to the valid range, while
// refreshWithAutoscroll scales it with the content's length.
TEST_F(ScrollBarTest, ResizeAndLengthChangesKeepThePositionValid)
{
    bar->setScrollPosition(900, ScrollBar::SCROLL_PLAIN);
    content->length = 500;
    sendSize(bar);
    EXPECT_EQ(bar->getScrollPosition(), 400);  // pulled back by the shrinking content

    // A new length keeps the relative position: 400 of 500 becomes 800 of 1000.
    content->length = 1000;
    // The scaled 800 lies below the new end of 900, so the result comes from the scaling and not
    // from clamping.
    bar->refreshWithAutoscroll();
    EXPECT_EQ(bar->getScrollPosition(), 800);
    content->scrolls.clear();
    bar->refreshWithAutoscroll();  // same length: nothing
    EXPECT_TRUE(content->scrolls.empty());
}

TEST_F(ScrollBarTest, WheelNotchesScrollTheirLinesAndFractionsTheirShare)
{
    bar->setScrollPosition(500, ScrollBar::SCROLL_PLAIN);
    pointAt(content, wxPoint(50, 50));
    struct Case {
        int rotation;
        int expected;
        bool consumed;
    };
    // Delta 120, 3 lines per action, 10 px per line: a notch is 30 px; a touchpad's fractions of
    // a notch scroll their share at once, and what is left of a pixel adds up.
    const Case cases[] = {{60, 485, true},   {60, 470, true},   {-20, 475, true}, {-100, 500, true},
                          {-120, 530, true}, {-240, 590, true}, {1, 590, true},   {1, 590, true},
                          {1, 590, true},    {1, 589, true}};
    // The bar is not reset between the cases, so their order matters: each expected value builds
    // on the one before. Half a notch is 15 px, giving 500, 485, 470. A rotation of 1 is 30 / 120
    // = 0.25 px, so three of them move nothing and the fourth completes a pixel. Those without
    // movement are consumed too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        wxMouseEvent event = wheelEvent(content, c.rotation);
        EXPECT_EQ(!bar->handleEvent(event), c.consumed);
        EXPECT_EQ(bar->getScrollPosition(), c.expected);
    }
}

// A wheel event the bar declines must come back as true and leave the position as it was. Starting
// at 500, well inside the range, makes a scroll in either direction visible.
TEST_F(ScrollBarTest, WheelIsLeftAloneWithModifiersOtherAxisOrNothingToScroll)
{
    bar->setScrollPosition(500, ScrollBar::SCROLL_PLAIN);
    pointAt(content, wxPoint(50, 50));
    struct Case {
        const char* name;
        bool controlHeld;
        bool altHeld;
        bool controlInEvent;
        wxMouseWheelAxis axis;
        int length;
    };
    const Case cases[] = {
        {"Ctrl held", true, false, false, wxMOUSE_WHEEL_VERTICAL, 1000},
        {"Alt held", false, true, false, wxMOUSE_WHEEL_VERTICAL, 1000},
        {"Ctrl in the event's state", false, false, true, wxMOUSE_WHEEL_VERTICAL, 1000},
        {"horizontal axis on a vertical bar", false, false, false, wxMOUSE_WHEEL_HORIZONTAL, 1000},
        {"content as long as the view", false, false, false, wxMOUSE_WHEEL_VERTICAL, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Modifiers are set in two places, the pointer state and the event, because either one
        // alone has to be enough for the bar to decline.
        pointer.SetControlDown(c.controlHeld);
        pointer.SetAltDown(c.altHeld);
        // The last case leaves 500 stored although nothing can be scrolled any more: declining the
        // wheel does not clamp the position either.
        content->length = c.length;
        wxMouseEvent event = wheelEvent(content, -120, c.axis);
        event.SetControlDown(c.controlInEvent);
        EXPECT_TRUE(bar->handleEvent(event));
        EXPECT_EQ(bar->getScrollPosition(), 500);
    }
}

TEST_F(ScrollBarTest, WheelCanWaitForIdle)
{
    bar->setMoveWheelScrollingToIdle(true);
    pointAt(content, wxPoint(50, 50));
    for (int rotation : {-120, -240}) {
        // The two rotations stand for 30 and 60 px. Both are consumed at once but kept back until
        // idle time, where 60 shows replacement; adding them up would give 90.
        wxMouseEvent event = wheelEvent(content, rotation);
        EXPECT_FALSE(bar->handleEvent(event));
    }
    EXPECT_EQ(bar->getScrollPosition(), 0);
    wxIdleEvent idle;
    bar->ProcessWindowEvent(idle);
    EXPECT_EQ(bar->getScrollPosition(), 60);  // the last amount replaced the earlier one
    // The waiting amount is used up by the first idle event, so a second one must not scroll
    // again.
    bar->ProcessWindowEvent(idle);
    EXPECT_EQ(bar->getScrollPosition(), 60);
}

// Responsibility is decided from screen points and the registered elements, so each bar is asked
// about points over its own content, over the other's and over neither.
TEST_F(ScrollBarTest, RoutingFollowsTheRegistry)
{
    ScrollBar* otherBar = addSecondBar();

    // The bar itself counts only once its owner enters it.
    const wxPoint overBar = bar->ClientToScreen(wxPoint(5, 5));
    EXPECT_FALSE(bar->isResponsibleOnPos(overBar));
    bar->addAsScrollElement();
    EXPECT_TRUE(bar->isResponsibleOnPos(overBar));
    bar->removeAsScrollElement();

    const wxPoint overFirst = content->ClientToScreen(wxPoint(10, 10));
    // The points are taken while both contents are visible. A third one further down, at y = 120
    // of the first content, falls into the gap between the two.
    const wxPoint overSecond = other->ClientToScreen(wxPoint(10, 10));
    EXPECT_TRUE(bar->isResponsibleOnPos(overFirst));
    EXPECT_FALSE(otherBar->isResponsibleOnPos(overFirst));
    EXPECT_TRUE(otherBar->isResponsibleOnPos(overSecond));
    EXPECT_FALSE(bar->isResponsibleOnPos(content->ClientToScreen(wxPoint(10, 120))));

    // Hidden elements and elements outside a routing window do not count.
    other->Hide();
    EXPECT_TRUE(otherBar->getScrollElementsOnPos(overSecond).empty());
    other->Show();

    // A second connection to the same window is ignored entirely.
    auto* late = new ScrollBar(frame, wxID_ANY);
    // The content already has a vertical bar. The newcomer gets no scrollable at all, and the
    // registry still lists the content once.
    late->setScrollObject(content, true);
    EXPECT_EQ(late->getScrollable(), nullptr);
    late->Destroy();
    const std::vector<wxWindow*> vertical = ScrollBar::getScrollElements(true);
    EXPECT_EQ(std::count(vertical.begin(), vertical.end(), content), 1);
}

TEST_F(ScrollBarTest, IgnorableWindowShieldsWhatLiesBeneath)
{
    const wxRect area = content->GetScreenRect();
    auto* dialog = new SupportFrame(area.GetPosition() + wxPoint(20, 20), wxSize(100, 60));
    auto* dialogPanel = new wxPanel(dialog);
    dialog->Show();
    dialog->Raise();
    ScrollBar::addIgnorable(dialog);
    // Showing and raising a window takes effect only after events have been handled, so the test
    // waits until the toolkit finds the dialog's panel at the point. That point is 10 px inside
    // the dialog, which starts at (20, 20).
    ASSERT_TRUE(pumpUntil(
        [&] { return wxFindWindowAtPoint(area.GetPosition() + wxPoint(30, 30)) == dialogPanel; }));

    pointer.SetPosition(area.GetPosition() + wxPoint(30, 30));
    // The content is still listed for the point, followed by the dialog; it is the dialog's
    // presence that takes the responsibility from the bar.
    EXPECT_EQ(bar->getScrollElementsOnPos(pointer.GetPosition()),
              (std::vector<wxWindow*>{content, dialog}));
    EXPECT_FALSE(bar->isResponsibleOnPos(pointer.GetPosition()));
    wxMouseEvent overDialog = wheelEvent(dialogPanel, -120);
    EXPECT_TRUE(bar->handleEvent(overDialog));
    EXPECT_EQ(bar->getScrollPosition(), 0);

    // Beside the dialog the content scrolls again; once gone, the dialog shields nothing.
    pointer.SetPosition(area.GetPosition() + wxPoint(5, 5));
    wxMouseEvent beside = wheelEvent(content, -120);
    EXPECT_FALSE(bar->handleEvent(beside));
    EXPECT_EQ(bar->getScrollPosition(), 30);
    // Taken out of the registry before the window goes. The check below covers both axes, as an
    // entry whose window has been destroyed can remain as null.
    ScrollBar::removeIgnorable(dialog);
    dialog->Destroy();
    wxTheApp->Yield(true);
    for (bool vertical : {true, false}) {
        const std::vector<wxWindow*> elements = ScrollBar::getScrollElements(vertical);
        EXPECT_EQ(std::count(elements.begin(), elements.end(), nullptr), 0);
    }
}

// Routing has a memory: after a bar has taken the wheel for a window, further events from that
// window go to it even when the pointer is over another element.
TEST_F(ScrollBarTest, WheelEventsOfOneWindowStayWithTheFirstBar)
{
    ScrollBar* otherBar = addSecondBar();

    // Takes the event by value, so that a temporary can be passed to a handler that needs a
    // modifiable one. It goes through the global manager, which reaches both bars, instead of
    // asking one bar directly.
    auto offer = [](wxMouseEvent event) { return GlobalEventManager::handleEvent(event, nullptr); };
    pointAt(content, wxPoint(10, 10));
    EXPECT_FALSE(offer(wheelEvent(content, -120)));
    EXPECT_EQ(bar->getScrollPosition(), 30);

    // The content moved away under the pointer: the same window's events stay with this bar.
    pointAt(other, wxPoint(10, 10));
    EXPECT_FALSE(offer(wheelEvent(content, -120)));
    EXPECT_EQ(bar->getScrollPosition(), 60);
    EXPECT_EQ(otherBar->getScrollPosition(), 0);

    // Events of another window are routed by position again.
    EXPECT_FALSE(offer(wheelEvent(other, -120)));
    EXPECT_EQ(otherBar->getScrollPosition(), 30);
    EXPECT_EQ(bar->getScrollPosition(), 60);

    // Over no element nobody takes the wheel.
    pointer.SetPosition(frame->ClientToScreen(wxPoint(350, 280)));
    EXPECT_TRUE(offer(wheelEvent(frame, -120)));
}

// Walks through one autoscroll from the press to the release. The steps share the bar's state, so
// they cannot be reordered: position and interval carry over from one tick to the next.
TEST_F(ScrollBarTest, AutoscrollTicks)
{
    const wxRect ref = content->GetScreenRect();
    bar->setScrollPosition(900, ScrollBar::SCROLL_PLAIN);
    // Lengthened after the position was set and without a refresh, so the position stays 900;
    // refreshWithAutoscroll would scale it to 90000.
    content->length = 100000;

    // A responsible press inside the content arms autoscroll.
    pointAt(content, wxPoint(50, 50), true);
    // The press names only its source. The place and the held button come from the pointer state
    // set above.
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetEventObject(content);
    EXPECT_TRUE(bar->handleEvent(press));
    ASSERT_TRUE(bar->getAutoScrollTimer().IsRunning());
    EXPECT_EQ(bar->getAutoScrollTimer().GetInterval(), 200);

    // 30 px above the content: d = 34, 21 px a tick; 57 ms after the first tick outside.
    pointer.SetPosition(wxPoint(ref.x + 50, ref.y - 30));
    fireTimer(bar, ScrollBar::AUTOSCROLL_TIMER_ID);
    EXPECT_EQ(bar->getScrollPosition(), 879);
    EXPECT_EQ(bar->getAutoScrollTimer().GetInterval(), 57);
    fireTimer(bar, ScrollBar::AUTOSCROLL_TIMER_ID);
    // The step stays at 21 px, 879 - 21 = 858, while the interval goes from 57 to 56: the bar
    // speeds up by ticking sooner, not by larger steps.
    EXPECT_EQ(bar->getScrollPosition(), 858);
    EXPECT_EQ(bar->getAutoScrollTimer().GetInterval(), 56);
    // At 21 px a tick, 858 px are used up after 41 ticks. The remaining ones show that the
    // position stops at 0 and the interval at 200 / 8 = 25 ms.
    for (int tick = 0; tick < 250; ++tick) {
        fireTimer(bar, ScrollBar::AUTOSCROLL_TIMER_ID);
    }
    EXPECT_EQ(bar->getAutoScrollTimer().GetInterval(), 25);  // the factor's cap of 8
    EXPECT_EQ(bar->getScrollPosition(), 0);

    // Below the bottom edge it scrolls down; d = 9 gives 16 px.
    pointer.SetPosition(wxPoint(ref.x + 50, ref.GetBottom() + 8));
    fireTimer(bar, ScrollBar::AUTOSCROLL_TIMER_ID);
    EXPECT_EQ(bar->getScrollPosition(), 16);

    // Too far beside the content: no scroll, the timer waits 200 ms.
    pointer.SetPosition(wxPoint(ref.GetRight() + 51, ref.y - 30));
    fireTimer(bar, ScrollBar::AUTOSCROLL_TIMER_ID);
    EXPECT_EQ(bar->getScrollPosition(), 16);
    EXPECT_EQ(bar->getAutoScrollTimer().GetInterval(), 200);
    EXPECT_TRUE(bar->getAutoScrollTimer().IsRunning());

    // A released button ends it.
    pointer.SetLeftDown(false);
    pointer.SetPosition(wxPoint(ref.x + 50, ref.y - 30));
    // With the button up, a tick scrolls nothing even though the pointer is above the content
    // again. That the timer has stopped is checked after the motion event.
    fireTimer(bar, ScrollBar::AUTOSCROLL_TIMER_ID);
    EXPECT_EQ(bar->getScrollPosition(), 16);
    wxMouseEvent motion(wxEVT_MOTION);
    EXPECT_TRUE(bar->handleEvent(motion));
    EXPECT_FALSE(bar->getAutoScrollTimer().IsRunning());
}

// On the horizontal bar, being outside the content is not enough: the pointer must also have moved
// further out than where the first tick found it.
TEST_F(ScrollBarTest, HorizontalAutoscrollMovesOnlyAwayFromItsStart)
{
    auto* wide = new TestContent(frame, 100, 1000);
    wide->SetSize(0, 150, 100, 50);
    ScrollBar* horizontal = connectBar(frame, wide, wxRect(0, 200, 100, 24), false);
    horizontal->setUseSynchronousScrollEvents(true);
    sendSize(horizontal);
    ASSERT_TRUE(settleGeometry(wide));
    EXPECT_EQ(horizontal->GetSize().GetHeight(), 24);
    horizontal->setScrollPosition(500, ScrollBar::SCROLL_PLAIN);
    const wxRect ref = wide->GetScreenRect();

    // Dragging arms autoscroll without a press on the content. The button has to be down, but no
    // position is needed yet because the first tick records it.
    pointer.SetLeftDown(true);
    horizontal->enableAutoScrollForDragging();
    ASSERT_TRUE(horizontal->getAutoScrollTimer().IsRunning());
    struct Step {
        int x;
        int expected;
    };
    // The first tick sees the pointer at rx - 10 and only remembers it; left of it, it scrolls
    // (d = 24: 19 px); back right of it, not.
    const Step steps[] = {{ref.x - 10, 500}, {ref.x - 20, 481}, {ref.x - 5, 481}};
    // 500 - 19 = 481 after the second tick. In the third the pointer is still 5 px left of the
    // content but right of the remembered -10, so the position holds.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.x - ref.x);
        pointer.SetPosition(wxPoint(step.x, ref.y + 10));
        fireTimer(horizontal, ScrollBar::AUTOSCROLL_TIMER_ID);
        EXPECT_EQ(horizontal->getScrollPosition(), step.expected);
    }
    horizontal->disableAutoScrollForDragging();
    EXPECT_FALSE(horizontal->getAutoScrollTimer().IsRunning());
}

TEST_F(ScrollBarTest, PickerHidesAfterAWhileOnlyWhenAskedTo)
{
    bar->setScrollPosition(100, ScrollBar::SCROLL_PLAIN);
    EXPECT_FALSE(bar->getVisibilityTimer().IsRunning());  // always visible by default

    // Switching the mode hides the picker at once. A change of position then shows it and starts
    // the timer, whose tick hides it again.
    bar->setAlwaysVisible(false);
    EXPECT_FALSE(bar->isVisible());
    bar->setScrollPosition(200, ScrollBar::SCROLL_PLAIN);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->getVisibilityTimer().IsRunning());
    EXPECT_EQ(bar->getVisibilityTimer().GetInterval(), 2000);
    fireTimer(bar, ScrollBar::VISIBILITY_TIMER_ID);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(ScrollBarTest, PaintsBackgroundAndPickerInTheirColours)
{
    const auto colourAt = [](const wxImage& image, int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    const wxColour grey(128, 128, 128);
    struct Case {
        const char* name;
        wxColour background;
        Theme theme;
        wxColour pickerClr;
        bool hidden;
        wxColour expectedBackground;
        wxColour expectedPicker;
    };
    const Case cases[] = {
        {"on white the alternative picker colour", *wxWHITE, THEME_NONE, wxNullColour, false,
         *wxWHITE, SCROLLBAR_PICKER_ALTERNATIVE_IF_WHITE_BG_CLR},
        {"elsewhere the standard picker colour", grey, THEME_NONE, wxNullColour, false, grey,
         SCROLLBAR_PICKER_CLR},
        {"a chosen picker colour", grey, THEME_NONE, *wxRED, false, grey, *wxRED},
        {"the upload dialog's look sets the background", grey, THEME_UPLOAD_EDITOR, wxNullColour,
         false, DIALOG_BG_CLR, SCROLLBAR_PICKER_CLR},
        {"a hidden picker shows the background", grey, THEME_NONE, wxNullColour, true, grey, grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh bar and content, so no theme or colour leaks into the next one.
        // The bar is destroyed in the loop, while the contents stay with the frame until TearDown.
        ScrollBar* painted =
            connectBar(frame, new TestContent(frame, 100, 1000), wxRect(300, 0, 24, 100));
        painted->SetBackgroundColour(c.background);
        painted->applyTheme(c.theme);
        painted->setPickerClr(c.pickerClr);
        sendSize(painted);
        if (c.hidden) {
            painted->setAlwaysVisible(false);
        }
        const wxImage image = drawOffscreen(painted);
        // At position 0 the picker covers x 8 to 15 and y 0 to 31. (1, 50) is therefore outside it
        // and (12, 16) well inside, away from its edges.
        EXPECT_EQ(colourAt(image, 1, 50), c.expectedBackground);
        EXPECT_EQ(colourAt(image, 12, 16), c.expectedPicker);
        EXPECT_EQ(painted->determineBackgroundColor(), c.expectedBackground);
        painted->Destroy();
    }
}

TEST_F(ScrollBarTest, BarWithoutSpaceReservationShowsOnlyWhenNeeded)
{
    bar->setReserveSpace(false);
    content->length = 100;  // exactly the view
    // The size event makes the bar compare length and view again; equal lengths count as nothing
    // to scroll, so it hides.
    sendSize(bar);
    EXPECT_FALSE(bar->IsShown());
    content->length = 101;
    // Changing the content's length does not notify the bar, so the comparison has to be asked
    // for. One pixel more than the view is enough to show it.
    bar->autoShowHide();
    EXPECT_TRUE(bar->IsShown());
}

TEST_F(ScrollBarTest, ContentDestroyedFirstLeavesAnInertBar)
{
    bar->setScrollPosition(300, ScrollBar::SCROLL_PLAIN);
    pointAt(content, wxPoint(50, 50), true);
    bar->enableAutoScrollForDragging();
    // A child window is deleted right inside Destroy, so the fixture's content pointer dangles
    // from here on and must not be used. The bar is left with its autoscroll timer armed, which is
    // the state the following tick has to survive.
    content->Destroy();
    EXPECT_EQ(bar->getScrollable(), nullptr);
    EXPECT_FALSE(bar->isActive());
    fireTimer(bar, ScrollBar::AUTOSCROLL_TIMER_ID);
    wxMouseEvent wheel = wheelEvent(bar, -120);
    EXPECT_TRUE(bar->handleEvent(wheel));
    bar->setScrollPosition(100, ScrollBar::SCROLL_PLAIN);
    // The last position stays stored; without a content the setter changes nothing.
    EXPECT_EQ(bar->getScrollPosition(), 300);
    // The registry keeps the content's place as null until the bar itself is destroyed, so code
    // that walks the list has to expect null entries.
    EXPECT_EQ(ScrollBar::getScrollElements(true), (std::vector<wxWindow*>{nullptr}));
    bar->Destroy();
    EXPECT_TRUE(ScrollBar::getScrollElements(true).empty());
}

// Stands outside the fixture because the bar must never have had a content. Every call that would
// need one has to return zero or do nothing, and the test cleans up its own frame.
TEST(ScrollBarWithoutContentTest, IsInert)
{
    auto* frame = new SupportFrame(wxPoint(40, 40), wxSize(200, 200));
    auto* bar = new ScrollBar(frame, wxID_ANY);
    bar->SetSize(0, 0, 24, 100);
    frame->Show();
    sendSize(bar);
    bar->setScrollPosition(50, ScrollBar::SCROLL_PLAIN);
    EXPECT_EQ(bar->getScrollPosition(), 0);
    EXPECT_EQ(bar->getScrollLength(), 0);
    EXPECT_EQ(bar->calcScrollPos(wxPoint(5, 50)), 0);
    bar->refreshWithAutoscroll();
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetPosition(wxPoint(12, 50));
    bar->ProcessWindowEvent(click);
    drawOffscreen(bar);
    // Even after a paint there is no picker, since there is no length to derive one from. The
    // minimum width is still 24, so the bar keeps its place in a layout.
    EXPECT_EQ(bar->getPickerRect(), NULL_RECT);
    EXPECT_EQ(bar->GetMinSize(), wxSize(24, -1));
    frame->Destroy();
    wxTheApp->Yield(true);
}

}  // namespace
