/*
 * Tests the search for the time stamp format that a transcript uses. readCandidate judges one
 * position and gives a format, a score and a length; detect walks through the text, adds up the
 * scores by format and may stop early; bestResult picks the winner from the sums. The tests follow
 * these steps from single candidates to whole transcripts, so a changed score in the first table
 * also shifts the sums expected further down.
 */
#include "utils/timestamp/TimestampFormatDetector.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Detector = TimestampFormatDetector;

// The parts of a result that the tables compare. The offset is left out, as it depends on the
// text, and has checks of its own.
struct Expected {
    bool found;
    const wchar_t* format;
    int count;
    int score;
    bool early;
};

::testing::AssertionResult isResult(const Detector::Result& r, const Expected& e)
{
    if (r.found == e.found && r.format == e.format && r.count == e.count && r.score == e.score &&
        r.early == e.early) {
        return ::testing::AssertionSuccess();
    }
    // Narrowed for the failure message only; the comparison above uses the wide text.
    std::string format(r.format.begin(), r.format.end());
    return ::testing::AssertionFailure()
           << "got found=" << r.found << " format=" << format << " count=" << r.count
           << " score=" << r.score << " early=" << r.early << " offset=" << r.offset;
}

}  // namespace

TEST(TimestampFormatDetectorTest, ReadCandidate)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* format;  // nullptr: no candidate
        int score;
        bool trusted;
        size_t length;
    };
    // Three numbers with colons score 18 and a fraction adds 2. With dots or hyphens they score
    // only 2, because dates and version numbers look the same. Two bare numbers score 1, but a
    // wrapper lifts (5:07) to 15. The length covers all that was consumed, wrappers and a trailing
    // separator included, even where the format leaves them out: (24.12.19) has length 10 and the
    // format HH.MM.SS.
    const Case cases[] = {
        {L"#00:00:05#", L"#HH:MM:SS#", 41, true, 10},
        {L"[00:01:02]", L"[HH:MM:SS]", 21, true, 10},
        {L"12:30:45", L"HH:MM:SS", 18, true, 8},
        {L"13.30.45", L"HH.MM.SS", 2, true, 8},
        {L"5:07", L"M:SS", 1, false, 4},
        {L"(5:07)", L"(M:SS)", 15, true, 6},
        {L"(5.07)", L"(M.SS)", 12, true, 6},
        {L"/12/30/", L"/MM/SS/", 12, true, 7},
        {L"24.12.19", L"HH.MM.SS", 1, false, 8},     // a date
        {L"12.24.19", L"HH.MM.SS", 1, false, 8},     // a date, month first
        {L"24.13.19", L"HH.MM.SS", 2, true, 8},      // no month: a time
        {L"(24.12.19)", L"HH.MM.SS", 1, false, 10},  // a wrapped date keeps no wrapper
        {L"01:02:03.456", L"HH:MM:SS.mmm", 20, true, 12},
        {L"01:02:03,4", L"HH:MM:SS,m", 20, true, 10},
        {L"1-2-3-4", L"H-M-S-m", 3, true, 7},
        {L"01\u201102\u201103", L"HH\u2011MM\u2011SS", 2, true, 8},
        {L"12:34:567", L"MM:SS:mmm", 18, true, 9},
        {L"12:30.", L"MM:SS", 1, false, 6},  // the separator is consumed
        {L"12:30 Uhr", L"MM:SS", 1, false, 5},
        {L"1234:56", nullptr, 0, false, 0},  // four digits
        {L"12:75", nullptr, 0, false, 0},    // seconds above 59
        {L"12:30x", nullptr, 0, false, 0},   // no boundary after
        {L"12:30_", nullptr, 0, false, 0},
        {L"12:30:45:12", L"HH:MM:SS", 18, true, 8},  // ':' is no fraction separator
        {L"12:30.45", nullptr, 0, false, 0},         // different separators
        {L"12:60:00", nullptr, 0, false, 0},
        {L"#12:30", nullptr, 0, false, 0},  // unclosed wrapper
        {L"(12)", nullptr, 0, false, 0},    // one number
        {L"12", nullptr, 0, false, 0},
        {L"x", nullptr, 0, false, 0},
    };
    const Detector detector;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text);
        const std::wstring text = c.text;
        // The first iterator is the start of the text, the second the position to read at. Both
        // are needed because the character before the position decides whether a number may begin
        // there.
        const auto candidate = detector.readCandidate(text.begin(), text.begin(), text.end());
        if (c.format == nullptr) {
            EXPECT_FALSE(candidate.has_value());
            continue;
        }
        // Must be an ASSERT, as the lines below read the optional's value. A failure ends the
        // whole test, not just this case.
        ASSERT_TRUE(candidate.has_value());
        EXPECT_EQ(candidate->format, c.format);
        EXPECT_EQ(candidate->score, c.score);
        EXPECT_EQ(candidate->trusted, c.trusted);
        EXPECT_EQ(candidate->length, c.length);
        EXPECT_EQ(candidate->source, text.substr(0, c.length));
    }

    // No boundary before the position.
    const std::wstring glued = L"a12:30";
    // The position is after the a, which is no boundary, so 12:30 is refused here although it is
    // read at the start of a text.
    EXPECT_FALSE(detector.readCandidate(glued.begin(), glued.begin() + 1, glued.end()));
    const std::wstring spaced = L"a 12:30";
    EXPECT_TRUE(detector.readCandidate(spaced.begin(), spaced.begin() + 2, spaced.end()));
}

TEST(TimestampFormatDetectorTest, DetectsFormats)
{
    struct Case {
        const char* name;
        std::wstring text;
        Expected expected;
    };
    // Twelve stamps in rising order, from 00:01:01 to 00:01:12. That is two more than are needed
    // to decide, so the expected count of 10 shows that the search stopped.
    std::wstring tenBrackets;
    for (int i = 1; i <= 12; ++i) {
        tenBrackets +=
            L"Satz [00:01:" + std::wstring(i < 10 ? L"0" : L"") + std::to_wstring(i) + L"] ";
    }
    // The first stamp of a format counts its plain score, and a later one gets 2 more if it
    // follows in time or 2 less if it goes back. So (5:07) and (6:10) give 15 + 17 = 32, and the
    // step back to 00:01:00 gives 21 - 4 = 17. A single 12:30:45 with 18 is enough for a result, a
    // single (5:07) with 15 is not.
    const Case cases[] = {
        {"three default stamps decide early",
         L"Ja #00:00:05# gut #00:00:10# und #00:00:20# weiter #00:00:30#",
         {true, L"#HH:MM:SS#", 3, 41 + 43 + 43, true}},
        {"ten bracketed stamps decide early",
         tenBrackets,
         {true, L"[HH:MM:SS]", 10, 21 + 9 * 23, true}},
        {"one time of day, found at the end",
         L"Wir trafen uns um 12:30:45 im Büro.",
         {true, L"HH:MM:SS", 1, 18, false}},
        {"a short stamp alone is too weak", L"Dann 5:07 und Schluss", {false, L"", 0, 0, false}},
        {"a wrapped short stamp alone is too weak",
         L"Dann (5:07) und Schluss",
         {false, L"", 0, 0, false}},
        {"two wrapped short stamps in order",
         L"Dann (5:07) und (6:10) Schluss",
         {true, L"(M:SS)", 2, 32, false}},
        {"out of order costs four",
         L"[00:05:00] a [00:01:00] b [00:06:00]",
         {true, L"[HH:MM:SS]", 3, 21 + 17 + 23, false}},
        {"dates are not times",
         L"Am 24.12.19 und am 12.03.20 und am 01.02.21",
         {false, L"", 0, 0, false}},
        {"empty", L"", {false, L"", 0, 0, false}},
        {"no digits", L"Nur Worte hier.", {false, L"", 0, 0, false}},
    };
    const Detector detector;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(isResult(detector.detect(c.text), c.expected));
    }
}

TEST(TimestampFormatDetectorTest, EarlyDecisionStopsAfterTheDecidingStamp)
{
    const std::wstring text = L"Ja #00:00:05# gut #00:00:10# und #00:00:20# weiter #00:00:30#";
    const Detector::Result result = Detector().detect(text);
    EXPECT_TRUE(result.early);
    // The offset is the position just behind the third stamp, which is ten characters long: 33 +
    // 10 = 43. The fourth stamp is not read any more.
    EXPECT_EQ(result.offset, text.find(L"#00:00:20#") + 10);

    const Detector::Result empty = Detector().detect(L"");
    EXPECT_FALSE(empty.found);
    EXPECT_EQ(empty.offset, 0u);
    EXPECT_FALSE(empty.early);
}

TEST(TimestampFormatDetectorTest, RealisticTranscripts)
{
    struct Case {
        const char* name;
        std::wstring text;
        bool found;
        std::wstring format;
    };
    // Each text mixes its stamps with distractions such as a year, a date, a time of day or a
    // price. The stamps win by repetition: a lone 12:30:45 scores 18, but two wrapped short stamps
    // in order already reach more. Where nothing stands out, no format may be reported.
    const Case cases[] = {
        {"interview with default stamps",
         L"I: Wie war der erste Tag? #00:00:12#\n"
         L"B: Aufregend, ehrlich gesagt. Um 8.15 Uhr ging es los. #00:00:19#\n"
         L"I: Und dann? #00:01:02#\n"
         L"B: Dann kam der Chef. #00:01:30#\n",
         true, L"#HH:MM:SS#"},
        {"stamps with tenths in brackets",
         L"[00:00:03.2] Interviewer: Erzählen Sie.\n"
         L"[00:00:09.8] Befragte: Gern. Ich bin 1982 geboren.\n"
         L"[00:01:15.0] Interviewer: Und Ihre Eltern?\n",
         true, L"[HH:MM:SS.m]"},
        {"subtitle timings",
         L"1\n00:00:01,000 --> 00:00:04,000\nHallo.\n\n2\n00:00:05,500 --> 00:00:07,250\nJa.\n",
         true, L"HH:MM:SS,mmm"},
        {"short stamps in parentheses beat a date and a time of day",
         L"Am 24.12.19 um 12:30:45 begann das Gespräch. (01:23) A: Ja. (02:05) B: Nein. "
         L"(03:40) A: Gut.",
         true, L"(MM:SS)"},
        {"speaker turns with hours and a dash",
         L"0:00:05 - Sprecher 1: Hallo\n0:00:09 - Sprecher 2: Guten Tag\n"
         L"0:01:12 - Sprecher 1: Wie geht es?\n",
         true, L"H:MM:SS"},
        {"times of day and dates only (ambiguous)",
         L"Wir trafen uns am 03.04.21 um 14:30 Uhr und dann wieder um 16:45 Uhr.", false, L""},
        {"prices and versions", L"Es kostete 12.50 Euro, Version 3.2.1 lief nicht.", false, L""},
    };
    const Detector detector;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Detector::Result result = detector.detect(c.text);
        EXPECT_EQ(result.found, c.found);
        EXPECT_EQ(result.format, c.format);
    }
}

TEST(TimestampFormatDetectorTest, MixedFormatsGoToTheStrongest)
{
    // Two default stamps (41 + 43) against four bracketed ones (21 + 3 * 23).
    const std::wstring text = L"#00:00:01# [00:00:02] [00:00:03] #00:00:04# [00:00:05] [00:00:06]";
    const Detector::Result result = Detector().detect(text);
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.format, L"[HH:MM:SS]");
    EXPECT_EQ(result.score, 90);
    // The default format decides early at three stamps and others at ten. Neither is reached here,
    // so the whole text is read and the sums decide, 90 against 84.
    EXPECT_FALSE(result.early);
}

TEST(TimestampFormatDetectorTest, ScanLimitAndOptions)
{
    const std::wstring text = L"Vorwort ohne Zeiten. 12:30:45 #00:00:01#";
    Detector::Options options;
    // The window ends inside the first words, before both stamps. With nothing found, the offset
    // is the end of the window.
    options.scanLimit = 10;
    const Detector::Result limited = Detector(options).detect(text);
    EXPECT_FALSE(limited.found);
    EXPECT_EQ(limited.offset, 10u);

    // A stamp cut by the window's end is no candidate.
    options.scanLimit = text.find(L"12:30:45") + 6;
    // The window of 27 characters ends after "12:30:". The full stamp would have been enough for a
    // result, but what is left of it is not.
    EXPECT_FALSE(Detector(options).detect(text).found);

    // The preferred format is an option, and its bonus moves with it: the bracketed stamp now
    // scores 41, as #HH:MM:SS# does by default, and a count of 1 lets it decide at once.
    Detector::Options preferBrackets;
    preferBrackets.preferredFormat = L"[H:MM:SS]";
    preferBrackets.preferredCount = 1;
    const Detector::Result preferred = Detector(preferBrackets).detect(L"[0:00:07] x");
    EXPECT_TRUE(isResult(preferred, {true, L"[H:MM:SS]", 1, 41, true}));
}

TEST(TimestampFormatDetectorTest, BestResultBreaksTies)
{
    const Detector detector;
    Detector::StatsMap stats;
    // The first number is the count of candidates, the second their summed score.
    stats[L"[HH:MM:SS]"] = {2, 30, -1};
    stats[L"#HH:MM:SS#"] = {3, 30, -1};
    stats[L"(MM:SS)"] = {3, 30, -1};
    // Equal score: more candidates win; a full tie goes to the format that sorts first.
    EXPECT_EQ(detector.bestResult(stats, 7, false).format, L"#HH:MM:SS#");
    // The score comes before the count: one candidate with 31 beats three with 30.
    stats[L"HH:MM:SS"] = {1, 31, -1};
    EXPECT_EQ(detector.bestResult(stats, 7, false).format, L"HH:MM:SS");

    Detector::StatsMap weak;
    // One point below the 18 that a result needs. Many weak candidates do not make up for a low
    // sum.
    weak[L"MM:SS"] = {17, 17, -1};
    const Detector::Result none = detector.bestResult(weak, 5, true);
    // The early flag and the offset are passed through from the caller even when no format is
    // found.
    EXPECT_TRUE(isResult(none, {false, L"", 0, 0, true}));
    EXPECT_EQ(none.offset, 5u);
}

TEST(TimestampFormatDetectorTest, SmallHelpers)
{
    // Day first or month first is enough, as long as one of the first two numbers can be a month
    // and the other a day. 24.13 fits neither way. Colons rule a date out, and so does a year of
    // more than two digits.
    EXPECT_TRUE(Detector::isProbableShortDate({24, 12, 19}, {L'.', L'.'}));
    EXPECT_TRUE(Detector::isProbableShortDate({12, 24, 19}, {L'/', L'/'}));
    EXPECT_FALSE(Detector::isProbableShortDate({24, 13, 19}, {L'.', L'.'}));
    EXPECT_FALSE(Detector::isProbableShortDate({24, 12, 19}, {L':', L':'}));
    EXPECT_FALSE(Detector::isProbableShortDate({24, 12, 100}, {L'.', L'.'}));
    EXPECT_FALSE(Detector::isProbableShortDate({0, 12, 19}, {L'.', L'.'}));
    EXPECT_FALSE(Detector::isProbableShortDate({24, 12}, {L'.'}));

    EXPECT_EQ(Detector::numberTokenFor(5, 1, L'H'), L"H");
    EXPECT_EQ(Detector::numberTokenFor(5, 2, L'H'), L"HH");
    // Hours, minutes and seconds stop at two letters however many digits were read, while the
    // fraction has one letter for each digit.
    EXPECT_EQ(Detector::numberTokenFor(123, 3, L'H'), L"HH");
    EXPECT_EQ(Detector::numberTokenFor(5, 1, L'm'), L"m");
    EXPECT_EQ(Detector::numberTokenFor(5, 3, L'm'), L"mmm");
    EXPECT_EQ(Detector::closingWrapperFor(L'['), L']');
    EXPECT_EQ(Detector::closingWrapperFor(L'('), L')');
    EXPECT_EQ(Detector::closingWrapperFor(L'#'), L'#');
    EXPECT_EQ(Detector::closingWrapperFor(L'/'), L'/');
    // Only ASCII digits count, although Unicode has others.
    EXPECT_FALSE(Detector::isDigit(L'\u0663'));  // ARABIC-INDIC DIGIT THREE
    EXPECT_TRUE(Detector::isBoundary(L' '));
    // An underscore belongs to a word, which is why "12:30_" is no candidate.
    EXPECT_FALSE(Detector::isBoundary(L'_'));
    // Leading zeros do not switch to octal, which would give 34. Stamps such as 00:08:09 depend on
    // this.
    EXPECT_EQ(Detector::toLong(L"0042"), 42);
}
