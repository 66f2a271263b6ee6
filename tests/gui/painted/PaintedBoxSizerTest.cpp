/*
 * Checks how a box sizer places its items along its main axis and aligns them across it. Each case
 * creates a box, adds elements of known size, lays the box out and reads the results stored in the
 * sizer's items. Items take their measured size, a share of the free room, or, as overlays, no
 * room at all. The box has to be made before anything is added, and the stored results describe
 * the latest layout. A limit of -1 means unlimited room.
 */
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedSpacer.h"

#include "PaintedTestSupport.h"

#include <gtest/gtest.h>

namespace {

/// A box that the test owns, with helpers to fill and lay it out.
class BoxTest : public ::testing::Test {
protected:
    void make(wxOrientation orientation, int space)
    {
        m_box = std::make_unique<PaintedBoxSizer>(8, orientation);
        m_box->getStyles()->setScaledSpace(space);
    }
    ~BoxTest() override
    {
        // Runs while the box still exists, because the unique_ptr destroys it only after this
        // body.
        if (m_box) {
            deleteDisposed(m_box.get());
        }
    }

    // The element is handed to the box and the returned pointer serves for inspection only. A
    // position of 1 makes it an overlay, as the overlay case shows; 0 keeps it in the row.
    SizedPainted* add(wxSize size, int proportion = 0, int position = 0, bool expand = false,
                      int alignment = 0)
    {
        auto* painted = new SizedPainted(size);
        painted->getStyles()->setProportion(proportion).setPosition(position).setExpand(expand);
        painted->getStyles()->setLayoutAlignment(alignment);
        m_box->addPainted(painted);
        return painted;
    }

    LayoutResult layout(int width, int height, LayoutMode mode = LayoutMode::Force)
    {
        return m_box->layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, Boundaries(0, 0, width, height),
                             Boundaries::NULL_BOUNDARIES, mode);
    }

    const LayoutResult& result(std::size_t index)
    {
        return m_box->getSizerItems()[index].getLayoutResult();
    }
    wxRect rect(std::size_t index)
    {
        // Position and size are stored separately, and the outer boundaries include the margins.
        return wxRect(result(index).getPosition(), result(index).getOuterBoundaries().GetSize());
    }

    std::unique_ptr<PaintedBoxSizer> m_box;
};

}  // namespace

TEST_F(BoxTest, FixedItemsFollowEachOtherWithTheSpace)
{
    make(wxHORIZONTAL, 4);
    add(wxSize(40, 10));
    add(wxSize(50, 30));
    add(wxSize(60, 20));
    const LayoutResult box = layout(-1, -1);
    // Each start is the previous end plus 4: 40 + 4 = 44, then 94 + 4 = 98. No gap follows the
    // last item, so the width is 98 + 60 = 158, and the height is that of the tallest item.
    EXPECT_EQ(rect(0), wxRect(0, 0, 40, 10));
    EXPECT_EQ(rect(1), wxRect(44, 0, 50, 30));
    EXPECT_EQ(rect(2), wxRect(98, 0, 60, 20));
    EXPECT_EQ(box.getInnerBoundaries(), Boundaries(0, 0, 158, 30));
}

TEST_F(BoxTest, StretchItemsShareTheFreeRoom)
{
    make(wxHORIZONTAL, 10);
    add(wxSize(100, 10));
    add(wxSize(5, 10), 1);
    add(wxSize(5, 10), 1);
    const LayoutResult box = layout(300, -1);
    EXPECT_EQ(rect(0), wxRect(0, 0, 100, 10));
    // Free room is 300 - 100 - 2 * 10 = 180, which two equal proportions split into 90 each. The
    // measured width of 5 plays no part.
    EXPECT_EQ(rect(1), wxRect(110, 0, 90, 10));
    EXPECT_EQ(rect(2), wxRect(210, 0, 90, 10));
    EXPECT_EQ(box.getInnerBoundaries().width, 300);
}

TEST_F(BoxTest, CarriedFractionsCompleteTheLastShare)
{
    make(wxVERTICAL, 0);
    for (int i = 0; i < 3; ++i) {
        add(wxSize(10, 1), 1);
    }
    layout(-1, 100);
    // Each share is 33.33. The fractions cut off are carried along, so the last item gets 34 and
    // the box is filled to exactly 100.
    EXPECT_EQ(rect(0), wxRect(0, 0, 10, 33));
    EXPECT_EQ(rect(1), wxRect(0, 33, 10, 33));
    EXPECT_EQ(rect(2), wxRect(0, 66, 10, 34));
}

TEST_F(BoxTest, StretchItemsInAnUnlimitedBoxTakeTheirMeasuredSize)
{
    make(wxHORIZONTAL, 5);
    add(wxSize(10, 10));
    add(wxSize(7, 10), 1);
    add(wxSize(10, 10));
    const LayoutResult box = layout(-1, -1);
    // Without a limit there is no free room to share, so the item falls back to its measured 7: 10
    // + 5 = 15, and 15 + 7 + 5 = 27.
    EXPECT_EQ(rect(1), wxRect(15, 0, 7, 10));
    EXPECT_EQ(rect(2), wxRect(27, 0, 10, 10));
    EXPECT_EQ(box.getInnerBoundaries().width, 37);
}

TEST_F(BoxTest, ItemsThatDoNotFitAreInvalidAndEndTheRow)
{
    struct Case {
        const char* name;
        wxSize second;
        int limit;
        int contentWidth;
    };
    // In the second row 40 + 70 = 110 exceeds 100. The third item would fit after the first, but
    // the row ends at the invalid one.
    const Case cases[] = {
        {"zero width", wxSize(0, 10), -1, 40},
        {"beyond the limit", wxSize(70, 10), 100, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(wxHORIZONTAL, 0);
        add(wxSize(40, 10));
        add(c.second)->setRigid(true);
        add(wxSize(10, 10));
        const LayoutResult box = layout(c.limit, -1);
        EXPECT_TRUE(result(0).isValid());
        EXPECT_FALSE(result(1).isValid());
        EXPECT_EQ(result(2).getOuterBoundaries(), Boundaries::NULL_BOUNDARIES) << "not laid out";
        EXPECT_EQ(box.getInnerBoundaries().width, c.contentWidth);
        // The next make() replaces the box, so the cleanup that the destructor does for the last
        // box is needed here for every round.
        deleteDisposed(m_box.get());
        m_box.reset();
    }
}

TEST_F(BoxTest, OverlayTakesNoRoomAndNoGap)
{
    make(wxHORIZONTAL, 6);
    add(wxSize(20, 10));
    add(wxSize(50, 10), 0, 1);
    add(wxSize(20, 10));
    const LayoutResult box = layout(-1, -1);
    // The overlay starts at 20 + 6 = 26, where the next item starts too. Its width of 50 is
    // ignored: 20 + 6 + 20 = 46.
    EXPECT_EQ(rect(1).GetPosition(), wxPoint(26, 0));
    EXPECT_EQ(rect(2).GetPosition(), wxPoint(26, 0));
    EXPECT_EQ(box.getInnerBoundaries().width, 46);
}

TEST_F(BoxTest, CrossAlignmentAndExpansion)
{
    make(wxHORIZONTAL, 0);
    add(wxSize(10, 30));
    add(wxSize(10, 20), 0, 0, false, wxALIGN_BOTTOM);
    add(wxSize(10, 20), 0, 0, false, wxALIGN_CENTER_VERTICAL);
    add(wxSize(10, 20), 0, 0, true, wxALIGN_BOTTOM);
    add(wxSize(10, 5), 0, 1, true);
    layout(-1, -1);
    // The row is 30 high, set by the first item. Aligned to the bottom, 20 starts at 30 - 20 = 10;
    // centred, at 5.
    EXPECT_EQ(rect(1), wxRect(10, 10, 10, 20));
    EXPECT_EQ(rect(2), wxRect(20, 5, 10, 20));
    EXPECT_EQ(rect(3), wxRect(30, 0, 10, 30)) << "expanded, not aligned";
    EXPECT_EQ(rect(4), wxRect(40, 0, 10, 30)) << "an expanding overlay takes the tallest height";
}

TEST_F(BoxTest, ExpandingItemsInAVerticalBoxPushTheFollowingDown)
{
    /// Grows to twice its width's height when given more width (like wrapping text shrinking).
    class Reflowing : public SizedPainted {
    public:
        Reflowing() : SizedPainted(wxSize(10, 10)) {}

    protected:
        LayoutResult useLayout(double scale, ElementStyle style, wxDC* dc, Boundaries& outer,
                               Boundaries& inner, LayoutMode mode) override
        {
            LayoutResult result = SizedPainted::useLayout(scale, style, dc, outer, inner, mode);
            // The first measure is 10 wide and 10 high. Only once it is expanded beyond that does
            // the height drop to 4, so a box that kept the first height would misplace what
            // follows.
            if (result.getInnerBoundaries().width > 10) {
                result.getInnerBoundaries().height = 4;
            }
            return result;
        }
    };
    make(wxVERTICAL, 0);
    add(wxSize(40, 10));
    auto* reflowing = new Reflowing();
    reflowing->getStyles()->setExpand(true);
    m_box->addPainted(reflowing);
    add(wxSize(10, 10));
    const LayoutResult box = layout(-1, -1);
    // Expanded to the widest item's 40, the element shrinks to 4 high. The next one therefore
    // starts at 10 + 4 = 14 and the total is 24.
    EXPECT_EQ(rect(1), wxRect(0, 10, 40, 4));
    EXPECT_EQ(rect(2), wxRect(0, 14, 10, 10));
    EXPECT_EQ(box.getInnerBoundaries().height, 24);
}

TEST_F(BoxTest, OtherOrientationsGiveAnEmptyResult)
{
    // The value 3 is neither wxHORIZONTAL nor wxVERTICAL.
    make(static_cast<wxOrientation>(3), 0);
    add(wxSize(10, 10));
    EXPECT_EQ(layout(-1, -1).getInnerBoundaries(), Boundaries::NULL_BOUNDARIES);
}

TEST_F(BoxTest, DirtyOnlyLaysOutOnlyTheChangedItemAndMovesTheOthers)
{
    make(wxVERTICAL, 2);
    std::vector<SizedPainted*> rows;
    for (int i = 0; i < 4; ++i) {
        rows.push_back(add(wxSize(30, 10)));
    }
    EXPECT_FALSE(m_box->supportsDirtyOnlyFastPath()) << "never laid out";
    layout(-1, -1);
    EXPECT_TRUE(m_box->supportsDirtyOnlyFastPath());
    // The change of size has to reach the box too, as its own dirty flag is checked next.
    rows[1]->setSize(wxSize(30, 20));
    EXPECT_TRUE(m_box->isDirty());
    const LayoutResult box = layout(-1, -1, LayoutMode::DirtyOnly);
    EXPECT_EQ(rows[0]->layoutCount(), 1);
    EXPECT_EQ(rows[1]->layoutCount(), 2);
    EXPECT_EQ(rows[3]->layoutCount(), 1);
    // Row 1 now ends at 12 + 20 = 32, so row 2 starts at 34 and row 3 at 46. Both are shifted by
    // 10 using their stored results; the layout counts show that row 3 was not measured again.
    EXPECT_EQ(rect(2), wxRect(0, 34, 30, 10));
    EXPECT_EQ(rect(3), wxRect(0, 46, 30, 10));
    EXPECT_EQ(box.getInnerBoundaries(), Boundaries(0, 0, 30, 56));

    // A stretch item makes the request fall back to the full layout.
    rows[2]->getStyles()->setProportion(1);
    rows[2]->markDirty();
    EXPECT_FALSE(m_box->supportsDirtyOnlyFastPath());
    layout(-1, -1, LayoutMode::DirtyOnly);
    // Row 0 did not change, so its second layout proves that the full path ran.
    EXPECT_EQ(rows[0]->layoutCount(), 2);
}

TEST_F(BoxTest, SpacersTakeTheirSizeOrAShare)
{
    make(wxHORIZONTAL, 0);
    m_box->addPainted(PaintedSpacer::create(BaseSize<int>(8)));
    m_box->addPainted(PaintedSpacer::createStretchSpacer());
    add(wxSize(10, 10));
    layout(100, 30);
    EXPECT_EQ(rect(0), wxRect(0, 0, 8, 8));
    // The stretch spacer gets what the others leave: 100 - 8 - 10 = 82.
    EXPECT_EQ(rect(1).width, 82);
    EXPECT_EQ(rect(2).GetPosition(), wxPoint(90, 0));
    EXPECT_EQ(result(0).getScopeCount(), 1u) << "a spacer exposes only its full scope";
}
