#pragma once

#include "data/Text.h"
#include "utils/Range.h"

#include <cstdint>
#include <vector>

/// The words highlighted around the playback position in correction mode: the current word,
/// a wide window and a core window inside it. The window grows with the number of words between
/// the timestamps around the current word: one word on each side while there are fewer than
/// five, two for six to nine, and the preferred range for exactly five or at least ten.
struct WordHighlight {
    /// Index of the current word in the word list.
    std::size_t current = 0;
    /// Words counted back and forward from the current word inside its timestamps.
    int back = 0;
    int forward = 0;
    /// Words on each side of the current word that `wide` covers (`core` one fewer).
    int reach = 0;
    Range wide;
    Range core;

    /// The highlight at `positionMillis` over `words` (in text order, not empty), with the
    /// text's sorted timestamps, its content length and the preferred range `limit0`.
    static WordHighlight compute(const std::vector<WordTime>& words, std::int64_t positionMillis,
                                 const std::vector<TimestampEntry>& timestamps, int contentLength,
                                 int limit0);
};
