/*
 * Keeps for each style bit a sorted list of ranges in a map, and rewrites those lists as stylings
 * come and go and as the text around them grows or shrinks. Lookups go through `find`, which never
 * creates a map entry, and mostly on to `candidatesFor`, which narrows a list to the ranges near
 * the one asked about. `addStyle` merges neighbours, while `insertStyling` puts a piece in as it
 * is, so its callers answer for the gaps. The binary searches work only while each list stays
 * sorted and free of overlaps, so an edit must leave it that way.
 */
#include "data/StyleList.h"

#include "utils/HashCode.h"

#include <algorithm>

// The positions in this array matter: `StyledPassage::createStyledPassages` files its starts and
// ends under them, and the output of `toString` tells the bits apart only by this order.
const std::array<Style, 5> StyleList::styleTypes = {
    Style::BOLD, Style::ITALIC, Style::UNDERLINE, Style::STRIKETHROUGH, Style::EMPHASIS,
};

namespace {

/// The stylings of one style that may intersect `range`. A style's stylings never overlap and
/// are ordered by start, so their ends are ordered too: both limits are binary searches, which
/// keeps styling a block of a long text independent of the text's other stylings.
std::pair<std::vector<Range>::const_iterator, std::vector<Range>::const_iterator>
candidatesFor(const std::vector<Range>& list, const Range& range)
{
    // Both limits let touching ranges through: with [0,3), [5,8) and [10,12) in the list, [3,5)
    // yields the first two, because 3 < 3 is false and 5 <= 5 is true. `addStyle` needs them for
    // merging; callers that want a real overlap test again with `intersects` or `inRange`.
    const auto first = std::partition_point(list.begin(), list.end(), [&range](const Range& r) {
        return r.getEnd() < range.getStart();
    });
    const auto last = std::partition_point(
        first, list.end(), [&range](const Range& r) { return r.getStart() <= range.getEnd(); });
    return {first, last};
}

}  // namespace

const std::vector<Range>* StyleList::find(Style style) const
{
    // The pointer leads into `m_styles`. Null means the map has no entry for the bit; an entry
    // whose stylings were all removed gives an empty list instead.
    const auto found = m_styles.find(style);
    return found == m_styles.end() ? nullptr : &found->second;
}

void StyleList::insertStyling(const Range& range, Style style)
{
    std::vector<Range>& list = m_styles[style];
    const auto place =
        std::upper_bound(list.begin(), list.end(), range.getStart(),
                         [](int start, const Range& r) { return start < r.getStart(); });
    list.insert(place, range);
}

void StyleList::addStyle(Range range, Style style)
{
    std::vector<Range>& list = m_styles[style];
    // The ranges it overlaps or touches form one run of the ordered list: merged into it and
    // replaced by it, so adding stylings in text order (an import) takes linear time.
    const auto [first, last] = candidatesFor(list, range);
    if (first == last) {
        insertStyling(range, style);
        return;
    }
    for (auto r = first; r != last; ++r) {
        // Widens the by-value parameter: [3,5) between [0,3) and [5,8) grows to [0,8).
        range.merge(*r);
    }
    const auto place = list.erase(first, last);
    // The merged range fits where the run was: the range before it ends short of it and the one
    // behind starts beyond it, so its place needs no search.
    list.insert(place, range);
}

void StyleList::removeStylings(const Range& range, Style style)
{
    const auto found = m_styles.find(style);
    // An empty range has no character in common with any styling (`Range::intersects` would
    // still split a styling around it).
    if (found == m_styles.end() || range.getLength() <= 0) {
        return;
    }
    std::vector<Range>& list = found->second;
    const auto [first, last] = candidatesFor(list, range);
    std::vector<Range> pieces;
    // Candidates that only touch the range lie in the run that gets erased, so they are set aside
    // here and put back whole.
    std::vector<Range> kept;
    for (auto r = first; r != last; ++r) {
        if (!r->intersects(range)) {
            kept.push_back(*r);
            continue;
        }
        // [2,10) without [4,6) leaves [2,4) and [6,10); a styling wholly inside the range leaves
        // nothing.
        if (r->getStart() < range.getStart()) {
            Range left;
            left.setLimits(r->getStart(), range.getStart());
            pieces.push_back(left);
        }
        if (r->getEnd() > range.getEnd()) {
            Range right;
            right.setLimits(range.getEnd(), r->getEnd());
            pieces.push_back(right);
        }
    }
    // No piece was cut and every candidate was kept, so nothing intersected the range and the list
    // can stay untouched.
    if (pieces.empty() && kept.size() == static_cast<std::size_t>(last - first)) {
        return;
    }
    const auto place = list.erase(first, last);
    list.insert(place, kept.begin(), kept.end());
    for (const Range& piece : pieces) {
        insertStyling(piece, style);
    }
}

std::vector<Range> StyleList::getStyleRanges(Style style) const
{
    const std::vector<Range>* list = find(style);
    return list ? *list : std::vector<Range>();
}

std::vector<Range> StyleList::getStylingsInRange(const Range& range, Style style) const
{
    std::vector<Range> result;
    if (const std::vector<Range>* list = find(style)) {
        const auto [first, last] = candidatesFor(*list, range);
        std::copy_if(first, last, std::back_inserter(result),
                     [&range](const Range& r) { return r.intersects(range); });
    }
    return result;
}

Style StyleList::getStyle(int position) const
{
    Style result = Style::NONE;
    for (const auto& [style, list] : m_styles) {
        const auto [first, last] = candidatesFor(list, Range(position, 1));
        if (std::any_of(first, last, [position](const Range& r) { return r.inRange(position); })) {
            result = result | style;
        }
    }
    return result;
}

StyleList StyleList::subStyleList(const Range& range) const
{
    StyleList result;
    for (Style style : styleTypes) {
        if (const std::vector<Range>* list = find(style)) {
            const auto [first, last] = candidatesFor(*list, range);
            for (auto r = first; r != last; ++r) {
                // A candidate that merely touches the range has no characters to contribute.
                if (r->intersects(range)) {
                    result.addStyle(r->getIntersection(range), style);
                }
            }
        }
    }
    return result;
}

void StyleList::narrowStylings(const Range& deleted)
{
    for (Style style : styleTypes) {
        // Cutting first leaves no start inside the deleted text, so a styling either stays or
        // moves by the full length. With [4,6) deleted, [2,10) is cut to [2,4) and [6,10), the
        // second moves to [4,8), and the merge below makes [2,8) of them.
        removeStylings(deleted, style);
        const auto found = m_styles.find(style);
        if (found == m_styles.end()) {
            continue;
        }
        std::vector<Range>& list = found->second;
        // Stays at the list's size when nothing moves, which makes the merge below fall away.
        std::size_t firstMoved = list.size();
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].getStart() > deleted.getStart()) {
                list[i].move(-deleted.getLength());
                firstMoved = std::min(firstMoved, i);
            }
        }
        // Only the first moved styling that has a predecessor can have come to touch it; the
        // moved ones keep their distances to each other.
        const std::size_t joined = std::max<std::size_t>(firstMoved, 1);
        if (joined < list.size() && list[joined - 1].mergeable(list[joined])) {
            list[joined - 1].merge(list[joined]);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(joined));
        }
    }
}

void StyleList::expandStylings(const Range& inserted)
{
    const int at = inserted.getStart();
    const int length = inserted.getLength();
    for (auto& [style, list] : m_styles) {
        for (Range& r : list) {
            // Tested first, so that a styling starting at the insertion moves instead of growing.
            // With 3 characters inserted at 5, [5,9) becomes [8,12) and [2,5) becomes [2,8).
            if (r.getStart() >= at) {
                r.move(length);
            } else if (r.inRange(at) || r.getEnd() == at) {
                r.append(length);
            }
        }
    }
}

void StyleList::insertUnstyled(const Range& inserted)
{
    const int at = inserted.getStart();
    const int length = inserted.getLength();
    for (Style style : styleTypes) {
        const auto found = m_styles.find(style);
        if (found == m_styles.end()) {
            continue;
        }
        // Collected until the walk is over, since inserting into the vector during it would
        // invalidate the loop's iterators.
        std::vector<Range> pieces;
        for (Range& r : found->second) {
            if (r.getStart() >= at) {
                r.move(length);
            } else if (at < r.getEnd()) {
                Range rest;
                // Uses the old end, so it must come before `r` is cut: with 3 characters inserted
                // at 4, [2,10) becomes [2,4) and [7,13).
                rest.setLimits(at + length, r.getEnd() + length);
                pieces.push_back(rest);
                r.setLimits(r.getStart(), at);
            }
        }
        for (const Range& piece : pieces) {
            insertStyling(piece, style);
        }
    }
}

void StyleList::shiftAll(int distance)
{
    // One distance for all stylings keeps their order and gaps, so nothing needs sorting or
    // merging.
    for (auto& [style, list] : m_styles) {
        for (Range& r : list) {
            r.move(distance);
        }
    }
}

void StyleList::remapRanges(const std::function<Range(const Range&)>& map)
{
    for (auto& [style, list] : m_styles) {
        // Built beside the old list, which is replaced only when all its ranges are mapped. If
        // `map` throws, this bit keeps its old list, but bits handled earlier are already changed.
        std::vector<Range> mapped;
        mapped.reserve(list.size());
        for (const Range& r : list) {
            const Range result = map(r);
            if (result.getLength() <= 0) {
                continue;
            }
            // Looks back at one result only, which is why the order must hold: [0,3) and [5,8)
            // mapped to [0,3) and [3,6) give [0,6).
            if (!mapped.empty() && mapped.back().mergeable(result)) {
                mapped.back().merge(result);
            } else {
                mapped.push_back(result);
            }
        }
        list = std::move(mapped);
    }
}

void StyleList::overrideStyles(StyleList other)
{
    // Spans all bits of `other`, gaps included: bold [2,5) and italic [8,9) clear every bit in
    // [2,9), even bold at 6. An empty `other` gives a range of length 0, for which
    // `removeStylings` does nothing.
    const Range covered = other.getRange();
    for (Style style : styleTypes) {
        removeStylings(covered, style);
        if (const std::vector<Range>* list = other.find(style)) {
            for (const Range& r : *list) {
                addStyle(r, style);
            }
        }
    }
}

std::set<int> StyleList::getRangeStarts(Style style) const
{
    std::set<int> starts;
    if (const std::vector<Range>* list = find(style)) {
        for (const Range& r : *list) {
            starts.insert(r.getStart());
        }
    }
    return starts;
}

std::set<int> StyleList::getRangeEnds(Style style) const
{
    std::set<int> ends;
    if (const std::vector<Range>* list = find(style)) {
        for (const Range& r : *list) {
            ends.insert(r.getEnd());
        }
    }
    return ends;
}

Range StyleList::getRange() const
{
    // -1 stands for nothing found yet, so starts and ends are taken to be non-negative.
    int smallestStart = -1;
    int largestEnd = -1;
    for (Style style : styleTypes) {
        const std::vector<Range>* list = find(style);
        if (list == nullptr || list->empty()) {
            continue;
        }
        // In a sorted list without overlaps the first range has the smallest start and the last
        // one the largest end.
        const int start = list->front().getStart();
        const int end = list->back().getEnd();
        if (smallestStart < 0 || start < smallestStart) {
            smallestStart = start;
        }
        if (largestEnd < 0 || end > largestEnd) {
            largestEnd = end;
        }
    }
    if (smallestStart < 0 && largestEnd < 0) {
        return Range(-1, 0);
    }
    // Bold [2,5) and italic [4,9) give start 2 and length 7.
    return Range(smallestStart, largestEnd - smallestStart);
}

bool StyleList::isEmpty() const
{
    // `removeStylings` can empty a list but leaves its map entry, so asking whether the map is
    // empty would not be enough.
    return std::all_of(m_styles.begin(), m_styles.end(),
                       [](const auto& entry) { return entry.second.empty(); });
}

StyleList StyleList::operator|(StyleList other) const
{
    StyleList result = *this;
    for (Style style : styleTypes) {
        if (const std::vector<Range>* list = other.find(style)) {
            for (const Range& r : *list) {
                result.addStyle(r, style);
            }
        }
    }
    return result;
}

int StyleList::hashCode() const
{
    HashCode hash;
    for (Style style : styleTypes) {
        if (const std::vector<Range>* list = find(style)) {
            for (const Range& r : *list) {
                // The bit itself does not enter the hash, so bold [0,3) and italic [0,3) hash
                // alike; equal hashes do not prove equal lists.
                hash.add(r.getStart()).add(r.getLength());
            }
        }
    }
    return hash.getHashCode();
}

std::wstring StyleList::toString() const
{
    std::wstring text;
    for (Style style : styleTypes) {
        // Written even for a bit without stylings, so that the n-th dashed line always belongs to
        // the n-th bit.
        text += L"---------------\n";
        if (const std::vector<Range>* list = find(style)) {
            for (const Range& r : *list) {
                text += L"\t" + std::to_wstring(r.getStart()) + L" " + std::to_wstring(r.getEnd()) +
                        L"\n";
            }
        }
    }
    return text;
}
