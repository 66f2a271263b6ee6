/*
 * Exercises how a text is cut into tokens, styled, measured and broken into lines. The tests build
 * a StyledText over a range of a document, put stylings on it that split tokens and fill underline
 * rows, and hand a freshly built text to setContent, which measures the tokens with a device
 * context and reuses sizes from the old ones where it can. Lines are then taken one after another
 * from a cursor inside the text. Several tests compare a quick path with a plain one, such as
 * resumed against restarted styling or placed against searched rows. The transcript fixture adds
 * timestamps and speakers, which are looked up by document position.
 */
#include "gui/editor/StyledText.h"

#include "EditorTestSupport.h"
#include "commands/CommandRegistry.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "data/Document.h"
#include "data/FixedWidthLines.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/editor/EditorTextSizes.h"
#include "gui/editor/StyledTextLines.h"
#include "gui/utils/TextSizeCache.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::wstring TS = TS_STRING;
const std::wstring MARK = PERSON_STRING;

// Lists the token texts in order, so that a single comparison checks the number of tokens, where
// they are cut and that no character is lost.
std::vector<wxString> texts(const StyledText& text)
{
    std::vector<wxString> out;
    for (const StyledToken::Ptr& token : text.getTokens()) {
        out.push_back(token->getText());
    }
    return out;
}

// Covers the whole content with one range. The hold this function has on the document ends when it
// returns, so callers work with what the text took in while it was built.
StyledText plain(const std::wstring& content, wxFont* font = nullptr, double zoom = 1.0)
{
    const auto document = std::make_shared<Document>(content);
    return StyledText(document.get(), Range(0, static_cast<int>(content.size())), font, false,
                      zoom);
}

clrStyle underline(const wxColour& colour)
{
    // The members stand in the order background, text, underline; a null colour leaves that part
    // without one. Only the third is set here, which makes the styling take an underline row.
    return clrStyle{wxNullColour, wxNullColour, colour};
}

/// A project with one transcript whose speakers are given as (person name, range).
class TranscriptTest : public ::testing::Test {
protected:
    // The member initialisers run before this body, so the project exists here although it is
    // declared further down.
    TranscriptTest() { CommandRegistry::createCommandStack(m_project); }
    ~TranscriptTest() override
    {
        // The registries are reached through static functions and keyed by project, so they do not
        // go away with the fixture. The project member is still alive in this body, since members
        // are destroyed after it.
        PassageRegistry::bulkClear(m_project);
        PersonRegistry::bulkClear(m_project);
    }

    std::shared_ptr<Text> makeText(const std::wstring& content)
    {
        // Kept in the fixture as a shared pointer, because a speaker mark finds its person only
        // while its document is held by one. Has to run before speak and styled, which both use
        // the stored text.
        m_text = std::make_shared<Text>(L"T", content, std::vector<int>{0}, m_project);
        return m_text;
    }
    std::shared_ptr<Person> speak(const std::wstring& name, const Range& range)
    {
        PersonCommand::createNewPersonCommand(name, m_text)->execute();
        // The command does not hand back the person it creates, so the most recent one of the
        // project is taken. This has to follow directly, before another person is created.
        const auto person = PersonRegistry::getRecent(m_project);
        PersonRangeSteps::executeInsertPersonRange(person, m_text, range, MergeIntent{0, 0});
        return person;
    }
    StyledText styled(const Range& range, wxFont* font = nullptr)
    {
        return StyledText(m_text.get(), range, font, false, 1.0);
    }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::shared_ptr<Text> m_text;
};

}  // namespace

TEST(StyledTextTest, AddStyleSplitsAtTheRangeEndsOnly)
{
    StyledText text = plain(L"abcdefg");
    // Start 2 and length 3 cover the characters 2 to 4, so the token is cut before 2 and before 5:
    // "ab", "cde", "fg".
    text.addStyle(2, 3, Style::BOLD, clrStyle{});
    EXPECT_EQ(texts(text), (std::vector<wxString>{"ab", "cde", "fg"}));
    std::vector<Style> styles;
    for (const auto& token : text.getTokens()) {
        styles.push_back(token->getStyle());
    }
    EXPECT_EQ(styles, (std::vector<Style>{Style::NONE, Style::BOLD, Style::NONE}));

    StyledText words = plain(L"one two three");
    // The range ends before character 9. "one " is cut at 2, "two " lies wholly inside and stays
    // in one piece, and "three", which starts at 8, gives up only its first letter.
    words.addStyle(2, 7, Style::ITALIC, clrStyle{*wxWHITE, *wxRED, wxNullColour});
    EXPECT_EQ(texts(words), (std::vector<wxString>{"on", "e ", "two ", "t", "hree"}));
    EXPECT_EQ(words.getTokens().front()->getTextColour(), wxNullColour);
    EXPECT_EQ((*std::next(words.getTokens().begin()))->getTextColour(), *wxRED);

    StyledText unchanged = plain(L"abcdefg");
    // A styling of length zero must neither cut the token at 3 nor use up an underline row, even
    // though it brings a colour.
    unchanged.addStyle(3, 0, Style::BOLD, underline(*wxRED));
    EXPECT_EQ(texts(unchanged), (std::vector<wxString>{"abcdefg"}));
    EXPECT_EQ(unchanged.getFreeUlLine(0, 0), 0);
}

TEST(StyledTextTest, CodingsStackInTheLowestRowFreeWhereTheyOverlap)
{
    StyledText text = plain(L"alpha beta gamma");
    const Range alpha(0, 6);
    const Range beta(6, 5);
    struct Case {
        const char* name;
        Range range;
        int row;
    };
    // The cases build on each other, since each one adds its underline after the check. Once
    // "alpha " has the rows 0 to 2 and "beta " has row 0, a range over both needs row 3, the
    // lowest free in every token it covers. The last range starts where "alpha " ends and so meets
    // only "beta ", with rows 0 and 3 taken, which leaves row 1.
    const Case cases[] = {
        {"first over alpha", alpha, 0},       {"second over alpha", alpha, 1},
        {"third over alpha", alpha, 2},       {"neighbour word only", beta, 0},
        {"over both words", Range(0, 11), 3}, {"touching alpha's end only", Range(6, 1), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text.getFreeUlLine(c.range.getStart(), c.range.getLength()), c.row);
        text.addStyle(c.range.getStart(), c.range.getLength(), Style::NONE, underline(*wxRED));
    }

    StyledText full = plain(L"word");
    for (int i = 0; i < StyledToken::UL_ROWS; ++i) {
        full.addStyle(0, 4, Style::NONE, underline(wxColour(i, 0, 0)));
    }
    const StyledText before = full;
    // Copies the token itself and not its pointer, so that the row colours from before the next
    // styling remain for the comparison.
    const std::vector<StyledToken> copies{*full.getTokens().front()};
    // With the rows 0 to 9 taken the answer is 10, one past the last row, which stands for no free
    // row.
    EXPECT_EQ(full.getFreeUlLine(0, 4), 10);
    // A styling that finds no row still applies its style: the token turns bold while its
    // underline colours stay as they were.
    full.addStyle(0, 4, Style::BOLD, underline(*wxBLUE));
    const StyledToken& token = *full.getTokens().front();
    EXPECT_EQ(token.getStyle(), Style::BOLD);
    EXPECT_EQ(token.getUlClrs(), copies.front().getUlClrs());
    EXPECT_EQ(token.getUlClr(9), wxColour(9, 0, 0));
}

TEST_F(TranscriptTest, PlaceholdersBecomeTokensOnlyInTranscripts)
{
    makeText(L"a" + TS + L" b");
    // The placeholder is the character at index 1, and the timestamp has to be inserted at just
    // that position for the token to pick it up.
    m_text->insertTimestamp(1, 5000);
    const StyledText transcript = styled(Range(0, 4));
    ASSERT_EQ(texts(transcript), (std::vector<wxString>{"a", TS, " ", "b"}));
    const StyledToken& stamp = **std::next(transcript.getTokens().begin());
    // Must stop the test on failure, because the cast in the next step is valid only for a token
    // that really is a timestamp.
    ASSERT_TRUE(stamp.hasTimeStamp());
    EXPECT_EQ(static_cast<const TimestampToken&>(stamp).getTimestamp().getMillis(), 5000);

    const auto memo =
        std::make_shared<Memo>(std::weak_ptr<Memoable>(), L"a" + TS + L" b", std::vector<int>{0});
    const StyledText inMemo(memo.get(), Range(0, 4), nullptr, false, 1.0);
    // The memo is cut at the same places, so the placeholder is still a token of its own there;
    // what differs is that it carries neither a timestamp nor a person.
    ASSERT_EQ(texts(inMemo), texts(transcript));
    for (const auto& token : inMemo.getTokens()) {
        EXPECT_FALSE(token->hasTimeStamp() || token->hasPerson());
    }
}

TEST_F(TranscriptTest, DisplayCountsOfTimestampsAndSpeakers)
{
    // A timestamp placeholder without timestamp renders empty; "?: " is a speaker mark whose
    // document is not held by a shared pointer.
    makeText(MARK + L"hi " + TS + L"x");
    const auto anna = speak(L"Anna", Range(0, 6));
    StyledText text = styled(Range(0, 6));
    struct Case {
        const char* name;
        int first;
        int count;
        int chars;
        int display;
    };
    // Characters count the document's text, display counts what is shown. Over all four tokens
    // that is 1 + 3 + 1 + 1 = 6 characters against 6 + 3 + 12 + 1 = 22 shown; a timestamp
    // placeholder takes twelve places even when it has no timestamp.
    const Case cases[] = {
        {"speaker", 0, 1, 1, 6},  // "Anna: "
        {"word", 1, 1, 3, 3},     // "hi "
        {"empty timestamp", 2, 1, 1, 12},
        {"all", 0, 4, 6, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = std::next(text.getTokens().begin(), c.first);
        // Starts at a value no case expects, so a call that leaves the output untouched fails.
        int display = -1;
        EXPECT_EQ(text.getCharCountForTokens(first, std::next(first, c.count), display), c.chars);
        EXPECT_EQ(display, c.display);
    }
    EXPECT_EQ(static_cast<PersonToken&>(*text.getTokens().front()).getPerson(), anna);
}

TEST_F(TranscriptTest, ASpeakerOfADocumentNoLongerHeldShowsWithoutPersonAndIsLoggedOnce)
{
    // Layout runs inside toolkit callbacks: building must not throw here.
    const Text unheld(L"U", MARK + L"hi " + MARK, std::vector<int>{0}, m_project);
    const std::string message = "document of a speaker mark is no longer held";
    testing::internal::CaptureStderr();
    // Two texts with two speaker marks each make four marks without a held document, yet the
    // message may appear only once in the captured output.
    for (int i = 0; i < 2; ++i) {
        // The constructor takes a non-const pointer, hence the cast. The document lives on the
        // stack, so no shared pointer to it can be obtained.
        StyledText orphan(const_cast<Text*>(&unheld), Range(0, 5), nullptr, false, 1.0);
        ASSERT_EQ(orphan.getTokens().size(), 3U);
        const StyledToken::Ptr speaker = orphan.getTokens().front();
        ASSERT_TRUE(speaker->hasPerson());
        EXPECT_EQ(static_cast<PersonToken&>(*speaker).getDisplayString(), "?: ");
        int display = 0;
        orphan.getCharCountForTokens(orphan.getTokens().begin(),
                                     std::next(orphan.getTokens().begin()), display);
        EXPECT_EQ(display, 3);
    }
    const std::string logged = testing::internal::GetCapturedStderr();
    const auto first = logged.find(message);
    EXPECT_NE(first, std::string::npos);
    // Searches on from just behind the first hit; finding nothing there shows that the message was
    // not repeated.
    EXPECT_EQ(logged.find(message, first + 1), std::string::npos);
}

TEST_F(TranscriptTest, RefreshedTimestampsAreReadFromTheGivenPosition)
{
    makeText(L"intro " + TS + L"a " + TS);
    m_text->insertTimestamp(6, 1000);
    m_text->insertTimestamp(9, 2000);
    MeasuringContext m;
    StyledText text = styled(Range(6, 4), &m.font);
    StyledText fresh = styled(Range(6, 4), &m.font);
    // The tokens of the fresh text take the place of the old ones here, so references to tokens,
    // such as the one below, must be taken afterwards.
    text.setContent(&m.dc, fresh, false);
    const auto& stamp = static_cast<TimestampToken&>(*text.getTokens().back());
    EXPECT_EQ(stamp.getTimestamp().getMillis(), 2000);
    m_text->replaceTimestamps({{6, Timestamp(1000)}, {9, Timestamp(3723000)}});
    // The last argument is the document position of the first token. The second placeholder lies
    // three characters into the text, so its timestamp is looked up at 6 + 3 = 9; counting from
    // zero would miss both.
    text.refreshTimestamps(&m.dc, m_text.get(), 6);
    // The reference was taken before the refresh, so this also shows that the token is updated in
    // place and not replaced.
    EXPECT_EQ(stamp.getTimestamp().getMillis(), 3723000);
    EXPECT_EQ(static_cast<TimestampToken&>(*text.getTokens().front()).getTimestamp().getMillis(),
              1000);
    EXPECT_GT(stamp.getWidth(), 0);
}

TEST_F(TranscriptTest, SpeakersAreFoundForRangesNotStartingAtZero)
{
    makeText(L"intro " + MARK + L"one " + MARK + L"two");
    // The first mark is at 6 and its passage runs to 10; the second mark is at 11, which is 5
    // characters into the styled range. A lookup that forgot the start of the range would search
    // at 0 and 5.
    const auto anna = speak(L"Anna", Range(6, 5));
    const auto ben = speak(L"Ben", Range(11, 4));
    StyledText text = styled(Range(6, 9));
    // Casts without a check, so the index has to name a speaker mark: 0 or 2 in this text.
    const auto speakerAt = [&](int index) {
        return static_cast<PersonToken&>(**std::next(text.getTokens().begin(), index)).getPerson();
    };
    ASSERT_EQ(texts(text), (std::vector<wxString>{MARK, "one ", MARK, "two"}));
    EXPECT_EQ(speakerAt(0), anna);
    EXPECT_EQ(speakerAt(2), ben);

    MeasuringContext m;
    StyledText measured = styled(Range(6, 9), &m.font);
    StyledText fresh = styled(Range(6, 9), &m.font);
    measured.setContent(&m.dc, fresh, false);
    // Gives the first passage to the second speaker, so after the refresh both marks must show the
    // same person.
    PersonRangeSteps::executeInsertPersonRange(ben, m_text, Range(6, 5), MergeIntent{0, 0});
    measured.refreshPersons(&m.dc, m_text.get(), 6);
    EXPECT_EQ(static_cast<PersonToken&>(*measured.getTokens().front()).getPerson(), ben);
    EXPECT_EQ(static_cast<PersonToken&>(**std::next(measured.getTokens().begin(), 2)).getPerson(),
              ben);

    // Equal characters and styles compare equal whoever speaks.
    EXPECT_TRUE(measured == text);
}

TEST(StyledTextTest, FixedWidthLinesCountDisplayCharacters)
{
    struct Case {
        const char* name;
        std::wstring content;
        int width;
        int position;
        int lineStart;
        int converted;
    };
    // With width 10, "aaaa " and "bbbb " fill the first line exactly, so position 9 still belongs
    // to it and "cccc" starts at 10. The twelve letters and their blank are wider than 5 but stay
    // together, which puts "b" at 13. A position on the empty timestamp turns into its last
    // display place, 11; the "b" behind it, at position 2, becomes 12 + 1 = 13 on the line
    // starting at 12.
    const Case cases[] = {
        {"first line", L"aaaa bbbb cccc", 10, 6, 0, 6},
        {"word that fills the width stays", L"aaaa bbbb cccc", 10, 9, 0, 9},
        {"second line", L"aaaa bbbb cccc", 10, 12, 10, 12},
        {"long word alone", L"aaaaaaaaaaaa b", 5, 13, 13, 13},
        {"empty timestamp counts twelve", TS + L"ab cd", 12, 0, 0, 11},
        {"word after a full-width timestamp", TS + L"ab cd", 12, 2, 12, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Text text(L"T", c.content, std::vector<int>{0}, ProjectRegistry::create());
        StyledText styled(const_cast<Text*>(&text), Range(0, static_cast<int>(c.content.size())),
                          nullptr, true, 1.0);
        // The call changes its first argument from a character position to a display position, so
        // it gets a copy, and the line start has to be checked before the converted value.
        int position = c.position;
        EXPECT_EQ(styled.getInnerLineStartForInnerPos(position, c.width), c.lineStart);
        EXPECT_EQ(position, c.converted);
    }
}

TEST(StyledTextTest, TheDocumentModelWrapsThroughTheInstalledStyledLines)
{
    // The test main installs the editor's wrapping, as the application does at start-up.
    ASSERT_NE(dynamic_cast<const StyledTextLines*>(&FixedWidthLines::get()), nullptr);
    const Document document(L"aaaa bbbb cccc");
    int pos = 12;
    // Same text and width as in the fixed-width cases above: position 12 lies in "cccc", whose
    // line starts at 10. Here the call goes through the document and not through a StyledText.
    EXPECT_EQ(document.getLineStartForPosOnFixedWidth(pos, 10), 10);
}

TEST(StyledTextTest, LinesBreakBetweenWordsAndAnOverlongWordStandsAlone)
{
    MeasuringContext m;
    StyledText text = plain(L"Supercalifragilistic is long", &m.font);
    StyledText fresh = plain(L"Supercalifragilistic is long", &m.font);
    text.setContent(&m.dc, fresh, false);
    // The expected widths are measured directly with the same context, so it must carry the base
    // font again after setContent has used it.
    m.dc.SetFont(m.font);
    const int first = m.dc.GetTextExtent("Supercalifragilistic ").x;
    wxSize size(0, 0);
    // Half the width of the first word is not enough for it, yet the line must take it whole and
    // report its full width. A line that took nothing would never get past such a word.
    auto line = text.getLineAsIteratorPair(first / 2, size);
    EXPECT_EQ(std::distance(line.first, line.second), 1);
    EXPECT_EQ(size.x, first);
    EXPECT_GT(size.y, 0);
    size = wxSize(0, 0);
    // Carries on where the first line stopped. The room is ample, so both remaining words go on
    // this line and the cursor reaches the end.
    line = text.getLineAsIteratorPair(10000, size);
    EXPECT_EQ(std::distance(line.first, line.second), 2);
    EXPECT_EQ(size.x, m.dc.GetTextExtent("is long").x);
    EXPECT_FALSE(text.hasMoreTokens());
}

TEST(StyledTextTest, MeasuringReusesSizesOnColourChangesOnlyAndMatchesDirectMeasuring)
{
    MeasuringContext m;
    const std::wstring content = L"Wonderful words\tand more words, here.";
    const auto build = [&](double zoom) {
        StyledText text = plain(content, &m.font, zoom);
        // Cuts "Wonderful " into "Wo", "nderfu" and "l ", which gives neighbours inside one word,
        // the place where kerning is checked. The italic range cuts "and" from the blank after it.
        text.addStyle(2, 6, Style::BOLD, clrStyle{});
        text.addStyle(16, 3, Style::ITALIC, clrStyle{});
        return text;
    };
    StyledText current = build(1.0);
    StyledText fresh = build(1.0);
    current.setContent(&m.dc, fresh, false);

    // Every size and kerning is that of measuring each token on its own in its zoomed style.
    wxFont working(m.font);
    for (auto it = current.getTokens().begin(); it != current.getTokens().end(); ++it) {
        const StyledToken& token = **it;
        SCOPED_TRACE(token.getText());
        StyledToken::setStyleToFont(&working, token.getStyle());
        m.dc.SetFont(working);
        // A tab keeps -1 here and so has no measured width of its own.
        EXPECT_EQ(token.getWidth(), token.isTab() ? -1 : m.dc.GetTextExtent(token.getText()).x);
        if (std::next(it) != current.getTokens().end() && !token.isWordEnd()) {
            const wxString next = (*std::next(it))->getText();
            // Kerning is what two neighbours lose in width when drawn together: widths of 30 and
            // 20 that make 48 as one string give 2. Both parts are measured in the font of the
            // first token, even if the second has another style. The token at a word's end is left
            // out.
            EXPECT_EQ(token.getKerning(), m.dc.GetTextExtent(token.getText()).x +
                                              m.dc.GetTextExtent(next).x -
                                              m.dc.GetTextExtent(token.getText() + next).x);
        }
    }

    // Mark the measured sizes: a colour change keeps them, a zoom change measures anew.
    for (const auto& token : current.getTokens()) {
        // Widths above 1000 are far beyond what these short tokens measure at this font size, so a
        // kept size can be told from a new one: "nderfu" gets 1006.
        token->setSize(1000 + token->getRealCharCount(), 7);
    }
    StyledText recoloured = build(1.0);
    // The range runs from 2 up to 16, both of which are cuts already, so the tokens stay the same
    // pieces and each finds its old size. Other ends would create new pieces that need measuring.
    recoloured.addStyle(2, 14, Style::NONE, clrStyle{*wxRED, *wxGREEN, wxNullColour});
    current.setContent(&m.dc, recoloured, false);
    for (const auto& token : current.getTokens()) {
        EXPECT_EQ(token->getWidth(), 1000 + token->getRealCharCount()) << token->getText();
    }
    // The text is cut and styled as before and only the zoom differs, so none of the marked widths
    // may survive.
    StyledText zoomed = build(1.5);
    current.setContent(&m.dc, zoomed, false);
    for (const auto& token : current.getTokens()) {
        EXPECT_LT(token->getWidth(), 1000) << token->getText();
    }
    EXPECT_EQ(current.getZoom(), 1.5);
}

TEST(StyledTextTest, AFreshTextHandedOverGivesItsTokensAndMeasuresThemAsACopyWould)
{
    MeasuringContext m;
    const std::wstring content = L"Handed over, not copied.";
    StyledText copied;
    StyledText source = plain(content, &m.font);
    copied.setContent(&m.dc, source, false);
    StyledText moved;
    StyledText fresh = plain(content, &m.font);
    // Remembered before the handover, since the source has no first token afterwards. The same
    // address in the receiving text proves that the token objects themselves moved.
    const StyledToken* first = fresh.getTokens().front().get();
    moved.setContent(&m.dc, std::move(fresh), false);
    EXPECT_TRUE(fresh.empty());
    EXPECT_FALSE(fresh.hasMoreTokens());
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(moved.getTokens().front().get(), first);
    EXPECT_TRUE(moved == copied);
    EXPECT_EQ(moved.getNextToken().get(), first);
    auto c = copied.getTokens().begin();
    for (const auto& token : moved.getTokens()) {
        // Equality looks at characters and styles, so widths and kernings are compared on their
        // own, with both token lists walked side by side.
        EXPECT_EQ(token->getWidth(), (*c)->getWidth()) << token->getText();
        EXPECT_EQ(token->getKerning(), (*c)->getKerning()) << token->getText();
        ++c;
    }
    // Moving a whole text leaves the source empty and keeps the cursor on the first token.
    StyledText taken(std::move(moved));
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(taken.getNextToken().get(), first);
}

TEST(StyledTextTest, TokenOnCaretAndOutsideTheText)
{
    StyledText text = plain(L"ab cd ef");
    struct Case {
        int position;
        const char* token;
        int start;
    };
    // The tokens start at 0, 3 and 6. A position on a boundary belongs to the token that begins
    // there, so 3 gives "cd ". The text end, 8, and the position -1 both give the last token.
    const Case cases[] = {{0, "ab ", 0}, {3, "cd ", 3}, {7, "ef", 6}, {8, "ef", 6}, {-1, "ef", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // No token can start at -5, so a start that is not written shows up as a mismatch.
        int start = -5;
        const StyledToken::Ptr token = text.getTokenOnCaret(c.position, start);
        ASSERT_TRUE(token);
        EXPECT_EQ(token->getText(), c.token);
        EXPECT_EQ(start, c.start);
    }
    int start = 0;
    // Without tokens there is nothing to fall back on, and the result is a null pointer.
    EXPECT_FALSE(StyledText().getTokenOnCaret(0, start));
}

TEST(StyledTextTest, StylingsInAnyOrderEqualThoseWalkedFromTheFirstToken)
{
    // Forty words of varying length, so that ranges meet word ends, word middles and the text
    // end.
    std::wstring content;
    for (int i = 0; i < 40; ++i) {
        content +=
            std::wstring(static_cast<std::size_t>(1 + i % 7), static_cast<wchar_t>('a' + i % 26));
        content += L' ';
    }
    const int length = static_cast<int>(content.size());
    struct Styling {
        int start;
        int length;
        Style style;
        clrStyle colours;
    };
    const clrStyle bg{*wxYELLOW, wxNullColour, wxNullColour};
    // Red and blue differ so that a colour landing in the wrong row makes the two texts unequal.
    const clrStyle red = underline(*wxRED);
    const clrStyle blue = underline(*wxBLUE);
    struct Case {
        const char* name;
        std::vector<Styling> stylings;
    };
    // Within a case the stylings go on in the order listed, and it is the order that matters:
    // going forward, going back, starting over at the front, repeating a start, reaching past the
    // end. The last case puts twelve underlines on one range, two more than there are rows.
    const Case cases[] = {
        {"ascending, apart",
         {{0, 3, Style::BOLD, {}}, {10, 5, Style::ITALIC, {}}, {40, 20, Style::NONE, bg}}},
        {"ascending, overlapping underlines",
         {{2, 30, Style::NONE, red},
          {5, 10, Style::NONE, blue},
          {5, 10, Style::NONE, red},
          {20, 40, Style::NONE, blue},
          {31, 2, Style::NONE, red}}},
        {"descending",
         {{100, 9, Style::NONE, red}, {50, 60, Style::NONE, blue}, {0, 1, Style::BOLD, {}}}},
        {"passes that start again at the front",
         {{4, 8, Style::NONE, red},
          {30, 8, Style::NONE, red},
          {70, 8, Style::NONE, red},
          {0, 40, Style::NONE, bg},
          {35, 5, Style::NONE, bg},
          {3, 3, Style::NONE, bg}}},
        {"same start again and touching ends",
         {{12, 4, Style::BOLD, {}},
          {12, 4, Style::NONE, red},
          {16, 4, Style::NONE, red},
          {11, 1, Style::NONE, red},
          {12, 0, Style::NONE, red}}},
        {"to and past the text end",
         {{length - 5, 5, Style::NONE, red},
          {length - 1, 10, Style::NONE, blue},
          {length, 3, Style::BOLD, {}}}},
        {"every row taken", std::vector<Styling>(12, Styling{7, 9, Style::NONE, red})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StyledText fast = plain(content);
        StyledText walked = plain(content);
        for (const Styling& s : c.stylings) {
            // Asking for the tokens to change makes the styling walk from the first token.
            walked.getTokens();
            // The query is compared as well, because it has to find the same tokens as the styling
            // to name the right row.
            EXPECT_EQ(fast.getFreeUlLine(s.start, s.length),
                      walked.getFreeUlLine(s.start, s.length));
            // Repeated so that the styling, like the query before it, begins at the first token
            // and not at a place left behind by that query.
            walked.getTokens();
            fast.addStyle(s.start, s.length, s.style, s.colours);
            walked.addStyle(s.start, s.length, s.style, s.colours);
        }
        EXPECT_EQ(texts(fast), texts(walked));
        EXPECT_TRUE(fast == walked);
        // Splitting may change only where the tokens are cut; joined together they must still give
        // the original characters.
        EXPECT_EQ(fast.getText(), content);
    }

    // A text changed between stylings (a typed word, a copy, a new content) styles from its new
    // tokens.
    StyledText typed = plain(content);
    typed.addStyle(20, 4, Style::NONE, red);
    // Four characters go in at 2, so the red coding moves from 20 to 24. The next range, 22 to 25,
    // now overlaps it in 24 and 25; a place remembered from before the typing would be off by
    // four.
    typed.insertTyped(2, L"xyz ", 0);
    typed.addStyle(22, 4, Style::NONE, blue);
    StyledText typedWalked = plain(content);
    typedWalked.addStyle(20, 4, Style::NONE, red);
    typedWalked.insertTyped(2, L"xyz ", 0);
    typedWalked.getTokens();
    typedWalked.addStyle(22, 4, Style::NONE, blue);
    EXPECT_TRUE(typed == typedWalked);
    StyledText assigned = plain(L"short text");
    assigned.addStyle(6, 4, Style::BOLD, {});
    // The assignment replaces the tokens, so a place remembered from styling the short text at 6
    // must not be used for the new one. The comparison is with a text that was never anything
    // else.
    assigned = plain(content);
    assigned.addStyle(8, 2, Style::BOLD, {});
    StyledText fresh = plain(content);
    fresh.addStyle(8, 2, Style::BOLD, {});
    EXPECT_TRUE(assigned == fresh);
}

TEST(StyledTextTest, MeasuringTakesTheSizeOfTheNextTokenShownAlikeElseTheNearestBefore)
{
    MeasuringContext m;
    // Each old token's width marks its place in the old list; a fresh token shown as none of
    // them is measured (-1 here).
    struct Bold {
        int start;
        int length;
    };
    struct Case {
        const char* name;
        std::wstring old;
        std::wstring fresh;
        std::vector<Bold> bold;
        std::vector<int> places;
    };
    // A token first looks onward from behind the last match, then back for the nearest. In "aa dd
    // bb " the old places are 0 for "aa ", 3 for "dd ", and 1 for "bb ", found only by going back.
    // In the restyled case the three bold words match nothing and leave the place alone, so the
    // plain "bb " after them takes 1. Fresh texts that end early keep a trailing blank, since "bb"
    // without it is shown differently from "bb ".
    const Case cases[] = {
        {"the same text", L"aa bb cc", L"aa bb cc", {}, {0, 1, 2}},
        {"cut anew by a style",
         L"aa bb cc aa bb cc aa bb cc dd",
         L"aa bb cc aa bb cc aa bb cc dd",
         {{3, 9}},
         {0, -1, -1, -1, 1, 2, 3, 4, 5, 9}},
        {"a word only further on", L"aa bb cc dd ee", L"aa dd bb ", {}, {0, 3, 1}},
        {"a word only before the place", L"aa bb cc dd ee", L"aa cc aa ", {}, {0, 2, 0}},
        {"the nearest before, of several", L"aa bb aa bb cc dd", L"cc bb ", {}, {4, 3}},
        {"the first further on, of several", L"aa bb aa bb aa bb", L"bb aa ", {}, {1, 2}},
        {"a style shown nowhere before", L"aa bb", L"aa bb", {{0, 5}}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StyledText current = plain(c.old, &m.font);
        StyledText first = plain(c.old, &m.font);
        // Gives the text its old token list; the measured sizes are then overwritten with the
        // marks.
        current.setContent(&m.dc, first, false);
        int place = 0;
        for (const auto& token : current.getTokens()) {
            token->setSize(1000 + place++, 7);
        }
        StyledText fresh = plain(c.fresh, &m.font);
        for (const Bold& b : c.bold) {
            fresh.addStyle(b.start, b.length, Style::BOLD, clrStyle{});
        }
        current.setContent(&m.dc, fresh, false);
        std::vector<int> places;
        for (const auto& token : current.getTokens()) {
            places.push_back(token->getWidth() >= 1000 ? token->getWidth() - 1000 : -1);
        }
        EXPECT_EQ(places, c.places);
    }
}

namespace {

/// The lines `nextLine` cuts `content` into at `width`, each as its characters.
std::vector<std::wstring> linesOf(const std::wstring& content, int width, MeasuringContext& m,
                                  std::vector<int>* widths = nullptr)
{
    StyledText text = plain(content, &m.font);
    StyledText fresh = plain(content, &m.font);
    text.setContent(&m.dc, fresh, false);
    // Built once and passed to each nextLine call, so all lines of the text are measured with the
    // same context and font.
    StyledText::LineMeasure measure(&m.dc, m.font, false);
    std::vector<std::wstring> lines;
    while (text.hasMoreTokens()) {
        // Starts from zero for each line, as the call reports the size of that line in it.
        wxSize size(0, 0);
        const StyledText::Line line = text.nextLine(width, size, measure);
        std::wstring shown;
        for (auto it = line.first; it != line.last; ++it) {
            const wxString& t = (*it)->getText();
            // A line may begin or end inside a token, and then that token belongs to two lines.
            // Only the piece between the two bounds is added, or its characters would appear
            // twice.
            shown += t.Mid(static_cast<std::size_t>(line.pieceStart(it)),
                           static_cast<std::size_t>(line.pieceEnd(it) - line.pieceStart(it)))
                         .ToStdWstring();
        }
        lines.push_back(shown);
        if (widths != nullptr) {
            widths->push_back(size.x);
        }
    }
    return lines;
}

std::wstring repeated(const std::wstring& part, int times)
{
    std::wstring text;
    for (int k = 0; k < times; ++k) {
        text += part;
    }
    return text;
}

}  // namespace

TEST(StyledTextTest, AWordThatDoesNotFitBreaksWhereItsScriptAllowsOrAtACharacter)
{
    MeasuringContext m;
    struct Case {
        const char* name;
        std::wstring content;
        /// Characters that never begin a line.
        std::wstring neverFirst;
        /// Characters that never end a line.
        std::wstring neverLast;
        int minLines;
    };
    const std::wstring compound =
        L"Donaudampfschifffahrtselektrizitaetenhauptbetriebswerkbauunterbeamtengesellschaft";
    const Case cases[] = {
        {"Japanese without blanks", repeated(L"日本語の文章は、空白なしで書かれる。", 12), L"、。",
         L"", 4},
        {"Chinese without blanks", repeated(L"中文句子之间没有空格，标点符号很多。", 12), L"，。",
         L"", 4},
        {"Thai without blanks", repeated(L"ภาษาไทยเขียนติดกันโดยไม่มีช่องว่าง", 8), L"", L"", 3},
        {"a compound wider than the line, after a short word", L"Ein " + compound + L" hier", L"",
         L"", 3},
        {"combining accents stay on their letters", repeated(L"e\u0301", 120), L"\u0301", L"", 3},
        {"a thumb with its skin tone stays whole", repeated(L"\U0001F44D\U0001F3FD", 60),
         L"\U0001F3FD", L"", 2},
    };
    // Narrow enough for the repeated strings and the compound to need several lines, which the
    // smallest line count of each case confirms; text that fitted one line would test no break at
    // all.
    const int width = 120;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> widths;
        const std::vector<std::wstring> lines = linesOf(c.content, width, m, &widths);
        EXPECT_GE(static_cast<int>(lines.size()), c.minLines);
        std::wstring joined;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "line " << k);
            // Stops the test on an empty line, because the checks below read its first and last
            // character. It also shows that each line moves the text on.
            ASSERT_FALSE(lines[k].empty());
            joined += lines[k];
            EXPECT_LE(widths[k], width);
            // The neverFirst characters are searched for the one that begins the line; for a case
            // with an empty list nothing is found and the check passes.
            EXPECT_EQ(c.neverFirst.find(lines[k].front()), std::wstring::npos);
            EXPECT_EQ(c.neverLast.find(lines[k].back()), std::wstring::npos);
        }
        // Put together, the lines must give the content exactly: a break adds no hyphen and drops
        // no blank.
        EXPECT_EQ(joined, c.content) << "the words and their characters stay as they are";
    }
    // A long word moves to a line of its own before it is broken; the words of a line wrap as
    // before.
    const std::vector<std::wstring> lines = linesOf(L"Ein " + compound + L" hier", width, m);
    ASSERT_GE(lines.size(), 2U);
    // The compound would not fit after "Ein " anyway, but its first letters could; they may not be
    // used to fill up this line.
    EXPECT_EQ(lines.front(), L"Ein ");
    // The remainder of the broken word and the word after it share the last line, so wrapping goes
    // on normally behind a break.
    EXPECT_EQ(lines.back().substr(lines.back().size() - 5), L" hier");
    // Words of scripts written with blanks break between words only, as without measuring.
    const std::wstring prose = L"Words of a sentence, wrapped between words - as before; ok.";
    StyledText text = plain(prose, &m.font);
    StyledText fresh = plain(prose, &m.font);
    text.setContent(&m.dc, fresh, false);
    std::vector<std::wstring> unmeasured;
    while (text.hasMoreTokens()) {
        wxSize size(0, 0);
        // Takes whole tokens only, so it gives the breaks between words that the measured way has
        // to reproduce for this sentence.
        const auto [first, last] = text.getLineAsIteratorPair(80, size);
        std::wstring shown;
        for (auto it = first; it != last; ++it) {
            shown += (*it)->getText().ToStdWstring();
        }
        unmeasured.push_back(shown);
    }
    // Makes sure that the comparison below covers several breaks and not a single line.
    EXPECT_GT(unmeasured.size(), 3U);
    EXPECT_EQ(linesOf(prose, 80, m), unmeasured);
}

TEST(StyledTextTest, StylingsPlacedBeforehandStyleTheTextAsWhenPutOnOneByOne)
{
    std::wstring content;
    for (int k = 0; k < 60; ++k) {
        // Every ninth word, beginning with word4, has a comma before its blank, so that the tokens
        // do not all look alike.
        content += L"word" + std::to_wstring(k) + (k % 9 == 4 ? L", " : L" ");
    }
    const int length = static_cast<int>(content.size());
    // Stylings as the editor makes them: codings that overlap and stack, one over a word coded
    // ten times already, backgrounds and empty ranges between them.
    StyleSteps steps;
    unsigned seed = 7;
    // A small generator with a fixed start gives the same stylings in each run, so a failure can
    // be repeated. The unsigned arithmetic wraps around by definition, and the upper bits are used
    // because the low ones of such a generator repeat quickly.
    const auto next = [&seed](int bound) {
        seed = seed * 1103515245U + 12345U;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(bound));
    };
    for (int k = 0; k < 40; ++k) {
        const int start = next(length);
        // The steps 5, 18 and 31 get length zero; the others are 1 to 60 characters long.
        const int span = k % 13 == 5 ? 0 : 1 + next(60);
        clrStyle colours;
        // Every third step is a background, which needs no row, while the others are underlines
        // that do.
        if (k % 3 == 2) {
            colours.bgColour = wxColour(250, 240, static_cast<unsigned char>(k));
        } else {
            colours.ulColour = wxColour(static_cast<unsigned char>(k), 80, 160);
        }
        // Cut off at the text end, so that no step reaches beyond the last character.
        steps.addStyle(start, std::min(span, length - start), Style::NONE, colours);
    }
    // There are ten rows, so at the latest the eleventh of these underlines finds none.
    for (int k = 0; k < 11; ++k) {
        steps.addStyle(30, 4, Style::NONE,
                       underline(wxColour(10, 10, static_cast<unsigned char>(k))));
    }
    StyledText oneByOne = plain(content);
    steps.applyTo(oneByOne);
    StyledText placed = plain(content);
    for (const PlacedStyle& step : steps.placed()) {
        // The row was worked out beforehand and is handed over, so the text does not search for
        // it. The end of a step is exclusive, hence the length is the plain difference.
        placed.addStyleInRow(step.from, step.to - step.from, step.style, step.colours, step.row);
    }
    // Has to hold before the tokens are compared, since the second iterator moves along without an
    // end check of its own.
    ASSERT_EQ(texts(placed), texts(oneByOne));
    auto a = placed.getTokens().begin();
    for (const StyledToken::Ptr& token : oneByOne.getTokens()) {
        SCOPED_TRACE(token->getText());
        EXPECT_TRUE(**a == *token);
        ++a;
    }

    // Equal stylings give equal fingerprints, any difference another.
    StyleSteps colour;
    colour.addStyle(1, 2, Style::NONE, clrStyle{wxColour(1, 2, 3), wxColour(), wxColour()});
    StyleSteps row;
    // Same range and same colour values as above, but as an underline and not a background, so the
    // fingerprint must tell which part a colour belongs to.
    row.addStyle(1, 2, Style::NONE, underline(wxColour(1, 2, 3)));
    // Even no stylings at all with argument 0 must not give 0.
    EXPECT_NE(StyleSteps().fingerprint(0), 0U);
    EXPECT_NE(colour.fingerprint(7), row.fingerprint(7));
    // The argument itself goes into the result, so the same stylings with 7 and 8 differ.
    EXPECT_NE(colour.fingerprint(7), colour.fingerprint(8));
    // A copy gives the same value, so the fingerprint depends on the stylings and not on the
    // object that holds them.
    EXPECT_EQ(colour.fingerprint(7), StyleSteps(colour).fingerprint(7));
}
