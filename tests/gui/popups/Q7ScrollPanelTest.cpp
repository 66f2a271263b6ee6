/*
 * Tests a scrolling panel with its own scroll bar, using a column of text fields much higher than
 * the frame. The tests cover when a layout really runs, how a scroll distance is rounded, and when
 * a focused window moves the view. The layout tests rely on the result of Layout, which is true
 * when it did its work, so they first bring the window to rest and then change one thing at a
 * time. The window counts its position in units and the bar in pixels, and both must agree.
 */
#include "gui/popups/Q7ScrollPanel.h"
#include "gui/draw/ScrollBar.h"
#include "gui/painted/Q7OptionCanvas.h"
#include "gui/painted/Q7OptionPanel.h"
#include "gui/popups/DropDownPopup.h"
#include "gui/popups/ScrollPanelWindow.h"

#include "../controls/ControlsTestSupport.h"

#include <gtest/gtest.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

namespace {

// Enough fields to make the column higher than the frame; the tests that scroll or tab out of the
// view depend on that.
constexpr int FIELD_COUNT = 40;

/// A shown frame with a scroll panel of 40 text fields, 200 pixels high.
class ScrollPanelTest : public controlstest::ShownFrameTest {
protected:
    void SetUp() override
    {
        frame->SetClientSize(300, 200);
        m_panel = new Q7ScrollPanel(frame, wxID_ANY);
        auto* frameSizer = new wxBoxSizer(wxVERTICAL);
        frameSizer->Add(m_panel, 1, wxEXPAND);
        frame->SetSizer(frameSizer);
        // The fields and their sizer belong to this inner window, which is the one that scrolls,
        // and not to the panel around it.
        ScrollPanelWindow* content = m_panel->getContentPanel();
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        for (int i = 0; i < FIELD_COUNT; ++i) {
            m_fields.push_back(new wxTextCtrl(content, wxID_ANY, std::to_string(i)));
            sizer->Add(m_fields.back(), 0, wxEXPAND | wxALL, 2);
        }
        content->SetSizer(sizer);
        show();
        // Called last, when the fields exist and the shown frame has given the panel its size.
        m_panel->refresh();
    }

    ScrollPanelWindow* content() const { return m_panel->getContentPanel(); }
    /// Whether the field lies wholly inside the content's visible area.
    bool isInView(wxTextCtrl* field) const
    {
        const wxRect view(wxPoint(0, 0), content()->GetClientSize());
        // The field's screen position is converted into the content's client coordinates, so the
        // current scroll position is already accounted for.
        const wxRect rect(content()->ScreenToClient(field->GetScreenPosition()), field->GetSize());
        return view.Contains(rect);
    }

    Q7ScrollPanel* m_panel = nullptr;
    // The pointers are borrowed: the content window is the parent of the fields and deletes them.
    std::vector<wxTextCtrl*> m_fields;
};

}  // namespace

TEST_F(ScrollPanelTest, LayoutRunsOnlyWhenSomethingVisibleChanged)
{
    ScrollPanelWindow* window = content();
    // Uses up any layout still due from the setup, so the result does not matter here.
    window->Layout();
    EXPECT_FALSE(window->Layout()) << "nothing changed";

    m_fields[3]->Hide();
    EXPECT_TRUE(window->Layout()) << "a hidden field changes the descendants";
    EXPECT_FALSE(window->Layout());

    // Positions are not part of what is compared, so a shift by 3 pixels does not lead to a
    // layout.
    m_fields[5]->Move(m_fields[5]->GetPosition() + wxPoint(3, 0));
    EXPECT_FALSE(window->Layout()) << "a move without a size change";

    // The size event lays out for the new width at once; the next layout is forced.
    const wxSize size = window->GetSize();
    const int fieldWidth = m_fields[0]->GetSize().x;
    window->SetSize(size.x - 20, size.y);
    EXPECT_EQ(m_fields[0]->GetSize().x, fieldWidth - 20) << "a width change";
    EXPECT_TRUE(window->Layout()) << "the next layout is forced";
    EXPECT_FALSE(window->Layout());

    // This switches off the comparison with the last state, so even an unchanged window is laid
    // out.
    window->setAlternativeLayout(false);
    EXPECT_TRUE(window->Layout()) << "the toolkit's layout always runs";
}

TEST_F(ScrollPanelTest, ScrollingGoesByWholeUnitsAndMovesTheBar)
{
    // The distance is rounded down to whole units of 5 pixels: 17 gives 3 units, and the bar
    // stands at 3 * 5 = 15.
    content()->scroll(17);
    EXPECT_EQ(content()->GetViewStart().y, 3);
    EXPECT_EQ(m_panel->getScrollBar()->getScrollPosition(), 15);
    EXPECT_EQ(content()->GetViewStart().x, 0);
}

TEST_F(ScrollPanelTest, TabbingToAFieldBelowTheViewScrollsItIntoView)
{
    int last = 0;
    // Ends with the index of the last field wholly in view. It is found at run time, because the
    // height of a field depends on the platform.
    while (last + 1 < FIELD_COUNT && isInView(m_fields[last + 1])) {
        ++last;
    }
    // One more field must follow below the view, or Tab would have nothing to scroll to.
    ASSERT_LT(last + 1, FIELD_COUNT);
    ASSERT_TRUE(focus(m_fields[last]));
    EXPECT_EQ(content()->GetViewStart().y, 0);

    // Its bottom is visible already: nothing moves.
    m_panel->scrollToFocus(true);
    EXPECT_EQ(content()->GetViewStart().y, 0);

    simulator.Char(WXK_TAB);
    ASSERT_TRUE(controlstest::waitFor([&] { return wxWindow::FindFocus() == m_fields[last + 1]; }));
    // The focus may arrive before the scrolling that it causes, so the remaining events run before
    // the view is checked.
    testsupport::waitForInputHandled();
    EXPECT_TRUE(isInView(m_fields[last + 1]));
    EXPECT_GT(content()->GetViewStart().y, 0);
    EXPECT_TRUE(isInView(m_fields[last])) << "just enough to show it";
    EXPECT_EQ(m_panel->getScrollBar()->getScrollPosition(),
              content()->GetViewStart().y * Q7ScrollPanel::SCROLL_RATE);
}

TEST_F(ScrollPanelTest, ADragInsideForcesTheNextTwoLayouts)
{
    ScrollPanelWindow* window = content();
    window->Layout();
    ASSERT_FALSE(window->Layout());

    const wxPoint inside = window->GetScreenPosition() + wxPoint(150, 100);
    simulator.MouseMove(inside);
    ASSERT_TRUE(controlstest::waitFor([&] { return wxGetMousePosition() == inside; }));
    simulator.MouseDown();
    ASSERT_TRUE(controlstest::waitFor([] { return wxGetMouseState().LeftIsDown(); }));
    // The event made here carries no pressed button, so the drag can be known only from the
    // simulated press. The wait above makes sure that the system reports it.
    wxMouseEvent motion(wxEVT_MOTION);
    EXPECT_TRUE(window->handleEvent(motion)) << "the motion goes on";
    simulator.MouseUp();
    ASSERT_TRUE(controlstest::waitFor([] { return !wxGetMouseState().LeftIsDown(); }));
    testsupport::waitForInputHandled();

    // Nothing visible has changed since the layout that returned false above, so only the drag can
    // account for these two.
    EXPECT_TRUE(window->Layout());
    EXPECT_TRUE(window->Layout());
    EXPECT_FALSE(window->Layout());
}

TEST_F(ScrollPanelTest, AFocusedWindowInsideADropDownPopupNeverScrollsThePanel)
{
    content()->scroll(100);
    const int start = content()->GetViewStart().y;
    // At the very top an unwanted scroll up to the first field would go unnoticed, so the view has
    // to start further down.
    ASSERT_GT(start, 0);
    // The popup's parent is a field of the panel, so its canvas is a descendant of the content
    // window as well. The popup between them is what must keep the panel still.
    DropDownPopup* popup = new DropDownPopup(m_fields[0]);
    popup->runCreationSteps();
    content()->scrollToChild(popup->getOptionPanel()->getCanvas());
    EXPECT_EQ(content()->GetViewStart().y, start);
    // The same kind of window outside a popup is scrolled to.
    content()->scrollToChild(m_fields[0]);
    EXPECT_EQ(content()->GetViewStart().y, 0);
    popup->Destroy();
}
