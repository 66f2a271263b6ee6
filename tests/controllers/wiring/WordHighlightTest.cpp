/*
 * Checks how far the highlight around the current word reaches, depending on how many words lie
 * between the neighbouring timestamps. A pattern string is turned into content, timed words and
 * stamps, which compute() takes with a position in milliseconds and a preferred range; the results
 * are compared by word index through span().
 */
#include "controllers/wiring/WordHighlight.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr wchar_t STAMP = 62581;

/// Words of one letter between blanks, `|` standing for a timestamp; word i is timed i seconds.
struct Transcript {
    explicit Transcript(const std::wstring& pattern)
    {
        for (int i = 0; i < static_cast<int>(pattern.size()); ++i) {
            const wchar_t c = pattern[static_cast<std::size_t>(i)];
            if (c == L'|') {
                content += STAMP;
                // The stamp gets the time of the word after it: in "a b | c d" two words precede
                // it, so it stands at 2000, as c does.
                stamps.emplace_back(i, Timestamp(static_cast<long>(words.size()) * 1000));
            } else {
                content += c;
                if (c != L' ') {
                    words.push_back(
                        WordTime{static_cast<std::int64_t>(words.size()) * 1000, Range(i, 1)});
                }
            }
        }
    }
    /// The range from the start of word `first` to the end of word `last`.
    Range span(std::size_t first, std::size_t last) const
    {
        return Range(words[first].range.getStart(),
                     words[last].range.getEnd() - words[first].range.getStart());
    }
    std::wstring content;
    std::vector<WordTime> words;
    std::vector<TimestampEntry> stamps;
};

struct Case {
    const char* name;
    const wchar_t* pattern;
    std::int64_t position;
    std::size_t current;
    int back;
    int forward;
    std::size_t wideFirst, wideLast, coreFirst, coreLast;
};

TEST(WordHighlightTest, WindowGrowsWithTheWordsBetweenTheTimestamps)
{
    // Where a stamp lies on that side, back counts the words from it up to the current one and
    // forward those from the current one to the next stamp, so the current word is in both. In the
    // row with 4 and 8, word 5 is e: b to e are 4, e to l are 8. Four words on each side give the
    // wide span 5 - 4 = 1 to 5 + 4 = 9.
    const Case cases[] = {
        {"the first word alone", L"a b | c d", 0, 0, 0, 2, 0, 0, 0, 0},
        {"a position before the first word's time", L"a b | c d", -500, 0, 0, 2, 0, 0, 0, 0},
        // Three words between the stamps, the middle one current: back 2, forward 2, total 4.
        {"three words between timestamps", L"a b | c d e | f g", 3500, 3, 2, 2, 2, 4, 3, 3},
        // back 4 and forward 8 with the preferred range 10: 4 words on each side, core 3.
        {"back 4 and forward 8", L"a z | b c d e f g h i j k l | m", 5500, 5, 4, 8, 1, 9, 2, 8},
        {"exactly five words take the preferred range", L"x a | b c d e | f", 3500, 3, 2, 3, 1, 5,
         2, 4},
        {"six to nine words take two", L"x a | b c d e f g | h", 4500, 4, 3, 4, 2, 6, 3, 5},
        {"the last word after the last timestamp", L"a | b c", 9000, 2, 2, 1, 1, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Transcript t(c.pattern);
        const WordHighlight h = WordHighlight::compute(t.words, c.position, t.stamps,
                                                       static_cast<int>(t.content.size()), 10);
        EXPECT_EQ(h.current, c.current);
        EXPECT_EQ(h.back, c.back);
        EXPECT_EQ(h.forward, c.forward);
        EXPECT_EQ(h.wide, t.span(c.wideFirst, c.wideLast));
        EXPECT_EQ(h.core, t.span(c.coreFirst, c.coreLast));
    }
}

TEST(WordHighlightTest, ARangeOfZeroHighlightsTheCurrentWordOnly)
{
    const Transcript t(L"a z | b c d e f g h i j k l | m");
    // Same words and position as the row with 4 and 8, so the range of 0 alone makes the
    // difference.
    const WordHighlight h =
        WordHighlight::compute(t.words, 5500, t.stamps, static_cast<int>(t.content.size()), 0);
    EXPECT_EQ(h.wide, t.words[5].range);
    EXPECT_EQ(h.core, t.words[5].range);
}

TEST(WordHighlightTest, NoWordsGiveNothing)
{
    const WordHighlight h = WordHighlight::compute({}, 1000, {}, 0, 10);
    EXPECT_EQ(h.reach, 0);
    EXPECT_EQ(h.wide, Range());
}

}  // namespace
