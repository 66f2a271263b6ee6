// Speaker ranges of a transcript fitted to its speaker marks: the file's ranges in text order
// are paired with the marks in text order, whatever constant offset or unit of counting the
// writer used.
#include "import/Q7ProjectLoader.h"

#include "utils/Definitions.h"
#include "utils/LongWork.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

/// How a writer may have counted positions: characters, UTF-8 bytes or UTF-16 units, with the
/// paragraph sign counted as `paragraph` units (two for a CR LF line end).
struct Counting {
    enum class Unit { CHARACTER, UTF8, UTF16 };
    Unit unit;
    int paragraph;
};

int unitsOf(wchar_t c, const Counting& counting)
{
    if (c == PAR_CHAR) {
        return counting.paragraph;
    }
    const auto code = static_cast<std::uint32_t>(c);
    switch (counting.unit) {
    case Counting::Unit::CHARACTER:
        return 1;
    case Counting::Unit::UTF16:
        return code >= 0x10000 ? 2 : 1;
    case Counting::Unit::UTF8:
        break;
    }
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

/// The position of every character of `content` (and of its end) in the writer's units.
std::vector<std::int64_t> positionsIn(const std::wstring& content, const Counting& counting)
{
    std::vector<std::int64_t> at(content.size() + 1);
    std::int64_t units = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        at[i] = units;
        units += unitsOf(content[i], counting);
    }
    at[content.size()] = units;
    return at;
}

/// The most frequent value of `values` and how often it occurs (0 for none).
std::pair<std::int64_t, std::size_t> mostFrequent(std::vector<std::int64_t> values)
{
    std::sort(values.begin(), values.end());
    std::pair<std::int64_t, std::size_t> best{0, 0};
    for (std::size_t i = 0; i < values.size();) {
        std::size_t j = i;
        while (j < values.size() && values[j] == values[i]) {
            ++j;
        }
        if (j - i > best.second) {
            best = {values[i], j - i};
        }
        i = j;
    }
    return best;
}

/// How well the range starts (in text order) fit the marks at `marks` (in the writer's units)
/// under one constant offset: the offset and the number of starts it puts on a mark. With as
/// many ranges as marks the lists pair up in order; else each start is taken to the mark
/// nearest it.
std::pair<std::int64_t, std::size_t> fitOf(const std::vector<std::int64_t>& starts,
                                           const std::vector<std::int64_t>& marks)
{
    std::vector<std::int64_t> offsets;
    offsets.reserve(starts.size());
    if (starts.size() == marks.size()) {
        for (std::size_t i = 0; i < starts.size(); ++i) {
            offsets.push_back(starts[i] - marks[i]);
        }
        return mostFrequent(std::move(offsets));
    }
    for (const std::int64_t start : starts) {
        const auto after = std::lower_bound(marks.begin(), marks.end(), start);
        std::int64_t nearest = after != marks.end() ? *after - start : INT64_MAX;
        if (after != marks.begin() && start - *std::prev(after) < nearest) {
            nearest = start - *std::prev(after);
            offsets.push_back(nearest);
        } else if (after != marks.end()) {
            offsets.push_back(-nearest);
        }
    }
    const auto [offset, count] = mostFrequent(offsets);
    std::size_t hits = 0;
    for (const std::int64_t start : starts) {
        hits += std::binary_search(marks.begin(), marks.end(), start - offset) ? 1 : 0;
    }
    return {offset, hits};
}

/// A position in the writer's units back in characters: the last character that starts at or
/// before it, the offset kept (a writer's constant offset stays one in characters).
std::int64_t toCharacters(std::int64_t position, std::int64_t offset,
                          const std::vector<std::int64_t>& at)
{
    const std::int64_t unit = position - offset;
    if (unit <= 0) {
        return position;
    }
    if (unit >= at.back()) {
        return static_cast<std::int64_t>(at.size()) - 1 + (unit - at.back()) + offset;
    }
    const auto after = std::upper_bound(at.begin(), at.end(), unit);
    return static_cast<std::int64_t>(after - at.begin()) - 1 + offset;
}

int clampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min() / 2,
                                                     std::numeric_limits<int>::max() / 2));
}

/// Rewrites the ranges in characters when the writer counted in other units: the counting
/// that puts the most range starts on marks, if it puts more there than characters do.
void bringToCharacters(const std::wstring& content, const std::vector<int>& marks,
                       const std::vector<Range*>& byStart)
{
    std::vector<std::int64_t> starts;
    starts.reserve(byStart.size());
    for (const Range* range : byStart) {
        starts.push_back(range->getStart());
    }
    const std::vector<std::int64_t> inCharacters(marks.begin(), marks.end());
    std::size_t bestHits = fitOf(starts, inCharacters).second;
    if (bestHits == starts.size()) {
        return;
    }
    using Unit = Counting::Unit;
    static constexpr std::array<Counting, 6> countings = {{{Unit::CHARACTER, 2},
                                                           {Unit::UTF8, 1},
                                                           {Unit::UTF8, 2},
                                                           {Unit::UTF8, 3},
                                                           {Unit::UTF16, 1},
                                                           {Unit::UTF16, 2}}};
    std::vector<std::int64_t> best;
    std::int64_t bestOffset = 0;
    for (const Counting& counting : countings) {
        LongWork::paceStep();
        std::vector<std::int64_t> at = positionsIn(content, counting);
        std::vector<std::int64_t> mapped;
        mapped.reserve(marks.size());
        for (const int mark : marks) {
            mapped.push_back(at[static_cast<std::size_t>(mark)]);
        }
        const auto [offset, hits] = fitOf(starts, mapped);
        if (hits > bestHits) {
            bestHits = hits;
            bestOffset = offset;
            best = std::move(at);
        }
    }
    if (best.empty()) {
        return;
    }
    for (Range* range : byStart) {
        const std::int64_t start = toCharacters(range->getStart(), bestOffset, best);
        const std::int64_t end =
            toCharacters(std::int64_t{range->getStart()} + range->getLength(), bestOffset, best);
        *range = Range(clampToInt(start), clampToInt(std::max<std::int64_t>(1, end - start)));
    }
}

/// Whether the ranges (by start) pair up with the marks in order: as many of each, with an
/// offset that changes by at most two characters from one turn to the next (a constant
/// offset, a writer's ±1 here and there, a start moved with its end kept).
bool pairInOrder(const std::vector<int>& marks, const std::vector<Range*>& byStart)
{
    if (marks.size() != byStart.size()) {
        return false;
    }
    for (std::size_t k = 1; k < marks.size(); ++k) {
        const std::int64_t before = std::int64_t{byStart[k - 1]->getStart()} - marks[k - 1];
        const std::int64_t now = std::int64_t{byStart[k]->getStart()} - marks[k];
        if (now - before > 2 || before - now > 2) {
            return false;
        }
    }
    return true;
}

/// The turn (index of its mark) that [start, end) lies over most, the earliest of equals; -1
/// where it lies over none. Looks at a bounded number of turns, so that a range over the
/// whole text costs no more than one over a few turns.
std::ptrdiff_t turnLainOverMost(const std::vector<int>& marks, std::int64_t length,
                                std::int64_t start, std::int64_t end)
{
    constexpr std::ptrdiff_t lookedAt = 256;
    auto mark = std::upper_bound(marks.begin(), marks.end(), start);
    if (mark != marks.begin()) {
        --mark;
    }
    std::ptrdiff_t best = -1;
    std::int64_t most = 0;
    for (std::ptrdiff_t seen = 0; mark != marks.end() && *mark < end && seen < lookedAt;
         ++mark, ++seen) {
        const std::int64_t turnEnd = std::next(mark) != marks.end() ? *std::next(mark) : length;
        const std::int64_t over = std::min(end, turnEnd) - std::max<std::int64_t>(start, *mark);
        if (over > most) {
            most = over;
            best = mark - marks.begin();
        }
    }
    return best;
}

}  // namespace

Q7ProjectLoader::SpeakerFit
Q7ProjectLoader::fitSpeakerRangesToMarks(const std::wstring& content,
                                         const std::vector<Range*>& ranges)
{
    std::vector<int> marks;
    for (std::size_t at = content.find(PERSON_CHAR); at != std::wstring::npos;
         at = content.find(PERSON_CHAR, at + 1)) {
        marks.push_back(static_cast<int>(at));
    }
    if (marks.empty() || ranges.empty()) {
        return {};
    }
    const auto length = static_cast<std::int64_t>(content.size());
    // The ranges that cover something, by start (those that start together in the file's
    // order); each is given one mark at most, and each mark one range.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (ranges[i]->getLength() > 0) {
            order.push_back(i);
        }
    }
    std::stable_sort(order.begin(), order.end(), [&ranges](std::size_t a, std::size_t b) {
        return ranges[a]->getStart() < ranges[b]->getStart();
    });
    std::vector<Range*> byStart;
    byStart.reserve(order.size());
    for (const std::size_t i : order) {
        byStart.push_back(ranges[i]);
    }
    bringToCharacters(content, marks, byStart);

    SpeakerFit fit;
    std::vector<bool> owns(marks.size(), false);
    std::vector<bool> placed(byStart.size(), false);
    // A range given to the mark k moves onto it, and its end by as much, unless the end lies
    // where a turn ends already (at a mark, or at the end of the text).
    const auto give = [&](std::size_t r, std::size_t k) {
        owns[k] = true;
        placed[r] = true;
        Range& range = *byStart[r];
        const std::int64_t end = std::int64_t{range.getStart()} + range.getLength();
        const bool endsATurn =
            end > marks[k] &&
            (end >= length || (end >= 0 && content[static_cast<std::size_t>(end)] == PERSON_CHAR));
        const std::int64_t moved =
            endsATurn ? std::min(end, length) : end - (range.getStart() - marks[k]);
        const std::int64_t from = marks[k];
        const std::int64_t to = std::clamp(moved, from + 1, std::max(length, from + 1));
        range = Range(marks[k], clampToInt(to - from));
    };
    if (pairInOrder(marks, byStart)) {
        for (std::size_t k = 0; k < marks.size(); ++k) {
            LongWork::paceStep();
            give(k, k);
        }
    } else {
        // The lists do not pair up: a range that starts at a mark is that mark's, the first
        // in the file of those that start there; else a free mark a character before or
        // after its start (a writer that counted from one, or from the paragraph sign); else
        // the turn it lies over most. A range whose turn is taken is left out: the model holds
        // one speaker per turn.
        std::vector<bool> takenHere(byStart.size(), false);
        for (std::size_t r = 0; r < byStart.size(); ++r) {
            LongWork::paceStep();
            const int start = byStart[r]->getStart();
            const auto mark = std::lower_bound(marks.begin(), marks.end(), start);
            if (mark == marks.end() || *mark != start) {
                continue;
            }
            const auto k = static_cast<std::size_t>(mark - marks.begin());
            if (owns[k]) {
                fit.leftOut.push_back(order[r]);
            } else {
                owns[k] = true;
                placed[r] = true;
            }
            takenHere[r] = true;
        }
        const auto freeMarkAt = [&](std::int64_t position) -> std::ptrdiff_t {
            const auto mark = std::lower_bound(marks.begin(), marks.end(), position);
            if (mark == marks.end() || *mark != position) {
                return -1;
            }
            const std::ptrdiff_t k = mark - marks.begin();
            return owns[static_cast<std::size_t>(k)] ? -1 : k;
        };
        for (const int offset : {1, -1}) {
            for (std::size_t r = 0; r < byStart.size(); ++r) {
                if (takenHere[r]) {
                    continue;
                }
                const std::ptrdiff_t k = freeMarkAt(std::int64_t{byStart[r]->getStart()} - offset);
                if (k >= 0) {
                    give(r, static_cast<std::size_t>(k));
                    takenHere[r] = true;
                }
            }
        }
        for (std::size_t r = 0; r < byStart.size(); ++r) {
            if (takenHere[r]) {
                continue;
            }
            LongWork::paceStep();
            const Range& range = *byStart[r];
            const std::ptrdiff_t k =
                turnLainOverMost(marks, length, range.getStart(),
                                 std::int64_t{range.getStart()} + range.getLength());
            if (k < 0) {
                continue;
            }
            if (owns[static_cast<std::size_t>(k)]) {
                fit.leftOut.push_back(order[r]);
            } else {
                give(r, static_cast<std::size_t>(k));
            }
        }
    }
    std::sort(fit.leftOut.begin(), fit.leftOut.end());
    std::vector<int> owning;
    for (std::size_t k = 0; k < marks.size(); ++k) {
        if (owns[k]) {
            owning.push_back(marks[k]);
        }
    }
    // A range at a mark ends at the latest where the next mark with a range of its own begins:
    // a range a character too long, or one over the next turn, would otherwise give that
    // mark's first character, or the turn, two speakers.
    for (std::size_t r = 0; r < byStart.size(); ++r) {
        Range& range = *byStart[r];
        if (!placed[r]) {
            continue;
        }
        const auto next = std::upper_bound(owning.begin(), owning.end(), range.getStart());
        if (next != owning.end() && std::int64_t{range.getStart()} + range.getLength() > *next) {
            range.setLength(*next - range.getStart());
        }
    }
    // A mark still inside a range at a mark, where the range goes on past it (or to the
    // text's end), opens another turn of that speaker: one range over a speaker's consecutive
    // turns. The range ends at the mark and the turn gets a range of its own, so that the mark
    // keeps its place. A range that reaches only onto a mark is a character too long: that
    // mark has no range.
    for (std::size_t r = 0; r < byStart.size(); ++r) {
        if (!placed[r]) {
            continue;
        }
        LongWork::paceStep();
        Range& range = *byStart[r];
        const int start = range.getStart();
        const std::int64_t end = std::int64_t{start} + range.getLength();
        std::vector<int> cuts;
        for (auto mark = std::upper_bound(marks.begin(), marks.end(), start);
             mark != marks.end() && *mark < end; ++mark) {
            const auto k = static_cast<std::size_t>(mark - marks.begin());
            if (!owns[k] && (*mark + 1 < end || end >= length)) {
                owns[k] = true;
                cuts.push_back(*mark);
            }
        }
        if (cuts.empty()) {
            continue;
        }
        for (std::size_t k = 0; k < cuts.size(); ++k) {
            const std::int64_t to = k + 1 < cuts.size() ? cuts[k + 1] : end;
            fit.turns.emplace_back(order[r], Range(cuts[k], static_cast<int>(to - cuts[k])));
        }
        range.setLength(cuts.front() - start);
    }
    std::stable_sort(fit.turns.begin(), fit.turns.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return fit;
}
