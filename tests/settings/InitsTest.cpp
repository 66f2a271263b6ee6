/*
 * Checks how the main preferences and the text table of the program are set up.
 * `Inits::setMainPrefs` fills the global `mainPrefs` with defaults and the values of prefs.pref in
 * a temporary folder; `Inits::setLanguage` then takes the language from those preferences and
 * fills the global `languagePrefs`. The order therefore matters: a test that sets the language
 * sets up `mainPrefs` first. Both pointers outlive a test, so the tests that use them begin by
 * setting up their own preferences.
 */
#include "settings/Inits.h"

#include "lang/TextTables.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

namespace {

class InitsTest : public ::testing::Test {
protected:
    // The separator at the end lets names be appended directly, as for the autosave folder below.
    wxString settingsDir() const { return wxString::FromUTF8(m_dir.path().string() + "/"); }

    TempDir m_dir;
};

// Returns only lines ended by a newline; text after the last newline is dropped, so the 62
// expected below are complete lines.
std::vector<std::string> linesOf(const std::string& content)
{
    std::vector<std::string> lines;
    std::string line;
    for (const char c : content) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return lines;
}

}  // namespace

TEST_F(InitsTest, FirstStartHasEveryDefault)
{
    Inits::setMainPrefs(settingsDir());
    ASSERT_NE(mainPrefs, nullptr);
    struct Case {
        const wxString& key;
        wxString value;
    };
    const Case cases[] = {
        {PREFID_LANGUAGE, "NONE"},
        {PREFID_AUTOSAVE_TIME, "5"},
        {PREFID_WINDOW_WIDTH, "-1"},
        {PREFID_TIMESTAMP_FORMAT, "#HH:MM:SS#"},
        {PREFID_EXPORT_WITH_TIMESTAMPS, "1"},
        {PREFID_WINDOW_MAXIMIZED, "0"},
        {PREFID_Q7X_TEXT_COMMENT, "Q7X_TEXT_COMMENT_SHORT"},
        {PREFID_FS_FOURTH_BUTTON, "FS_FUNCTION_INSERT_TIMESTAMP"},
        {PREFID_LAST_VERSION, VERSION},
        {PREFID_AUTOSAVE_DIR, settingsDir() + "autosave"},
        {PREFID_PROXY, ""},
        {PREFID_WAVEFORM, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.utf8_string());
        EXPECT_TRUE(mainPrefs->keyExists(c.key));
        EXPECT_EQ(mainPrefs->GetPref(c.key), c.value);
    }
    EXPECT_FALSE(mainPrefs->GetPref(PREFID_LAST_PATH).empty());
    // This hint has no default entry: a missing key means that its message has not been answered
    // yet.
    EXPECT_FALSE(mainPrefs->keyExists(PREFID_COPY_HINT));

    ASSERT_TRUE(mainPrefs->Save());
    const auto lines = linesOf(m_dir.readFile("prefs.pref"));
    EXPECT_EQ(lines.size(), 62u);
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    // The stored name of this key itself begins with PREFID_, unlike FIXED_WIDTH_MODE below, and
    // must stay so for existing files to be read.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "PREFID_PERSON_DETECTION_ON_COLON=1"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "FIXED_WIDTH_MODE=0"), lines.end());
}

TEST_F(InitsTest, FileValuesAndUnknownKeysAreKept)
{
    m_dir.writeFile("prefs.pref", "AUTOSAVE_TIME=9\nFROM_A_NEWER_VERSION=x\nLANGUAGE=de\n");
    Inits::setMainPrefs(settingsDir().BeforeLast('/'));  // the separator is added
    EXPECT_EQ(mainPrefs->GetFile(), settingsDir() + "prefs.pref");
    EXPECT_EQ(mainPrefs->GetPrefInt(PREFID_AUTOSAVE_TIME), 9);
    EXPECT_EQ(mainPrefs->GetPref(PREFID_LANGUAGE), "de");
    ASSERT_TRUE(mainPrefs->Save());
    // A key the program does not know must survive loading and saving, or a save would delete
    // settings that a newer version wrote.
    EXPECT_NE(m_dir.readFile("prefs.pref").find("FROM_A_NEWER_VERSION=x\n"), std::string::npos);
}

TEST_F(InitsTest, ResettingPreferencesKeepsTheOnesThatAreNotResettable)
{
    Inits::setMainPrefs(settingsDir());
    mainPrefs->ChangePref(PREFID_AUTOSAVE_TIME, 15);
    mainPrefs->ChangePref(PREFID_LANGUAGE, "fr");
    mainPrefs->ChangePref(PREFID_WINDOW_WIDTH, 1200);
    mainPrefs->ChangePref(PREFID_TEXT_AS_MONO, true);
    // Of the four changed values only the autosave time is resettable: 15 becomes 5 again, while
    // language, window width and mono text stay as changed.
    mainPrefs->ResetAll();
    EXPECT_EQ(mainPrefs->GetPrefInt(PREFID_AUTOSAVE_TIME), 5);
    EXPECT_EQ(mainPrefs->GetPref(PREFID_LANGUAGE), "fr");
    EXPECT_EQ(mainPrefs->GetPrefInt(PREFID_WINDOW_WIDTH), 1200);
    EXPECT_TRUE(mainPrefs->GetPrefBool(PREFID_TEXT_AS_MONO));
}

TEST_F(InitsTest, ResettingHintsRemovesTheHintKeysButNotTheExportHints)
{
    std::string file;
    const wxString* hints[] = {&PREFID_ASSIGN_FOUND_MEDIA_HINT,
                               &PREFID_COPY_HINT,
                               &PREFID_CODING_NOT_VISIBLE_HINT,
                               &PREFID_FUSION_PROJECT_HINT,
                               &PREFID_REPLACE_TIMESTAMPS_HINT,
                               &PREFID_RESOLUTION_HINT,
                               &PREFID_SELECT_MEMO_HINT,
                               &PREFID_SHOW_ENABLE_CORRECTIONMODE_QUESTION,
                               &PREFID_SHOW_CORRECTION_MODE_DISABLED_MESSAGE};
    // Each hint gets its answer and its action entry, so nine hints make 18 lines; the reset has
    // to remove both entries of each.
    for (const wxString* hint : hints) {
        file += hint->utf8_string() + "=1\n" + hint->utf8_string() + "_ACTION=5100\n";
    }
    file += "HIDE_REFI_HINT=1\n";
    m_dir.writeFile("prefs.pref", file);
    Inits::setMainPrefs(settingsDir());

    mainPrefs->RemoveAllFromRemoveList();
    ASSERT_TRUE(mainPrefs->Save());
    for (const wxString* hint : hints) {
        EXPECT_FALSE(mainPrefs->keyExists(*hint));
        EXPECT_FALSE(mainPrefs->keyExists(*hint + PREFSUFFIX_HINT_ACTION));
    }
    EXPECT_TRUE(mainPrefs->GetPrefBool(PREFID_HIDE_REFI_HINT));
    const std::string saved = m_dir.readFile("prefs.pref");
    // The search looks for a part of the text, so it would find a leftover COPY_HINT_ACTION as
    // well.
    EXPECT_EQ(saved.find("COPY_HINT"), std::string::npos);
    EXPECT_NE(saved.find("HIDE_REFI_HINT=1\n"), std::string::npos);
}

TEST(LanguageTest, LocaleLanguageOfEachId)
{
    struct Case {
        const char* id;
        wxLanguage expected;
    };
    // Ids are compared exactly: FR in capitals and de_DE with a region give no language, and
    // neither does en.
    const Case cases[] = {
        {"de", wxLANGUAGE_GERMAN},     {"fr", wxLANGUAGE_FRENCH},  {"tr", wxLANGUAGE_TURKISH},
        {"pt", wxLANGUAGE_PORTUGUESE}, {"es", wxLANGUAGE_SPANISH}, {"en", wxLANGUAGE_UNKNOWN},
        {"NONE", wxLANGUAGE_UNKNOWN},  {"FR", wxLANGUAGE_UNKNOWN}, {"de_DE", wxLANGUAGE_UNKNOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Inits::localeLanguage(c.id), c.expected);
    }
}

TEST(LanguageTest, ChosenTableLiesOverEnglish)
{
    TempDir dir;
    Inits::setMainPrefs(wxString::FromUTF8(dir.path().string()));
    struct Case {
        const char* id;
        // The table expected over the English one; null where English alone must appear, because
        // the id is en or not known.
        preferenceMap (*table)();
    };
    const Case cases[] = {{"fr", get_fr_lang},
                          {"FR", nullptr},
                          {"de_DE", nullptr},
                          {"en", nullptr},
                          {"pt", get_pt_lang}};
    const preferenceMap english = get_en_lang();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        mainPrefs->ChangePref(PREFID_LANGUAGE, c.id);
        // Starts each case without a table, since `setLanguage` keeps entries of an existing one;
        // the pointer is cleared so that the deleted object is not used again.
        delete languagePrefs;
        languagePrefs = nullptr;
        Inits::setLanguage();
        ASSERT_NE(languagePrefs, nullptr);
        const preferenceMap chosen = c.table ? c.table() : preferenceMap();
        for (const auto& [key, text] : english) {
            const auto it = chosen.find(key);
            // A key the chosen table lacks must show the English text, so a gap in a translation
            // does not leave a blank.
            EXPECT_EQ(languagePrefs->GetPref(key), it == chosen.end() ? text : it->second);
        }
        EXPECT_EQ(languagePrefs->GetPref("NO_TABLE_HOLDS_THIS_KEY"), "");
    }

    // A second call lays the tables again; entries of the first stay.
    preferenceMap extra;
    extra["EXTRA"] = "kept";
    languagePrefs->SetPreferences(extra);
    Inits::setLanguage();
    EXPECT_EQ(languagePrefs->GetPref("EXTRA"), "kept");
}

TEST(LanguageTest, AddressesOfTheSettingsReplaceTheReservedDefaults)
{
    TempDir dir;
    Inits::setMainPrefs(wxString::FromUTF8(dir.path().string()));
    mainPrefs->ChangePref(PREFID_LANGUAGE, "de");
    TextAddresses addresses;
    addresses.webPages["MANUAL_LINK"] = "https://help.velmora.test/handbuch";
    addresses.supportMail = "desk@velmora.test";
    Inits::setLanguage(addresses);
    EXPECT_EQ(languagePrefs->GetPref("MANUAL_LINK"), "https://help.velmora.test/handbuch");
    // The mail address stands inside a longer text, so it is searched for and not compared;
    // finding it without the default shows that it was replaced and not merely added.
    EXPECT_NE(languagePrefs->GetPref("BETA_HINT").Find("desk@velmora.test"), wxNOT_FOUND);
    EXPECT_EQ(languagePrefs->GetPref("BETA_HINT").Find(defaultSupportMailAddress()), wxNOT_FOUND);
    // Pages the settings do not name keep their reserved default.
    EXPECT_NE(languagePrefs->GetPref("Q7_REGISTER_URI").Find(".example"), wxNOT_FOUND);
}
