/*
 * Edits many places of one text in a single swap. The factories check every range or position and
 * give null before anything in the text has changed; otherwise they compute the whole new State
 * and a position map beside it. doStuff records the present state as the inverse command, puts the
 * prepared one in and sends the notifications around the swap. A State holds absolute positions
 * and the full content, so it fits only the text it was computed from: no other edit of that text
 * may come between building a command and running it.
 */
#include "commands/BulkTimestampReplacementCommand.h"

#include "data/DocumentChangeEvent.h"
#include "data/DocumentRegistry.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/Passage.h"
#include "data/PassageEvent.h"
#include "data/PassageRegistry.h"
#include "utils/Definitions.h"

#include <algorithm>
#include <cstdint>

namespace {

bool isSpeakerRange(const std::shared_ptr<Passage>& passage)
{
    const auto range = std::dynamic_pointer_cast<MetaInfoRange>(passage);
    return range && std::dynamic_pointer_cast<PersonMetaInfo>(range->getMetaInfo()) != nullptr;
}

// Takes an exclusive end and passes the difference on unclamped: between(5, 9) is Range(5, 4).
// Callers that may get an end before the start test the length themselves.
Range between(int start, int end)
{
    return Range(start, end - start);
}

PassageEvent rangeEvent(Passage* passage)
{
    return PassageEvent(passage, EditMode::CHANGE, PassageEvent::Property::RANGE);
}

using PassageRanges = std::vector<std::pair<std::shared_ptr<Passage>, Range>>;

/// How far ahead a walk over the passages asks for them.
constexpr std::size_t AHEAD = 16;

/// Asks the processor for the passage at `at`, if there is one: its first lines hold what the
/// walks read and write. `prefetchAhead` and `prefetchBehind` ask for the one `AHEAD` places
/// from `i` in the walk's direction.
void prefetchPassage(const PassageRanges& ranges, std::size_t at)
{
    // Near the end of a forward walk `i + AHEAD` runs past the vector; this check turns that into
    // no request.
    if (at < ranges.size()) {
        const char* object = reinterpret_cast<const char*>(ranges[at].first.get());
        // The 1 asks for the lines ready for writing, as setRange follows. A prefetch is a hint
        // and does not fault, so the second line may lie beyond a small object.
        __builtin_prefetch(object, 1);
        __builtin_prefetch(object + 64, 1);
    }
}
void prefetchAhead(const PassageRanges& ranges, std::size_t i)
{
    prefetchPassage(ranges, i + AHEAD);
}
void prefetchBehind(const PassageRanges& ranges, std::size_t i)
{
    // The index is unsigned, so the first sixteen places are left out here rather than wrapped
    // round by the subtraction.
    if (i >= AHEAD) {
        prefetchPassage(ranges, i - AHEAD);
    }
}

/// How much longer the text gets by the map's edits.
std::int64_t growth(const TextReplacementMap& map)
{
    // Negative when the text shrinks: ten edits of three characters to one give -20. doStuff takes
    // only the sign, to choose the direction in which it moves passages.
    std::int64_t grown = 0;
    for (const TextReplacementMap::Edit& edit : map.getEdits()) {
        grown += edit.replacementLength - edit.range.getLength();
    }
    return grown;
}

}  // namespace

BulkTimestampReplacementCommand::BulkTimestampReplacementCommand(
    std::shared_ptr<Text> text, State state,
    std::shared_ptr<const TextReplacementMap> replacementMap)
    : m_text(std::move(text)), m_state(std::move(state)),
      m_replacementMap(std::move(replacementMap))
{
    // A command without a text simply gets no project; running it needs both the text and the map.
    if (m_text) {
        setProject(m_text->getProject());
    }
}

std::shared_ptr<BulkTimestampReplacementCommand>
BulkTimestampReplacementCommand::create(const std::shared_ptr<Text>& text,
                                        const std::vector<Entry>& entries)
{
    // Splits the entries into two parallel lists: `times[i]` belongs to `ranges[i]`, and
    // createReplacing pairs them by index. The pointer to the local list is used only during that
    // call.
    std::vector<Range> ranges;
    std::vector<long> times;
    ranges.reserve(entries.size());
    times.reserve(entries.size());
    for (const Entry& entry : entries) {
        ranges.push_back(entry.first);
        times.push_back(entry.second);
    }
    return createReplacing(text, ranges, TS_STRING, &times, false);
}

std::shared_ptr<BulkTimestampReplacementCommand>
BulkTimestampReplacementCommand::createTextReplacement(const std::shared_ptr<Text>& text,
                                                       const std::vector<Range>& ranges,
                                                       const std::wstring& replacement)
{
    // The swap maps the paragraph starts the text already has and adds no timestamps for typed
    // text, so a replacement bringing in a break or a mark would leave those lists out of step
    // with the content. An empty replacement passes and deletes the hits.
    if (std::any_of(replacement.begin(), replacement.end(), [](wchar_t c) {
            return c == PAR_CHAR || c == L'\n' || c == L'\r' || c == PERSON_CHAR || c == TS_CHAR;
        })) {
        return nullptr;
    }
    return createReplacing(text, ranges, replacement, nullptr, true);
}

std::shared_ptr<BulkTimestampReplacementCommand> BulkTimestampReplacementCommand::createReplacing(
    const std::shared_ptr<Text>& text, const std::vector<Range>& ranges,
    const std::wstring& replacement, const std::vector<long>* times, bool typedText)
{
    if (!text || ranges.empty()) {
        return nullptr;
    }
    const std::wstring& content = text->getContent();
    const int contentLength = static_cast<int>(content.size());
    const int replacementLength = static_cast<int>(replacement.size());

    std::vector<TextReplacementMap::Edit> edits;
    edits.reserve(ranges.size());
    int previousEnd = 0;
    for (const Range& range : ranges) {
        // One test covers order, overlap and negative starts, since `previousEnd` begins at 0.
        // Touching ranges such as [2, 5) and [5, 8) pass; an empty range does not.
        if (range.getStart() < previousEnd || range.getLength() <= 0 ||
            range.getEnd() > contentLength) {
            return nullptr;
        }
        previousEnd = range.getEnd();
        const auto begin = content.begin() + range.getStart();
        const auto end = content.begin() + range.getEnd();
        // Paragraph starts are only shifted below, never joined, so no range may swallow a break.
        // A timestamp character inside a range is accepted only when timestamps are put in; its
        // old record is then dropped further down.
        if (std::any_of(begin, end, [typedText](wchar_t c) {
                return c == PAR_SIGN[0] || c == L'\n' || c == PERSON_STRING[0] ||
                       (typedText && (c == L'\r' || c == TS_CHAR));
            })) {
            return nullptr;
        }
        // Typed text before a speaker mark follows the paste rules of single edits (it goes
        // before the paragraph sign, or the mark gets a paragraph break of its own).
        if (typedText && range.getEnd() < contentLength &&
            content[static_cast<std::size_t>(range.getEnd())] == PERSON_CHAR) {
            return nullptr;
        }
        edits.push_back({range, replacementLength});
    }
    auto map = std::make_shared<const TextReplacementMap>(std::move(edits), true);

    State state;
    std::vector<std::shared_ptr<Passage>> copies;
    for (const auto& passage :
         PassageRegistry::getPassages(std::static_pointer_cast<Document>(text))) {
        // Every passage must pass, not just those near a range: a single one that does not fit
        // makes the whole command null.
        const Range range = passage->getRange();
        if (range.getStart() < 0 || range.getLength() < 1 || range.getEnd() > contentLength) {
            return nullptr;
        }
        bool endTowardsEnd = false;
        if (isSpeakerRange(passage)) {
            if (!text->isPersonCharAt(range.getStart())) {
                return nullptr;
            }
            // A speaker range maps its end with the same flag as its start, other passages with
            // the opposite one, so the two kinds can land differently where an edit touches the
            // end.
            endTowardsEnd = true;
        }
        // Where the passage would stand with the ranges deleted and nothing put in yet. One lying
        // wholly on replaced characters has no length at that stage and is refused, even if the
        // replacement would give it some again.
        const Range deleted = between(map->mapDeletedPosition(range.getStart()),
                                      map->mapDeletedPosition(range.getEnd()));
        if (deleted.getLength() <= 0) {
            return nullptr;
        }
        const Range mapped = between(map->mapPosition(range.getStart(), true),
                                     map->mapPosition(range.getEnd(), endTowardsEnd));
        if (mapped.getLength() <= 0) {
            return nullptr;
        }
        // Passages that stay where they are get no entry, so doStuff neither moves them nor sends
        // events for them.
        if (!(mapped == range)) {
            state.passageRanges.emplace_back(passage, mapped);
        }
        // The merge test below needs passages with the deleted ranges; clones carry them so that
        // the registered passages stay untouched if the command is refused.
        std::shared_ptr<Passage> copy(passage->clone());
        copy->setRange(deleted);
        copies.push_back(std::move(copy));
    }
    // Each copy is compared with its followers only until one starts behind its end, which relies
    // on the sort putting earlier starts first. The `<=` keeps touching passages in the test.
    std::sort(copies.begin(), copies.end(), &Passage::compare);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        for (std::size_t j = i + 1;
             j < copies.size() && copies[j]->getStart() <= copies[i]->getEnd(); ++j) {
            // Tested in the deleted state because passages can meet there and nowhere else: [0, 5)
            // and [8, 12) with a hit at [5, 8) become [0, 5) and [5, 9). Single edits could join
            // them at that point, which this swap does not do.
            if (copies[i]->mergeable(copies[j])) {
                return nullptr;
            }
        }
    }

    std::vector<TimestampEntry> added;
    added.reserve(times != nullptr ? times->size() : 0);
    std::wstring replaced;
    // An upper bound, as the replaced characters are not subtracted; the string does not grow
    // again while it is built.
    replaced.reserve(content.size() + ranges.size() * replacement.size());
    int copied = 0;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        // Copies the untouched stretch since the last range, after which the size of `replaced` is
        // the position of the replacement in the new content. With ranges [3, 8) and [10, 14) and
        // a replacement of one character, the two land at 3 and 6.
        replaced.append(content, copied, ranges[i].getStart() - copied);
        if (times != nullptr) {
            added.emplace_back(static_cast<int>(replaced.size()), Timestamp((*times)[i]));
        }
        replaced += replacement;
        copied = ranges[i].getEnd();
    }
    // When the last range ends with the content, `copied` equals its size, which append accepts
    // and adds nothing for.
    replaced.append(content, copied, std::wstring::npos);
    state.content = SharedCharacters(std::move(replaced));

    for (int start : text->getParaStarts()) {
        state.paragraphStarts.push_back(map->mapPosition(start, false));
    }

    state.styles = text->getStyles();
    // Both ends map with the same flag, and the clamp keeps a styling from getting a negative
    // length.
    state.styles.remapRanges([&map](const Range& range) {
        const int start = map->mapPosition(range.getStart(), true);
        const int end = map->mapPosition(range.getEnd(), true);
        return Range(start, std::max(0, end - start));
    });

    std::vector<TimestampEntry> kept;
    // One pass over two ascending lists: `entry` skips the ranges that end at or before the
    // record, and the record is dropped if it lies in the range reached. For [4, 9), records at 4
    // and 8 go and one at 9 stays.
    auto entry = ranges.begin();
    for (const TimestampEntry& record : text->getTimestampsRef()) {
        while (entry != ranges.end() && entry->getEnd() <= record.first) {
            ++entry;
        }
        if (entry != ranges.end() && entry->getStart() <= record.first) {
            continue;
        }
        kept.emplace_back(map->mapPosition(record.first, true), record.second);
    }
    state.timestamps.reserve(kept.size() + added.size());
    // Both lists are in position order, which merge requires and keeps; sorting afterwards is not
    // needed.
    std::merge(added.begin(), added.end(), kept.begin(), kept.end(),
               std::back_inserter(state.timestamps),
               [](const TimestampEntry& a, const TimestampEntry& b) { return a.first < b.first; });

    return std::make_shared<BulkTimestampReplacementCommand>(text, std::move(state),
                                                             std::move(map));
}

namespace {

/// The single characters of a removal and where the positions around them go.
class RemovedCharacters {
public:
    explicit RemovedCharacters(const std::vector<int>& ascending) : m_positions(ascending) {}

    /// How many removed characters lie before `position`.
    int before(int position) const
    {
        // The index of the first position not below the argument is the count of those below it.
        // With 2, 5 and 6 removed, before(5) is 1 and before(7) is 3.
        return static_cast<int>(std::lower_bound(m_positions.begin(), m_positions.end(), position) -
                                m_positions.begin());
    }
    bool removed(int position) const
    {
        return std::binary_search(m_positions.begin(), m_positions.end(), position);
    }
    /// Where `position` lands: back by the removed characters before it.
    int map(int position) const { return position - before(position); }
    Range map(const Range& range) const
    {
        // With 2, 5 and 6 removed, the range [5, 7) maps to 4 and 4 and so becomes empty, which
        // createRemoval takes as the sign that nothing of a passage is left. The mapping never
        // reverses two positions, so the length cannot turn negative.
        return between(map(range.getStart()), map(range.getEnd()));
    }

private:
    // Held by reference: the list must outlive this object and stay ascending, as both searches
    // depend on it.
    const std::vector<int>& m_positions;
};

}  // namespace

std::shared_ptr<BulkTimestampReplacementCommand>
BulkTimestampReplacementCommand::createRemoval(const std::shared_ptr<Text>& text,
                                               const std::vector<int>& positions)
{
    if (!text || positions.empty()) {
        return nullptr;
    }
    const std::wstring& content = text->getContent();
    const int contentLength = static_cast<int>(content.size());
    int previous = -1;
    for (const int position : positions) {
        // Starting from -1, the first test refuses negative, repeated and descending positions at
        // once. Breaks are refused because paragraph starts are only shifted, not joined.
        if (position <= previous || position >= contentLength ||
            content[static_cast<std::size_t>(position)] == PAR_CHAR ||
            content[static_cast<std::size_t>(position)] == L'\n') {
            return nullptr;
        }
        previous = position;
    }
    const RemovedCharacters removed(positions);

    State state;
    for (const auto& passage :
         PassageRegistry::getPassages(std::static_pointer_cast<Document>(text))) {
        const Range range = passage->getRange();
        // Unlike in createReplacing, a passage of no length is accepted here; it is only moved.
        if (range.getStart() < 0 || range.getLength() < 0 || range.getEnd() > contentLength) {
            return nullptr;
        }
        const Range mapped = removed.map(range);
        // Only a passage that had a length and lost all of it is taken out. The list shares
        // ownership, so the object stays alive for the inverse to put back.
        if (range.getLength() > 0 && mapped.getLength() <= 0) {
            state.removedPassages.push_back(passage);
        } else if (!(mapped == range)) {
            state.passageRanges.emplace_back(passage, mapped);
        }
    }
    for (const TimestampEntry& record : text->getTimestampsRef()) {
        if (!removed.removed(record.first)) {
            state.timestamps.emplace_back(removed.map(record.first), record.second);
        }
    }

    std::vector<TextReplacementMap::Edit> edits;
    edits.reserve(positions.size());
    std::wstring kept;
    kept.reserve(content.size() - positions.size());
    int copied = 0;
    for (const int position : positions) {
        // Each position becomes an edit of one character to none, and the text between is kept.
        // Removing 1 and 3 from "abcde" appends "a" and "c" here and "e" after the loop.
        edits.push_back({Range(position, 1), 0});
        kept.append(content, static_cast<std::size_t>(copied),
                    static_cast<std::size_t>(position - copied));
        copied = position + 1;
    }
    kept.append(content, static_cast<std::size_t>(copied), std::wstring::npos);
    state.content = SharedCharacters(std::move(kept));
    for (const int start : text->getParaStartsRef()) {
        state.paragraphStarts.push_back(removed.map(start));
    }
    state.styles = text->getStyles();
    state.styles.remapRanges([&removed](const Range& range) { return removed.map(range); });
    // In position order: each passage then keeps its place in the registry's index as it moves.
    std::stable_sort(
        state.passageRanges.begin(), state.passageRanges.end(),
        [](const auto& a, const auto& b) { return a.first->getRange() < b.first->getRange(); });
    return std::make_shared<BulkTimestampReplacementCommand>(
        text, std::move(state), std::make_shared<const TextReplacementMap>(std::move(edits), true));
}

std::size_t BulkTimestampReplacementCommand::getChangeCount() const
{
    // Never less than 1, even without a map. Three edits, five moved passages and one removed
    // count as 9.
    const std::size_t edits = m_replacementMap ? m_replacementMap->getEdits().size() : 0;
    return std::max<std::size_t>(1, edits + m_state.passageRanges.size() +
                                        m_state.removedPassages.size() +
                                        m_state.restoredPassages.size());
}

std::shared_ptr<Command> BulkTimestampReplacementCommand::doStuff()
{
    // Everything is read before the first change, as this becomes the state of the inverse.
    State before;
    before.content = m_text->getSharedContent();
    before.paragraphStarts = m_text->getParaStarts();
    before.styles = m_text->getStyles();
    before.timestamps = m_text->getTimestamps();
    // Crossed over: what this run puts back the inverse takes out, and the other way round.
    before.removedPassages = m_state.restoredPassages;
    before.restoredPassages = m_state.removedPassages;

    // Taken out before the content changes, put back once it is as it was when they went: each
    // keeps its range meanwhile.
    for (const auto& passage : m_state.removedPassages) {
        PassageRegistry::remove(passage);
    }
    // The passages of a long text lie scattered over the heap, out of the cache: each walk over
    // them asks for those a few ahead, and the ranges of before are read in the same walk as the
    // notification.
    const std::size_t count = m_state.passageRanges.size();
    before.passageRanges.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        prefetchAhead(m_state.passageRanges, i);
        const std::shared_ptr<Passage>& passage = m_state.passageRanges[i].first;
        // The old ranges are kept in the same passage order, so the inverse can rely on that order
        // in its own walk. The event goes out while passage and content are both still as they
        // were.
        before.passageRanges.emplace_back(passage, passage->getRange());
        PassageRegistry::beforeUpdateNotification(rangeEvent(passage.get()));
    }
    auto inverse = std::make_shared<BulkTimestampReplacementCommand>(
        m_text, std::move(before),
        std::make_shared<const TextReplacementMap>(m_replacementMap->inverse()));
    // The state is copied into the text, not moved, so the command still holds it for getState and
    // getChangeCount.
    m_text->setContent(m_state.content, m_state.paragraphStarts);
    m_text->getStyles() = m_state.styles;
    m_text->replaceTimestamps(m_state.timestamps);
    // The ranges of each kind are in position order. Each passage keeps its place in the index as
    // it moves only when none it would pass is still to move: passages moving back go first to
    // last, those moving on (the text grew) last to first. Moved the other way, each would pass
    // all those within the shift, which grows with the hits before it.
    if (std::int64_t{0} < growth(*m_replacementMap)) {
        // Tests before it decrements, so the body sees `count - 1` down to 0 and an empty list is
        // not entered, although the index is unsigned.
        for (std::size_t i = count; i-- > 0;) {
            prefetchBehind(m_state.passageRanges, i);
            m_state.passageRanges[i].first->setRange(m_state.passageRanges[i].second);
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            prefetchAhead(m_state.passageRanges, i);
            m_state.passageRanges[i].first->setRange(m_state.passageRanges[i].second);
        }
    }
    // Sent only once content, styles, timestamps and ranges all agree, so a listener that reads
    // them meets the finished state.
    DocumentRegistry::updateNotification(DocumentChangeEvent(m_text.get(), m_replacementMap));
    for (std::size_t i = 0; i < count; ++i) {
        prefetchAhead(m_state.passageRanges, i);
        PassageRegistry::updateNotification(rangeEvent(m_state.passageRanges[i].first.get()));
    }
    // Their kept ranges already fit the content now in place, so they join after the moves and get
    // no range event.
    for (const auto& passage : m_state.restoredPassages) {
        PassageRegistry::insert(passage, true);
    }
    return inverse;
}
