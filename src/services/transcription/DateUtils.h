#pragma once

#include <string>

/// Formatting of the date-times the transcription service sends.
class DateUtils {
public:
    DateUtils() = delete;

    /// The time of day of an ISO 8601 date-time ("2024-05-06T14:05:09Z"; a "T" or a blank
    /// separates date and time; a zone suffix is ignored) as hours, minutes and seconds joined
    /// by ":". For the language "de" 24-hour with two-digit hours ("14:05:09"); otherwise
    /// 12-hour with the hour unpadded, 0 shown as 12, followed by " AM" or " PM" (PM from 12:00
    /// on: "2:05:09 PM"). Minutes and seconds have two digits. A text without a valid time
    /// gives the empty text.
    static std::string formatTime(const std::string& isoDateTime, const std::string& language);
    /// The date of an ISO 8601 date-time: "05.03.2024" for the language "de", otherwise
    /// "03/05/2024". A text that does not begin with a valid date gives the empty text.
    static std::string formatDate(const std::string& isoDateTime, const std::string& language);
};
