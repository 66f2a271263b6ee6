/*
 * Checks the start-up helpers directly, without opening a window: window size, start mode,
 * scaling, locales, folder preferences and the language question. The pure calculations run over
 * tables or literals. The folder and language tests work on real files in a temporary directory
 * and read back the disk, the stored preference or both. The path locale and the umask belong to
 * the whole process, so the tests that change them keep the old value and put it back at the end.
 */
#include "app/StartupUtils.h"

#include "settings/PreferenceManager.h"
#include "support/TempDir.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>
#include <wx/log.h>

#include <sstream>
#include <sys/stat.h>

namespace fs = boost::filesystem;

TEST(StartupUtilsTest, WindowGeometry)
{
    // A stored size of -1 stands for unset. The threshold and the minimum are in the same pixels
    // as the display, so the doubled-scale row doubles both, 1200 to 2400 and 960 to 1920.
    struct Case {
        const char* name;
        int storedWidth, storedHeight;
        wxSize display;
        int threshold, minWidth;
        wxSize expected;
    };
    // On 1920x1080 an unset size gives 1309x737, about 68% of each side. The same share of
    // 1280x800 would be about 873x545, yet 1200x650 is expected: the width rises to the threshold
    // and the height to a lower bound. A display 1100 wide has no room for the threshold of 1200,
    // so the width becomes the minimum of 960. A stored pair that is incomplete or wider than the
    // display is dropped whole, as 3000x700 shows.
    const Case cases[] = {
        {"first start on 1280x800", -1, -1, {1280, 800}, 1200, 960, {1200, 650}},
        {"first start on 1920x1080", -1, -1, {1920, 1080}, 1200, 960, {1309, 737}},
        {"threshold not below display", -1, -1, {1100, 800}, 1200, 960, {960, 650}},
        {"stored size fits", 1000, 700, {1920, 1080}, 1200, 960, {1000, 700}},
        {"stored width below minimum", 800, 700, {1920, 1080}, 1200, 960, {960, 700}},
        {"stored height unset", 1000, -1, {1920, 1080}, 1200, 960, {1309, 737}},
        {"stored size too wide", 3000, 700, {1920, 1080}, 1200, 960, {1309, 737}},
        {"doubled scale", -1, -1, {2560, 1440}, 2400, 1920, {2400, 982}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StartupUtils::InitialSize initial =
            StartupUtils::initialWindowSize(c.storedWidth, c.storedHeight, c.display);
        // The width alone goes through this second step; the height is compared as
        // initialWindowSize returned it. A stored width of 1000 is below the threshold and still
        // stays 1000, while 800 is raised to the minimum of 960.
        const int width =
            StartupUtils::placedWindowWidth(initial, c.threshold, c.minWidth, c.display.x);
        EXPECT_EQ(wxSize(width, initial.size.y), c.expected);
    }
}

TEST(StartupUtilsTest, StartModeAndResolutionHint)
{
    EXPECT_EQ(StartupUtils::startMode(true, 1), 1);
    // A stored 1 is kept when the first argument is true. The other stored values tried here
    // become 2, and so does a 1 once the first argument is false.
    for (const int stored : {0, 2, 3, -1}) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(StartupUtils::startMode(true, stored), 2);
    }
    EXPECT_EQ(StartupUtils::startMode(false, 1), 2);

    // The unset marker must pass through unscaled; multiplied it would be -2 and no longer be
    // recognised as unset.
    EXPECT_EQ(StartupUtils::scale(-1, 2.0), -1);
    // 3 * 1.5 is 4.5 and has to round up to 5, where a plain cast to int would give 4.
    EXPECT_EQ(StartupUtils::scale(3, 1.5), 5);
    EXPECT_EQ(StartupUtils::scale(1200, 1.25), 1500);
    // The limit of 1200 is exclusive and grows with the scale: 1199 is too narrow and 1200 is
    // enough at 1.0, but at 2.0 even 1920 falls short, being only 960 unscaled.
    EXPECT_TRUE(StartupUtils::needsResolutionHint(1199, 1.0));
    EXPECT_FALSE(StartupUtils::needsResolutionHint(1200, 1.0));
    EXPECT_TRUE(StartupUtils::needsResolutionHint(1920, 2.0));
}

TEST(StartupUtilsTest, NumbersHaveNoGroupingAndPathsConvertAsUtf8)
{
    std::ostringstream errors;
    const std::locale base = StartupUtils::make_robust_locale(errors);
    std::ostringstream narrow;
    // The locale takes ownership of the facet, which is created with a reference count of zero, so
    // nothing here deletes it.
    narrow.imbue(StartupUtils::withoutDigitGrouping(std::locale(base, new std::numpunct<char>)));
    narrow << 1234567;
    EXPECT_EQ(narrow.str(), "1234567");
    std::wostringstream wide;
    // Wide streams use a separate numpunct<wchar_t> facet, so the narrow check above says nothing
    // about them.
    wide.imbue(StartupUtils::withoutDigitGrouping(base));
    wide << 7654321;
    EXPECT_EQ(wide.str(), L"7654321");

    // The path locale is global to the process. The returned one is kept so that later tests
    // convert paths as before.
    const std::locale previous =
        fs::path::imbue(StartupUtils::withUtf8Paths(std::locale::classic()));
    const fs::path path(std::wstring(L"Gr\u00fc\u00dfe \u20ac"));
    // The literal is split because a hex escape takes in every hex digit that follows: "\x9Fe"
    // would be read as one escape and swallow the letter e.
    EXPECT_EQ(path.string(), "Gr\xC3\xBC\xC3\x9F"
                             "e \xE2\x82\xAC");
    fs::path::imbue(previous);
}

TEST(StartupUtilsTest, EnsureDirectoryCreatesParentsPrivatelyAndReportsFailure)
{
    TempDir dir;
    const fs::path target = dir / "home" / ".config" / "q7";
    wxString error;
    // Neither "home" nor ".config" exists yet, so the call has to create three levels, and the
    // trailing slash must not disturb it.
    ASSERT_TRUE(StartupUtils::ensureDirectory(wxString::FromUTF8(target.string()) + "/", error));
    struct stat info {};
    ASSERT_EQ(::stat(target.string().c_str(), &info), 0);
    // The mask removes the file type bits from st_mode and leaves the permissions to compare.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // A directory that already exists counts as success, so callers need not test for it first.
    EXPECT_TRUE(StartupUtils::ensureDirectory(wxString::FromUTF8(target.string()), error));

    // A regular file in the place of a parent directory makes creation fail whatever rights the
    // test runs with.
    dir.writeFile("file", "x");
    EXPECT_FALSE(
        StartupUtils::ensureDirectory(wxString::FromUTF8((dir / "file" / "q7").string()), error));
    EXPECT_FALSE(error.empty());
}

TEST(StartupUtilsTest, FindOrCreateDirectory)
{
    TempDir dir;
    // Silences wxWidgets log output until the end of the test, as the failing path below is
    // intended.
    wxLogNull quiet;
    PreferenceManager prefs(wxString::FromUTF8((dir / "prefs.pref").string()));
    const wxString existing = wxString::FromUTF8(dir.path().string());
    const wxString fresh = wxString::FromUTF8((dir / "autosave").string());
    // Two levels are missing here. Unlike ensureDirectory, this function is expected to create the
    // last level alone, which makes this path fail.
    const wxString impossible = wxString::FromUTF8((dir / "missing" / "deeper").string());
    const wxString fallback = wxString::FromUTF8((dir / "default").string());

    prefs.Add("DIR", existing, false);
    StartupUtils::findOrCreateDirectory(prefs, "DIR", fallback);
    EXPECT_EQ(prefs.GetPref("DIR"), existing);

    // The parent of this path exists, so the folder is created and the preference keeps its value.
    prefs.ChangePref("DIR", fresh);
    StartupUtils::findOrCreateDirectory(prefs, "DIR", fallback);
    EXPECT_TRUE(fs::is_directory(dir / "autosave"));
    EXPECT_EQ(prefs.GetPref("DIR"), fresh);

    prefs.ChangePref("DIR", impossible);
    StartupUtils::findOrCreateDirectory(prefs, "DIR", fallback);
    EXPECT_EQ(prefs.GetPref("DIR"), fallback);
    // The fallback is written to the preference but not created by the same call.
    EXPECT_FALSE(fs::exists(dir / "default"));
}

TEST(StartupUtilsTest, TheAutosaveFolderIsTheOwnersOnlyWhateverTheUmask)
{
    TempDir dir;
    wxLogNull quiet;
    // With a umask of 0 nothing is filtered out of the requested mode, so the 0700 below must come
    // from the function itself.
    const mode_t mask = ::umask(0);
    PreferenceManager prefs(wxString::FromUTF8((dir / "prefs.pref").string()));
    const wxString own = wxString::FromUTF8((dir / "autosave").string());
    prefs.Add("DIR", own, false);
    StartupUtils::findOrCreateDirectory(prefs, "DIR", own);
    struct stat info {};
    ASSERT_EQ(::stat((dir / "autosave").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // The program's own folder of an earlier version is closed; a folder the user chose keeps
    // its mode (the copies written there are private by themselves).
    ::chmod((dir / "autosave").c_str(), 0755);
    // The preference equals the fallback passed in, which marks the folder as the program's own,
    // and its 0755 is tightened to 0700. Further down the two paths differ and 0755 has to
    // survive.
    StartupUtils::findOrCreateDirectory(prefs, "DIR", own);
    ASSERT_EQ(::stat((dir / "autosave").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    fs::create_directories(dir / "chosen");
    ::chmod((dir / "chosen").c_str(), 0755);
    prefs.ChangePref("DIR", wxString::FromUTF8((dir / "chosen").string()));
    StartupUtils::findOrCreateDirectory(prefs, "DIR", own);
    ASSERT_EQ(::stat((dir / "chosen").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    ::umask(mask);
}

TEST(StartupUtilsTest, LanguageIsAskedOnlyWhileNoneIsChosen)
{
    struct Case {
        const char* name;
        wxString stored;
        wxString answer;
        bool asked;
        wxString storedAfter;
    };
    const Case cases[] = {
        {"chosen", "NONE", "es", true, "es"},
        {"closed without a choice", "NONE", "", true, "NONE"},
        {"already set", "de", "fr", false, "de"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString file = wxString::FromUTF8((dir / "prefs.pref").string());
        {
            PreferenceManager prefs(file);
            prefs.Add("LANGUAGE", c.stored, false);
            bool asked = false;
            // The question is passed in as a callback, so the test can tell whether it was put at
            // all as well as what came back.
            const wxString result = StartupUtils::askLanguageIfUnset(prefs, [&] {
                asked = true;
                return c.answer;
            });
            EXPECT_EQ(asked, c.asked);
            // Without a question the result is empty, not the stored language: the "de" row
            // returns an empty string while the preference stays "de".
            EXPECT_EQ(result, c.asked ? c.answer : wxString());
            EXPECT_EQ(prefs.GetPref("LANGUAGE"), c.storedAfter);
        }
        if (!c.asked) {
            continue;
        }
        // What the next start reads: a choice is saved at once.
        PreferenceManager next(file);
        // The preference is registered with "NONE" before loading. Reading "es" afterwards
        // therefore proves that it came from the file and not from this default.
        next.Add("LANGUAGE", wxString("NONE"), false);
        next.Load();
        EXPECT_EQ(next.GetPref("LANGUAGE"), c.storedAfter);
    }
}
