// The canvas panel and the single-element control on real windows, driven by the display's
// real pointer where the behaviour depends on it.
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/draw/ScrollBar.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/wxPGFComponent.h"
#include "gui/styles/Styles.h"

#include "CanvasPanelFrame.h"
#include "PaintedTestSupport.h"
#include "gui/draw/ScrollTestSupport.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <memory>

using scrolltest::movePointer;
using scrolltest::pumpUntil;

namespace {

/// A shown frame filled by a canvas panel of 300 rows of 200 x 20.
class CanvasPanelTest : public ::testing::Test {
protected:
    // The set-up is done here rather than in a constructor because a fatal assertion can only be
    // used in a function returning void.
    void SetUp() override
    {
        m_window = std::make_unique<CanvasPanelFrame>("canvas panel", wxSize(320, 240));
        m_frame = m_window->frame();
        m_panel = m_window->panel();
        const Q7CanvasAction actions[] = {Q7CanvasAction::LEFT_CLICK, Q7CanvasAction::PAINTED_LEFT,
                                          Q7CanvasAction::MOUSE_LEFT_CANVAS};
        // Full size from the start, since the canvas keeps the address of each recorder and a
        // later growth would move them.
        m_recorders.resize(std::size(actions));
        for (std::size_t i = 0; i < std::size(actions); ++i) {
            m_recorders[i] = ActionRecorder{&m_log, actions[i]};
            canvas()->connectQ7CanvasAction(actions[i], &ActionRecorder::record, &m_recorders[i]);
        }
        // The 300 rows add up to a content height of 6000, the figure the scrolling tests count
        // on.
        m_box = PaintedBoxSizer::create(300, wxVERTICAL);
        for (int i = 0; i < 300; ++i) {
            auto* row = new SizedPainted(wxSize(200, 20));
            row->setBusinessId(i);
            m_box->addPainted(row);
        }
        canvas()->setSizer(m_box);
        ASSERT_TRUE(m_window->showAndLayout());
    }
    void TearDown() override { m_window->close(); }

    Q7Canvas* canvas() const { return m_panel->getCanvas(); }
    // The index refers to the sizer's present items, so after rows are erased the same number
    // names a different row.
    Painted* row(int index) const
    {
        return m_box->getSizerItems()[static_cast<std::size_t>(index)].getReference().getPainted();
    }
    /// The screen point in the middle of a row as it is on screen now.
    wxPoint onScreen(int index) const
    {
        // The scope built here only serves as a search key, hence its empty rectangle; the one
        // found carries the laid out position. Adding (100, 10), half of 200 x 20, gives the
        // middle, and the conversion to screen coordinates takes the scrolling into account.
        const auto scope =
            canvas()->getPaintedPanel().findScope(PaintedScope(row(index), wxRect(), SCOPE_FULL));
        return canvas()->virtualToScreenPos(scope->getRect().GetPosition() + wxPoint(100, 10));
    }
    bool logged(Q7CanvasAction action) const
    {
        return std::find(m_log.begin(), m_log.end(), action) != m_log.end();
    }

    wxUIActionSimulator m_simulator;
    std::unique_ptr<CanvasPanelFrame> m_window;
    wxFrame* m_frame = nullptr;
    Q7CanvasPanel* m_panel = nullptr;
    PaintedBoxSizer* m_box = nullptr;
    std::vector<Q7CanvasAction> m_log;
    std::vector<ActionRecorder> m_recorders;
};

}  // namespace

TEST_F(CanvasPanelTest, ContentTallerThanTheViewShowsTheVerticalBarOnly)
{
    // The content is 6000 high in a frame of 240, but its rows of 200 fit into the width of 320.
    EXPECT_TRUE(m_panel->getVScrollBar()->IsShown());
    EXPECT_FALSE(m_panel->getHScrollBar()->IsShown());
}

TEST_F(CanvasPanelTest, AClickReportsTheElementsScope)
{
    // A simulated click lands wherever the pointer is, so the pointer must have arrived first. The
    // events then come through the event loop, which is why the test pumps until the click is
    // logged instead of checking at once.
    ASSERT_TRUE(movePointer(m_simulator, onScreen(3)));
    m_simulator.MouseClick();
    ASSERT_TRUE(pumpUntil([this] { return logged(Q7CanvasAction::LEFT_CLICK); }));
    EXPECT_EQ(canvas()->getLeftClickScope().getPainted(), row(3));
}

TEST_F(CanvasPanelTest, HoverSetsTheElementsToolTip)
{
    row(5)->setToolTip("row five");
    ASSERT_TRUE(movePointer(m_simulator, onScreen(5)));
    EXPECT_TRUE(pumpUntil([this] { return canvas()->GetToolTipText() == "row five"; }))
        << canvas()->GetToolTipText();
    EXPECT_TRUE(row(5)->isHovered(SCOPE_FULL));
}

TEST_F(CanvasPanelTest, LeavingTheWindowReportsTheLeftElementThenTheCanvas)
{
    ASSERT_TRUE(movePointer(m_simulator, onScreen(1)));
    // Leaving reports an element only if one was hovered, so the test waits for the hover before
    // it clears the log and moves away.
    ASSERT_TRUE(pumpUntil([this] { return row(1)->isHovered(SCOPE_FULL); }));
    m_log.clear();
    // A target 40 pixels beyond the frame's bottom right corner takes the pointer clear of the
    // window.
    ASSERT_TRUE(
        movePointer(m_simulator, m_frame->GetScreenRect().GetBottomRight() + wxPoint(40, 40)));
    ASSERT_TRUE(pumpUntil([this] { return logged(Q7CanvasAction::MOUSE_LEFT_CANVAS); }));
    const auto left = std::find(m_log.begin(), m_log.end(), Q7CanvasAction::PAINTED_LEFT);
    const auto gone = std::find(m_log.begin(), m_log.end(), Q7CanvasAction::MOUSE_LEFT_CANVAS);
    // This also fails when the element's notification is missing: the search then gives the end of
    // the log, which is not before the canvas's entry.
    EXPECT_LT(left, gone);
    EXPECT_FALSE(row(1)->isHovered(SCOPE_FULL));
}

TEST_F(CanvasPanelTest, RemovingRowsAboveKeepsTheTopRowInPlace)
{
    // Ten rows of 20 make 200, so at 205 row 10 is the topmost visible row with its first 5 pixels
    // cut off.
    m_panel->vscroll(205);
    ASSERT_EQ(m_panel->getScrollPos().y, 205);
    const wxPoint before = onScreen(10);
    for (int i = 0; i < 10; ++i) {
        // The first item is erased each time, as the next row moves up to take its place.
        m_box->erase(m_box->begin());
    }
    m_panel->reLayout();
    // The 200 pixels removed above the view are taken off the position, 205 - 200 = 5, so the row
    // stays where it was on screen.
    EXPECT_EQ(m_panel->getScrollPos().y, 5);
    EXPECT_EQ(m_panel->getVScrollBar()->getScrollPosition(), 5);
    EXPECT_EQ(onScreen(0), before) << "the former row 10 is now the first";
}

TEST_F(CanvasPanelTest, ScrollingBeyondTheEndStopsAtTheLastView)
{
    m_panel->vscroll(100000);
    // The last valid position shows the end of the content at the bottom of the view, so it is the
    // content height less the view height.
    EXPECT_EQ(m_panel->getScrollPos().y, 6000 - canvas()->getScrollViewSize().y);
}

TEST(PGFComponentTest, SitsAmongNativeControlsAtItsElementsSize)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "component");
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(new wxButton(frame, wxID_ANY, "before"));
    auto* element = new Painted();
    element->getStyles()->setAbsoluteSize(wxSize(80, 30));
    auto* component = wxPGFComponent::create(frame, wxID_ANY, element);
    sizer->Add(component);
    sizer->Add(new wxButton(frame, wxID_ANY, "after"));
    frame->SetSizer(sizer);
    // The component is laid out before the frame, so that its best size is known when the native
    // sizer assigns the space.
    component->layout(false, LayoutMode::Force);
    frame->Layout();
    EXPECT_EQ(component->GetBestSize(), wxSize(80, 30));
    EXPECT_EQ(component->GetSize(), wxSize(80, 30));
    // Asked through the component, the styles are the element's own object, not a copy.
    EXPECT_EQ(component->getStyles(), element->getStyles());

    component->applyTheme(THEME_MENU_OPTION);
    EXPECT_EQ(element->getTheme(), THEME_MENU_OPTION);
    EXPECT_EQ(element->getStyles()->getTheme(), THEME_MENU_OPTION);
    // The qualified call bypasses the component's own getStyles, which returns the element's
    // styles, and reaches those of the canvas. The theme must have gone to the element alone.
    EXPECT_NE(component->PPISupport::getStyles()->getTheme(), THEME_MENU_OPTION)
        << "the canvas's own look stays";
    frame->Destroy();
}
