// The scroll bar driven by the real pointer of the display.
#include "gui/draw/ScrollBar.h"

#include "ScrollTestSupport.h"

#include <gtest/gtest.h>

using namespace scrolltest;

namespace {

/// Two contents of view 200 and length 1000 side by side, each with a bar of 24 by 200, in a
/// routing frame; the program's event filter is stood in for.
class ScrollBarPointerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new SupportFrame(wxPoint(60, 60), wxSize(500, 260));
        left = new TestContent(frame, 200, 1000);
        left->SetSize(0, 0, 200, 200);
        leftBar = connectBar(frame, left, wxRect(200, 0, 24, 200));
        right = new TestContent(frame, 200, 1000);
        right->SetSize(250, 0, 200, 200);
        rightBar = connectBar(frame, right, wxRect(450, 0, 24, 200));
        frame->Show();
        sendSize(leftBar);
        sendSize(rightBar);
        ASSERT_TRUE(pumpUntil([this] { return frame->IsShownOnScreen(); }));
        leftBar->Refresh();
        leftBar->Update();
    }
    void TearDown() override
    {
        frame->Destroy();
        wxTheApp->Yield(true);
    }

    /// Centre of the picker as the bar drew it, in screen coordinates.
    wxPoint pickerCentre(ScrollBar* bar) const
    {
        drawOffscreen(bar);
        const wxRect picker = bar->getPickerRect();
        return bar->ClientToScreen(picker.GetPosition() + picker.GetSize() / 2);
    }

    static wxMouseEvent wheelOn(wxWindow* window, int rotation)
    {
        wxMouseEvent event = wheelEvent(window, rotation);
        event.SetPosition(window->ScreenToClient(wxGetMousePosition()));
        return event;
    }

    GlobalFilter filter;
    wxUIActionSimulator simulator;
    SupportFrame* frame = nullptr;
    TestContent* left = nullptr;
    TestContent* right = nullptr;
    ScrollBar* leftBar = nullptr;
    ScrollBar* rightBar = nullptr;
};

TEST_F(ScrollBarPointerTest, DraggingThePickerScrollsTheContent)
{
    // Proportional picker: 200 / 1000 of 200 px is 40 px, at the top.
    const wxPoint start = pickerCentre(leftBar);
    EXPECT_EQ(leftBar->getPickerRect().height, 40);
    ASSERT_TRUE(movePointer(simulator, start));
    simulator.MouseDown();
    // Grabbed at its centre, the picker's centre follows the pointer: 20 px of 200 are 100 px.
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(movePointer(simulator, start + wxPoint(0, 20 * step)));
        EXPECT_TRUE(pumpUntil([&] { return leftBar->getScrollPosition() == 100 * step; }))
            << leftBar->getScrollPosition();
    }
    simulator.MouseUp();
    EXPECT_TRUE(pumpUntil([this] { return left->offset == 400; })) << left->offset;
    EXPECT_EQ(leftBar->getScrollPosition(), 400);
    EXPECT_EQ(pickerCentre(leftBar).y, start.y + 80);
    EXPECT_EQ(right->offset, 0);
    // The release ended the drag: later motion moves nothing.
    ASSERT_TRUE(movePointer(simulator, start + wxPoint(0, 10)));
    wxTheApp->Yield(true);
    EXPECT_EQ(leftBar->getScrollPosition(), 400);
}

TEST_F(ScrollBarPointerTest, ClickOnTheTrackCentresTheViewThere)
{
    // The point 150 of 200 stands for 750 of 1000; centred in a view of 200 that is 650.
    ASSERT_TRUE(movePointer(simulator, leftBar->ClientToScreen(wxPoint(12, 150))));
    simulator.MouseClick();
    EXPECT_TRUE(pumpUntil([this] { return left->offset == 650; })) << left->offset;
    EXPECT_EQ(pickerCentre(leftBar).y, leftBar->ClientToScreen(wxPoint(0, 150)).y);
}

TEST_F(ScrollBarPointerTest, WheelGoesToTheBarOfTheElementUnderThePointer)
{
    ASSERT_TRUE(movePointer(simulator, right->ClientToScreen(wxPoint(100, 100))));
    wxMouseEvent overRight = wheelOn(right, -120);
    right->ProcessWindowEvent(overRight);
    EXPECT_EQ(rightBar->getScrollPosition(), 30);
    EXPECT_EQ(leftBar->getScrollPosition(), 0);

    ASSERT_TRUE(movePointer(simulator, left->ClientToScreen(wxPoint(100, 100))));
    wxMouseEvent overLeft = wheelOn(left, 240);
    leftBar->setScrollPosition(100, ScrollBar::SCROLL_PLAIN);
    left->ProcessWindowEvent(overLeft);
    EXPECT_EQ(leftBar->getScrollPosition(), 40);
    EXPECT_EQ(rightBar->getScrollPosition(), 30);
}

TEST_F(ScrollBarPointerTest, WheelOverAnIgnorableWindowScrollsNothingBeneath)
{
    auto* dialog = new SupportFrame(left->ClientToScreen(wxPoint(50, 50)), wxSize(120, 80));
    auto* dialogPanel = new wxPanel(dialog);
    int seenByDialog = 0;
    dialogPanel->Bind(wxEVT_MOUSEWHEEL, [&](wxMouseEvent&) { ++seenByDialog; });
    dialog->Show();
    ScrollBar::addIgnorable(dialog);
    ASSERT_TRUE(pumpUntil([&] { return dialog->IsShownOnScreen(); }));

    ASSERT_TRUE(movePointer(simulator, left->ClientToScreen(wxPoint(100, 100))));
    wxPoint at;
    ASSERT_EQ(wxFindWindowAtPointer(at), dialogPanel);
    wxMouseEvent overDialog = wheelOn(dialogPanel, -120);
    dialogPanel->ProcessWindowEvent(overDialog);
    EXPECT_EQ(seenByDialog, 1);  // not consumed: the dialog gets its wheel
    EXPECT_EQ(leftBar->getScrollPosition(), 0);
    EXPECT_EQ(rightBar->getScrollPosition(), 0);

    ScrollBar::removeIgnorable(dialog);
    dialog->Destroy();
    wxTheApp->Yield(true);
}

}  // namespace
