/*
 * Drives a menu popup over a real frame and checks focus movement, choosing, clicks, scrolling and
 * placement on the screen. A test fills the menu, opens it, waits until it is active, and then
 * sends keys straight to its key hook or real input through the simulator. A chosen row comes back
 * as a button event on the frame, which the fixture writes to a log. That event is queued, so
 * pending input has to run before the log is compared. Rows stay in the menu between openings, so
 * one filled menu can serve several cases.
 */
#include "gui/popups/Q7MenuPopup.h"

#include "gui/draw/ScrollBar.h"
#include "gui/painted/PaintedOption.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/painted/Q7OptionCanvas.h"
#include "gui/painted/Q7OptionPanel.h"
#include "gui/styles/Styles.h"

#include "gui/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>
#include <wx/display.h>

#include <string>
#include <vector>

using controlstest::settle;
using controlstest::waitFor;

namespace {

/// The screen rectangle of the first element with the id, after the menu's layout.
wxRect screenRectOf(Q7MenuPopup* menu, int id)
{
    Q7OptionCanvas* canvas = menu->getOptionPanel()->getCanvas();
    std::vector<PaintedScope> scopes;
    canvas->getSizer()->collect(scopes);
    for (const PaintedScope& scope : scopes) {
        // A scope may carry no painted element, so that is checked before the id is read.
        if (scope.getPainted() != nullptr && scope.getPainted()->getBusinessId() == id) {
            const wxRect& rect = scope.getRect();
            // The collected rectangles are in the canvas's virtual coordinates. Converting them
            // makes them comparable with mouse positions and window rectangles on the screen.
            return wxRect(canvas->virtualToScreenPos(rect.GetPosition()), rect.GetSize());
        }
    }
    // This marks the test as failed but does not stop it; the caller goes on with an empty
    // rectangle at the origin.
    ADD_FAILURE() << "no element " << id;
    return {};
}

/// A menu over a shown frame that logs every `wxEVT_BUTTON` the frame receives as "E<id>",
/// with "+" when the menu was still shown at that moment.
class MenuPopupTest : public controlstest::ShownFrameTest {
protected:
    MenuPopupTest()
    {
        show();
        menu = new Q7MenuPopup(frame, frame);
        frame->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            log.push_back("E" + std::to_string(event.GetId()) + (menu->IsShown() ? "+" : ""));
        });
    }
    ~MenuPopupTest() override
    {
        // Queued button events end in the handler that reads the menu, so they are run while the
        // popup still exists.
        testsupport::waitForInputHandled();
        menu->Destroy();
    }

    /// One, a line, Two (disabled), Three, Four.
    void addRows()
    {
        menu->addMenuItem("One", 1);
        menu->addSeparator(90);
        menu->addMenuItem("Two", 2);
        menu->enableItem(2, false);
        menu->addMenuItem("Three", 3);
        menu->addMenuItem("Four", 4);
    }

    /// Opens the menu and waits until it is on the screen and active: the toolkit may show a
    /// top-level window some time after `Show`, and would show one hidden before that again.
    void open()
    {
        menu->open(frame->ClientToScreen(wxPoint(20, 20)));
        // A failed assertion leaves only this helper. The calling test goes on, with the failure
        // recorded.
        ASSERT_TRUE(waitFor([this] { return menu->IsActive(); }));
    }

    /// A key as the toolkit hands it to the popup's key hook.
    void key(int code, int modifiers = wxMOD_NONE)
    {
        // The event is processed before this method returns, so the focus can be read right after
        // it. Of the modifiers only Shift is passed on; other bits have no effect.
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = code;
        event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
        event.SetEventObject(menu);
        menu->ProcessWindowEvent(event);
    }

    /// The business id of the focused row, 0 for none.
    int focusedId() const
    {
        // Zero can stand for "none" because the rows in these tests have ids from 1 upwards.
        Painted* focused = menu->getOptionPanel()->getFocusedPainted();
        return focused != nullptr ? focused->getBusinessId() : 0;
    }

    /// The screen centre of the first element with the id, after the menu's layout.
    wxPoint centreOf(int id) const
    {
        const wxRect rect = screenRectOf(menu, id);
        return rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2);
    }

    Q7MenuPopup* menu;
    std::vector<std::string> log;
};

TEST_F(MenuPopupTest, KeysMoveTheFocusSkippingSeparatorsAndDisabledRows)
{
    addRows();
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> keys;
        int focused;
    };
    // The rows that can take the focus are 1, 3 and 4, as 90 is a line and 2 is disabled. Pressing
    // Up three times therefore goes 4, 3, 1, and Down from 4 wraps to 1.
    const Case cases[] = {
        {"no focus at the opening", {}, 0},
        {"Down takes the first row", {{WXK_DOWN, 0}}, 1},
        {"Up takes the last row", {{WXK_UP, 0}}, 4},
        {"the line and the disabled row are skipped", {{WXK_DOWN, 0}, {WXK_DOWN, 0}}, 3},
        {"Down on the last row wraps to the first", {{WXK_UP, 0}, {WXK_DOWN, 0}}, 1},
        {"Up on the first row wraps to the last", {{WXK_DOWN, 0}, {WXK_UP, 0}}, 4},
        {"Up from Three skips back to One", {{WXK_UP, 0}, {WXK_UP, 0}, {WXK_UP, 0}}, 1},
        {"Tab moves down", {{WXK_TAB, 0}, {WXK_TAB, 0}}, 3},
        {"Shift+Tab moves up", {{WXK_TAB, wxMOD_SHIFT}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        for (const auto& [code, modifiers] : c.keys) {
            key(code, modifiers);
        }
        EXPECT_EQ(focusedId(), c.focused);
        EXPECT_TRUE(menu->IsShown());
        // Cancelling ends the case without a choice, so the log is still empty after the loop. The
        // next case relies on the new opening starting without a focused row.
        menu->cancel();
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(MenuPopupTest, ReturnChoosesOnlyAFocusedRow)
{
    addRows();
    open();
    key(WXK_RETURN);
    testsupport::waitForInputHandled();
    EXPECT_TRUE(menu->IsShown()) << "Return without a focused row does nothing";

    key(WXK_DOWN);
    menu->enableItem(1, false);
    EXPECT_EQ(focusedId(), 0) << "a disabled row loses the focus";
    key(WXK_RETURN);
    testsupport::waitForInputHandled();
    EXPECT_TRUE(menu->IsShown());
    EXPECT_TRUE(log.empty());

    // Rows 1 and 2 are both disabled by now and 90 is a line, so row 3 is the first that can take
    // the focus.
    key(WXK_DOWN);
    EXPECT_EQ(focusedId(), 3);
    key(WXK_NUMPAD_ENTER);
    // The popup's own state changes at once and the event follows later: hidden and isOk hold
    // straight after the key, the log entry only after the queue has run.
    EXPECT_FALSE(menu->IsShown());
    EXPECT_TRUE(menu->isOk());
    EXPECT_TRUE(log.empty()) << "the choice is queued, not handled while choosing";
    testsupport::waitForInputHandled();
    // There is no "+" in the entry, so the popup was already hidden when the frame received the
    // event.
    EXPECT_EQ(log, std::vector<std::string>{"E3"});
}

TEST_F(MenuPopupTest, RowChosenWithRealKeysArrivesAfterTheMenuClosed)
{
    addRows();
    open();
    simulator.Char(WXK_DOWN);
    simulator.Char(WXK_DOWN);
    // Simulated keys arrive through the system's input queue, so the focus is polled. Two Downs
    // are enough for row 3, because the line and the disabled row are passed over.
    ASSERT_TRUE(waitFor([this] { return focusedId() == 3; }));
    simulator.Char(WXK_RETURN);
    ASSERT_TRUE(waitFor([this] { return !log.empty(); }));
    EXPECT_EQ(log, std::vector<std::string>{"E3"});
    EXPECT_TRUE(menu->isOk());
}

TEST_F(MenuPopupTest, ClicksOnDisabledRowsAndLinesChooseNothing)
{
    addRows();
    open();
    // Id 2 is the disabled row and 90 the line. Neither click closes the menu, so the same opening
    // serves both, and the click on row 4 afterwards shows that clicks do reach the list.
    for (int id : {2, 90}) {
        SCOPED_TRACE(id);
        simulator.MouseMove(centreOf(id));
        // The move is handled before the button goes down, so the popup already knows which
        // element is under the pointer.
        testsupport::waitForInputHandled();
        simulator.MouseClick();
        testsupport::waitForInputHandled();
        EXPECT_TRUE(menu->IsShown());
    }
    EXPECT_TRUE(log.empty());

    simulator.MouseMove(centreOf(4));
    testsupport::waitForInputHandled();
    simulator.MouseClick();
    ASSERT_TRUE(waitFor([this] { return !log.empty(); }));
    EXPECT_EQ(log, std::vector<std::string>{"E4"});
    EXPECT_FALSE(menu->IsShown());
}

TEST_F(MenuPopupTest, ShowsFifteenRowsAndScrollsToTheFocusedOne)
{
    for (int id = 1; id <= 20; ++id) {
        menu->addMenuItem("Row " + std::to_string(id), id);
    }
    open();
    Q7OptionCanvas* canvas = menu->getOptionPanel()->getCanvas();
    EXPECT_TRUE(canvas->hasToScroll());
    EXPECT_TRUE(menu->getOptionPanel()->getScrollBar()->IsShown());
    std::vector<PaintedScope> scopes;
    canvas->getSizer()->collect(scopes);
    ASSERT_EQ(scopes.size(), 20U);
    // The first row's height serves as the unit for the sizes below, which presumes rows of equal
    // height.
    const int rowHeight = scopes[0].getRect().height;
    EXPECT_EQ(canvas->GetClientSize().y, 15 * rowHeight);

    key(WXK_UP);
    EXPECT_EQ(focusedId(), 20);
    // The focus is already on row 20 here, but the scrolling may follow later, so it is waited
    // for.
    ASSERT_TRUE(waitFor([canvas] { return canvas->getScrollPos().y > 0; }));
    // Of 20 rows 15 are visible, so the end of the list is reached at 20 - 15 = 5 rows, with row
    // 20 at the bottom edge.
    EXPECT_EQ(canvas->getScrollPos().y, 5 * rowHeight);
}

TEST_F(MenuPopupTest, RowsPersistBetweenOpeningsAndRemovalRebuildsTheList)
{
    addRows();
    // A second row with id 3, so that the removal below has to take out more than the first match.
    menu->addMenuItem("Again", 3);
    open();
    menu->cancel();
    menu->removeMenuItems(3);
    // No row has this id; the call must leave the list as it is.
    menu->removeMenuItems(77);
    open();
    std::vector<PaintedScope> scopes;
    menu->getOptionPanel()->getCanvas()->getSizer()->collect(scopes);
    std::vector<int> ids;
    for (const PaintedScope& scope : scopes) {
        ids.push_back(scope.getPainted()->getBusinessId());
    }
    // Both rows with id 3 are gone. The line and the disabled row 2 keep their places, as only the
    // id decides what is removed.
    EXPECT_EQ(ids, (std::vector<int>{1, 90, 2, 4}));
}

}  // namespace

TEST_F(MenuPopupTest, AMenuTallerThanTheScreenFitsWhereItOpensAndScrollsToItsLastRow)
{
    // Fifteen rows of a hundred pixels: more than the screen holds.
    for (int id = 1; id <= 15; ++id) {
        // The call returns the new row, so its height can be set before the menu is first opened
        // and measured.
        menu->addMenuItem("Row " + std::to_string(id), id)
            ->getStyles()
            ->setScaledHeight(BaseSize<int>(100));
    }
    // The client area leaves out task bars and the like, so the popup has to fit a smaller
    // rectangle than the whole display.
    const wxRect area =
        wxDisplay(static_cast<unsigned>(wxDisplay::GetFromWindow(frame))).GetClientArea();
    struct Case {
        const char* name;
        wxPoint at;
        bool upwards;
    };
    // The points are relative to that area. Sixty pixels above the bottom there is no room for
    // even one row of a hundred, so the menu opens upwards; thirty pixels from the right edge it
    // has to move left.
    const Case cases[] = {
        {"near the top it opens downwards", area.GetTopLeft() + wxPoint(20, 40), false},
        {"near the bottom it opens upwards", area.GetBottomLeft() + wxPoint(20, -60), true},
        {"at the right edge it moves left", area.GetTopRight() + wxPoint(-30, 40), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu->open(c.at);
        ASSERT_TRUE(waitFor([this] { return menu->IsActive(); }));
        const wxRect rect = menu->GetScreenRect();
        EXPECT_TRUE(area.Contains(rect))
            << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
        if (c.upwards) {
            // GetBottom is the last pixel row inside the rectangle. A menu at y 100 with height 50
            // has its bottom at 149, and 149 + 1 is the point it was opened at.
            EXPECT_EQ(rect.GetBottom() + 1, c.at.y);
        } else {
            EXPECT_EQ(rect.y, c.at.y);
        }
        Q7OptionCanvas* canvas = menu->getOptionPanel()->getCanvas();
        EXPECT_TRUE(canvas->hasToScroll());
        EXPECT_TRUE(menu->getOptionPanel()->getScrollBar()->IsShown());

        key(WXK_UP);
        EXPECT_EQ(focusedId(), 15);
        // The canvas stays in place while its content scrolls, so its rectangle is taken once and
        // the row's rectangle is computed again at each poll.
        const wxRect visible = canvas->GetScreenRect();
        ASSERT_TRUE(waitFor([&] { return visible.Contains(screenRectOf(menu, 15)); }));
        menu->cancel();
        // The next case opens the same popup, so it must be fully hidden first.
        ASSERT_TRUE(waitFor([this] { return !menu->IsShown(); }));
    }
}
