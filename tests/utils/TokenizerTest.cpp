#include "utils/Tokenizer.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<wxString> tokens(const wxString& text)
{
    std::vector<wxString> out;
    Tokenizer tokenizer(text);
    while (tokenizer.hasMoreTokens()) {
        out.push_back(tokenizer.getNextToken());
    }
    return out;
}

}  // namespace

TEST(TokenizerTest, WordsTakeTheFollowingDelimiterAndTokensConcatenateToTheText)
{
    const wxString ts(TS_STRING);
    const wxString person(PERSON_STRING);
    struct Case {
        const char* name;
        wxString text;
        std::vector<wxString> expected;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"words with blanks", "one two three", {"one ", "two ", "three"}},
        {"second blank alone", "a  b", {"a ", " ", "b"}},
        {"leading tab", "\tword", {"\t", "word"}},
        {"punctuation", "yes, no.end-x/y\\z", {"yes,", " ", "no.", "end-", "x/", "y\\", "z"}},
        {"repeated comma", "a,,b", {"a,", ",", "b"}},
        {"line breaks", "a\r\nb", {"a\r", "\n", "b"}},
        {"placeholders stand alone", "a" + ts + "b " + person, {"a", ts, "b ", person}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<wxString> got = tokens(c.text);
        EXPECT_EQ(got, c.expected);
        wxString joined;
        for (const wxString& t : got) {
            joined += t;
        }
        EXPECT_EQ(joined, c.text);
    }
    Tokenizer done("x");
    done.getNextToken();
    EXPECT_FALSE(done.hasMoreTokens());
    EXPECT_EQ(done.getNextToken(), wxString());
}
