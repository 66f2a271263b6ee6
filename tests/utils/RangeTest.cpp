/*
 * Checks Range, a start and a length over positions from 0 up, and RangeBorder, which orders the
 * ends of ranges. A range is half-open: its end is start + length and does not belong to it, so
 * (0, 5) and (5, 3) touch without overlapping. Most tests run tables of small cases through one
 * operation and compare start and length with sameRange. The last test repeats some operations
 * close to the limits of int.
 */
#include "utils/Range.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace {

struct Pair {
    Range a;
    Range b;
};

::testing::AssertionResult sameRange(const Range& actual, int start, int length)
{
    // Compares the two numbers directly, so the result does not rest on the equality operator of
    // Range.
    if (actual.getStart() == start && actual.getLength() == length) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << actual.getStart() << ", "
                                         << actual.getLength() << "), want (" << start << ", "
                                         << length << ")";
}

}  // namespace

TEST(RangeTest, ConstructorNormalisesNegativeLengthsAndClipsAtZero)
{
    struct Case {
        int start, length, wantStart, wantLength;
    };
    // A negative length runs backwards from the start: (5, -3) covers 2 to 5 and becomes (2, 3).
    // What lies below 0 is cut off: (-2, 5) ends at 3 and becomes (0, 3). (-5, 2) ends at -3,
    // wholly below 0, and keeps that as a negative length.
    const Case cases[] = {
        {5, 3, 5, 3}, {5, -3, 2, 3}, {-2, 5, 0, 3}, {2, -5, 0, 2}, {-5, 2, 0, -3}, {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.start << ", " << c.length << ")");
        EXPECT_TRUE(sameRange(Range(c.start, c.length), c.wantStart, c.wantLength));
    }
}

TEST(RangeTest, NullRangeDiffersFromEmptyRange)
{
    EXPECT_TRUE(sameRange(Range::NULL_RANGE, 0, -1));
    EXPECT_NE(Range::NULL_RANGE, Range(0, 0));
    EXPECT_EQ(Range::NULL_RANGE, Range::NULL_RANGE);
}

TEST(RangeTest, IntersectsAndMergeable)
{
    struct Case {
        Pair ranges;
        bool intersects;
        bool mergeable;
    };
    const Case cases[] = {
        {{{0, 5}, {5, 3}}, false, true},   // touching
        {{{0, 5}, {7, 2}}, false, false},  // gap
        {{{5, 0}, {3, 4}}, true, true},    // empty range strictly inside
        {{{5, 0}, {5, 3}}, false, true},   // empty range at a border
        {{{5, 0}, {5, 0}}, false, true},   // two empty ranges at one position
        {{{2, 4}, {2, 4}}, true, true},    // identical
        {{{0, 10}, {3, 2}}, true, true},   // nested
        {{{3, 4}, {1, 3}}, true, true},    // overlap from the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ranges.a.toString() + " / " + c.ranges.b.toString());
        EXPECT_EQ(c.ranges.a.intersects(c.ranges.b), c.intersects);
        // Both relations must be symmetric, so each pair is also asked the other way round.
        EXPECT_EQ(c.ranges.b.intersects(c.ranges.a), c.intersects);
        EXPECT_EQ(c.ranges.a.mergeable(c.ranges.b), c.mergeable);
        EXPECT_EQ(c.ranges.b.mergeable(c.ranges.a), c.mergeable);
    }
}

TEST(RangeTest, MergeAndIntersection)
{
    Range touching(0, 5);
    touching.merge(Range(5, 3));
    EXPECT_TRUE(sameRange(touching, 0, 8));
    // Merging ranges with a gap covers the gap as well: 0 to 5 and 7 to 9 give 0 to 9.
    EXPECT_TRUE(sameRange(Range::merge(Range(0, 5), Range(7, 2)), 0, 9));

    // Touching ranges give an empty range at their common border, while ranges with a gap give (0,
    // 0), not the null range.
    EXPECT_TRUE(sameRange(Range(0, 5).getIntersection(Range(5, 3)), 5, 0));
    EXPECT_TRUE(sameRange(Range(0, 5).getIntersection(Range(7, 2)), 0, 0));
    EXPECT_TRUE(sameRange(Range(2, 6).getIntersection(Range(4, 10)), 4, 4));

    // Starts as the null range to show that the result is written even when nothing overlaps.
    Range out = Range::NULL_RANGE;
    Range::getIntersection(Range(0, 5), Range(7, 2), out);
    EXPECT_TRUE(sameRange(out, 0, 0));
    Range::getIntersection(Range(2, 6), Range(4, 10), out);
    EXPECT_TRUE(sameRange(out, 4, 4));
}

TEST(RangeTest, CalcCoverage)
{
    // The order of the list does not matter: the lowest start is 1 and the highest end is 8 + 3 =
    // 11, hence a length of 10.
    EXPECT_TRUE(sameRange(Range::calcCoverage({Range(4, 2), Range(1, 1), Range(8, 3)}), 1, 10));
    EXPECT_TRUE(sameRange(Range::calcCoverage({Range(4, 2)}), 4, 2));
    EXPECT_TRUE(sameRange(Range::calcCoverage({}), 0, 0));
}

TEST(RangeTest, ContainmentOperator)
{
    // An empty range at the end counts as contained, although position 10 itself is not in range,
    // as the last check shows.
    EXPECT_TRUE(Range(0, 10)[Range(10, 0)]);
    EXPECT_TRUE(Range(0, 10)[Range(0, 0)]);
    EXPECT_TRUE(Range(0, 10)[Range(2, 8)]);
    // Starts inside but ends at 11, one past the end.
    EXPECT_FALSE(Range(0, 10)[Range(5, 6)]);
    EXPECT_TRUE(Range(0, 10).inRange(0));
    EXPECT_FALSE(Range(0, 10).inRange(10));
}

TEST(RangeTest, SettersAndExtend)
{
    Range r(1, 1);
    // The second argument is the end, not a length. Limits in the wrong order give (0, 0); they
    // are not swapped.
    r.setLimits(7, 3);
    EXPECT_TRUE(sameRange(r, 0, 0));
    r.setLimits(3, 7);
    EXPECT_TRUE(sameRange(r, 3, 4));
    r.move(2);
    EXPECT_TRUE(sameRange(r, 5, 4));
    // append moves the end and prepend the start: 5 to 9 becomes 5 to 8, then 3 to 8.
    r.append(-1);
    EXPECT_TRUE(sameRange(r, 5, 3));
    r.prepend(2);
    EXPECT_TRUE(sameRange(r, 3, 5));

    Range e(5, 3);
    EXPECT_FALSE(e.extend(8));  // the end itself
    EXPECT_FALSE(e.extend(6));  // inside
    EXPECT_TRUE(sameRange(e, 5, 3));
    EXPECT_TRUE(e.extend(2));
    EXPECT_TRUE(sameRange(e, 2, 6));
    // The given position becomes the new end: 2 to 12 is a length of 10, and position 12 itself
    // stays outside.
    EXPECT_TRUE(e.extend(12));
    EXPECT_TRUE(sameRange(e, 2, 10));
}

TEST(RangeTest, GetLastOfEmptyRangeWarnsAndStillAnswers)
{
    testing::internal::CaptureStderr();
    // The answer is still start + length - 1, here 3, which lies before the start. Callers have to
    // check for an empty range themselves.
    EXPECT_EQ(Range(4, 0).getLast(), 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Range with length <= 0 has no last position.\n");

    testing::internal::CaptureStderr();
    EXPECT_EQ(Range(4, 2).getLast(), 5);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(RangeTest, OrderAndHash)
{
    // Ordered by start, then by length: (3, 4) comes before (4, 0) although it is longer.
    EXPECT_LT(Range(3, 2), Range(3, 4));
    EXPECT_LT(Range(3, 4), Range(4, 0));
    EXPECT_FALSE(Range(3, 4) < Range(3, 4));
    EXPECT_EQ(Range(0, 0).hashCode(), 16337);
    EXPECT_NE(Range(1, 0).hashCode(), Range(0, 1).hashCode());
}

TEST(RangeTest, Subtraction)
{
    struct Case {
        Pair ranges;
        int wantStart, wantLength;
    };
    // The result must fit into one range, so a cut from the middle leaves the operand as it was.
    // So does a subtrahend reaching beyond both ends, while an equal one leaves an empty range at
    // the end. Example of a cut: 3 to 7 without 1 to 4 leaves 4 to 7, that is (4, 3).
    const Case cases[] = {
        {{{3, 4}, {3, 4}}, 7, 0},   // equal: empty range at the end
        {{{3, 4}, {3, 2}}, 5, 2},   // cut at the start
        {{{3, 4}, {5, 2}}, 3, 2},   // cut at the end
        {{{3, 4}, {4, 1}}, 3, 4},   // strictly inside: two pieces, unchanged
        {{{3, 4}, {0, 10}}, 3, 4},  // covering: unchanged
        {{{3, 4}, {1, 3}}, 4, 3},   // overlap from the left
        {{{3, 4}, {6, 5}}, 3, 3},   // overlap from the right
        {{{3, 4}, {9, 2}}, 3, 4},   // disjoint
        {{{3, 4}, {7, 2}}, 3, 4},   // touching
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ranges.a.toString() + " - " + c.ranges.b.toString());
        // A copy is needed because this operator changes its left operand and returns a reference
        // to it.
        Range t = c.ranges.a;
        Range& result = t - c.ranges.b;
        EXPECT_EQ(&result, &t);
        EXPECT_TRUE(sameRange(t, c.wantStart, c.wantLength));
    }
}

TEST(RangeTest, BorderOrderClosesBeforeOpening)
{
    // False marks a closing border. At one index it sorts before an opening one, so a walk over
    // sorted borders leaves a range before it enters the one touching it.
    EXPECT_LT(RangeBorder(5, false), RangeBorder(5, true));
    EXPECT_LT(RangeBorder(5, true), RangeBorder(6, false));
    EXPECT_FALSE(RangeBorder(5, true) < RangeBorder(5, true));

    std::multiset<RangeBorder> borders{RangeBorder(6, false), RangeBorder(5, true),
                                       RangeBorder(5, false)};
    auto it = borders.begin();
    EXPECT_FALSE(it->isLeft());
    EXPECT_EQ(it->getIndex(), 5);
    ++it;
    EXPECT_TRUE(it->isLeft());
    ++it;
    EXPECT_EQ(it->getIndex(), 6);
}

TEST(RangeTest, PositionsNearTheLimitSaturateInsteadOfWrapping)
{
    Range high(INT_MAX - 2, 10);
    EXPECT_EQ(high.getEnd(), INT_MAX);
    // A test by subtraction could go wrong here: INT_MIN - (INT_MAX - 2) wraps round to 3, a small
    // offset that looks like a place inside.
    EXPECT_FALSE(high.inRange(INT_MIN));

    Range moved(5, 3);
    moved.move(INT_MAX);
    EXPECT_EQ(moved.getStart(), INT_MAX);
    // The start already sits at the limit, so the length may shrink, but the end must not fall
    // below the start.
    EXPECT_GE(moved.getEnd(), moved.getStart());

    Range merged(0, 5);
    merged.merge(Range(INT_MAX - 1, 5));
    // The end, INT_MAX - 1 + 5, is held at INT_MAX, and with a start of 0 that is also the length.
    EXPECT_TRUE(sameRange(merged, 0, INT_MAX));

    // a range ending far below 0 stays a non-range instead of wrapping to a huge length
    const Range belowZero(INT_MIN, -5);
    EXPECT_EQ(belowZero.getStart(), 0);
    EXPECT_LT(belowZero.getLength(), 0);
}
