/*
 * Checks how the preference directory, the program's own directory and the preferred locale are
 * derived from the process environment. The two tests that depend on environment variables change
 * them through ScopedEnv, then ask the code under test while the guard is still alive. Each table
 * row gets its own guard, so no row sees the variables of the one before.
 */
#include "utils/EnvironmentInfo.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>
#include <wx/utils.h>

#include <cstdlib>
#include <optional>

namespace {

/// Sets or unsets environment variables for one scope and restores them afterwards.
class ScopedEnv {
public:
    // May be called several times on one guard, even for the same name, since each call records
    // the value it replaces.
    void set(const char* name, const std::optional<std::string>& value)
    {
        // Null means unset, which is kept apart from an empty value. The text is copied before the
        // change, because setenv may invalidate the pointer.
        const char* old = std::getenv(name);
        m_saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        apply(name, value);
    }
    ~ScopedEnv()
    {
        // Newest first, so that the oldest saved value wins. If a variable holding 1 is set to 2
        // and then 3, the saved values are 1 and 2; restoring them forwards would leave it at 2.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            apply(it->first.c_str(), it->second);
        }
    }

private:
    static void apply(const char* name, const std::optional<std::string>& value)
    {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

}  // namespace

TEST(EnvironmentInfoTest, PreferenceDirectoryFollowsXdgConfigHome)
{
    struct Case {
        std::optional<std::string> xdg;
        wxString want;
    };
    const wxString home = wxGetHomeDir();
    // Only an absolute XDG_CONFIG_HOME counts. Unset, empty and relative values fall back to
    // .config in the home directory.
    const Case cases[] = {
        {"/custom/config", "/custom/config/q7"},
        {std::nullopt, home + "/.config/q7"},
        {"", home + "/.config/q7"},
        {"relative/config", home + "/.config/q7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        ScopedEnv env;
        env.set("XDG_CONFIG_HOME", c.xdg);
        const wxFileName dir = EnvironmentInfo::getInstance()->getPreferenceDirectory();
        EXPECT_TRUE(dir.IsDir());
        EXPECT_EQ(dir.GetPath(wxPATH_GET_VOLUME), c.want);
    }
}

TEST(EnvironmentInfoTest, ExecDirectoryEndsWithASeparator)
{
    const std::wstring dir = EnvironmentInfo::getInstance()->getExecDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), L'/');
    const std::string exe = boost::filesystem::read_symlink("/proc/self/exe").string();
    // The directory already carries its separator, so appending the bare file name must give back
    // the full path of the executable.
    EXPECT_EQ(wxString(dir) + wxFileName(exe).GetFullName(), wxString::FromUTF8(exe));
}

TEST(EnvironmentInfoTest, PreferredLocaleFromTheEnvironment)
{
    struct Case {
        const char* what;
        std::optional<std::string> lcAll;
        std::optional<std::string> lcCtype;
        std::optional<std::string> lang;
        std::string want;
    };
    // LC_ALL comes before LC_CTYPE, and that before LANG, with empty values skipped. Encoding and
    // modifier are cut off, so "fr_FR.ISO-8859-1@euro" becomes "fr_FR". POSIX becomes C, and text
    // that is no plausible locale name gives an empty result.
    const Case cases[] = {
        {"LANG with encoding", std::nullopt, std::nullopt, "de_DE.UTF-8", "de_DE"},
        {"LC_ALL wins", "fr_FR.ISO-8859-1@euro", std::nullopt, "de_DE.UTF-8", "fr_FR"},
        {"LC_CTYPE before LANG", std::nullopt, "es_ES", "de_DE", "es_ES"},
        {"empty LC_ALL is skipped", "", std::nullopt, "pt_BR.utf8", "pt_BR"},
        {"POSIX", std::nullopt, std::nullopt, "POSIX", "C"},
        {"C.UTF-8", std::nullopt, std::nullopt, "C.UTF-8", "C"},
        {"nothing set", std::nullopt, std::nullopt, std::nullopt, ""},
        {"no locale name", std::nullopt, std::nullopt, "de_DE;rm -rf", ""},
        {"too long", std::nullopt, std::nullopt, std::string(300, 'a'), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv env;
        // All three are set in each row, even to unset, so the locale of the machine running the
        // test cannot leak in.
        env.set("LC_ALL", c.lcAll);
        env.set("LC_CTYPE", c.lcCtype);
        env.set("LANG", c.lang);
        EXPECT_EQ(SystemLocale::getPreferredLocale(), c.want);
    }
}
