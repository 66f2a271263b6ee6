/*
 * Drives a Q7Canvas inside a real wxFrame and checks what layout, size events, disposal and scroll
 * anchoring leave behind. The fixture connects one counter per action to a canvas of 300 x 100; a
 * test then installs a sizer, usually through fill(), runs layout() or reLayout(), and reads
 * boundaries, counters and the recommended scroll position. The counters run on through a whole
 * test, so later expectations state totals and not increments. Disposed elements are only listed
 * as garbage until clearGarbage() runs, which decides when an element pointer may still be used.
 */
#include "gui/painted/Q7Canvas.h"
#include "features/FeatureController.h"
#include "gui/painted/PaintedBoxSizer.h"

#include "PaintedTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <iostream>
#include <map>
#include <sstream>

namespace {

/// Counts the canvas's notifications per action.
struct ActionCounter {
    std::map<Q7CanvasAction, int> counts;
    // onAction() does not look at its slot data, so the counter must be told its action before it
    // is connected.
    Q7CanvasAction current = Q7CanvasAction::CANVAS_FILLED;

    SlotResult onAction(Q7CanvasActionSlotData)
    {
        // operator[] creates a missing entry with zero, so the first notification yields 1.
        ++counts[current];
        return SlotResult::NEXT_SLOT;
    }
};

/// Tells whether an element has been deleted.
class TrackedPainted : public SizedPainted {
public:
    // The flag is borrowed: the destructor writes through it, so the variable must outlive the
    // element.
    TrackedPainted(wxSize size, bool* deleted) : SizedPainted(size), m_deleted(deleted) {}
    ~TrackedPainted() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

/// A canvas in a frame, with a vertical box of rows 200 x 20 and a counter per action.
class CanvasTest : public ::testing::Test {
protected:
    CanvasTest()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "canvas");
        // The canvas is a child of the frame, which destroys it; the fixture therefore keeps a
        // plain pointer and deletes nothing.
        m_canvas = new Q7Canvas(m_frame, wxID_ANY, 0, "canvas", false);
        m_canvas->SetSize(300, 100);
        for (Q7CanvasAction action :
             {Q7CanvasAction::CANVAS_FILLED, Q7CanvasAction::CANVAS_LAYOUTED,
              Q7CanvasAction::CANVAS_RELAYOUTED, Q7CanvasAction::SCROLLING_RECOMMENDED}) {
            m_counters[action].current = action;
            // The slot keeps the address of a map element. Nodes of std::map do not move on
            // insertion, so the counters connected earlier stay valid while the loop adds more.
            m_canvas->connectQ7CanvasAction(action, &ActionCounter::onAction, &m_counters[action]);
        }
    }
    ~CanvasTest() override { m_frame->Destroy(); }

    PaintedBoxSizer* fill(int rows)
    {
        auto* box = PaintedBoxSizer::create(rows, wxVERTICAL);
        for (int i = 0; i < rows; ++i) {
            auto* row = new SizedPainted(wxSize(200, 20));
            // The id is the original row number, so a test can still name a row after others were
            // erased or moved.
            row->setBusinessId(i);
            box->addPainted(row);
        }
        // The canvas takes over the box, and a sizer it held before goes to the garbage list. The
        // returned pointer lets tests change the rows in place.
        m_canvas->setSizer(box);
        return box;
    }
    // An action that never fired reads as zero, because both lookups create missing entries.
    int count(Q7CanvasAction action) { return m_counters[action].counts[action]; }

    wxFrame* m_frame;
    Q7Canvas* m_canvas;
    std::map<Q7CanvasAction, ActionCounter> m_counters;
};

}  // namespace

TEST_F(CanvasTest, EmptyDesignChangesNothing)
{
    // Two kinds of emptiness are tried: no sizer at all, then a sizer without elements. Neither
    // may notify or count as laid out, and the scroll size falls back to the window's own size.
    EXPECT_EQ(m_canvas->layout(true, LayoutMode::Force).getInnerBoundaries(),
              Boundaries::NULL_BOUNDARIES);
    m_canvas->setSizer(PaintedBoxSizer::create(1, wxVERTICAL));
    m_canvas->layout(true, LayoutMode::Force);
    EXPECT_EQ(count(Q7CanvasAction::CANVAS_LAYOUTED), 0);
    EXPECT_EQ(count(Q7CanvasAction::CANVAS_FILLED), 0);
    EXPECT_FALSE(m_canvas->isLaidOut());
    EXPECT_TRUE(m_canvas->isEmpty());
    EXPECT_EQ(m_canvas->getScrollSize(), m_canvas->GetSize());
}

TEST_F(CanvasTest, LayoutFillsTheTreesAndNotifies)
{
    fill(10);
    const LayoutResult result = m_canvas->layout(true, LayoutMode::Force);
    // No axis is pinned here, so the rows keep their width of 200 and their heights add up: 10 *
    // 20 = 200.
    EXPECT_EQ(result.getOuterBoundaries().GetSize(), wxSize(200, 200));
    EXPECT_EQ(m_canvas->getContentRect(), wxRect(0, 0, 200, 200));
    EXPECT_EQ(m_canvas->getBestSize(), wxSize(200, 200));
    EXPECT_EQ(m_canvas->getLastLayoutPerf().mainTreeSize, 10u);
    EXPECT_EQ(m_canvas->getLastLayoutPerf().layoutCalls, 12u) << "panel, box and ten rows";
    EXPECT_EQ(count(Q7CanvasAction::CANVAS_LAYOUTED), 1);
    EXPECT_EQ(count(Q7CanvasAction::CANVAS_FILLED), 1);
    // Each axis takes the larger extent: the width is the canvas's 300 against 200 of content, the
    // height the content's 200 against 100.
    EXPECT_EQ(m_canvas->getScrollSize(), wxSize(300, 200));
}

TEST_F(CanvasTest, PinnedAxesFollowTheClientOnceItIsSized)
{
    struct Case {
        const char* name;
        wxSize client;
        bool innerWins;
        int expectedWidth;
        int expectedBestWidth;
    };
    // A client width of 15 still counts as unsized, so the rows keep their 200. At 300 the
    // expanding rows fill the client, unless the inner layout wins and 200 stays. The best width
    // is 0 while the client dictates the width, and 200 once the content does.
    const Case cases[] = {
        {"not yet sized", wxSize(15, 100), false, 200, 0},
        {"sized", wxSize(300, 100), false, 300, 0},
        {"inner layout wins", wxSize(300, 100), true, 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* box = fill(2);
        for (const PaintedSizerItem& item : box->getSizerItems()) {
            // Without expand a row would keep its own 200 and could not show which width the
            // layout was given.
            PaintedSizer::getPrimaryLayoutReference(item)->getStyles()->setExpand(true);
        }
        m_canvas->setVirtualToClientWidth(true);
        m_canvas->setInnerLayoutWidthWins(c.innerWins);
        // Set again for every case, since a priority limit is used up by a single layout.
        m_canvas->setPrioMaxVirtualSize(c.client);
        const LayoutResult result = m_canvas->layout(false, LayoutMode::Force);
        EXPECT_EQ(result.getOuterBoundaries().width, c.expectedWidth);
        EXPECT_EQ(m_canvas->getBestSize().x, c.expectedBestWidth);
        // The height is not pinned, so it is two rows of 20 in every case.
        EXPECT_EQ(m_canvas->getBestSize().y, 40);
    }
}

TEST_F(CanvasTest, PriorityLimitCountsForOneLayoutOnly)
{
    fill(1);
    m_canvas->setVirtualToClientHeight(true);
    m_canvas->setPrioMaxVirtualSize(wxSize(300, 500));
    m_canvas->layout(false, LayoutMode::Force);
    // Only the height is pinned, so the width stays unlimited at -1, and the priority height of
    // 500 beats the canvas's 100.
    EXPECT_EQ(m_canvas->getMaxVirtualSize(), wxSize(-1, 500));
    m_canvas->layout(false, LayoutMode::Force);
    // No new limit was set in between, so this layout falls back to the canvas's height.
    EXPECT_EQ(m_canvas->getMaxVirtualSize(), wxSize(-1, 100));
}

TEST_F(CanvasTest, EmptyContentKeepsAUnitContentRect)
{
    auto* box = PaintedBoxSizer::create(1, wxVERTICAL);
    // The sizer has an element, but one without extent. The content rectangle is raised to 1 x 1
    // instead of collapsing to nothing.
    box->addPainted(new SizedPainted(wxSize(0, 0)));
    m_canvas->setSizer(box);
    m_canvas->layout(false, LayoutMode::Force);
    EXPECT_EQ(m_canvas->getContentRect(), wxRect(0, 0, 1, 1));
}

TEST_F(CanvasTest, SizeEventsWithTheSameLimitReLayOutOnce)
{
    fill(3);
    m_canvas->setVirtualToClientWidth(true);
    m_canvas->layout(false, LayoutMode::Force);
    // The event is also sent by hand, so that it is handled right here and does not depend on when
    // the platform delivers its own.
    auto resize = [this](wxSize size) {
        m_canvas->SetSize(size);
        wxSizeEvent event(size, m_canvas->GetId());
        event.SetEventObject(m_canvas);
        m_canvas->GetEventHandler()->ProcessEvent(event);
    };
    // Only the width is pinned. The first event moves the limit from 300 to 250 and lays out
    // again; the second changes just the height, 80 to 90, which leaves the limit as it was.
    resize(wxSize(250, 80));
    resize(wxSize(250, 90));
    EXPECT_EQ(count(Q7CanvasAction::CANVAS_RELAYOUTED), 1);
    // A size with a zero side is ignored, although its width differs from the 250 used last.
    wxSizeEvent empty(wxSize(0, 90), m_canvas->GetId());
    m_canvas->GetEventHandler()->ProcessEvent(empty);
    EXPECT_EQ(count(Q7CanvasAction::CANVAS_RELAYOUTED), 1);
    m_canvas->autoReLayout();
    EXPECT_EQ(count(Q7CanvasAction::CANVAS_RELAYOUTED), 1) << "nothing changed";
}

TEST_F(CanvasTest, DisposedItemsLiveUntilTheNextPaintAndTheDraggedOneUntilItIsDropped)
{
    bool plainDeleted = false;
    bool draggedDeleted = false;
    auto* box = PaintedBoxSizer::create(2, wxVERTICAL);
    box->addPainted(new TrackedPainted(wxSize(10, 10), &plainDeleted));
    auto* dragged = new TrackedPainted(wxSize(10, 10), &draggedDeleted);
    box->addPainted(dragged);
    m_canvas->setSizer(box);
    m_canvas->layout(false, LayoutMode::Force);
    // The mark must be set before clear(), so that the element is already being dragged when it is
    // disposed.
    dragged->setActiveDragElement(true);

    // clear() empties the canvas at once but only lists the elements as garbage; the memory lives
    // on.
    m_canvas->clear();
    EXPECT_FALSE(plainDeleted);
    EXPECT_TRUE(m_canvas->isCanvasEmpty());
    m_canvas->clearGarbage();
    EXPECT_TRUE(plainDeleted);
    EXPECT_FALSE(draggedDeleted);
    ASSERT_EQ(m_canvas->getGarbage().size(), 1u) << "the dragged element stays listed";

    // The dragged element was spared above, so it may still be used here. Dropping it removes the
    // only obstacle to its deletion.
    dragged->setActiveDragElement(false);
    m_canvas->clearGarbage();
    EXPECT_TRUE(draggedDeleted);
    EXPECT_TRUE(m_canvas->getGarbage().empty());
}

TEST_F(CanvasTest, ReplacingTheSizerDisposesTheOldOne)
{
    bool deleted = false;
    auto* old = PaintedBoxSizer::create(1, wxVERTICAL);
    old->addPainted(new TrackedPainted(wxSize(10, 10), &deleted));
    m_canvas->setSizer(old);
    // A sizer in use is not disposable; it is replaced by the fill() below.
    EXPECT_FALSE(old->isDisposable());
    fill(1);
    // Two entries: the old box and its one element.
    EXPECT_EQ(m_canvas->getGarbage().size(), 2u);
    m_canvas->clearGarbage();
    EXPECT_TRUE(deleted);
}

TEST_F(CanvasTest, AnchorKeepsTheTopRowWhereItWasOnScreen)
{
    auto* box = fill(20);
    box->getStyles()->setScaledSpace(30);
    m_canvas->layout(false, LayoutMode::Force);
    // Rows start every 50 pixels; row 2 (at 100) lies 10 pixels below the view's top.
    m_canvas->scroll(90);
    // Erasing rows 0 and 1 moves row 2 from 100 to 0 while the canvas is still scrolled to 90.
    box->erase(box->begin());
    box->erase(box->begin());
    m_canvas->reLayout(LayoutMode::Force);
    EXPECT_EQ(m_canvas->getScrollAnchor().scope.getPainted()->getBusinessId(), 2);
    // The gap of 10 pixels is half the row's height of 20.
    EXPECT_DOUBLE_EQ(m_canvas->getScrollAnchor().relY, 0.5);
    // Row 2 now starts at 0, and keeping it 10 pixels below the top gives 0 - 10 = -10. The
    // negative value is passed on, not raised to 0.
    EXPECT_EQ(m_canvas->getRecommendedScrollPos(), wxPoint(0, -10));
    EXPECT_EQ(count(Q7CanvasAction::SCROLLING_RECOMMENDED), 1);

    // Without the anchor in the new tree there is no recommendation.
    m_canvas->scroll(0);
    // This removes row 2, which was the first row left and the anchor at scroll position 0. The
    // counter stays at 1 and the old recommendation is reset.
    box->erase(box->begin());
    m_canvas->reLayout(LayoutMode::Force);
    EXPECT_EQ(count(Q7CanvasAction::SCROLLING_RECOMMENDED), 1);
    EXPECT_EQ(m_canvas->getRecommendedScrollPos(), wxPoint(0, 0));
}

TEST_F(CanvasTest, RecommendationIsCutToTheLastFullView)
{
    auto* box = fill(20);
    m_canvas->layout(false, LayoutMode::Force);
    m_canvas->scroll(295);  // row 14 (280..300) is the anchor
    // Rows 15 to 19 move to the front, so row 14 becomes the last and shifts from 280 to 380. It
    // began 15 pixels above the view's top, which would ask for 395, but 400 pixels of content in
    // a view of 100 end at 300.
    box->moveRange(15, 5, 0);
    m_canvas->reLayout(LayoutMode::Force);
    EXPECT_EQ(m_canvas->getScrollAnchor().scope.getPainted()->getBusinessId(), 14);
    EXPECT_EQ(m_canvas->getRecommendedScrollPos(), wxPoint(0, 400 - 100)) << "not 395";
}

TEST(CanvasAnchorTest, SelectionPrefersPaintedScopesAndNearCentres)
{
    SizedPainted near(wxSize(1, 1));
    SizedPainted far(wxSize(1, 1));
    PaintedPanel panel;
    const std::vector<PaintedScope> candidates = {
        PaintedScope(&panel, wxRect(0, 0, 10, 10), SCOPE_FULL),
        PaintedScope(&far, wxRect(0, 100, 10, 10), SCOPE_FULL),
        PaintedScope(&near, wxRect(0, 20, 10, 10), SCOPE_FULL),
    };
    // The panel's centre (5, 5) is the closest to the origin, yet painted elements take
    // precedence. Among those the centre (5, 25) beats (5, 105), although the farther one comes
    // first in the list.
    const auto anchor = Q7Canvas::selectScrollAnchor(candidates, wxPoint(0, 0));
    ASSERT_TRUE(anchor);
    EXPECT_EQ(anchor->getPainted(), &near);
    EXPECT_FALSE(Q7Canvas::selectScrollAnchor({}, wxPoint(0, 0)));
    // With no painted element to choose from, the panel's scope is accepted as the anchor.
    const auto panelOnly = Q7Canvas::selectScrollAnchor({candidates[0]}, wxPoint(0, 0));
    ASSERT_TRUE(panelOnly);
    EXPECT_TRUE(panelOnly->hasPanel());
}

TEST_F(CanvasTest, ScopesWithoutAreaNeverEnterTheTreeNorBecomeAnchors)
{
    SizedPainted flat(wxSize(50, 0));
    PaintedPanel& panel = m_canvas->getPaintedPanel();
    // The first scope has no height. The second has an area but starts at x = -1, and is refused
    // too.
    panel.clearAndBulkInsert({PaintedScope(&flat, wxRect(0, 40, 50, 0), 1),
                              PaintedScope(&flat, wxRect(-1, 40, 50, 5), 2)});
    // Single insertion must apply the same filter as the bulk one; this scope has no width.
    panel.insertIntoTree(PaintedScope(&flat, wxRect(0, 40, 0, 10), 3));
    EXPECT_TRUE(panel.isTreeEmpty());
    m_canvas->scroll(30);
    EXPECT_TRUE(m_canvas->getScrollScopePosition().scope.isEmpty());
}

TEST_F(CanvasTest, PerformanceLinesAppearWithFeatureNine)
{
    fill(3);
    FeatureController* features = FeatureController::getInstance();
    features->enableFeature(FeatureId::PERFORMANCE_LOG);
    std::ostringstream captured;
    // The buffer is swapped back before any check runs, since std::cerr must not be left pointing
    // into the local stream.
    std::streambuf* previous = std::cerr.rdbuf(captured.rdbuf());
    m_canvas->layout(false, LayoutMode::Force);
    m_canvas->reLayout(LayoutMode::DirtyOnly);
    std::cerr.rdbuf(previous);
    // The controller is a shared instance, so a feature left on would leak into other tests.
    features->disableFeature(FeatureId::PERFORMANCE_LOG);
    const std::string text = captured.str();
    EXPECT_NE(text.find("[PGF CanvasPerf] total="), std::string::npos) << text;
    // Five calls: the panel, the box and three rows.
    EXPECT_NE(text.find(" layoutCalls=5 "), std::string::npos) << text;
    EXPECT_NE(text.find(" trees=3/0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[PGF CanvasRelayoutPerf] mode=DirtyOnly total="), std::string::npos);
    EXPECT_NE(text.find("[PGF CanvasScrollScopePerf] total="), std::string::npos);
    // Six is a stream's default precision, so a format changed for the log lines has to be undone.
    EXPECT_EQ(std::cerr.precision(), 6) << "the stream's format is restored";
}
