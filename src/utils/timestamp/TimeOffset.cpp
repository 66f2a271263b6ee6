/*
 * Converts a signed millisecond offset to its clock text and back. Reading strips the sign, splits
 * the rest into three fields and checks each against its own limit before the sum is formed. Both
 * directions work on an unsigned magnitude and treat the sign separately, so that the smallest
 * long survives the round trip.
 */
#include "TimeOffset.h"
#include "utils/timestamp/TimeUnits.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <limits>

namespace {

/// The value of a non-empty run of ASCII digits that is at most `limit`.
bool readOffsetNumber(const wxString& text, unsigned long limit, unsigned long& value)
{
    if (text.empty()) {
        return false;
    }
    value = 0;
    for (const wxUniChar c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        const unsigned long digit = c.GetValue() - '0';
        // Tests the next step before taking it, so `value` neither passes `limit` nor wraps. With
        // limit 59, a 5 followed by 9 passes, as (59 - 9) / 10 is 5; a 6 followed by 0 fails.
        // `limit` must be at least 9, or the subtraction could wrap.
        if (value > (limit - digit) / 10) {
            return false;
        }
        value = value * 10 + digit;
    }
    return true;
}

}  // namespace

wxString TimeOffset::toString(long ms)
{
    // Negating the smallest long as a signed value would overflow; the unsigned subtraction gives
    // its magnitude.
    const unsigned long a =
        ms < 0 ? 0UL - static_cast<unsigned long>(ms) : static_cast<unsigned long>(ms);
    return wxString::Format("%c%02lu:%02lu:%02lu.%03lu", ms < 0 ? '-' : '+', a / MS_PER_HOUR,
                            (a % MS_PER_HOUR) / MS_PER_MINUTE, (a % MS_PER_MINUTE) / MS_PER_SECOND,
                            a % MS_PER_SECOND);
}

std::pair<long, bool> TimeOffset::parse(const wxString& text)
{
    const std::pair<long, bool> invalid{0, false};
    wxString rest = text;
    rest.Trim(true).Trim(false);
    if (rest.empty()) {
        return invalid;
    }
    bool negative = false;
    if (rest[0] == '+') {
        rest.erase(0, 1);
    } else if (rest[0] == '-') {
        negative = true;
        rest.erase(0, 1);
    }

    const wxArrayString parts = wxSplit(rest, ':', '\\');
    // Empty fields count as parts, so "1::2" gets past this test and is refused by
    // readOffsetNumber.
    if (parts.size() != 3) {
        return invalid;
    }
    // Sums stay below the unsigned limit; the sign's range is checked at the end.
    const unsigned long maxHours =
        (std::numeric_limits<unsigned long>::max() - (MS_PER_HOUR - 1)) / MS_PER_HOUR;
    unsigned long hours = 0;
    unsigned long minutes = 0;
    if (!readOffsetNumber(parts[0], maxHours, hours) || !readOffsetNumber(parts[1], 59, minutes)) {
        return invalid;
    }

    wxString seconds = parts[2];
    seconds.Replace(",", ".");
    wxString fraction;
    // The first dot divides the field; a second one stays in the fraction and is refused there as
    // a non-digit.
    const int dot = seconds.Find('.');
    const bool hasFraction = dot != wxNOT_FOUND;
    if (hasFraction) {
        fraction = seconds.Mid(static_cast<size_t>(dot) + 1);
        seconds.Truncate(static_cast<size_t>(dot));
    }
    unsigned long secondValue = 0;
    if (!readOffsetNumber(seconds, 59, secondValue)) {
        return invalid;
    }
    unsigned long fractionMs = 0;
    if (hasFraction) {
        if (fraction.size() > 3 || !readOffsetNumber(fraction, 999, fractionMs)) {
            return invalid;
        }
        // Indexed by the number of digits: "5" becomes 500 ms and "05" becomes 50 ms. Entry 0 is
        // not reached, because an empty fraction has been refused above.
        static const unsigned long scale[] = {0, 100, 10, 1};
        fractionMs *= scale[fraction.size()];
    }
    const unsigned long total =
        hours * MS_PER_HOUR + minutes * MS_PER_MINUTE + secondValue * MS_PER_SECOND + fractionMs;
    const unsigned long largest = static_cast<unsigned long>(std::numeric_limits<long>::max());
    // The negative range of long reaches one further than the positive one.
    if (total > largest + (negative ? 1 : 0)) {
        return invalid;
    }
    // Negation in unsigned arithmetic also reaches the smallest long.
    return {static_cast<long>(negative ? 0UL - total : total), true};
}
