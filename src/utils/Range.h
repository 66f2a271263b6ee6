#pragma once

#include <list>
#include <string>

/// A stretch of characters in a document's content: a start position and a length, the end
/// (start + length) exclusive. Positions are code-point indexes. A plain value.
///
/// The constructor normalises (a negative length counts backwards, a negative start is clipped
/// to 0); the setters do not, so a range may hold a negative length, which marks a range that is
/// not a real stretch of text. Positions are 32-bit: results that would leave that range are
/// saturated at its limits instead of wrapping.
class Range {
public:
    /// Start 0, length -1: marks the absence of a range. Not equal to the empty range at 0.
    static const Range NULL_RANGE;

    Range() : Range(0, 0) {}
    Range(int start, int length);

    int getStart() const { return m_start; }
    int getLength() const { return m_length; }
    /// start + length, exclusive.
    int getEnd() const;
    /// end - 1; for a length of 0 or less it first reports the misuse on standard error.
    int getLast() const;

    void setStart(int start) { m_start = start; }
    void setLength(int length) { m_length = length; }
    /// Start and length from an exclusive end; an end before the start gives (0, 0).
    void setLimits(int start, int end);
    /// Moves the range by n positions; the length stays.
    void move(int n);
    /// Moves the end by n positions.
    void append(int n);
    /// Moves the start back by n positions; the end stays.
    void prepend(int n);
    /// Widens the range to reach `pos`; returns whether it changed. A position inside the range
    /// or at its end changes nothing.
    bool extend(int pos);

    /// start <= pos < end.
    bool inRange(int pos) const { return m_start <= pos && pos < getEnd(); }
    /// Whether `other` lies inside this range (an empty range at either border counts).
    bool operator[](const Range& other) const;
    /// Whether the ranges share at least one character; touching ranges do not.
    bool intersects(const Range& other) const;
    /// Whether the ranges overlap, touch or nest.
    bool mergeable(const Range& other) const;

    bool operator==(const Range& other) const = default;
    /// By start, then by length.
    bool operator<(const Range& other) const;

    int hashCode() const;
    /// A diagnostic text with the fields and the object's address.
    std::string toString() const;

    /// Widens this range to cover `other` as well (no clipping).
    void merge(const Range& other);
    /// The smallest range covering both.
    static Range merge(const Range& a, const Range& b);
    /// The smallest range covering every range of the list; the empty range at 0 for an empty
    /// list.
    static Range calcCoverage(std::list<Range> ranges);

    /// The shared part; touching ranges give the empty range where they touch, disjoint ranges
    /// give (0, 0).
    Range getIntersection(const Range& other) const;
    /// As the member, but writes the result into `out` without normalising it.
    static void getIntersection(const Range& a, const Range& b, Range& out);

    /// Removes `other` from this range where the rest is one range, and returns this range.
    /// A range strictly inside this one, or one covering it, leaves it unchanged.
    Range& operator-(const Range& other);

private:
    int m_start;
    int m_length;
};

/// One end of a range and the side it belongs to.
class RangeBorder {
public:
    RangeBorder(int index, bool left) : m_index(index), m_left(left) {}

    int getIndex() const { return m_index; }
    /// True for the start border of a range.
    bool isLeft() const { return m_left; }

    /// By position; at the same position an end border comes before a start border, so a range
    /// that ends where another starts is closed before the other is opened.
    bool operator<(const RangeBorder& other) const;

private:
    int m_index;
    bool m_left;
};
