// The French, Spanish, Turkish and Portuguese tables, each laid over the English one.
#include "lang/FixedTexts.h"
#include "lang/SourceTextKeys.h"
#include "lang/TextTableChecks.h"
#include "lang/TextTables.h"

#include <gtest/gtest.h>

#include <wx/debug.h>
#include <wx/regex.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct Language {
    const char* id;
    preferenceMap (*build)();
    std::size_t rows;
    const FixedText* fixed;
    std::size_t fixedCount;
    /// Keys of the English table that the language leaves to English.
    std::vector<const char*> leftToEnglish;
    /// Keys whose "<em>" marks differ from English on purpose (the filter hints without AI).
    std::set<std::string> marksDiffer;
    /// Keys that are only shown, never formatted, and may hold a bare percent sign.
    std::set<std::string> shownOnly;
};

const std::vector<const char*> kAccountKeys = {"AVV_NAV_LABEL", "Q7X_ACCOUNT",
                                               "Q7_PASSWORD_POLICY_TITLE"};
const std::set<std::string> kFilterHintsWithoutAI = {"FILTER_SELECTION_WITH_AI",
                                                     "FILTER_TEXTS_AND_GROUPS_WITH_AI"};

template <std::size_t N>
Language language(const char* id, preferenceMap (*build)(), std::size_t rows,
                  const FixedText (&fixed)[N])
{
    Language result{id, build, rows, fixed, N, kAccountKeys, {}, {}};
    return result;
}

std::vector<Language> languages()
{
    std::vector<Language> result;
    Language fr = language("fr", get_fr_lang, 1122, kFrenchFixedTexts);
    fr.shownOnly = {"FUSION_PROJECT_INFO_2"};
    result.push_back(fr);
    Language es = language("es", get_es_lang, 1032, kSpanishFixedTexts);
    es.marksDiffer = kFilterHintsWithoutAI;
    result.push_back(es);
    Language tr = language("tr", get_tr_lang, 1032, kTurkishFixedTexts);
    tr.marksDiffer = kFilterHintsWithoutAI;
    result.push_back(tr);
    // The bookings page stays English in Portuguese, its page indicator included.
    Language pt = language("pt", get_pt_lang, 1025, kPortugueseFixedTexts);
    pt.marksDiffer = kFilterHintsWithoutAI;
    for (const char* key :
         {"PREF_BOOKINGS_TITLE", "PREF_BOOKINGS_HEADER_DATE", "PREF_BOOKINGS_HEADER_BOOKING",
          "PREF_BOOKINGS_HEADER_QUOTA", "PREF_BOOKINGS_PAGE_INDICATOR", "PREF_BOOKINGS_BUTTON_PREV",
          "PREF_BOOKINGS_BUTTON_NEXT"}) {
        pt.leftToEnglish.push_back(key);
    }
    result.push_back(pt);
    return result;
}

/// Fails the running test on every wx assertion while it lives (a format that does not match
/// its arguments asserts in wxString::Format).
class AssertionsFail {
public:
    AssertionsFail()
        : m_previous(wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                                           const wxString& cond, const wxString& msg) {
              ADD_FAILURE() << "wx assertion " << cond.utf8_string() << " (" << msg.utf8_string()
                            << ") in " << func.utf8_string() << " at " << file.utf8_string() << ":"
                            << line;
          }))
    {
    }
    ~AssertionsFail() { wxSetAssertHandler(m_previous); }
    AssertionsFail(const AssertionsFail&) = delete;
    AssertionsFail& operator=(const AssertionsFail&) = delete;

private:
    wxAssertHandler_t m_previous;
};

class TranslatedTablesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_en = new preferenceMap(get_en_lang());
        s_tables = new std::map<std::string, preferenceMap>();
        for (const Language& l : languages()) {
            (*s_tables)[l.id] = l.build();
        }
    }
    static void TearDownTestSuite()
    {
        delete s_en;
        delete s_tables;
        s_en = nullptr;
        s_tables = nullptr;
    }

    static const preferenceMap& en() { return *s_en; }
    static const preferenceMap& table(const char* id) { return s_tables->at(id); }

private:
    static preferenceMap* s_en;
    static std::map<std::string, preferenceMap>* s_tables;
};

preferenceMap* TranslatedTablesTest::s_en = nullptr;
std::map<std::string, preferenceMap>* TranslatedTablesTest::s_tables = nullptr;

/// Replaces the named placeholders one after the other, as the analysis tables do.
wxString filled(wxString text, const std::vector<std::pair<const char*, const char*>>& values)
{
    for (const auto& [name, value] : values) {
        text.Replace(name, value);
    }
    return text;
}

}  // namespace

TEST_F(TranslatedTablesTest, KeysAreEnglishKeysInTheirNumberAndNoTextIsEmpty)
{
    for (const Language& l : languages()) {
        SCOPED_TRACE(l.id);
        const preferenceMap& t = table(l.id);
        EXPECT_EQ(t.size(), l.rows);
        EXPECT_EQ(keysMissingIn(en(), t), "");
        for (const auto& [key, text] : t) {
            EXPECT_FALSE(text.empty()) << utf8(key);
        }
        for (const char* key : l.leftToEnglish) {
            EXPECT_TRUE(t.find(key) == t.end()) << key;
        }
    }
}

// The sources are read, not a list kept beside them: a key that the code names but a table lacks
// shows English (or nothing at all) to the user.
TEST_F(TranslatedTablesTest, EveryKeyTheSourcesNameHasATextInEveryLanguage)
{
    const SourceTextKeys keys = scanSourceTextKeys(Q7_SOURCE_ROOT, "lang");
    // A scan that finds (next to) nothing proves nothing.
    ASSERT_GT(keys.lookedUp.size(), 300u);
    for (const auto& [key, file] : keys.lookedUp) {
        EXPECT_TRUE(en().find(key) != en().end()) << key << " is looked up in " << file;
    }
    std::set<std::string> addresses;
    for (const wxString& key : webAddressKeys()) {
        addresses.insert(utf8(key));
    }
    for (const Language& l : languages()) {
        SCOPED_TRACE(l.id);
        const std::set<std::string> leftToEnglish(l.leftToEnglish.begin(), l.leftToEnglish.end());
        std::string missing;
        for (const std::string& key : keys.literals) {
            if (en().find(key) != en().end() && table(l.id).find(key) == table(l.id).end() &&
                leftToEnglish.count(key) == 0 && addresses.count(key) == 0) {
                missing += key + " ";
            }
        }
        EXPECT_EQ(missing, "");
    }
}

TEST_F(TranslatedTablesTest, FixedTextsStandExactlyAsWritten)
{
    for (const Language& l : languages()) {
        SCOPED_TRACE(l.id);
        const preferenceMap& t = table(l.id);
        for (std::size_t i = 0; i < l.fixedCount; ++i) {
            const FixedText& row = l.fixed[i];
            const wxString expected =
                row.text ? wxString::FromUTF8(row.text) : textOf(en(), row.key);
            EXPECT_EQ(textOf(t, row.key), expected) << row.key;
        }
    }
}

TEST_F(TranslatedTablesTest, TextsKeepTheConversionsPlaceholdersAndMarksOfEnglish)
{
    for (const Language& l : languages()) {
        SCOPED_TRACE(l.id);
        for (const auto& [key, text] : table(l.id)) {
            SCOPED_TRACE(utf8(key));
            const wxString english = textOf(en(), key);
            if (l.shownOnly.count(utf8(key)) == 0) {
                EXPECT_EQ(joined(printfConversions(text)), joined(printfConversions(english)));
            }
            EXPECT_EQ(joined(namedPlaceholders(text)), joined(namedPlaceholders(english)));
            if (l.marksDiffer.count(utf8(key)) == 0) {
                EXPECT_EQ(joined(marks(text)), joined(marks(english)));
            } else {
                EXPECT_TRUE(marks(text).empty());
            }
        }
    }
}

// Every format once, with arguments of the kinds its conversions ask: none may assert, and every
// argument must land in the result.
TEST_F(TranslatedTablesTest, EveryFormatFormatsWithoutAnAssertion)
{
    const AssertionsFail assertionsFail;
    for (const Language& l : languages()) {
        SCOPED_TRACE(l.id);
        for (const auto& [key, text] : table(l.id)) {
            const std::vector<wxString> conversions = printfConversions(text);
            if (conversions.empty() || l.shownOnly.count(utf8(key)) != 0) {
                continue;
            }
            SCOPED_TRACE(utf8(key));
            const wxString formatted = formatAsCallersDo(joined(conversions), text);
            const bool numeric = conversions[0] == "%d" || conversions[0] == "%i";
            EXPECT_EQ(formatted.Freq('%'), text.Freq('%') - conversions.size());
            EXPECT_NE(formatted.Find(numeric ? "4711" : "ARG"), wxNOT_FOUND);
        }
    }
}

// The exports propose file names made of these texts and name worksheets by the others; a slash
// would end in another folder, and a workbook refuses a sheet name it cannot hold.
TEST_F(TranslatedTablesTest, FileNamePartsAndSheetNamesAreUsable)
{
    const char* const fileNameParts[] = {"AI_DIALOG",
                                         "ALL_TEXTS",
                                         "EXPORT_AI_DOCUMENTATION_TITLE",
                                         "EXPORT_CASE_SUMMARIES_TITLE",
                                         "EXPORT_GROUP_COMMENTS_TITLE",
                                         "EXPORT_TABLE_TITLE",
                                         "EXPORT_TEXT_SRT_TITLE",
                                         "EXPORT_THEMATIC_SUMMARIES_TITLE",
                                         "SEARCH_IN_VIEW",
                                         "SELECTION",
                                         "SUMMARY",
                                         "TEXT"};
    const char* const sheetNames[] = {"EXCEL_DIST_SHEET", "EXCEL_CODING_SHEET",
                                      "EXCEL_CURRENT_VIEW_SHEET_NUMBER",
                                      "EXCEL_CURRENT_VIEW_SHEET_TEXT"};
    // Spanish names its two sheets of the whole project longer than a workbook allows; the
    // export shortens them.
    const std::set<std::string> overlongSheets = {"es EXCEL_DIST_SHEET", "es EXCEL_CODING_SHEET"};
    for (const Language& l : languages()) {
        SCOPED_TRACE(l.id);
        const preferenceMap& t = table(l.id);
        for (const char* key : fileNameParts) {
            const wxString text = textOf(t, key);
            EXPECT_EQ(text.find_first_of(wxString("/") + wxUniChar(0)), wxString::npos) << key;
        }
        for (const char* key : sheetNames) {
            const wxString text = textOf(t, key);
            EXPECT_EQ(text.find_first_of("[]:*?/\\"), wxString::npos) << key;
            const bool overlong = overlongSheets.count(std::string(l.id) + " " + key) != 0;
            EXPECT_EQ(text.length() > 31, overlong) << key << " " << text.length();
        }
    }
}

TEST_F(TranslatedTablesTest, KeysALanguageLacksShowEnglish)
{
    for (const Language& l : languages()) {
        SCOPED_TRACE(l.id);
        const preferenceMap laid = buildTextTable(l.id);
        EXPECT_EQ(keysOf(laid), keysOf(en()));
        for (const auto& [key, english] : en()) {
            const auto own = table(l.id).find(key);
            EXPECT_EQ(textOf(laid, key), own == table(l.id).end() ? english : own->second)
                << utf8(key);
        }
        for (const char* key : l.leftToEnglish) {
            EXPECT_EQ(textOf(laid, key), textOf(en(), key)) << key;
        }
        EXPECT_EQ(textOf(laid, "AVV_NAV_LABEL"), "GDPR contracts");
        for (const wxString& key : webAddressKeys()) {
            EXPECT_EQ(textOf(laid, key), textOf(en(), key)) << utf8(key);
        }
        // The support address is a setting here too.
        EXPECT_NE(textOf(laid, "BETA_HINT").Find(defaultSupportMailAddress()), wxNOT_FOUND);
        EXPECT_EQ(textOf(laid, "BETA_HINT").Find("%mail%"), wxNOT_FOUND);
        TextAddresses settings;
        settings.supportMail = "help@mail.invalid";
        settings.webPages["MANUAL_LINK"] = "https://manual.invalid/";
        const preferenceMap configured = buildTextTable(l.id, settings);
        EXPECT_NE(textOf(configured, "BETA_HINT").Find("help@mail.invalid"), wxNOT_FOUND);
        EXPECT_EQ(textOf(configured, "MANUAL_LINK"), "https://manual.invalid/");
    }
}

TEST_F(TranslatedTablesTest, FormattedTextsReadNaturally)
{
    struct Case {
        const char* id;
        const char* key;
        const wchar_t* expected;
    };
    const Case counters[] = {
        {"fr", "AI_DIALOG_PROMPT_WORD_LIMIT_COUNTER", L"120 sur 500 mots"},
        {"es", "AI_DIALOG_PROMPT_WORD_LIMIT_COUNTER", L"120 de 500 palabras"},
        {"tr", "AI_DIALOG_PROMPT_WORD_LIMIT_COUNTER", L"120 / 500 kelime"},
        {"pt", "AI_DIALOG_PROMPT_WORD_LIMIT_COUNTER", L"120 de 500 palavras"},
    };
    for (const Case& c : counters) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(wxString::Format(textOf(table(c.id), c.key), 120, 500), wxString(c.expected));
    }

    EXPECT_EQ(wxString::Format(textOf(table("fr"), "PREF_BOOKINGS_PAGE_INDICATOR"), 2, 7),
              "Page 2 sur 7");

    const Case intersections[] = {
        {"fr", "CALCULATION_INTERSECTION_CELL_TOOLTIP",
         L"\u00AB\u00A0A\u00A0\u00BB intersecte 3 fois avec \u00AB\u00A0B\u00A0\u00BB"},
        {"es", "CALCULATION_INTERSECTION_CELL_TOOLTIP", L"\"A\" se interseca 3 veces con \"B\""},
        {"pt", "CALCULATION_INTERSECTION_CELL_TOOLTIP", L"\"A\" intersecta 3 vezes com \"B\""},
        // The Turkish order differs from the English one: both codes first, then the count.
        {"tr", "CALCULATION_INTERSECTION_CELL_TOOLTIP", L"\"A\" \"B\" ile 3 kez kesi\u015Fiyor"},
    };
    for (const Case& c : intersections) {
        SCOPED_TRACE(c.id);
        const wxString text = filled(textOf(table(c.id), c.key),
                                     {{"%code1%", "A"}, {"%code2%", "B"}, {"%number%", "3"}});
        EXPECT_EQ(text, wxString(c.expected));
    }
}

TEST_F(TranslatedTablesTest, TextsThatCallersExtendOrCutStandAsTheyNeed)
{
    for (const Language& l : languages()) {
        SCOPED_TRACE(l.id);
        const preferenceMap& t = table(l.id);
        // The comment of a taken-over transcription adds its own colon.
        EXPECT_FALSE(textOf(t, "Q7X_QUALITY").EndsWith(":"));
        // One paragraph: the message dialog shows it without breaks.
        EXPECT_EQ(textOf(t, "OLD_FORMAT_HINT").Find('\n'), wxNOT_FOUND);
        // The name follows directly.
        EXPECT_TRUE(textOf(t, "REFI_TEXT_IMPORT_WARNING").EndsWith(": "));
        EXPECT_TRUE(textOf(t, "Q7X_I_ACCEPT_AGB").EndsWith(" "));
        // Both halves of the loading line keep their spaces, where the language has them.
        if (t.find("PROJECT_LOAD_PROCESS_1") != t.end()) {
            EXPECT_TRUE(textOf(t, "PROJECT_LOAD_PROCESS_1").EndsWith(" "));
            EXPECT_TRUE(textOf(t, "PROJECT_LOAD_PROCESS_2").StartsWith(" "));
            EXPECT_TRUE(textOf(t, "PROJECT_LOAD_PROCESS_2").EndsWith(" "));
        }
    }
}

TEST_F(TranslatedTablesTest, TextsNameTheLinuxDesktop)
{
    const std::map<std::string, wxString> keyring = {
        {"fr", "trousseau"},
        {"es", "llavero"},
        {"pt", "chaveiro"},
        {"tr", L"masa\u00FCst\u00FC anahtarl\u0131\u011F"}};
    for (const Language& l : languages()) {
        SCOPED_TRACE(l.id);
        const preferenceMap& t = table(l.id);
        for (const auto& [key, text] : t) {
            EXPECT_EQ(text.Lower().Find("macos"), wxNOT_FOUND) << utf8(key);
            EXPECT_EQ(text.Find("Keychain"), wxNOT_FOUND) << utf8(key);
            EXPECT_NE(text, "Cmd") << utf8(key);
        }
        EXPECT_EQ(textOf(t, "KEY_CTRL"), "Ctrl");
        EXPECT_NE(textOf(t, "Q7X_STORE_CREDENTIALS").Find(keyring.at(l.id)), wxNOT_FOUND);
    }
}

// The crash notices send the user to the autosave page the way the menus of this program lead
// there, in the words the menus and the preference dialog show.
TEST_F(TranslatedTablesTest, CrashNoticesNameTheWayToTheAutosavePage)
{
    std::vector<std::pair<std::string, preferenceMap>> laid = {{"en", en()},
                                                               {"de", buildTextTable("de")}};
    for (const Language& l : languages()) {
        laid.emplace_back(l.id, buildTextTable(l.id));
    }
    for (const auto& [id, t] : laid) {
        SCOPED_TRACE(id);
        wxString preferences = textOf(t, "PREFERENCES");
        preferences.EndsWith(L"\u2026", &preferences);
        const wxString way = textOf(t, "MENU_FILE") + L" \u2192 " + preferences + L" \u2192 " +
                             textOf(t, "AUTOSAVE");
        for (const char* key : {"CRASH_MESSAGE", "CRASH_MESSAGE_NO_PROJECT"}) {
            EXPECT_NE(textOf(t, key).Find(way), wxNOT_FOUND) << key << ": " << utf8(way);
        }
    }
}

TEST_F(TranslatedTablesTest, FrenchTypographyAndUnformattedTextsHold)
{
    const preferenceMap& fr = table("fr");
    // Guillemets with no-break spaces inside: « passage ».
    EXPECT_EQ(textOf(fr, "QUOTE_OPENSIGN") + "passage" + textOf(fr, "QUOTE_CLOSESIGN"),
              wxString(L"\u00AB\u00A0passage\u00A0\u00BB"));
    // Shown as it stands, never formatted: the percent sign stays.
    EXPECT_NE(textOf(fr, "FUSION_PROJECT_INFO_2").Find("100%"), wxNOT_FOUND);
    // The caller appends its value directly.
    for (const char* key : {"VIEW_AS", "SEARCH_RESULT_WORD_RANGE", "AUTOPLAYPAUSE_MODE_STOPTIME"}) {
        EXPECT_TRUE(textOf(fr, key).EndsWith(" ")) << key;
        EXPECT_FALSE(textOf(en(), key).EndsWith(" ")) << key;
    }
    EXPECT_EQ(textOf(fr, "OK"), "OK");
    // A no-break space, never a plain one or none, before "?", "!", ":" and ";" after a word.
    const wxRegEx wrongSpace(L"( [?!:;])|([[:alpha:]][?!]($| |\n))", wxRE_ADVANCED);
    for (const auto& [key, text] : fr) {
        EXPECT_FALSE(wrongSpace.Matches(text)) << utf8(key) << ": " << utf8(text);
    }
    // Only the texts fixed as the English ones equal them; every other text is French.
    std::set<std::string> english;
    for (const FixedText& row : kFrenchFixedTexts) {
        if (row.text == nullptr || wxString::FromUTF8(row.text) == textOf(en(), row.key)) {
            english.insert(row.key);
        }
    }
    for (const auto& [key, text] : fr) {
        if (text == textOf(en(), key)) {
            EXPECT_EQ(english.count(utf8(key)), 1u) << utf8(key);
        }
    }
    // These French texts are one paragraph although English breaks them.
    for (const char* key :
         {"GLOBAL_HOTKEY_PLAYER_REGISTRATION_FAILED", "NEW_FORMAT_HINT", "OLD_FORMAT_HINT",
          "QDC_HINT", "REFI_HINT", "REFI_IMPORT_HINT", "SET_COLOUR_TO_CHILDS"}) {
        EXPECT_EQ(textOf(fr, key).Find('\n'), wxNOT_FOUND) << key;
        EXPECT_NE(textOf(en(), key).Find('\n'), wxNOT_FOUND) << key;
    }
    // A text that ends in an ellipsis in English ends in one here.
    for (const auto& [key, english] : en()) {
        if (english.EndsWith(L"\u2026") && fr.find(key) != fr.end()) {
            EXPECT_TRUE(textOf(fr, key).EndsWith(L"\u2026")) << utf8(key);
        }
    }
}

TEST(MendedTextsTest, EveryMendedTextLeftItsEarlierWording)
{
    const std::map<std::string, preferenceMap (*)()> builders = {
        {"en", get_en_lang}, {"de", get_de_lang}, {"fr", get_fr_lang},
        {"es", get_es_lang}, {"pt", get_pt_lang}, {"tr", get_tr_lang}};
    std::map<std::string, preferenceMap> tables;
    std::set<std::string> seen;
    for (const MendedText& row : kMendedTexts) {
        SCOPED_TRACE(std::string(row.language) + " " + row.key);
        EXPECT_TRUE(seen.insert(std::string(row.language) + " " + row.key).second)
            << "listed twice";
        EXPECT_STRNE(row.reason, "");
        ASSERT_EQ(builders.count(row.language), 1u);
        auto [it, fresh] = tables.try_emplace(row.language);
        if (fresh) {
            it->second = builders.at(row.language)();
        }
        ASSERT_TRUE(it->second.find(row.key) != it->second.end());
        EXPECT_NE(textOf(it->second, row.key), wxString::FromUTF8(row.before));
    }
}

TEST_F(TranslatedTablesTest, TurkishSuffixesAfterQ7FollowItsReading)
{
    // "q7" reads "kü yedi": the suffixes follow the final "i" ("q7'nin", "q7'yi", "q7'de").
    for (const auto& [key, text] : table("tr")) {
        for (const wchar_t* wrong : {L"q7'ün", L"q7'ü ", L"q7'te", L"q7'ta", L"q7'un", L"q7'a "}) {
            EXPECT_EQ(text.Find(wrong), wxNOT_FOUND) << utf8(key);
        }
    }
}

TEST_F(TranslatedTablesTest, PortugueseNamesACodedPassageWithOneWord)
{
    // "passagem" throughout; "trecho" would name the same thing a second way.
    int passages = 0;
    for (const auto& [key, text] : table("pt")) {
        const wxString lower = text.Lower();
        EXPECT_EQ(lower.Find(L"trecho"), wxNOT_FOUND) << utf8(key);
        passages += lower.Find(L"passage") != wxNOT_FOUND ? 1 : 0;
    }
    EXPECT_GE(passages, 40);
}

TEST_F(TranslatedTablesTest, TextSubstitutionElementsAreNotNamedAsPassages)
{
    // A text substitution's element and a coded passage are two things with two words.
    const struct Case {
        const char* id;
        const wchar_t* passageWord;
    } cases[] = {{"es", L"fragmento"}, {"pt", L"trecho"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        for (const auto& [key, text] : table(c.id)) {
            if (key.StartsWith("MNEMONIC")) {
                EXPECT_EQ(text.Lower().Find(c.passageWord), wxNOT_FOUND) << utf8(key);
            }
        }
    }
}
