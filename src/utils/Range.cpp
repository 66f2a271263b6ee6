/*
 * Does the arithmetic of spans stored as a start and a length, where the end is the first position
 * after the span. Sums and differences go through 64-bit helpers that clamp to the limits of int,
 * so extreme values stick there instead of overflowing. The constructor turns a backward span
 * round and cuts off what lies below zero, while move, append and prepend change the fields
 * without such adjustment. Comparisons, merging and cutting all work on start and end, and convert
 * back to a length when they store a result.
 */
#include "Range.h"

#include "HashCode.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <limits>
#include <sstream>

namespace {

int saturate(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

int sum(int a, int b)
{
    return saturate(std::int64_t{a} + b);
}

int difference(int a, int b)
{
    return saturate(std::int64_t{a} - b);
}

}  // namespace

// The length is set afterwards because the constructor would not keep it: Range(0, -1) becomes
// start -1 with length 1, and is then cut to (0, 0).
const Range Range::NULL_RANGE = [] {
    Range range;
    range.setLength(-1);
    return range;
}();

Range::Range(int start, int length) : m_start(start), m_length(length)
{
    // A negative length counts backwards from the start: (10, -3) becomes (7, 3).
    if (m_length < 0) {
        m_start = sum(m_start, m_length);
        m_length = difference(0, m_length);
    }
    // The part below zero is dropped and the end stays where it was: (-2, 5) becomes (0, 3). This
    // follows the turn above, which can itself produce a negative start.
    if (m_start < 0) {
        m_length = sum(m_length, m_start);
        m_start = 0;
    }
}

int Range::getEnd() const
{
    return sum(m_start, m_length);
}

int Range::getLast() const
{
    // An empty range is only reported; the call still returns the position before its end, 4 for
    // (5, 0).
    if (m_length <= 0) {
        std::cerr << "Range with length <= 0 has no last position." << std::endl;
    }
    return difference(getEnd(), 1);
}

void Range::setLimits(int start, int end)
{
    if (end < start) {
        m_start = 0;
        m_length = 0;
        return;
    }
    m_start = start;
    m_length = difference(end, start);
}

void Range::move(int n)
{
    m_start = sum(m_start, n);
}

void Range::append(int n)
{
    m_length = sum(m_length, n);
}

void Range::prepend(int n)
{
    m_start = difference(m_start, n);
    m_length = sum(m_length, n);
}

// Treats `pos` as a new border, not as a position to include. For (5, 3), which ends at 8,
// extend(10) gives (5, 5), extend(2) gives (2, 6), and extend(8) changes nothing and returns
// false.
bool Range::extend(int pos)
{
    const int end = getEnd();
    if (pos > end) {
        m_length = difference(pos, m_start);
        return true;
    }
    if (pos < m_start) {
        m_length = difference(end, pos);
        m_start = pos;
        return true;
    }
    return false;
}

bool Range::operator[](const Range& other) const
{
    return other.m_start >= m_start && other.getEnd() <= getEnd();
}

bool Range::intersects(const Range& other) const
{
    // Ranges that only touch, such as (0, 5) and (5, 3), share no position and do not intersect;
    // mergeable accepts them.
    if (m_start == other.getEnd() || getEnd() == other.m_start) {
        return false;
    }
    // When one range contains the other, `first` and `last` are both the larger one, and the
    // comparison becomes its end against its own start.
    const Range& first = other.m_start < m_start ? other : *this;
    const Range& last = other.getEnd() > getEnd() ? other : *this;
    return first.getEnd() > last.m_start;
}

bool Range::mergeable(const Range& other) const
{
    const Range& first = other.m_start < m_start ? other : *this;
    const Range& last = other.getEnd() > getEnd() ? other : *this;
    return first.getEnd() >= last.m_start;
}

bool Range::operator<(const Range& other) const
{
    if (m_start != other.m_start) {
        return m_start < other.m_start;
    }
    return m_length < other.m_length;
}

int Range::hashCode() const
{
    return HashCode().add(m_start).add(m_length).getHashCode();
}

std::string Range::toString() const
{
    std::ostringstream out;
    out << "Range: (" << m_start << ", " << m_length << ") @ " << static_cast<const void*>(this);
    return out.str();
}

void Range::merge(const Range& other)
{
    // The end is taken before m_start changes, since getEnd depends on it. A gap between the two
    // is covered as well: (0, 2) merged with (8, 2) gives (0, 10).
    const int end = std::max(getEnd(), other.getEnd());
    m_start = std::min(m_start, other.m_start);
    m_length = difference(end, m_start);
}

Range Range::merge(const Range& a, const Range& b)
{
    const int start = std::min(a.m_start, b.m_start);
    return Range(start, difference(std::max(a.getEnd(), b.getEnd()), start));
}

Range Range::calcCoverage(std::list<Range> ranges)
{
    if (ranges.empty()) {
        return Range(0, 0);
    }
    int start = ranges.front().m_start;
    int end = ranges.front().getEnd();
    for (const Range& range : ranges) {
        start = std::min(start, range.m_start);
        end = std::max(end, range.getEnd());
    }
    return Range(start, difference(end, start));
}

Range Range::getIntersection(const Range& other) const
{
    const int start = std::max(m_start, other.m_start);
    const int end = std::min(getEnd(), other.getEnd());
    // Separate ranges give (0, 0), while touching ones give an empty range at the shared border:
    // (0, 5) and (5, 3) give (5, 0).
    if (end < start) {
        return Range(0, 0);
    }
    return Range(start, difference(end, start));
}

void Range::getIntersection(const Range& a, const Range& b, Range& out)
{
    const int start = std::max(a.m_start, b.m_start);
    const int end = std::min(a.getEnd(), b.getEnd());
    if (end < start) {
        out.m_start = 0;
        out.m_length = 0;
        return;
    }
    out.m_start = start;
    out.m_length = difference(end, start);
}

// Cuts `other` out of this range in place and returns this same object, so the left operand
// changes. Taking (0, 4) from (0, 10) leaves (4, 6). A part strictly inside leaves the range
// unchanged, as one range cannot hold the two remaining pieces.
Range& Range::operator-(const Range& other)
{
    const int start = m_start;
    const int end = getEnd();
    const int otherStart = other.m_start;
    const int otherEnd = other.getEnd();

    if (other == *this) {
        m_start = end;
        m_length = 0;
    } else if (otherStart >= start && otherEnd <= end) {
        if (otherStart == start) {
            setLimits(otherEnd, end);
        } else if (otherEnd == end) {
            setLimits(start, otherStart);
        }
    } else if (otherStart <= start && otherEnd >= end) {
        // covered by a larger range: the rest would be nothing, which the callers do not expect
    } else if (intersects(other)) {
        // With a partial overlap, the side that sticks out remains: (0, 10) less (7, 8) gives (0,
        // 7), and (5, 10) less (0, 8) gives (8, 7).
        if (otherStart > start) {
            setLimits(start, otherStart);
        } else {
            setLimits(otherEnd, end);
        }
    }
    return *this;
}

bool RangeBorder::operator<(const RangeBorder& other) const
{
    if (m_index != other.m_index) {
        return m_index < other.m_index;
    }
    // At the same index, a border with m_left false sorts before one with m_left true. Two with
    // equal flags are equivalent, which keeps this a valid ordering for sorting.
    return !m_left && other.m_left;
}
