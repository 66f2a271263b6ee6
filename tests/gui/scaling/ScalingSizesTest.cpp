/*
 * Checks the scaling rules for sizes and the registry that keeps scaled values up to date. A
 * registry hands out a pointer to a cell and remembers the unscaled base behind it; a later call
 * to scale recomputes the cells from their bases with the new factor and element style, so
 * rounding errors do not add up. Cells keep their address as the registry grows, and the flag
 * given on removal decides whether the cell is freed or left to the caller.
 */
#include "gui/scaling/ScalingSizes.h"

#include "gui/LogCapture.h"

#include <gtest/gtest.h>

TEST(ScalingSizesTest, ScaleRuleRoundsHalfAwayFromZeroAndKeepsDefaults)
{
    struct Case {
        int value;
        double factor;
        int want;
    };
    // Just -1 is kept as the default marker; -2 is scaled like other numbers. 3 at 1.5 is 4.5 and
    // rounds to 5, and -3 goes to -5.
    const Case cases[] = {
        {-1, 1.0, -1}, {-1, 3.7, -1}, {-2, 2.0, -4}, {3, 1.5, 5},   {-3, 1.5, -5},
        {2, 1.25, 3},  {1, 1.25, 1},  {0, 8.0, 0},   {10, 1.0, 10}, {7, 1.1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " at " << c.factor);
        EXPECT_EQ(scale(c.value, c.factor), c.want);
    }
    EXPECT_EQ(scale(wxSize(-1, 10), 1.5), wxSize(-1, 15));
    EXPECT_EQ(scale(wxPoint(3, -1), 2.0), wxPoint(6, -1));
    EXPECT_EQ(scale(wxRect(-1, 3, 5, -1), 2.0), wxRect(-1, 6, 10, -1));
    EXPECT_EQ(scale(wxString("abc"), 4.0), "abc");
}

TEST(ScalingSizesTest, ScaleClampsTheFactorToOneToEight)
{
    struct Case {
        double factor;
        double stored;
    };
    const Case cases[] = {{0.5, 1.0}, {-3.0, 1.0}, {1.0, 1.0}, {2.5, 2.5}, {8.0, 8.0}, {12.0, 8.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        ScalingSupport support;
        support.scale(c.factor, ELEMENT_STYLE_SMALL);
        EXPECT_DOUBLE_EQ(support.getScaleFactor(), c.stored);
        EXPECT_EQ(support.getElementStyle(), ELEMENT_STYLE_SMALL);
    }

    ScalingSizes<int> registry;
    int* cell = registry.addScalableSize(10);
    registry.scale(12.0, ELEMENT_STYLE_NORMAL);
    EXPECT_EQ(*cell, 80);
    // Not-a-number falls back to factor 1. The cell returns to 10 because it is computed from its
    // base and not from the 80 it held.
    registry.scale(std::nan(""), ELEMENT_STYLE_NORMAL);
    EXPECT_DOUBLE_EQ(registry.getScaleFactor(), 1.0);
    EXPECT_EQ(*cell, 10);
}

TEST(ScalingSizesTest, CellsFollowFactorAndElementStyle)
{
    ScalingSizes<int> registry;
    EXPECT_DOUBLE_EQ(registry.getScaleFactor(), 1.0);
    EXPECT_EQ(registry.getElementStyle(), ELEMENT_STYLE_NORMAL);

    int* cell = registry.addScalableSize(BaseSize<int>(8).xsmall(4));
    EXPECT_EQ(*cell, 8);
    registry.scale(2.0, ELEMENT_STYLE_EXTRA_SMALL);
    // This is the extra-small base 4 doubled, which happens to equal the unscaled standard value;
    // the next call, 1.5 on 8, tells them apart.
    EXPECT_EQ(*cell, 8);
    registry.scale(1.5, ELEMENT_STYLE_NORMAL);
    EXPECT_EQ(*cell, 12);

    // A new registration is scaled at once with the stored factor.
    int* later = registry.addScalableSize(BaseSize<int>(-1));
    EXPECT_EQ(*later, -1);
    // Scales a base without registering it, so the count below stays at two.
    EXPECT_EQ(registry.scale(BaseSize<int>(4)), 6);
    EXPECT_EQ(registry.countScalableSizes(), 2);
}

TEST(ScalingSizesTest, CellAddressesSurviveGrowthAndUpdatesKeepTheCell)
{
    ScalingSizes<int> registry;
    registry.scale(2.0, ELEMENT_STYLE_NORMAL);
    int* first = registry.addScalableSize(1);
    // Enough additions to make a growing list move its storage, which must not move the cells that
    // callers point to.
    for (int i = 0; i < 100; ++i) {
        registry.addScalableSize(i);
    }
    EXPECT_EQ(*first, 2);
    registry.updateScalableSize(first, BaseSize<int>(5).xsmall(3));
    EXPECT_EQ(*first, 10);
    EXPECT_EQ(registry.getBase(first).get(ELEMENT_STYLE_EXTRA_SMALL), 3);
    registry.scale(2.0, ELEMENT_STYLE_EXTRA_SMALL);
    EXPECT_EQ(*first, 6);
}

TEST(ScalingSizesTest, RemovingKeepsTheOrderAndRescalesTheRest)
{
    ScalingSizes<int> registry;
    int* a = registry.addScalableSize(1);
    int* b = registry.addScalableSize(2);
    int* c = registry.addScalableSize(3);
    registry.removeScalableSize(b, true);
    EXPECT_EQ(registry.countScalableSizes(), 2);
    registry.scale(3.0, ELEMENT_STYLE_NORMAL);
    EXPECT_EQ(*a, 3);
    // Nine is 3 times 3; if c had been paired with the base of the removed b, it would be 6.
    EXPECT_EQ(*c, 9);
    EXPECT_EQ(registry.getBase(a).getStandard(), 1);
    EXPECT_EQ(registry.getBase(c).getStandard(), 3);

    // Without destroying, the cell stays with the caller and no longer follows.
    registry.removeScalableSize(a, false);
    registry.scale(1.0, ELEMENT_STYLE_NORMAL);
    EXPECT_EQ(*a, 3);
    // The registry has let go of this cell, so the caller has to free it; b was freed by its
    // removal and may not be read.
    delete a;
}

TEST(ScalingSizesTest, UnknownCellsAreLeftAloneAndGetBaseLogsAndGivesZero)
{
    ScalingSizes<int> registry;
    registry.addScalableSize(4);
    int outsider = 77;
    registry.updateScalableSize(&outsider, 9);
    registry.removeScalableSize(&outsider, true);  // must not free stack memory
    EXPECT_EQ(outsider, 77);
    EXPECT_EQ(registry.countScalableSizes(), 1);

    LogCapture log;
    const BaseSize<int>& fallback = registry.getBase(&outsider);
    EXPECT_EQ(fallback.getStandard(), 0);
    EXPECT_FALSE(fallback.isStyled());
    // A second call with the same unknown cell logs again, hence two errors.
    registry.getBase(&outsider);
    ASSERT_EQ(log.errors().size(), 2U);
    EXPECT_EQ(log.errors()[0], "scalableSize not found. Must be added before update.");

    ScalingSizes<wxSize> sizes;
    wxSize unknown;
    EXPECT_EQ(sizes.getBase(&unknown).getStandard(), wxSize(0, 0));
}

TEST(ScalingSizesTest, TextsFollowTheElementStyleOnly)
{
    ScalingSizes<wxString> registry;
    wxString* text = registry.addScalableSize(BaseSize<wxString>("Frequency").xsmall("Freq."));
    registry.scale(3.0, ELEMENT_STYLE_EXTRA_SMALL);
    EXPECT_EQ(*text, "Freq.");
    // No small text was given, so the standard one is used.
    registry.scale(3.0, ELEMENT_STYLE_SMALL);
    EXPECT_EQ(*text, "Frequency");
}

TEST(ScalingSizesTest, RectanglesAndPointsScaleComponentwise)
{
    ScalingSizes<wxRect> rects;
    wxRect* rect = rects.addScalableSize(BaseSize<wxRect>(wxRect(-1, 3, 5, -1)));
    rects.scale(2.0, ELEMENT_STYLE_NORMAL);
    EXPECT_EQ(*rect, wxRect(-1, 6, 10, -1));

    ScalingSizes<wxPoint> points;
    wxPoint* point = points.addScalableSize(BaseSize<wxPoint>(wxPoint(1, 2)).small(wxPoint(3, 4)));
    points.scale(1.5, ELEMENT_STYLE_SMALL);
    // The small base (3, 4) times 1.5 is (4.5, 6), which rounds to (5, 6).
    EXPECT_EQ(*point, wxPoint(5, 6));
}

TEST(ScalingSizesTest, ClearAndCopy)
{
    ScalingSizes<int> registry;
    registry.scale(2.0, ELEMENT_STYLE_SMALL);
    registry.reserve(4);
    int* kept = registry.addScalableSize(1);
    // The cells leave the registry unfreed, so kept stays at 2 when the factor goes to 3, and it
    // is the test's to delete.
    registry.clearSizes(false);
    EXPECT_EQ(registry.countScalableSizes(), 0);
    registry.scale(3.0, ELEMENT_STYLE_SMALL);
    EXPECT_EQ(*kept, 2);
    delete kept;

    registry.addScalableSize(5);
    // The copy takes over factor and style but starts without cells, although the source has one,
    // so a pointer handed out stays with a single registry.
    const ScalingSizes<int> copy(registry);
    EXPECT_DOUBLE_EQ(copy.getScaleFactor(), 3.0);
    EXPECT_EQ(copy.getElementStyle(), ELEMENT_STYLE_SMALL);
    EXPECT_EQ(copy.countScalableSizes(), 0);
}
