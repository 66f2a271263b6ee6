// Block layout on a real measuring context: heights, spacing, and positions under points.
#include "gui/editor/Block.h"

#include "commands/CommandRegistry.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "data/DocumentRegistry.h"
#include "data/Graphemes.h"
#include "data/PassageRegistry.h"
#include "data/PersonRegistry.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/editor/EditorTextSizes.h"
#include "gui/editor/StyledText.h"
#include "gui/styles/BaseSizes.h"
#include "support/ClusterSamples.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/font.h>
#include <wx/image.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cwctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Together these fix the extra space under each text line: 3 marks of 2 pixels make m_lineSpace 6,
// which the height expectations add to the bare text height.
constexpr int MAX_UNDERLINES = 3;
constexpr int MARK_HEIGHT = 2;

// Holds one project, one measuring context and one chain of blocks per test. layOut replaces the
// chain behind m_head, so block pointers and line maps taken from an earlier layout must not be
// used after the next one.
class BlockLayoutTest : public testing::Test {
protected:
    /// Points over every line of the line's block, laid out wide and narrow, land on the
    /// boundary nearest to them.
    void expectPointsBetweenNearestClusters(const testsupport::ClusterLine& line);

    BlockLayoutTest()
    {
        // A memory DC can measure text only while a bitmap is selected into it. The bitmap is 16
        // by 16 because the layout tests measure with this context and never look at its pixels.
        m_dc.SelectObject(m_bitmap);
        CommandRegistry::createCommandStack(m_project);
    }
    ~BlockLayoutTest() override
    {
        // The blocks go first because they were given the addresses of m_dc and m_font. The bitmap
        // is then taken out of the context before either of them is destroyed, and the project
        // leaves its registry last, after the passages and persons kept under it are cleared.
        Block::deleteAllBlock(m_head);
        m_dc.SelectObject(wxNullBitmap);
        PassageRegistry::bulkClear(m_project);
        PersonRegistry::bulkClear(m_project);
        ProjectRegistry::remove(m_project);
    }

    /// Anna speaks over `range` of `document`.
    void speak(const std::shared_ptr<Text>& document, const Range& range)
    {
        // The order matters: the person has to exist before getRecent can hand it to the range
        // step on the next line.
        PersonCommand::createNewPersonCommand(L"Anna", document)->execute();
        PersonRangeSteps::executeInsertPersonRange(PersonRegistry::getRecent(m_project), document,
                                                   range, MergeIntent{0, 0});
    }

    std::shared_ptr<Text> text(const std::wstring& content)
    {
        auto made = DocumentRegistry::createText(L"T", content, {}, m_project);
        DocumentRegistry::insert(made, -1, m_project, false);
        return made;
    }

    /// The document's paragraphs as a chain of blocks, laid out at `width`.
    void layOut(const std::shared_ptr<Document>& document, int width, int style = 0,
                double zoom = 1.0)
    {
        // On the first call m_head is still null; on later calls this frees the previous layout,
        // so a test can lay out repeatedly in a loop without collecting chains.
        Block::deleteAllBlock(m_head);
        m_head = new Block(document, 0, document->getContentLength(), MAX_UNDERLINES, &m_dc,
                           &m_font, false, 0, MARK_HEIGHT, 4, 6);
        m_head->setStyle(style);
        // The chain begins as one block over the whole content, and this call divides it into one
        // block per paragraph. The loop below must come after it, since it renders each block
        // reached through getNextBlock with a styled text built for that block at the same zoom
        // and width.
        m_head->autoSplitBlock();
        for (Block* b = m_head; b != nullptr; b = b->getNextBlock()) {
            b->render(b->createStyledText(zoom, width), width);
        }
    }

    Block* nth(int n) const
    {
        // Counting starts at 0, so nth(0) is the head. If the chain has fewer blocks the walk
        // stops at its end and the result is null, which callers have to check before using it.
        Block* b = m_head;
        while (n-- > 0 && b != nullptr) {
            b = b->getNextBlock();
        }
        return b;
    }

    int charHeight()
    {
        // Rendering may leave another font in the shared context, so the font is set again before
        // each measurement. The same holds in textHeight.
        m_dc.SetFont(m_font);
        return m_dc.GetCharHeight();
    }

    int textHeight()
    {
        m_dc.SetFont(m_font);
        return m_dc.GetTextExtent(L"a").GetHeight();
    }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    wxBitmap m_bitmap{16, 16};
    wxMemoryDC m_dc;
    wxFont m_font{wxFontInfo(11).Family(wxFONTFAMILY_SWISS)};
    Block* m_head = nullptr;
    const int m_lineSpace = MARK_HEIGHT * MAX_UNDERLINES;
};

TEST_F(BlockLayoutTest, EmptyParagraphHeightsAndParagraphSpacing)
{
    // Two different measures are needed: an empty paragraph is expected to take its height from
    // the font's character height, a paragraph with text from the extent of its text plus the mark
    // space.
    const int ch = charHeight();
    const int line = textHeight() + m_lineSpace;
    struct Case {
        std::wstring content;
        int style;
        int block;
        int expected;
        const char* what;
    };
    // The first three cases lay out the same text: block 0 is 10 higher than the bare line, block
    // 1 is not, and style 4 takes the 10 away again. The last two share a text as well and look at
    // its blocks 0 and 1. The halving is integer division, so a character height of 17 expects 8.
    const Case cases[] = {
        {std::wstring(L"a") + PAR_CHAR + L"b", 0, 0, line + 10, "two paragraphs are 10 apart"},
        {std::wstring(L"a") + PAR_CHAR + L"b", 0, 1, line, "the last block has no spacing"},
        {std::wstring(L"a") + PAR_CHAR + L"b", 4, 0, line, "style bit 4: no spacing in a text"},
        {std::wstring(1, PAR_CHAR) + L"b", 0, 0, ch + 2, "empty before a non-empty paragraph"},
        {std::wstring(1, PAR_CHAR) + PAR_CHAR + L"b", 0, 0, ch / 2,
         "the first of two empty ones is halved"},
        {std::wstring(1, PAR_CHAR) + PAR_CHAR + L"b", 0, 1, ch + 2, "the second is whole"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layOut(text(c.content), 400, c.style);
        ASSERT_NE(nth(c.block), nullptr);
        EXPECT_EQ(nth(c.block)->getSize().GetHeight(), c.expected);
        EXPECT_FALSE(nth(c.block)->isDirty());
    }
}

/// A paragraph that wraps, with tabs, a timestamp, a speaker mark and astral characters.
class BlockRoundTripTest : public BlockLayoutTest {
protected:
    std::shared_ptr<Text> transcript()
    {
        const std::wstring content = PERSON_STRING + TS_STRING +
                                     L" Grüße\taus \U0001F600 der Straße,\t\tja \U0001D11E "
                                     L"natürlich wieder hier und dort und überall noch einmal";
        auto made = text(content);
        // The timestamp is attached to offset 1 and the speaker covers the whole length, so the
        // block under test lays out these marks among ordinary words rather than plain text alone.
        made->bulkInsertTimestamps({{1, Timestamp(65000)}});
        speak(made, Range(0, made->getContentLength()));
        return made;
    }
};

TEST_F(BlockRoundTripTest, TheCentreOfEveryCharacterLeadsBackToIt)
{
    auto doc = transcript();
    layOut(doc, 180);
    Block* block = m_head;
    // Without at least three lines the loop would not meet the ends of wrapped lines, where the
    // next caret sits on another line and the other branch of the box calculation applies.
    ASSERT_GT(block->getLineStarts().size(), 2u) << "the paragraph must wrap";
    for (int i = 0; i < block->getLength(); ++i) {
        SCOPED_TRACE(testing::Message() << "character " << i);
        const wxRect here = block->getCaretRectOn(i);
        const wxRect next = block->getCaretRectOn(i + 1);
        // The character's box runs to the next caret on its line; a wrapped line's last
        // character is probed just right of its start.
        const int right = next.y == here.y && next.x > here.x ? next.x : here.x + 2;
        // Integer division rounds towards the start of the character. With carets at 10 and 17 the
        // probe is 13, nearer to 10; with 10 and 18 it is 14, equally far from both, and the test
        // expects the left one. At the end of a wrapped line starting at x 100, the box ends at
        // 102 and the probe is 101.
        const wxPoint centre((here.x + right) / 2, here.y + here.height / 2);
        wxRect rect;
        EXPECT_EQ(block->getCaret(centre, rect), i);
    }
}

TEST_F(BlockRoundTripTest, ClicksBesideLinesAndOutsideTheBlock)
{
    auto doc = transcript();
    layOut(doc, 180);
    Block* block = m_head;
    // Both maps go from a text offset to the caret rectangle there. Iterators into them are used
    // until the end of the test, so the block must not be laid out again in between.
    const auto& starts = block->getLineStarts();
    const auto& ends = block->getLineEnds();
    ASSERT_GE(starts.size(), 3u);
    const auto second = std::next(starts.begin());
    const auto firstEnd = ends.begin();
    const auto lastEnd = std::prev(ends.end());
    struct Case {
        wxPoint point;
        int expected;
        const char* what;
    };
    // The points sit just past an edge: x -5 is left of the block, 179 is the last pixel inside
    // the width of 180, and one pixel below a line's top is enough to select that line. One pixel
    // beyond the block's height gives 0, while one pixel inside it still belongs to the last line.
    const Case cases[] = {
        {wxPoint(-5, second->second.y + 1), second->first, "left of a line: its start"},
        {wxPoint(179, firstEnd->second.y + 1), firstEnd->first,
         "right of a wrapped line: before its last character"},
        {wxPoint(179, lastEnd->second.y + 1), block->getLength(),
         "right of the last line: after the last character"},
        {wxPoint(5, block->getSize().GetHeight() + 1), 0, "below the block: 0"},
        {wxPoint(179, block->getSize().GetHeight() - 1), block->getLength(),
         "below the last text line, inside the block: the last line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wxRect rect;
        EXPECT_EQ(block->getCaret(c.point, rect), c.expected);
    }
    // This holds because the first line breaks at a blank: if the second line starts at 12, the
    // first ends at 11, before the blank at 11. A line cut inside a word has both offsets equal
    // instead.
    EXPECT_EQ(firstEnd->first + 1, second->first) << "a wrapped line ends at its last character";
}

// The in-place check must agree with building the plain text anew and comparing the tokens.
TEST_F(BlockLayoutTest, ShowsPlainTextAgreesWithABuiltText)
{
    // The two hooks differ in time. What before does is in the document when the block is laid
    // out, so the block shows it; what change does comes after the layout and can make the shown
    // text and the document differ.
    struct Case {
        const char* name;
        std::function<void(Document&)> before;  // applied before the layout
        std::function<void(Block&, Document&)> change;
        bool expected;
    };
    auto none = [](Document&) {};
    const std::vector<Case> cases = {
        {"nothing changed", none, [](Block&, Document&) {}, true},
        {"emphasis kept", [](Document& d) { d.addStyling(Range(5, 6), Style::EMPHASIS); },
         [](Block&, Document&) {}, true},
        {"bold and italic kept",
         [](Document& d) {
             d.addStyling(Range(0, 9), Style::BOLD);
             d.addStyling(Range(3, 4), Style::ITALIC);
         },
         [](Block&, Document&) {}, true},
        {"a character replaced", none,
         [](Block&, Document& d) {
             // Taking out the m and putting an X in its place leaves the length at 21, so a check
             // of lengths alone would miss the change.
             d.removeContent(Range(2, 1));
             d.insertText(2, L"X");
         },
         false},
        {"bold added", none, [](Block&, Document& d) { d.addStyling(Range(5, 6), Style::BOLD); },
         false},
        {"bold widened", [](Document& d) { d.addStyling(Range(5, 2), Style::BOLD); },
         [](Block&, Document& d) { d.addStyling(Range(5, 6), Style::BOLD); }, false},
        {"emphasis removed", [](Document& d) { d.addStyling(Range(5, 6), Style::EMPHASIS); },
         [](Block&, Document& d) { d.removeStyling(Range(0, 20), Style::EMPHASIS); }, false},
        {"a coding underline styled in", none,
         [](Block& b, Document&) {
             // Here the document stays as it was and the block's own text changes. The styled text
             // is fetched, given an underline colour over five characters and handed back, so it
             // no longer equals what the document alone would produce.
             StyledText coded = b.getCurrentStyledText();
             clrStyle colours;
             colours.ulColour = *wxRED;
             coded.addStyle(2, 5, Style::NONE, colours);
             b.setStyledText(coded);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = text(L"some words to measure");
        c.before(*doc);
        layOut(doc, 400);
        c.change(*m_head, *doc);
        EXPECT_EQ(c.expected, m_head->showsPlainText());
        // The rebuilt text must use the zoom 1.0 and width 400 that layOut used, so that the
        // change under test is all that can make the two differ.
        EXPECT_EQ(c.expected, m_head->getCurrentStyledText() == m_head->createStyledText(1.0, 400));
    }
}

TEST_F(BlockLayoutTest, ATextHandedOverWithoutLayoutIsMeasuredForCaretQueries)
{
    auto doc = text(L"some words to measure");
    layOut(doc, 400);
    // Offset 12 lies inside "to", after two whole words, so a difference in width between plain
    // and bold has had room to add up before the caret.
    const int probe = 12;
    const wxRect plain = m_head->getCaretRectOn(probe);
    ASSERT_GT(plain.x, 0);
    // The bold text replaces the measured one; the query must measure it, not walk it as is.
    StyledText bold = m_head->createStyledText(1.0, 400);
    bold.addStyle(0, doc->getContentLength(), Style::BOLD, clrStyle());
    m_head->setStyledText(bold);
    const wxRect handedOver = m_head->getCaretRectOn(probe);
    // The reference is a second text with the same bold range, this time measured through render.
    // Equal rectangles show that the earlier query did the measuring itself, and the larger x
    // below shows that it did not reuse the plain widths.
    StyledText laidOut = m_head->createStyledText(1.0, 400);
    laidOut.addStyle(0, doc->getContentLength(), Style::BOLD, clrStyle());
    m_head->render(laidOut, 400);
    EXPECT_EQ(handedOver, m_head->getCaretRectOn(probe));
    EXPECT_GT(handedOver.x, plain.x);
}

/// Paints laid-out blocks into build/screenshots for a person to look at.
TEST_F(BlockLayoutTest, PaintsBlocksForAPersonToLookAt)
{
    // The test needs this variable to name the source folder and fails without it, before anything
    // is created or painted.
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    const wxString folder = wxString(root) + "/build/screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // The PNG handler has to be registered before SaveFile can write that format.
    wxInitAllImageHandlers();

    const std::wstring content =
        PERSON_STRING + TS_STRING +
        L" Well, we grew up in the village, and school was far away.\tEvery morning we walked "
        L"over the hill, in summer and in winter, and nobody thought that was hard." +
        std::wstring(1, PAR_CHAR) + PAR_CHAR + L"Bold words and italic words and three codings.";
    auto doc = text(content);
    doc->bulkInsertTimestamps({{1, Timestamp(3723000)}});
    speak(doc, Range(0, 10));
    // Two paragraph marks stand before "Bold", so this offset is the start of the third paragraph,
    // the second being empty. From here 10 characters cover "Bold words", and 12 characters from
    // 15 further on cover "italic words".
    const int third = static_cast<int>(content.find(L"Bold"));
    doc->addStyling(Range(third, 10), Style::BOLD);
    doc->addStyling(Range(third + 15, 12), Style::ITALIC);

    for (double zoom : {1.0, 2.5}) {
        const int width = static_cast<int>(420 * zoom);
        Block::deleteAllBlock(m_head);
        // The chain is built by hand instead of through layOut because the mark height grows with
        // the zoom, from 2 to 5 pixels at 2.5, and because codings are added to the styled text
        // before it is rendered.
        m_head = new Block(doc, 0, doc->getContentLength(), MAX_UNDERLINES, &m_dc, &m_font, false,
                           0, static_cast<int>(MARK_HEIGHT * zoom), 4, 6);
        m_head->autoSplitBlock();
        int height = 0;
        for (Block* b = m_head; b != nullptr; b = b->getNextBlock()) {
            StyledText styled = b->createStyledText(zoom, width);
            if (b->getStart() == third) {
                const wxColour codes[] = {wxColour(220, 40, 40), wxColour(40, 150, 60),
                                          wxColour(40, 80, 220)};
                // Offsets in a styled text count from the start of its block. The three underlines
                // cover 0 to 20, 6 to 30 and 12 to 40, so all of them overlap from 12 to 20, which
                // fills the MAX_UNDERLINES levels there.
                for (int k = 0; k < 3; ++k) {
                    clrStyle colours;
                    colours.ulColour = codes[k];
                    styled.addStyle(k * 6, 20 + k * 4, static_cast<Style>(0), colours);
                }
            }
            b->render(styled, width);
            // The heights are known only after rendering, so this first pass adds them up and the
            // bitmap is made afterwards, with 10 pixels of margin on each side.
            height += b->getSize().GetHeight();
        }
        wxBitmap picture(width + 20, height + 20);
        {
            // The inner scope ends the life of this context, which releases the bitmap before it
            // is converted to an image and saved.
            wxMemoryDC paint(picture);
            paint.SetBackground(*wxWHITE_BRUSH);
            paint.Clear();
            int y = 10;
            for (Block* b = m_head; b != nullptr; b = b->getNextBlock()) {
                // The text kept from the first pass carries the coding colours. A text built anew
                // from the document would lose them.
                StyledText styled = b->getCurrentStyledText();
                // The block is pointed at the painting context just for this render and then back
                // at m_dc. Leaving it would keep a pointer to a context that is gone after this
                // scope, while the blocks live on until the next layout.
                b->setSilentDc(&paint);
                b->render(styled, width, &paint, false, wxPoint(10, y), wxPoint(-1, -1), NULL_RECT,
                          nullptr, nullptr, nullptr);
                b->setSilentDc(&m_dc);
                y += b->getSize().GetHeight();
            }
        }
        const wxString file = folder + wxString::Format("/blocks-%.1f.png", zoom);
        ASSERT_TRUE(picture.ConvertToImage().SaveFile(file, wxBITMAP_TYPE_PNG));
        EXPECT_GT(height, static_cast<int>(3 * textHeight() * zoom));
    }
}

}  // namespace

namespace {

TEST_F(BlockLayoutTest, TheWordsAfterABrokenWordStandWhereItsDrawnPartEnds)
{
    const std::wstring compound =
        L"Donaudampfschifffahrtselektrizitaetenhauptbetriebswerkbauunterbeamtengesellschaft";
    auto doc = text(L"Ein " + compound + L" ist lang.");
    const int width = 150;
    layOut(doc, width);
    const LineMap& starts = m_head->getLineStarts();
    ASSERT_GE(starts.size(), 4U);
    // The search finds the blank before "ist", and adding 1 gives the offset of its first letter.
    const int ist = static_cast<int>(doc->getContent().find(L" ist")) + 1;
    // upper_bound gives the first line that starts after the word, so the one before it is the
    // line holding the word. The compound begins at offset 4, behind "Ein ", so a line start above
    // 4 means the break fell inside it.
    const auto line = std::prev(starts.upper_bound(ist));
    ASSERT_GT(line->first, 4) << "the line begins inside the long word";
    const wxString drawn = doc->getSubcontent(line->first, ist - line->first);
    m_dc.SetFont(m_font);
    const wxRect caret = m_head->getCaretRectOn(ist);
    EXPECT_EQ(caret.y, line->second.y);
    // The text from the line start up to the word, blank included, is measured in one piece. The
    // caret may stand further right than that width but not further left, or the word would
    // overlap the drawn tail of the compound.
    EXPECT_GE(caret.x - line->second.x, m_dc.GetTextExtent(drawn).x) << drawn;
    for (const auto& [offset, rect] : m_head->getLineEnds()) {
        EXPECT_LE(rect.x, width) << offset;
    }
}

}  // namespace

namespace {

/// Paragraphs whose lines break inside words: without blanks (Japanese, Chinese), a word wider
/// than the line, a long address; and prose that breaks at its blanks.
struct LineEndCase {
    const char* what;
    std::wstring content;
};

std::vector<LineEndCase> lineEndCases()
{
    std::wstring japanese;
    std::wstring chinese;
    // The sentences are repeated so that the paragraph fills at least three lines at the test's
    // width.
    for (int k = 0; k < 3; ++k) {
        japanese += L"シフトの予定が頻繁に変わるので、家族との時間を作るのが難しいです。";
        chinese += L"中文句子之间没有空格，所以每一行都在字之间断开。";
    }
    return {
        {"Japanese", japanese},
        {"Chinese", chinese},
        {"a word wider than the line",
         L"Ein Donaudampfschifffahrtselektrizitaetenhauptbetriebswerkbauunterbeamtengesellschaft"
         L" ist lang."},
        {"an address", L"See https://example.org/a-path/that-goes/on-and-on/without-blanks/index"},
        {"prose", L"Well, we grew up in the village, and school was far away from us all."},
    };
}

TEST_F(BlockLayoutTest, ALineCutInsideAWordEndsAfterItsLastCharacter)
{
    for (const LineEndCase& c : lineEndCases()) {
        SCOPED_TRACE(c.what);
        auto doc = text(c.content);
        const int width = 150;
        layOut(doc, width);
        Block* block = m_head;
        const LineMap& starts = block->getLineStarts();
        const LineMap& ends = block->getLineEnds();
        ASSERT_GE(starts.size(), 3U);
        // The two maps are walked in step below, one start with one end, which needs equal sizes.
        ASSERT_EQ(starts.size(), ends.size());
        std::wstring shown;
        auto start = starts.begin();
        for (auto end = ends.begin(); end != ends.end(); ++end, ++start) {
            // Subtracting the iterators gives the line number; this relies on LineMap having
            // random access iterators, which a std::map does not offer.
            const int line = static_cast<int>(start - starts.begin());
            SCOPED_TRACE(testing::Message() << "line " << line);
            const int from = start->first;
            const auto next = std::next(start);
            // The first offset behind the line: the next line's start, or the block's length on
            // the last line. If a line starts at 0 and the next at 4 with a blank at 3, the end is
            // 3 and not soft. If the character at 3 is a letter, the end is 4, which is also the
            // next start, and it is a soft line end.
            const int to = next == starts.end() ? block->getLength() : next->first;
            const bool lastLine = next == starts.end();
            const bool blank =
                !lastLine && std::iswspace(c.content[static_cast<std::size_t>(to - 1)]);
            // A line broken at a blank ends before it; any other after its last character.
            EXPECT_EQ(end->first, blank ? to - 1 : to);
            EXPECT_EQ(block->isSoftLineEnd(end->first), !lastLine && !blank);
            // The blank at a break lies between a line's end and the next start, so it is added
            // back separately. The final comparison then catches a character that is skipped or
            // shown twice between lines.
            shown += c.content.substr(static_cast<std::size_t>(from),
                                      static_cast<std::size_t>(end->first - from));
            if (blank) {
                shown += c.content[static_cast<std::size_t>(to - 1)];
            }
            // A click right of the line, and End from inside it, go to its end, shown there.
            const wxPoint right(width - 2, end->second.y + end->second.height / 2);
            wxRect rect;
            EXPECT_EQ(block->getCaret(right, rect), end->first);
            EXPECT_EQ(rect.y, end->second.y);
            // At a soft line end one offset has two places on screen, so the offset alone cannot
            // say which is meant. The rectangle returned by getCaret settles it, and the boolean
            // passed to the calls below does the same: true means the end of the upper line, false
            // the start of the lower one.
            EXPECT_EQ(block->showsAtLineEnd(end->first, rect), !lastLine && !blank);
            EXPECT_EQ(block->getLineEndOf(from + 1, false), end->first);
            EXPECT_EQ(block->getLineEndOf(end->first, true), end->first);
            EXPECT_EQ(block->getLineStartOf(end->first, true), from);
            const wxRect atEnd = block->getCaretRectOn(end->first, true);
            EXPECT_EQ(atEnd.y, end->second.y);
            EXPECT_EQ(atEnd.x, end->second.x);
            EXPECT_LE(atEnd.x, width);
            if (!lastLine && !blank) {
                // The same place at the start of the next line: Home and End there.
                EXPECT_EQ(block->getCaretRectOn(end->first).y, next->second.y);
                EXPECT_EQ(block->getLineStartOf(end->first, false), to);
                EXPECT_EQ(block->getLineEndOf(end->first, false), std::next(end)->first);
                // The right half of the last character is its end too.
                const wxRect before = block->getCaretRectOn(end->first - 1);
                // The probe lies three quarters of the way from the last character's start to the
                // line end: with 100 and 112 it is 109. It must give the end offset together with
                // the rectangle on this line, not the one at the start of the next.
                EXPECT_EQ(block->getCaret(wxPoint((before.x + 3 * atEnd.x) / 4, right.y), rect),
                          end->first);
                EXPECT_TRUE(block->showsAtLineEnd(end->first, rect));
            }
        }
        EXPECT_EQ(shown, c.content) << "the lines from their starts to their ends are the text";
    }
}

TEST_F(BlockLayoutTest, APointLandsBetweenTheClustersNearestToIt)
{
    for (const testsupport::ClusterLine& line :
         {testsupport::clusterLine(), testsupport::scriptsClusterLine()}) {
        SCOPED_TRACE(testing::Message() << "the line " << line.words.size() << " words long");
        expectPointsBetweenNearestClusters(line);
    }
}

TEST_F(BlockLayoutTest, ALineWithoutBlanksWrapsBetweenClusters)
{
    // Conjuncts and a family without a blank between them, wrapped by characters at widths
    // that cut them in many places.
    std::wstring content;
    for (int k = 0; k < 6; ++k) {
        content += L"\u0939\u093F\u0928\u094D\u0926\u0940\u0938\u094D\u0924\u094D\u0930\u0940"
                   L"\u0995\u09CD\u09B7\u09A4\u09CD\u09B0\u09BF\u09AF\u09BC"
                   L"\U0001F469\u200D\U0001F469\u200D\U0001F467";
    }
    // The expected boundaries come from ICU rather than from the block. binary_search needs them
    // in ascending order, and the first line start and last line end are looked up too, so the
    // ends of the text must be among them.
    const std::vector<int> bounds = testsupport::icuBoundaries(content);
    auto doc = text(content);
    // Widths one pixel apart can move the break to a neighbouring character, so they try cuts that
    // a single width would pass over.
    for (const int width : {60, 61, 62, 90, 140}) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        layOut(doc, width);
        const LineMap& starts = m_head->getLineStarts();
        ASSERT_GE(starts.size(), 3U);
        for (const auto& [offset, rect] : starts) {
            EXPECT_TRUE(std::binary_search(bounds.begin(), bounds.end(), offset)) << offset;
        }
        for (const auto& [offset, rect] : m_head->getLineEnds()) {
            EXPECT_TRUE(std::binary_search(bounds.begin(), bounds.end(), offset)) << offset;
        }
    }
}

void BlockLayoutTest::expectPointsBetweenNearestClusters(const testsupport::ClusterLine& line)
{
    auto doc = text(line.text);
    for (const int width : {2000, 160}) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        layOut(doc, width);
        Block* block = m_head;
        // Each boundary's caret, on the line it shows in (at a soft line end on both).
        std::vector<std::pair<int, wxRect>> carets;
        for (const int boundary : line.boundaries) {
            carets.emplace_back(boundary, block->getCaretRectOn(boundary));
            // Such a boundary has two carets, one at the start of the lower line and one at the
            // end of the upper. Both are collected, since otherwise a point near the right edge of
            // the upper line would seem to have no boundary close by.
            if (block->isSoftLineEnd(boundary)) {
                carets.emplace_back(boundary, block->getCaretRectOn(boundary, true));
            }
        }
        int probes = 0;
        for (const auto& [offset, start] : block->getLineStarts()) {
            const int y = start.y + start.height / 2;
            // The probes start 4 pixels left of the line and go 4 past the width, or past 800 for
            // the wide layout, whose remaining space would add nothing but time.
            for (int x = -4; x <= std::min(width, 800) + 4; x += 2) {
                SCOPED_TRACE(testing::Message() << "x " << x << " line at " << offset);
                wxRect rect;
                const int found = block->getCaret(wxPoint(x, y), rect);
                ASSERT_TRUE(
                    std::binary_search(line.boundaries.begin(), line.boundaries.end(), found))
                    << found;
                // No boundary of the same line lies nearer to the point (a pixel of rounding
                // between a part's extent and the partial extents aside).
                int nearest = INT_MAX;
                for (const auto& [boundary, caret] : carets) {
                    // Carets on other lines are left out, however close their x is. At least one
                    // boundary has to lie on the line, its start for instance, so that nearest has
                    // left INT_MAX before 1 is added to it.
                    if (caret.y == start.y) {
                        nearest = std::min(nearest, std::abs(caret.x - x));
                    }
                }
                EXPECT_EQ(rect.y, start.y);
                // With carets at 40 and 52 and a point at 45, nearest is 5: a caret at 40 passes,
                // while one at 52 is 7 away and exceeds the allowed 6.
                EXPECT_LE(std::abs(rect.x - x), nearest + 1) << found;
                ++probes;
            }
        }
        // Guards against a loop that hardly ran. At width 160 a line gets 85 probes, so at least
        // two lines must have been visited.
        EXPECT_GT(probes, 100);
    }
}

}  // namespace

namespace {

TEST_F(BlockLayoutTest, ColoursCutIntoAWordMoveNoLineBreak)
{
    // A selection, a coding or a search hit cuts the words under its ends into tokens of their
    // own: where the lines break stays where it was without them.
    for (const LineEndCase& c : lineEndCases()) {
        SCOPED_TRACE(c.what);
        auto doc = text(c.content);
        const int width = 150;
        layOut(doc, width);
        // Copies, not references: the renders below replace the block's line maps, and these have
        // to keep the layout without colours.
        const LineMap plainStarts = m_head->getLineStarts();
        const LineMap plainEnds = m_head->getLineEnds();
        std::vector<Range> ranges;
        for (const auto& [offset, rect] : plainStarts) {
            const int end = m_head->getLineEndOf(m_head->getStart() + offset, false);
            // Three cuts for each line: the whole line, the line without its first and last
            // character, and its last character alone. A line from 0 to 20 gives 0+20, 1+18 and
            // 19+1. The two max calls keep lengths at 1 or more and starts at 0 or more on very
            // short lines.
            ranges.emplace_back(offset, end - offset);
            ranges.emplace_back(offset + 1, std::max(1, end - offset - 2));
            ranges.emplace_back(std::max(0, end - 1), 1);
        }
        for (const Range& range : ranges) {
            SCOPED_TRACE(testing::Message() << range.getStart() << "+" << range.getLength());
            // Each range starts from a fresh styled text, so colours from earlier ranges do not
            // pile up and a moved break can be traced to one range.
            StyledText styled = m_head->createStyledText(1.0, width);
            clrStyle colours;
            colours.bgColour = wxColour(40, 80, 220);
            colours.ulColour = wxColour(220, 40, 40);
            styled.addStyle(range.getStart(), range.getLength(), static_cast<Style>(0), colours);
            m_head->render(styled, width);
            EXPECT_EQ(m_head->getLineStarts(), plainStarts);
            EXPECT_EQ(m_head->getLineEnds(), plainEnds);
        }
    }
}

}  // namespace

namespace {

TEST_F(BlockLayoutTest, CaretPlacesStandWhereTheTextBeforeThemEnds)
{
    // The context's own partial extents give one width for each cluster of glyphs it shapes (a
    // ligature, a letter with its marks), so every caret after one stood a character too far
    // on. Between the characters a user sees as one, the caret stands where the text up to it
    // ends when drawn.
    const wxFont serif(wxFontInfo(16).FaceName("Noto Serif"));
    const std::wstring texts[] = {L"office affluent", L"te\u0301te\u0301 cafe\u0301",
                                  L"\u0E0A\u0E48\u0E27\u0E22 \u0E01\u0E23\u0E38\u0E07",
                                  std::wstring(L"end") + PAR_CHAR};
    // In this loop text is a string and hides the fixture's text() function.
    for (const std::wstring& text : texts) {
        SCOPED_TRACE(testing::Message() << "text of " << text.size());
        std::vector<int> boundaries;
        Graphemes::innerBoundaries(text, boundaries);
        const std::vector<int> widths = EditorTextSizes::getPartialWidths(m_dc, serif, text);
        // There is one width for each wchar_t, even inside a cluster, so offsets can index the
        // result directly.
        ASSERT_EQ(widths.size(), text.size());
        for (const int n : boundaries) {
            // The entry at n - 1 is the width of the first n characters. In the accented sample,
            // the first "te" with its accent ends at 3, so widths[2] is compared with the drawn
            // extent of those three; offset 2, between letter and accent, is no boundary and is
            // not checked. The boundaries must not include 0, which would index before the first
            // entry.
            const int drawn = EditorTextSizes::getTextExtent(m_dc, serif, text.substr(0, n)).x;
            EXPECT_NEAR(widths[static_cast<std::size_t>(n) - 1], drawn, 1) << n;
        }
        // The width of the whole text is checked apart from the boundaries and without the one
        // pixel of tolerance.
        EXPECT_EQ(widths.back(), EditorTextSizes::getTextExtent(m_dc, serif, text).x);
    }
}

}  // namespace
