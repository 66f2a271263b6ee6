#include "services/transcription/DateUtils.h"

#include <cstdio>

namespace {

/// Reads "HH:MM" or "HH:MM:SS" at the start of `text`.
bool readTime(const std::string& text, int& hours, int& minutes, int& seconds)
{
    auto digits = [&text](std::size_t at, int& value) {
        if (at + 2 > text.size() || text[at] < '0' || text[at] > '9' || text[at + 1] < '0' ||
            text[at + 1] > '9') {
            return false;
        }
        value = (text[at] - '0') * 10 + (text[at + 1] - '0');
        return true;
    };
    if (!digits(0, hours) || text.size() < 5 || text[2] != ':' || !digits(3, minutes)) {
        return false;
    }
    seconds = 0;
    if (text.size() >= 6 && text[5] == ':' && !digits(6, seconds)) {
        return false;
    }
    return hours < 24 && minutes < 60 && seconds <= 60;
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
        std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d %s", hour12, minutes, seconds,
                      hours < 12 ? "AM" : "PM");
    }
    return buffer;
}

std::string DateUtils::formatDate(const std::string& isoDateTime, const std::string& language)
{
    int year = 0;
    int month = 0;
    int day = 0;
    int consumed = 0;
    if (isoDateTime.size() < 10 ||
        std::sscanf(isoDateTime.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &consumed) != 3 ||
        consumed != 10 || month < 1 || month > 12 || day < 1 || day > 31) {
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
