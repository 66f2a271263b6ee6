/*
 * Compares a strip that creates its cells on demand with the same cells laid out one by one in a
 * box sizer. The fixture's elementsOf feeds both sides: laidOutBySizer gives the expected
 * rectangles, while StripPanel hands the function to a PaintedStrip and asks the panel what an
 * area shows. fullScopes turns either result into a map by cell kind and item, so the two can be
 * compared directly. Further tests count the created elements, reorder items and dispose of a
 * strip during a drag.
 */
#include "gui/painted/PaintedStrip.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedCell.h"
#include "gui/styles/Styles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int STRIP_OVERLAY = 1;

/// The elements of an item, keyed for comparison: the cell's kind and item number.
using StripKey = std::pair<int, int>;
using StripRects = std::map<StripKey, wxRect>;

/// A strip of cells as the analysis table's totals and headers are: a hover mark lying on
/// each total, or one expanding cell per item, in a box of a gap of 3.
class StripTest : public ::testing::Test {
protected:
    StripTest()
    {
        // The styles are members of the fixture and go by pointer into many cells at once, so they
        // are marked shared; no cell may delete them.
        for (Styles* styles : {&m_mark, &m_total, &m_gap, &m_tall, &m_low, &m_wide, &m_narrow}) {
            styles->setShared(true);
        }
        m_mark.setScaledWidth(BaseSize<int>(44)).setScaledHeight(BaseSize<int>(30));
        // The mark must take no room along the strip: with a width of 44 and a gap of 3, item n
        // starts at 47 * n although it has two elements.
        m_mark.setPosition(STRIP_OVERLAY).setZIndex(-1);
        m_total.setScaledWidth(BaseSize<int>(44)).setScaledHeight(BaseSize<int>(30));
        m_gap.setScaledSpace(BaseSize<int>(3));
        m_tall.setScaledWidth(BaseSize<int>(44)).setScaledHeight(BaseSize<int>(50));
        m_low.setScaledWidth(BaseSize<int>(44)).setScaledHeight(BaseSize<int>(20));
        m_wide.setScaledWidth(BaseSize<int>(80)).setScaledHeight(BaseSize<int>(30));
        m_narrow.setScaledWidth(BaseSize<int>(50)).setScaledHeight(BaseSize<int>(30));
        for (Styles* styles : {&m_tall, &m_low, &m_wide, &m_narrow}) {
            styles->setExpand(true);
        }
    }

    /// What the table shows of `item`: a total under its mark, or one expanding cell of the
    /// same extent along the strip that is larger across for every third item.
    std::vector<Painted*> elementsOf(int item, bool totals, wxOrientation orientation)
    {
        // The order counts, as tests read the total as element 1 of a slot. The new cells pass to
        // the sizer or strip they are handed to.
        if (totals) {
            return {new PaintedCell(&m_mark, item, -1, nullptr, nullptr, PaintedCell::CORNER),
                    new PaintedCell(&m_total, item, -1, nullptr, nullptr, PaintedCell::HEADER)};
        }
        // Only the extent across the strip differs, so the pitch measured on one item holds for
        // the others. In a row, items 0, 3 and 6 are 50 high and the rest 20, while each is 44
        // wide.
        Styles* large = orientation == wxHORIZONTAL ? &m_tall : &m_wide;
        Styles* small = orientation == wxHORIZONTAL ? &m_low : &m_narrow;
        return {new PaintedCell(item % 3 == 0 ? large : small, item, -1, nullptr, nullptr,
                                PaintedCell::VALUE)};
    }

    /// The full scopes of a panel's tree or strip, by kind and item.
    static StripRects fullScopes(const std::vector<PaintedScope>& scopes)
    {
        StripRects rects;
        for (const PaintedScope& scope : scopes) {
            const auto* cell = dynamic_cast<const PaintedCell*>(scope.getPainted());
            if (cell != nullptr && scope.getId() == SCOPE_FULL) {
                rects[{cell->getCellType(), cell->getColumn()}] = scope.getRect();
            }
        }
        return rects;
    }

    static void layOut(PaintedPanel& panel, const Boundaries& bounds)
    {
        panel.layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, bounds, bounds, LayoutMode::Force);
        panel.fillTree(true, LayoutMode::Force);
    }
    static void disposeAll(PaintedPanel& panel)
    {
        std::vector<LayoutSupport*> items;
        panel.dispose(items);
        for (LayoutSupport* item : items) {
            delete item;
        }
    }

    /// Every element in a box sizer of its own, as the table held them before.
    StripRects laidOutBySizer(wxOrientation orientation, int count, bool totals,
                              const Boundaries& bounds, wxRect& spanning)
    {
        PaintedPanel panel;
        panel.setDisposable(false);
        auto* box = PaintedBoxSizer::create(&m_gap, 2 * count, orientation, false);
        for (int item = 0; item < count; ++item) {
            for (Painted* element : elementsOf(item, totals, orientation)) {
                box->addPainted(element);
            }
        }
        panel.setSizer(box);
        layOut(panel, bounds);
        spanning = panel.getRelativeSpanningRect();
        // Copied out before disposal, because the scopes point to cells that disposeAll deletes;
        // the map holds plain numbers and rectangles.
        const StripRects rects = fullScopes(panel.getTreeScopes());
        disposeAll(panel);
        return rects;
    }

    /// A strip in a box sizer as the table's canvases hold it.
    struct StripPanel {
        PaintedPanel panel;
        PaintedStrip* strip = nullptr;
        // Set by a test that has disposed of the panel itself, so that the destructor does not do
        // it a second time.
        bool disposed = false;
        StripPanel(StripTest& test, wxOrientation orientation, int count, bool totals,
                   const Boundaries& bounds)
        {
            panel.setDisposable(false);
            auto* box = PaintedBoxSizer::create(&test.m_gap, 1, orientation, false);
            strip = new PaintedStrip(orientation, count, &test.m_gap,
                                     [&test, totals, orientation](int item) {
                                         return test.elementsOf(item, totals, orientation);
                                     });
            box->addPainted(strip);
            strip->attachTo(&panel, nullptr);
            panel.setSizer(box);
            layOut(panel, bounds);
        }
        ~StripPanel()
        {
            if (!disposed) {
                disposeAll(panel);
            }
        }
        StripPanel(const StripPanel&) = delete;
        StripPanel& operator=(const StripPanel&) = delete;

        // Asking for an area can create elements although the method is const, since the strip
        // makes an item when a view first needs it.
        StripRects shown(const wxRect& area) const
        {
            std::vector<PaintedScope> found;
            panel.findIntersecting(area, found);
            return fullScopes(found);
        }
    };

    Styles m_mark;
    Styles m_total;
    Styles m_gap;
    Styles m_tall;
    Styles m_low;
    Styles m_wide;
    Styles m_narrow;
};

}  // namespace

TEST_F(StripTest, PlacesEveryElementWhereTheBoxSizerPlacedIt)
{
    struct Case {
        const char* name;
        wxOrientation orientation;
        int count;
        bool totals;
        Boundaries bounds;
    };
    const Case cases[] = {
        {"totals in a row", wxHORIZONTAL, 7, true, Boundaries(0, 0, -1, -1)},
        {"totals in a column", wxVERTICAL, 5, true, Boundaries(0, 0, -1, -1)},
        {"one total", wxVERTICAL, 1, true, Boundaries(0, 0, -1, -1)},
        {"headers as tall as the room", wxHORIZONTAL, 6, false, Boundaries(0, 0, -1, 120)},
        {"headers as wide as the room", wxVERTICAL, 6, false, Boundaries(0, 0, 90, -1)},
        {"headers without a limit across", wxHORIZONTAL, 8, false, Boundaries(0, 0, -1, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxRect spanning;
        const StripRects expected =
            laidOutBySizer(c.orientation, c.count, c.totals, c.bounds, spanning);
        // Guards the comparison below, which two empty maps would also pass. Seven totals give 14
        // entries, six headers give 6.
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(c.count * (c.totals ? 2 : 1)));
        StripPanel shown(*this, c.orientation, c.count, c.totals, c.bounds);
        EXPECT_EQ(shown.panel.getRelativeSpanningRect(), spanning);
        EXPECT_EQ(shown.shown(spanning), expected);
    }
}

TEST_F(StripTest, MakesOnlyTheItemsAViewShowsAndHitsThemToTheirLastPixel)
{
    StripPanel shown(*this, wxHORIZONTAL, 2000, true, Boundaries(0, 0, -1, -1));
    // The first item measured the pitch: 44 pixels and a gap of 3.
    EXPECT_EQ(shown.strip->getCreatedElementCount(), 2U);
    // The view covers x from 47010 to 47409. Item 1000 reaches from 47000 to 47043, item 1008
    // starts at 47376 and item 1009 at 47423, so nine items show, each with two elements.
    const StripRects view = shown.shown(wxRect(47 * 1000 + 10, 0, 400, 30));
    EXPECT_EQ(view.size(), 2U * 9);
    EXPECT_LE(shown.strip->getCreatedElementCount(), 2U + 2U * 9);

    // Item 1008 covers x from 47376 to 47419. GetBottomRight is the last pixel inside, so one step
    // to the right is the first of the three gap pixels.
    const wxRect last = view.at({PaintedCell::HEADER, 1008});
    std::vector<PaintedScope> hit;
    shown.panel.findAtPos(last.GetBottomRight(), hit);
    EXPECT_EQ(fullScopes(hit).size(), 2U) << "the total and its mark";
    hit.clear();
    shown.panel.findAtPos(last.GetTopRight() + wxPoint(1, 0), hit);
    EXPECT_TRUE(fullScopes(hit).empty()) << "the gap between two items";
    hit.clear();
    shown.panel.findAtPos(wxPoint(47 * 2000, 5), hit);
    EXPECT_TRUE(fullScopes(hit).empty()) << "beyond the last item";
}

TEST_F(StripTest, AMoveChangesWhereTheItemsStandAsTheSizerWouldMoveThem)
{
    struct Case {
        int from;
        int to;
        bool moves;
        std::vector<int> order;
    };
    // The item goes in front of slot `to`, counted before the move, and 4 means the end: moving 1
    // to 3 puts it between 2 and 3. A move that changes nothing, such as 1 to 2, reports false, as
    // does an index out of range.
    const Case cases[] = {
        {0, 4, true, {1, 2, 3, 0}},  {3, 0, true, {3, 0, 1, 2}},  {1, 3, true, {0, 2, 1, 3}},
        {1, 1, false, {0, 1, 2, 3}}, {1, 2, false, {0, 1, 2, 3}}, {4, 0, false, {0, 1, 2, 3}},
        {0, 5, false, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        StripPanel shown(*this, wxVERTICAL, 4, true, Boundaries(0, 0, -1, -1));
        const wxRect first = shown.shown(wxRect(0, 0, 44, 1000)).at({PaintedCell::HEADER, 0});
        EXPECT_EQ(shown.strip->moveItem(c.from, c.to), c.moves);
        EXPECT_EQ(shown.strip->getOrder(), c.order);
        const StripRects moved = shown.shown(wxRect(0, 0, 44, 1000));
        for (int slot = 0; slot < 4; ++slot) {
            SCOPED_TRACE(slot);
            const auto* total = dynamic_cast<PaintedCell*>(shown.strip->elementsAt(slot)[1]);
            ASSERT_NE(total, nullptr);
            EXPECT_EQ(total->getColumn(), c.order[slot]);
            // The pitch in a column is 30 + 3 = 33, so slot 3 lies 99 below the first.
            EXPECT_EQ(moved.at({PaintedCell::HEADER, c.order[slot]}).y, first.y + slot * 33);
        }
    }
}

TEST_F(StripTest, AnElementBeingDraggedOutlivesItsDisposedStrip)
{
    // Declared outside the block so that the elements live until StripPanel is destroyed; the
    // strip is still read after it was disposed of.
    std::vector<LayoutSupport*> garbage;
    Painted* dragged = nullptr;
    {
        StripPanel shown(*this, wxHORIZONTAL, 10, true, Boundaries(0, 0, -1, -1));
        dragged = shown.strip->elementsAt(3)[1];
        dragged->setActiveDragElement(true);
        shown.panel.dispose(garbage);
        shown.disposed = true;
        EXPECT_EQ(shown.panel.getScopeSource(), nullptr) << "the strip let go of its panel";
        const std::vector<Painted*>& left = shown.strip->elementsAt(3);
        EXPECT_EQ(std::count(left.begin(), left.end(), dragged), 0) << "nor lists it";
    }
    // Exactly once, as the loop deletes each entry and a repeated one would be deleted twice.
    ASSERT_EQ(std::count(garbage.begin(), garbage.end(), dragged), 1);
    for (LayoutSupport* item : garbage) {
        delete item;
    }
}
