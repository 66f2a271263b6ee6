/*
 * Holds two UTC time stamps and converts them to and from ISO 8601 text. Parsing runs from left to
 * right: small readers share one position and move it past what they accept, and the whole text
 * must be used up in the end. The result is written only after everything has been accepted, which
 * is why a setter given bad text keeps its old time. Formatting cuts off the fraction, so a time
 * written and read back loses everything below a second.
 */
#include "data/LifeCycle.h"

#include <cctype>
#include <cstdio>

namespace {

using namespace std::chrono;

/// Reads exactly `digits` decimal digits at `pos`.
bool readNumber(const std::string& text, std::size_t& pos, int digits, int& out)
{
    // Checked before any character is read. A failed call leaves pos where it was, although out
    // may already hold part of a number.
    if (pos + digits > text.size()) {
        return false;
    }
    out = 0;
    for (int i = 0; i < digits; ++i) {
        const char c = text[pos + i];
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
        out = out * 10 + (c - '0');
    }
    pos += digits;
    return true;
}

// Steps over c when it comes next and otherwise leaves pos alone, so a failed call doubles as a
// test for an optional separator.
bool expect(const std::string& text, std::size_t& pos, char c)
{
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

/// "Z", "+HH:MM", "+HHMM" or "+HH" (or with "-") into minutes east of UTC.
bool readZone(const std::string& text, std::size_t& pos, int& offsetMinutes)
{
    offsetMinutes = 0;
    // Without this exit a text with no zone would fail the sign test below.
    if (pos == text.size()) {
        return true;
    }
    if (expect(text, pos, 'Z')) {
        return true;
    }
    const char sign = text[pos];
    if (sign != '+' && sign != '-') {
        return false;
    }
    ++pos;
    int hours = 0;
    int minutes = 0;
    if (!readNumber(text, pos, 2, hours)) {
        return false;
    }
    if (pos < text.size()) {
        // The result is ignored because the colon is optional. Once anything follows the hours,
        // two minute digits are required, so "+02:" fails.
        expect(text, pos, ':');
        if (!readNumber(text, pos, 2, minutes)) {
            return false;
        }
    }
    if (hours > 23 || minutes > 59) {
        return false;
    }
    // "-03:30" gives (3 * 60 + 30) * -1 = -210.
    offsetMinutes = (hours * 60 + minutes) * (sign == '-' ? -1 : 1);
    return true;
}

}  // namespace

LifeCycle::Time LifeCycle::now()
{
    return time_point_cast<microseconds>(system_clock::now());
}

// Copies m_created instead of reading the clock twice, so both times of a new item are identical.
// This relies on m_created being declared first.
LifeCycle::LifeCycle() : m_created(now()), m_modified(m_created)
{
}

std::string LifeCycle::getCreatedString() const
{
    return formatUtc(m_created);
}

std::string LifeCycle::getModifiedString() const
{
    return formatUtc(m_modified);
}

void LifeCycle::setCreated(const std::string& iso)
{
    Time parsed;
    if (parseIso(iso, parsed)) {
        m_created = parsed;
    }
}

void LifeCycle::setModified(const std::string& iso)
{
    Time parsed;
    if (parseIso(iso, parsed)) {
        m_modified = parsed;
    }
}

void LifeCycle::updateModified()
{
    m_modified = now();
}

bool LifeCycle::parseIso(const std::string& text, Time& out)
{
    std::size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!readNumber(text, pos, 4, y) || !expect(text, pos, '-') || !readNumber(text, pos, 2, mo) ||
        !expect(text, pos, '-') || !readNumber(text, pos, 2, d)) {
        return false;
    }
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)},
                              day{static_cast<unsigned>(d)}};
    // ok() refuses days the calendar lacks, such as 2023-02-30.
    if (!date.ok() || y < 2000) {
        return false;
    }
    long long micros = 0;
    // The time of day is optional: a date alone means midnight, and a zone may follow it directly.
    if (expect(text, pos, 'T') || expect(text, pos, ' ')) {
        if (!readNumber(text, pos, 2, h) || !expect(text, pos, ':') ||
            !readNumber(text, pos, 2, mi)) {
            return false;
        }
        if (expect(text, pos, ':') && !readNumber(text, pos, 2, s)) {
            return false;
        }
        if (h > 23 || mi > 59 || s > 59) {
            return false;
        }
        if (expect(text, pos, '.') || expect(text, pos, ',')) {
            // The first digit is worth 100000 microseconds: ".25" gives 2 * 100000 + 5 * 10000 =
            // 250000. After six digits the scale is 0, so further digits are read but add nothing.
            long long scale = 100000;
            bool any = false;
            while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
                micros += (text[pos] - '0') * scale;
                scale /= 10;
                any = true;
                ++pos;
            }
            if (!any) {
                return false;
            }
        }
    }
    int offsetMinutes = 0;
    if (!readZone(text, pos, offsetMinutes) || pos != text.size()) {
        return false;
    }
    // The offset is subtracted because clocks east of UTC are ahead: 10:30 at +02:00 becomes 08:30
    // UTC.
    out = time_point_cast<microseconds>(sys_days{date}) + hours{h} + minutes{mi} + seconds{s} +
          microseconds{micros} - minutes{offsetMinutes};
    return true;
}

std::string LifeCycle::formatUtc(Time time)
{
    // floor rounds towards the past, so the time of day stays non-negative even before 1970, where
    // a plain cast would round up to the next day.
    const auto days = floor<std::chrono::days>(time);
    const year_month_day date{days};
    const hh_mm_ss clock{floor<seconds>(time - days)};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                  int(clock.minutes().count()), int(clock.seconds().count()));
    return buffer;
}
