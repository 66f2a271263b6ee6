#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <string>

class wxDC;
class wxFont;

/// A media time of a transcript in milliseconds (-1 when unset), with the text it shows in a
/// transcript format, the ISO-like form of project files, and the reading of typed timestamps.
///
/// A transcript format is a text in which the letters H, M, S, m and f are placeholders and
/// every other character is copied: "HH"/"H" whole hours (at least two digits / no leading
/// zeros), "MM"/"M" minutes within the hour, "SS"/"S" seconds within the minute, "mmm"
/// milliseconds, "mm" hundredths, "m" tenths, "f" frames at 25 per second.
///
/// A plain value, copied by value. The render text is fixed when the stamp is built or given a
/// format; a later change of the format preference does not touch it. The static operations
/// keep no mutable state and serve any thread; the constructor from milliseconds and
/// `getConfiguredFormat` read the main preferences and belong on the main thread.
class Timestamp {
public:
    /// The result of `validateFormat`.
    struct FormatValidationResult {
        enum Code : int {
            VALID = 0,
            EMPTY = 1,                ///< the trimmed format is empty
            MISSING_PLACEHOLDER = 2,  ///< no placeholder letter at all
            UNSUPPORTED_TOKEN = 3,    ///< `detail` holds the offending letter or run
        };
        bool valid = true;
        int errorCode = VALID;
        wxString detail;
    };

    /// Time -1, empty render text: marks the absence of a timestamp.
    static const Timestamp NULL_TIMESTAMP;

    /// Time -1, size 0 x 0, empty render text.
    Timestamp();
    /// The time rendered in the configured format; the size is -1 x -1 until measured.
    explicit Timestamp(long ms);

    /// Compares the time and the render text, not the size.
    bool operator==(const Timestamp& other) const;
    bool operator!=(const Timestamp& other) const { return !(*this == other); }

    long getMillis() const { return m_millis; }
    wxString getRenderString() const { return m_renderString; }
    /// The size recorded by the last measuring draw.
    wxSize getSize() const { return m_size; }

    /// Renders the time anew in `format`; the format itself is not kept.
    void setFormat(const wxString& format);
    /// The time in `format`. Every placeholder letter is replaced, also inside words; the ISO
    /// form "00:00:00,000" as a format gives `getIsoString()`.
    wxString millisToString(wxString format) const;
    /// "HH:MM:SS,mmm" (hours have more digits from 100 on); "00:00:00,000" for a negative time.
    std::wstring getIsoString() const;
    /// The time in the configured format.
    std::wstring getQ7String() const;
    /// A diagnostic text with the time and the object's address.
    std::wstring toString() const;

    /// Draws the render text in `font` at `position` (the font stays selected in `dc`). With
    /// `measureOnly` or `highlight` the text is measured first and the size kept (`getSize`);
    /// `highlight` puts it on an orange box; `measureOnly` draws nothing but that box. In the
    /// editor's monospaced font the text is drawn character by character. Defined in the GUI
    /// toolkit (q7_guikit), which its callers link.
    void render(wxDC* dc, bool measureOnly, const wxFont& font, const wxPoint& position,
                bool highlight);

    /// "#HH:MM:SS#".
    static wxString getDefaultFormat();
    /// The main preference of the timestamp format when it is valid; the default format when it
    /// is not, or while the main preferences do not exist yet. Never fails.
    static wxString getConfiguredFormat();
    /// Checks a format typed by the user; the first offending token wins.
    static FormatValidationResult validateFormat(const wxString& format);
    /// The sample time 2:34:56.7 in `format`, for the preferences dialog.
    static wxString getPreviewString(const wxString& format);

    /// Reads a timestamp text matched by a format's expression. The text's shape decides the
    /// unit of its first number (hours, or minutes for "M:S" shapes and for three numbers with
    /// different separators or a last number above 59); each following run of digits is the next
    /// smaller unit, and runs after the seconds are fractions by their digit count. Every run of
    /// digits counts; a text without digits gives 0. Throws `std::out_of_range` when a run of
    /// digits exceeds the 32-bit range, `std::invalid_argument` for digits of another script.
    static long stringToMillis(std::wstring text);
    /// A regular expression (Perl syntax, to be compiled case-insensitively) that matches the
    /// timestamps written in `format`.
    static std::wstring timeFormatToRegexStr(const std::wstring& format);
    /// The time of an ISO-form text "HH:MM:SS,mmm" (two or more hour digits). Any other text,
    /// including one with a non-digit in a number, gives 0, with `*ok` (when given) set to false;
    /// `*ok` is true for a well-formed text.
    static long getIsoStringToMillis(std::wstring text, bool* ok = nullptr);

private:
    long m_millis;
    wxSize m_size;
    wxString m_renderString;
};
