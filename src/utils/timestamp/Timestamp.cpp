/*
 * Holds a time in milliseconds together with its rendered text, and converts between such times
 * and their written forms. Rendering expands the letter placeholders of a format, which comes from
 * the preferences if it passes validation and is the default otherwise. Two readers go the other
 * way: a lenient one that guesses the units from the number of fields and their separators, and a
 * strict one for the ISO form that reports success through a flag. The regular expressions are
 * built on first use and then shared.
 */
#include "Timestamp.h"
#include "utils/timestamp/TimeUnits.h"

#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <boost/regex.hpp>
#include <wx/crt.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace {

// Plain literals, so that stamps built during static initialisation elsewhere can use them.
constexpr const wchar_t* DEFAULT_FORMAT = L"#HH:MM:SS#";
// Serves both as the text shown for a negative time and as the format value by which
// millisToString recognises a request for the ISO form.
constexpr const wchar_t* ISO_FORMAT = L"00:00:00,000";
// 2 h 34 min 56 s 700 ms, which renders as "02:34:56" in the default format.
constexpr long PREVIEW_MILLIS = 9296700;

// Two or three numbers: "[[:punct:]]" around and between them, one or two digits each but the
// last, which may have three.
const boost::wregex& tsRegex1()
{
    static const boost::wregex regex(
        L"[[:punct:]]?([[:digit:]]{1,2}[[:punct:]]){2}[[:digit:]]{1,3}[[:punct:]]?");
    return regex;
}

// As tsRegex1 with the same character in both separators.
const boost::wregex& tsRegex2()
{
    static const boost::wregex regex(L"[[:punct:]]?[[:digit:]]{1,2}([[:punct:]])[[:digit:]]{1,2}"
                                     L"\\1[[:digit:]]{1,3}[[:punct:]]?");
    return regex;
}

// Two numbers.
const boost::wregex& tsRegex3()
{
    static const boost::wregex regex(
        L"[[:punct:]]?([[:digit:]]{1,2}[[:punct:]])[[:digit:]]{1,2}?[[:punct:]]?");
    return regex;
}

// Picks the numbers out of a text one after another, whatever stands between them.
const boost::wregex& digitsRegex()
{
    static const boost::wregex regex(L"[[:digit:]]+");
    return regex;
}

// Three numbers with the same separator (U+2011, the non-breaking hyphen, included).
const boost::wregex& sameSeparatorThreeTupleRegex()
{
    // Group 2 holds the separator that "\\2" demands again; group 4 is the last number, from which
    // stringToMillis tells seconds from milliseconds.
    static const boost::wregex regex(L"[[:punct:]]?([[:digit:]]{1,2})([[:punct:]\u2011])"
                                     L"([[:digit:]]{1,2})\\2([[:digit:]]{1,3})[[:punct:]]?");
    return regex;
}

bool isAsciiDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

/// The value of a run of ASCII digits; false when it is empty, holds another character, or
/// has more than `maxDigits` digits.
bool readDigits(const std::wstring& text, size_t begin, size_t end, size_t maxDigits, long& value)
{
    // The limit on digits bounds the value, so the loop needs no overflow test of its own.
    if (begin >= end || end - begin > maxDigits) {
        return false;
    }
    value = 0;
    for (size_t i = begin; i < end; ++i) {
        if (!isAsciiDigit(text[i])) {
            return false;
        }
        value = value * 10 + (text[i] - L'0');
    }
    return true;
}

/// The value of a run of digits found by a "[[:digit:]]" expression, which the locale may let
/// admit digits of other scripts.
long readNumber(const std::wstring& digits)
{
    long value = 0;
    for (const wchar_t c : digits) {
        if (!isAsciiDigit(c)) {
            throw std::invalid_argument("Timestamp number is not decimal: " +
                                        wxString(digits).ToStdString(wxConvUTF8));
        }
        value = value * 10 + (c - L'0');
        // Checked after every digit, so a long run stops early. The largest number let through,
        // 2147483647, taken as hours is about 7.7e15 ms, which fits a 64-bit long.
        if (value > std::numeric_limits<std::int32_t>::max()) {
            throw std::out_of_range("Timestamp number out of range: " +
                                    wxString(digits).ToStdString(wxConvUTF8));
        }
    }
    return value;
}

/// Appends `value` as printf's "%0<width>ld".
void appendNumber(wxString& out, long value, int width)
{
    char digits[32];
    std::snprintf(digits, sizeof(digits), "%0*ld", width, value);
    out += digits;
}

/// Length of the run of `c` starting at `pos`.
size_t runLength(const wxString& text, size_t pos, wxUniChar c)
{
    size_t end = pos;
    while (end < text.length() && text[end] == c) {
        ++end;
    }
    return end - pos;
}

}  // namespace

const Timestamp Timestamp::NULL_TIMESTAMP;

// The time of -1 marks a stamp without a time, and its rendered text stays empty. No preference is
// read here, so NULL_TIMESTAMP can be built during static initialisation.
Timestamp::Timestamp() : m_millis(-1), m_size(0, 0)
{
}

// millisToString reads `m_millis`, so that member must be declared before `m_renderString` in the
// class.
Timestamp::Timestamp(long ms)
    : m_millis(ms), m_size(-1, -1), m_renderString(millisToString(getConfiguredFormat()))
{
}

bool Timestamp::operator==(const Timestamp& other) const
{
    // The rendered text counts too: the same time rendered in two formats that give different
    // texts compares unequal.
    return m_millis == other.m_millis && m_renderString == other.m_renderString;
}

void Timestamp::setFormat(const wxString& format)
{
    // Only the rendered text is kept, not the format; getQ7String goes back to the configured one.
    m_renderString = millisToString(format);
}

wxString Timestamp::millisToString(wxString format) const
{
    // This format consists of zeros, not placeholder letters, so the loop below would copy it
    // unchanged.
    if (format == ISO_FORMAT) {
        return wxString(getIsoString());
    }
    const long t = m_millis;
    // Hours are not wrapped at 24; minutes and seconds wrap at 60.
    const long hours = t / MS_PER_HOUR;
    const long minutes = (t / MS_PER_MINUTE) % 60;
    const long seconds = (t / MS_PER_SECOND) % 60;
    const long rest = t % MS_PER_SECOND;
    // Within a run of one letter the longest placeholder is taken first, left to right ("HHH"
    // is "HH" then "H"); the digits put in hold no letters, so nothing is replaced twice.
    wxString result;
    result.reserve(format.length() + 8);
    for (size_t pos = 0; pos < format.length();) {
        const wxUniChar c = format[pos];
        const size_t run = runLength(format, pos, c);
        if (c == 'H' || c == 'M' || c == 'S') {
            const long value = c == 'H' ? hours : c == 'M' ? minutes : seconds;
            for (size_t i = 0; i < run / 2; ++i) {
                appendNumber(result, value, 2);
            }
            if (run % 2 != 0) {
                appendNumber(result, value, 1);
            }
        } else if (c == 'm') {
            // Shorter forms cut digits off without rounding: for 789 ms "mmm" gives "789", "mm"
            // gives "78" and "m" gives "7". A run of four is "mmm" followed by "m".
            for (size_t i = 0; i < run / 3; ++i) {
                appendNumber(result, rest, 3);
            }
            if (run % 3 == 2) {
                appendNumber(result, rest / 10, 2);
            } else if (run % 3 == 1) {
                appendNumber(result, rest / 100, 1);
            }
        } else if (c == 'f') {
            for (size_t i = 0; i < run; ++i) {
                // Counts steps of 40 ms, 25 to the second, so the value runs from 0 to 24 for a
                // time that is not negative.
                appendNumber(result, rest / 40, 1);
            }
        } else {
            result.append(run, c);
        }
        pos += run;
    }
    return result;
}

std::wstring Timestamp::getIsoString() const
{
    // A stamp without a time shows as zero here, so this text cannot be told from that of a real
    // time 0.
    if (m_millis < 0) {
        return ISO_FORMAT;
    }
    return wxString::Format("%02ld:%02ld:%02ld,%03ld", m_millis / MS_PER_HOUR,
                            (m_millis / MS_PER_MINUTE) % 60, (m_millis / MS_PER_SECOND) % 60,
                            m_millis % MS_PER_SECOND)
        .ToStdWstring();
}

std::wstring Timestamp::getQ7String() const
{
    // Renders anew from the current preference instead of returning `m_renderString`, so a format
    // given to setFormat has no effect here.
    return millisToString(getConfiguredFormat()).ToStdWstring();
}

std::wstring Timestamp::toString() const
{
    std::wostringstream out;
    out << m_millis << L" (" << static_cast<const void*>(this) << L") @"
        << static_cast<const void*>(this);
    return out.str();
}

wxString Timestamp::getDefaultFormat()
{
    return DEFAULT_FORMAT;
}

wxString Timestamp::getConfiguredFormat()
{
    // Without a preference manager, as during early start-up, the default format applies.
    if (mainPrefs == nullptr) {
        return DEFAULT_FORMAT;
    }
    const wxString format = mainPrefs->GetPref(PREFID_TIMESTAMP_FORMAT);
    // A stored format is checked on each call, so an unusable one gives the default instead of a
    // faulty stamp.
    return validateFormat(format).valid ? format : wxString(DEFAULT_FORMAT);
}

Timestamp::FormatValidationResult Timestamp::validateFormat(const wxString& format)
{
    FormatValidationResult result;
    wxString trimmed = format;
    // White space is trimmed on a copy for the check alone; getConfiguredFormat returns the stored
    // format with its spaces.
    trimmed.Trim(true).Trim(false);
    if (trimmed.empty()) {
        result.valid = false;
        result.errorCode = FormatValidationResult::EMPTY;
        return result;
    }
    bool placeholderSeen = false;
    for (size_t pos = 0; pos < trimmed.length();) {
        const wxUniChar c = trimmed[pos];
        if (c == 'H' || c == 'M' || c == 'S' || c == 'm') {
            const size_t run = runLength(trimmed, pos, c);
            // A longer run is refused as a whole, and `detail` gets all of it: "HHH" is reported
            // as "HHH", not as the surplus "H".
            if (run > (c == 'm' ? 3u : 2u)) {
                result.valid = false;
                result.errorCode = FormatValidationResult::UNSUPPORTED_TOKEN;
                result.detail = trimmed.Mid(pos, run);
                return result;
            }
            placeholderSeen = true;
            pos += run;
        } else if (wxIsalpha(c)) {
            result.valid = false;
            result.errorCode = FormatValidationResult::UNSUPPORTED_TOKEN;
            result.detail = wxString(c);
            return result;
        } else {
            ++pos;
        }
    }
    // Without a placeholder every stamp would render as the same text.
    if (!placeholderSeen) {
        result.valid = false;
        result.errorCode = FormatValidationResult::MISSING_PLACEHOLDER;
    }
    return result;
}

wxString Timestamp::getPreviewString(const wxString& format)
{
    // Starts from the empty stamp because the constructor taking a time would also read and render
    // the configured format.
    Timestamp sample;
    sample.m_millis = PREVIEW_MILLIS;
    return sample.millisToString(format);
}

// Picks the unit of the first number, then goes down one unit per number. "01:02:03" starts at
// hours and gives 3723000, while "01:02.5" has differing separators, starts at minutes and gives
// 62500. A text that fits none of the patterns, such as "01:02:03,500", starts at hours. Without
// digits the result is 0; readNumber's exceptions pass through to the caller.
long Timestamp::stringToMillis(std::wstring text)
{
    long multiplier = MS_PER_HOUR;
    boost::wsmatch parts;
    // A last number above 59 cannot be seconds, so "01:02:500" is read as minutes, seconds and
    // milliseconds: 62500. Group 4 is valid only after a match, so the match has to be tested
    // first.
    if (boost::regex_match(text, parts, sameSeparatorThreeTupleRegex()) &&
        readNumber(parts[4].str()) > 59) {
        multiplier = MS_PER_MINUTE;
    } else if (boost::regex_match(text, tsRegex1())) {
        multiplier = boost::regex_match(text, tsRegex2()) ? MS_PER_HOUR : MS_PER_MINUTE;
    } else if (boost::regex_match(text, tsRegex3())) {
        multiplier = MS_PER_MINUTE;
    }

    long result = 0;
    for (boost::wsregex_iterator it(text.begin(), text.end(), digitsRegex()), end; it != end;
         ++it) {
        const std::wstring digits = it->str();
        const long value = readNumber(digits);
        // After the seconds the multiplier is 1000 / 60 = 16, which marks the next number as a
        // fraction. Its digit count then sets the scale: "5" is 500 ms, "50" also 500 and "050" is
        // 50. More than three digits count as 0.
        if (multiplier <= 999) {
            const size_t count = digits.size();
            multiplier = count == 1 ? 100 : count == 2 ? 10 : count == 3 ? 1 : 0;
        }
        result += value * multiplier;
        multiplier /= 60;
    }
    return result;
}

std::wstring Timestamp::timeFormatToRegexStr(const std::wstring& format)
{
    static const std::wstring special = L".^$*+?()[]{}|-";
    wxString regex;
    for (const wchar_t c : format) {
        // Escaping must come before the replacements below, whose own brackets and braces have to
        // stay active.
        if (special.find(c) != std::wstring::npos) {
            regex += L'\\';
        }
        regex += c;
    }
    // The longer placeholder of each letter goes first, or "HH" would be taken as two single "H".
    // The inserted text holds no placeholder letters, so later replacements leave it alone.
    // "HH:MM" becomes "[0-9]{2}:[0-5][0-9]".
    regex.Replace("HH", "[0-9]{2}");
    regex.Replace("H", "[0-9]{1,2}");
    regex.Replace("MM", "[0-5][0-9]");
    regex.Replace("M", "[0-9]{1,2}");
    regex.Replace("SS", "[0-5][0-9]");
    regex.Replace("S", "[0-9]{1,2}");
    regex.Replace("mmm", "[0-9]{3}");
    regex.Replace("mm", "[0-9]{2}");
    regex.Replace("m", "[0-9]{1,3}");
    return regex.ToStdWstring();
}

// The result 0 stands for both a failure and "00:00:00,000"; `ok`, which may be null, tells them
// apart.
long Timestamp::getIsoStringToMillis(std::wstring text, bool* ok)
{
    if (ok != nullptr) {
        *ok = false;
    }
    // "H...H:MM:SS,mmm": two or more hour digits (at most 12, so that the sum fits).
    const size_t size = text.size();
    // Positions count from the end because the hours vary in length. The size test comes first, as
    // `size - 10` would wrap for a shorter text.
    if (size < 12 || text[size - 10] != L':' || text[size - 7] != L':' || text[size - 4] != L',') {
        return 0;
    }
    long hours = 0;
    long minutes = 0;
    long seconds = 0;
    long millis = 0;
    // Twelve hour digits give at most about 3.6e18 ms, below the 9.2e18 limit of a 64-bit long.
    if (!readDigits(text, 0, size - 10, 12, hours) || size - 10 < 2 ||
        !readDigits(text, size - 9, size - 7, 2, minutes) ||
        !readDigits(text, size - 6, size - 4, 2, seconds) ||
        !readDigits(text, size - 3, size, 3, millis)) {
        return 0;
    }
    if (ok != nullptr) {
        *ok = true;
    }
    return hours * MS_PER_HOUR + minutes * MS_PER_MINUTE + seconds * MS_PER_SECOND + millis;
}
