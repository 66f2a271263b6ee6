/*
 * Checks the helpers that deal with paragraph separators, line breaks, style events and plain text
 * output. The first cases work on bare strings and need no fixture, while the later ones build
 * documents, most of them through the speaker fixture's notation. Positions returned by the
 * conversions refer to the converted string, not to the one passed in.
 */
#include "data/DocumentUtils.h"
#include "utils/Definitions.h"

#include "data/Document.h"
#include "data/Text.h"
#include "utils/Converter.h"
#include "utils/Range.h"

#include "commands/SpeakerTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using DocumentUtilsTest = SpeakerTexts;

}  // namespace

// A paragraph starts one position after its separator, so separators at 2 and 4 give starts at 3
// and 5. The start at 5 equals the length of the string and belongs to an empty last paragraph.
// The first paragraph's start, 0, is not listed.
TEST(DocumentUtilsStrings, SeparatorsAndParagraphStarts)
{
    const std::wstring text = std::wstring(L"ab") + PAR_CHAR + L"c" + PAR_CHAR;
    EXPECT_EQ(DocumentUtils::getParagraphSeparators(text), (std::vector<int>{2, 4}));
    EXPECT_EQ(DocumentUtils::getShiftedParagraphSeparators(text, 10), (std::vector<int>{12, 14}));
    EXPECT_EQ(DocumentUtils::getParaStartsFromParaSeps(text), (std::vector<int>{3, 5}));
    EXPECT_TRUE(DocumentUtils::getParaStartsFromParaSeps(L"no separators").empty());
}

TEST(DocumentUtilsStrings, LineBreakConversions)
{
    struct Case {
        const wchar_t* name;
        std::wstring in;
        bool doubled;
        std::wstring out;
        std::vector<int> starts;
    };
    const std::wstring P(1, PAR_CHAR);
    // CR LF counts as one break, so CR LF CR makes two and leaves an empty paragraph that starts
    // at 2. In the doubled mode a single LF stays as it is; of three LFs the first two become the
    // separator and the third opens the new paragraph, which starts at 2.
    const Case cases[] = {
        {L"CR LF and LF", L"a\r\nb\nc", false, L"a" + P + L"b" + P + L"c", {2, 4}},
        {L"lone CR", L"a\rb", false, L"a" + P + L"b", {2}},
        {L"CR LF CR stays two", L"a\r\n\rb", false, L"a" + P + P + L"b", {2, 3}},
        {L"double LF only", L"a\nb\n\nc", true, L"a\nb" + P + L"c", {4}},
        {L"three LF", L"a\n\n\nb", true, L"a" + P + L"\nb", {2}},
        {L"CR LF pairs", L"a\r\n\r\nb", true, L"a" + P + L"b", {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The conversions rewrite the string they are given, so each case works on its own copy.
        std::wstring text = c.in;
        const auto starts = c.doubled ? DocumentUtils::convertDoubleNewlineToParaStart(text)
                                      : DocumentUtils::convertNewlineToParaStart(text);
        EXPECT_EQ(text, c.out);
        EXPECT_EQ(starts, c.starts);
    }
}

// Position decides first, then ends before starts, and the style only after that. The second check
// shows the rank of the last two: bold sorts before italic, yet a bold start does not come before
// an italic end at the same position.
TEST(DocumentUtilsStrings, StyleEventsOrderEndsBeforeStarts)
{
    using E = PositionStyleEvent;
    EXPECT_TRUE(E::compare_pos_start_style(E(5, Style::BOLD, false), E(5, Style::BOLD, true)));
    EXPECT_FALSE(E::compare_pos_start_style(E(5, Style::BOLD, true), E(5, Style::ITALIC, false)));
    EXPECT_TRUE(E::compare_pos_start_style(E(5, Style::BOLD, true), E(5, Style::ITALIC, true)));
    EXPECT_TRUE(E::compare_pos_start_style(E(4, Style::ITALIC, true), E(5, Style::BOLD, false)));
}

// The separator at 2 calls for a paragraph start at 3, so a list with 1 fails. An empty paragraph
// in the middle is valid, and a null document is reported as not valid instead of being read.
TEST_F(DocumentUtilsTest, ValidateParagraphs)
{
    const std::wstring content = std::wstring(L"ab") + PAR_CHAR + L"cd";
    EXPECT_FALSE(DocumentUtils::validateParagraphs(
        std::make_shared<Document>(content, std::vector<int>{0, 1})));
    EXPECT_TRUE(DocumentUtils::validateParagraphs(std::make_shared<Document>(content)));
    EXPECT_TRUE(DocumentUtils::validateParagraphs(
        std::make_shared<Document>(std::vector<std::wstring>{L"x", L"", L"yz"})));
    EXPECT_FALSE(DocumentUtils::validateParagraphs(nullptr));
}

// Bold ends at 5 where italic begins. The end must come first in the list, or a reader of the
// events would see both styles open at 5, where no character has both.
TEST_F(DocumentUtilsTest, StyleEventListOfMeetingStylings)
{
    const auto doc = std::make_shared<Document>(std::wstring(L"abcdefghij"));
    doc->addStyling(Range(0, 5), Style::BOLD);
    doc->addStyling(Range(5, 4), Style::ITALIC);
    const auto events = DocumentUtils::buildStyleEventList(doc, Range(0, 10));
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].position, 5);
    EXPECT_EQ(events[1].style, Style::BOLD);
    EXPECT_FALSE(events[1].isStart);
    EXPECT_EQ(events[2].style, Style::ITALIC);
    EXPECT_TRUE(events[2].isStart);
}

TEST_F(DocumentUtilsTest, PlainTextPutsOneLineFeedBeforeEveryFurtherParagraph)
{
    struct Case {
        std::wstring content;
        std::string plain;
    };
    // The output is UTF-8, so the last case expects two bytes for the first letter and three for
    // the euro sign. A line break and a paragraph break both come out as one line feed and cannot
    // be told apart afterwards.
    const Case cases[] = {
        {L"ab\ncd", "ab\ncd"},
        {L"ab|cd|ef", "ab\ncd\nef"},
        {L"|ab", "\nab"},  // the empty first paragraph gets no line feed of its own
        {L"", ""},
        {L"\u00e4|\u20ac", "\xc3\xa4\n\xe2\x82\xac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(notation(c.content));
        EXPECT_EQ(DocumentUtils::extractPlainText(makeText(c.content), false), c.plain);
    }
}

TEST_F(DocumentUtilsTest, PlainTextWritesSpeakersAndTimestamps)
{
    const auto text = makeText(L"@Hello #there");
    text->insertTimestamp(7, 61000);
    const auto anna = addPerson(text, L"Anna");
    speak(anna, text, 0);
    // Formatted with the text's own time formatter, so this case checks where the time lands and
    // not how it looks. No space is added behind it: "there" follows directly.
    const std::string time = Converter::q7str2str(Timestamp(61000).getQ7String());
    EXPECT_EQ(DocumentUtils::extractPlainText(text, false), "Anna: Hello " + time + "there");
}

// The source is changed after the call, and the transformer must still give the old text.
TEST_F(DocumentUtilsTest, TransformStartsFromACopyWithoutParagraphNumber)
{
    std::wstring source = L"text";
    const ContentTransformer transformer = DocumentUtils::transform(source);
    source += L" changed";
    EXPECT_EQ(transformer.result(), L"text");
    EXPECT_FALSE(transformer.getLastParagraphNumber().has_value());
}
