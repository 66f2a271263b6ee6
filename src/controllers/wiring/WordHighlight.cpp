/*
 * Finds the word being played by binary search and widens a window around it, held back by the
 * neighbouring timestamps, the word count and the preferred range.
 */
#include "controllers/wiring/WordHighlight.h"

#include <algorithm>

namespace {

int windowLimit(int total, int limit0)
{
    if (total < 5) {
        return 1;
    }
    if (total > 5 && total < 10) {
        return 2;
    }
    return limit0;
}

}  // namespace

WordHighlight WordHighlight::compute(const std::vector<WordTime>& words,
                                     std::int64_t positionMillis,
                                     const std::vector<TimestampEntry>& timestamps,
                                     int contentLength, int limit0)
{
    WordHighlight result;
    if (words.empty()) {
        return result;
    }
    const std::size_t count = words.size();
    std::size_t current = 0;
    // A position at or before the first word keeps index 0; beyond it `after` cannot be `begin`,
    // so subtracting one cannot wrap. With times 0, 100, 200 and position 200 the result is index
    // 1.
    if (positionMillis > words.front().millis) {
        // The last word whose time lies before the position; the times rise with the text.
        const auto after = std::lower_bound(
            words.begin(), words.end(), positionMillis,
            [](const WordTime& word, std::int64_t millis) { return word.millis < millis; });
        current = static_cast<std::size_t>(after - words.begin()) - 1;
    }
    const Range& word = words[current].range;
    const int prevPos = Text::getPrevTimestampFrom(word.getStart(), timestamps).first;
    int nextPos = Text::getNextTimestampFrom(word.getStart(), timestamps).first;
    if (nextPos < 0) {
        nextPos = contentLength;
    }
    int back = 0;
    // Stopping at index 1 keeps the unsigned index from wrapping. If no timestamp intervenes,
    // `back` is `current` and `forward` is `count - current`, so their sum is the number of words.
    for (std::size_t i = current; i >= 1 && words[i].range.getEnd() > prevPos; --i) {
        ++back;
    }
    int forward = 0;
    for (std::size_t i = current; i < count && words[i].range.getStart() < nextPos; ++i) {
        ++forward;
    }
    const int limit = windowLimit(back + forward, limit0);
    const int reach = limit <= 0 ? limit : std::min({back, forward, limit});

    Range wide = word;
    Range core = word;
    for (int i = 1; i <= reach; ++i) {
        const auto step = static_cast<std::size_t>(i);
        const int start =
            current >= step ? words[current - step].range.getStart() : wide.getStart();
        // `forward` includes the current word, so the last step may point past the list: with
        // three words and `current` 2, `reach` is 1 and the end stays unchanged.
        const int end =
            current + step < count ? words[current + step].range.getEnd() : wide.getEnd();
        wide = Range(start, end - start);
        if (i < reach) {
            core = wide;
        }
    }
    result.current = current;
    result.back = back;
    result.forward = forward;
    result.reach = reach;
    result.wide = wide;
    result.core = core;
    return result;
}
