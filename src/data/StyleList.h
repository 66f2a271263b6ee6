#pragma once

#include "utils/Range.h"

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

/// Character styles as a bit set. A styling of a `StyleList` always carries exactly one bit;
/// `StyleList::getStyle` answers a combination.
enum class Style : int {
    NONE = 0,
    BOLD = 1,
    ITALIC = 2,
    UNDERLINE = 4,
    STRIKETHROUGH = 8,
    EMPHASIS = 16,
};

constexpr Style operator|(Style a, Style b)
{
    return static_cast<Style>(static_cast<int>(a) | static_cast<int>(b));
}

constexpr Style operator&(Style a, Style b)
{
    return static_cast<Style>(static_cast<int>(a) & static_cast<int>(b));
}

/// The character formatting of a document: for each style bit an ordered list of the ranges
/// that carry it. A plain value (copied deeply); it knows no document and sends nothing.
///
/// Each bit's list is ordered by start. After `addStyle` and the edit operations no two ranges of
/// one bit overlap or touch (they are merged); bits are independent of each other. Operations
/// over all bits visit them in the order of `styleTypes`.
class StyleList {
public:
    /// The five bits in the order 1, 2, 4, 8, 16.
    static const std::array<Style, 5> styleTypes;

    /// Adds the bit on the range, merging it with the ranges of that bit it overlaps or touches.
    void addStyle(Range range, Style style);
    /// Removes the bit from the range; parts of stylings outside it stay. Stylings that only
    /// touch the range stay whole.
    void removeStylings(const Range& range, Style style);
    /// Puts the range into the bit's list by start, after ranges with the same start, without
    /// merging. Only for pieces that cannot touch their neighbours.
    void insertStyling(const Range& range, Style style);

    /// A copy of the bit's ranges in order.
    std::vector<Range> getStyleRanges(Style style) const;
    /// The bit's ranges that intersect `range` (touching ones do not), uncut, in order.
    std::vector<Range> getStylingsInRange(const Range& range, Style style) const;
    /// The bits of the character at `position`.
    Style getStyle(int position) const;
    /// The stylings cut to `range`, at their absolute positions.
    StyleList subStyleList(const Range& range) const;

    /// Follows the deletion of `deleted` from the text; a styling around the deletion, or two
    /// stylings of one bit that the deletion brings together, become one.
    void narrowStylings(const Range& deleted);
    /// Follows an insertion of `inserted.getLength()` characters at `inserted.getStart()` that
    /// takes the style of the text on its left: a styling around the position or ending at it
    /// grows; one starting at it moves.
    void expandStylings(const Range& inserted);
    /// Follows an insertion that stays unstyled: stylings at or after the position move, a
    /// styling around it is split, one ending at it does not grow.
    void insertUnstyled(const Range& inserted);
    /// Moves every styling by `distance`.
    void shiftAll(int distance);
    /// Maps every styling through `map`, drops results of no positive length and merges each
    /// result into the previous one of its bit when they overlap or touch. `map` must keep the
    /// order of ranges for the lists to stay ordered.
    void remapRanges(const std::function<Range(const Range&)>& map);
    /// Inside the range that `other` covers, this list takes exactly the stylings of `other`.
    void overrideStyles(StyleList other);

    std::set<int> getRangeStarts(Style style) const;
    std::set<int> getRangeEnds(Style style) const;
    /// From the smallest start to the largest end over all bits; for an empty list a range that
    /// holds no position.
    Range getRange() const;
    bool isEmpty() const;

    /// A copy of this list with every styling of `other` added.
    StyleList operator|(StyleList other) const;

    int hashCode() const;
    /// Per bit a line of 15 dashes, then per styling a tab, start, blank, end and line feed.
    std::wstring toString() const;

private:
    const std::vector<Range>* find(Style style) const;

    std::map<Style, std::vector<Range>> m_styles;
};
