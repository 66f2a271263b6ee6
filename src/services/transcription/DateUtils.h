#pragma once

#include <optional>
#include <string>

#include <boost/date_time/posix_time/ptime.hpp>

/// Formatting of the date-times and durations the transcription service sends. No helper
/// throws: a text that is no date-time gives the empty text or nothing.
class DateUtils {
public:
    DateUtils() = delete;

    /// The time of day of an ISO 8601 date-time ("2024-05-06T14:05:09Z"; a "T" or a blank
    /// separates date and time; a fraction and a zone suffix are ignored) as hours, minutes and
    /// seconds with two digits each, joined by ":". For the language "de" on the 24-hour clock
    /// ("14:05:09"); otherwise on the 12-hour clock, 0 and 12 shown as 12, followed by " AM" or
    /// " PM" (PM from 12:00:00 on: "02:05:09 PM"). A text without a valid time gives "".
    static std::string formatTime(const std::string& isoDateTime, const std::string& language);
    /// The date of an ISO 8601 date-time: "05.03.2024" for the language "de", otherwise
    /// "03/05/2024". A text that does not begin with a valid date gives the empty text.
    static std::string formatDate(const std::string& isoDateTime, const std::string& language);
    /// The point in time of an ISO 8601 date-time with "T" between date and time; nothing for
    /// a text that is no date-time.
    static std::optional<boost::posix_time::ptime> toDateTime(const std::string& isoDateTime);
    /// Whole minutes from `start` to `end`, rounded toward zero; nothing when `end` lies before
    /// `start` or either is not a date-time.
    static std::optional<int> minutesUntil(const boost::posix_time::ptime& start,
                                           const boost::posix_time::ptime& end);
    /// "n/a" below 0, "45m" below 60, "1h 5m" from 60 on.
    static std::wstring minutesToHourAndMinutes(int minutes);
    /// Every started minute counts: 0 -> 0, 59 -> 1, 60 -> 1, 61 -> 2; negative -> 0.
    static int secondsToMinutesStarted(int seconds);
};
