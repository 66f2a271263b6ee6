/*
 * Checks how ISO date-time strings and durations are turned into text and minutes for display.
 * Formatting answers unusable input with an empty string, while parsing and the minute difference
 * answer with an empty optional.
 */
#include "services/transcription/DateUtils.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

TEST(DateUtilsTest, FormatTimeIn12And24HourForm)
{
    struct Case {
        const char* iso;
        const char* language;
        const char* expected;
    };
    // Only the exact code "de" gives the 24-hour form; "DE" and "fr" get the 12-hour one, where
    // 00:30 becomes 12:30 AM. Fractions and offsets are cut off without converting the time, and
    // missing seconds become 00.
    const Case cases[] = {
        {"2024-03-05T14:07:09", "de", "14:07:09"},
        {"2024-03-05T14:07:09", "en", "02:07:09 PM"},
        {"2024-05-06T14:05:09Z", "de", "14:05:09"},
        {"2024-05-06 00:30:00", "en", "12:30:00 AM"},
        {"2024-05-06T00:30:00", "de", "00:30:00"},
        {"2024-05-06T12:00:00", "en", "12:00:00 PM"},
        {"2024-05-06T11:59:59", "en", "11:59:59 AM"},
        {"2024-05-06T09:07:03.250+02:00", "fr", "09:07:03 AM"},
        {"2024-05-06T23:59", "de", "23:59:00"},
        {"2024-05-06T14:07:09", "DE", "02:07:09 PM"},
        {"", "de", ""},
        {"2024-05-06", "en", ""},
        {"2024-05-06T25:00:00", "en", ""},
        {"2024-05-06Tnoon", "en", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.iso) + " " + c.language);
        EXPECT_EQ(DateUtils::formatTime(c.iso, c.language), c.expected);
    }
}

TEST(DateUtilsTest, FormatDateByLanguage)
{
    EXPECT_EQ(DateUtils::formatDate("2024-03-05T14:07:09", "de"), "05.03.2024");
    EXPECT_EQ(DateUtils::formatDate("2024-03-05T14:07:09", "en"), "03/05/2024");
    EXPECT_EQ(DateUtils::formatDate("2024-03-05T14:07:09", "DE"), "03/05/2024");
    EXPECT_EQ(DateUtils::formatDate("no date", "de"), "");
    // February has no 30th, so the day is checked against the calendar.
    EXPECT_EQ(DateUtils::formatDate("2024-02-30T10:00:00", "de"), "");
}

TEST(DateUtilsTest, ToDateTimeAndMinutesUntil)
{
    using boost::posix_time::seconds;
    const auto start = DateUtils::toDateTime("2024-03-05T14:07:09");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->time_of_day(), boost::posix_time::time_duration(14, 7, 9));
    EXPECT_FALSE(DateUtils::toDateTime("no date"));
    // Stricter than formatTime, which accepts a space instead of the T.
    EXPECT_FALSE(DateUtils::toDateTime("2024-03-05 14:07:09"));
    EXPECT_FALSE(DateUtils::toDateTime("2024-13-05T14:07:09"));

    // Whole minutes only: 119 seconds count as 1. Zero is a valid result, unlike an end before the
    // start.
    EXPECT_EQ(DateUtils::minutesUntil(*start, *start + seconds(119)), 1);
    EXPECT_EQ(DateUtils::minutesUntil(*start, *start), 0);
    EXPECT_FALSE(DateUtils::minutesUntil(*start, *start - seconds(1)));
    EXPECT_FALSE(DateUtils::minutesUntil(*start, boost::posix_time::ptime()));
}

TEST(DateUtilsTest, DurationsForTheUser)
{
    const std::pair<int, const wchar_t*> texts[] = {
        {0, L"0m"}, {45, L"45m"}, {60, L"1h 0m"}, {65, L"1h 5m"}, {-1, L"n/a"}};
    for (const auto& [minutes, text] : texts) {
        EXPECT_EQ(DateUtils::minutesToHourAndMinutes(minutes), text) << minutes;
    }
    // A minute counts once begun, so 61 seconds give 2; negative input gives 0.
    const std::pair<int, int> started[] = {{0, 0}, {59, 1}, {60, 1}, {61, 2}, {-30, 0}};
    for (const auto& [secs, minutes] : started) {
        EXPECT_EQ(DateUtils::secondsToMinutesStarted(secs), minutes) << secs;
    }
}
