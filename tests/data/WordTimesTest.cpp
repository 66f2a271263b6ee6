/*
 * Text::getWordTimes estimates when each word or parenthesis of a transcript is spoken. It works
 * on the stretch between the timestamps around the given positions: pauses written in parentheses
 * take their own length, and the words share the remaining time evenly. Where no usable later
 * timestamp exists, a word counts as 300 ms. The result is empty when a pause is too large or a
 * stop flag is raised, and getTimeInMillis looks up one position on the same scale.
 */
#include "data/Text.h"
#include "utils/Definitions.h"

#include "data/Project.h"
#include "data/ProjectRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

// A failed computation comes back as an empty list, so a case that expects times also fails when
// there is no result.
std::vector<std::int64_t> times(const std::wstring& content,
                                const std::vector<TimestampEntry>& entries, int start = 0,
                                int end = 1)
{
    const auto result = Text::getWordTimes(start, end, content, entries);
    std::vector<std::int64_t> millis;
    if (result) {
        for (const WordTime& time : *result) {
            millis.push_back(time.millis);
        }
    }
    return millis;
}

}  // namespace

TEST(WordTimesTest, WorkedExample)
{
    const std::wstring content = L"Hi (..) you all" + TS_STRING + L" ok";
    const auto result = Text::getWordTimes(0, 2, content, {{15, Timestamp(10000)}});
    ASSERT_TRUE(result);
    // The stretch runs from 0 to 10000 ms. The two dots take 2000, leaving 8000 / 3 = 2666 for
    // each word, rounded down: 0, 2666, then 4666 after the pause, then 7332. The word behind the
    // timestamp is left out.
    EXPECT_EQ(
        *result,
        (std::vector<WordTime>{
            {0, Range(0, 2)}, {2666, Range(3, 4)}, {4666, Range(8, 3)}, {7332, Range(12, 3)}}));
}

TEST(WordTimesTest, Cases)
{
    struct Case {
        const char* name;
        std::wstring content;
        std::vector<TimestampEntry> entries;
        std::vector<std::int64_t> expected;
    };
    // In "pause in between", 4000 ms less the 2000 ms pause leaves 500 for each of four words. A
    // later stamp at zero gives no usable end, so words fall back to 300 ms. Parentheses that hold
    // no valid pause, such as "( 2 )", still yield one entry.
    const Case cases[] = {
        {"no timestamps", L"a b c", {}, {0, 300, 600}},
        {"dot pause", L"a (...) b", {}, {0, 300, 3300}},
        {"seconds pause", L"a (4s) b (4) c", {}, {0, 300, 4300, 4600, 8600}},
        {"even spread",
         TS_STRING + L"a b c d" + TS_STRING,
         {{0, Timestamp(1000)}, {8, Timestamp(5000)}},
         {1000, 2000, 3000, 4000}},
        {"pause in between",
         TS_STRING + L"a b (2) c d" + TS_STRING,
         {{0, Timestamp(1000)}, {12, Timestamp(5000)}},
         {1000, 1500, 2000, 4000, 4500}},
        // Backwards timestamps give no negative durations.
        {"backwards",
         TS_STRING + L"a b c" + TS_STRING,
         {{0, Timestamp(5000)}, {6, Timestamp(3000)}},
         {5000, 5000, 5000}},
        {"later stamp at zero",
         TS_STRING + L"a b" + TS_STRING,
         {{0, Timestamp(1000)}, {4, Timestamp(0)}},
         {1000, 1300}},
        {"laughs", L"(laughs)", {}, {0}},
        {"glued pause", L"x(2)y", {}, {0, 300, 2300}},
        {"blanks in parentheses", L"( 2 )", {}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(times(c.content, c.entries), c.expected);
    }
}

TEST(WordTimesTest, OversizedPauseIsACleanError)
{
    EXPECT_FALSE(Text::getWordTimes(0, 1, L"a (99999999999) b", {}));
    // 2147483 seconds are 2147483000 ms, which still fits below 2147483647, the largest signed
    // 32-bit value.
    EXPECT_TRUE(Text::getWordTimes(0, 1, L"a (2147483) b", {}));
    // Out-of-order arguments are clamped, not trusted.
    EXPECT_TRUE(Text::getWordTimes(-5, -9, L"a b", {}));
}

TEST(WordTimesTest, TimeInMillis)
{
    auto project = ProjectRegistry::create();
    auto text = std::make_shared<Text>(L"W", L"ab (2) cd", std::vector<int>{0}, project);
    EXPECT_EQ(Text::getTimeInMillis(1, text), 0);
    // Position 2 is just behind "ab" and still gets that word's time; the pause starts at 300 and
    // "cd" at 300 + 2000.
    EXPECT_EQ(Text::getTimeInMillis(2, text), 0);
    EXPECT_EQ(Text::getTimeInMillis(4, text), 300);
    EXPECT_EQ(Text::getTimeInMillis(8, text), 2300);
    // The text has nine characters, so position 20 has no time.
    EXPECT_EQ(Text::getTimeInMillis(20, text), std::nullopt);
}

TEST(WordTimesTest, StretchBetweenSurroundingTimestamps)
{
    const std::wstring content = L"a" + TS_STRING + L"b c d e f g h i j" + TS_STRING + L"k";
    const auto result =
        Text::getWordTimes(10, 11, content, {{1, Timestamp(1000)}, {19, Timestamp(10000)}});
    ASSERT_TRUE(result);
    // Positions 10 and 11 lie between the stamps at 1 and 19, so the nine letters b to j are
    // returned, without a and k.
    EXPECT_EQ(result->size(), 9u);
    EXPECT_EQ(result->front().range, Range(2, 1));
    EXPECT_EQ(result->front().millis, 1000);
}

// The times of a long text take seconds: a raised stop ends the computation with none, and a
// stop left down changes nothing.
TEST(WordTimesTest, ARaisedStopEndsTheComputationWithNone)
{
    std::wstring content;
    for (int i = 0; i < 2000; ++i) {
        content += L"so we talked about it " + TS_STRING;
    }
    std::vector<TimestampEntry> entries;
    // Starting at -1 makes the first search begin at 0, and each later one just behind the
    // previous hit. The text holds exactly 2000 marks, so every search finds one.
    for (int i = 0, at = -1; i < 2000; ++i) {
        at = static_cast<int>(content.find(TS_CHAR, static_cast<std::size_t>(at + 1)));
        entries.push_back({at, Timestamp(1000L * (i + 1))});
    }
    const auto whole = Text::getWordTimes(0, 0, content, entries);
    ASSERT_TRUE(whole);
    // Here the empty range at 0 yields the words of the entire text, five before each mark.
    EXPECT_EQ(whole->size(), 2000u * 5u);

    std::atomic<bool> down{false};
    const auto unstopped = Text::getWordTimes(0, 0, content, entries, &down);
    ASSERT_TRUE(unstopped);
    EXPECT_EQ(*unstopped, *whole);

    std::atomic<bool> raised{true};
    EXPECT_FALSE(Text::getWordTimes(0, 0, content, entries, &raised));
}
