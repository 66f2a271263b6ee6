// The characters a user sees as one, and the words made of them, over a line in six scripts.
#include "data/Graphemes.h"

#include "data/Document.h"
#include "data/DocumentWordSteps.h"
#include "support/ClusterSamples.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool listed(const std::vector<int>& places, int pos)
{
    // The places must be in ascending order, or the binary search gives wrong answers.
    return std::binary_search(places.begin(), places.end(), pos);
}

TEST(GraphemesTest, EveryQueryFindsTheClustersOfTheLine)
{
    const testsupport::ClusterLine line = testsupport::clusterLine();
    const std::wstring& text = line.text;
    const std::vector<int>& bounds = line.boundaries;
    const int length = static_cast<int>(text.size());
    for (int pos = 0; pos <= length; ++pos) {
        SCOPED_TRACE(testing::Message() << "at " << pos);
        // The first boundary at or after the position. The list must hold both 0 and the length:
        // the last keeps this from being the end iterator, the first gives std::prev a place to
        // go.
        const auto at = std::lower_bound(bounds.begin(), bounds.end(), pos);
        const int before = *at == pos ? pos : *std::prev(at);
        const int after = *at;
        EXPECT_EQ(Graphemes::isBoundary(text, pos), listed(bounds, pos));
        EXPECT_EQ(Graphemes::floor(text, pos), before);
        EXPECT_EQ(Graphemes::ceil(text, pos), after);
        // Strictly before the position: from a boundary it goes one cluster back, and from inside
        // a cluster to that cluster's start. At 0 it stays put.
        EXPECT_EQ(Graphemes::previous(text, pos),
                  pos == 0 ? 0 : *std::prev(std::lower_bound(bounds.begin(), bounds.end(), pos)));
        // Strictly after the position, hence upper_bound, which steps past a boundary equal to it.
        // At the end of the text it stays put.
        EXPECT_EQ(Graphemes::next(text, pos),
                  pos == length ? length : *std::upper_bound(bounds.begin(), bounds.end(), pos));
    }
    std::vector<int> inner;
    Graphemes::innerBoundaries(text, inner);
    // The inner boundaries leave out both ends of the text, 0 and its length.
    EXPECT_EQ(inner, std::vector<int>(bounds.begin() + 1, bounds.end() - 1));
    // The range covers places 1 to 3. Its start moves back to 0, while its end at 3 is already a
    // boundary, so the length grows from 2 to 3.
    EXPECT_EQ(Graphemes::wholeClusters(text, Range(1, 2)), Range(0, 3))
        << "a range from inside the first e to after the blank";
}

/// Every query at each place in [from, to] of the text, against the oracle's boundaries.
void expectOracleAnswers(const std::wstring& text, int from, int to)
{
    const std::vector<int> bounds = testsupport::icuBoundaries(text);
    const int length = static_cast<int>(text.size());
    for (int pos = from; pos <= to; ++pos) {
        SCOPED_TRACE(testing::Message() << "at " << pos);
        const auto at = std::lower_bound(bounds.begin(), bounds.end(), pos);
        const int before = *at == pos ? pos : *std::prev(at);
        // A failed assertion leaves only this helper: the remaining places and the inner
        // boundaries of this text are skipped, and the caller goes on with its next text.
        ASSERT_EQ(Graphemes::isBoundary(text, pos), *at == pos);
        EXPECT_EQ(Graphemes::floor(text, pos), before);
        EXPECT_EQ(Graphemes::ceil(text, pos), *at);
        EXPECT_EQ(Graphemes::previous(text, pos), pos == 0 ? 0 : *std::prev(at));
        EXPECT_EQ(Graphemes::next(text, pos),
                  pos == length ? length : *std::upper_bound(bounds.begin(), bounds.end(), pos));
        // One character from this place on, or an empty range at the end of the text, so that the
        // range does not reach past it. Either way both ends must come out on boundaries.
        const Range whole = Graphemes::wholeClusters(text, Range(pos, std::min(1, length - pos)));
        EXPECT_TRUE(std::binary_search(bounds.begin(), bounds.end(), whole.getStart()));
        EXPECT_TRUE(std::binary_search(bounds.begin(), bounds.end(), whole.getEnd()));
    }
    std::vector<int> inner;
    Graphemes::innerBoundaries(text, inner);
    // An empty text needs its own case: its boundaries hold no separate first and last entry, so
    // cutting one off each end would give an invalid iterator range.
    EXPECT_EQ(inner, length == 0 ? std::vector<int>()
                                 : std::vector<int>(bounds.begin() + 1, bounds.end() - 1));
}

TEST(GraphemesTest, EveryScriptsClustersAreTheBreakIteratorsWhereverTheyStand)
{
    const std::wstring line = testsupport::scriptsLine();
    // Indicators pair up from the start of their run, so the answer at a place depends on how many
    // stand before it. Here 150 pairs end at 300 and the last indicator stands alone. Each one is
    // a single wchar_t, which needs a 32-bit type.
    const std::wstring indicators(301, L'\U0001F1E9');
    // All 300 marks belong to the letter before them, so the only inner boundary is 301, before
    // the b. Finding the start from inside the run means going back over all the marks.
    const std::wstring marks = L"a" + std::wstring(300, L'\u0301') + L"b";
    std::wstring conjuncts;
    for (int k = 0; k < 40; ++k) {
        // Each round adds consonant, virama, consonant. No virama stands between two rounds, so a
        // cluster ends there, although the 120 characters hold no blank.
        conjuncts += L"\u0915\u094D\u0937";
    }
    struct Case {
        const char* what;
        std::wstring text;
        /// The places checked one by one start here; the list of boundaries covers all.
        int from;
    };
    // In the case with the long text the line starts at 100000, so starting at 99990 still checks
    // the ten places before the join without walking through all the letters.
    const Case cases[] = {
        {"the line", line, 0},
        {"the line after a letter", L"x" + line, 0},
        {"the line after a mark", L"\u0301" + line, 0},
        {"the line, doubled without a blank", line + line, 0},
        {"the line after a long text", std::wstring(100000, L'a') + line, 99990},
        {"the line between paragraphs", std::wstring(1, PAR_CHAR) + line + PAR_CHAR + line, 0},
        {"an odd run of regional indicators, longer than any window", indicators + L"x", 0},
        {"a run of marks", marks, 0},
        {"conjuncts without a blank", conjuncts, 0},
        {"empty", L"", 0},
        {"one virama", L"\u094D", 0},
        {"a virama before a consonant at the start", L"\u094D\u0937", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectOracleAnswers(c.text, c.from, static_cast<int>(c.text.size()));
    }
    // The conjuncts a user writes are whole letters.
    const std::wstring hindi = L"\u0939\u093F\u0928\u094D\u0926\u0940";
    // The virama is at 3 and the consonant after it at 4, so the second letter runs from 2 to 6.
    // The range from 2 to 4 below therefore grows to a length of 4.
    EXPECT_FALSE(Graphemes::isBoundary(hindi, 4)) << "between the virama and the consonant";
    EXPECT_EQ(Graphemes::wholeClusters(hindi, Range(2, 2)), Range(2, 4));
}

TEST(GraphemesTest, PairsAroundTheShortcutsEdgesBreakAsTheIteratorBreaksThem)
{
    // Most positions of a text are decided without the iterator (between Latin letters, around
    // controls and paragraph signs): every pair of these characters, in both orders, is where
    // such a shortcut could go wrong.
    const std::vector<wchar_t> edges = {
        L'a',   L'Z',   L' ',     L'\t',  L'\r',  L'\n',   0x01,    0x1F,    0x7F,
        0x85,   0x9F,   0xA0,     0xAD,   0xE9,   0x2FF,   0x300,   0x301,   0x34F,
        0x36F,  0x600,  0x903,    0x915,  0x94D,  0x1100,  0x1161,  0x200B,  0x200C,
        0x200D, 0x2028, PAR_CHAR, 0xFE0F, 0xAC00, 0x1F1E6, 0x1F3FB, 0x1F469, 0xE0020,
    };
    for (const wchar_t a : edges) {
        for (const wchar_t b : edges) {
            // The braces matter: std::wstring(a, b) would repeat b a times. The second text adds
            // the reversed pair with a character before it, and the third puts plain letters on
            // both sides.
            for (const std::wstring& text :
                 {std::wstring{a, b}, std::wstring{a, b, a}, std::wstring{L'x', a, b, L'y'}}) {
                // The size, 2, 3 or 4, tells which of the three texts failed.
                SCOPED_TRACE(testing::Message()
                             << std::hex << "U+" << static_cast<int>(a) << " then U+"
                             << static_cast<int>(b) << " in " << text.size());
                expectOracleAnswers(text, 0, static_cast<int>(text.size()));
            }
        }
    }
    // Each character below U+0300 after the one before it.
    std::wstring latin;
    // Starts at 1 to leave out the null character. Character k then stands at index k - 1, so a
    // failure at place 65 is about the break between U+0041 and U+0042.
    for (wchar_t c = 1; c < 0x300; ++c) {
        latin += c;
    }
    SCOPED_TRACE("every character below U+0300");
    expectOracleAnswers(latin, 0, static_cast<int>(latin.size()));
}

TEST(GraphemesTest, PlaceholdersAndControlsStandAlone)
{
    struct Case {
        const char* what;
        std::wstring text;
        std::vector<int> inner;
    };
    // The expected places count TS_STRING and PERSON_STRING as one character each: in the first
    // case the timestamp ends at 1 and the mark, standing alone, at 2. With three indicators after
    // an x, the flag takes 1 to 3 and the last one is left over.
    const Case cases[] = {
        {"a mark after a timestamp is no part of it", TS_STRING + L"\u0301a", {1, 2}},
        {"a mark after a speaker mark", L"a" + PERSON_STRING + L"\u0301", {1, 2}},
        {"a letter before a timestamp keeps its mark", L"e\u0301" + TS_STRING, {2}},
        {"a mark after a paragraph sign", std::wstring(L"a") + PAR_CHAR + L"\u0301", {1, 2}},
        {"carriage return and line feed are one", L"a\r\nb", {1, 3}},
        {"two flags pair from their start", L"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", {2}},
        {"three indicators: a flag and a lone one", L"x\U0001F1E9\U0001F1EA\U0001F1EB", {1, 3}},
        {"a joiner between letters joins nothing", L"a\u200Db", {2}},
        {"a consonant after a virama and a timestamp is its own",
         L"\u0915\u094D" + TS_STRING + L"\u0937",
         {2, 3}},
        {"a code point out of range is a character of its own",
         std::wstring(L"a") + static_cast<wchar_t>(0x110000) + L"b",
         {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> inner;
        Graphemes::innerBoundaries(c.text, inner);
        EXPECT_EQ(inner, c.inner);
        for (int pos = 0; pos <= static_cast<int>(c.text.size()); ++pos) {
            // Both ends of the text are boundaries too, but the inner list does not hold them.
            EXPECT_EQ(Graphemes::isBoundary(c.text, pos),
                      pos == 0 || pos == static_cast<int>(c.text.size()) || listed(c.inner, pos))
                << pos;
        }
    }
}

TEST(GraphemesTest, WordsAndWordStepsHoldWholeClusters)
{
    const testsupport::ClusterLine line = testsupport::clusterLine();
    const Document document(line.text);
    std::vector<int> starts;
    for (const auto& range : line.wordRanges) {
        starts.push_back(range.first);
    }
    // Each word is given as its start and the place after its end, while Range takes a start and a
    // length.
    for (std::size_t w = 0; w < line.wordRanges.size(); ++w) {
        const auto [start, end] = line.wordRanges[w];
        SCOPED_TRACE(testing::Message() << "word " << w);
        for (int pos = start; pos < end; ++pos) {
            // A double click anywhere on the word, a mark or a joiner too, takes all of it.
            EXPECT_EQ(document.getWordRange(pos), Range(start, end - start)) << pos;
            // Ctrl+Left from inside the word goes to its start, Ctrl+Right to the next word.
            if (pos > start) {
                EXPECT_EQ(document.getWordstartOnLeft(pos), start) << pos;
            }
            // After the last word there is no next start, so the step goes to the end of that
            // word.
            const int following = w + 1 < starts.size() ? starts[w + 1] : end;
            EXPECT_EQ(document.getNextWordBegin(pos), following) << pos;
        }
        // From the start of the next word, Ctrl+Left goes to its start.
        if (w + 1 < starts.size()) {
            // The step left from a word's own start goes to the word before, which is why the
            // inner loop leaves that place out.
            EXPECT_EQ(document.getWordstartOnLeft(starts[w + 1]), start);
        }
    }
    // A search hit widened by words (the search view's context) ends between clusters.
    DocumentWordSteps steps(document);
    // The hit covers one character inside the third word. Widening by 0 words still takes in the
    // whole word, and the stepping object must give the same range as the document itself.
    const auto [familyStart, familyEnd] = line.wordRanges[2];
    const Range widened = steps.getRangeByWords(Range(familyStart + 1, 1), 0);
    EXPECT_EQ(widened, Range(familyStart, familyEnd - familyStart));
    EXPECT_EQ(widened, document.getRangeByWords(Range(familyStart + 1, 1), 0));
}

}  // namespace
