/*
 * Checks selection, focus, row limits and scrolling of a Q7OptionPanel through its own navigation
 * calls. The fixture puts the panel in a frame, adds rows straight to the canvas's sizer and keeps
 * their pointers in a parallel list, so that results compare as row numbers. Navigation works on
 * rows that were never laid out; the tests that measure widths, heights or scroll positions first
 * show the frame and lay the canvas out through showAndLayout().
 */
#include "gui/painted/Q7OptionPanel.h"
#include "gui/draw/ScrollBar.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/painted/Q7OptionCanvas.h"
#include "gui/styles/Styles.h"

#include "../draw/ScrollTestSupport.h"
#include "PaintedTestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Row i covers i * 20 up to (i + 1) * 20, which the scroll expectations below build on.
constexpr int ROW_HEIGHT = 20;

/// A shown frame holding an option panel with `count` rows of 20 pixels.
class OptionPanelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "options", wxPoint(40, 40), wxSize(300, 400),
                              wxBORDER_NONE);
        m_panel = new Q7OptionPanel(m_frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_panel, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
    }
    void TearDown() override
    {
        m_frame->Destroy();
        // Destroy() does not delete a top-level window at once; the yield lets queued events run
        // before the next test opens its own frame.
        wxTheApp->Yield(true);
    }

    void addRows(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto* row = new SizedPainted(wxSize(50, ROW_HEIGHT));
            // Expanding makes the row's width follow the canvas, so a scroll bar taking space
            // shows up in the row.
            row->getStyles()->setExpand(true);
            // A plain reference for lookups; the row itself belongs to the sizer. The list must be
            // cleared whenever the panel is.
            m_rows.push_back(row);
            m_panel->getCanvas()->getSizer()->addPainted(row);
        }
    }
    /// The index of a row, -1 for null, so that failures read as row numbers.
    int indexOf(Painted* painted) const
    {
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i] == painted) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    void showAndLayout(int width)
    {
        m_frame->Show();
        m_frame->Layout();
        // A window may reach the screen only after further events, so the layout waits for it.
        ASSERT_TRUE(scrolltest::pumpUntil([this] { return m_frame->IsShownOnScreen(); }));
        m_panel->getCanvas()->reLayout(width);
    }

    wxFrame* m_frame = nullptr;
    Q7OptionPanel* m_panel = nullptr;
    std::vector<SizedPainted*> m_rows;
};

}  // namespace

TEST_F(OptionPanelFixture, NavigationWrapsAroundAndSkipsRowsTheFilterRefuses)
{
    addRows(5);
    // Rows 0 and 4 may not be selected: the eligible rows are 1, 2 and 3.
    m_panel->setSelectableFilter([this](Painted* p) {
        const int i = indexOf(p);
        return i != 0 && i != 4;
    });
    struct Case {
        const char* name;
        int current;  // -1: none selected
        bool forward;
        int expected;
    };
    // The eligible rows form a ring 1, 2, 3. Forward from 3 leads to 1 and backward from 1 to 3.
    // In the last case row 4 is selected but refused by the filter, so the search starts as if
    // nothing were selected and takes row 1.
    const Case cases[] = {
        {"none, forward takes the first eligible", -1, true, 1},
        {"none, backward takes the last eligible", -1, false, 3},
        {"forward steps", 1, true, 2},
        {"backward steps", 2, false, 1},
        {"forward wraps at the end", 3, true, 1},
        {"backward wraps at the start", 1, false, 3},
        {"an ineligible current is not seen", 4, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state is set on the rows directly, past the panel, which also allows an ineligible
        // row to be selected.
        for (SizedPainted* row : m_rows) {
            row->setSelected(false);
        }
        if (c.current >= 0) {
            m_rows[c.current]->setSelected(true);
        }
        EXPECT_EQ(indexOf(m_panel->selectNext(c.forward)), c.expected);
        EXPECT_TRUE(m_rows[c.expected]->isSelected());
        EXPECT_EQ(indexOf(m_panel->getSelectedPainted()), c.expected);
        const int selected = static_cast<int>(
            std::count_if(m_rows.begin(), m_rows.end(), [](auto* r) { return r->isSelected(); }));
        // With row 4 as current, rows 4 and 1 both end up selected, hence 2.
        EXPECT_EQ(selected, c.current == 4 ? 2 : 1) << "an ineligible current keeps its state";
    }

    // A list whose only eligible row is current keeps it.
    m_panel->setSelectableFilter([this](Painted* p) { return indexOf(p) == 2; });
    m_panel->select(m_rows[2]);
    EXPECT_EQ(indexOf(m_panel->selectNext(true)), 2);
    EXPECT_TRUE(m_rows[2]->isSelected());

    // No eligible row: nothing changes.
    m_panel->setSelectableFilter([](Painted*) { return false; });
    EXPECT_EQ(m_panel->selectNext(true), nullptr);
    EXPECT_TRUE(m_rows[2]->isSelected());
    // An empty filter restores the default.
    m_panel->setSelectableFilter({});
    // Row 2 kept its selection through the refused step, so the default filter moves on to row 3.
    EXPECT_EQ(indexOf(m_panel->selectNext(true)), 3);
}

TEST_F(OptionPanelFixture, FocusNeverLandsOnANonInteractiveRow)
{
    addRows(3);
    m_rows[1]->setInteractive(false);

    // Nothing has the focus yet, so going forward starts at the first row.
    EXPECT_EQ(indexOf(m_panel->focusNext(true)), 0);
    EXPECT_TRUE(m_rows[0]->isFocused());
    // The separator-like row is reached, but gets no focus; the previous one lost it.
    EXPECT_EQ(indexOf(m_panel->focusNext(true)), 1);
    EXPECT_FALSE(m_rows[1]->isFocused());
    EXPECT_EQ(m_panel->getFocusedPainted(), nullptr);

    // Focusing the row directly is refused just as it is by navigation.
    m_panel->focus(m_rows[1]);
    EXPECT_EQ(m_panel->getFocusedPainted(), nullptr);
    m_panel->focus(m_rows[2]);
    EXPECT_EQ(indexOf(m_panel->getFocusedPainted()), 2);
    // Skipping it with a filter, as menus do for their separators.
    m_panel->setFocusableFilter([](Painted* p) { return p->isInteractive(); });
    // With row 1 filtered out, the ring is 0 and 2: forward from 2 wraps to 0, then skips to 2,
    // and backward returns to 0.
    EXPECT_EQ(indexOf(m_panel->focusNext(true)), 0);
    EXPECT_EQ(indexOf(m_panel->focusNext(true)), 2);
    EXPECT_EQ(indexOf(m_panel->focusNext(false)), 0);
}

TEST_F(OptionPanelFixture, EmptyListNavigatesNowhere)
{
    // Without rows there is nothing to wrap around to, so the search must end with null.
    EXPECT_EQ(m_panel->selectNext(true), nullptr);
    EXPECT_EQ(m_panel->focusNext(false), nullptr);
    EXPECT_EQ(m_panel->getSelectedPainted(), nullptr);
}

TEST_F(OptionPanelFixture, MoreRowsThanTheMaximumShowTheBarAndNarrowTheRows)
{
    struct Case {
        int rows;
        int maxItems;
        bool scrolls;
        int visibleRows;
    };
    // Only more rows than the maximum scroll: 12 of 10 do, 10 of 10 do not. A maximum of -1 means
    // no limit, so all 12 rows stay visible.
    const Case cases[] = {{12, 10, true, 10}, {10, 10, false, 10}, {12, -1, false, 12}};
    showAndLayout(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, maximum " + std::to_string(c.maxItems));
        // The panel and the fixture's list are emptied together, or the list would keep pointers
        // to rows of the previous case.
        m_panel->clear();
        m_rows.clear();
        addRows(c.rows);
        m_panel->setScalableMaxItems(BaseSize<int>(c.maxItems));
        Q7OptionCanvas* canvas = m_panel->getCanvas();
        canvas->reLayout(300);

        EXPECT_EQ(canvas->hasToScroll(), c.scrolls);
        // The best height stops at the maximum: 12 rows limited to 10 give 200, not 240.
        EXPECT_EQ(canvas->getBestSize().y, c.visibleRows * ROW_HEIGHT);
        EXPECT_EQ(m_panel->getScrollBar()->IsShown(), c.scrolls);
        const int barWidth = m_panel->getScrollBar()->GetClientSize().x;
        // With a width of zero, the narrowed and the full row would be equal and the check below
        // would prove nothing.
        ASSERT_GT(barWidth, 0);
        const wxRect first =
            canvas->getSizer()->getSizerItems().front().getLayoutResult().getClientBoundaries();
        // The 300 passed to reLayout() includes the bar, so the rows get what it leaves over.
        EXPECT_EQ(first.width, c.scrolls ? 300 - barWidth : 300);
    }
}

TEST_F(OptionPanelFixture, SelectingARowBelowTheViewScrollsItIntoView)
{
    addRows(30);
    m_panel->setScalableMaxItems(BaseSize<int>(5));
    showAndLayout(300);
    // The view is fixed at five rows, 100 pixels, so that the expected positions can be
    // calculated.
    m_frame->SetClientSize(300, 5 * ROW_HEIGHT);
    m_frame->Layout();
    ASSERT_TRUE(scrolltest::pumpUntil(
        [this] { return m_panel->getCanvas()->GetClientSize().y == 5 * ROW_HEIGHT; }));

    m_panel->select(m_rows[20]);
    m_panel->scrollToSelected();
    const int y = m_panel->getCanvas()->getScrollPos().y;
    // Row 20 covers 400 to 420. It is fully visible in a view of 100 for any position from 320 to
    // 400, and the two checks allow just that range.
    EXPECT_LE(y, 20 * ROW_HEIGHT);
    EXPECT_GE(y + 5 * ROW_HEIGHT, 21 * ROW_HEIGHT);

    // Backward from the first row wraps to the last and scrolls down to it.
    m_panel->select(m_rows[0]);
    m_panel->scrollToSelected();
    EXPECT_EQ(m_panel->getCanvas()->getScrollPos().y, 0);
    EXPECT_EQ(indexOf(m_panel->selectNext(false)), 29);
    // Row 29 ends at 600, so the view must start at 500 or below. No scrollToSelected() is called
    // here: selectNext() scrolls by itself.
    EXPECT_GE(m_panel->getCanvas()->getScrollPos().y + 5 * ROW_HEIGHT, 30 * ROW_HEIGHT);
}
