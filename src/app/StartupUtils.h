#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <iosfwd>
#include <locale>
#include <string>

class PreferenceManager;

/// Narrow numeric punctuation without digit grouping, so that numbers written through streams
/// carry no thousands separators.
struct noseps : std::numpunct<char> {
protected:
    std::string do_grouping() const override { return {}; }
};

/// The same for wide streams.
struct wnoseps : std::numpunct<wchar_t> {
protected:
    std::string do_grouping() const override { return {}; }
};

/// The start-up helpers that need no window. Main thread, during start-up.
class StartupUtils {
public:
    StartupUtils() = delete;

    /// The first of the locales "" (the environment's), "C.UTF-8", "en_US.UTF-8" and "C" that
    /// the standard library can build; each refused name is reported on `errors` as
    /// `Locale "<name>" failed: <reason>`; the classic locale when all are refused.
    static std::locale make_robust_locale(std::ostream& errors);
    /// `base` with `noseps` and `wnoseps` as its numeric punctuation.
    static std::locale withoutDigitGrouping(const std::locale& base);
    /// `base` with a UTF-8 conversion of wide characters, for the conversion of paths between
    /// wide text and the file system's UTF-8 bytes whatever the environment's locale says.
    static std::locale withUtf8Paths(const std::locale& base);

    /// Creates `directory` with its missing parents (new folders readable by the user only).
    /// True when it exists afterwards as a folder; otherwise `error` says why.
    static bool ensureDirectory(const wxString& directory, wxString& error);

    /// Ensures the folder stored in the preference `key`: logs "%s found: %s" when it exists,
    /// "%s created: %s" when it could be created; otherwise resets the preference to
    /// `defaultDirectory` (which saves the preferences) and warns "Creating %s failed: %s, set
    /// to %s". The default itself is created at the next start.
    static void findOrCreateDirectory(PreferenceManager& prefs, const wxString& key,
                                      const wxString& defaultDirectory);

    /// Asks once for the language of the user interface: when "LANGUAGE" holds "NONE", logs
    /// "Locale not set, open dialog for user" and calls `choose`. A language id it returns is
    /// stored (saved at once) and logged. An empty answer means nothing was chosen: "NONE"
    /// stays stored, so this run uses English and the next start asks again. Returns what
    /// `choose` returned; empty when it was not called.
    static wxString askLanguageIfUnset(PreferenceManager& prefs,
                                       const std::function<wxString()>& choose);

    /// The main window's size before placing: the stored size, or, when a dimension is unset
    /// (-1) or larger than the display, 68.2 % of the display (height at least 650), which
    /// counts as computed.
    struct InitialSize {
        wxSize size;
        bool computed = false;
    };
    static InitialSize initialWindowSize(int storedWidth, int storedHeight, const wxSize& display);
    /// The width the window gets: a computed width below the collapse threshold becomes the
    /// threshold when the display is wider than it; otherwise a width below the minimum becomes
    /// the minimum.
    static int placedWindowWidth(const InitialSize& initial, int collapseThreshold, int minWidth,
                                 int displayWidth);
    /// The global mode to start in: analysis (1) when it is enabled and the stored mode is
    /// exactly 1, else transcription (2).
    static int startMode(bool analysisEnabled, int storedMode);
    /// `value` times `factor`, rounded half away from zero; -1 stays -1.
    static int scale(int value, double factor);
    /// Whether a display `displayWidth` wide is too narrow for the main window at `factor`.
    static bool needsResolutionHint(int displayWidth, double factor);
};
