// What the program's sources say, read from the sources themselves.
#include "lang/SourceTextKeys.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

TEST(SourceTextKeysTest, FindsTheKeyLiteralsOfCodeAndPassesOverTheRest)
{
    // The delimiter src lets the fixture hold a raw string of its own and the sequence )" without
    // ending early.
    const std::string source = R"src(
        // languageString("IN_A_LINE_COMMENT") and "ANOTHER"
        /* mainText("IN_A_BLOCK_COMMENT") */
        const char quote = '"'; const int thousand = 1'000;
        label->SetLabel(languageString( "LOOKED_UP" ));
        wxString title = wxString("NOT_A_LOOKUP");
        auto wide = PreferencePanel::text(L"WIDE_LOOKUP");
        prefs.GetPref("PREFERENCE_KEY"); tableText("TABLEVIEW_CODES/CODES");
        const auto raw = R"x(rawText("IN_A_RAW_STRING"))x";
        showMessage("Not a key", "lower_case", "WITH SPACE", "TRAILING/");
        const wxString escaped = "with \"QUOTED\" inside"; hoverText("AFTER_ESCAPES");
        wxLogWarning("Logged %s: %d", wxString("ONE"), count("not logged"));
        LogManager::getInstance()->log(std::string("Nested ") +
                                       "and continued"); notLogged("after the call");
    )src";
    SourceTextKeys keys;
    scanSourceText(source, "Fixture.cpp", keys);
    // Holds more than the lookups: PREFERENCE_KEY, NOT_A_LOOKUP and ONE have key form, but GetPref
    // and wxString do not count as lookup functions. QUOTED is missing because its quotes are
    // escaped inside a longer literal.
    const std::set<std::string> literals = {
        "AFTER_ESCAPES",         "LOOKED_UP",  "NOT_A_LOOKUP", "ONE", "PREFERENCE_KEY",
        "TABLEVIEW_CODES/CODES", "WIDE_LOOKUP"};
    EXPECT_EQ(keys.literals, literals);
    std::set<std::string> lookedUp;
    for (const auto& [key, file] : keys.lookedUp) {
        lookedUp.insert(key);
        EXPECT_EQ(file, "Fixture.cpp");
    }
    const std::set<std::string> expected = {"AFTER_ESCAPES", "LOOKED_UP", "TABLEVIEW_CODES/CODES",
                                            "WIDE_LOOKUP"};
    EXPECT_EQ(lookedUp, expected);
    std::vector<std::string> logged;
    for (const auto& [literal, file] : keys.logged) {
        logged.push_back(literal);
    }
    // In source order. Literals in calls nested in a log call belong to it, and "and continued"
    // shows that a closed inner parenthesis does not end the call; "after the call" lies outside.
    const std::vector<std::string> expectedLogged = {"Logged %s: %d", "ONE", "not logged",
                                                     "Nested ", "and continued"};
    EXPECT_EQ(logged, expectedLogged);
}

// The log is read by whoever supports the program, whatever language its windows speak.
TEST(SourceTextsTest, LogLinesAreEnglish)
{
    const SourceTextKeys keys = scanSourceTextKeys(Q7_SOURCE_ROOT, "lang");
    // With a wrong root or a scanner that finds nothing, the loop below would have nothing to
    // check and the test would pass.
    ASSERT_GT(keys.logged.size(), 300u);
    // The word boundaries keep English words from matching by a part of them: "hidden" contains
    // "den" and "died" contains "die".
    const std::regex german(
        "\\b(der|die|das|dem|den|und|nicht|ist|wurde|wurden|konnte|konnten|beim|Fehler|Datei|"
        "Zeile|Spalte|Daten|erfolgreich|beendet|erzeugt|gelöscht|übersprungen)\\b|[äöüÄÖÜß]");
    for (const auto& [literal, file] : keys.logged) {
        EXPECT_FALSE(std::regex_search(literal, german)) << file << ": " << literal;
    }
}
