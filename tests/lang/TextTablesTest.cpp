#include "lang/TextTables.h"

#include "lang/TextTableChecks.h"

#include <gtest/gtest.h>

#include <wx/regex.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The base tables, the warnings of the REFI-QDA import (16), the reasons and warnings of
// loading (15), the crash notice without a project to reopen (1), the REFI-QDA import's
// question about files outside the project (2), the video window's title (1), the failed
// merge (1), the AI impulse that an AI comment in the selection rules out (1), the words of the
// print page (7), the names of the Word styles (24), the missing sound device (1), the reasons a
// Word document is not imported (3), the refused server certificate (2), the login at work (1),
// what the reading of a plain text left out or replaced (3) and the reasons a file that nests
// too deep, holds positions beyond its text or breaks an archive limit is refused or fitted (9);
// an archive that is not read, and a job result with nothing to import (3), for the two warnings
// that repeated a refusal (-2); a code tree nested too deep (1), the characters of a job
// result that were replaced (2), the shortened REFI selections, the contradicting encoding, the
// coding of an undefined code and the replaced parent of a code (4); the singular warnings of
// one range left out, one shortened and one timestamp left out (3); the note of an AI answer cut
// at its length and the keys refused while a project opens (2); the counted and the singular
// left-out selections, a rich text or source that gave no text and the reader's warnings before
// a merge (6); the hints of the start page's cards while a side column is closed (3); an AI
// answer ended by the service's error and one interrupted when q7 closed (2); a recording
// that got no job, by its reason (4); the speaker marks removed for want of a range, counted
// and singular, and what lay on them alone (3); a text source refused for its size, imported
// and in a REFI-QDA file (2); what the status line says when the memo key, the coding with the
// last code or a style does not act on the selection (6); an export and a merge while they run,
// and the keys refused meanwhile (3); the job list while its jobs are read (1); the undo and
// the redo of a merge while they run (2); the take-over of a transcript while it runs (1);
// Replace all, the deletion of a code or its codings and the changes of a text's speakers while
// they run (3); an undo and a redo that a quit came during and lets finish (2).
constexpr std::size_t kKeyCount = 1125;

class TextTablesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_en = new preferenceMap(get_en_lang());
        s_de = new preferenceMap(get_de_lang());
    }
    static void TearDownTestSuite()
    {
        delete s_en;
        delete s_de;
        s_en = nullptr;
        s_de = nullptr;
    }

    static const preferenceMap& en() { return *s_en; }
    static const preferenceMap& de() { return *s_de; }

private:
    static preferenceMap* s_en;
    static preferenceMap* s_de;
};

preferenceMap* TextTablesTest::s_en = nullptr;
preferenceMap* TextTablesTest::s_de = nullptr;

}  // namespace

TEST_F(TextTablesTest, EnglishAndGermanHoldTheSameCompleteKeySet)
{
    EXPECT_EQ(en().size(), kKeyCount);
    EXPECT_EQ(keysMissingIn(de(), en()), "");
    EXPECT_EQ(keysMissingIn(en(), de()), "");

    wxRegEx keyForm("^[A-Z0-9_]+(/[A-Z0-9_]+)?$");
    for (const auto& [key, english] : en()) {
        SCOPED_TRACE(utf8(key));
        EXPECT_TRUE(keyForm.Matches(key));
        EXPECT_FALSE(english.empty());
        auto german = de().find(key);
        ASSERT_TRUE(german != de().end()) << "no German text";
        EXPECT_FALSE(german->second.empty());
    }
}

TEST_F(TextTablesTest, GermanKeepsTheConversionsPlaceholdersAndMarksOfEnglish)
{
    for (const auto& [key, english] : en()) {
        SCOPED_TRACE(utf8(key));
        auto german = de().find(key);
        ASSERT_TRUE(german != de().end()) << "no German text";
        EXPECT_EQ(joined(printfConversions(english)), joined(printfConversions(german->second)));
        EXPECT_EQ(joined(namedPlaceholders(english)), joined(namedPlaceholders(german->second)));
        EXPECT_EQ(joined(marks(english)), joined(marks(german->second)));
    }
}

// Every printf pattern in the tables, with arguments of the matching types: formatting each text
// must succeed and put in every argument. A new pattern fails here until it gets a case.
TEST_F(TextTablesTest, EveryTextFormatsWithTheArgumentsItsConversionsAsk)
{
    for (const preferenceMap* table : {&en(), &de()}) {
        for (const auto& [key, text] : *table) {
            const std::vector<wxString> conversions = printfConversions(text);
            if (conversions.empty()) {
                continue;
            }
            SCOPED_TRACE(utf8(key));
            const wxString formatted = formatAsCallersDo(joined(conversions), text);
            const bool numeric = conversions[0] == "%d" || conversions[0] == "%i";
            const wxString argument = numeric ? "4711" : "ARG";
            EXPECT_EQ(formatted.Freq('%'), text.Freq('%') - conversions.size());
            EXPECT_EQ(formatted.length(), text.length() + conversions.size() * argument.length() -
                                              joined(conversions).length() + conversions.size());
        }
    }
}

// The texts that the windows, menus and exports give for their own keys.
TEST_F(TextTablesTest, TextsStandAsTheWindowsAndExportsNameThem)
{
    struct Case {
        const char* key;
        const char* english;
    };
    const Case cases[] = {
        {"PREF_AI_DISABLE", "Disable AI functions"},
        {"GLOBAL_EDITOR_ZOOM", "Global editor zoom"},
        {"TIMESTAMP_ON_ENTER", "Timestamps on Enter"},
        {"FOOTSWITCH", "Footswitch"},
        {"FOOTSWITCH_LEFT", "Left switch"},
        {"FOOTSWITCH_RIGHT", "Right switch"},
        {"FOOTSWITCH_MID", "Middle switch"},
        {"FOOTSWITCH_FOURTH", "Fourth switch"},
        {"EXPORT_TEXT_WITH_TIMESTAMPS", "Export with timestamps"},
        {"EXPORT_TEXT_WITH_PARA_NUMBERS", "Export with paragraph numbers"},
        {"SRT_EXPORT_SPLIT_LONG_PARAGRAPHS", "Automatically split long paragraphs"},
        {"SRT_EXPORT_MAX_CUE_CHARS", "Maximum subtitle length"},
        {"SRT_EXPORT_MAX_CUE_DURATION_SECONDS", "Maximum subtitle duration"},
        {"EXPORT_TEXT_DOCX", "Export (Word)"},
        {"EXPORT_TEXT_SRT", "Export (SRT)"},
        {"EXPORT_ALL_TEXTS_TITLE", "All texts"},
        {"IN", "In"},
        {"Q7_PASSWORD_POLICY_TITLE", "Password requirements"},
        {"EXPORT_AI_DOCUMENTATION_ANALYZED_PASSAGE", "Analyzed passage"},
        {"EXPORT_AI_DOCUMENTATION_USED_PROMPTS", "Used prompts"},
        {"Q7X_TAKE_OVER", "Take over"},
        {"Q7X_TAKE_OVER_AGAIN", "Take over again"},
        {"Q7X_TAKE_OVER_ALL", "Add all %i"},
        {"Q7X_ADD_FILES", "Add file(s)"},
        {"Q7X_PASSWORD_LOST", "Forgot password"},
        {"Q7X_TIMESTAMP", "Timestamp"},
        {"Q7X_VERIFY_EMAIL", "Confirm e-mail"},
        {"Q7X_VERIFY_PASSWORD", "Confirm password"},
        {"Q7X_TIMESTAMP_POSITION_END_OF_PARAGRAPH", "At paragraph end"},
        {"Q7X_TIMESTAMP_POSITION_BEGIN_OF_PARAGRAPH", "At paragraph start"},
        {"Q7X_TIMESTAMP_POSITION_BEGIN_AND_END_OF_PARAGRAPH", "At paragraph start and end"},
        {"HOTKEYLABEL_LOAD", "Load"},
        {"AI_ERROR_LLM_DOES_NOT_ANSWER", "[Unfortunately, %s did not respond]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textOf(en(), c.key), wxString::FromUTF8(c.english)) << c.key;
    }
}

TEST_F(TextTablesTest, TextsStandExactlyAsWritten)
{
    struct Case {
        const char* key;
        const wchar_t* english;
        const wchar_t* german;
    };
    const Case cases[] = {
        {"ABOUT", L"About q7", L"\u00DCber q7"},
        {"ADD_PROJECT", L"Add project\u2026", L"Projekt hinzuf\u00FCgen\u2026"},
        {"AI", L"<em>AI</em>", L"<em>AI</em>"},
        {"AI_DIALOG_INFO_STEPS",
         L"First, open a text\nSelect a passage in it\nChoose \u2018<em>AI</em> \u2192 <em>AI</em> "
         L"Dialogue\u2019",
         L"\u00D6ffne zuerst einen Text\nMarkiere dort eine Textstelle\nW\u00E4hle "
         L"\u201E<em>AI</em> \u2192 <em>AI</em> Dialog\u201C"},
        {"AI_TEMP_THINKING", L"[Thinking...]", L"[Denkt nach...]"},
        {"CALCULATION_FREQUENCY_ABSOLUTE_CELL_TOOLTIP_MEMO",
         L"There are %number% memo(s) in the text \"%text%\".",
         L"Im Text \u201E%text%\u201C gibt es %number% Memo(s)."},
        {"CALCULATION_PERCENTAGES_PER_CODE_AGGREGATION_ROW_TOOLTIP",
         L"The code \"%code%\" has been assigned %number% times in the selected texts",
         L"Der Code \"%code%\" ist insgesamt %number% Mal in den ausgew\u00E4hlten Texten vergeben "
         L"worden "},
        {"FILTER_TEXTS_AND_GROUPS_WITH_AI", L"Click on texts, groups or <em>AI</em>\u00A0Dialogues",
         L"Klicke auf Texte, Gruppen oder <em>AI</em>\u00A0Dialoge"},
        {"GLOBAL_HOTKEY_PLAYER_REGISTRATION_FAILED",
         L"The playback shortcuts currently only work while the q7 window is in the "
         L"foreground.\n\nq7 is probably already open a second time, or another program is using "
         L"the same keys.",
         L"Die Tastenk\u00FCrzel zum Abspielen funktionieren gerade nur, solange das q7-Fenster im "
         L"Vordergrund ist.\n\nWahrscheinlich ist q7 bereits ein zweites Mal ge\u00F6ffnet oder "
         L"ein anderes Programm nutzt dieselben Tasten."},
        {"HOTKEY_USED", L"The shortcut %s is already used for \u2018%ls\u2019. ",
         L"Das Tastenk\u00FCrzel %s ist bereits f\u00FCr \u201E%ls\u201C vergeben. "},
        {"IMPORT_AND_EXPORT_LABEL", L"Import && Export", L"Im- & Export"},
        {"PROJECT_LOAD_PROCESS_1", L"Loading ", L"Lade "},
        {"PROJECT_LOAD_PROCESS_2", L" of ", L" von "},
        {"QUOTE_OPENSIGN", L"\u201C\u200A", L"\u201E"},
        {"QUOTE_CLOSESIGN", L"\u200A\u201D", L"\u201C"},
        {"REFI_TEXT_IMPORT_WARNING", L"Could not import text: ",
         L"Text konnte nicht importiert werden: "},
        {"SET_COLOUR_TO_CHILDS",
         L"The subcodes have different\ncolours. Do you want to give them all\nthe new colour?",
         L"Die Subcodes haben andere Farben. Sollen sie alle die neue Farbe bekommen?"},
        {"TABLEVIEW_TEXTS/CODES", L"Frequencies", L"H\u00E4ufigkeiten"},
        {"YES", L"Yes", L"Ja"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(textOf(en(), c.key), wxString(c.english));
        EXPECT_EQ(textOf(de(), c.key), wxString(c.german));
    }
}

TEST_F(TextTablesTest, WordsSharedByBothLanguagesStayTheSame)
{
    for (const char* key : {"AI",
                            "AI_DIALOG_CHATTEXT",
                            "EXPORT_AI_DIALOG_METHOD_TEXT_LINE2",
                            "ALL_MEMOS",
                            "AUTOPLAYPAUSE_MODE",
                            "AVV_DETAILS_LINK",
                            "CODE",
                            "CODES",
                            "CODE_MANAGER_LABEL",
                            "EDITOR_MODE_LABEL_01",
                            "EXPORT_AI_DOCUMENTATION_LLMS",
                            "EXPORT_AI_DOCUMENTATION_PROMPT",
                            "EXPORT_AI_DOCUMENTATION_DIALOG",
                            "EXPORT_REFI_QDA_CODEBOOK",
                            "Q7X_LOGOUT",
                            "PREF_ACCOUNT_LAST_NAME",
                            "PREF_ACCOUNT_INSTITUTION_OPTIONAL",
                            "FILE_DESCRIPTION_RTF",
                            "FUSION",
                            "HOTKEYLABEL_STOP",
                            "HOTKEYS",
                            "IN",
                            "INFO_LABEL_VERSION",
                            "KEY_ALT",
                            "KEY_ENTER",
                            "MEMO",
                            "MEMOS",
                            "MEMO_FROM",
                            "MEMO_MODE_LABEL",
                            "OK",
                            "PERSON",
                            "PERSON_NEW_NUMBERED",
                            "SINGLE_VIEW_TEXTEXPORT_HEADER",
                            "SUMMARY_MEMOS_BUT",
                            "TEXT",
                            "TEXTMEMO_MODE_LABEL",
                            "TEXT_MEMOS",
                            "TEXT_MODE_LABEL",
                            "VIDEO"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(textOf(en(), key), textOf(de(), key));
    }
}

TEST_F(TextTablesTest, SeriesFollowTheirRule)
{
    const char* const ordinalsEn[] = {"First", "Second",  "Third",  "Fourth", "Fifth",
                                      "Sixth", "Seventh", "Eighth", "Ninth",  "Tenth"};
    const wchar_t* const ordinalsDe[] = {L"Erste",       L"Zweite",  L"Dritte", L"Vierte",
                                         L"F\u00FCnfte", L"Sechste", L"Siebte", L"Achte",
                                         L"Neunte",      L"Zehnte"};
    for (int n = 0; n < 10; ++n) {
        const wxString autotext = wxString::Format("HOTKEYLABEL_AUTOTEXT_%d", n);
        SCOPED_TRACE(utf8(autotext));
        EXPECT_EQ(textOf(en(), autotext), wxString::Format("Insert autotext %d", n + 1));
        EXPECT_EQ(textOf(de(), autotext), wxString::Format(L"Autotext %d einf\u00FCgen", n + 1));

        const wxString person = wxString::Format("HOTKEYLABEL_PERSON%d", n + 1);
        EXPECT_EQ(textOf(en(), person), wxString(ordinalsEn[n]) + " person of a text");
        EXPECT_EQ(textOf(de(), person), wxString(ordinalsDe[n]) + " Person eines Textes");
    }
}

TEST_F(TextTablesTest, ComposedKeysExistInBothLanguages)
{
    std::vector<wxString> keys;
    for (const char* code : {"Q7CE00", "Q7CE01", "Q7CE02", "Q7CE03", "Q7CE04", "Q7CE05", "Q7CE06",
                             "Q7CE07", "Q7CE08", "Q7CE09", "Q7E05", "Q7E13", "Q7E23"}) {
        keys.push_back(wxString("Q7X_") + code + "_TITLE");
        keys.push_back(wxString("Q7X_") + code + "_MESSAGE");
    }
    for (const char* op : {"AND", "OR", "NAND"}) {
        keys.push_back(wxString("EXPORT_FILTER_OP_") + op);
    }
    for (const wxString& key : keys) {
        SCOPED_TRACE(utf8(key));
        EXPECT_TRUE(en().find(key) != en().end());
        EXPECT_TRUE(de().find(key) != de().end());
    }
    EXPECT_TRUE(en().find("Q7X_Q7E99_TITLE") == en().end());
}

TEST_F(TextTablesTest, TextsNameTheLinuxDesktopNotMacOS)
{
    for (const preferenceMap* table : {&en(), &de()}) {
        for (const auto& [key, text] : *table) {
            SCOPED_TRACE(utf8(key));
            EXPECT_EQ(text.Lower().Find("macos"), wxNOT_FOUND);
            EXPECT_EQ(text.Find("Keychain"), wxNOT_FOUND);
        }
    }
    EXPECT_EQ(textOf(en(), "KEY_CTRL"), "Ctrl");
    EXPECT_EQ(textOf(de(), "KEY_CTRL"), "Strg");
    EXPECT_EQ(textOf(de(), "MENU_FILE"), "Datei");
    EXPECT_NE(textOf(en(), "Q7X_STORE_CREDENTIALS").Find("keyring"), wxNOT_FOUND);
}

TEST_F(TextTablesTest, AddressesAreSettingsWithPerLanguageDefaults)
{
    for (const wxString& key : webAddressKeys()) {
        SCOPED_TRACE(utf8(key));
        EXPECT_TRUE(textOf(en(), key).StartsWith("https://"));
        EXPECT_TRUE(textOf(de(), key).StartsWith("https://"));
        EXPECT_NE(textOf(en(), key), textOf(de(), key));
    }
    for (const preferenceMap* table : {&en(), &de()}) {
        const wxString hint = textOf(*table, "BETA_HINT");
        EXPECT_NE(hint.Find(defaultSupportMailAddress()), wxNOT_FOUND);
        EXPECT_EQ(hint.Find("%mail%"), wxNOT_FOUND);
    }

    TextAddresses settings;
    settings.webPages["MANUAL_LINK"] = "https://manual.invalid/de";
    settings.webPages["ABOUT"] = "not an address key";
    settings.supportMail = "help@mail.invalid";
    const preferenceMap table = buildTextTable("de", settings);
    EXPECT_EQ(textOf(table, "MANUAL_LINK"), "https://manual.invalid/de");
    EXPECT_EQ(textOf(table, "Q7X_WEB_URI"), textOf(de(), "Q7X_WEB_URI"));
    EXPECT_EQ(textOf(table, "ABOUT"), textOf(de(), "ABOUT"));
    const wxString hint = textOf(table, "BETA_HINT");
    EXPECT_TRUE(hint.StartsWith(L"Sch\u00F6n, dass du unsere neue Betaversion nutzt."));
    EXPECT_TRUE(hint.EndsWith(" help@mail.invalid. Viel Freude bei der Arbeit!"));
}

TEST_F(TextTablesTest, LayOverGivesEveryKeyForEveryLanguageId)
{
    struct Case {
        const char* languageId;
        preferenceMap (*own)();  // the table laid over English, if any
    };
    const Case cases[] = {{"en", nullptr},     {"de", get_de_lang}, {"DE", nullptr},
                          {"fr", get_fr_lang}, {"es", get_es_lang}, {"pt", get_pt_lang},
                          {"tr", get_tr_lang}, {"xx", nullptr},     {"", nullptr},
                          {"NONE", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languageId);
        const preferenceMap table = buildTextTable(c.languageId);
        EXPECT_EQ(keysOf(table), keysOf(en()));
        const preferenceMap own = c.own ? c.own() : preferenceMap();
        for (const auto& [key, text] : table) {
            const auto ownText = own.find(key);
            if (text != (ownText != own.end() ? ownText->second : textOf(en(), key))) {
                ADD_FAILURE() << utf8(key) << ": " << utf8(text);
                break;
            }
        }
    }
}

TEST_F(TextTablesTest, LayOverKeepsEnglishForKeysTheLanguageLacks)
{
    preferenceMap table = get_en_lang();
    preferenceMap overlay;
    overlay["ABOUT"] = "A propos de q7";
    overlay["YES"] = "Oui";
    layOver(table, overlay);

    EXPECT_EQ(table.size(), kKeyCount);
    EXPECT_EQ(textOf(table, "ABOUT"), "A propos de q7");
    EXPECT_EQ(textOf(table, "YES"), "Oui");
    EXPECT_EQ(textOf(table, "AVV_NAV_LABEL"), textOf(en(), "AVV_NAV_LABEL"));
    EXPECT_EQ(textOf(table, "PREF_BOOKINGS_PAGE_INDICATOR"), "Page %d of %d");
}

TEST(LanguageTableTest, OnlyExactOverlayIdsHaveATable)
{
    EXPECT_EQ(overlayLanguageIds(), (std::vector<wxString>{"de", "fr", "tr", "pt", "es"}));
    EXPECT_EQ(getLanguageTable("de").size(), kKeyCount);
    for (const char* id : {"en", "De", "de ", "german", ""}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(getLanguageTable(id).empty());
    }
}
