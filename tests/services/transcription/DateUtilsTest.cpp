#include "services/transcription/DateUtils.h"

#include <gtest/gtest.h>

TEST(DateUtilsTest, FormatTimeIn12And24HourForm)
{
    struct Case {
        const char* iso;
        const char* language;
        const char* expected;
    };
    const Case cases[] = {
        {"2024-05-06T14:05:09Z", "de", "14:05:09"},
        {"2024-05-06T14:05:09Z", "en", "2:05:09 PM"},
        {"2024-05-06 00:30:00", "en", "12:30:00 AM"},
        {"2024-05-06T00:30:00", "de", "00:30:00"},
        {"2024-05-06T12:00:00", "en", "12:00:00 PM"},
        {"2024-05-06T11:59:59", "en", "11:59:59 AM"},
        {"2024-05-06T09:07:03.250+02:00", "fr", "9:07:03 AM"},
        {"2024-05-06T23:59", "de", "23:59:00"},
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
}
