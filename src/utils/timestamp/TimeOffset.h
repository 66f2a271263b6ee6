#pragma once

#include <utility>

class wxString;

/// The time offset of a text: a signed shift in milliseconds of all its timestamps, shown and
/// edited as "+HH:MM:SS.mmm". Static operations only; no state, any thread.
class TimeOffset {
public:
    /// "%c%02ld:%02ld:%02ld.%03ld": '-' for a negative offset, '+' otherwise (0 too), then the
    /// hours (not wrapped, at least two digits), minutes, seconds and milliseconds of the
    /// absolute value. `parse` reads every result back to the same offset.
    static wxString toString(long ms);

    /// Reads an edited offset: optional white space, one optional sign, then hours, minutes
    /// and seconds separated by ':', the seconds optionally followed by '.' or ',' and one to
    /// three digits (tenths, hundredths or milliseconds). Hours have no upper bound (as long as
    /// the offset fits in 64 bits); minutes and seconds run from 0 to 59; every field is plain
    /// decimal digits. Returns the offset and true, or 0 and false for any other text; never
    /// throws or logs.
    static std::pair<long, bool> parse(const wxString& text);
};
