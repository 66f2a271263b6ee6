// The main window's minimum size, the collapsing of a side column in a narrow window, the start
// page's hints about a closed column and the side columns' minimum width per layout breakpoint.
#include "MainFrameTestSupport.h"

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/scaling/BreakpointAwareness.h"
#include "gui/textview/TextViewArea.h"
#include "gui/textview/TextViewInfoPanel.h"
#include "gui/toolbar/VerticalToolBar.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"

#include "utils/GlobalEventManager.h"

#include <wx/dcclient.h>
#include <wx/panel.h>

#include <vector>

using controlstest::settle;
using controlstest::waitFor;
using mainframetest::MainFrameTest;

namespace {

/// Records every breakpoint event it is told.
class BreakpointProbe : public BreakpointAwareness {
public:
    // Stores a copy, so an event can still be checked after the call that delivered it has
    // returned.
    void onBreakpointChange(const BreakpointEvent& event) override { events.push_back(event); }
    std::vector<BreakpointEvent> events;
};

// The helpers read the panels afresh at each call, so a check after a resize or a press sees the
// present state. A press is handed to the button directly, without moving the pointer.
class MainFrameSizingTest : public MainFrameTest {
protected:
    bool leftShown() const { return main->getLeftPanel()->IsShown(); }
    bool rightShown() const { return main->getRightPanel()->IsShown(); }
    /// A press of the button as the user makes it.
    static void press(Q7Button* button) { button->notifyQ7ButtonAction(Q7ButtonAction::PRESSED); }
};

// The window is neither shown nor taken out of its start-up phase here, so these values hold from
// construction on.
TEST_F(MainFrameSizingTest, MinimumSizeIs960By650)
{
    EXPECT_EQ(wxSize(960, 650), main->GetMinSize());
    EXPECT_EQ(960, main->getScaledMinWidth());
    EXPECT_EQ(1200, main->getScaledCollapseThreshold());
}

// The two widths lie on either side of the collapse threshold of 1200: 1100 is below it but still
// above the minimum of 960, and 1250 is above it.
TEST_F(MainFrameSizingTest, NarrowWindowClosesTheLeftColumnAndReopensItWhenWidened)
{
    showAt(1400, 900);
    ASSERT_TRUE(leftShown());
    ASSERT_TRUE(rightShown());

    settleSize(1100);
    EXPECT_FALSE(leftShown());
    EXPECT_TRUE(main->getVerticalToolBar()->IsShown()) << "the vertical tool bar takes its place";
    EXPECT_TRUE(main->getShowLeftButton()->IsShown());
    EXPECT_TRUE(rightShown());
    // The flag stays true while the panel is hidden. That tells a column closed for lack of room
    // from one the user closed, where the flag turns false.
    EXPECT_TRUE(main->getData().leftManagersShown) << "the user's wish is kept";

    settleSize(1250);
    EXPECT_TRUE(leftShown());
    EXPECT_FALSE(main->getVerticalToolBar()->IsShown());
    EXPECT_TRUE(rightShown());
}

TEST_F(MainFrameSizingTest, ColumnTheUserClosedStaysClosedWhenWidened)
{
    showAt(1400, 900);
    press(main->getHideLeftButton());
    testsupport::waitForInputHandled();
    ASSERT_FALSE(leftShown());
    EXPECT_FALSE(main->getData().leftManagersShown);

    // The same trip below and above 1200 that brings an automatically closed column back. Here the
    // flag is already false before the window narrows, so widening must not open the column.
    settleSize(1100);
    settleSize(1300);
    EXPECT_FALSE(leftShown());
    EXPECT_TRUE(rightShown());
}

TEST_F(MainFrameSizingTest, OpeningOneColumnInANarrowWindowClosesTheOther)
{
    showAt(1400, 900);
    settleSize(1100);
    ASSERT_FALSE(leftShown());

    // The window is still 1100 wide, so there is room for one side column only and the right one
    // gives way to its collapsed strip.
    press(main->getShowLeftButton());
    testsupport::waitForInputHandled();
    EXPECT_TRUE(leftShown());
    EXPECT_FALSE(rightShown());
    EXPECT_TRUE(main->getRightCollapsedStrip()->IsShown());

    press(main->getShowRightButton());
    testsupport::waitForInputHandled();
    EXPECT_TRUE(rightShown());
    EXPECT_FALSE(leftShown());

    // In a wide window both stay open.
    settleSize(1400);
    // What widening alone does to the left column is not checked here. Only the state after this
    // press counts: at 1400 opening the left column must leave the right one open.
    press(main->getShowLeftButton());
    testsupport::waitForInputHandled();
    EXPECT_TRUE(leftShown());
    EXPECT_TRUE(rightShown());
}

TEST_F(MainFrameSizingTest, TheStartPagesHintsNameAClosedColumnAndTheKeyThatOpensIt)
{
    mainframetest::useMode(GlobalMode::ANALYSIS);
    showAt(1024, 700);
    ASSERT_FALSE(leftShown());
    const auto& cards = main->getTextViewArea()->getInfoCards(TextViewAreaPages::ANALYSIS_INFO);
    ASSERT_EQ(cards.size(), 2u);
    // Reads the label at each call, so the same lambda serves for every column state below.
    const auto hint = [&cards](std::size_t card) {
        return cards[card]->getHintLabel()->getLabelText();
    };
    // Each hint fits its card with all the lines it takes at its width.
    const auto fitsItsCard = [&cards](std::size_t card) {
        // The label's position goes through screen coordinates into those of the card, so it is
        // comparable with the client area, which starts at (0, 0), even if the label is not a
        // direct child of the card.
        const wxRect inner(wxPoint(0, 0), cards[card]->GetClientSize());
        Q7ExtendedLabel* label = cards[card]->getHintLabel();
        const wxRect shown(cards[card]->ScreenToClient(label->GetScreenPosition()),
                           label->GetSize());
        wxClientDC dc(label);
        // The height the text needs at the label's present width. A hint that wraps to more lines
        // than the label is tall fails the test even if the label itself lies inside the card.
        const int lines = label->renderLabel(dc, true, wxSize(label->GetSize().x, -1)).y;
        return inner.Contains(shown) && label->GetSize().y >= lines;
    };
    EXPECT_EQ(hint(0), "top of the left column (Ctrl+,)");
    EXPECT_EQ(hint(1), "top right") << "the mode switch is in sight";
    // The card fits itself to a new hint once the page was laid out again.
    EXPECT_TRUE(waitFor([&] { return fitsItsCard(0); }, 2000));
    mainframetest::saveScreenshot(main, "start_page_left_column_closed");

    // Opening the left column in a narrow window closes the right one.
    press(main->getShowLeftButton());
    testsupport::waitForInputHandled();
    ASSERT_TRUE(leftShown());
    ASSERT_FALSE(rightShown());
    EXPECT_EQ(hint(0), "top left");
    EXPECT_EQ(hint(1), "top of the right column (Ctrl+Shift+,)");
    EXPECT_TRUE(waitFor([&] { return fitsItsCard(1); }, 2000));

    // At 1400 both columns can be open together, so opening the right one must not bring back the
    // long hint for the left.
    settleSize(1400);
    press(main->getShowRightButton());
    testsupport::waitForInputHandled();
    EXPECT_EQ(hint(0), "top left");
    EXPECT_EQ(hint(1), "top right");
}

TEST_F(MainFrameSizingTest, HotkeysToggleTheirColumnOnceEach)
{
    showAt(1400, 900);
    // Builds the key event by hand and passes it straight to the global handler, so no window
    // needs the keyboard focus. The result is false when the key was consumed and true when it was
    // left alone.
    const auto pressKey = [](bool shift) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = ',';
        key.m_controlDown = true;
        key.m_shiftDown = shift;
        return GlobalEventManager::handleEvent(key, nullptr);
    };
    EXPECT_FALSE(pressKey(false)) << "the key press is consumed";
    EXPECT_FALSE(leftShown());
    EXPECT_FALSE(main->getData().leftManagersShown);
    // The second press must bring the column back. If one press toggled twice, the column would
    // already have been open after the first.
    pressKey(false);
    EXPECT_TRUE(leftShown());
    EXPECT_TRUE(main->getData().leftManagersShown);

    pressKey(true);
    EXPECT_FALSE(rightShown());
    EXPECT_TRUE(main->getRightCollapsedStrip()->IsShown());
    pressKey(true);
    EXPECT_TRUE(rightShown());
    EXPECT_TRUE(leftShown());

    // While a busy lock is held the hotkeys do nothing.
    MainFrame::MainLocker loading;
    // The lock is a local passed by address, and the window outlives it, since the fixture
    // destroys the window later. It therefore has to be removed before the test body ends; the
    // EXPECT checks in between do not return early, so the removal is reached even if one fails.
    main->addLock(&loading);
    EXPECT_TRUE(pressKey(false));
    EXPECT_TRUE(leftShown());
    main->removeLock(&loading);
}

TEST_F(MainFrameSizingTest, SideColumnsFollowTheWidthClass)
{
    struct Case {
        int width;
        int minWidth;
    };
    // 1250 and 1300 share a width class and so the minimum of 284. The 1300 comes last, after
    // 1850, to show that the minimum also shrinks again from 426.
    const Case cases[] = {{1250, 284}, {1550, 373}, {1850, 426}, {1300, 284}};
    showAt(1250, 900);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        settleSize(c.width);
        EXPECT_EQ(c.minWidth, main->getLeftPanel()->GetMinSize().x);
        EXPECT_EQ(c.minWidth, main->getRightPanel()->GetMinSize().x);
    }
    EXPECT_EQ(650, main->GetMinSize().y);
}

TEST_F(MainFrameSizingTest, WideningAcrossTheNextBreakpointNotifiesOnlyThere)
{
    showAt(1250, 900);
    // Made after showAt, which ends the start-up phase, so the forced event sent at that moment is
    // not among the recorded ones.
    BreakpointProbe probe;
    settleSize(1499);
    EXPECT_TRUE(probe.events.empty()) << "1499 is still breakpoint 1200";

    settleSize(1500);
    ASSERT_EQ(1u, probe.events.size());
    // The reference is valid only while no further event is recorded, because push_back may move
    // the vector's elements.
    const BreakpointEvent& event = probe.events[0];
    EXPECT_TRUE(event.isHorizontalBreakpointChanged());
    EXPECT_EQ(1500, event.getNewHorizontalBreakpoint());
    EXPECT_DOUBLE_EQ(1680.0, event.getNewHorizontalRatioBase());
    // settleSize was given no height and keeps the current one, so only the horizontal breakpoint
    // can change.
    EXPECT_FALSE(event.isVerticalBreakpointChanged());
    EXPECT_FALSE(event.isForced());
    EXPECT_EQ(1500, probe.getHorizontalBreakpoint()) << "set after the notification";
}

TEST_F(MainFrameSizingTest, NoBreakpointEventBeforeStartupEndsAndOneForcedEventThen)
{
    BreakpointProbe probe;
    // The steps of showAt are written out because showAt would also call finishStartup, and the
    // probe has to watch the time before that.
    main->SetSize(wxSize(1400, 900));
    controlstest::showAndActivate(main);
    settleSize(1850);
    settleSize(1300);
    EXPECT_TRUE(probe.events.empty());
    EXPECT_TRUE(main->isDuringStartup());

    main->finishStartup();
    ASSERT_EQ(1u, probe.events.size());
    EXPECT_TRUE(probe.events[0].isForced());
    EXPECT_TRUE(probe.events[0].isHorizontalBreakpointChanged());
    // The forced event reports the class of the width at that moment: 1300 lies between 1200 and
    // 1500, so it is 1200, and the earlier visit to 1850 leaves no trace.
    EXPECT_EQ(1200, probe.events[0].getNewHorizontalBreakpoint());
    EXPECT_FALSE(main->isDuringStartup());

    // A repeated call must stay silent, so the count remains at one.
    main->finishStartup();
    EXPECT_EQ(1u, probe.events.size());

    // From now on size changes across a breakpoint are told.
    settleSize(1550);
    ASSERT_EQ(2u, probe.events.size());
    EXPECT_FALSE(probe.events[1].isForced());
    EXPECT_EQ(1500, probe.events[1].getNewHorizontalBreakpoint());
}

}  // namespace
