/*
 * Pins down integer rectangle and size arithmetic with literal values, so a change of rounding or
 * of a special case shows up at once. In sizes and boundaries, -1 stands for a value that is not
 * set. The alignment and inner rectangle cases run from tables whose trace names the failing row.
 */
#include "gui/painted/Geometry.h"

#include <gtest/gtest.h>

using namespace geometry;

TEST(GeometryTest, InnerRectCollapsesIntoTheMiddleWhenTheMarginsDoNotFit)
{
    struct Case {
        wxRect rect;
        int left, top, right, bottom;
        wxRect expected;
    };
    // Margins that do not fit split the width in proportion: 10 wide with margins 2 and 18
    // collapses at 10 * 2 / 20 = 1. A negative width collapses at the rectangle's own x.
    const Case cases[] = {
        {{0, 0, 10, 40}, 8, 8, 8, 8, {5, 8, 0, 24}},
        {{10, 20, 30, 30}, 5, 5, 5, 5, {15, 25, 20, 20}},
        {{0, 0, 10, 10}, 2, 0, 18, 0, {1, 0, 0, 10}},
        {{0, 0, -4, 10}, 3, 0, 3, 0, {0, 0, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.x << "," << c.rect.width << " m " << c.left);
        EXPECT_EQ(createInnerRect(c.rect, c.left, c.top, c.right, c.bottom), c.expected);
    }
    EXPECT_EQ(createInnerRect(wxRect(0, 0, 10, 40), 8), wxRect(5, 8, 0, 24));
    EXPECT_EQ(createOuterRect(wxRect(5, 5, 10, 10), 2), wxRect(3, 3, 14, 14));
}

TEST(GeometryTest, SizesTreatMinusOneAsUnlimited)
{
    EXPECT_EQ(calcSize(Boundaries(0, 0, -1, -1), Boundaries(0, 0, -1, -1), wxSize(-1, -1)),
              wxSize(-1, -1));
    // The first boundaries cap and the second set a minimum: 150 is cut to 100, and 3 is raised to
    // 5.
    EXPECT_EQ(calcSize(Boundaries(0, 0, 100, -1), Boundaries(0, 0, 0, 5), wxSize(150, 3)),
              wxSize(100, 5));
    EXPECT_EQ(imin({wxSize(-1, 4), wxSize(7, -1)}), wxSize(7, 4));
    EXPECT_EQ(imin({wxSize(-1, -1)}), wxSize(-1, -1));
    EXPECT_EQ(imax({wxSize(-1, 4), wxSize(7, -1)}), wxSize(7, 4));
    EXPECT_EQ(imax({wxPoint(-3, -4)}), wxPoint(0, 0));
    EXPECT_EQ(calcRect(Boundaries(-1, 3, 50, 50), Boundaries(2, -1, -1, -1), wxSize(10, 10)),
              wxRect(2, 3, 10, 10));
}

TEST(GeometryTest, AlignRectMovesOnlyWhenTheReferenceIsLargeEnough)
{
    struct Case {
        int alignment;
        wxRect rect;
        wxPoint expected;
    };
    const wxRect ref(10, 20, 11, 30);
    // Centring 4 in 11 adds (11 - 4) / 2 = 3 to x 10. A rectangle wider than the reference stays
    // at its left edge, and alignment 0 still moves it to the top-left corner.
    const Case cases[] = {
        {wxALIGN_CENTER_HORIZONTAL, {0, 0, 4, 4}, {13, 20}},
        {wxALIGN_RIGHT | wxALIGN_BOTTOM, {0, 0, 4, 10}, {17, 40}},
        {wxALIGN_CENTER_VERTICAL, {0, 0, 4, 10}, {10, 30}},
        {wxALIGN_RIGHT, {0, 0, 20, 4}, {10, 20}},
        {0, {99, 99, 4, 4}, {10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        wxRect rect = c.rect;
        alignRect(ref, rect, static_cast<wxAlignment>(c.alignment));
        EXPECT_EQ(rect.GetPosition(), c.expected);
        EXPECT_EQ(rect.GetSize(), c.rect.GetSize());
    }
}

TEST(GeometryTest, AspectRatioKeepsTheAreaAndNeverDividesByZero)
{
    // The area stays near 10000: the width is sqrt(10000 * 2.0) = 141.4 and the height 70.7, both
    // cut to integers.
    EXPECT_EQ(adjustSizeToAspectRatio(wxSize(100, 100), 2.0), wxSize(141, 70));
    EXPECT_EQ(adjustSizeToAspectRatio(wxSize(200, 100), 2.0), wxSize(200, 100));
    EXPECT_EQ(adjustSizeToAspectRatio(wxSize(0, 100), 2.0), wxSize(0, 100));
    EXPECT_EQ(adjustSizeToAspectRatio(wxSize(100, 100), 0.0), wxSize(100, 100));
    EXPECT_EQ(adjustSizeToAspectRatioWithMinimum(wxSize(10, 10), 2.0, wxSize(100, 100)),
              wxSize(140, 70));
    EXPECT_DOUBLE_EQ(calcAspectRatio(wxSize(30, 10)), 3.0);
    EXPECT_DOUBLE_EQ(calcAspectRatio(wxSize(-1, 10)), 0.0);
    EXPECT_DOUBLE_EQ(calcAspectRatio(wxSize(10, 0)), 0.0);
}

TEST(GeometryTest, RectMiddleAndDistance)
{
    // Width 11 from x 10 has its middle at 15, which itself does not count as left.
    EXPECT_TRUE(isPointLeftOfRectMiddle(wxPoint(14, 0), wxRect(10, 0, 11, 5)));
    EXPECT_FALSE(isPointLeftOfRectMiddle(wxPoint(15, 0), wxRect(10, 0, 11, 5)));
    EXPECT_TRUE(isPointTopOfRectMiddle(wxPoint(0, 1), wxRect(0, 0, 5, 4)));
    EXPECT_DOUBLE_EQ(calcDistance(wxPoint(0, 0), wxPoint(3, 4)), 5.0);
    EXPECT_EQ(addRectSize(wxRect(1, 2, 3, 4), wxSize(10, 20)), wxRect(1, 2, 13, 24));
}
