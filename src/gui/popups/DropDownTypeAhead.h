#pragma once

#include <wx/string.h>

#include <vector>

class DropDownOption;

/// The type-ahead buffer of a drop-down list: keys typed at most `RESET_AFTER_MS` apart extend
/// the buffer, a longer pause starts a new one. Time stamps are milliseconds of any steady
/// clock; the caller supplies them, so tests need no sleeping. Main thread only.
class DropDownTypeAhead {
public:
    static constexpr long RESET_AFTER_MS = 500;

    /// Adds `c`, typed at `timestamp`, and returns the buffer.
    const wxString& type(wxChar c, long timestamp);
    const wxString& getTypedText() const { return m_typedText; }
    void reset();

    /// The first option, in list order, whose title starts with `typed` ignoring case; null
    /// for an empty text or no match.
    static DropDownOption* findMatch(const std::vector<DropDownOption*>& options,
                                     const wxString& typed);

private:
    long m_lastKeyTime = 0;
    wxString m_typedText;
};
