// The editor's layout of a block after a change near its end: laid out again from shortly before
// the change, it must give exactly the lines, geometry and hit tests of a full layout.
#include "gui/editor/Block.h"

#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/DocumentRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/editor/StyledText.h"
#include "utils/Definitions.h"
#include "utils/timestamp/Timestamp.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Lays a `Block` out, changes its document by direct edits or commands, lays the block out again
// and compares the result with a fresh block that `render` walks from its start. The fixture
// carries what the two sides share: project, device context, font and `m_walked`, which `layOut`
// fills and `expectSameAsFullLayout` reads. After an edit a block must be told its new range, by
// `setLength` or by `extendBlock` and `narrowBlock`, before it is laid out. Where codings are
// shown, `restyle` follows `layOut`. `getLastLayoutWork` then tells whether kept lines were reused
// and how much was wrapped, so the tests bound the work as well as the outcome.
constexpr int LAYOUT_WIDTH = 300;
constexpr double LAYOUT_ZOOM = 1.0;
/// The lines an edit in a long turn lays out again at the most, however long the turn: greedy
/// wrapping from the change on meets the old lines again where a line ends where one ended,
/// mostly within a few lines, for some words only after a few dozen.
constexpr int WRAPPED_AT_MOST = 80;

// Word 3 and every seventh after it get the prefix "longer", word 5 and every eleventh after it a
// comma, so word 38 gets both. The text ends with a blank, which callers cut off when an append
// has to join the last word. 90 words give 90 * 5 + 13 * 6 + 8 = 536 characters; a count of zero
// gives an empty text.
std::wstring manyWords(int count, const std::wstring& word = L"word")
{
    std::wstring text;
    for (int k = 0; k < count; ++k) {
        text += (k % 7 == 3 ? L"longer" + word : word) + (k % 11 == 5 ? L", " : L" ");
    }
    return text;
}

/// Words of an interview about a farm, picked with a fixed seed: lines of words of many lengths,
/// whose wrapping after a change meets the old wrapping again soon, as a paragraph of words that
/// repeat at a fixed rhythm need not.
std::wstring proseWords(int count)
{
    static const wchar_t* const vocabulary[] = {
        L"my",     L"father", L"kept",      L"cows",   L"behind",   L"our",     L"house,",
        L"so",     L"every",  L"morning",   L"before", L"school",   L"we",      L"had",
        L"to",     L"milk",   L"them",      L"by",     L"hand",     L"which",   L"took",
        L"almost", L"an",     L"hour.",     L"Later",  L"machines", L"came",    L"and",
        L"nobody", L"missed", L"the",       L"old",    L"way",      L"really,", L"although",
        L"winter", L"was",    L"different", L"for",    L"everybody"};
    std::wstring text;
    // A constant start value gives the same words in every run, so a failure can be repeated and
    // offsets into the text stay put. Another seed or a reordered vocabulary moves the words under
    // the fixed offsets used by the cases below.
    unsigned seed = 11;
    for (int k = 0; k < count; ++k) {
        // The multiplication is meant to overflow: unsigned arithmetic wraps by definition, where
        // a signed seed would be undefined behaviour.
        seed = seed * 1103515245U + 12345U;
        // The upper half of the seed picks the word, since the low bits of such a generator repeat
        // after short periods. With a 32-bit seed the first step gives 3548745448, shifted 54149,
        // and 54149 % 40 = 29, which is "missed".
        text += vocabulary[(seed >> 16) % std::size(vocabulary)];
        text += L' ';
    }
    return text;
}

// The blocks made here hold pointers to the fixture's device context and font, so they must be
// gone before the fixture is. The documents, people and codings live in static registries under
// `m_project`, a project made anew for each test.
class BlockResumedLayoutTest : public testing::Test {
protected:
    BlockResumedLayoutTest()
    {
        // A memory DC can be used only with a bitmap selected into it. Its 16 by 16 pixels are
        // enough, as this DC serves to measure text; the tests that compare or paint pictures
        // bring bitmaps of their own.
        m_dc.SelectObject(m_bitmap);
        // Later tests edit through commands on this project, so its stack is set up before any
        // document exists.
        CommandRegistry::createCommandStack(m_project);
    }
    ~BlockResumedLayoutTest() override
    {
        // The bitmap is taken out again before either object is destroyed, as wxWidgets asks of a
        // bitmap selected into a DC.
        m_dc.SelectObject(wxNullBitmap);
        // Both clears are given the project, so they come before it leaves its own registry.
        PassageRegistry::bulkClear(m_project);
        PersonRegistry::bulkClear(m_project);
        ProjectRegistry::remove(m_project);
    }

    std::shared_ptr<Text> text(const std::wstring& content)
    {
        // The text enters the registry directly, without a command. Tests that loop over cases
        // call this repeatedly, so several documents may stand in the project at once.
        auto made = DocumentRegistry::createText(L"T", content, {}, m_project);
        DocumentRegistry::insert(made, -1, m_project, false);
        return made;
    }

    /// One block over the whole of a one-paragraph document.
    std::unique_ptr<Block> block(const std::shared_ptr<Document>& document)
    {
        // The numbers must stay the same as those in `expectSameAsFullLayout`, or the two blocks
        // are built differently and their geometry cannot be compared. The length is the
        // document's at this moment; a later edit needs `setLength`.
        return std::make_unique<Block>(document, 0, document->getContentLength(), 3, &m_dc, &m_font,
                                       false, 0, 2, 4, 6);
    }

    /// `laid` against a block of the same range laid out in full at `width`, its text styled
    /// by `steps` as the editor styles it; `probes` adds about that many caret queries and
    /// rows of clicks over the block.
    void expectSameAsFullLayout(Block& laid, int width, int probes = 300,
                                const StyleSteps& steps = StyleSteps())
    {
        // The same range before the same block, which the spacing below the text depends on.
        auto fresh = std::make_unique<Block>(laid.getDocument(), laid.getStart(), laid.getLength(),
                                             3, &m_dc, &m_font, false, 0, 2, 4, 6);
        fresh->setNextBlock(laid.getNextBlock());
        // The steps count from the start of the block, and the fresh block has the same start, so
        // they can be applied as they are. They go on before `render`, because styles belong to
        // the text that is measured and wrapped.
        StyledText styled = fresh->createStyledText(LAYOUT_ZOOM, width);
        steps.applyTo(styled);
        // Rendering without a DC to paint on lays the block out and returns how far the walk came,
        // the figure `m_walked` is held against below.
        const int walked = fresh->render(styled, width);
        EXPECT_EQ(laid.getLineStarts(), fresh->getLineStarts());
        EXPECT_EQ(laid.getLineEnds(), fresh->getLineEnds());
        EXPECT_EQ(laid.getSize(), fresh->getSize());
        EXPECT_EQ(laid.getLastRenderPos(), fresh->getLastRenderPos());
        EXPECT_EQ(laid.getLastLineTop(), fresh->getLastLineTop());
        // Depends on the caller: `m_walked` must belong to `laid` as it now stands. `layOut` sets
        // it, but after `restyle` or `layOutTyped` the test has to set it itself.
        EXPECT_EQ(m_walked, walked);

        const auto& ours = laid.getCurrentStyledText().getTokens();
        const auto& theirs = fresh->getCurrentStyledText().getTokens();
        // The loop below tests only our iterator against its end, so with unequal sizes the other
        // could run past its own. A fatal assertion leaves this helper only; the calling test goes
        // on with its next statement.
        ASSERT_EQ(ours.size(), theirs.size());
        int k = 0;
        for (auto a = ours.begin(), b = theirs.begin(); a != ours.end(); ++a, ++b, ++k) {
            SCOPED_TRACE(testing::Message() << "token " << k);
            EXPECT_TRUE(**a == **b) << (*a)->getText() << " / " << (*b)->getText();
            // These two must hold before the casts below: a token is cast to its derived type on
            // both sides after asking only ours.
            ASSERT_EQ((*a)->hasPerson(), (*b)->hasPerson());
            ASSERT_EQ((*a)->hasTimeStamp(), (*b)->hasTimeStamp());
            if ((*a)->hasPerson()) {
                EXPECT_EQ(static_cast<const PersonToken&>(**a).getDisplayString(),
                          static_cast<const PersonToken&>(**b).getDisplayString());
            }
            if ((*a)->hasTimeStamp()) {
                EXPECT_EQ(static_cast<const TimestampToken&>(**a).getTimestamp(),
                          static_cast<const TimestampToken&>(**b).getTimestamp());
            }
            EXPECT_EQ((*a)->getWidth(), (*b)->getWidth());
            EXPECT_EQ((*a)->getHeight(), (*b)->getHeight());
            EXPECT_EQ((*a)->getKerning(), (*b)->getKerning());
        }

        if (probes <= 0) {
            return;
        }
        // The step is at least 5 characters, so short blocks get fewer probes than asked for. 536
        // characters with 300 probes give 1, raised to 5; 12000 characters with 100 probes give a
        // caret query at every 120th offset.
        const int offsetStep = std::max(5, laid.getLength() / probes);
        // The factor 5 makes for about a fifth as many rows as probes, since a row holds several
        // clicks: at width 300, x runs from -4 to 286 in 11 steps. A height of 6000 with 300
        // probes gives a row every 100 pixels, 60 or so in all.
        const int rowStep = std::max(7, laid.getSize().GetHeight() * 5 / probes);
        // The end is included because a caret may also stand behind the last character.
        for (int offset = 0; offset <= laid.getLength(); offset += offsetStep) {
            EXPECT_EQ(laid.getCaretRectOn(offset), fresh->getCaretRectOn(offset))
                << "caret at " << offset;
        }
        // The rows and columns begin before the block's edges and go on past them, so clicks
        // above, below and beside the text must also land on the same offset in both blocks.
        for (int y = -2; y < laid.getSize().GetHeight() + 4; y += rowStep) {
            for (int x = -4; x < width + 8; x += 29) {
                wxRect ourRect;
                wxRect theirRect;
                const int ourPos = laid.getCaret(wxPoint(x, y), ourRect);
                const int theirPos = fresh->getCaret(wxPoint(x, y), theirRect);
                EXPECT_EQ(ourPos, theirPos) << "click at " << x << ", " << y;
                EXPECT_EQ(ourRect, theirRect) << "click at " << x << ", " << y;
            }
        }
    }

    // Tests lay out through this helper, not by calling the block directly, so that `m_walked`
    // always matches the latest layout they are about to compare.
    void layOut(Block& laid, int width) { m_walked = laid.layOut(LAYOUT_ZOOM, width); }

    /// A transcript of one speaker's turn: the speaker mark, a timestamp and `words` words,
    /// with a timestamp before every `timestampEvery`-th word; the speaker is "Anna".
    std::shared_ptr<Text> turn(int words, int timestampEvery = 40)
    {
        std::wstring content = PERSON_STRING + TS_STRING;
        // The first timestamp stands at offset 1, right behind the speaker mark, which therefore
        // has to be a single character.
        std::vector<int> stamps{1};
        const std::wstring body = proseWords(words);
        std::size_t word = 0;
        for (std::size_t k = 0; k < body.size(); ++k) {
            // A word starts at the first character or behind a blank. Word 0 gets no mark, as the
            // turn opens with one. With 300 words and a mark every 40, marks come before words 40,
            // 80 and so on to 280, so the turn has 8 timestamps.
            if (k == 0 || body[k - 1] == L' ') {
                if (word > 0 && word % static_cast<std::size_t>(timestampEvery) == 0) {
                    // Taken before the mark is appended, the size is the offset the mark will
                    // have, counting the marks already put in. An offset into `body` would fall
                    // short by those.
                    stamps.push_back(static_cast<int>(content.size()));
                    content += TS_STRING;
                }
                ++word;
            }
            content += body[k];
        }
        auto document = text(content);
        std::vector<TimestampEntry> entries;
        for (std::size_t k = 0; k < stamps.size(); ++k) {
            // The times are 61000, 62000, 63000 and so on, all different, so a token that shows
            // its neighbour's time fails the comparison.
            entries.push_back({stamps[k], Timestamp(1000 * static_cast<long>(k) + 61000)});
        }
        document->bulkInsertTimestamps(entries);
        PersonCommand::createNewPersonCommand(L"Anna", document)->execute();
        // Relies on the command just executed having made Anna the most recent person of the
        // project; nothing may create another person in between.
        m_speaker = PersonRegistry::getRecent(m_project);
        // The speaker's range covers the whole document, so it is set after the content is
        // complete.
        PersonRangeSteps::executeInsertPersonRange(
            m_speaker, document, Range(0, document->getContentLength()), MergeIntent{0, 0});
        return document;
    }

    /// Codings of the document's three codes over its thirds, overlapping.
    void code(const std::shared_ptr<Text>& document)
    {
        const int length = document->getContentLength();
        // A `Range` is a start and a length. For 1200 characters these are 60 to 460, 300 to 900
        // and 607 to 1007: the first two share 300 to 460, the last two 607 to 900. The start at a
        // twentieth leaves the speaker mark and timestamp uncoded.
        const Range ranges[] = {Range(length / 20, length / 3), Range(length / 4, length / 2),
                                Range(length / 2 + 7, length / 3)};
        for (const Range& range : ranges) {
            // The number in the name is the code's place in `m_codes`, which `stylings` turns into
            // a colour. Starting from an empty list gives C0, C1 and C2.
            auto made = Code::create(L"C" + std::to_wstring(m_codes.size()), m_project);
            m_codes.push_back(made);
            PassageCommand::executeNewCoding(document, range, made);
        }
    }

    /// The editor's stylings of the document's codings over the block, in the colour of the
    /// code's number (`brighter` for the code under the mouse), and a comment-like background
    /// over the words around `shaded`.
    StyleSteps stylings(const std::shared_ptr<Document>& document, const Block& laid,
                        int brighter = -1, int shaded = -1) const
    {
        StyleSteps steps;
        std::vector<std::shared_ptr<Coding>> codings;
        for (const auto& coding : PassageRegistry::getCodings(document)) {
            codings.push_back(coding);
        }
        // Sorted by start, the steps come in the order of the document, whatever order the
        // registry hands the codings out in. The laid-out block and the full one thus get
        // overlapping styles in the same sequence.
        std::sort(codings.begin(), codings.end(),
                  [](const auto& a, const auto& b) { return a->getStart() < b->getStart(); });
        for (const auto& coding : codings) {
            // The index into `m_codes` decides the colour. A coding whose code is not in the list
            // gets the index one past the end.
            const int k = static_cast<int>(
                std::find(m_codes.begin(), m_codes.end(), coding->getCode()) - m_codes.begin());
            // Codings are in document offsets and may reach beyond the block, as after an Enter
            // inside one. Cut to the block and made relative, a coding from 300 to 900 in a block
            // starting at 601 becomes start 0, length 299. One wholly outside ends with `end <=
            // start` and is left out.
            const int start = std::max(coding->getStart(), laid.getStart());
            const int end = std::min(coding->getEnd(), laid.getEnd());
            if (end > start) {
                // With three codes the red part is 0, 40 or 80, and 100 more for the brighter one,
                // so it stays within a byte. That is one reason why `m_codes` is emptied between
                // cases: from index 7 on, 40 * k would exceed 255.
                steps.addStyle(start - laid.getStart(), end - start, Style::NONE,
                               clrStyle{wxColour(), wxColour(),
                                        wxColour(40 * k + (k == brighter ? 100 : 0), 90, 200)});
            }
        }
        if (shaded >= 0) {
            // `shaded` is an offset in the block, not in the document: 900 shades 888 to 918. Near
            // the start the beginning is held at 0.
            steps.addStyle(std::max(0, shaded - 12), 30, Style::NONE,
                           clrStyle{wxColour(255, 240, 200), wxColour(), wxColour()});
        }
        return steps;
    }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    // Set by `turn`, and replaced by each further call; the rename case changes the name through
    // it.
    std::shared_ptr<Person> m_speaker;
    // The codes of the current document, in the order they were made. Tests that loop over
    // documents clear the list after each one, so that the next again has codes 0 to 2.
    std::vector<std::shared_ptr<Code>> m_codes;
    wxBitmap m_bitmap{16, 16};
    wxMemoryDC m_dc;
    // The face and its widths differ between systems, so the tests compare two layouts made with
    // this font and do not expect fixed line breaks or sizes.
    wxFont m_font{wxFontInfo(11).Family(wxFONTFAMILY_SWISS)};
    // The characters walked by the latest layout, as `render` counts them for the full one.
    int m_walked = 0;
};

// Each case gets a document of its own, laid out in full once, changed, and laid out a second
// time. The second layout must resume or not as the case says, and must match the full one either
// way.
TEST_F(BlockResumedLayoutTest, LaysOutAgainAsAFullLayoutWould)
{
    struct Case {
        const char* name;
        std::wstring content;
        // The block is passed as it was laid out before the change, so that a case can aim at the
        // start of a certain line, which depends on the font.
        std::function<void(Text&, const Block&)> change;
        int width;
        // False for the narrower width alone: lines wrapped at 300 pixels say nothing about where
        // they break at 277.
        bool resumed;
    };
    const std::wstring paragraph = manyWords(90);
    const int length = static_cast<int>(paragraph.size());
    std::wstring japanese;
    std::wstring chinese;
    std::wstring thai;
    // Scripts written without blanks leave the wrapping to find its breaks inside the runs, where
    // a break cannot be told from a blank before it.
    for (int k = 0; k < 14; ++k) {
        japanese += L"日本語の文章は、空白なしで書かれる。";
        chinese += L"中文句子之间没有空格，标点符号很多。";
        thai += L"ภาษาไทยเขียนติดกันโดยไม่มีช่องว่าง";
    }
    const std::wstring longWord =
        manyWords(20) +
        L"Donaudampfschifffahrtselektrizitaetenhauptbetriebswerkbauunterbeamtengesellschaft "
        L"and https://example.org/a-path/that-goes/on-and-on-without-blanks?query=long " +
        manyWords(20);
    const Case cases[] = {
        {"an append to a short paragraph", L"Short words here",
         [](Text& t, const Block&) { t.appendText(L" and more"); }, LAYOUT_WIDTH, true},
        {"an append that wraps", paragraph,
         [](Text& t, const Block&) {
             t.appendText(L"and more words that wrap onto new lines, several of them");
         },
         LAYOUT_WIDTH, true},
        {"an append that lengthens the last word", paragraph.substr(0, paragraph.size() - 1),
         [](Text& t, const Block&) { t.appendText(L"ing"); }, LAYOUT_WIDTH, true},
        {"an append of punctuation joining the last word",
         paragraph.substr(0, paragraph.size() - 1),
         [](Text& t, const Block&) { t.appendText(L"..."); }, LAYOUT_WIDTH, true},
        {"an append of a word wider than a line", paragraph,
         [](Text& t, const Block&) { t.appendText(std::wstring(80, L'x')); }, LAYOUT_WIDTH, true},
        {"an append to a paragraph with styled runs", paragraph,
         [length](Text& t, const Block&) {
             // The paragraph ends with a blank, so the appended text starts exactly at `length`:
             // "emphasised" takes the 10 characters from there and "words" the 5 from `length +
             // 11`.
             t.appendText(L"emphasised words at the end");
             t.addStyling(Range(length, 10), Style::EMPHASIS);
             t.addStyling(Range(length + 11, 5), Style::BOLD);
         },
         LAYOUT_WIDTH, true},
        {"a style that grows with the appended text", paragraph,
         [length](Text& t, const Block&) {
             t.appendText(L"the answer goes on");
             // The style starts 20 characters before the append and covers its 18, so 20 + 18 = 38
             // ends at the new end of the text. The text already laid out changes its look too,
             // and the layout has to start again before the style, not before the append.
             t.addStyling(Range(length - 20, 38), Style::EMPHASIS);
         },
         LAYOUT_WIDTH, true},
        {"a style added in the first line", paragraph,
         [](Text& t, const Block&) {
             // Two changes far apart: the append at the end and a bold run at 5 to 9. Taking the
             // append for the first change would leave the first line with its old widths.
             t.appendText(L"more");
             t.addStyling(Range(5, 4), Style::BOLD);
         },
         LAYOUT_WIDTH, true},
        {"an insert in the middle", paragraph,
         [length](Text& t, const Block&) { t.insertText(length / 2, L"inserted words "); },
         LAYOUT_WIDTH, true},
        {"an insert in the second line", paragraph,
         [](Text& t, const Block&) { t.insertText(40, L"inserted "); }, LAYOUT_WIDTH, true},
        {"punctuation at the start of a line joins the word before", paragraph,
         [](Text& t, const Block& b) {
             // The line starts are ordered by offset, so the entry 6 steps on is the start of the
             // seventh line. The line above was wrapped before this one, yet it is the one whose
             // last word the dots may affect, so resuming at the changed line itself would be too
             // late.
             t.insertText(std::next(b.getLineStarts().begin(), 6)->first, L"....");
         },
         LAYOUT_WIDTH, true},
        {"a removal lets the first word of a line move up", paragraph,
         [](Text& t, const Block& b) {
             const int start = std::next(b.getLineStarts().begin(), 6)->first;
             // Removes all but the first letter of the line's first word. For "word" at 100 the
             // blank is at 104, so `Range(101, 3)` goes and "w" remains, which may now fit at the
             // end of the line above.
             const int end = static_cast<int>(t.getContent().find(L' ', start));
             t.removeContent(Range(start + 1, end - start - 1));
         },
         LAYOUT_WIDTH, true},
        {"a removal at the end", paragraph,
         [length](Text& t, const Block&) { t.removeContent(Range(length - 12, 12)); }, LAYOUT_WIDTH,
         true},
        {"nothing changed", paragraph, [](Text&, const Block&) {}, LAYOUT_WIDTH, true},
        {"a narrower width", paragraph, [](Text& t, const Block&) { t.appendText(L"more"); },
         LAYOUT_WIDTH - 23, false},
        {"a timestamp before the change", TS_STRING + paragraph,
         [](Text& t, const Block&) { t.appendText(L"more"); }, LAYOUT_WIDTH, true},
        {"an insert in a Japanese paragraph without blanks", japanese,
         [](Text& t, const Block&) { t.insertText(t.getContentLength() / 2, L"字"); }, LAYOUT_WIDTH,
         true},
        {"a removal in a Chinese paragraph without blanks", chinese,
         [](Text& t, const Block&) { t.removeContent(Range(t.getContentLength() / 2, 3)); },
         LAYOUT_WIDTH, true},
        {"an insert inside a word wider than the line", longWord,
         [&longWord](Text& t, const Block&) {
             // The offset falls inside the long compound, which has to be broken within the word;
             // the insert moves the breaks that follow in it.
             t.insertText(static_cast<int>(longWord.find(L"elektri")), L"xy");
         },
         LAYOUT_WIDTH, true},
        {"an append to a Thai paragraph", thai, [](Text& t, const Block&) { t.appendText(L"ไทย"); },
         LAYOUT_WIDTH, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = text(c.content);
        if (c.content.find(TS_STRING) != std::wstring::npos) {
            // A timestamp mark in the text needs an entry for its offset; here the mark is the
            // first character.
            document->bulkInsertTimestamps({{0, Timestamp(3723000)}});
        }
        // Styled runs before the change, one of them reaching up to it.
        document->addStyling(Range(10, 30), Style::BOLD);
        document->addStyling(Range(document->getContentLength() - 60, 60), Style::ITALIC);
        auto laid = block(document);
        layOut(*laid, LAYOUT_WIDTH);
        // A new block has no lines to resume from. Checking this first makes sure that a later
        // `resumed` speaks of the second layout.
        ASSERT_FALSE(laid->getLastLayoutWork().resumed);
        c.change(*document, *laid);
        // The block still has the length it was made with; without this the second layout would
        // leave out appended text or reach past a shortened one.
        laid->setLength(document->getContentLength());
        layOut(*laid, c.width);
        EXPECT_EQ(laid->getLastLayoutWork().resumed, c.resumed);
        EXPECT_FALSE(laid->isDirty());
        expectSameAsFullLayout(*laid, c.width);
    }
}

// Unlike the single changes above, 40 appends go to one block, so each layout builds on lines that
// were themselves kept or resumed, and an error in one would carry on into the next.
TEST_F(BlockResumedLayoutTest, AStreamedAnswerStaysAsAFullLayoutLaysItOut)
{
    auto document = text(manyWords(60));
    auto laid = block(document);
    layOut(*laid, LAYOUT_WIDTH);
    // The pieces end and begin in the middle of words, so an append may lengthen the last word,
    // close it, or add only a blank or a tab. The run of 50 letters has no place to break.
    const std::wstring pieces[] = {L"token ", L"ised",         L" text",  L". ",
                                   L"-",      L"\t",           L"joined", std::wstring(50, L'y'),
                                   L" ",      L"a, b; c: d/e "};
    int resumed = 0;
    for (int k = 0; k < 40; ++k) {
        SCOPED_TRACE(testing::Message() << "append " << k);
        const int at = document->getContentLength();
        document->appendText(pieces[k % std::size(pieces)]);
        // True for k = 4, 13, 22 and 31. As the pieces repeat every 10, the emphasis falls on a
        // different piece each time: "-", ". ", " text" and "ised".
        if (k % 9 == 4) {
            document->addStyling(Range(at, document->getContentLength() - at), Style::EMPHASIS);
        }
        laid->setLength(document->getContentLength());
        layOut(*laid, LAYOUT_WIDTH);
        resumed += laid->getLastLayoutWork().resumed ? 1 : 0;
        // Lines and tokens are compared after each append, carets and clicks only after every
        // tenth, at k = 9, 19, 29 and 39, to keep the test short.
        expectSameAsFullLayout(*laid, LAYOUT_WIDTH, k % 10 == 9 ? 300 : 0);
    }
    EXPECT_EQ(resumed, 40);
}

// Whether a paint kept the lines shows only afterwards: an append follows, and its layout resumes
// if they were kept. Painting a text that equals the laid-out one must keep them; one with a
// highlight must not, and the next layout is then a full one.
TEST_F(BlockResumedLayoutTest, APaintWithAnEqualTextKeepsTheLines)
{
    wxBitmap picture(LAYOUT_WIDTH + 20, 400);
    wxMemoryDC paint(picture);
    struct Case {
        const char* name;
        bool highlight;
        bool resumed;
    };
    const Case cases[] = {
        {"the text the layout would build", false, true},
        {"a text with a highlight", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = text(manyWords(90));
        auto laid = block(document);
        layOut(*laid, LAYOUT_WIDTH);
        // Built with the zoom and width of the layout, the text equals the one the block was laid
        // out with until the highlight is added.
        StyledText styled = laid->createStyledText(LAYOUT_ZOOM, LAYOUT_WIDTH);
        if (c.highlight) {
            styled.addStyle(5, 40, Style::NONE,
                            clrStyle{wxColour(255, 230, 30), wxColour(), wxColour()});
        }
        laid->render(styled, LAYOUT_WIDTH, &paint, false, wxPoint(0, 0), wxPoint(-1, -1),
                     wxRect(0, 0, LAYOUT_WIDTH, 80), nullptr, nullptr, nullptr);
        document->appendText(L"and the answer goes on");
        laid->setLength(document->getContentLength());
        layOut(*laid, LAYOUT_WIDTH);
        EXPECT_EQ(laid->getLastLayoutWork().resumed, c.resumed);
        expectSameAsFullLayout(*laid, LAYOUT_WIDTH);
    }
}

// Two blocks of the same text are painted through the same clips, one from its kept lines and one
// walked from the start, and the pictures are compared byte by byte.
TEST_F(BlockResumedLayoutTest, APaintFromTheKeptLinesDrawsAsAWalkFromTheStart)
{
    std::wstring unspaced;
    for (int k = 0; k < 10; ++k) {
        unspaced += L"日本語の文章は、空白なしで書かれる。";
    }
    const std::wstring contents[] = {
        manyWords(120),
        manyWords(30) + unspaced +
            L" and "
            L"Donaudampfschifffahrtselektrizitaetenhauptbetriebswerkbauunterbeamtengesellschaft " +
            manyWords(30),
    };
    for (const std::wstring& content : contents) {
        auto document = text(content);
        document->addStyling(Range(30, 200), Style::BOLD);
        auto laid = block(document);
        layOut(*laid, LAYOUT_WIDTH);
        // The append comes before the painting, so the kept lines are partly old and partly from a
        // resumed layout.
        document->appendText(L"and the answer goes on");
        laid->setLength(document->getContentLength());
        layOut(*laid, LAYOUT_WIDTH);
        ASSERT_TRUE(laid->getLastLayoutWork().resumed);
        // Laid out by `render`, a block keeps no lines and walks every paint from its start.
        auto walked = block(document);
        walked->render(walked->createStyledText(LAYOUT_ZOOM, LAYOUT_WIDTH), LAYOUT_WIDTH);

        const int height = laid->getSize().GetHeight();
        // Fatal, because both pictures are made with this height and the comparison of their bytes
        // relies on it.
        ASSERT_EQ(height, walked->getSize().GetHeight());
        const auto paint = [&](Block& b, const wxRect& clip, int& walkedChars) {
            wxBitmap picture(LAYOUT_WIDTH, height);
            {
                // The DC lives in a scope of its own, so the bitmap is released from it before it
                // is turned into an image.
                wxMemoryDC dc(picture);
                dc.SetBackground(*wxWHITE_BRUSH);
                // A new bitmap has undefined content; without the white ground, pixels outside the
                // clip could differ by chance.
                dc.Clear();
                // `render` gets a copy, so the text passed in is not the very object the block
                // holds.
                StyledText shown(b.getCurrentStyledText());
                walkedChars = b.render(shown, LAYOUT_WIDTH, &dc, false, wxPoint(0, 0),
                                       wxPoint(-1, -1), clip, nullptr, nullptr, nullptr);
            }
            return picture.ConvertToImage();
        };
        const int line = laid->getLineHeightOn(0);
        const wxRect clips[] = {
            {0, 0, LAYOUT_WIDTH, 2 * line},
            {0, line / 2, LAYOUT_WIDTH, 3 * line},
            {0, height / 2 + 3, LAYOUT_WIDTH, 4 * line},
            {0, height - 2 * line, LAYOUT_WIDTH, 2 * line},
            {0, height - 1, LAYOUT_WIDTH, 1},
            {0, -3 * line, LAYOUT_WIDTH, 4 * line},
        };
        for (const wxRect& clip : clips) {
            SCOPED_TRACE(testing::Message() << "clip from " << clip.y << " down " << clip.height);
            int ours = 0;
            int theirs = 0;
            const wxImage ourPicture = paint(*laid, clip, ours);
            const wxImage theirPicture = paint(*walked, clip, theirs);
            // A paint that skips lines must still report the same walked position as one that
            // passed through them.
            EXPECT_EQ(ours, theirs);
            ASSERT_TRUE(ourPicture.IsOk() && theirPicture.IsOk());
            // A `wxImage` holds three bytes per pixel, so the size is width * height * 3.
            EXPECT_EQ(std::memcmp(ourPicture.GetData(), theirPicture.GetData(),
                                  static_cast<size_t>(LAYOUT_WIDTH) * height * 3),
                      0);
        }
        // Painting takes the laid-out text as it is: the lines stay kept.
        document->appendText(L" more");
        laid->setLength(document->getContentLength());
        layOut(*laid, LAYOUT_WIDTH);
        EXPECT_TRUE(laid->getLastLayoutWork().resumed);
    }
}

// Equal words make the lines alike, so the bounds can be given in line lengths. The same bounds
// apply to 500, 10000 and 100000 characters, which is what shows that the work is independent of
// the length.
TEST_F(BlockResumedLayoutTest, TheWorkOfAnAppendDoesNotGrowWithTheParagraph)
{
    for (const int count : {100, 2000, 20000}) {
        SCOPED_TRACE(testing::Message() << count << " words");
        std::wstring content;
        for (int n = 0; n < count; ++n) {
            content += L"word ";
        }
        auto document = text(content);
        auto laid = block(document);
        layOut(*laid, LAYOUT_WIDTH);
        EXPECT_EQ(laid->getLastLayoutWork().charactersBuilt, document->getContentLength());
        // There must be lines before the ones laid out again, or the bounds below would hold for a
        // full layout too.
        ASSERT_GT(laid->getLineStarts().size(), 3U);
        // The second line starts where the first ends, so its offset is the length of a line.
        const int lineLength = std::next(laid->getLineStarts().begin())->first;
        for (int k = 0; k < 3; ++k) {
            document->appendText(L"word ");
            laid->setLength(document->getContentLength());
            layOut(*laid, LAYOUT_WIDTH);
            const Block::LayoutWork& work = laid->getLastLayoutWork();
            EXPECT_TRUE(work.resumed);
            // From two lines before the last one, which may have taken a new line.
            EXPECT_LE(work.linesWrapped, 4);
            // Three lines, the last and the two before it, and the 5 characters of "word ". With
            // 40 characters to a line, at most 125 are built.
            EXPECT_LE(work.charactersBuilt, 3 * lineLength + 5);
        }
    }
}

}  // namespace

namespace {

// The block goes through the editor's two stages, `layOut` and then `restyle` with the codings,
// before and after the change. The second `layOut` thus starts from a text that already carries
// the colours.
TEST_F(BlockResumedLayoutTest, ATurnWithItsCodingsIsLaidOutAgainAsAFullLayoutWould)
{
    struct Case {
        const char* name;
        /// The change, given the block as laid out before it.
        std::function<void(const std::shared_ptr<Text>&, const Block&)> change;
        // -1 stands for no code under the mouse, and likewise below for no shaded words.
        int brighter = -1;
        int shaded = -1;
    };
    // A negative offset counts from the end: in a text of 1700 characters, -1 is 1699, before the
    // final blank and so at the end of the last word. The returned function captures by value
    // because the parameters are gone when it is called.
    const auto insert = [](int at, const std::wstring& what) {
        return [at, what](const std::shared_ptr<Text>& t, const Block&) {
            DocumentCommand::createInsertTextCommand(t, at < 0 ? t->getContentLength() + at : at,
                                                     what, {})
                ->execute();
        };
    };
    const auto remove = [](int at, int length) {
        return [at, length](const std::shared_ptr<Text>& t, const Block&) {
            // Resolved when the case runs, since the length is known only once the document
            // exists. -1 with length 1 removes the final blank.
            const int from = at < 0 ? t->getContentLength() + at : at;
            DocumentCommand::createDeleteContentCommand(t, Range(from, length))->execute();
        };
    };
    const auto atLine = [](int line, const std::wstring& what) {
        return [line, what](const std::shared_ptr<Text>& t, const Block& b) {
            // Counted from 0, so 5 is the sixth line of the layout before the change.
            const int at = std::next(b.getLineStarts().begin(), line)->first;
            DocumentCommand::createInsertTextCommand(t, at, what, {})->execute();
        };
    };
    const Case cases[] = {
        {"a letter right after the speaker and timestamp", insert(2, L"x")},
        {"a letter in the first line", insert(9, L"x")},
        {"a letter in the middle", insert(700, L"x")},
        {"a letter at the end", insert(-1, L"x")},
        {"Backspace after the speaker", remove(2, 1)},
        {"Backspace in the middle", remove(700, 1)},
        {"Backspace at the end", remove(-1, 1)},
        {"a blank splitting a word", insert(703, L" ")},
        {"a word typed at a line start", atLine(5, L"typed ")},
        {"punctuation at a line start joins the word before", atLine(7, L"...")},
        {"two lines' words put in at a line start",
         [](const std::shared_ptr<Text>& t, const Block& b) {
             const auto line = [&b](int k) {
                 return std::next(b.getLineStarts().begin(), k)->first;
             };
             // Copies the fourth and fifth lines to the start of the ninth. What followed there
             // moves on by two lines' worth of text, so old lines can turn up again at another
             // offset and another height.
             DocumentCommand::createInsertTextCommand(
                 t, line(8), t->getSubcontent(line(3), line(5) - line(3)), {})
                 ->execute();
         }},
        {"two lines taken out at a line start",
         [](const std::shared_ptr<Text>& t, const Block& b) {
             const auto line = [&b](int k) {
                 return std::next(b.getLineStarts().begin(), k)->first;
             };
             // Takes out the ninth and tenth lines whole, so the text behind moves up and can
             // begin a line as it did before.
             DocumentCommand::createDeleteContentCommand(t, Range(line(8), line(10) - line(8)))
                 ->execute();
         }},
        {"a removal across a line start",
         [](const std::shared_ptr<Text>& t, const Block& b) {
             const int at = std::next(b.getLineStarts().begin(), 9)->first;
             // Removes 3 characters before the line start and 6 from it on, so the old start is no
             // longer an offset that the new layout can meet.
             DocumentCommand::createDeleteContentCommand(t, Range(at - 3, 9))->execute();
         }},
        {"a timestamp put in the middle",
         [](const std::shared_ptr<Text>& t, const Block&) {
             DocumentCommand::createInsertTextCommand(t, 800, TS_STRING, {})->execute();
             // The mark is put into the text first and its time is then entered for the same
             // offset, 800.
             t->bulkInsertTimestamps({{800, Timestamp(3723000)}});
         }},
        {"a timestamp behind the change shows another time",
         [](const std::shared_ptr<Text>& t, const Block&) {
             DocumentCommand::createInsertTextCommand(t, 300, L"x", {})->execute();
             // Read after the insert, which moves the marks behind 300 on by one; an offset read
             // earlier would miss the mark. The new time makes a second change far behind the
             // first, which lines taken over from before must not hide.
             const int far = t->getTimestampsRef().back().first;
             t->bulkInsertTimestamps({{far, Timestamp(9999000)}});
         }},
        {"the speaker renamed",
         [this](const std::shared_ptr<Text>& t, const Block&) {
             m_speaker->setName(L"Annabel");
             // The new name alters the token at the very start while the letter goes in at 700, so
             // the layout has to notice the earlier of two changes.
             DocumentCommand::createInsertTextCommand(t, 700, L"x", {})->execute();
         }},
        {"a coding under the mouse", [](const std::shared_ptr<Text>&, const Block&) {}, 1},
        {"a background over a few words", [](const std::shared_ptr<Text>&, const Block&) {}, -1,
         900},
        {"a new coding over a few words",
         [this](const std::shared_ptr<Text>& t, const Block&) {
             // Uses a code that the document already has, so the coding gets its colour, and
             // `m_codes` stays at three.
             PassageCommand::executeNewCoding(t, Range(1200, 40), m_codes.front());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = turn(300);
        code(document);
        auto laid = block(document);
        layOut(*laid, LAYOUT_WIDTH);
        ASSERT_TRUE(laid->restyle(LAYOUT_ZOOM, LAYOUT_WIDTH, stylings(document, *laid)));
        // The cases address lines by number, up to the eleventh, and would step past the end in a
        // shorter layout.
        ASSERT_GT(laid->getLineStarts().size(), 12U);
        c.change(document, *laid);
        laid->setLength(document->getContentLength());
        layOut(*laid, LAYOUT_WIDTH);
        EXPECT_TRUE(laid->getLastLayoutWork().resumed);
        // Built again after the change, because the codings may have moved with the text or a new
        // one may have come. The same steps then style the full layout.
        const StyleSteps now = stylings(document, *laid, c.brighter, c.shaded);
        ASSERT_TRUE(laid->restyle(LAYOUT_ZOOM, LAYOUT_WIDTH, now));
        // `restyle` reports only whether it succeeded, so the walked position is set to the end of
        // the block, where the full walk must arrive as well.
        m_walked = laid->getLength();
        expectSameAsFullLayout(*laid, LAYOUT_WIDTH, 100, now);
        m_codes.clear();
    }
}

// The six edits of a turn go to the same block one after another, so each starts from the lines
// that the previous one left. Only after the last is the whole compared with a full layout; in
// between, the amount of work is checked.
TEST_F(BlockResumedLayoutTest, AKeyInALongTurnWrapsAFewLinesWhereverItFalls)
{
    for (const int words : {2000, 20000}) {
        auto document = turn(words);
        code(document);
        auto laid = block(document);
        layOut(*laid, LAYOUT_WIDTH);
        ASSERT_TRUE(laid->restyle(LAYOUT_ZOOM, LAYOUT_WIDTH, stylings(document, *laid)));
        const int lines = static_cast<int>(laid->getLineStarts().size());
        // Measured on the second line, as the first also shows the speaker and a timestamp and so
        // holds fewer characters.
        const int lineLength = std::next(laid->getLineStarts().begin(), 2)->first -
                               std::next(laid->getLineStarts().begin())->first;
        for (const double place : {0.0, 0.5, 1.0}) {
            for (const bool letter : {true, false}) {
                SCOPED_TRACE(testing::Message() << words << " words, at " << place
                                                << (letter ? ", a letter" : ", Backspace"));
                // Place 0.0 becomes offset 3, behind the two marks and the first letter. Place 1.0
                // becomes the last character, so that Backspace still has one to remove.
                const int at = std::clamp(static_cast<int>(place * document->getContentLength()), 3,
                                          document->getContentLength() - 1);
                // A click asks for the timestamp under the pointer: the kept lines stay.
                const wxRect caret = laid->getCaretRectOn(at);
                laid->getTimestampOn(wxPoint(caret.x + 2, caret.y + 2));
                if (letter) {
                    DocumentCommand::createInsertTextCommand(document, at, L"x", {})->execute();
                } else {
                    DocumentCommand::createDeleteContentCommand(document, Range(at, 1))->execute();
                }
                laid->setLength(document->getContentLength());
                layOut(*laid, LAYOUT_WIDTH);
                const Block::LayoutWork& work = laid->getLastLayoutWork();
                EXPECT_TRUE(work.resumed);
                // The lines from two before the change until one begins where one began: as
                // many however long the turn (a few, unless the words fall alike for long).
                EXPECT_LE(work.linesWrapped, WRAPPED_AT_MOST) << "of " << lines;
                EXPECT_LE(work.charactersBuilt, 5 * lineLength);
                ASSERT_TRUE(laid->restyle(LAYOUT_ZOOM, LAYOUT_WIDTH, stylings(document, *laid)));
                // The restyle is held to the same bound by a reading of its own: colouring the
                // codings must not wrap the turn anew.
                EXPECT_LE(laid->getLastLayoutWork().linesWrapped, WRAPPED_AT_MOST);
            }
        }
        m_walked = laid->getLength();
        // The turn of 20000 words is compared in lines and tokens only, without carets and clicks.
        expectSameAsFullLayout(*laid, LAYOUT_WIDTH, words < 5000 ? 100 : 0,
                               stylings(document, *laid));
        m_codes.clear();
    }
}

}  // namespace

namespace {

// Follows a paragraph through a split and a join, with blocks linked as in the editor. After each
// step the blocks must resume from lines that were laid out for another block or another range.
TEST_F(BlockResumedLayoutTest, AnEnterHandsTheLinesBehindItToTheNewParagraphAndAJoinTakesThemBack)
{
    struct Case {
        const char* name;
        double place;
        std::wstring inserted;
    };
    const Case cases[] = {
        {"Enter near the start", 0.02, std::wstring(1, PAR_CHAR)},
        {"Enter in the middle, the next turn with its timestamp", 0.5, PAR_CHAR + TS_STRING},
        {"Enter near the end", 0.97, std::wstring(1, PAR_CHAR)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = turn(2000);
        code(document);
        // Released from its smart pointer because linked blocks are freed together, by
        // `deleteAllBlock` at the end of the case.
        Block* head = block(document).release();
        layOut(*head, LAYOUT_WIDTH);
        ASSERT_TRUE(head->restyle(LAYOUT_ZOOM, LAYOUT_WIDTH, stylings(document, *head)));
        // Inside a word, as a caret may stand.
        const int at = static_cast<int>(c.place * document->getContentLength()) | 1;
        DocumentCommand::createInsertTextCommand(document, at, c.inserted, {})->execute();
        // The document is changed first, then the block is told the inserted range, which splits
        // it and links a second block behind it.
        Block::extendBlock(head, Range(at, static_cast<int>(c.inserted.size())));
        Block* second = head->getNextBlock();
        ASSERT_NE(second, nullptr);
        ASSERT_EQ(second->getNextBlock(), nullptr);
        // The paragraph character at `at` belongs to neither block: the first ends before it and
        // the second starts behind it.
        EXPECT_EQ(head->getEnd(), at);
        EXPECT_EQ(second->getStart(), at + 1);
        EXPECT_EQ(second->getEnd(), document->getContentLength());
        // The first block keeps the lines before the break, the second takes those behind it
        // although their offsets now count from a new start. Both may wrap only a few lines.
        for (Block* laid : {head, second}) {
            SCOPED_TRACE(laid == head ? "the paragraph before" : "the new paragraph");
            layOut(*laid, LAYOUT_WIDTH);
            const Block::LayoutWork& work = laid->getLastLayoutWork();
            EXPECT_TRUE(work.resumed);
            EXPECT_LE(work.linesWrapped, WRAPPED_AT_MOST) << "of " << laid->getLineStarts().size();
            ASSERT_TRUE(laid->restyle(LAYOUT_ZOOM, LAYOUT_WIDTH, stylings(document, *laid)));
            m_walked = laid->getLength();
            expectSameAsFullLayout(*laid, LAYOUT_WIDTH, 100, stylings(document, *laid));
        }
        // Backspace joins the two again: the joined paragraph takes over the lines of both.
        const Range inserted(at, static_cast<int>(c.inserted.size()));
        DocumentCommand::createDeleteContentCommand(document, inserted)->execute();
        // Again after the document's change, with the range as it was before the removal.
        // Afterwards `head` is the only block and covers the whole document, so `second` must not
        // be used any more.
        Block::narrowBlock(head, inserted, head);
        ASSERT_EQ(head->getNextBlock(), nullptr);
        ASSERT_EQ(head->getLength(), document->getContentLength());
        layOut(*head, LAYOUT_WIDTH);
        EXPECT_TRUE(head->getLastLayoutWork().resumed);
        EXPECT_LE(head->getLastLayoutWork().linesWrapped, WRAPPED_AT_MOST);
        ASSERT_TRUE(head->restyle(LAYOUT_ZOOM, LAYOUT_WIDTH, stylings(document, *head)));
        EXPECT_LE(head->getLastLayoutWork().linesWrapped, WRAPPED_AT_MOST);
        m_walked = head->getLength();
        expectSameAsFullLayout(*head, LAYOUT_WIDTH, 100, stylings(document, *head));
        Block::deleteAllBlock(head);
        m_codes.clear();
    }
}

// The preview shows typed characters before the document has them. It is laid out first, the text
// is written afterwards, and the preview must then equal a full layout of the written text.
TEST_F(BlockResumedLayoutTest, TypedCharactersShowAsTheTextWillOnceWritten)
{
    struct Case {
        const char* name;
        double place;
        std::wstring typed;
    };
    const Case cases[] = {
        {"a letter after the speaker and timestamp", 0.0, L"x"},
        {"a word in the middle of a coding", 0.3, L"new words "},
        {"letters at the end", 1.0, L"more"},
        {"a blank splitting a word", 0.6, L" "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = turn(2000);
        code(document);
        auto laid = block(document);
        layOut(*laid, LAYOUT_WIDTH);
        ASSERT_TRUE(laid->restyle(LAYOUT_ZOOM, LAYOUT_WIDTH, stylings(document, *laid)));
        // Unlike for Backspace, the end of the text is allowed here, as characters can be typed
        // behind the last one. Place 0.0 becomes 2, right behind the speaker mark and timestamp.
        const int at = std::clamp(static_cast<int>(c.place * document->getContentLength()), 2,
                                  document->getContentLength());
        const int typed = static_cast<int>(c.typed.size());
        std::unique_ptr<Block> preview(laid->clone());
        // The copy is made longer by the typed characters, which the document does not hold yet;
        // `layOutTyped` is given them together with their offset.
        preview->append(typed);
        ASSERT_TRUE(preview->layOutTyped(LAYOUT_ZOOM, LAYOUT_WIDTH, at, c.typed, 0));
        EXPECT_TRUE(preview->getLastLayoutWork().resumed);
        EXPECT_LE(preview->getLastLayoutWork().linesWrapped, WRAPPED_AT_MOST)
            << "of " << laid->getLineStarts().size();
        // The block itself stays as it was.
        EXPECT_EQ(laid->getLength(), document->getContentLength());
        // A copy, not a reference, since the next line lays the block out again and the old starts
        // are needed for the comparison.
        const auto before = laid->getLineStarts();
        layOut(*laid, LAYOUT_WIDTH);
        EXPECT_EQ(laid->getLineStarts(), before);

        DocumentCommand::createInsertTextCommand(document, at, c.typed, {})->execute();
        m_walked = preview->getLength();
        // The preview has not been restyled since it was cloned, so the colours it took over must
        // already lie where the codings are once the command has moved them.
        expectSameAsFullLayout(*preview, LAYOUT_WIDTH, 100, stylings(document, *preview));
        m_codes.clear();
    }
}

}  // namespace
