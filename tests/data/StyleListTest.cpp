/*
 * Checks how a StyleList keeps the styled ranges of a text, separately for each style bit, while
 * stylings are added, removed and queried and while text is inserted or deleted. Most tests build
 * a list with bold(), apply one operation and compare the ranges of a bit as text through show().
 * Ranges are half-open, so [0,5) and [5,8) touch without overlapping, and ranges of one bit that
 * touch are expected to become one. The last two tests compare the list with a plain walk over all
 * ranges and with a reference that styles single characters.
 */
#include "data/StyleList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ranges = std::vector<Range>;

// Adds the ranges one by one through addStyle, so any that touch or overlap are already merged in
// the list that a test starts with.
StyleList bold(Ranges ranges)
{
    StyleList list;
    for (const Range& r : ranges) {
        list.addStyle(r, Style::BOLD);
    }
    return list;
}

// Writes the ranges in their order as "[0,2)[4,6)" and no ranges as an empty string. One string
// comparison thus checks number, order and bounds, and a failure shows both sides readably.
std::string show(const Ranges& ranges)
{
    std::string text;
    for (const Range& r : ranges) {
        text += "[" + std::to_string(r.getStart()) + "," + std::to_string(r.getEnd()) + ")";
    }
    return text;
}

/// [start, end) as a Range.
Range span(int start, int end)
{
    // The second argument of Range is a length: span(5, 8) is Range(5, 3). The tables below use
    // both forms, span for existing text and mostly Range for insertions.
    return Range(start, end - start);
}

}  // namespace

TEST(StyleListTest, AddStyleMergesTouchingAndOverlappingRangesOfOneBit)
{
    StyleList list = bold({span(0, 5), span(5, 8)});
    EXPECT_EQ(show(list.getStyleRanges(Style::BOLD)), "[0,8)");

    list.addStyle(span(2, 4), Style::BOLD);
    EXPECT_EQ(show(list.getStyleRanges(Style::BOLD)), "[0,8)") << "inside: unchanged";

    list.addStyle(span(12, 14), Style::BOLD);
    list.addStyle(span(20, 22), Style::BOLD);
    // [7,20) overlaps [0,8), covers [12,14) and only touches [20,22), yet all of them must end up
    // in one range.
    list.addStyle(span(7, 20), Style::BOLD);
    EXPECT_EQ(show(list.getStyleRanges(Style::BOLD)), "[0,22)") << "one pass joins all it reaches";

    // Ranges of different bits stay apart even where they touch.
    StyleList two = bold({span(0, 5)});
    two.addStyle(span(5, 8), Style::ITALIC);
    EXPECT_EQ(show(two.getStyleRanges(Style::BOLD)), "[0,5)");
    EXPECT_EQ(show(two.getStyleRanges(Style::ITALIC)), "[5,8)");
}

TEST(StyleListTest, RemoveStylingsKeepsThePartsOutside)
{
    struct Case {
        Ranges before;
        Range removed;
        const char* after;
    };
    // The cases cover a split in the middle, a removal that only touches the end, a removal of the
    // whole range, and one that cuts two ranges: [2,8) leaves [0,2) of the first and [8,10) of the
    // second.
    const Case cases[] = {
        {{span(0, 10)}, span(3, 6), "[0,3)[6,10)"},
        {{span(0, 10)}, span(10, 12), "[0,10)"},  // only touches
        {{span(0, 10)}, span(0, 10), ""},
        {{span(0, 4), span(6, 10)}, span(2, 8), "[0,2)[8,10)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(show(c.before) + " minus " + show({c.removed}));
        StyleList list = bold(c.before);
        list.removeStylings(c.removed, Style::BOLD);
        EXPECT_EQ(show(list.getStyleRanges(Style::BOLD)), c.after);
    }
}

TEST(StyleListTest, EditsOfTheText)
{
    // NARROW deletes the text of the range, EXPAND inserts text that takes on the style around it,
    // and UNSTYLED inserts text without a style. The enum is unscoped so that std::to_string can
    // take its value in the trace.
    enum Edit { NARROW, EXPAND, UNSTYLED };
    struct Case {
        Ranges before;
        Edit edit;
        Range range;
        const char* after;
    };
    // Deleting [3,7) between [0,3) and [7,10) moves the second range to [3,6), where it touches
    // the first, so both merge to [0,6). Inserting three characters at the end of [2,5) extends it
    // to [2,8) with EXPAND but not with UNSTYLED. At its start both move it to [5,8), and inside
    // it UNSTYLED splits it into [2,3) and [6,8).
    const Case cases[] = {
        {{span(0, 10)}, NARROW, span(3, 6), "[0,7)"},
        {{span(0, 3), span(7, 10)}, NARROW, span(3, 7), "[0,6)"},
        {{span(0, 3), span(5, 8), span(12, 15)}, NARROW, span(9, 11), "[0,3)[5,8)[10,13)"},
        {{span(2, 5)}, NARROW, span(0, 10), ""},
        {{span(2, 5)}, EXPAND, Range(5, 3), "[2,8)"},
        {{span(2, 5)}, EXPAND, Range(2, 3), "[5,8)"},
        {{span(2, 5)}, EXPAND, Range(3, 3), "[2,8)"},
        {{span(2, 5)}, EXPAND, Range(6, 3), "[2,5)"},
        {{span(2, 5)}, UNSTYLED, Range(5, 3), "[2,5)"},
        {{span(2, 5)}, UNSTYLED, Range(3, 3), "[2,3)[6,8)"},
        {{span(2, 5)}, UNSTYLED, Range(2, 3), "[5,8)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(show(c.before) + " edit " + std::to_string(c.edit) + " " + show({c.range}));
        StyleList list = bold(c.before);
        switch (c.edit) {
        case NARROW:
            list.narrowStylings(c.range);
            break;
        case EXPAND:
            list.expandStylings(c.range);
            break;
        case UNSTYLED:
            list.insertUnstyled(c.range);
            break;
        }
        EXPECT_EQ(show(list.getStyleRanges(Style::BOLD)), c.after);
    }
}

TEST(StyleListTest, EditsApplyToEveryBit)
{
    StyleList list = bold({span(0, 4)});
    list.addStyle(span(6, 10), Style::EMPHASIS);
    // Two plain characters at 2 split the bold range and push the emphasis, which lies wholly
    // behind them, from [6,10) to [8,12).
    list.insertUnstyled(Range(2, 2));
    EXPECT_EQ(show(list.getStyleRanges(Style::BOLD)), "[0,2)[4,6)");
    EXPECT_EQ(show(list.getStyleRanges(Style::EMPHASIS)), "[8,12)");
    // Deleting the same two characters undoes the insertion: the bold halves touch again and
    // merge, and the emphasis moves back.
    list.narrowStylings(span(2, 4));
    EXPECT_EQ(show(list.getStyleRanges(Style::BOLD)), "[0,4)");
    EXPECT_EQ(show(list.getStyleRanges(Style::EMPHASIS)), "[6,10)");
}

TEST(StyleListTest, QueriesAcrossBits)
{
    StyleList list = bold({span(0, 5)});
    list.addStyle(span(5, 9), Style::ITALIC);
    // Position 5 is the end of the bold range and the start of the italic one. An end is
    // exclusive, so only italic counts there, and 9 has no style.
    EXPECT_EQ(list.getStyle(5), Style::ITALIC);
    EXPECT_EQ(list.getStyle(4), Style::BOLD);
    EXPECT_EQ(list.getStyle(9), Style::NONE);
    list.addStyle(span(3, 6), Style::UNDERLINE);
    EXPECT_EQ(list.getStyle(5), Style::ITALIC | Style::UNDERLINE);

    StyleList ranged = bold({span(4, 6)});
    ranged.addStyle(span(1, 3), Style::ITALIC);
    // The range of the list runs from the lowest start to the highest end over all bits, including
    // the unstyled gap [3,4).
    EXPECT_EQ(ranged.getRange(), span(1, 6));
    EXPECT_EQ(show(ranged.getStylingsInRange(span(3, 4), Style::ITALIC)), "") << "touching";
    // The query returns the whole styling that it meets, though it ends at 5. The cutting to the
    // query is left to subStyleList.
    EXPECT_EQ(show(ranged.getStylingsInRange(span(2, 5), Style::BOLD)), "[4,6)") << "uncut";
    EXPECT_EQ(ranged.getRangeStarts(Style::BOLD), std::set<int>{4});
    EXPECT_EQ(ranged.getRangeEnds(Style::ITALIC), std::set<int>{3});
}

TEST(StyleListTest, EmptyList)
{
    StyleList list;
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(list.getRange().inRange(0));
    EXPECT_FALSE(list.getRange().inRange(-1));
    EXPECT_EQ(list.toString(), L"---------------\n---------------\n---------------\n"
                               L"---------------\n---------------\n");
    // Asking for a bit without stylings must not leave anything behind that makes the list count
    // as not empty.
    list.getStyleRanges(Style::BOLD);
    EXPECT_TRUE(list.isEmpty());
}

TEST(StyleListTest, SubStyleListKeepsAbsolutePositions)
{
    StyleList list = bold({span(0, 5)});
    list.addStyle(span(8, 9), Style::ITALIC);
    const StyleList sub = list.subStyleList(span(3, 7));
    // The bold range is cut to the query but not moved to begin at 0.
    EXPECT_EQ(show(sub.getStyleRanges(Style::BOLD)), "[3,5)");
    EXPECT_TRUE(sub.getStyleRanges(Style::ITALIC).empty());
}

TEST(StyleListTest, RemapShiftOverrideUnion)
{
    StyleList list = bold({span(0, 2), span(2 + 1, 4), span(6, 8)});
    // The list holds [0,2), [3,4) and [6,8). The function gives the middle one length zero, which
    // takes it out of the list.
    list.remapRanges([](const Range& r) {
        if (r.getStart() == 3) {
            return Range(3, 0);
        }
        return Range(r.getStart(), r.getLength());
    });
    EXPECT_EQ(show(list.getStyleRanges(Style::BOLD)), "[0,2)[6,8)") << "zero length dropped";
    // The starts 0 and 6 become 0 and 2 while the lengths stay 2, so [0,2) and [2,4) touch and
    // merge.
    list.remapRanges([](const Range& r) { return Range(r.getStart() / 3, r.getLength()); });
    EXPECT_EQ(show(list.getStyleRanges(Style::BOLD)), "[0,4)") << "consecutive results merge";

    list.shiftAll(5);
    EXPECT_EQ(show(list.getStyleRanges(Style::BOLD)), "[5,9)");

    StyleList target = bold({span(0, 4), span(10, 20)});
    target.addStyle(span(0, 20), Style::ITALIC);
    StyleList other = bold({span(12, 14)});
    other.addStyle(span(6, 8), Style::ITALIC);
    target.overrideStyles(other);  // covers [6,14)
    // Within [6,14) the old styles of all bits give way, also where other has none of that bit.
    // Bold keeps [14,20) of [10,20) and gains [12,14), which merge to [12,20).
    EXPECT_EQ(show(target.getStyleRanges(Style::BOLD)), "[0,4)[12,20)");
    // Italic keeps [0,6) and [14,20) and gains [6,8), which joins the first part.
    EXPECT_EQ(show(target.getStyleRanges(Style::ITALIC)), "[0,8)[14,20)");

    const StyleList both = bold({span(0, 2)}) | bold({span(2, 4)});
    EXPECT_EQ(show(both.getStyleRanges(Style::BOLD)), "[0,4)");
}

TEST(StyleListTest, HashAndTextFollowTheStylings)
{
    StyleList a = bold({span(1, 3)});
    StyleList b = bold({span(1, 3)});
    EXPECT_EQ(a.hashCode(), b.hashCode());
    b.addStyle(span(5, 6), Style::ITALIC);
    EXPECT_NE(a.hashCode(), b.hashCode());
    // Each line gives start and exclusive end, not the length: [1,3) is written as 1 3. A bit
    // without ranges still has its separator line.
    EXPECT_EQ(b.toString(), L"---------------\n\t1 3\n---------------\n\t5 6\n---------------\n"
                            L"---------------\n---------------\n");
}

TEST(StyleListTest, RangeQueriesFindExactlyTheIntersectingStylings)
{
    // Stylings [10k, 10k+4) for k = 0..99, queried at edges, inside, between and outside.
    StyleList list;
    Ranges all;
    for (int k = 0; k < 100; ++k) {
        list.addStyle(span(10 * k, 10 * k + 4), Style::BOLD);
        all.push_back(span(10 * k, 10 * k + 4));
    }
    // The queries include empty ones, [4,10) that fits exactly between two stylings, [3,11) that
    // reaches into both neighbours, and ranges before the first and behind the last styling,
    // [990,994).
    for (const Range& query :
         {span(0, 0), span(2, 2), span(4, 10), span(3, 11), span(4, 4), span(995, 999),
          span(990, 1000), span(1000, 2000), span(0, 1000), span(-5, 1), span(455, 467)}) {
        SCOPED_TRACE(show({query}));
        Ranges expected;
        for (const Range& r : all) {
            // The reference asks Range::intersects for each styling, so it also decides what an
            // empty query finds.
            if (r.intersects(query)) {
                expected.push_back(r);
            }
        }
        EXPECT_EQ(show(list.getStylingsInRange(query, Style::BOLD)), show(expected));
        Ranges cut;
        for (const Range& r : expected) {
            cut.push_back(r.getIntersection(query));
        }
        EXPECT_EQ(show(list.subStyleList(query).getStyleRanges(Style::BOLD)), show(cut));
    }
}

TEST(StyleListTest, AddsAndRemovalsInAnyOrderLeaveExactlyTheRunsOfStyledCharacters)
{
    // A reference that styles characters one by one; the list must hold its runs, merged.
    constexpr int LENGTH = 300;
    // The fixed seed gives the same steps on each run, so a failing round can be repeated.
    unsigned seed = 12345u;
    const auto next = [&seed](int bound) {
        // Unsigned arithmetic wraps by definition; the same product in a signed int could
        // overflow, which is undefined.
        seed = seed * 1103515245u + 12345u;
        // The upper bits are used because the low bits of such a generator repeat after short
        // periods.
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(bound));
    };
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        StyleList list;
        std::vector<bool> styled(LENGTH, false);
        for (int step = 0; step < 60; ++step) {
            const int start = next(LENGTH);
            // The length is 0 to 11 and the end is capped at the text's end. A step may therefore
            // cover nothing, which also leaves the reference as it is.
            const int end = std::min(LENGTH, start + next(12));
            const bool add = next(3) != 0;
            if (add) {
                list.addStyle(span(start, end), Style::BOLD);
            } else {
                list.removeStylings(span(start, end), Style::BOLD);
            }
            for (int i = start; i < end; ++i) {
                styled[static_cast<std::size_t>(i)] = add;
            }
        }
        Ranges runs;
        for (int i = 0; i < LENGTH; ++i) {
            // A styled character opens a new run unless the last run ends right at it; otherwise
            // it makes that run one longer.
            if (styled[static_cast<std::size_t>(i)] &&
                (runs.empty() || runs.back().getEnd() != i)) {
                runs.push_back(span(i, i + 1));
            } else if (styled[static_cast<std::size_t>(i)]) {
                runs.back().setLength(runs.back().getLength() + 1);
            }
        }
        Ranges held;
        for (const Range& r : list.getStyleRanges(Style::BOLD)) {
            // An empty range styles no character and has no counterpart among the runs, so it is
            // left out of the comparison.
            if (r.getLength() > 0) {
                held.push_back(r);
            }
        }
        EXPECT_EQ(show(held), show(runs));
        for (int i = 0; i < LENGTH; ++i) {
            EXPECT_EQ(list.getStyle(i) == Style::BOLD, styled[static_cast<std::size_t>(i)]) << i;
        }
    }
}
