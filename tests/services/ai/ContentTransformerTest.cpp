/*
 * Checks the text clean-up steps at three levels: each step alone on a small input, the prepared
 * chains that combine them, and paragraph numbering with the number it leaves behind. The cases
 * are tables of input and exact expected output, so a changed step shows up under its own name.
 */
#include "data/ContentTransformer.h"
#include "data/DocumentUtils.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Step = std::function<ContentTransformer&(ContentTransformer&)>;

}  // namespace

TEST(ContentTransformerTest, SingleSteps)
{
    struct Case {
        const char* name;
        Step step;
        std::wstring in;
        std::wstring out;
    };
    // Near misses matter here: in "b\n \n\nc" the space splits the run of line feeds, so nothing
    // collapses, and in "\n\r" the lone carriage return becomes a second line feed.
    const Case cases[] = {
        {"collapse paragraphs", &ContentTransformer::collapseConsecutiveParagraphs,
         L"a\u2029\u2029\u2029b\u2029c", L"a\u2029b\u2029c"},
        {"paragraphs to line feeds", &ContentTransformer::convertParagraphsToNewlines, L"a\u2029b",
         L"a\n\nb"},
        {"collapse line feeds", &ContentTransformer::collapseMultipleNewlines,
         L"a\n\n\n\nb\n \n\nc", L"a\n\nb\n \n\nc"},
        {"trim end", &ContentTransformer::trimTrailingWhitespace, L" a \t\n", L" a"},
        {"trim start", &ContentTransformer::trimLeadingWhitespace, L" \n a ", L"a "},
        {"trim", &ContentTransformer::trim, L"\t a b \r", L"a b"},
        {"line endings", &ContentTransformer::normalizeLineEndings, L"a\r\nb\rc\n\rd",
         L"a\nb\nc\n\nd"},
        {"white space before line feeds", &ContentTransformer::trimWhitespaceBeforeNewlines,
         L"a  \n \t\nb \nc ", L"a\n\nb\nc "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentTransformer transformer(c.in);
        EXPECT_EQ(c.step(transformer).result(), c.out);
        // Without numbering there is no last number at all, unlike numbering an empty text, which
        // returns its start value.
        EXPECT_FALSE(transformer.getLastParagraphNumber());
    }
}

TEST(ContentTransformerTest, PreparedChainsShortenBlankLinesAndTrimTheEnd)
{
    EXPECT_EQ(DocumentUtils::transform(L"a\u2029\u2029\u2029b").toAIContribution().result(),
              L"a\n\nb");
    EXPECT_EQ(DocumentUtils::transform(L"a\n\n\n\nb").prepareForTransmission().result(), L"a\n\nb");
    // Leading spaces survive; only the end is trimmed.
    EXPECT_EQ(DocumentUtils::transform(L"  a\u2029 \u2029").toAIContribution().result(), L"  a");
}

TEST(ContentTransformerTest, ParagraphNumbers)
{
    struct Case {
        std::wstring in;
        int first;
        std::wstring out;
        int last;
    };
    // The "last" number is the next free one: paragraphs 1 and 2 give 3. A single line feed starts
    // no paragraph, nor does a trailing break.
    const Case cases[] = {
        {L"A\n\nB\nC", 1, L"[1] A\n\n[2] B\nC", 3},
        {L"", 4, L"", 4},
        {L"A\n\n", 1, L"[1] A\n\n", 2},
        {L"A\u2029B", 7, L"[7] A\u2029[8] B", 9},
    };
    for (const Case& c : cases) {
        ContentTransformer transformer(c.in);
        EXPECT_EQ(transformer.addParagraphNumbers(c.first).result(), c.out);
        EXPECT_EQ(transformer.getLastParagraphNumber(), c.last);
    }
    ContentTransformer query(L"One\u2029\u2029Two\u2029");
    EXPECT_EQ(static_cast<std::wstring>(query.toAIQuery(2)), L"[2] One\n\n[3] Two");
    EXPECT_EQ(query.getLastParagraphNumber(), 4);
}
