/*
 * Checks shared constants and the regular expressions built on them. The word pattern is run over
 * sample texts to see where words end, the two pause patterns are matched against whole texts, and
 * derived strings and character sets are compared with their literal values.
 */
#include "utils/Definitions.h"
#include "utils/DefinitionRegexes.h"

#include <gtest/gtest.h>

namespace {

// Collects the matches of WORD_REGEX from left to right; the default-constructed iterator marks
// the end. The iterator refers to `text`, which must outlive the loop.
std::vector<std::wstring> words(const std::wstring& text)
{
    std::vector<std::wstring> found;
    for (boost::wsregex_iterator it(text.begin(), text.end(), WORD_REGEX), end; it != end; ++it) {
        found.push_back(it->str());
    }
    return found;
}

}  // namespace

TEST(DefinitionsTest, WordsStopAtBlanksParenthesesPlaceholdersAndParagraphs)
{
    struct Case {
        const char* name;
        std::wstring text;
        std::vector<std::wstring> expected;
    };
    // Punctuation belongs to the word, so "Hm," keeps its comma.
    const Case cases[] = {
        {"only separators", L" ( ) " + TS_STRING + PERSON_STRING + PAR_SIGN + L"\t\n", {}},
        {"hyphenated pair", L"well-known fact", {L"well-known", L"fact"}},
        {"placeholders split",
         L"a" + TS_STRING + L"b" + PERSON_STRING + L"c" + PAR_SIGN + L"d",
         {L"a", L"b", L"c", L"d"}},
        {"parentheses split", L"(yes)no", {L"yes", L"no"}},
        {"punctuation stays", L"Hm, ok.", {L"Hm,", L"ok."}},
        {"no-break space is no separator here",
         L"a" + NBSP_STRING + L"b",
         {L"a" + NBSP_STRING + L"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(words(c.text), c.expected);
    }
}

TEST(DefinitionsTest, PausePatterns)
{
    struct Case {
        std::wstring text;
        bool dots;
        bool seconds;
        std::wstring group;
    };
    // The group holds the content without parentheses and without the unit: "(12s)" gives "12". A
    // blank before the "s" prevents the match.
    const Case cases[] = {
        {L"(...)", true, false, L"..."}, {L"(12)", false, true, L"12"},
        {L"(12s)", false, true, L"12"},  {L"(a)", false, false, L""},
        {L"()", false, false, L""},      {L"(12 s)", false, false, L""},
    };
    for (const Case& c : cases) {
        // Narrowing character by character is enough for the trace, as these texts are ASCII.
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        boost::wsmatch match;
        EXPECT_EQ(boost::regex_match(c.text, match, BREAK1_REGEX), c.dots);
        if (c.dots) {
            // Read before the next regex_match, which overwrites `match`.
            EXPECT_EQ(match[1].str(), c.group);
        }
        EXPECT_EQ(boost::regex_match(c.text, match, BREAK2_REGEX), c.seconds);
        if (c.seconds) {
            EXPECT_EQ(match[1].str(), c.group);
        }
    }
}

TEST(DefinitionsTest, DerivedTextsAndCharacters)
{
    EXPECT_EQ(PRODUCT_VERSION, "q7 2026.2.0");
    EXPECT_EQ(OMISSION_POINTS.length(), 1u);
    EXPECT_EQ(static_cast<int>(OMISSION_POINTS[0].GetValue()), 0x2026);
    EXPECT_EQ(wxNBSP_STRING.ToStdWstring(), std::wstring(1, wchar_t(0xA0)));
    EXPECT_EQ(CODE_PATH_SEP, std::wstring(L" \u2014 "));
    EXPECT_EQ(WORD_REGEX_STRING, std::wstring(L"[^\\s\\(\\)\uf475\uf476\u2029]+"));
    EXPECT_EQ(mnemonicDelimiters.size(), 11u);
    // 62581 is 0xF475, one of the characters that WORD_REGEX_STRING excludes from words.
    EXPECT_TRUE(mnemonicDelimiters.count(wchar_t(62581)));
    EXPECT_FALSE(mnemonicDelimiters.count(L'-'));
    // The literal is split because "e" is a hex digit and would otherwise be read as part of the
    // escape \xa7.
    EXPECT_EQ(LANGLABEL_TR.utf8_string(), "T\xc3\xbcrk\xc3\xa7"
                                          "e");
    EXPECT_EQ(PREFID_PERSON_DETECTION_ON_COLON, "PREFID_PERSON_DETECTION_ON_COLON");
    // Unlike the identifier above, this one's value differs from its name.
    EXPECT_EQ(PREFID_TEXT_IN_FIXED_WIDTH, "FIXED_WIDTH_MODE");
}
