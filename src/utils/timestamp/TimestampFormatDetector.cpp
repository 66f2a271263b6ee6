/*
 * Scores time-like groups of numbers at the start of a text and settles on the format whose
 * candidates together weigh most. detect walks a bounded window and asks readCandidate for a
 * candidate as it goes; addCandidate adds it to the statistics of its format, and bestResult picks
 * the winner, early or at the window's end. A candidate's weight comes from its shape, its
 * wrappers and the preferred format, and the statistics add or take points for the order of times
 * within one format. The statistics live in a map local to the call, so nothing carries over to
 * the next.
 */
#include "TimestampFormatDetector.h"
#include "utils/timestamp/TimeUnits.h"

#include <algorithm>
#include <cwctype>
#include <utility>

namespace {

constexpr wchar_t NON_BREAKING_HYPHEN = L'\u2011';

// With the default minimum score of 18, a single "1:02:03" is enough to find a format, while bare
// pairs such as "1:23" earn 1 apiece and must recur.
constexpr std::int32_t SCORE_TWO_NUMBERS = 1;
constexpr std::int32_t SCORE_TWO_NUMBERS_WRAPPED_COLON = 4;
constexpr std::int32_t SCORE_SHORT_DATE = 1;
constexpr std::int32_t SCORE_THREE_NUMBERS_COLON = 18;
constexpr std::int32_t SCORE_THREE_NUMBERS = 2;
constexpr std::int32_t SCORE_FOUR_NUMBERS_COLON = 20;
constexpr std::int32_t SCORE_FOUR_NUMBERS = 3;
constexpr std::int32_t BONUS_WRAPPED = 3;
// Comes on top of BONUS_WRAPPED: "(01:23)" gets 4 + 3 + 8 = 15, so one alone stays below 18, but
// two in ascending order reach 15 + 15 + 2 = 32.
constexpr std::int32_t BONUS_WRAPPED_TWO_NUMBERS = 8;
constexpr std::int32_t BONUS_PREFERRED = 20;
constexpr std::int32_t BONUS_IN_ORDER = 2;
constexpr std::int32_t PENALTY_OUT_OF_ORDER = 4;

constexpr std::size_t MAX_NUMBERS = 4;
constexpr std::size_t MAX_DIGITS = 3;

/// Milliseconds of a fraction of a second written with `digits` digits.
std::int64_t fractionMillis(std::int64_t value, std::size_t digits)
{
    // The digit count sets the unit: "5" is 500 ms, while "05" and "050" are both 50 ms.
    switch (digits) {
    case 1:
        return value * 100;
    case 2:
        return value * 10;
    default:
        return value;
    }
}

}  // namespace

TimestampFormatDetector::TimestampFormatDetector(Options options) : m_options(std::move(options))
{
}

TimestampFormatDetector::Result TimestampFormatDetector::detect(const std::wstring& text) const
{
    return detect(text.cbegin(), text.cend());
}

TimestampFormatDetector::Result TimestampFormatDetector::detect(Iterator begin, Iterator end) const
{
    const std::size_t n = std::min(static_cast<std::size_t>(end - begin), m_options.scanLimit);
    const Iterator windowEnd = begin + static_cast<std::ptrdiff_t>(n);
    StatsMap stats;
    for (Iterator pos = begin; pos < windowEnd;) {
        const std::optional<Candidate> candidate = readCandidate(begin, pos, windowEnd);
        // A rejected position advances by one character only, so "(01:23" fails at the bracket but
        // is read as a bare "01:23" right after it.
        if (!candidate) {
            ++pos;
            continue;
        }
        const FormatStats& entry = addCandidate(*candidate, stats);
        const std::size_t candidateEnd = static_cast<std::size_t>(pos - begin) + candidate->length;
        // Reaching the count only ends the scan; bestResult still goes by total score, so another
        // format may win.
        if (candidate->format == m_options.preferredFormat &&
            entry.count >= m_options.preferredCount) {
            return bestResult(stats, candidateEnd, true);
        }
        // The candidate's own score must reach the minimum too, so "(01:23)", worth 15, does not
        // end the scan under the default options however often it occurs.
        if (candidate->score >= m_options.minimumScore && entry.count >= m_options.earlyCount &&
            entry.totalScore >= m_options.minimumScore) {
            return bestResult(stats, candidateEnd, true);
        }
        // Jumping over the whole candidate keeps the "01:23" inside "#00:01:23#" from being
        // counted again as a format of its own.
        pos += static_cast<std::ptrdiff_t>(std::max<std::size_t>(candidate->length, 1));
    }
    return bestResult(stats, n, false);
}

std::optional<TimestampFormatDetector::Candidate>
TimestampFormatDetector::readCandidate(Iterator textBegin, Iterator pos, Iterator end) const
{
    // Without the boundary before it, the rejected "1234:56" would be read one character later as
    // "234:56".
    if (pos >= end || (pos != textBegin && !isBoundary(*(pos - 1)))) {
        return std::nullopt;
    }
    Iterator it = pos;
    wchar_t opening = 0;
    wchar_t closing = 0;
    if (isOpeningWrapper(*it)) {
        opening = *it;
        closing = closingWrapperFor(opening);
        ++it;
    }
    if (it == end || !isDigit(*it)) {
        return std::nullopt;
    }

    std::vector<std::wstring> digits;
    std::vector<wchar_t> separators;
    while (true) {
        const Iterator runStart = it;
        while (it != end && isDigit(*it)) {
            ++it;
        }
        digits.emplace_back(runStart, it);
        if (it == end || digits.size() == MAX_NUMBERS) {
            break;
        }
        // '/' is both a wrapper and a separator. Without this check the closing slash of "/01:02/"
        // would be consumed as a separator and the test for the closing wrapper would fail.
        if (opening != 0 && digits.size() >= 2 && *it == closing) {
            break;
        }
        // The fourth number can only be a fraction, so a comma is accepted before it and a colon
        // is not: "1:02:03:04" stops after three numbers.
        const bool separator =
            digits.size() == 3 ? isFractionSeparator(*it) : isTupleSeparator(*it);
        if (!separator) {
            break;
        }
        // A separator with no digit after it stays in the list and in the candidate's span, so
        // there can be as many separators as numbers.
        separators.push_back(*it);
        ++it;
        if (it == end || !isDigit(*it)) {
            break;
        }
    }

    if (digits.size() < 2) {
        return std::nullopt;
    }
    if (opening != 0) {
        if (it == end || *it != closing) {
            return std::nullopt;
        }
        ++it;
    }
    if (it != end && !isBoundary(*it)) {
        return std::nullopt;
    }
    std::vector<std::int64_t> numbers;
    for (const std::wstring& run : digits) {
        // The limit turns away four-digit years, as in "2011-04-05", and keeps toLong far from
        // overflow.
        if (run.empty() || run.size() > MAX_DIGITS) {
            return std::nullopt;
        }
        numbers.push_back(toLong(run));
    }

    Candidate candidate;
    const bool wrapped = opening != 0;
    const std::wstring x(1, separators[0]);
    bool shortDate = false;
    if (numbers.size() == 2) {
        // Two numbers are read as minutes and seconds, and only the seconds are limited: "90:15"
        // gives "MM:SS" and 5415000 ms.
        if (numbers[1] > 59) {
            return std::nullopt;
        }
        candidate.format = numberTokenFor(numbers[0], digits[0].size(), L'M') + x +
                           numberTokenFor(numbers[1], digits[1].size(), L'S');
        candidate.millis = numbers[0] * MS_PER_MINUTE + numbers[1] * MS_PER_SECOND;
        // Only a wrapped pair takes part in the order check, where it can gain or lose points.
        candidate.trusted = wrapped;
        candidate.score =
            wrapped && x == L":" ? SCORE_TWO_NUMBERS_WRAPPED_COLON : SCORE_TWO_NUMBERS;
    } else if (numbers.size() == 3) {
        if (separators[0] != separators[1] || numbers[1] > 59 || numbers[2] >= 1000) {
            return std::nullopt;
        }
        // A last number above 59 cannot be seconds, so the group shifts down one unit: "12:34:560"
        // gives "MM:SS:mmm" and 754560 ms.
        if (numbers[2] > 59) {
            candidate.format = numberTokenFor(numbers[0], digits[0].size(), L'M') + x +
                               numberTokenFor(numbers[1], digits[1].size(), L'S') + x +
                               numberTokenFor(numbers[2], digits[2].size(), L'm');
            candidate.millis = numbers[0] * MS_PER_MINUTE + numbers[1] * MS_PER_SECOND + numbers[2];
        } else {
            candidate.format = numberTokenFor(numbers[0], digits[0].size(), L'H') + x +
                               numberTokenFor(numbers[1], digits[1].size(), L'M') + x +
                               numberTokenFor(numbers[2], digits[2].size(), L'S');
            candidate.millis =
                numbers[0] * MS_PER_HOUR + numbers[1] * MS_PER_MINUTE + numbers[2] * MS_PER_SECOND;
        }
        // "12.05.21" passes for a date, which leaves it a score of 1 and no part in the order
        // check. "00.01.23" does not, since 0 is neither a day nor a month.
        shortDate = isProbableShortDate(numbers, separators);
        candidate.trusted = !shortDate;
        candidate.score = shortDate   ? SCORE_SHORT_DATE
                          : x == L":" ? SCORE_THREE_NUMBERS_COLON
                                      : SCORE_THREE_NUMBERS;
    } else {
        // "1:02:03,5" passes and gives "H:MM:SS,m" and 3723500 ms.
        if (separators[0] != separators[1] || !isFractionSeparator(separators[2]) ||
            numbers[1] > 59 || numbers[2] > 59 || numbers[3] >= 1000) {
            return std::nullopt;
        }
        candidate.format = numberTokenFor(numbers[0], digits[0].size(), L'H') + x +
                           numberTokenFor(numbers[1], digits[1].size(), L'M') + x +
                           numberTokenFor(numbers[2], digits[2].size(), L'S') +
                           std::wstring(1, separators[2]) +
                           numberTokenFor(numbers[3], digits[3].size(), L'm');
        candidate.millis = numbers[0] * MS_PER_HOUR + numbers[1] * MS_PER_MINUTE +
                           numbers[2] * MS_PER_SECOND +
                           fractionMillis(numbers[3], digits[3].size());
        candidate.trusted = true;
        candidate.score = x == L":" ? SCORE_FOUR_NUMBERS_COLON : SCORE_FOUR_NUMBERS;
    }

    // Wrappers become part of the format, so "(01:23)" and "01:23" are tallied apart. A probable
    // date keeps its bare format, though its length still spans the wrappers.
    if (wrapped && !shortDate) {
        candidate.format = std::wstring(1, opening) + candidate.format + std::wstring(1, closing);
        candidate.score += BONUS_WRAPPED;
        if (numbers.size() == 2) {
            candidate.score += BONUS_WRAPPED_TWO_NUMBERS;
        }
    }
    // Has to follow the wrapping step, because the default preferred format contains its '#'
    // signs. "#00:01:23#" then scores 18 + 3 + 20 = 41.
    if (candidate.format == m_options.preferredFormat) {
        candidate.score += BONUS_PREFERRED;
    }
    candidate.source.assign(pos, it);
    candidate.length = static_cast<std::size_t>(it - pos);
    return candidate;
}

TimestampFormatDetector::FormatStats&
TimestampFormatDetector::addCandidate(const Candidate& candidate, StatsMap& stats)
{
    FormatStats& entry = stats[candidate.format];
    ++entry.count;
    entry.totalScore += candidate.score;
    // The first candidate of a format finds -1 here and gets no order points. Equal times count as
    // in order.
    if (candidate.trusted && entry.lastMillis >= 0) {
        entry.totalScore +=
            candidate.millis >= entry.lastMillis ? BONUS_IN_ORDER : -PENALTY_OUT_OF_ORDER;
    }
    entry.lastMillis = candidate.millis;
    return entry;
}

TimestampFormatDetector::Result
TimestampFormatDetector::bestResult(const StatsMap& stats, std::size_t offset, bool early) const
{
    const StatsMap::value_type* best = nullptr;
    for (const StatsMap::value_type& entry : stats) {
        // Both comparisons are strict, so on a full tie the entry met first stays, which is the
        // one that sorts first in the map.
        if (best == nullptr || entry.second.totalScore > best->second.totalScore ||
            (entry.second.totalScore == best->second.totalScore &&
             entry.second.count > best->second.count)) {
            best = &entry;
        }
    }
    Result result;
    result.offset = offset;
    result.early = early;
    // Below the minimum only offset and early are filled in.
    if (best != nullptr && best->second.totalScore >= m_options.minimumScore) {
        result.found = true;
        result.format = best->first;
        result.count = best->second.count;
        result.score = best->second.totalScore;
    }
    return result;
}

bool TimestampFormatDetector::isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool TimestampFormatDetector::isBoundary(wchar_t c)
{
    // iswalnum depends on the current C locale, so the treatment of letters outside ASCII can vary
    // with it. '_' is excluded so that "take_01:23" yields no candidate.
    return !std::iswalnum(static_cast<std::wint_t>(c)) && c != L'_';
}

bool TimestampFormatDetector::isTupleSeparator(wchar_t c)
{
    return c == L'-' || c == L'.' || c == L'/' || c == L':' || c == NON_BREAKING_HYPHEN;
}

bool TimestampFormatDetector::isFractionSeparator(wchar_t c)
{
    return c == L',' || c == L'-' || c == L'.' || c == NON_BREAKING_HYPHEN;
}

bool TimestampFormatDetector::isOpeningWrapper(wchar_t c)
{
    return c == L'#' || c == L'(' || c == L'/' || c == L'[';
}

wchar_t TimestampFormatDetector::closingWrapperFor(wchar_t c)
{
    switch (c) {
    case L'[':
        return L']';
    case L'(':
        return L')';
    // '#' and '/' close with the same character that opened.
    default:
        return c;
    }
}

bool TimestampFormatDetector::isProbableShortDate(const std::vector<std::int64_t>& numbers,
                                                  const std::vector<wchar_t>& separators)
{
    if (numbers.size() != 3 || separators.size() < 2 || separators[0] != separators[1] ||
        (separators[0] != L'.' && separators[0] != L'/')) {
        return false;
    }
    const auto dayOrMonth = [](std::int64_t v) { return v >= 1 && v <= 31; };
    // Day and month may come in either order: "25.12.21" and "12.25.21" both qualify, "25.13.21"
    // does not.
    return dayOrMonth(numbers[0]) && dayOrMonth(numbers[1]) &&
           (numbers[0] <= 12 || numbers[1] <= 12) && numbers[2] < 100;
}

std::wstring TimestampFormatDetector::repeated(wchar_t c, std::size_t n)
{
    return std::wstring(n, c);
}

std::wstring TimestampFormatDetector::numberTokenFor(std::int64_t value, std::size_t digits,
                                                     wchar_t letter)
{
    // The number of fraction digits has to survive in the format, because it decides between
    // tenths, hundredths and milliseconds.
    if (letter == L'm') {
        return repeated(letter, std::max<std::size_t>(digits, 1));
    }
    // "5" gives one letter; "05" and "120" give two.
    return repeated(letter, digits > 1 || value > 9 ? 2 : 1);
}

std::int64_t TimestampFormatDetector::toLong(const std::wstring& digits)
{
    std::int64_t value = 0;
    for (const wchar_t c : digits) {
        // Subtracting '0' relies on isDigit having admitted only '0' to '9'.
        value = value * 10 + (c - L'0');
    }
    return value;
}
