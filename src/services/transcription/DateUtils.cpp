/*
 * Parses ISO 8601 text by fixed character positions and formats the parts, and turns durations
 * into short labels. Two internal readers check the date and the time half; the public functions
 * cut the text at the separator, hand each half over and return an empty result once a reader
 * refuses it.
 */
#include "services/transcription/DateUtils.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <cstdio>
#include <exception>

namespace {

// The length test comes first, so both characters lie inside the text when they are read. On
// failure `value` keeps its old content.
bool twoDigits(const std::string& text, std::size_t at, int& value)
{
    if (at + 2 > text.size() || text[at] < '0' || text[at] > '9' || text[at + 1] < '0' ||
        text[at + 1] > '9') {
        return false;
    }
    value = (text[at] - '0') * 10 + (text[at + 1] - '0');
    return true;
}

/// Reads "HH:MM" or "HH:MM:SS" at the start of `text`.
bool readTime(const std::string& text, int& hours, int& minutes, int& seconds)
{
    if (!twoDigits(text, 0, hours) || text.size() < 5 || text[2] != ':' ||
        !twoDigits(text, 3, minutes)) {
        return false;
    }
    seconds = 0;
    // A colon at position 5 makes the seconds mandatory: "14:05" and "14:05Z" give 0 seconds,
    // while "14:05:" is refused. What follows the seconds is not looked at.
    if (text.size() >= 6 && text[5] == ':' && !twoDigits(text, 6, seconds)) {
        return false;
    }
    return hours < 24 && minutes < 60 && seconds < 60;
}

/// Reads "YYYY-MM-DD" at the start of `text`; the day must exist in its month.
bool readDate(const std::string& text, int& year, int& month, int& day)
{
    int consumed = 0;
    // `%n` stores how many characters were read. Demanding 10 refuses dates with short fields:
    // "2024-5-06T" matches all three numbers but stops after 9.
    if (text.size() < 10 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &consumed) != 3 ||
        consumed != 10) {
        return false;
    }
    try {
        // Built only for its check: the constructor throws for a day its month does not have, such
        // as 2024-02-30.
        boost::gregorian::date(static_cast<unsigned short>(year),
                               static_cast<unsigned short>(month),
                               static_cast<unsigned short>(day));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace

std::string DateUtils::formatTime(const std::string& isoDateTime, const std::string& language)
{
    const std::size_t separator = isoDateTime.find_first_of("T ");
    if (separator == std::string::npos) {
        return std::string();
    }
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    if (!readTime(isoDateTime.substr(separator + 1), hours, minutes, seconds)) {
        return std::string();
    }
    char buffer[32];
    if (language == "de") {
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hours, minutes, seconds);
    } else {
        const int hour12 = hours % 12 == 0 ? 12 : hours % 12;
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d %s", hour12, minutes, seconds,
                      hours < 12 ? "AM" : "PM");
    }
    return buffer;
}

std::string DateUtils::formatDate(const std::string& isoDateTime, const std::string& language)
{
    int year = 0;
    int month = 0;
    int day = 0;
    if (!readDate(isoDateTime, year, month, day)) {
        return std::string();
    }
    char buffer[32];
    if (language == "de") {
        std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", day, month, year);
    } else {
        std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", month, day, year);
    }
    return buffer;
}

std::optional<boost::posix_time::ptime> DateUtils::toDateTime(const std::string& isoDateTime)
{
    const std::size_t separator = isoDateTime.find('T');
    int year = 0;
    int month = 0;
    int day = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    // Demanding position 10 also refuses a text without "T", since `npos` differs from 10. A zone
    // suffix is not applied: the result is the clock time as written.
    if (separator != 10 || !readDate(isoDateTime, year, month, day) ||
        !readTime(isoDateTime.substr(separator + 1), hours, minutes, seconds)) {
        return std::nullopt;
    }
    return boost::posix_time::ptime(boost::gregorian::date(static_cast<unsigned short>(year),
                                                           static_cast<unsigned short>(month),
                                                           static_cast<unsigned short>(day)),
                                    boost::posix_time::time_duration(hours, minutes, seconds));
}

std::optional<int> DateUtils::minutesUntil(const boost::posix_time::ptime& start,
                                           const boost::posix_time::ptime& end)
{
    // Special values (not a date-time, infinities) have no usable difference, so they are sorted
    // out before the subtraction.
    if (start.is_special() || end.is_special() || end < start) {
        return std::nullopt;
    }
    return static_cast<int>((end - start).total_seconds() / 60);
}

std::wstring DateUtils::minutesToHourAndMinutes(int minutes)
{
    if (minutes < 0) {
        return L"n/a";
    }
    // Hours are not split into days and minutes are not padded: 1500 gives "25h 0m".
    if (minutes >= 60) {
        return std::to_wstring(minutes / 60) + L"h " + std::to_wstring(minutes % 60) + L"m";
    }
    return std::to_wstring(minutes) + L"m";
}

int DateUtils::secondsToMinutesStarted(int seconds)
{
    if (seconds <= 0) {
        return 0;
    }
    // Adding the remainder's minute after the division avoids the overflow that adding 59 first
    // would cause near the largest int.
    return seconds / 60 + (seconds % 60 > 0 ? 1 : 0);
}
