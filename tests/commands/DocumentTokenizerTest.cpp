/*
 * Builds small texts and checks the list of tokens that a DocumentTokenizer cuts them into: where
 * the cuts fall, what content each token carries and which properties go with it. A case first
 * puts timestamps, stylings, speakers or passages on the text, then constructs the tokenizer,
 * because tokens already handed out do not follow later changes until rebuildTokens runs. Results
 * are reduced to Seen values or bare ranges so that a whole token list is compared at once. The
 * later cases cover lookups by passage, copies and assignment, and the rebuild itself.
 */
#include "data/DocumentTokenizer.h"

#include "data/AIComment.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocRange.h"
#include "data/DocumentToken.h"
#include "data/PassageRegistry.h"
#include "data/Text.h"

#include "commands/SpeakerTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A token reduced to what the cases compare.
struct Seen {
    // Built from start and length, but printed below as start and end: Range(2, 1) covers position
    // 2 alone and prints as [2,3), while Range(4, 0) is an empty place at 4.
    Range range;
    std::wstring content;
    // The false defaults let an expected value leave the flags out, so {Range(4, 2), L"ef"} also
    // asserts that the token is neither a paragraph start nor a newline.
    bool paraStart = false;
    bool newline = false;

    bool operator==(const Seen& other) const
    {
        return range == other.range && content == other.content && paraStart == other.paraStart &&
               newline == other.newline;
    }
};

// GoogleTest picks this operator up to print both lists when a comparison fails; whether they are
// equal is decided by operator== alone.
std::ostream& operator<<(std::ostream& out, const Seen& seen)
{
    return out << "[" << seen.range.getStart() << "," << seen.range.getEnd() << ") '"
               << std::string(seen.content.begin(), seen.content.end()) << "'"
               << (seen.paraStart ? " P" : "") << (seen.newline ? " N" : "");
}

// Keeps the order and number of the tokens, so comparing two vectors also reports a missing, extra
// or misplaced token.
std::vector<Seen> seen(const std::list<DocumentToken>& tokens)
{
    std::vector<Seen> out;
    for (const DocumentToken& token : tokens) {
        out.push_back(
            {token.getRange(), token.getContent(), token.isParaStart(), token.isNewline()});
    }
    return out;
}

// Serves the cases where only the cuts matter and the properties are checked separately.
std::vector<Range> ranges(const std::list<DocumentToken>& tokens)
{
    std::vector<Range> out;
    for (const DocumentToken& token : tokens) {
        out.push_back(token.getRange());
    }
    return out;
}

class DocumentTokenizerTest : public SpeakerTexts {
protected:
    std::shared_ptr<Code> code(const std::wstring& name) { return std::make_shared<Code>(name); }
    // Creating a passage does not store it; it takes the insert to make the tokenizer see it.
    // Callers must therefore do this before they build the tokenizer.
    void coding(const std::shared_ptr<Document>& doc, Range range, const std::shared_ptr<Code>& c)
    {
        PassageRegistry::insert(PassageRegistry::create(doc, range, c), false);
    }
};

}  // namespace

// A text without characters still yields one token, so front() and back() are valid on its list.
// That token is not marked as a paragraph start.
TEST_F(DocumentTokenizerTest, EmptyDocumentGivesOneEmptyToken)
{
    DocumentTokenizer tokenizer(makeText(L""), TIMESTAMP_FORMATTED, false);
    EXPECT_EQ(seen(tokenizer.getAllTokens()),
              (std::vector<Seen>{{Range(0, 0), L"", false, false}}));
}

// The line break at position 2 is a token of length 1 whose content is empty; the newline flag
// alone carries the break. "cd" is no paragraph start, since a line break stays inside its
// paragraph.
TEST_F(DocumentTokenizerTest, LineBreakGivesAnEmptyNewlineToken)
{
    const auto text = makeText(L"ab\ncd");
    DocumentTokenizer tokenizer(text, TIMESTAMP_FORMATTED, false);
    EXPECT_EQ(seen(tokenizer.getAllTokens()),
              (std::vector<Seen>{{Range(0, 2), L"ab", true, false},
                                 {Range(2, 1), L"", false, true},
                                 {Range(3, 2), L"cd", false, false}}));
    EXPECT_FALSE(tokenizer.withWarnings());
}

// The mark sits at position 5, after a space at 4. With TIMESTAMP_NONE the mark's token also takes
// in that space, giving Range(4, 2) with empty content, so hiding the time leaves no stray blank
// behind "abcd". In the other styles the space stays with the text before it.
TEST_F(DocumentTokenizerTest, TimestampStyles)
{
    const auto text = makeText(L"abcd #ef");
    // 3723000 milliseconds are 3600000 + 120000 + 3000, that is 1 hour, 2 minutes and 3 seconds,
    // which the ISO case expects as 01:02:03,000.
    text->insertTimestamp(5, 3723000);
    const std::wstring formatted = Timestamp(3723000).getQ7String();
    struct Case {
        TimestampStyle style;
        std::vector<Seen> tokens;
    };
    // The last case casts a value outside the named styles: the mark then keeps its own token at
    // Range(5, 1), but with empty content.
    const Case cases[] = {
        {TIMESTAMP_NONE, {{Range(0, 4), L"abcd", true}, {Range(4, 2), L""}, {Range(6, 2), L"ef"}}},
        {TIMESTAMP_FORMATTED,
         {{Range(0, 5), L"abcd ", true}, {Range(5, 1), formatted}, {Range(6, 2), L"ef"}}},
        {TIMESTAMP_ISO,
         {{Range(0, 5), L"abcd ", true}, {Range(5, 1), L"01:02:03,000"}, {Range(6, 2), L"ef"}}},
        {static_cast<TimestampStyle>(7),
         {{Range(0, 5), L"abcd ", true}, {Range(5, 1), L""}, {Range(6, 2), L"ef"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        DocumentTokenizer tokenizer(text, c.style, false);
        const auto tokens = tokenizer.getAllTokens();
        EXPECT_EQ(seen(tokens), c.tokens);
        // The second token counts as a timestamp even in the styles that leave its content empty,
        // so the property does not depend on the written time.
        EXPECT_TRUE(std::next(tokens.begin())->isTimestamp());
    }
}

// The last constructor argument chooses between media time and display time. With an offset of
// 60000 the mark at 1000 shows as 1 second in the first and as 61000 milliseconds, 00:01:01,000,
// in the second.
TEST_F(DocumentTokenizerTest, DisplayTimeAddsTheTimeOffset)
{
    const auto text = makeText(L"#a");
    text->insertTimestamp(0, 1000);
    text->setTimeOffset(60000);
    DocumentTokenizer media(text, TIMESTAMP_ISO, false);
    DocumentTokenizer display(text, TIMESTAMP_ISO, true);
    EXPECT_EQ(media.getAllTokens().front().getContent(), L"00:00:01,000");
    EXPECT_EQ(display.getAllTokens().front().getContent(), L"00:01:01,000");
}

// A token's content may be longer than its range: the mark at 0 has length 1 but is written as the
// six characters "Anna: ". Positions must therefore be taken from the range and not summed up from
// contents. The paragraph separator at 3 is an empty token without the newline flag, which tells
// it from a line break, and the mark at 5 is no paragraph start because "x" comes before it.
TEST_F(DocumentTokenizerTest, SpeakerMarkIsWrittenAsTheName)
{
    const auto text = makeText(L"@hi|x@y");
    speak(addPerson(text, L"Anna"), text, 0);
    DocumentTokenizer tokenizer(text, TIMESTAMP_FORMATTED, false);
    const auto tokens = tokenizer.getAllTokens();
    EXPECT_EQ(seen(tokens), (std::vector<Seen>{{Range(0, 1), L"Anna: ", true},
                                               {Range(1, 2), L"hi"},
                                               {Range(3, 1), L""},
                                               {Range(4, 1), L"x", true},
                                               {Range(5, 1), L"Anna: "},
                                               {Range(6, 1), L"y"}}));
    EXPECT_TRUE(tokens.front().isPerson());
    // A mark that no speaker range covers stays a plain character.
    const auto bare = makeText(L"@z");
    DocumentTokenizer plain(bare, TIMESTAMP_FORMATTED, false);
    EXPECT_EQ(plain.getAllTokens().front().getContent(), expand(L"@z"));
}

// Bold covers 0 to 2 and italic only 1, so cuts fall at 1, 2 and 3. Bold counts 1 and italic 2,
// and the token at 1 has both bits: 1 + 2 = 3. The token at 2 returns to 1, as the end of the
// italic leaves the bold open.
TEST_F(DocumentTokenizerTest, StyleBits)
{
    const auto text = makeText(L"abcdef");
    text->addStyling(Range(0, 3), Style::BOLD);
    text->addStyling(Range(1, 1), Style::ITALIC);
    DocumentTokenizer tokenizer(text, TIMESTAMP_FORMATTED, false);
    const auto tokens = tokenizer.getAllTokens();
    std::vector<int> bits;
    for (const auto& token : tokens) {
        bits.push_back(token.getStylings());
    }
    EXPECT_EQ(ranges(tokens),
              (std::vector<Range>{Range(0, 1), Range(1, 1), Range(2, 1), Range(3, 3)}));
    EXPECT_EQ(bits, (std::vector<int>{1, 3, 1, 0}));
    EXPECT_TRUE(std::next(tokens.begin())->isItalic());
}

// The ranges [2,4) and [3,6) share position 3, so that position becomes a token with both codes. A
// coding that reaches the end of the text, as here at 6, is followed by an empty token Range(6, 0)
// that has no codings.
TEST_F(DocumentTokenizerTest, OverlappingCodingsOfTwoCodes)
{
    const auto text = makeText(L"abcdef");
    const auto first = code(L"first");
    const auto second = code(L"second");
    // Stored in the opposite order, so that the token's code order follows the text.
    coding(text, Range(3, 3), second);
    coding(text, Range(2, 2), first);
    DocumentTokenizer tokenizer(text, TIMESTAMP_FORMATTED, false);
    const auto tokens = tokenizer.getAllTokens();
    // An assertion, not an expectation, because the indexes into codes below rely on there being
    // enough tokens.
    ASSERT_EQ(ranges(tokens), (std::vector<Range>{Range(0, 2), Range(2, 1), Range(3, 1),
                                                  Range(4, 2), Range(6, 0)}));
    std::vector<std::list<std::shared_ptr<Code>>> codes;
    for (const auto& token : tokens) {
        codes.push_back(token.getCodes());
    }
    EXPECT_TRUE(codes[0].empty());
    EXPECT_EQ(codes[1], (std::list<std::shared_ptr<Code>>{first}));
    EXPECT_EQ(codes[2], (std::list<std::shared_ptr<Code>>{first, second}));
    EXPECT_EQ(codes[3], (std::list<std::shared_ptr<Code>>{second}));
    EXPECT_FALSE(tokens.back().hasCodings());
}

// The comments cover [0,5), [3,8) and [5,6), and a token reports a single one: the one that began
// last among those still open. At 3 the AI comment takes over from the first, at 5 the inner one
// takes over, and at 6 the AI comment shows again because it is still open. The first comment's
// end at 5 must not close it.
TEST_F(DocumentTokenizerTest, OverlappingCommentAndAICommentCloseIndependently)
{
    const auto text = makeText(L"0123456789");
    const auto comment = PassageRegistry::create(text, Range(0, 5));
    const auto aiComment = PassageRegistry::createAIComment(text, Range(3, 5));
    const auto inner = PassageRegistry::create(text, Range(5, 1));
    PassageRegistry::insert(std::static_pointer_cast<Comment>(aiComment), false);
    PassageRegistry::insert(comment, false);
    PassageRegistry::insert(inner, false);
    DocumentTokenizer tokenizer(text, TIMESTAMP_FORMATTED, false);
    const auto tokens = tokenizer.getAllTokens();
    ASSERT_EQ(ranges(tokens), (std::vector<Range>{Range(0, 3), Range(3, 2), Range(5, 1),
                                                  Range(6, 2), Range(8, 2)}));
    std::vector<std::shared_ptr<Comment>> comments;
    for (const auto& token : tokens) {
        comments.push_back(token.getComment());
    }
    // The same object under its base type, so that the list below can hold it; shared pointers
    // compare by identity, not by content.
    const std::shared_ptr<Comment> ai = aiComment;
    EXPECT_EQ(comments, (std::vector<std::shared_ptr<Comment>>{comment, ai, inner, ai, nullptr}));
}

// A passage gives the tokens it touches, cut to its limits. If it ends before the end of the text,
// one empty token follows at that end; Range(0, 6) reaches the end and gets none.
TEST_F(DocumentTokenizerTest, TokensOfAPassage)
{
    const auto text = makeText(L"abcdef");
    const auto c = code(L"c");
    coding(text, Range(2, 2), c);
    DocumentTokenizer tokenizer(text, TIMESTAMP_FORMATTED, false);
    // Fixes the cuts at 2 and 4 on which the cases below are worked out.
    ASSERT_EQ(ranges(tokenizer.getAllTokens()),
              (std::vector<Range>{Range(0, 2), Range(2, 2), Range(4, 2)}));
    struct Case {
        Range passage;
        std::vector<Seen> tokens;
    };
    // In the second case the token "ab" is cut to "b" and keeps its paragraph start flag, although
    // "b" is not the first character of the paragraph. A passage that lies wholly behind the text,
    // Range(9, 1), gives an empty list.
    const Case cases[] = {
        {Range(2, 2), {{Range(2, 2), L"cd"}, {Range(4, 0), L""}}},
        {Range(1, 3), {{Range(1, 1), L"b", true}, {Range(2, 2), L"cd"}, {Range(4, 0), L""}}},
        // An end inside a token cuts that token; the empty token carries its properties.
        {Range(2, 3), {{Range(2, 2), L"cd"}, {Range(4, 1), L"e"}, {Range(5, 0), L""}}},
        {Range(0, 6), {{Range(0, 2), L"ab", true}, {Range(2, 2), L"cd"}, {Range(4, 2), L"ef"}}},
        {Range(9, 1), {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.passage.getStart() << "+" << k.passage.getLength());
        const auto tokens = tokenizer.getTokens(std::make_shared<DocRange>(text, k.passage));
        EXPECT_EQ(seen(tokens), k.tokens);
    }
    // Equal content is not enough: the passage must belong to the very document the tokenizer was
    // built on.
    const auto other = makeText(L"abcdef");
    EXPECT_TRUE(tokenizer.getTokens(std::make_shared<DocRange>(other, Range(2, 2))).empty());
}

TEST_F(DocumentTokenizerTest, PassagesAreFoundInACopyAndAfterARebuild)
{
    const auto text = makeText(L"abcdef");
    coding(text, Range(2, 2), code(L"c"));
    DocumentTokenizer tokenizer(text, TIMESTAMP_FORMATTED, false);
    const auto of = [&](DocumentTokenizer& t, Range range) {
        return seen(t.getTokens(std::make_shared<DocRange>(text, range)));
    };
    // An empty passage at a token's start gives the token's empty part there.
    EXPECT_EQ(of(tokenizer, Range(2, 0)), (std::vector<Seen>{{Range(2, 0), L""}}));
    EXPECT_EQ(of(tokenizer, Range(5, 1)), (std::vector<Seen>{{Range(5, 1), L"f"}}));
    // Taken before the rebuild, so the lookup in the copy must work on the copy's own tokens after
    // the source has replaced its list.
    DocumentTokenizer copy = tokenizer;
    tokenizer.rebuildTokens();
    EXPECT_EQ(of(copy, Range(3, 2)),
              (std::vector<Seen>{{Range(3, 1), L"d"}, {Range(4, 1), L"e"}, {Range(5, 0), L""}}));
    // The bold adds a cut at 1, and the lookup must follow the new list: "a" and "b" now come as
    // separate tokens, then the empty one at 2.
    text->addStyling(Range(0, 1), Style::BOLD);
    tokenizer.rebuildTokens();
    EXPECT_EQ(
        of(tokenizer, Range(0, 2)),
        (std::vector<Seen>{{Range(0, 1), L"a", true}, {Range(1, 1), L"b"}, {Range(2, 0), L""}}));
}

// The three paragraphs are "ab", an empty one and "cd". Counted from 0, "cd" has index 2 among all
// of them and 1 among those with content. An argument that is neither of the two modes gives -1.
TEST_F(DocumentTokenizerTest, ParagraphIndexes)
{
    const auto text = makeText(L"ab||cd");
    DocumentTokenizer tokenizer(text, TIMESTAMP_FORMATTED, false);
    const auto tokens = tokenizer.getAllTokens();
    const DocumentToken& last = tokens.back();
    ASSERT_EQ(last.getContent(), L"cd");
    EXPECT_EQ(last.getParagraph(ANY_PARAGRAPH), 2);
    EXPECT_EQ(last.getParagraph(NONEMPTY_PARAGRAPH), 1);
    EXPECT_EQ(last.getParagraph(5), -1);
    // Made by hand without a tokenizer, yet with the same indexes, so they do not depend on a
    // tokenizer having numbered the tokens.
    const DocumentToken direct(DocRange(text, Range(4, 2)), L"cd", {}, nullptr, 0,
                               Timestamp::NULL_TIMESTAMP, nullptr, true, false);
    EXPECT_EQ(direct.getParagraph(ANY_PARAGRAPH), 2);
    EXPECT_EQ(direct.getParagraph(NONEMPTY_PARAGRAPH), 1);
}

// The text starts with three tokens: "abc", the separator and "def". Bold on "a" would make four,
// but the count stays at three until the rebuild. A copy and an assigned tokenizer carry the
// rebuilt four.
TEST_F(DocumentTokenizerTest, TokensAreKeptUntilRebuilt)
{
    const auto text = makeText(L"abc|def");
    DocumentTokenizer tokenizer(text, TIMESTAMP_FORMATTED, false);
    EXPECT_EQ(tokenizer.getAllTokens().size(), 3u);
    text->addStyling(Range(0, 1), Style::BOLD);
    EXPECT_EQ(tokenizer.getAllTokens().size(), 3u);
    tokenizer.rebuildTokens();
    EXPECT_EQ(tokenizer.getAllTokens().size(), 4u);
    const DocumentTokenizer copy = tokenizer;
    EXPECT_FALSE(copy.withWarnings());
    DocumentTokenizer assigned(makeText(L"x"), TIMESTAMP_NONE, false);
    assigned = copy;
    EXPECT_EQ(assigned.getAllTokens().size(), 4u);

    // The content has a separator at 2, but the given paragraph starts name only 0, and this
    // mismatch is what sets the warning.
    const auto broken = std::make_shared<Document>(expand(L"ab|cd"), std::vector<int>{0});
    EXPECT_TRUE(DocumentTokenizer(broken, TIMESTAMP_FORMATTED, false).withWarnings());
}
