/*
 * Checks the two static formatters behind the bookings table, one for the booking date and one for
 * the signed amount in minutes. Both are called directly with table-driven values, so no window or
 * service is needed.
 */
#include "gui/accountprefs/BookingsPreferencePanel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DateCase {
    std::string input;
    wxString expected;
};

class BookingDateTest : public testing::TestWithParam<DateCase> {};

TEST_P(BookingDateTest, ShowsTheWrittenTimeWithoutSeconds)
{
    EXPECT_EQ(BookingsPreferencePanel::formatBookingDate(GetParam().input), GetParam().expected);
}

// The time is shown as written: 22:30 with offset +02:00 stays 22:30. Text that is no valid date,
// such as one with month 13, comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Dates, BookingDateTest,
                         testing::Values(DateCase{"2026-03-07T09:05:59", "07.03.2026 09:05"},
                                         DateCase{"2026-03-07T23:45:00Z", "07.03.2026 23:45"},
                                         DateCase{"2026-12-31T22:30:15.123+02:00",
                                                  "31.12.2026 22:30"},
                                         DateCase{"", ""}, DateCase{"yesterday", "yesterday"},
                                         DateCase{"2026-13-07T09:05:00", "2026-13-07T09:05:00"}));

struct AmountCase {
    int minutes;
    wxString expected;
};

class BookingAmountTest : public testing::TestWithParam<AmountCase> {};

TEST_P(BookingAmountTest, ShowsSignHoursAndMinutes)
{
    EXPECT_EQ(BookingsPreferencePanel::formatAmount(GetParam().minutes), GetParam().expected);
}

// The sign is split off before the division: -90 gives 1h 30m after a minus. The smallest int has
// no positive counterpart in int, so its magnitude needs a wider or unsigned type: 2147483648 =
// 35791394 * 60 + 8.
INSTANTIATE_TEST_SUITE_P(Amounts, BookingAmountTest,
                         testing::Values(AmountCase{-90, "- 1h 30m"}, AmountCase{59, "+ 0h 59m"},
                                         AmountCase{60, "+ 1h 0m"}, AmountCase{0, "+ 0h 0m"},
                                         AmountCase{-5, "- 0h 5m"},
                                         AmountCase{-2147483647 - 1, "- 35791394h 8m"}));

}  // namespace
