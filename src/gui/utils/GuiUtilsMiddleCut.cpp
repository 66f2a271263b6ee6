// The cut of a name in its middle that keeps in sight where it differs from the names around it.
#include "GuiUtils.h"

#include "gui/utils/TextSizeCache.h"
#include "utils/Definitions.h"

#include <unicode/uchar.h>
#include <wx/dc.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

/// The widths of the pieces of one text, from its cumulative partial extents.
class MiddleCutWidths {
public:
    explicit MiddleCutWidths(const wxArrayInt& cumulative) : m_cumulative(cumulative) {}
    int size() const { return static_cast<int>(m_cumulative.size()); }
    /// The width of the characters [from, to).
    int of(int from, int to) const
    {
        if (to <= from) {
            return 0;
        }
        return m_cumulative[to - 1] - (from > 0 ? m_cumulative[from - 1] : 0);
    }
    /// The most characters from `from` on whose width stays within `room`.
    int fitting(int from, int room) const
    {
        int count = 0;
        while (from + count < size() && of(from, from + count + 1) <= room) {
            ++count;
        }
        return count;
    }
    /// The start of the shortest end whose width stays within `room`.
    int endFitting(int room) const
    {
        int start = size();
        while (start > 0 && of(start - 1, size()) <= room) {
            --start;
        }
        return start;
    }

private:
    const wxArrayInt& m_cumulative;
};

/// A letter or digit of any script, whatever the process's locale.
bool isWordCharacter(wxUniChar c)
{
    return u_isalnum(static_cast<UChar32>(c.GetValue())) != 0;
}

/// A mark that belongs to the character before it (an accent of a decomposed letter, a
/// variation selector, a joiner, a skin tone, a tag): no cut lies before it.
bool joinsPrevious(wxUniChar c)
{
    const auto code = static_cast<UChar32>(c.GetValue());
    const std::int32_t category = U_GET_GC_MASK(code);
    return (category & U_GC_M_MASK) != 0 || code == 0x200D ||
           (code >= 0x1F3FB && code <= 0x1F3FF) || (code >= 0xE0020 && code <= 0xE007F);
}

/// The characters of a middle cut that stay in sight: runs [from, to), in order, apart from
/// each other, each standing for itself with an ellipsis in every gap between them and at a
/// cut beginning or end.
class KeptRuns {
public:
    KeptRuns(const wxString& text, const MiddleCutWidths& widths, int ellipsis)
        : m_text(&text), m_widths(&widths), m_ellipsis(ellipsis)
    {
    }

    using Run = std::pair<int, int>;

    /// The width of the cut the runs give, from the pieces' widths.
    int width() const { return widthOf(m_runs); }
    bool empty() const { return m_runs.empty(); }
    const std::vector<Run>& runs() const { return m_runs; }
    std::size_t count() const { return m_runs.size(); }

    /// Adds [from, to) when the cut then stays within `room`; whether it did.
    bool tryAdd(int from, int to, int room)
    {
        from = std::max(0, from);
        to = std::min(to, m_widths->size());
        // A cut never separates a character from the marks that belong to it, nor the
        // characters a joiner joins.
        const auto belongs = [this](int at) {
            return joinsPrevious((*m_text)[static_cast<std::size_t>(at)]) ||
                   (*m_text)[static_cast<std::size_t>(at - 1)] == wxUniChar(0x200D);
        };
        while (from > 0 && belongs(from)) {
            --from;
        }
        while (to < m_widths->size() && to > 0 && belongs(to)) {
            ++to;
        }
        if (from >= to) {
            return false;
        }
        std::vector<Run> joined = m_runs;
        joined.emplace_back(from, to);
        std::sort(joined.begin(), joined.end());
        std::vector<Run> merged;
        for (const Run& run : joined) {
            if (!merged.empty() && run.first <= merged.back().second) {
                merged.back().second = std::max(merged.back().second, run.second);
            } else {
                merged.push_back(run);
            }
        }
        if (merged == m_runs || widthOf(merged) > room) {
            return false;
        }
        m_runs = std::move(merged);
        return true;
    }

    /// The cut: the runs joined by ellipses.
    wxString text() const
    {
        wxString result;
        int at = 0;
        for (const Run& run : m_runs) {
            if (run.first > at) {
                result += OMISSION_POINTS;
            }
            result += m_text->substr(static_cast<std::size_t>(run.first),
                                     static_cast<std::size_t>(run.second - run.first));
            at = run.second;
        }
        if (at < m_widths->size()) {
            result += OMISSION_POINTS;
        }
        return result;
    }

private:
    int widthOf(const std::vector<Run>& runs) const
    {
        int width = 0;
        int at = 0;
        for (const Run& run : runs) {
            width += (run.first > at ? m_ellipsis : 0) + m_widths->of(run.first, run.second);
            at = run.second;
        }
        return width + (at < m_widths->size() ? m_ellipsis : 0);
    }

    const wxString* m_text;
    const MiddleCutWidths* m_widths;
    int m_ellipsis;
    std::vector<Run> m_runs;
};

/// The start of the word that holds `place`, at most 8 characters before it; where that word is
/// short (a part's number, a day) and the word before it stands whole within 8 characters after
/// one separator ("teil 1", "12-01"), that word's start: the number is read with its name.
int pieceStart(const wxString& text, int place)
{
    const auto word = [&text](int at) {
        return isWordCharacter(text[static_cast<std::size_t>(at)]);
    };
    int from = place;
    while (from > 0 && place - from < 8 && word(from - 1)) {
        --from;
    }
    int end = place + 1;
    while (end < static_cast<int>(text.length()) && end - from < 3 && word(end)) {
        ++end;
    }
    const bool shortWord =
        end - from <= 2 && (end >= static_cast<int>(text.length()) || !word(end));
    if (!shortWord || from < 2 || word(from - 1) || !word(from - 2)) {
        return from;
    }
    int before = from - 1;
    while (before > 0 && word(before - 1) && from - 1 - before < 8) {
        --before;
    }
    const bool whole = before == 0 || !word(before - 1);
    return whole ? before : from;
}

/// The end of the word that holds `place`, at most 8 characters after it.
int pieceEnd(const wxString& text, int place)
{
    int to = place + 1;
    while (to < static_cast<int>(text.length()) && to - place <= 8 &&
           isWordCharacter(text[static_cast<std::size_t>(to)])) {
        ++to;
    }
    return to;
}

/// Half the room for the beginning, the rest for the end.
wxString cutBothEnds(const wxString& text, const MiddleCutWidths& widths, int room)
{
    const int head = widths.fitting(0, room / 2);
    const int tail = widths.endFitting(room - widths.of(0, head));
    return text.substr(0, static_cast<std::size_t>(head)).Strip(wxString::trailing) +
           OMISSION_POINTS + text.substr(static_cast<std::size_t>(tail));
}

/// The cut that keeps every one of `places` in sight, with as much around them as fits; empty
/// when not even the places fit.
wxString cutAroundPlaces(wxDC& dc, const wxString& text, const MiddleCutWidths& widths,
                         int maxWidth, int ellipsis, std::vector<int> places)
{
    const int n = widths.size();
    // The places and, as far as there is room, the words that hold them. When not all fit, the
    // later ones stay: the last is where a name parts from its nearest neighbour.
    KeptRuns cores(text, widths, ellipsis);
    while (!places.empty()) {
        KeptRuns trial(text, widths, ellipsis);
        bool fits = true;
        for (const int place : places) {
            fits = fits && trial.tryAdd(place, place + 1, maxWidth);
        }
        if (fits) {
            cores = trial;
            break;
        }
        places.erase(places.begin());
    }
    if (places.empty()) {
        return wxString();
    }
    // Each kept step is undone, the latest first, should the joined cut measure wider than the
    // pieces' sum.
    std::vector<KeptRuns> steps{cores};
    const auto step = [&steps, maxWidth](int from, int to) {
        KeptRuns next = steps.back();
        if (next.tryAdd(from, to, maxWidth)) {
            steps.push_back(std::move(next));
            return true;
        }
        return false;
    };
    // The words that hold the places, a character a round for each place, so that in a narrow
    // room every place gets some of its word.
    for (int round = 1, grown = 1; grown > 0; ++round) {
        grown = 0;
        for (const int place : places) {
            if (place - round >= pieceStart(text, place) && step(place - round, place + 1)) {
                ++grown;
            }
        }
    }
    for (int round = 2, grown = 1; grown > 0; ++round) {
        grown = 0;
        for (const int place : places) {
            if (place + round <= pieceEnd(text, place) && step(place, place + round)) {
                ++grown;
            }
        }
    }
    // The end from the last kept part on, where it fits: the extension, the last number.
    if (const int last = steps.back().runs().back().second; last < n) {
        step(last, n);
    }
    // A little of the beginning, by which the user knows the name.
    const int quarter = (maxWidth - ellipsis) / 4;
    for (int to = 1; to <= n && widths.of(0, to) <= quarter && step(0, to); ++to) {
    }
    // The gaps that cost the least are closed while they fit: a part near the beginning joins
    // it, parts near each other join.
    for (bool closed = true; closed;) {
        closed = false;
        const std::vector<std::pair<int, int>> runs = steps.back().runs();
        std::vector<std::pair<int, int>> gaps;
        int at = 0;
        for (const auto& run : runs) {
            if (run.first > at) {
                gaps.emplace_back(at, run.first);
            }
            at = run.second;
        }
        if (at < n) {
            gaps.emplace_back(at, n);
        }
        std::sort(gaps.begin(), gaps.end(), [&widths](const auto& a, const auto& b) {
            return widths.of(a.first, a.second) < widths.of(b.first, b.second);
        });
        for (const auto& gap : gaps) {
            if (step(gap.first, gap.second)) {
                closed = true;
                break;
            }
        }
    }
    // The rest of the room, a character at a time: what follows each kept part, and the name's
    // beginning.
    for (bool grown = true; grown;) {
        grown = false;
        const std::vector<std::pair<int, int>> runs = steps.back().runs();
        for (const auto& run : runs) {
            // The beginning grows below, once a round like every other part.
            if (run.first > 0 && run.second < n) {
                grown = step(run.second, run.second + 1) || grown;
            }
        }
        const std::vector<std::pair<int, int>>& now = steps.back().runs();
        const int head = !now.empty() && now.front().first == 0 ? now.front().second : 0;
        if (head < n) {
            grown = step(head, head + 1) || grown;
        }
    }
    while (steps.size() > 1 && dc.GetTextExtent(steps.back().text()).GetWidth() > maxWidth) {
        steps.pop_back();
    }
    return steps.back().text();
}

}  // namespace

wxString GuiUtils::cutStringInMiddle(wxDC& dc, const wxString& text, int maxWidth, wxSize& outSize,
                                     const std::vector<std::size_t>& places)
{
    const int charHeight = dc.GetCharHeight();
    wxArrayInt cumulative;
    if (!text.empty()) {
        dc.GetPartialTextExtents(text, cumulative);
    }
    const MiddleCutWidths widths(cumulative);
    const int n = widths.size();
    if (n < 2 || widths.of(0, n) <= maxWidth) {
        outSize = wxSize(n == 0 ? 0 : widths.of(0, n), charHeight);
        return text;
    }
    const int ellipsis = TextSizeCache::getInstance()
                             ->getTextExtent(dc, dc.GetFont(), resolutionScaleOf(dc),
                                             dc.GetContentScaleFactor(), OMISSION_POINTS)
                             .GetWidth();
    const int room = maxWidth - ellipsis;
    if (room <= 0) {
        outSize = wxSize(ellipsis, charHeight);
        return OMISSION_POINTS;
    }
    std::vector<int> kept;
    for (const std::size_t place : places) {
        if (place > 0 && place < static_cast<std::size_t>(n)) {
            kept.push_back(static_cast<int>(place));
        }
    }
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    wxString result =
        kept.empty() ? wxString() : cutAroundPlaces(dc, text, widths, maxWidth, ellipsis, kept);
    if (result.empty()) {
        result = cutBothEnds(text, widths, room);
    }
    // The pieces measured alone may join a little wider than their sum.
    int width = dc.GetTextExtent(result).GetWidth();
    while (width > maxWidth) {
        const size_t at = result.find(OMISSION_POINTS);
        if (at != 0 && at != wxString::npos) {
            result.erase(at - 1, 1);
        } else if (at != wxString::npos && result.length() > at + 2) {
            result.erase(at + 1, 1);
        } else {
            break;
        }
        width = dc.GetTextExtent(result).GetWidth();
    }
    outSize = wxSize(width, charHeight);
    return result;
}

std::vector<std::vector<std::size_t>> GuiUtils::distinctPlaces(const std::vector<wxString>& names)
{
    const std::size_t count = names.size();
    std::vector<std::vector<std::size_t>> places(count);
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(),
              [&names](std::size_t a, std::size_t b) { return names[a] < names[b]; });
    // shared[k]: the length of the beginning the k-th name in sorted order shares with the one
    // before it. The beginning a name shares with any other is the least of these between
    // them, so walking away from a name the shared beginnings only shrink: each is the place
    // where the name first differs from the names from there on.
    std::vector<std::size_t> shared(count, 0);
    for (std::size_t k = 1; k < count; ++k) {
        const wxString& first = names[order[k - 1]];
        const wxString& second = names[order[k]];
        std::size_t length = 0;
        while (length < first.length() && length < second.length() &&
               first[length] == second[length]) {
            ++length;
        }
        shared[k] = length;
    }
    // The nearest smaller shared beginning on each side: the next place walking that way.
    std::vector<std::size_t> smallerBefore(count, 0);
    std::vector<std::size_t> smallerAfter(count, count);
    std::vector<std::size_t> stack;
    for (std::size_t k = 1; k < count; ++k) {
        while (!stack.empty() && shared[stack.back()] >= shared[k]) {
            stack.pop_back();
        }
        smallerBefore[k] = stack.empty() ? 0 : stack.back();
        stack.push_back(k);
    }
    stack.clear();
    for (std::size_t k = count; k-- > 1;) {
        while (!stack.empty() && shared[stack.back()] >= shared[k]) {
            stack.pop_back();
        }
        smallerAfter[k] = stack.empty() ? count : stack.back();
        stack.push_back(k);
    }
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t length = names[order[k]].length();
        std::vector<std::size_t>& own = places[order[k]];
        const auto note = [&own, length](std::size_t place) {
            // The name's first character and its end are always in sight.
            if (place > 0 && place < length) {
                own.push_back(place);
            }
        };
        for (std::size_t j = k; j >= 1; j = smallerBefore[j]) {
            note(shared[j]);
        }
        for (std::size_t j = k + 1; j < count; j = smallerAfter[j]) {
            note(shared[j]);
        }
        std::sort(own.begin(), own.end());
        own.erase(std::unique(own.begin(), own.end()), own.end());
    }
    return places;
}
