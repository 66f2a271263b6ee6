/*
 * Prepares what the program needs before its window is up: a usable locale, the folders, the
 * interface language and the first window size. The locale functions return a std::locale by
 * value, so one's result can be fed to the next. initialWindowSize passes its result to
 * placedWindowWidth together with a flag that tells a computed size from a stored one, because
 * only a computed width may be raised to the collapse threshold. Nothing is kept between calls; a
 * lasting choice goes into the preferences that the caller passes in.
 */
#include "StartupUtils.h"

#include "utils/LogManager.h"

#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <cerrno>
#include <cmath>
#include <codecvt>
#include <cstring>
#include <ostream>
#include <sys/stat.h>

std::locale StartupUtils::make_robust_locale(std::ostream& errors)
{
    for (const char* name : {"", "C.UTF-8", "en_US.UTF-8", "C"}) {
        try {
            return std::locale(name);
        } catch (const std::exception& e) {
            errors << "Locale \"" << name << "\" failed: " << e.what() << '\n';
        }
    }
    errors << "Using std::locale::classic() as ultimate fallback.\n";
    return std::locale::classic();
}

std::locale StartupUtils::withoutDigitGrouping(const std::locale& base)
{
    // A locale constructor of this form replaces one facet, hence the two nested calls. The locale
    // counts references to a facet created this way and deletes it with its last user, so there is
    // no delete here.
    return std::locale(std::locale(base, new wnoseps), new noseps);
}

std::locale StartupUtils::withUtf8Paths(const std::locale& base)
{
    // wchar_t holds UTF-32 here, so the facet converts UTF-8 to UCS-4. The standard deprecates
    // the facet without a replacement; it is what the path library expects.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return std::locale(base, new std::codecvt_utf8<wchar_t, 0x10FFFF>);
#pragma GCC diagnostic pop
}

bool StartupUtils::ensureDirectory(const wxString& directory, wxString& error)
{
    const std::string path = directory.utf8_string();
    std::string partial;
    std::size_t position = 0;
    // Walks the path one prefix at a time, parents first: "/a/b" gives "" (skipped), "/a" and
    // "/a/b". The last prefix sets the position to size + 1, which ends the loop; an empty path
    // makes one pass and creates nothing.
    while (position <= path.size()) {
        const std::size_t next = path.find('/', position);
        const std::size_t end = next == std::string::npos ? path.size() : next;
        partial = path.substr(0, end);
        position = end + 1;
        if (partial.empty()) {
            continue;
        }
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            error = wxString::FromUTF8(std::strerror(errno));
            return false;
        }
    }
    // EEXIST is also what mkdir reports when a plain file has the name, so only this check proves
    // that the result is a folder. An empty path fails here as well.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = "not a folder";
        return false;
    }
    return true;
}

void StartupUtils::findOrCreateDirectory(PreferenceManager& prefs, const wxString& key,
                                         const wxString& defaultDirectory)
{
    const wxString directory = prefs.GetPref(key);
    const std::string path = directory.utf8_string();
    if (!directory.empty() && wxFileName::DirExists(directory)) {
        wxLogMessage("%s found: %s", key, directory);
        // The default folder is the program's own: the owner's only (a folder the user chose
        // keeps its mode; the files written into it are private anyway).
        if (wxFileName::DirName(directory).SameAs(wxFileName::DirName(defaultDirectory))) {
            LogManager::makePrivateFolder(boost::filesystem::path(path));
        }
        return;
    }
    // Unlike ensureDirectory this creates the last level only: with a missing parent, or a plain
    // file of that name, mkdir fails and the preference falls back to the default.
    if (!directory.empty() && ::mkdir(path.c_str(), S_IRWXU) == 0) {
        ::chmod(path.c_str(), S_IRWXU);
        wxLogMessage("%s created: %s", key, directory);
        return;
    }
    prefs.ChangePref(key, defaultDirectory);
    wxLogWarning("Creating %s failed: %s, set to %s", key, directory, defaultDirectory);
}

wxString StartupUtils::askLanguageIfUnset(PreferenceManager& prefs,
                                          const std::function<wxString()>& choose)
{
    if (prefs.GetPref(PREFID_LANGUAGE) != "NONE") {
        return {};
    }
    wxLogMessage("Locale not set, open dialog for user");
    // An empty `choose` counts as a dialog closed without a choice.
    const wxString language = choose ? choose() : wxString();
    if (language.empty()) {
        wxLogMessage("No locale chosen, English for this run");
        return {};
    }
    prefs.ChangePref(PREFID_LANGUAGE, language);
    wxLogMessage("Locale set by user to %s", language);
    return language;
}

StartupUtils::InitialSize StartupUtils::initialWindowSize(int storedWidth, int storedHeight,
                                                          const wxSize& display)
{
    InitialSize result;
    if (storedWidth == -1 || storedHeight == -1 || storedWidth > display.x ||
        storedHeight > display.y) {
        // On a display of 1920 x 1080 this gives 1309 x 737. On a height of 900 it gives 614,
        // which the minimum lifts to 650.
        const int width = static_cast<int>(std::round(display.x / 100.0 * 68.2));
        int height = static_cast<int>(std::round(display.y / 100.0 * 68.2));
        if (height < 650) {
            height = 650;
        }
        result.size = wxSize(width, height);
        result.computed = true;
    } else {
        result.size = wxSize(storedWidth, storedHeight);
    }
    return result;
}

int StartupUtils::placedWindowWidth(const InitialSize& initial, int collapseThreshold, int minWidth,
                                    int displayWidth)
{
    const int width = initial.size.x;
    // With a threshold of 1200 and a minimum of 960, a display 1366 wide gives a computed 932,
    // raised to 1200. A display 1024 wide gives 698; the threshold does not fit there, so the
    // minimum applies. A stored width skips this step, so the user's narrow window stays narrow.
    if (initial.computed && width < collapseThreshold && collapseThreshold < displayWidth) {
        return collapseThreshold;
    }
    if (width < minWidth) {
        return minWidth;
    }
    return width;
}

int StartupUtils::startMode(bool analysisEnabled, int storedMode)
{
    return analysisEnabled && storedMode == 1 ? 1 : 2;
}

int StartupUtils::scale(int value, double factor)
{
    // -1 marks an unset size; scaled by 2 it would become -2 and lose that meaning.
    if (value == -1) {
        return -1;
    }
    return static_cast<int>(std::round(value * factor));
}

bool StartupUtils::needsResolutionHint(int displayWidth, double factor)
{
    // At a factor of 1.5 the limit is 1800: a display 1799 wide gets the hint, one of exactly 1800
    // does not.
    return displayWidth < scale(1200, factor);
}
