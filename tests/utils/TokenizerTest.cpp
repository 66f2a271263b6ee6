/*
 * Cuts short texts with Tokenizer and checks each result twice: against the exact token list, and
 * by joining the tokens again, which must give the text back with no character lost or added. A
 * fresh tokenizer is drained for each text, with hasMoreTokens asked before each getNextToken.
 */
#include "utils/Tokenizer.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Empty text gives an empty list, because the end is tested before the first token is taken.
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
    // Both placeholders are whole tokens: they end the word before them and take no delimiter
    // after them, so ts + "." gives two tokens.
    const wxString ts(TS_STRING);
    const wxString person(PERSON_STRING);
    struct Case {
        const char* name;
        wxString text;
        std::vector<wxString> expected;
    };
    // A second blank starts a token of its own, while repeated commas, full stops and line feeds
    // stay together: "ab  cd" gives three tokens, "ab..cd" two.
    const Case cases[] = {
        {"empty", "", {}},
        {"words with blanks", "one two three", {"one ", "two ", "three"}},
        {"second blank alone", "a  b", {"a ", " ", "b"}},
        {"leading tab", "\tword", {"\t", "word"}},
        {"punctuation", "yes, no.end-x/y\\z", {"yes,", " ", "no.", "end-", "x/", "y\\", "z"}},
        {"repeated comma joins the word", "a,,b", {"a,,", "b"}},
        {"line breaks stay with the word", "a\r\nb", {"a\r\n", "b"}},
        {"lone line feeds", "\n\nx", {"\n\n", "x"}},
        {"placeholders stand alone", "a" + ts + "b " + person, {"a", ts, "b ", person}},
        {"word and blank", "ab cd", {"ab ", "cd"}},
        {"two blanks", "ab  cd", {"ab ", " ", "cd"}},
        {"two full stops", "ab..cd", {"ab..", "cd"}},
        {"blank then full stop", "ab .", {"ab ."}},
        {"placeholder inside a word", "ab" + ts + "cd", {"ab", ts, "cd"}},
        {"placeholder at the end", "ab" + ts, {"ab", ts}},
        {"placeholder first", ts + "a", {ts, "a"}},
        {"placeholder then punctuation", ts + ".", {ts, "."}},
        {"two placeholders", person + ts, {person, ts}},
        {"punctuation after a lone blank", " .ab", {" ", ".", "ab"}},
        {"two tabs", "\t\tx", {"\t", "\t", "x"}},
        {"word before a tab", "ab\tcd", {"ab\t", "cd"}},
        {"paragraph separator and no-break space stay in the word",
         wxString(L"a\u2029b\u00a0c d"),
         {wxString(L"a\u2029b\u00a0c "), "d"}},
        {"lone blank", " ", {" "}},
        {"trailing delimiter", "a ", {"a "}},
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
    // Reading past the last token is allowed and gives an empty string.
    Tokenizer done("x");
    done.getNextToken();
    EXPECT_FALSE(done.hasMoreTokens());
    EXPECT_EQ(done.getNextToken(), wxString());
}
