/*
 * Pins down the behaviour of a value that has one standard and optional overrides per element
 * style. Reading a style gives its override or else the standard, and operators and conversions
 * work style by style on that basis. A result is styled wherever at least one operand is, except
 * for the text operators without a meaning. The last test covers the separate wxRect operators,
 * whose division rounds differently. The helper used throughout compares all three styles at once.
 */
#include "gui/scaling/BaseSize.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace {

// The three element styles, for checks that every style gives the expected value.
constexpr ElementStyle XS = ELEMENT_STYLE_EXTRA_SMALL;
constexpr ElementStyle S = ELEMENT_STYLE_SMALL;
constexpr ElementStyle N = ELEMENT_STYLE_NORMAL;

::testing::AssertionResult values(const BaseSize<int>& value, int xs, int s, int n)
{
    // Comparing the three styles together lets a failure print the whole triple, which shows at
    // once whether an override or the standard is off.
    if (value.get(XS) == xs && value.get(S) == s && value.get(N) == n) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << value.get(XS) << ", " << value.get(S) << ", " << value.get(N)
           << "), want (" << xs << ", " << s << ", " << n << ")";
}

}  // namespace

// A missing override leads straight to the standard, never to the next style: with small(6) on 8,
// extra small still gives 8 and not 6.
TEST(BaseSizeTest, GetUsesTheStylesOwnValueWithoutFallbackToNeighbours)
{
    EXPECT_TRUE(values(BaseSize<int>(8).xsmall(4), 4, 8, 8));
    EXPECT_TRUE(values(BaseSize<int>(8).small(6), 8, 6, 8));
    EXPECT_TRUE(values(BaseSize<int>(8).normal(9), 8, 8, 9));
    EXPECT_TRUE(values(BaseSize<int>(8), 8, 8, 8));
    // A style outside the three named ones falls back to the standard value as well.
    EXPECT_EQ(BaseSize<int>(8).xsmall(4).get(7), 8);
}

// Whether a style counts as overridden depends on the setter having been called, not on the value
// differing: xsmall(8) on a standard of 8 makes the object styled.
TEST(BaseSizeTest, SettersReplaceAndAnOverrideEqualToStandardStillCounts)
{
    BaseSize<int> value(8);
    EXPECT_FALSE(value.isStyled());
    value.xsmall(8);
    EXPECT_TRUE(value.isStyled());
    // Setting the same style twice keeps the later value, 5, and lists the style once.
    value.xsmall(3).xsmall(5);
    EXPECT_EQ(value.get(XS), 5);
    EXPECT_EQ(value.getStyles(), std::set<ElementStyle>{XS});

    // A new standard moves the styles without an override to 10, while extra small keeps its 5.
    value.setStandard(10);
    EXPECT_TRUE(values(value, 5, 10, 10));
    EXPECT_EQ(value.getStandard(), 10);
}

// The order of the setter calls does not matter for the listed styles. Uniting takes any style
// found in at least one operand: {S}, {}, {XS} and {S} give {XS, S}.
TEST(BaseSizeTest, StylesAreListedAscendingAndUnitedAcrossOperands)
{
    EXPECT_EQ(BaseSize<int>(1).normal(2).xsmall(0).getStyles(), (std::set<ElementStyle>{XS, N}));
    EXPECT_TRUE(BaseSize<int>(1).getStyles().empty());
    EXPECT_TRUE(uniteStyles(BaseSize<int>(1), BaseSize<int>(2)).empty());
    EXPECT_EQ(uniteStyles(BaseSize<int>(1).small(1), BaseSize<int>(2), BaseSize<int>(3).xsmall(1),
                          BaseSize<int>(4).small(2)),
              (std::set<ElementStyle>{XS, S}));
}

// Changes the copy first and then the source, so sharing would show up in either direction, for
// construction as well as for assignment.
TEST(BaseSizeTest, CopiesShareNothing)
{
    BaseSize<int> original = BaseSize<int>(8).xsmall(4);
    BaseSize<int> copy = original;
    copy.xsmall(1).small(2);
    copy.setStandard(3);
    EXPECT_TRUE(values(original, 4, 8, 8));
    EXPECT_TRUE(values(copy, 1, 2, 3));

    // Either side of a copy or an assignment may change first; the other keeps its values.
    const BaseSize<int> kept = original;
    original.xsmall(5).normal(6);
    EXPECT_TRUE(values(kept, 4, 8, 8));
    EXPECT_TRUE(values(original, 5, 8, 6));
    BaseSize<int> assigned(0);
    assigned = copy;
    copy.small(7);
    EXPECT_TRUE(values(assigned, 1, 2, 3));
    EXPECT_TRUE(values(copy, 1, 7, 3));
    EXPECT_EQ(assigned.getStyles(), (std::set<ElementStyle>{XS, S}));
}

// An operand without an override for a style contributes its standard. For a + b that gives 6 + 2
// = 8 for extra small, 10 + 1 = 11 for small and 10 + 2 = 12 for normal.
TEST(BaseSizeTest, ArithmeticCombinesStandardsAndEveryStyledStyle)
{
    const BaseSize<int> a = BaseSize<int>(10).xsmall(6);
    const BaseSize<int> b = BaseSize<int>(2).small(1);

    const BaseSize<int> sum = a + b;
    EXPECT_EQ(sum.getStandard(), 12);
    EXPECT_EQ(sum.getStyles(), (std::set<ElementStyle>{XS, S}));
    EXPECT_TRUE(values(sum, 8, 11, 12));

    EXPECT_TRUE(values(a - b, 4, 9, 8));
    EXPECT_TRUE(values(a * b, 12, 10, 20));
    EXPECT_TRUE(values(a / b, 3, 10, 5));
    // The operands stay unchanged.
    EXPECT_TRUE(values(a, 6, 10, 10));
    EXPECT_TRUE(values(b, 2, 1, 2));
}

// Differs from integer division in C++, which cuts off: 7 / 2 = 3.5 gives 4 and -3.5 gives -4,
// while 1 / 3 gives 0. The loop checks a BaseSize divisor and a plain int, which must agree.
TEST(BaseSizeTest, QuotientsRoundHalfAwayFromZero)
{
    struct Case {
        int a, b, want;
    };
    const Case cases[] = {
        {7, 2, 4},  {-7, 2, -4}, {7, -2, -4}, {5, 3, 2}, {1, 3, 0}, {5, 2, 3},
        {-1, 3, 0}, {6, 4, 2},   {9, 3, 3},   {0, 5, 0}, {7, 0, 0},  // a divisor of 0 gives 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        EXPECT_EQ((BaseSize<int>(c.a) / BaseSize<int>(c.b)).getStandard(), c.want);
        EXPECT_EQ((BaseSize<int>(c.a) / c.b).getStandard(), c.want);
    }
    // Per style: 5 / 2 = 2.5 becomes 3.
    EXPECT_TRUE(values(BaseSize<int>(8).xsmall(5) / 2, 3, 4, 4));
    EXPECT_EQ((BaseSize<int>(8).xsmall(5) / 2).getStyles(), std::set<ElementStyle>{XS});
}

TEST(BaseSizeTest, RoundingIsExactAtTheHalfwayBoundary)
{
    // This is the largest double below 0.5. Adding 0.5 and rounding down would fail here, because
    // the sum itself rounds to 1.0.
    EXPECT_EQ(roundHalfAwayFromZero(0.49999999999999994), 0);
    EXPECT_EQ(roundHalfAwayFromZero(0.5), 1);
    EXPECT_EQ(roundHalfAwayFromZero(-0.5), -1);
    EXPECT_EQ(roundHalfAwayFromZero(2.4999), 2);
    // Values outside the int range are clamped to its ends; a bare cast of such a double would be
    // undefined behaviour.
    EXPECT_EQ(roundHalfAwayFromZero(1e30), INT_MAX);
    EXPECT_EQ(roundHalfAwayFromZero(-1e30), INT_MIN);
}

// Parts with and without overrides may be mixed. With a width of 20, 10 for extra small, and a
// plain height of 30, extra small becomes 10 x 30 and is the one style listed. The getters go the
// other way and keep the overrides.
TEST(BaseSizeTest, ConversionsCombineStyleByStyle)
{
    const BaseSize<wxSize> size = toWxBaseSize(BaseSize<int>(20).xsmall(10), BaseSize<int>(30));
    EXPECT_EQ(size.getStandard(), wxSize(20, 30));
    EXPECT_EQ(size.get(XS), wxSize(10, 30));
    EXPECT_EQ(size.getStyles(), std::set<ElementStyle>{XS});

    const BaseSize<wxPoint> point = toWxBasePoint(BaseSize<int>(0), BaseSize<int>(44).small(40));
    EXPECT_EQ(point.get(S), wxPoint(0, 40));
    EXPECT_EQ(point.get(N), wxPoint(0, 44));

    // Plain ints are accepted next to a BaseSize and hold for every style.
    const BaseSize<wxRect> rect = toWxBaseRect(1, 2, BaseSize<int>(3).xsmall(4), 5);
    EXPECT_EQ(rect.getStandard(), wxRect(1, 2, 3, 5));
    EXPECT_EQ(rect.get(XS), wxRect(1, 2, 4, 5));

    const BaseSize<wxSize> styled = BaseSize<wxSize>(wxSize(20, 30)).small(wxSize(10, 12));
    EXPECT_TRUE(values(getX(styled), 20, 10, 20));
    const BaseSize<int> heights = getY(styled);
    EXPECT_EQ(heights.getStandard(), 30);
    EXPECT_EQ(heights.getStyles(), std::set<ElementStyle>{S});
    EXPECT_EQ(heights.get(S), 12);

    const BaseSize<wxPoint> points = BaseSize<wxPoint>(wxPoint(1, 2)).xsmall(wxPoint(3, 4));
    EXPECT_TRUE(values(getX(points), 3, 1, 1));
    EXPECT_TRUE(values(getY(points), 4, 2, 2));
}

// Adding joins the texts per style, so small gives "a" + "B" = "aB". The other three operators
// return an empty value and even drop the override of the operand.
TEST(BaseSizeTest, TextsConcatenateAndHaveNoOtherArithmetic)
{
    const BaseSize<wxString> a = BaseSize<wxString>("A").small("a");
    const BaseSize<wxString> b("B");

    const BaseSize<wxString> sum = a + b;
    EXPECT_EQ(sum.getStandard(), "AB");
    EXPECT_EQ(sum.get(S), "aB");
    EXPECT_EQ(sum.get(XS), "AB");
    EXPECT_EQ(sum.getStyles(), std::set<ElementStyle>{S});

    for (const BaseSize<wxString>& result : {a - b, a * b, a / b}) {
        EXPECT_TRUE(result.getStandard().empty());
        EXPECT_FALSE(result.isStyled());
    }
}

// The operators treat a rectangle as four numbers, so subtracting 2 shrinks width and height as
// well as moving the corner. Division cuts towards zero here, 7 / 2 = 3 and -7 / 2 = -3, unlike
// the rounding quotients of BaseSize; a divisor of 0 gives zeros in both.
TEST(BaseSizeTest, RectangleHelpersWorkOnEveryComponent)
{
    EXPECT_EQ(wxRect(10, 10, 40, 20) - 2, wxRect(8, 8, 38, 18));
    EXPECT_EQ(wxRect(1, 2, 3, 4) * 3, wxRect(3, 6, 9, 12));
    EXPECT_EQ(wxRect(7, -7, 9, 4) / 2, wxRect(3, -3, 4, 2));
    EXPECT_EQ(wxRect(7, 7, 9, 4) / 0, wxRect(0, 0, 0, 0));
    EXPECT_EQ(wxRect(10, 10, 40, 20) - wxRect(1, 2, 3, 4), wxRect(9, 8, 37, 16));
}
