/*
 * Tests the conversion of small HTML texts into plain label text, mostly through a table of inputs
 * and expected results. Only some tags become line feeds, entities stay as written, and blanks are
 * removed at the ends but not inside the text.
 */
#include "gui/accountprefs/HtmlUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct StripCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    std::string html;
    wxString expected;
};

class StripForLabelTest : public testing::TestWithParam<StripCase> {};

TEST_P(StripForLabelTest, GivesPlainTextWithLineFeeds)
{
    const StripCase& c = GetParam();
    // Both overloads must agree: the UTF-8 bytes and the same text already decoded.
    EXPECT_EQ(HtmlUtils::stripForLabel(c.html), c.expected);
    EXPECT_EQ(HtmlUtils::stripForLabel(wxString::FromUTF8(c.html)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StripForLabelTest,
    testing::Values(
        StripCase{"Paragraphs", "<p>First</p><p>Second</p>", "First\n\nSecond"},
        StripCase{"Breaks", "one<br>two<br/>three<br />four", "one\ntwo\nthree\nfour"},
        StripCase{"UpperCaseParagraphsRunTogether", "<P>First</P><P>Second</P>", "FirstSecond"},
        StripCase{"AttributesAreNoBreak", "a<br class=\"x\">b<p style=\"y\">c", "abc"},
        StripCase{"InlineTagsGoContentStays", "<b>bold</b> and <i>italic</i>", "bold and italic"},
        StripCase{"EntitiesStay", "Fish &amp; chips", "Fish &amp; chips"},
        StripCase{"LoneLessThanStays", "a < b", "a < b"},
        StripCase{"LessThenGreaterGoes", "a < b > c", "a  c"},
        StripCase{"TagOverLines", "x<span\nclass=\"y\">z", "xz"},
        StripCase{"InnerRunsStay", "<p>a  \n\n\nb</p>", "a  \n\n\nb"}, StripCase{"Empty", "", ""},
        StripCase{"OnlyTagsAndBlanks", " <p> </p>\t<br>\r\n ", ""},
        StripCase{"Umlauts",
                  "<p>Gr\xC3\xBC\xC3\x9F"
                  "e</p>",
                  wxString::FromUTF8("Gr\xC3\xBC\xC3\x9F"
                                     "e")}),
    [](const testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

TEST(StripForLabel, InvalidUtf8GivesEmptyText)
{
    // 0xC3 begins a two-byte sequence and `(` cannot continue it. The whole text is lost, the
    // valid "ab" included.
    EXPECT_TRUE(HtmlUtils::stripForLabel(std::string("<p>ab\xC3(</p>")).empty());
}

TEST(StripForLabel, Utf8StopsAtTheFirstNul)
{
    // The length 12 covers 9 characters of markup and text, the NUL and "cd"; without it the
    // string would already end at the NUL.
    EXPECT_EQ(HtmlUtils::stripForLabel(std::string("<p>ab</p>\0cd", 12)), "ab");
}

}  // namespace
