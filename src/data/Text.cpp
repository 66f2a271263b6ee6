/*
 * Keeps the timestamps of a text sorted by position and derives times from them: content with
 * times and speaker names written out, the ratio of words to timestamps, and an estimated time for
 * each word. The binary searches rely on that order, so inserting, replacing and moving restore
 * it. Several entries may share a position. Inserting, replacing and moving drop the cached ratio
 * and send a notification; removing drops the ratio silently. The word times come from static
 * functions that work on a passed content and entry list, so they need no Text object.
 */
#include "data/Text.h"

#include "data/DocumentOverlays.h"
#include "data/Memo.h"
#include "utils/Converter.h"
#include "utils/DefinitionRegexes.h"
#include "utils/Definitions.h"
#include "utils/LogManager.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>

namespace {

std::vector<std::shared_ptr<Memo>> memoList(const std::shared_ptr<Memo>& memo)
{
    // A null memo gives an empty list, so no null entry is handed to Memoable.
    return memo ? std::vector<std::shared_ptr<Memo>>{memo} : std::vector<std::shared_ptr<Memo>>{};
}

bool byPosition(const TimestampEntry& a, const TimestampEntry& b)
{
    // The time is left out on purpose: entries at one position count as equal, and stable sorting
    // and merging decide their order.
    return a.first < b.first;
}

/// The first entry at or after `position` in [begin, end), which is sorted by position.
template <typename Iterator> Iterator firstAtOrAfter(Iterator begin, Iterator end, int position)
{
    return std::lower_bound(begin, end, TimestampEntry(position, Timestamp::NULL_TIMESTAMP),
                            byPosition);
}

}  // namespace

Text::Text(const std::wstring& title, std::wstring content, std::vector<int> paraStarts,
           const std::shared_ptr<Memo>& memo, const std::shared_ptr<Project>& project)
    : Memoable(memoList(memo)), Document(std::move(content), std::move(paraStarts))
{
    setTag(DataItemType::TEXT, dataItemTagSet(DataItemType::TEXT));
    setMemoableName(title);
    setProject(project);
}

Text::Text(const std::wstring& title, std::wstring content, std::vector<int> paraStarts,
           const std::shared_ptr<Project>& project)
    : Document(std::move(content), std::move(paraStarts))
{
    setTag(DataItemType::TEXT, dataItemTagSet(DataItemType::TEXT));
    setMemoableName(title);
    setProject(project);
}

Text::Text(const std::wstring& title, const std::vector<std::wstring>& paragraphs,
           const std::shared_ptr<Memo>& memo, const std::shared_ptr<Project>& project)
    : Memoable(memoList(memo)), Document(paragraphs)
{
    setTag(DataItemType::TEXT, dataItemTagSet(DataItemType::TEXT));
    setMemoableName(title);
    setProject(project);
}

Text::Text(const std::wstring& title, const std::vector<std::wstring>& paragraphs,
           const std::shared_ptr<Project>& project)
    : Document(paragraphs)
{
    setTag(DataItemType::TEXT, dataItemTagSet(DataItemType::TEXT));
    setMemoableName(title);
    setProject(project);
}

Text::Text(const std::wstring& title, const std::shared_ptr<Memo>& memo,
           const std::shared_ptr<Project>& project)
    : Memoable(memoList(memo))
{
    setTag(DataItemType::TEXT, dataItemTagSet(DataItemType::TEXT));
    setMemoableName(title);
    setProject(project);
}

Text::Text(const std::wstring& title, const std::shared_ptr<Project>& project)
{
    setTag(DataItemType::TEXT, dataItemTagSet(DataItemType::TEXT));
    setMemoableName(title);
    setProject(project);
}

Text::Text(const std::wstring& title, const std::shared_ptr<Project>& project,
           const std::shared_ptr<Document>& source, const Range& range)
    : Document(source, range)
{
    setTag(DataItemType::TEXT, dataItemTagSet(DataItemType::TEXT));
    setMemoableName(title);
    setProject(project);
    // Positions become relative to the new start, and an entry at the end of the range stays out:
    // for a range from 100 to 150, an entry at 120 moves to 20 and one at 150 is not copied. The
    // time offset comes along, so display times stay the same. A source that is no Text brings no
    // timestamps.
    if (const auto* text = dynamic_cast<const Text*>(source.get())) {
        m_timeOffset = text->m_timeOffset;
        // A copy of one paragraph of a long text costs its own entries, not the whole list.
        const auto end = text->m_timestamps.end();
        for (auto entry = firstAtOrAfter(text->m_timestamps.begin(), end, range.getStart());
             entry != end && entry->first < range.getEnd(); ++entry) {
            m_timestamps.emplace_back(entry->first - range.getStart(), entry->second);
        }
    }
}

Text::~Text() = default;

void Text::setProject(const std::shared_ptr<Project>& project)
{
    DataItem::setProject(project);
}

void Text::notifyTimestamps(const Range& range, EditMode mode)
{
    // Dropped before the notification, so that code run by it cannot read a ratio from the old
    // entries.
    m_wordTimeRatio.reset();
    notifyChange(range, mode, DocumentProperty::TIMESTAMPS);
}

void Text::insertTimestamp(int position, long milliseconds)
{
    TimestampEntry entry(position, Timestamp(milliseconds));
    // Rising positions are appended without a search. At an occupied position the test fails and
    // lower_bound puts the new entry before the old ones, so getTimeStampOn then finds the new
    // one.
    if (m_timestamps.empty() || m_timestamps.back().first < position) {
        m_timestamps.push_back(std::move(entry));
    } else {
        const auto place =
            std::lower_bound(m_timestamps.begin(), m_timestamps.end(), entry, byPosition);
        m_timestamps.insert(place, std::move(entry));
    }
    notifyTimestamps(Range(position, 1), EditMode::CHANGE);
}

void Text::bulkInsertTimestamps(std::vector<TimestampEntry> entries)
{
    if (entries.empty()) {
        return;
    }
    // A stable sort keeps the given order of entries that share a position.
    if (!std::is_sorted(entries.begin(), entries.end(), byPosition)) {
        std::stable_sort(entries.begin(), entries.end(), byPosition);
    }
    // Both ends are read now because the branches below move the entries away.
    const int first = entries.front().first;
    const int last = entries.back().first;
    if (m_timestamps.empty()) {
        m_timestamps = std::move(entries);
    } else if (m_timestamps.back().first < first) {
        // Reached only when the old entries end strictly before the new ones begin; a shared
        // position goes to the merge, which keeps the rule of insertTimestamp that the newer entry
        // stands first.
        m_timestamps.insert(m_timestamps.end(), std::make_move_iterator(entries.begin()),
                            std::make_move_iterator(entries.end()));
    } else {
        std::vector<TimestampEntry> merged;
        merged.reserve(m_timestamps.size() + entries.size());
        // std::merge takes from the first range on ties: the new entries come first.
        std::merge(std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()),
                   std::make_move_iterator(m_timestamps.begin()),
                   std::make_move_iterator(m_timestamps.end()), std::back_inserter(merged),
                   byPosition);
        m_timestamps = std::move(merged);
    }
    // Positions come from files and other texts too: the span is taken in 64 bits and held to
    // the range of int instead of wrapping.
    const std::int64_t span = std::int64_t{last} - first + 1;
    // A Range is a start and a length: entries from 10 to 14 are reported as Range(10, 5).
    notifyTimestamps(Range(first, static_cast<int>(std::min<std::int64_t>(
                                      span, std::numeric_limits<int>::max()))),
                     EditMode::CHANGE);
}

void Text::replaceTimestamps(std::vector<TimestampEntry> entries)
{
    // Sorting comes before the comparison, so a list that differs only in the order of its
    // positions counts as unchanged and notifies nobody. An empty list clears the timestamps.
    if (!std::is_sorted(entries.begin(), entries.end(), byPosition)) {
        std::stable_sort(entries.begin(), entries.end(), byPosition);
    }
    if (entries == m_timestamps) {
        return;
    }
    m_timestamps = std::move(entries);
    notifyTimestamps(Range(0, getContentLength()), EditMode::REPLACE);
}

void Text::removeTimestamp(int position)
{
    const auto found = firstAtOrAfter(m_timestamps.begin(), m_timestamps.end(), position);
    // Removes the first entry at the position; another one there stays. Observers are not
    // notified.
    if (found != m_timestamps.end() && found->first == position) {
        m_timestamps.erase(found);
        m_wordTimeRatio.reset();
    }
}

std::vector<TimestampEntry> Text::removeTimestampsInRange(Range range)
{
    // The entry at the end of the range stays. The second search begins at the first hit, so an
    // end before the start gives an empty result instead of a reversed pair of iterators. The
    // entries are moved out before the erase destroys them, and no notification is sent.
    const auto first = firstAtOrAfter(m_timestamps.begin(), m_timestamps.end(), range.getStart());
    const auto last = firstAtOrAfter(first, m_timestamps.end(), range.getEnd());
    std::vector<TimestampEntry> removed(std::make_move_iterator(first),
                                        std::make_move_iterator(last));
    if (!removed.empty()) {
        m_timestamps.erase(first, last);
        m_wordTimeRatio.reset();
    }
    return removed;
}

void Text::changeTimestamp(int position, const Timestamp& timestamp)
{
    // Changes the time of each entry at the position. Number and positions of the entries stay, so
    // neither the order nor the cached ratio is affected.
    for (TimestampEntry& entry : m_timestamps) {
        if (entry.first == position) {
            entry.second = timestamp;
        }
    }
}

void Text::moveTimestamps(int from, int distance)
{
    const auto first = firstAtOrAfter(m_timestamps.begin(), m_timestamps.end(), from);
    for (auto entry = first; entry != m_timestamps.end(); ++entry) {
        entry->first += distance;
    }
    // Both parts are still sorted in themselves, as the later one moved as a whole, but a negative
    // distance can push it over the earlier one. Entries 5, 12, 20 moved from 12 by -8 become 5,
    // 4, 12, and the merge gives 4, 5, 12.
    if (first != m_timestamps.begin() && first != m_timestamps.end() &&
        first->first < std::prev(first)->first) {
        std::inplace_merge(m_timestamps.begin(), first, m_timestamps.end(), byPosition);
    }
    // The length of this range carries the distance and so can be negative.
    notifyTimestamps(Range(from, distance), EditMode::MOVE);
}

std::list<TimestampEntry> Text::getTimestampsAsList() const
{
    return std::list<TimestampEntry>(m_timestamps.begin(), m_timestamps.end());
}

bool Text::isTimestamp(int position) const
{
    // Asks the characters, not the entries: an entry whose place in the content holds no TS_CHAR
    // is kept but does not count as visible.
    return position >= 0 && position < getContentLength() && getContent()[position] == TS_CHAR;
}

std::list<TimestampEntry> Text::getVisibleTimestamps() const
{
    std::list<TimestampEntry> result;
    for (const TimestampEntry& entry : m_timestamps) {
        if (isTimestamp(entry.first)) {
            result.push_back(entry);
        }
    }
    return result;
}

std::list<TimestampEntry> Text::getTimestampsInRange(Range range) const
{
    const auto first = firstAtOrAfter(m_timestamps.begin(), m_timestamps.end(), range.getStart());
    std::list<TimestampEntry> result;
    for (auto entry = first; entry != m_timestamps.end() && entry->first < range.getEnd();
         ++entry) {
        result.push_back(*entry);
    }
    return result;
}

std::list<TimestampEntry> Text::getVisibleTimestampsInRange(Range range) const
{
    std::list<TimestampEntry> result = getTimestampsInRange(range);
    result.remove_if([this](const TimestampEntry& entry) { return !isTimestamp(entry.first); });
    return result;
}

Timestamp Text::getTimeStampOn(int position) const
{
    return getTimeStampOn(position, m_timestamps);
}

Timestamp Text::getTimeStampOn(int position, const std::vector<TimestampEntry>& entries)
{
    // Of several entries at the position the first is returned, a default Timestamp when there is
    // none.
    const auto found = firstAtOrAfter(entries.begin(), entries.end(), position);
    if (found != entries.end() && found->first == position) {
        return found->second;
    }
    return Timestamp();
}

TimestampEntry Text::getPrevTimestampFrom(int position) const
{
    // The list is sorted: the last entry before `position` stands just before the first one at
    // or after it, found without a walk from the start.
    const auto found = firstAtOrAfter(m_timestamps.begin(), m_timestamps.end(), position);
    if (found == m_timestamps.begin()) {
        return TimestampEntry(-1, Timestamp());
    }
    return *std::prev(found);
}

TimestampEntry Text::getPrevTimestampFrom(int position, const std::vector<TimestampEntry>& entries)
{
    // Takes the last listed entry before the position, which is the nearest one only if the list
    // is sorted. Position -1 says that nothing was found.
    TimestampEntry result(-1, Timestamp());
    for (const TimestampEntry& entry : entries) {
        if (entry.first < position) {
            result = entry;
        }
    }
    return result;
}

TimestampEntry Text::getNextTimestampFrom(int position) const
{
    // The upper bound skips entries at the position itself, so the result lies strictly after it.
    const auto found =
        std::upper_bound(m_timestamps.begin(), m_timestamps.end(),
                         TimestampEntry(position, Timestamp::NULL_TIMESTAMP), byPosition);
    if (found == m_timestamps.end()) {
        return TimestampEntry(-1, Timestamp());
    }
    return *found;
}

TimestampEntry Text::getNextTimestampFrom(int position, const std::vector<TimestampEntry>& entries)
{
    for (const TimestampEntry& entry : entries) {
        if (entry.first > position) {
            return entry;
        }
    }
    return TimestampEntry(-1, Timestamp());
}

std::int64_t Text::toDisplayTime(std::int64_t mediaTime) const
{
    // Because of the limit at zero the two conversions are not always inverse: with an offset of
    // -5000, media time 3000 shows as 0, and display time 0 leads back to 5000.
    return std::max<std::int64_t>(mediaTime + m_timeOffset, 0);
}

std::int64_t Text::toMediaTime(std::int64_t displayTime) const
{
    return std::max<std::int64_t>(displayTime - m_timeOffset, 0);
}

Timestamp Text::toDisplayTimestamp(const Timestamp& timestamp) const
{
    // A negative time is passed through; the conversion could raise it to zero or more and make it
    // look like a real time.
    if (timestamp.getMillis() < 0) {
        return timestamp;
    }
    return Timestamp(static_cast<long>(toDisplayTime(timestamp.getMillis())));
}

void Text::setMediaFile(const std::wstring& path)
{
    setMedia(Media(path));
}

std::wstring Text::getReferenceString(Range range) const
{
    std::wstring result;
    result.reserve(1000);
    result += getName();
    result += L", ";
    result += Document::getReferenceString(range);
    return result;
}

std::wstring Text::getPlainContent(const Range& range) const
{
    // A start equal to the length is allowed and gives an empty string. A negative length means up
    // to the end, and a length beyond the content is cut.
    if (range.getStart() < 0 || range.getStart() > getContentLength()) {
        throw std::out_of_range("Text::getPlainContent: start " + std::to_string(range.getStart()) +
                                " outside the content");
    }
    // The speaker lookup takes a shared pointer, so this text must already be owned by one when
    // the method is called.
    const std::shared_ptr<Document> self = std::const_pointer_cast<Document>(shared_from_this());
    const std::wstring& content = getContent();
    const std::size_t from = static_cast<std::size_t>(range.getStart());
    const std::size_t to =
        range.getLength() < 0
            ? content.size()
            : std::min(content.size(), from + static_cast<std::size_t>(range.getLength()));
    // One pass that appends: replacing in place would move the rest of the text once for every
    // timestamp and speaker mark of a long range.
    std::wstring text;
    text.reserve(to - from);
    const DocumentOverlays& overlays = DocumentOverlays::get();
    auto stamp = firstAtOrAfter(m_timestamps.begin(), m_timestamps.end(), static_cast<int>(from));
    for (std::size_t i = from; i < to; ++i) {
        const wchar_t c = content[i];
        const int position = static_cast<int>(i);
        if (c == TS_CHAR) {
            // The cursor only moves forward, as the characters are visited in rising order; it
            // passes over entries that have no TS_CHAR. The time is written as stored, without the
            // time offset. A mark without an entry is copied as a plain character.
            while (stamp != m_timestamps.end() && stamp->first < position) {
                ++stamp;
            }
            if (stamp != m_timestamps.end() && stamp->first == position) {
                text += stamp->second.getIsoString();
                continue;
            }
        } else if (c == PERSON_CHAR) {
            // A speaker mark for which no name is found also stays in the text as it is.
            if (auto name = overlays.getSpeakerName(self, position)) {
                text += *name;
                text += L": ";
                continue;
            }
        }
        text.push_back(c);
    }
    return text;
}

std::wstring Text::toString() const
{
    return L"\"" + getName() + L"\": " + Document::toString(true);
}

int Text::hashCode() const
{
    return HashCode()
        .add(Document::hashCode())
        .add(wxString(getName()))
        .add(static_cast<long>(m_timeOffset))
        .getHashCode();
}

int Text::getWordTimeRatio() const
{
    if (m_wordTimeRatio) {
        return *m_wordTimeRatio;
    }
    const int stamps = static_cast<int>(m_timestamps.size());
    // Without timestamps the words need no counting: a long transcript is read whole for it.
    const int words = stamps == 0 ? 0 : getWordCountInRange(Range(0, getContentLength()));
    int ratio = 0;
    // -1 means that no ratio exists, for lack of timestamps or of words. Otherwise the division
    // rounds down: 90 words and 20 timestamps give 4, and fewer words than timestamps give 0.
    if (stamps == 0 || words <= 0) {
        ratio = -1;
    } else if (words < stamps) {
        ratio = 0;
    } else {
        ratio = words / stamps;
    }
    m_wordTimeRatio = ratio;
    return ratio;
}

bool Text::isAutomaticTranscript() const
{
    // The cast turns -1 into a huge number, so a text without a ratio is not taken for an
    // automatic transcript; ratios from 0 to 4 are.
    return static_cast<unsigned>(getWordTimeRatio()) < 5;
}

bool Text::isWhiteSpace(int position) const
{
    return position >= 0 && position < getContentLength() && getContent()[position] == L' ';
}

bool Text::isPersonChar(int position) const
{
    return isPersonCharAt(position);
}

boost::wregex Text::createPersonRegex(const Memoable& person, bool optionalBlank)
{
    // The name is group 2. Group 1 can hold the paragraph sign, which belongs to the match, so a
    // replacement has to put it back.
    std::wstring pattern =
        L"(^|" + PAR_SIGN + L")(" + Converter::escape2wstr(person.getName()) + L"):";
    if (optionalBlank) {
        pattern += L" ?";
    }
    return boost::wregex(pattern, boost::regex_constants::perl);
}

namespace {

enum class TokenKind { WORD, PAUSE, TIMESTAMP, SPEAKER, PARAGRAPH };

/// The time of each timestamp position, the last entry of a position winning. The scan asks for
/// positions in rising order, so a cursor moving on answers each in constant time on average and
/// the table is read in order; a position behind the cursor is found by a search.
class TimesByPosition {
public:
    explicit TimesByPosition(const std::vector<TimestampEntry>& entries)
    {
        m_times.reserve(entries.size());
        for (const TimestampEntry& entry : entries) {
            m_times.emplace_back(entry.first, entry.second.getMillis());
        }
        // The passed list may be unsorted. The sort must be stable, or the last entry of a
        // position could no longer be told from the others.
        std::stable_sort(m_times.begin(), m_times.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Of entries at one position the last in list order counts: keep the last of each run.
        std::vector<std::pair<int, long>> unique;
        unique.reserve(m_times.size());
        for (const auto& time : m_times) {
            if (!unique.empty() && unique.back().first == time.first) {
                unique.back() = time;
            } else {
                unique.push_back(time);
            }
        }
        m_times = std::move(unique);
    }

    std::optional<long> find(int position) const
    {
        // The cursor stands at the first entry not before the position asked last. With entries at
        // 10, 20, 30, a call for 25 leaves it on 30; a call for 10 then sees 20 behind the cursor
        // and searches again. The method is const but moves the cursor, so one table must not be
        // used by two threads at once.
        if (m_cursor > 0 && m_times[m_cursor - 1].first >= position) {
            m_cursor = static_cast<std::size_t>(
                std::lower_bound(m_times.begin(), m_times.end(), position,
                                 [](const auto& time, int at) { return time.first < at; }) -
                m_times.begin());
        }
        while (m_cursor < m_times.size() && m_times[m_cursor].first < position) {
            ++m_cursor;
        }
        if (m_cursor < m_times.size() && m_times[m_cursor].first == position) {
            return m_times[m_cursor].second;
        }
        return std::nullopt;
    }

private:
    std::vector<std::pair<int, long>> m_times;
    mutable std::size_t m_cursor = 0;
};

// A piece of the scanned content. Durations are in milliseconds; those of words stay 0 until the
// timestamps around them are known. A timestamp's start is the position its time is looked up by,
// and its range may be empty.
struct Token {
    TokenKind kind;
    std::int64_t duration = 0;
    Range range;
};

}  // namespace

// Splits the content into tokens, shares the time between two timestamps among the words there,
// then adds up durations to give each word and pause its start. The result covers the whole
// scanned part, so it can hold words before `start` and after `end`. It is empty as an optional
// when stopped or when a pause is too long.
std::optional<std::vector<WordTime>> Text::getWordTimes(int start, int end,
                                                        const std::wstring& content,
                                                        const std::vector<TimestampEntry>& entries,
                                                        const std::atomic<bool>* stop)
{
    const int length = static_cast<int>(content.size());
    start = std::clamp(start, 0, length);
    end = std::clamp(end, start, length);

    const TimesByPosition times(entries);
    auto timeAt = [&times](int position) { return times.find(position); };

    // A word's time depends on all words since the last timestamp, so the scan begins at the
    // nearest entry before `start`, or at the beginning with time 0. The list is walked whole
    // because it may be unsorted.
    int scanStart = 0;
    std::int64_t startTime = 0;
    if (start > 0) {
        const TimestampEntry* best = nullptr;
        for (const TimestampEntry& entry : entries) {
            if (entry.first < start && (best == nullptr || entry.first > best->first)) {
                best = &entry;
            }
        }
        if (best != nullptr) {
            scanStart = std::clamp(best->first, 0, length);
            startTime = best->second.getMillis();
        }
    }
    // The words up to the next timestamp are needed to share out the time, so the scan runs to the
    // nearest entry after `end`, one character further to include its mark. An end time of -1
    // means that it is unknown.
    int scanEnd = length;
    std::int64_t endTime = -1;
    if (scanStart < end && end < length) {
        const TimestampEntry* best = nullptr;
        for (const TimestampEntry& entry : entries) {
            if (entry.first > end && (best == nullptr || entry.first < best->first)) {
                best = &entry;
            }
        }
        if (best != nullptr) {
            scanEnd = std::clamp(best->first + 1, scanStart, length);
            endTime = best->second.getMillis();
        }
    }

    const boost::wregex pattern(L"(^|" + PAR_SIGN + L")(" + PERSON_STRING + L")|" +
                                    WORD_REGEX_STRING + L"|" + BREAK1_REGEX_STRING + L"|" +
                                    BREAK2_REGEX_STRING + L"|" + TS_STRING + L"|" + PAR_SIGN,
                                boost::regex_constants::perl | boost::regex_constants::no_except);

    std::vector<Token> tokens;
    auto position = content.begin() + scanStart;
    const auto scanStop = content.begin() + scanEnd;
    boost::wsmatch match;
    while (position < scanStop && boost::regex_search(position, scanStop, match, pattern)) {
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
            return std::nullopt;
        }
        const int p = static_cast<int>(match[0].first - content.begin());
        const int n = static_cast<int>(match[0].length());
        // An empty match would be found again at the same place forever, so the scan steps one
        // character on.
        if (n == 0) {
            position = match[0].first + 1;
            continue;
        }
        const std::wstring text = match.str(0);
        // An entry can lie where no TS_CHAR stands, so it gets an empty token of its own before
        // the match. An entry strictly inside a match makes no token.
        if (times.find(p)) {
            tokens.push_back({TokenKind::TIMESTAMP, 0, Range(p, 0)});
        }
        boost::wsmatch pause;
        if (n == 1 && text[0] == PERSON_CHAR) {
            tokens.push_back({TokenKind::SPEAKER, 0, Range(p, 1)});
        } else if (boost::regex_match(text, WORD_REGEX)) {
            tokens.push_back({TokenKind::WORD, 0, Range(p, n)});
        } else if (n == 1 && text[0] == PAR_CHAR) {
            tokens.push_back({TokenKind::PARAGRAPH, 0, Range(p, 1)});
        } else if (n == 1 && text[0] == TS_CHAR) {
            tokens.push_back({TokenKind::TIMESTAMP, 0, Range(p, 1)});
        } else if (boost::regex_match(text, pause, BREAK1_REGEX)) {
            // One second for each character of the group: three characters give 3000.
            tokens.push_back({TokenKind::PAUSE, 1000 * static_cast<std::int64_t>(pause[1].length()),
                              Range(p, n)});
        } else if (boost::regex_match(text, pause, BREAK2_REGEX)) {
            // The number is checked as text before it is converted, so that stoll cannot overflow.
            // Leading zeros go first, since strings of equal length then compare like numbers: 007
            // becomes 7 and gives 7000, and only zeros leave an empty string, which counts as 0.
            const std::wstring digits = pause.str(1);
            const std::wstring limit = std::to_wstring(INT_MAX);
            const std::size_t significant = std::min(digits.find_first_not_of(L'0'), digits.size());
            const std::wstring number = digits.substr(significant);
            if (number.size() > limit.size() || (number.size() == limit.size() && number > limit)) {
                LogManager::getInstance()->log("Text::getWordTimes: pause too long: " +
                                               Converter::wstr2str(text));
                return std::nullopt;
            }
            const std::int64_t seconds = number.empty() ? 0 : std::stoll(number);
            tokens.push_back({TokenKind::PAUSE, seconds * 1000, Range(p, n)});
        }
        // Needed when the next match does not start right here. If it does, the entry gives a
        // second token, which closes an empty group and sets the same time again.
        if (times.find(p + n)) {
            tokens.push_back({TokenKind::TIMESTAMP, 0, Range(p + n, 0)});
        }
        position = match[0].second;
    }

    auto tokenTime = [&timeAt](const Token& token) -> std::int64_t {
        // A mark without an entry gives -1, which the test for a positive end time below treats as
        // unknown.
        return timeAt(token.range.getStart()).value_or(-1);
    };

    std::size_t groupBegin = 0;
    std::int64_t groupStartTime = startTime;
    // A group is the run of tokens up to the next timestamp. From 1000 to 4000 with a pause of
    // 1000 and four words, each word gets (4000 - 1000 - 1000) / 4 = 500. The last group ends with
    // the tokens and uses the end time found above.
    while (groupBegin <= tokens.size()) {
        std::size_t groupEnd = groupBegin;
        while (groupEnd < tokens.size() && tokens[groupEnd].kind != TokenKind::TIMESTAMP) {
            ++groupEnd;
        }
        const std::int64_t groupEndTime =
            groupEnd < tokens.size() ? tokenTime(tokens[groupEnd]) : endTime;
        std::int64_t words = 0;
        std::int64_t pauses = 0;
        for (std::size_t i = groupBegin; i < groupEnd; ++i) {
            if (tokens[i].kind == TokenKind::WORD) {
                ++words;
            } else if (tokens[i].kind == TokenKind::PAUSE) {
                pauses += tokens[i].duration;
            }
        }
        // Words keep this fixed length when the end of their group is unknown. The limit at zero
        // below also covers pauses that are longer than the whole gap.
        std::int64_t duration = 300;
        if (groupEndTime > 0 && words > 0) {
            // A later timestamp earlier than the one before gives no backwards running words.
            duration = std::max<std::int64_t>((groupEndTime - groupStartTime - pauses) / words, 0);
        }
        for (std::size_t i = groupBegin; i < groupEnd; ++i) {
            if (tokens[i].kind == TokenKind::WORD) {
                tokens[i].duration = duration;
            }
        }
        if (groupEnd >= tokens.size()) {
            break;
        }
        groupStartTime = groupEndTime;
        groupBegin = groupEnd + 1;
    }

    std::vector<WordTime> result;
    // Each timestamp sets the clock anew, so what the division dropped does not add up from group
    // to group. In the example above, a leading pause starts at 1000 and the words at 2000, 2500,
    // 3000 and 3500.
    std::int64_t running = startTime;
    for (const Token& token : tokens) {
        switch (token.kind) {
        case TokenKind::WORD:
        case TokenKind::PAUSE:
            result.push_back({running, token.range});
            running += token.duration;
            break;
        case TokenKind::TIMESTAMP:
            running = tokenTime(token);
            break;
        case TokenKind::SPEAKER:
        case TokenKind::PARAGRAPH:
            break;
        }
    }
    return result;
}

std::optional<std::vector<WordTime>> Text::getWordTimes(const std::shared_ptr<Text>& text,
                                                        int start, int end)
{
    return getWordTimes(start, end, text->getContent(), text->getTimestamps());
}

std::optional<std::int64_t> Text::getTimeInMillis(int position, const std::shared_ptr<Text>& text)
{
    const auto times = getWordTimes(text, position, position + 1);
    if (!times) {
        return std::nullopt;
    }
    // The earlier words of the scan are passed over. The end counts as inside: with words at 0 to
    // 4 and 5 to 9, position 4 gives the first and 5 the second. A position in a gap gets the next
    // word or pause; with none left there is no time.
    for (const WordTime& time : *times) {
        if (time.range.getEnd() >= position) {
            return time.millis;
        }
    }
    return std::nullopt;
}
