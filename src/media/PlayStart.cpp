/*
 * Turns a text position into a recording time: the nearest timestamps on either side are found,
 * and the time between them is spread evenly over the words. timeAt looks for an exact match
 * first, because the neighbour search passes over an entry at the position itself.
 */
#include "media/PlayStart.h"

#include "data/Text.h"

namespace PlayStart {

namespace {

struct Around {
    int prevPos = 0;
    long prevMs = 0;
    int nextPos = -1;
    long nextMs = 0;
};

Around around(const Text& text, int caret)
{
    Around a;
    // Relies on ascending positions: the last smaller entry wins and the first greater one ends
    // the loop.
    for (const TimestampEntry& entry : text.getTimestampsRef()) {
        if (entry.first < caret) {
            a.prevPos = entry.first;
            a.prevMs = entry.second.getMillis();
        } else if (entry.first > caret) {
            a.nextPos = entry.first;
            a.nextMs = entry.second.getMillis();
            break;
        }
    }
    return a;
}

long interpolate(const Text& text, const Around& a, int caret)
{
    const int between = text.getWordCountInRange(Range(a.prevPos, a.nextPos - a.prevPos));
    if (between <= 0) {
        return a.prevMs;
    }
    const int before = text.getWordCountInRange(Range(a.prevPos, caret - a.prevPos));
    // With 1000 ms and 5000 ms around 8 words a step is 500 ms, so 2 words before the caret give
    // 2000.
    const double step = static_cast<double>(a.nextMs - a.prevMs) / between;
    return static_cast<long>(before * step + static_cast<double>(a.prevMs));
}

}  // namespace

long timeAt(const Text& text, int position)
{
    for (const TimestampEntry& entry : text.getTimestampsRef()) {
        if (entry.first == position) {
            return entry.second.getMillis();
        }
    }
    const Around a = around(text, position);
    return a.nextPos < 0 ? a.prevMs : interpolate(text, a, position);
}

long fromCaret(const Text& text, int caret)
{
    const Around a = around(text, caret);
    if (a.nextPos - a.prevPos < 0) {
        return 0;
    }
    return interpolate(text, a, caret);
}

}  // namespace PlayStart
