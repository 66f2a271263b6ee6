#include "data/Document.h"
#include "utils/DefinitionRegexes.h"
#include "utils/Definitions.h"

#include "data/DocumentWordSteps.h"
#include "data/FixedWidthLines.h"
#include "utils/ScopedHook.h"

#include <gtest/gtest.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <functional>
#include <locale>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<Range> hits(const std::wstring& content, const std::wstring& text, int mode = 0)
{
    const Document document(content);
    const auto found = document.find(text, mode);
    return std::vector<Range>(found.begin(), found.end());
}

}  // namespace

TEST(DocumentWordsTest, WordRangesInHelloWorld)
{
    const Document document(L"Hello, world");
    EXPECT_EQ(document.getWordRange(2), Range(0, 5));
    EXPECT_EQ(document.getWordRange(5), Range(5, 1));
    EXPECT_EQ(document.getWordRange(6), Range(6, 1));
    EXPECT_EQ(document.getWordAfter(0), Range(5, 1));
    EXPECT_EQ(document.getWordAfter(5), Range(7, 5));
    EXPECT_EQ(document.getWordRange(-1), Range(0, 0));
    EXPECT_EQ(document.getWordRange(12), Range(0, 0));
    EXPECT_EQ(document.getWordBefore(8), Range(5, 1));
    EXPECT_EQ(document.getRangeByWords(Range(7, 1), 1), Range(0, 12));
}

TEST(DocumentWordsTest, WordStartsOnTheLeftAgreeWithTheWordBeforeEverywhere)
{
    // Letters, punctuation, runs of blanks, a soft hyphen and a zero-width joiner (ignorable),
    // a timestamp, paragraph signs, a symbol and letters beyond the first plane.
    const std::wstring content = L"Er sagte: \u201eJa\u201c,  gut\u00ad! " + TS_STRING +
                                 L"12\u200d34 \u00a7 \u2029  \U0001D400\U0001D401 x\u2029";
    const Document document(content);
    const int length = document.getContentLength();
    for (int pos = 0; pos <= length; ++pos) {
        // The definitions: the start of the word at `pos`, else of the word before it.
        const int own = document.getWordRange(pos).getStart();
        const int left = own != pos ? own : document.getWordBefore(pos).getStart();
        EXPECT_EQ(document.getWordstartOnLeft(pos), left) << pos;
    }
}

TEST(DocumentWordsTest, WordRangesFollowTheCharacterPropertiesAcrossThePlanes)
{
    // The word queries keep the properties of the first plane in a table: every word range
    // over a sample of it (and beyond it) is the one the properties give, over the characters a
    // user sees as one (grapheme clusters, as ICU's iterator finds them): a word is a run of
    // clusters of the class of their first character.
    std::wstring content;
    for (wchar_t c = 1; c < 0x10000; c += 61) {
        if (c < 0xD800 || c > 0xDFFF) {
            content += c;
            content += static_cast<wchar_t>(c + 1);
        }
    }
    content += L"\U0001D400\U0001F600 ";
    const auto classOf = [](wchar_t c) {
        const auto code = static_cast<UChar32>(c);
        if (u_isalnum(code) != 0) {
            return 0;
        }
        if (u_ispunct(code) != 0) {
            return 1;
        }
        return u_isspace(code) != 0 ? 2 : 3;
    };
    const auto member = [](int kind, wchar_t c) {
        const auto code = static_cast<UChar32>(c);
        if (u_hasBinaryProperty(code, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) != 0) {
            return true;
        }
        switch (kind) {
        case 0:
            return u_isalnum(code) != 0 || c == TS_CHAR;
        case 1:
            return u_ispunct(code) != 0;
        case 2:
            return u_isspace(code) != 0;
        default:
            return u_isgraph(code) != 0 && u_isalnum(code) == 0;
        }
    };
    const int length = static_cast<int>(content.size());
    // The cluster that holds each character: its first character and its end.
    std::vector<int> clusterStart(content.size());
    std::vector<int> clusterEnd(content.size());
    {
        std::u16string units;
        std::vector<int> characterOf;
        for (int k = 0; k < length; ++k) {
            const auto c = static_cast<UChar32>(content[static_cast<std::size_t>(k)]);
            if (c > 0xFFFF) {
                units += static_cast<char16_t>(U16_LEAD(c));
                characterOf.push_back(k);
                units += static_cast<char16_t>(U16_TRAIL(c));
            } else {
                units += static_cast<char16_t>(c);
            }
            characterOf.push_back(k);
        }
        characterOf.push_back(length);
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator* clusters = ubrk_open(UBRK_CHARACTER, "", units.data(),
                                             static_cast<int32_t>(units.size()), &status);
        ASSERT_TRUE(U_SUCCESS(status));
        int from = 0;
        for (int32_t at = ubrk_following(clusters, 0); at != UBRK_DONE; at = ubrk_next(clusters)) {
            const int to = characterOf[static_cast<std::size_t>(at)];
            for (int k = from; k < to; ++k) {
                clusterStart[static_cast<std::size_t>(k)] = from;
                clusterEnd[static_cast<std::size_t>(k)] = to;
            }
            from = to;
        }
        ubrk_close(clusters);
    }
    const Document document(content);
    for (int pos = 0; pos < length; ++pos) {
        int probe = clusterStart[static_cast<std::size_t>(pos)];
        while (probe < length - 1 && u_hasBinaryProperty(static_cast<UChar32>(content[probe]),
                                                         UCHAR_DEFAULT_IGNORABLE_CODE_POINT) != 0) {
            ++probe;
        }
        const int kind = classOf(content[probe]);
        int start = clusterStart[static_cast<std::size_t>(pos)];
        while (start > 0 && member(kind, content[static_cast<std::size_t>(
                                             clusterStart[static_cast<std::size_t>(start - 1)])])) {
            start = clusterStart[static_cast<std::size_t>(start - 1)];
        }
        int end = clusterEnd[static_cast<std::size_t>(pos)];
        while (end < length && member(kind, content[static_cast<std::size_t>(end)])) {
            end = clusterEnd[static_cast<std::size_t>(end)];
        }
        ASSERT_EQ(document.getWordRange(pos), Range(start, end - start))
            << "at " << pos << " U+" << std::hex << static_cast<int>(content[pos]);
    }
}

TEST(DocumentWordsTest, PlaceholdersInWords)
{
    const Document withStamp(L"ab" + TS_STRING + L"cd");
    EXPECT_EQ(withStamp.getWordRange(0), Range(0, 5));
    const Document withSpeaker(L"ab" + PERSON_STRING + L"cd");
    EXPECT_EQ(withSpeaker.getWordRange(0), Range(0, 2));
}

TEST(DocumentWordsTest, WordCount)
{
    const Document laughs(L"(laughs) yes");
    EXPECT_EQ(laughs.getWordCountInRange(Range(0, laughs.getContentLength())), 2);
    const Document placeholders(TS_STRING + L" " + PERSON_STRING + L" " + PAR_SIGN);
    EXPECT_EQ(placeholders.getWordCountInRange(Range(0, placeholders.getContentLength())), 0);
}

TEST(DocumentWordsTest, TheWordCountIsThatOfTheWordPatternOverTheRangeAsItIsCut)
{
    // The count runs over the text's characters without the pattern: it must find the words the
    // pattern finds, whatever separates them.
    const auto byPattern = [](const std::wstring& text) {
        return static_cast<int>(
            std::distance(boost::wsregex_iterator(text.begin(), text.end(), WORD_REGEX),
                          boost::wsregex_iterator()));
    };
    struct Case {
        const char* name;
        std::wstring content;
    };
    const Case cases[] = {
        {"empty", L""},
        {"blanks only", L"  \t \n "},
        {"one word", L"word"},
        {"words between blanks at both ends", L"  two words  "},
        {"tabs, line feeds, carriage returns and form feeds", L"a\tb\nc\rd\fe\vf"},
        {"parentheses", L"(laughs)(.)x(2s) y"},
        {"placeholders and paragraph signs",
         TS_STRING + L"a" + PERSON_STRING + L"b" + PAR_SIGN + L"c" + PAR_SIGN + PAR_SIGN},
        {"spaces beyond ASCII",
         std::wstring(L"a\u00A0b\u2003c\u3000d\u2028e\u200Bf\u1680g\u0085h")},
        {"letters beyond ASCII",
         L"Gr\u00FC\u00DFe, se\u00F1or \u2014 \u6771\u4EAC \U0001F600 done."},
        {"punctuation inside words", L"it's e-mail, 3.5 km; ok?!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Document document(c.content);
        const int length = document.getContentLength();
        EXPECT_EQ(document.getWordCountInRange(Range(0, length)), byPattern(c.content));
        // Every cut of the text, as `getSubcontent` makes it, one character further each time.
        for (int start = -2; start <= length + 1; ++start) {
            for (const int cut : {-1, 0, 1, 2, length}) {
                const Range range(start, cut);
                EXPECT_EQ(document.getWordCountInRange(range),
                          byPattern(document.getSubcontent(range)))
                    << "from " << start << ", " << cut;
            }
        }
    }
}

TEST(DocumentWordsTest, ParagraphQueries)
{
    const Document document(L"a" + PAR_SIGN + PAR_SIGN + L"b");  // a, (empty), b
    EXPECT_EQ(document.getParaStarts(), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(document.getParagraphIndexByCharIndex(0), 0);
    EXPECT_EQ(document.getParagraphIndexByCharIndex(1), 0);
    EXPECT_EQ(document.getParagraphIndexByCharIndex(2), 1);
    EXPECT_EQ(document.getParagraphIndexByCharIndex(3), 2);
    EXPECT_EQ(document.getParagraphIndexByCharIndex(99), 2);
    EXPECT_EQ(document.getNonemptyParagraphByPosition(3), 1);
    EXPECT_EQ(document.getParaRange(1), Range(2, 0));
    EXPECT_EQ(document.getParaRange(2), Range(3, 1));
    EXPECT_EQ(document.getParaStartsInRange(Range(0, 2)), (std::vector<int>{0, 2}));
    EXPECT_EQ(document.getRangeByParagraphBounding(Range(0, 2)), Range(0, 3));
    EXPECT_EQ(document.getTextForParagraph(2), L"b");
    EXPECT_EQ(document.getTextForParagraph(3), L"");
    EXPECT_EQ(document.getParaStartPosition(3), -1);
    int index = 0;
    EXPECT_EQ(document.getParaStartForPosition(1, index), 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(document.getParaStartForPosition(-1, index), 0);
    EXPECT_EQ(index, -1);
    const auto ranges = document.getParaTextRanges();
    EXPECT_EQ(std::vector<Range>(ranges.begin(), ranges.end()),
              (std::vector<Range>{Range(0, 1), Range(2, 0), Range(3, 1)}));
}

TEST(DocumentWordsTest, NonemptyParagraphCountAtEveryPosition)
{
    // Empty paragraphs first, in the middle, last, and a content that is one paragraph sign.
    for (const std::wstring& content :
         {PAR_SIGN + PAR_SIGN + L"ab" + PAR_SIGN + PAR_SIGN + L"c" + PAR_SIGN, PAR_SIGN,
          std::wstring(L"x"), std::wstring()}) {
        const Document document(content);
        SCOPED_TRACE(content.size());
        for (int pos = -1; pos <= document.getContentLength() + 1; ++pos) {
            int count = 0;
            for (int k = 0; k < static_cast<int>(document.getParaStarts().size()) &&
                            document.getParaStarts()[k] <= pos;
                 ++k) {
                count += document.getParaRange(k).getLength() > 0 ? 1 : 0;
            }
            EXPECT_EQ(document.getNonemptyParagraphByPosition(pos), count - 1) << pos;
        }
    }
}

TEST(DocumentWordsTest, TheParagraphNumbersFollowEveryEdit)
{
    // The empty paragraphs are counted once and again only from a change on: every edit must
    // leave the numbers a count over all paragraphs gives.
    Document document(L"first" + PAR_SIGN + PAR_SIGN + L"third" + PAR_SIGN + L"fourth");
    const auto expectNumbersCounted = [&document](const char* stage) {
        SCOPED_TRACE(stage);
        const std::vector<int> starts = document.getParaStarts();
        for (int pos = -1; pos <= document.getContentLength() + 1; ++pos) {
            int count = 0;
            for (std::size_t k = 0; k < starts.size() && starts[k] <= pos; ++k) {
                count += document.getParaRange(static_cast<int>(k)).getLength() > 0 ? 1 : 0;
            }
            ASSERT_EQ(document.getNonemptyParagraphByPosition(pos), count - 1) << pos;
        }
    };
    expectNumbersCounted("as made");
    struct Edit {
        const char* name;
        std::function<void()> apply;
    };
    const Edit edits[] = {
        {"a letter at the end", [&] { document.insertText(document.getContentLength(), L"s"); }},
        {"the empty paragraph filled", [&] { document.insertText(6, L"second"); }},
        {"a paragraph added at the end",
         [&] { document.insertTextWithParStarts(document.getContentLength(), PAR_SIGN, {1}); }},
        {"an empty paragraph split off at the start",
         [&] { document.insertTextWithParStarts(0, PAR_SIGN, {1}); }},
        {"a paragraph emptied in the middle", [&] { document.removeContent(Range(8, 6)); }},
        {"two paragraphs joined", [&] { document.removeContent(Range(7, 1)); }},
        {"a start inserted alone",
         [&] {
             document.insertText(3, PAR_SIGN);
             document.insertParaStarts(3, {1});
         }},
        {"everything removed",
         [&] { document.removeContent(Range(0, document.getContentLength())); }},
    };
    for (const Edit& edit : edits) {
        edit.apply();
        expectNumbersCounted(edit.name);
    }
    // More changes than the document keeps apart before the numbers are asked for again.
    for (int k = 0; k < 40; ++k) {
        document.insertTextWithParStarts(0, k % 3 == 0 ? PAR_SIGN : L"w" + PAR_SIGN,
                                         {k % 3 == 0 ? 1 : 2});
    }
    expectNumbersCounted("many changes unasked");
}

TEST(DocumentWordsTest, FindCases)
{
    struct Case {
        const wchar_t* content;
        const wchar_t* text;
        int mode;
        std::vector<Range> expected;
    };
    const Case cases[] = {
        {L"abc abd", L"a*", 0, {Range(0, 7)}},
        {L"abc abd", L"a*c", 0, {Range(0, 3)}},
        {L"abc", L"ab;b", 0, {Range(0, 2)}},
        {L"abc", L"*", 0, {}},
        {L"ab", L"?", 0, {Range(0, 1), Range(1, 1)}},
        {L"abc", L"ab", WHOLE_WORDS, {}},
        {L"ab.c", L"ab", WHOLE_WORDS, {Range(0, 2)}},
        {L"ABC", L"b", 0, {Range(1, 1)}},
        {L"ABC", L"b", MATCH_CASE, {}},
        {L"a.b", L".", 0, {Range(1, 1)}},
        {L"x;y", L";;y;", 0, {Range(2, 1)}},
        // A pattern that matches the empty text ends instead of repeating forever.
        {L"aXa", L"X*", REGULAR_EXPRESSION, {Range(1, 1)}},
        {L"abc", L"", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.content) + L" / " + c.text);
        EXPECT_EQ(hits(c.content, c.text, c.mode), c.expected);
    }
}

TEST(DocumentWordsTest, PlainTermsAreFoundAsTheirQuotedExpression)
{
    // A plain term is looked for character by character; it must find what the expression
    // engine finds for the same term quoted: with and without case, beyond ASCII and the first
    // plane, repeated letters (leftmost, not overlapping), the expression's special characters
    // and the separators, in the whole text and in a range cutting hits at both ends.
    const std::wstring content = L"Dolor dolor DOLOR. Stra\u00dfe STRASSE \u00c4rger \u00e4rger "
                                 L"\u03a3\u03b1\u03c3 \u03c3\u03b1\u03a3 \U0001D400\U0001D400 "
                                 L"aaaaa a.b a+b (x) [y] a\\b $^| " +
                                 PAR_SIGN + L"x" + TS_STRING + L"y dolor";
    const Document document(content);
    const std::vector<std::wstring> terms = {L"dolor",
                                             L"DOLOR",
                                             L"Stra\u00dfe",
                                             L"strasse",
                                             L"\u00e4rger",
                                             L"\u00c4RGER",
                                             L"\u03a3\u0391\u03a3",
                                             L"\u03c3\u03b1\u03c3",
                                             L"\U0001D400",
                                             L"aa",
                                             L"a.b",
                                             L"a+b",
                                             L"(x)",
                                             L"[y]",
                                             L"a\\b",
                                             L"$^|",
                                             PAR_SIGN,
                                             L"x" + TS_STRING,
                                             L"r d",
                                             L"zzz"};
    const Range ranges[] = {Range(0, static_cast<int>(content.size())), Range(2, 60)};
    // Without case, letters beyond ASCII fold only where the global locale says so.
    const std::locale before = std::locale::global(std::locale::classic());
    std::vector<std::locale> locales = {std::locale::classic()};
    try {
        locales.emplace_back("C.UTF-8");
    } catch (const std::runtime_error&) {
    }
    for (const std::locale& locale : locales) {
        std::locale::global(locale);
        const std::string name = locale.name();
        for (const std::wstring& term : terms) {
            for (const int mode : {0, static_cast<int>(MATCH_CASE)}) {
                for (const Range& range : ranges) {
                    SCOPED_TRACE(term + L" mode " + std::to_wstring(mode) + L" in " +
                                 std::wstring(name.begin(), name.end()) + L" from " +
                                 std::to_wstring(range.getStart()));
                    const auto found = document.find(term, range, mode);
                    const auto quoted =
                        document.find(L"\\Q" + term + L"\\E", range, mode | REGULAR_EXPRESSION);
                    EXPECT_EQ(std::vector<Range>(found.begin(), found.end()),
                              std::vector<Range>(quoted.begin(), quoted.end()));
                }
            }
        }
    }
    std::locale::global(before);
    EXPECT_EQ(hits(L"aaaaa", L"aa"), (std::vector<Range>{Range(0, 2), Range(2, 2)}));
    // Two terms: their hits in order, an overlapping later one dropped.
    EXPECT_EQ(hits(L"dolor dolor", L"lor d;dolor"), (std::vector<Range>{Range(0, 5), Range(6, 5)}));
}

TEST(DocumentWordsTest, WildcardsStopAtSeparators)
{
    EXPECT_EQ(hits(L"ab" + PAR_SIGN + L"cd", L"a*"), std::vector<Range>{Range(0, 2)});
    EXPECT_EQ(hits(L"a" + TS_STRING + L"b", L"?"), (std::vector<Range>{Range(0, 1), Range(2, 1)}));
}

TEST(DocumentWordsTest, MalformedRegularExpressionIsReported)
{
    const Document document(L"abc");
    EXPECT_ANY_THROW(document.find(L"(", REGULAR_EXPRESSION));
    // Every time: the compiled patterns kept for repeated searches never keep a broken one.
    EXPECT_ANY_THROW(document.find(L"(", REGULAR_EXPRESSION));
    EXPECT_EQ(document.find(L"b", REGULAR_EXPRESSION).size(), 1U);
}

TEST(DocumentWordsTest, CharacterTests)
{
    const Document document(L"a ,\n" + PAR_SIGN);
    EXPECT_FALSE(document.isUnicodeWhitespace(0));
    EXPECT_TRUE(document.isUnicodeWhitespace(1));
    EXPECT_TRUE(document.isUnicodeWhitespace(3));
    EXPECT_TRUE(document.isUnicodeWhitespace(4));
    EXPECT_TRUE(document.isUnicodePunctuation(2));
    EXPECT_TRUE(document.isInvisiblePosition(-1));
    EXPECT_TRUE(document.isInvisibleRange(Range(1, 0)));
    EXPECT_FALSE(document.isInvisibleRange(Range(0, 2)));
    EXPECT_TRUE(document.isParSign(4));
    EXPECT_EQ(document.findFirstInRange(L",\n", 0, 5), 2);
    EXPECT_EQ(document.findFirstInRange(L",", 0, 2), -1);
    EXPECT_EQ(document.getRangeBoundedByCharClass(1, {L' '}), Range(0, 1));
    EXPECT_EQ(document.getRangeBoundedByCharClass(9, {L' '}), Range::NULL_RANGE);
}

TEST(DocumentWordsTest, TheFirstOfSomeCharactersIsLookedForInsideTheRangeOnly)
{
    // A comma at 2 and 7, a line feed at 4.
    const Document document(L"ab,c\nde,");
    struct Case {
        int start;
        int length;
        int expected;
    };
    const Case cases[] = {
        {0, 8, 2},  {0, 2, -1}, {0, 3, 2},  {3, 1, -1}, {3, 2, 1},   {5, 3, 2},   {5, 2, -1},
        {5, 20, 2}, {7, 1, 0},  {2, 0, -1}, {8, 1, -1}, {-1, 3, -1}, {4, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "+" << c.length);
        EXPECT_EQ(document.findFirstInRange(L",\n", c.start, c.length), c.expected);
        if (c.start >= 0 && c.length >= 0) {
            EXPECT_EQ(document.findFirstInRange(L",\n", Range(c.start, c.length)), c.expected);
        }
    }
}

TEST(DocumentWordsTest, FixedWidthLinesWrapByCharacters)
{
    // Lines of at most 10 characters: "aaaa bbbb " then "cccc".
    const Document document(L"aaaa bbbb cccc");
    int pos = 12;
    EXPECT_EQ(document.getLineStartForPosOnFixedWidth(pos, 10), 10);
    EXPECT_EQ(pos, 12);
    pos = 6;
    EXPECT_EQ(document.getLineStartForPosOnFixedWidth(pos, 10), 0);

    struct EveryThree : FixedWidthLines {
        int getInnerLineStartForInnerPos(const Document&, const Range&, int& innerPos,
                                         int) const override
        {
            return innerPos - innerPos % 3;
        }
    };
    const ScopedHook lines(&FixedWidthLines::set, std::make_shared<EveryThree>());
    pos = 7;
    EXPECT_EQ(document.getLineStartForPosOnFixedWidth(pos, 10), 6);
}

TEST(DocumentWordsTest, WordStepsOfFarApartPlacesInALongTextDoNotMix)
{
    // A text far longer than the steps keep at once, words of varied length so that places a
    // power of two apart lie in different words; ranges asked at near places and at far ones
    // in turn, forward and back.
    std::wstring content;
    for (int k = 0; content.size() < 300000; ++k) {
        content +=
            std::wstring(static_cast<std::size_t>(1 + k % 7), static_cast<wchar_t>('a' + k % 26));
        content += (k % 11 == 0) ? L", " : L" ";
    }
    const Document document(content);
    DocumentWordSteps steps(document);
    const int length = document.getContentLength();
    for (const int distance : {1 << 16, 1 << 17, 3 * (1 << 16) + 5}) {
        for (int pos = 0; pos + distance < length; pos += 997) {
            for (const int at : {pos, pos + distance, pos + 3, pos + distance + 3}) {
                const Range range(at, 2);
                ASSERT_EQ(steps.getRangeByWords(range, 10), document.getRangeByWords(range, 10))
                    << "at " << at << " distance " << distance;
            }
        }
    }
}

TEST(DocumentWordsTest, WordStepsWidenManyRangesAsTheDocumentDoes)
{
    // The same tricky characters as above, some words and a symbol run holding punctuation
    // (which a punctuation run does not hold), plain ASCII prose with letters beyond it, a
    // timestamp, a soft hyphen and wider spaces inside; every range of one and two characters,
    // widened by none to a dozen words, in a walk that goes forward and back so the kept steps are
    // reused out of order too.
    const std::wstring content =
        L"Er sagte: \u201eJa\u201c,  gut\u00ad! " + TS_STRING +
        L"12\u200d34 \u00a7 \u2029  \U0001D400\U0001D401 x \U0001F600.\U0001F600 well, okay. "
        L"und die Stra\u00dfe \u2029Lorem ipsum 42 do" +
        TS_STRING +
        L"lor caf\u00e9 x\u00ady, a b  c\t"
        L"d 7z";
    const Document document(content);
    // The steps walk a shorter text in between and come back: what they kept of one text must
    // not answer for the other.
    const Document shorter(L"Lorem ipsum, do lor");
    DocumentWordSteps steps(document);
    for (const Document* walked : {&document, &shorter, &document}) {
        steps.setDocument(*walked);
        const int length = walked->getContentLength();
        for (int words : {0, 1, 3, 12}) {
            for (int round = 0; round < 2; ++round) {
                for (int k = 0; k < length; ++k) {
                    const int pos = round == 0 ? k : length - 1 - k;
                    for (int size = 1; size <= 2 && pos + size <= length; ++size) {
                        const Range range(pos, size);
                        ASSERT_EQ(steps.getRangeByWords(range, words),
                                  walked->getRangeByWords(range, words))
                            << "at " << pos << " size " << size << " words " << words;
                    }
                }
            }
        }
    }
}
