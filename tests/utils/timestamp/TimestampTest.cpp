/*
 * Checks Timestamp in both directions: milliseconds rendered to text through a format, and text
 * read back to milliseconds, in the fixed ISO form and in free formats. Many tests walk a table
 * and label the row with SCOPED_TRACE, so a failure names its case. The fixture clears mainPrefs
 * first, so a stamp built without a format takes the default until a test installs a store. The
 * last test chains rendering, the expression derived from a format, and the reader into one round
 * trip.
 */
#include "utils/timestamp/Timestamp.h"
#include "utils/timestamp/TimeUnits.h"

#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>

#include <boost/regex.hpp>

#include <stdexcept>

namespace {

// Runs each test with a main preference store of its own (or none) and puts the global one
// back afterwards.
class TimestampTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = mainPrefs;
        mainPrefs = nullptr;
    }
    // Runs before the fixture's members are destroyed, so the global does not keep pointing at the
    // store that m_prefs frees.
    void TearDown() override { mainPrefs = m_saved; }

    // Installs a store that holds just the format preference. m_prefs owns it and mainPrefs only
    // borrows it, so it lasts until the fixture goes.
    void useFormatPreference(const wxString& format)
    {
        m_prefs = std::make_unique<PreferenceManager>((m_dir / "prefs.pref").string());
        m_prefs->Add(PREFID_TIMESTAMP_FORMAT, format, true);
        mainPrefs = m_prefs.get();
    }

private:
    // Declared before m_prefs and therefore destroyed after it: the directory with the preference
    // file outlives the store that was given its path.
    TempDir m_dir;
    PreferenceManager* m_saved = nullptr;
    std::unique_ptr<PreferenceManager> m_prefs;
};

// Builds a stamp whose text follows `format`. The constructor renders with the configured format,
// so setFormat has to come second to replace that.
Timestamp stampIn(long ms, const wxString& format)
{
    Timestamp stamp(ms);
    stamp.setFormat(format);
    return stamp;
}

}  // namespace

TEST_F(TimestampTest, NullAndConstructedStamps)
{
    EXPECT_EQ(Timestamp(), Timestamp::NULL_TIMESTAMP);
    // The null stamp is marked by -1 and not by 0, because 0 is a real time, as the second half of
    // this test shows.
    EXPECT_EQ(Timestamp::NULL_TIMESTAMP.getMillis(), -1);
    EXPECT_EQ(Timestamp::NULL_TIMESTAMP.getRenderString(), "");
    EXPECT_EQ(Timestamp().getSize(), wxSize(0, 0));

    const Timestamp zero(0);
    EXPECT_NE(zero, Timestamp::NULL_TIMESTAMP);
    EXPECT_EQ(zero.getRenderString(), "#00:00:00#");
    // (-1, -1) is the default size in wxWidgets, meaning not specified, whereas the null stamp
    // asks for no room at all.
    EXPECT_EQ(zero.getSize(), wxSize(-1, -1));
}

TEST_F(TimestampTest, EqualityComparesTimeAndRenderText)
{
    EXPECT_EQ(Timestamp(5000), Timestamp(5000));
    EXPECT_NE(Timestamp(5000), Timestamp(6000));
    // Same time, different brackets: the text takes part in the comparison.
    EXPECT_NE(stampIn(5000, "#HH:MM:SS#"), stampIn(5000, "[HH:MM:SS]"));
    // Different times may render alike; they still differ.
    EXPECT_NE(stampIn(5000, "#HH:MM:SS#"), stampIn(5400, "#HH:MM:SS#"));
}

TEST_F(TimestampTest, MillisToStringReplacesEveryPlaceholder)
{
    struct Case {
        long ms;
        const char* format;
        const char* text;
    };
    const long t = 3723400;  // 1 h 2 min 3.4 s
    // Fractions are cut from the zero-padded milliseconds, not rounded: 39 ms is 039, so mm gives
    // 03. Longest first means that HHH is read as HH and H, 01 and 1, and mmmm as mmm and m, 400
    // and 4. Hours neither wrap at a day nor stop at two digits, so 123 h 4 min gives 123:04:00,
    // and a negative time renders as zero.
    const Case cases[] = {
        {t, "#HH:MM:SS#", "#01:02:03#"},
        {t, "#HH:MM:SS-m#", "#01:02:03-4#"},
        {t, "H:M:S", "1:2:3"},
        {t, "HH:MM:SS.mmm", "01:02:03.400"},
        {t, "SS.mm", "03.40"},
        {t, "f", "10"},
        {t, "HH", "01"},
        {t, "H", "1"},
        {t, "MM", "02"},
        {t, "M", "2"},
        {t, "SS", "03"},
        {t, "S", "3"},
        {t, "mmm", "400"},
        {t, "mm", "40"},
        {t, "m", "4"},
        {t, "[H:MM:SS]", "[1:02:03]"},
        {t, "(HH:MM:SS.mm)", "(01:02:03.40)"},
        {t, "MM:SS", "02:03"},
        {t, "M:SS.m", "2:03.4"},
        {t, "HH:MM:SS,mmm f", "01:02:03,400 10"},
        {t, "HHH", "011"},  // runs are taken longest first
        {t, "mmmm", "4004"},
        {t, "Hour H", "1our 1"},  // letters are placeholders also inside words
        {t, "no letters", "no letters"},
        {t, "", ""},
        {61 * MS_PER_HOUR, "#HH:MM:SS#", "#61:00:00#"},
        {123 * MS_PER_HOUR + 4 * MS_PER_MINUTE, "#HH:MM:SS#", "#123:04:00#"},
        {123 * MS_PER_HOUR, "H", "123"},
        {59 * MS_PER_MINUTE + 59 * MS_PER_SECOND + 999, "HH:MM:SS.mmm", "00:59:59.999"},
        {7 * MS_PER_SECOND + 39, "S.mm f", "7.03 0"},
        {t, "00:00:00,000", "01:02:03,400"},  // the ISO form
        {-1, "00:00:00,000", "00:00:00,000"},
        {-1, "#HH:MM:SS#", "#00:00:00#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ms << " in " << c.format);
        EXPECT_EQ(stampIn(c.ms, c.format).getRenderString(), c.text);
        // The stamp itself is set to another format here, so this passes only if the argument
        // decides and not the stamp's own format.
        EXPECT_EQ(stampIn(c.ms, "x").millisToString(c.format), c.text);
    }
}

TEST_F(TimestampTest, IsoForm)
{
    struct Case {
        long ms;
        const wchar_t* iso;
    };
    // Hours are padded to two digits and grow beyond that: 99:59:59,999 is followed by
    // 100:00:00,000. Negative times are written as zero.
    const Case cases[] = {
        {-1, L"00:00:00,000"},
        {-3723400, L"00:00:00,000"},
        {0, L"00:00:00,000"},
        {3723400, L"01:02:03,400"},
        {61 * MS_PER_HOUR, L"61:00:00,000"},
        {99 * MS_PER_HOUR + 59 * MS_PER_MINUTE + 59 * MS_PER_SECOND + 999, L"99:59:59,999"},
        {100 * MS_PER_HOUR, L"100:00:00,000"},
        {12345 * MS_PER_HOUR + 6 * MS_PER_SECOND + 7, L"12345:00:06,007"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(stampIn(c.ms, "").getIsoString(), c.iso);
        // Starts false, so the check below proves that success is really written to the flag.
        bool ok = false;
        // Negative times were written as zero and cannot come back, hence the lower bound of 0.
        EXPECT_EQ(Timestamp::getIsoStringToMillis(c.iso, &ok), std::max(c.ms, 0L));
        EXPECT_TRUE(ok);
    }
}

TEST_F(TimestampTest, IsoFormSurvivesLargeTimes)
{
    // The values sit around the changes in the number of hour digits. 100 h less 1 ms is
    // 99:59:59,999, and 123456789012 ms is 34293:33:09,012 with five hour digits.
    const long cases[] = {0,
                          1,
                          999,
                          3723400,
                          100 * MS_PER_HOUR,
                          100 * MS_PER_HOUR - 1,
                          1000 * MS_PER_HOUR + 1,
                          123456789012L};
    for (long ms : cases) {
        SCOPED_TRACE(ms);
        EXPECT_EQ(Timestamp::getIsoStringToMillis(stampIn(ms, "").getIsoString()), ms);
    }
}

TEST_F(TimestampTest, MalformedIsoTextReadsAsZeroAndIsReported)
{
    // The rows vary the separators, the digit counts, the signs and the spaces around the text;
    // the reader has to match the whole text strictly and not skip what it does not know.
    const wchar_t* const cases[] = {
        L"",
        L"00:00:00.000",
        L"0a:00:00,000",
        L"00:0 :00,000",
        L"00:00:00,0x0",
        L"1:00:00,000",  // one hour digit
        L"00:00:00,00",
        L" 00:00:00,000",
        L"00:00:00,000 ",
        L"+1:00:00,000",
        L"-01:00:00,000",
        L"0000000000000:00:00,000",  // too many hour digits to be a time
        L"00-00-00,000",
    };
    for (const wchar_t* text : cases) {
        SCOPED_TRACE(testing::Message() << text);
        // Starts true, so the check below proves that the failure is written.
        bool ok = true;
        EXPECT_EQ(Timestamp::getIsoStringToMillis(text, &ok), 0);
        EXPECT_FALSE(ok);
        // The flag is optional. Without it a malformed text cannot be told from a real zero, which
        // the lines after the loop read with the flag set.
        EXPECT_EQ(Timestamp::getIsoStringToMillis(text), 0);
    }
    bool ok = false;
    EXPECT_EQ(Timestamp::getIsoStringToMillis(L"00:00:00,000", &ok), 0);
    EXPECT_TRUE(ok);
}

TEST_F(TimestampTest, PreviewString)
{
    // The sample time is 2 h 34 min 56.7 s. Its single hour digit makes the difference between HH
    // and H visible.
    EXPECT_EQ(Timestamp::getPreviewString("#HH:MM:SS-m#"), "#02:34:56-7#");
    EXPECT_EQ(Timestamp::getPreviewString("#HH:MM:SS#"), "#02:34:56#");
    EXPECT_EQ(Timestamp::getPreviewString("[H:MM:SS.mmm]"), "[2:34:56.700]");
}

TEST_F(TimestampTest, ValidateFormat)
{
    using R = Timestamp::FormatValidationResult;
    struct Case {
        const char* format;
        int code;
        const char* detail;
    };
    // Validation is stricter than rendering: f and HHH render but are refused here. A run of
    // letters has to be one of the supported lengths, up to two for H, M and S and up to three for
    // m. Blank text is EMPTY, while text without letters, such as 12:30, is MISSING_PLACEHOLDER.
    // Only an unsupported token fills the detail.
    const Case cases[] = {
        {"HH:MM:SS", R::VALID, ""},
        {"#HH:MM:SS.mmm#", R::VALID, ""},
        {"#HH:MM:SS-m#", R::VALID, ""},
        {"[H:M:S]", R::VALID, ""},
        {"  SS.mm  ", R::VALID, ""},
        {"m", R::VALID, ""},
        {"HHH:MM", R::UNSUPPORTED_TOKEN, "HHH"},
        {"HH:MMM", R::UNSUPPORTED_TOKEN, "MMM"},
        {"HH:MM:SSS", R::UNSUPPORTED_TOKEN, "SSS"},
        {"HH:MM:SS.mmmm", R::UNSUPPORTED_TOKEN, "mmmm"},
        {"HH h MM", R::UNSUPPORTED_TOKEN, "h"},
        {"HH:MM:SS f", R::UNSUPPORTED_TOKEN, "f"},
        {"x HHH", R::UNSUPPORTED_TOKEN, "x"},  // the first offending token wins
        {"12:30", R::MISSING_PLACEHOLDER, ""},
        {"#:#", R::MISSING_PLACEHOLDER, ""},
        {"   ", R::EMPTY, ""},
        {"", R::EMPTY, ""},
        {"\t\n", R::EMPTY, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const R result = Timestamp::validateFormat(c.format);
        EXPECT_EQ(result.valid, c.code == R::VALID);
        EXPECT_EQ(result.errorCode, c.code);
        EXPECT_EQ(result.detail, c.detail);
    }
}

TEST_F(TimestampTest, ConfiguredFormatFallsBackToDefault)
{
    EXPECT_EQ(Timestamp::getDefaultFormat(), "#HH:MM:SS#");
    EXPECT_EQ(Timestamp::getConfiguredFormat(), "#HH:MM:SS#");  // no store yet

    useFormatPreference("[H:MM:SS]");
    EXPECT_EQ(Timestamp::getConfiguredFormat(), "[H:MM:SS]");
    const Timestamp stamp(3723400);
    EXPECT_EQ(stamp.getRenderString(), "[1:02:03]");
    EXPECT_EQ(stamp.getQ7String(), L"[1:02:03]");

    // The h makes this format invalid, so the stored value is passed over in favour of the
    // default.
    mainPrefs->ChangePref(PREFID_TIMESTAMP_FORMAT, "HH h MM");
    EXPECT_EQ(Timestamp::getConfiguredFormat(), "#HH:MM:SS#");
    EXPECT_EQ(stamp.getRenderString(), "[1:02:03]");  // fixed when built
    // Rendered with the format in force at the call, so it follows the preference while the render
    // string stays.
    EXPECT_EQ(stamp.getQ7String(), L"#01:02:03#");

    mainPrefs->ChangePref(PREFID_TIMESTAMP_FORMAT, "");
    EXPECT_EQ(Timestamp::getConfiguredFormat(), "#HH:MM:SS#");
}

TEST_F(TimestampTest, StringToMillis)
{
    struct Case {
        const wchar_t* text;
        long ms;
    };
    // The reader is not told the format and goes by the count of numbers, their separators and
    // their size. Digits after a different separator count by place: -4 is 400 ms and .45 is 450
    // ms. In the row with hyphens the separators are equal, but 075 is above 59, so it is
    // milliseconds: 60000 + 2000 + 75 = 62075.
    const Case cases[] = {
        {L"#01:02:03-4#", 3723400},
        {L"01:02", 62000},  // two numbers: minutes and seconds
        {L"[01:02:03]", 3723000},
        {L"01:02.5", 62500},     // different separators: minutes, seconds, tenths
        {L"12:34:567", 754567},  // third number above 59: minutes, seconds, milliseconds
        {L"5", 18000000},        // a lone number counts as hours
        {L"01:02:03.400", 3723400},
        {L"01:02:03.45", 3723450},
        {L"(1:2:3)", 3723000},
        {L"01.02.03", 3723000},
        {L"01\u201102\u2011075", 62075},  // non-breaking hyphens
        {L"01:30", 90000},                // read as minutes whatever format wrote it
        {L"#100:00:00#", 360000000},
        {L"", 0},
        {L"##", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text);
        EXPECT_EQ(Timestamp::stringToMillis(c.text), c.ms);
    }
    // A number too large for an int throws instead of wrapping. The largest 32-bit value still
    // passes as hours, and its product, about 7.7e15 ms, needs 64 bits.
    EXPECT_THROW(Timestamp::stringToMillis(L"#99999999999#"), std::out_of_range);
    EXPECT_EQ(Timestamp::stringToMillis(L"2147483647"), 2147483647L * MS_PER_HOUR);
}

TEST_F(TimestampTest, TimeFormatToRegexStr)
{
    struct Case {
        const wchar_t* format;
        const wchar_t* regex;
    };
    // Doubled letters demand exactly two digits and single H, M or S take one or two; only MM and
    // SS limit the value to 59. The expressions are compared as text, so an equivalent but
    // differently written one fails as well.
    const Case cases[] = {
        {L"(H:MM)", L"\\([0-9]{1,2}:[0-5][0-9]\\)"},
        {L"#HH:MM:SS-m#", L"#[0-9]{2}:[0-5][0-9]:[0-5][0-9]\\-[0-9]{1,3}#"},
        {L"[HH:MM:SS.mmm]", L"\\[[0-9]{2}:[0-5][0-9]:[0-5][0-9]\\.[0-9]{3}\\]"},
        {L"M:S,mm", L"[0-9]{1,2}:[0-9]{1,2},[0-9]{2}"},
        {L"{H}|^$*+?", L"\\{[0-9]{1,2}\\}\\|\\^\\$\\*\\+\\?"},
        {L"\\H", L"\\[0-9]{1,2}"},  // the backslash itself is not escaped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format);
        EXPECT_EQ(Timestamp::timeFormatToRegexStr(c.format), c.regex);
    }
}

// What the conversion of typed timestamps does: render, find with the format's expression,
// read back.
TEST_F(TimestampTest, RoundTripThroughTextAndExpression)
{
    struct Case {
        const char* format;
        long precision;  // the format keeps the time down to this many milliseconds
        long maxMs;      // formats without hours hold times below this only
    };
    // The bound of 100 h comes from the expressions, in which HH and H match two hour digits at
    // most. Formats without hours drop them when rendering, so their times must stay below one
    // hour.
    const Case cases[] = {
        {"#HH:MM:SS#", MS_PER_SECOND, 100 * MS_PER_HOUR},
        {"#HH:MM:SS-m#", 100, 100 * MS_PER_HOUR},
        {"HH:MM:SS.mmm", 1, 100 * MS_PER_HOUR},
        {"[H:MM:SS]", MS_PER_SECOND, 100 * MS_PER_HOUR},
        {"(HH:MM:SS.mm)", 10, 100 * MS_PER_HOUR},
        {"H:M:S", MS_PER_SECOND, 100 * MS_PER_HOUR},
        {"HH.MM.SS", MS_PER_SECOND, 100 * MS_PER_HOUR},
        {"#HH:MM:SS,mmm#", 1, 100 * MS_PER_HOUR},
        {"MM:SS", MS_PER_SECOND, MS_PER_HOUR},
        {"M:SS.m", 100, MS_PER_HOUR},
        {"[MM:SS.mmm]", 1, MS_PER_HOUR},
    };
    const long times[] = {0,
                          999,
                          7 * MS_PER_SECOND + 89,
                          59 * MS_PER_MINUTE + 59 * MS_PER_SECOND + 999,
                          3723456,
                          10 * MS_PER_HOUR + 5 * MS_PER_MINUTE,
                          99 * MS_PER_HOUR + 123};
    for (const Case& c : cases) {
        const boost::wregex regex(
            Timestamp::timeFormatToRegexStr(wxString(c.format).ToStdWstring()),
            boost::regex::perl | boost::regex::icase);
        for (long ms : times) {
            if (ms >= c.maxMs) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << c.format << " " << ms);
            // The words around the stamp make the search cut it out exactly. The match keeps
            // iterators into this string, so it must be a named variable that outlives the match.
            const std::wstring text = L"Interviewer: Ja. " +
                                      stampIn(ms, c.format).getRenderString().ToStdWstring() +
                                      L" Und dann?";
            boost::wsmatch match;
            ASSERT_TRUE(boost::regex_search(text, match, regex));
            // Integer division cuts the time to what the format can hold: 7089 ms becomes 7000 at
            // a precision of 100 and 7080 at 10.
            EXPECT_EQ(Timestamp::stringToMillis(match.str()), ms / c.precision * c.precision);
        }
    }
}
