#include "gui/managers/CodeSearch.h"

#include <gtest/gtest.h>
#include <wx/string.h>

namespace {

struct SearchCase {
    const wchar_t* search;
    const wchar_t* name;
    bool matches;
};

}  // namespace

TEST(CodeSearchTest, PatternsMatchNamesAsTheSearchRowPromises)
{
    const SearchCase cases[] = {
        // SearchCase-insensitive, anywhere, spaces literal.
        {L"te", L"Test", true},
        {L"te", L"Mittel", true},
        {L"te", L"T e", false},
        {L"new code", L"A new code here", true},
        {L"new*code", L"new big code", false},
        {L"ÄR", L"Ärger", true},
        // Regular-expression characters are literal.
        {L"a.b", L"a.b", true},
        {L"a.b", L"axb", false},
        {L"(x)", L"f(x)", true},
        {L"a+", L"aaa", false},
        {L"^a$", L"x^a$y", true},
        {L"a\\b", L"a\\b", true},
        {L"a\\b", L"ab", false},
        // Wildcards: "*" a run of visible non-space characters, "?" one printable character.
        {L"t*t", L"text", true},
        {L"t*t", L"te xt", false},
        {L"t*t", L"tät", true},
        {L"t?t", L"t t", true},
        {L"t?t", L"tit", true},
        {L"t?t", L"tt", false},
        // Alternatives; an empty one matches nothing and ends the test.
        {L"abc;xyz", L"xyz code", true},
        {L"abc;xyz", L"abc code", true},
        {L"abc;xyz", L"other", false},
        {L";abc", L"abc", false},
        {L"abc;", L"abc", true},
        {L"abc;", L"other", false},
        {L";;", L"anything", false},
        // An empty search matches every name; a zero-length match at the end does not count.
        {L"", L"anything", true},
        {L"**", L"", false},
        {L"**", L"x", true},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "search '" << wxString(c.search) << "' name '" << wxString(c.name) << "'");
        EXPECT_EQ(CodeSearch::matchesSearchString(c.name, c.search), c.matches);
    }
}

TEST(CodeSearchTest, OnlyTwoCharactersOrMoreFilter)
{
    EXPECT_FALSE(CodeSearch::isActive(L""));
    EXPECT_FALSE(CodeSearch::isActive(L"t"));
    EXPECT_TRUE(CodeSearch::isActive(L"te"));
}
