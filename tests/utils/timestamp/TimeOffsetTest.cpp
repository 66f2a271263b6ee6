/*
 * Tests the two directions between a signed offset in milliseconds and its text. toString writes
 * one strict form, while parse also accepts what a person may type and reports success in a flag
 * beside the value. The last test joins both and requires that each value survives the way to text
 * and back.
 */
#include "utils/timestamp/TimeOffset.h"
#include "utils/timestamp/TimeUnits.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <limits>

namespace {

}  // namespace

TEST(TimeOffsetTest, ToString)
{
    struct Case {
        long ms;
        const char* text;
    };
    // The sign is always written, with a plus for 0. Hours take at least two digits and grow as
    // needed. 3723004 is 3600000 + 120000 + 3000 + 4, hence 01:02:03.004.
    const Case cases[] = {
        {0, "+00:00:00.000"},
        {-3723004, "-01:02:03.004"},
        {3723400, "+01:02:03.400"},
        {100 * MS_PER_HOUR, "+100:00:00.000"},
        {-1, "-00:00:00.001"},
        {59 * MS_PER_MINUTE + 59 * MS_PER_SECOND + 999, "+00:59:59.999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(TimeOffset::toString(c.ms), c.text);
    }
}

TEST(TimeOffsetTest, ParseAcceptsEditedOffsets)
{
    struct Case {
        const char* text;
        long ms;
    };
    // Blanks around the text, a missing sign, single digits and a decimal comma are accepted. The
    // fraction is read as a decimal part and not as a count of milliseconds: .1 is 100 and .12 is
    // 120. Hours have no limit of 59 or 24.
    const Case cases[] = {
        {" -01:02:03,5 ", -(MS_PER_HOUR + 2 * MS_PER_MINUTE + 3500)},
        {"1:2:3", 3723000},
        {"+00:00:00.000", 0},
        {"-00:00:00", 0},
        {"00:00:01.1", 1100},
        {"00:00:01.12", 1120},
        {"00:00:01.123", 1123},
        {"100:00:00", 100 * MS_PER_HOUR},
        {"\t+02:30:00\n", 2 * MS_PER_HOUR + 30 * MS_PER_MINUTE},
        {"00:59:59.999", 59 * MS_PER_MINUTE + 59 * MS_PER_SECOND + 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto [ms, valid] = TimeOffset::parse(c.text);
        EXPECT_TRUE(valid);
        EXPECT_EQ(ms, c.ms);
    }
}

TEST(TimeOffsetTest, ParseRejectsInvalidTextWithZero)
{
    // The value must be 0 in each of these cases, even where the first fields could be read, so no
    // partial result gets out. 0 is also a valid offset, which is why callers need the flag.
    const char* const cases[] = {
        "",
        "   ",
        "00:00:01.",                   // empty fraction
        "00:00:01.1234",               // four fraction digits
        "00:60:00",                    // minutes above 59
        "00:00:60",                    // seconds above 59
        "01:02",                       // two parts
        "01:02:03:04",                 // four parts
        "+-01:00:00",                  // two signs
        "--01:00:00",                  // two signs
        "01:+02:03",                   // a sign inside
        "01:-0:03",                    // a sign inside
        "a1:02:03",                    // not a digit
        "01:02:0x",                    // not a digit
        "01::03",                      // empty field
        "01:02:03.4.5",                // two fractions
        "01\\:02:03",                  // an escaped colon joins the fields
        "1 :02:03",                    // a blank inside
        "99999999999999999999:00:00",  // does not fit
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const auto [ms, valid] = TimeOffset::parse(text);
        EXPECT_FALSE(valid);
        EXPECT_EQ(ms, 0);
    }
}

TEST(TimeOffsetTest, ToStringParsesBack)
{
    // The lowest long has no positive counterpart, so neither direction may simply negate it. The
    // twelve-digit value needs a long of 64 bits, as the braces refuse a constant that does not
    // fit.
    const long cases[] = {0,
                          1,
                          -1,
                          999,
                          -3723004,
                          100 * MS_PER_HOUR + 1,
                          -123456789012,
                          std::numeric_limits<long>::max(),
                          std::numeric_limits<long>::min()};
    for (long ms : cases) {
        SCOPED_TRACE(ms);
        const wxString text = TimeOffset::toString(ms);
        const auto [back, valid] = TimeOffset::parse(text);
        EXPECT_TRUE(valid) << text;
        EXPECT_EQ(back, ms) << text;
    }
}
