// The editor's caret, scrolling, hit tests and paint pass on a shown editor.
#include "gui/editorwindow/Editor.h"
#include "utils/Definitions.h"

#include "EditorWindowTestSupport.h"
#include "gui/draw/DrawingSupportContext.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editor/Block.h"
#include "gui/editor/QuotePolicy.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <stdexcept>
#include <string>

using editorwintest::EditorTest;

namespace {

/// Runs the editor's paint pass on a memory DC of its size and returns what it painted.
wxImage paintOffscreen(Editor* editor)
{
    // The bitmap has the size of the client area, so a pixel in the picture has the same
    // coordinates as in the window.
    wxBitmap bitmap(editor->GetClientSize());
    wxMemoryDC dc(bitmap);
    DrawingSupportContext context;
    context.dc = &dc;
    // The editor's own context is put back after drawing; otherwise the editor would keep a
    // pointer to the local one, which dies with this function.
    DrawingSupportContext* own = editor->getDrawingContext();
    editor->setDrawingContext(&context);
    editor->draw();
    editor->setDrawingContext(own);
    // The bitmap has to be released from the DC before it is converted.
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

/// Whether every pixel of the picture left of the scroll bar and inside the rounded corners has
/// the colour.
bool onlyColour(const wxImage& image, const wxColour& colour, int rightMargin, int corner = 12)
{
    // A 300 pixel wide picture with a margin of 15 and a corner of 12 is checked for x from 12 to
    // 272. If the margins leave no pixel at all, the answer is true.
    for (int y = corner; y < image.GetHeight() - corner; ++y) {
        for (int x = corner; x < image.GetWidth() - rightMargin - corner; ++x) {
            if (image.GetRed(x, y) != colour.Red() || image.GetGreen(x, y) != colour.Green() ||
                image.GetBlue(x, y) != colour.Blue()) {
                return false;
            }
        }
    }
    return true;
}

/// The smallest channel value inside `area`: the darkest ink painted there.
int darkest(const wxImage& image, const wxRect& area)
{
    // Starting from white means that an area without pixels in the picture reports 255, that is no
    // ink.
    int result = 255;
    for (int y = area.y; y < area.GetBottom() && y < image.GetHeight(); ++y) {
        for (int x = area.x; x < area.GetRight() && x < image.GetWidth(); ++x) {
            // The minimum runs over the three channels as well: a pixel of (200, 120, 90) counts
            // as 90, so a strong colour is dark here too.
            result = std::min({result, static_cast<int>(image.GetRed(x, y)),
                               static_cast<int>(image.GetGreen(x, y)),
                               static_cast<int>(image.GetBlue(x, y))});
        }
    }
    return result;
}

/// A paragraph of `words` numbered words, so that paragraphs differ in length.
std::wstring paragraph(int index, int words)
{
    // paragraph(2, 3) gives "word2x0 word2x1 word2x2 ", with a blank at the end.
    std::wstring text;
    for (int k = 0; k < words; ++k) {
        text += L"word" + std::to_wstring(index) + L"x" + std::to_wstring(k) + L" ";
    }
    return text;
}

/// A quote policy that throws from the paint pass once armed.
class ThrowingQuotePolicy : public NoQuotePolicy {
public:
    // Off at first, so that the layout can run with the ordinary answers; the test arms it just
    // before painting.
    bool armed = false;
    bool isQuoteClickable(Block* block) const override
    {
        if (armed) {
            throw std::runtime_error("broken policy");
        }
        return NoQuotePolicy::isQuoteClickable(block);
    }
};

// Shows a text in a laid-out editor, so that tests can compare scroll positions, caret rectangles
// and painted pixels with values worked out from the blocks.
class EditorCaretTest : public EditorTest {
protected:
    /// An editor showing `content` whole, laid out, with synchronous scroll events.
    Editor* showText(const std::wstring& content, int style = 0)
    {
        Editor* editor = makeEditor(style);
        // With synchronous events a test can read the scroll position right after the call that
        // scrolls.
        editor->getScrollBar()->setUseSynchronousScrollEvents(true);
        doc = text(content);
        editor->setData({DocRange(doc, Range(0, doc->getContentLength()))});
        // Block positions and heights come from the layout, so this has to follow setData and
        // precede any measuring.
        editor->renderAll(false, wxEmptyString);
        testsupport::waitForInputHandled();
        return editor;
    }

    /// A text of `count` paragraphs of different lengths.
    Editor* showParagraphs(int count, int style = 0)
    {
        std::wstring content;
        for (int k = 0; k < count; ++k) {
            // The word count runs from 3 to 22: paragraphs 0, 1, 2 and 3 get 3, 10, 17 and 4
            // words.
            content += paragraph(k, 3 + (k * 7) % 20);
            // No separator after the last paragraph, as it would open one more, empty paragraph.
            if (k + 1 < count) {
                content += PAR_CHAR;
            }
        }
        return showText(content, style);
    }

    int marginTop(Editor* editor) const { return editor->getStyles()->getScaledMarginTop(); }
    int marginBottom(Editor* editor) const { return editor->getStyles()->getScaledMarginBottom(); }

    /// The caret line's top and bottom in content coordinates.
    std::pair<int, int> caretLine(Editor* editor)
    {
        // Needs a block with the caret in it; the result is used without a null check.
        Block* block = editor->getBlockWithCaret();
        const wxRect rect = block->getCaretRect();
        const int top = editor->getBlockPos(block).y + rect.y;
        // The bottom is the last pixel row of the line, not the one after it: top 100 and height
        // 20 give 100 and 119.
        return {top, top + rect.height - 1};
    }

    // The text shown last. Each showText call replaces it, so positions taken from it belong to
    // the newest editor.
    std::shared_ptr<Text> doc;
};

// Scrolls down, then up, then away and back. Scroll positions and caretLine share content
// coordinates, so they can be compared directly.
TEST_F(EditorCaretTest, ScrollToCaretPutsTheLineAtTheTopOrTheBottomOfTheView)
{
    Editor* editor = showParagraphs(300);
    // Makes sure that there is enough content outside the view for the jumps below to need
    // scrolling.
    ASSERT_GT(editor->getContentHeight(), 3 * editor->GetClientSize().GetHeight());
    const int view = editor->getViewRect().height;

    // In view: nothing moves.
    editor->setCaretPosition(doc->getParaStartPosition(2), nullptr, false);
    editor->scrollToCaret();
    EXPECT_EQ(editor->getScrollPosition(), 0);

    // Below the view: the caret line ends at the view's bottom, less the bottom margin.
    editor->setCaretPosition(doc->getParaStartPosition(150) + 3, nullptr, false);
    editor->scrollToCaret();
    auto [top, bottom] = caretLine(editor);
    // With a line bottom of 2000, a margin of 10 and a view 500 high, the position is 1510.
    EXPECT_EQ(editor->getScrollPosition(), bottom + marginBottom(editor) - view);
    EXPECT_EQ(editor->getViewRect().y, editor->getScrollPosition());

    // Above the view: the caret line starts at the view's top.
    editor->setCaretPosition(doc->getParaStartPosition(40) + 5, nullptr, false);
    editor->scrollToCaret();
    std::tie(top, bottom) = caretLine(editor);
    // Unlike the jump downwards, this one adds no margin.
    EXPECT_EQ(editor->getScrollPosition(), top);

    // The position at the view's top is what getScrollPos reports, and restoring it after
    // scrolling away brings the view back.
    const Editor::ScrollPos saved = editor->getScrollPos();
    ASSERT_EQ(saved.document, doc.get());
    // The caret stays where it is; just the view leaves, so the next line has something to
    // restore.
    editor->scrollTo(0, ScrollBar::SCROLL_PLAIN);
    editor->scrollToCaret(saved, ScrollBar::SCROLL_PLAIN);
    EXPECT_EQ(editor->getScrollPosition(), top);
}

TEST_F(EditorCaretTest, SetCaretPositionFollowsTheBlocksOfTheDocument)
{
    Editor* editor = makeEditor();
    // The letters lie at 0 to 3, 5 to 8 and 10 to 13, with separators at 4 and 9. The blocks cover
    // 0 to 4 and 10 to 14, and 14 is the end of the text.
    doc = text(std::wstring(L"aaaa") + PAR_CHAR + L"bbbb" + PAR_CHAR + L"cccc");
    // Two blocks with the middle paragraph left out.
    editor->setData({DocRange(doc, Range(0, 4)), DocRange(doc, Range(10, 4))});
    editor->renderAll(false, wxEmptyString);
    struct Case {
        const char* what;
        int position;
        int expected;
    };
    // Position 6 belongs to the omitted paragraph and moves forward to 10; -1 and 40 both end at
    // 14.
    const Case cases[] = {
        {"negative: the end of the last block", -1, 14}, {"inside the first block", 2, 2},
        {"in the gap: the later block's start", 6, 10},  {"inside the second block", 12, 12},
        {"beyond the last block: its end", 40, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The return value is the corrected position, the same that the editor reports afterwards.
        EXPECT_EQ(editor->setCaretPosition(c.position, doc.get(), false), c.expected);
        EXPECT_EQ(editor->getCaretPosition().getPos(), c.expected);
        // Placing the caret from code does not count as a user's move, whereas the arrow moves do.
        EXPECT_FALSE(editor->isCaretMovedByUser());
    }
    // A document the editor does not show leaves the caret where it is.
    auto other = text(L"other");
    // For a foreign document the requested position comes back unchanged, so the return value does
    // not tell where the caret is; it is still at 14 from the last case.
    EXPECT_EQ(editor->setCaretPosition(3, other.get(), true), 3);
    EXPECT_EQ(editor->getCaretPosition().getPos(), 14);
}

TEST_F(EditorCaretTest, HorizontalMovesStepCharactersAndWordsAcrossBlocks)
{
    Editor* editor = showText(std::wstring(L"one two") + PAR_CHAR + L"three");
    // Behind "two" and before the separator; "three" starts at 8.
    editor->setCaretPosition(7, nullptr, false);
    editor->moveCaretRight(false, false);  // over the separator into the next paragraph
    EXPECT_EQ(editor->getCaretPosition().getPos(), 8);
    EXPECT_TRUE(editor->isCaretMovedByUser());
    editor->moveCaretLeft(false, false);
    EXPECT_EQ(editor->getCaretPosition().getPos(), 7);
    editor->moveCaretLeft(true, false);
    EXPECT_EQ(editor->getCaretPosition().getPos(), 4);
    editor->moveCaretLeft(true, false);
    EXPECT_EQ(editor->getCaretPosition().getPos(), 0);
    editor->moveCaretLeft(true, false);  // at the start nothing lies before
    EXPECT_EQ(editor->getCaretPosition().getPos(), 0);
    // A word step to the right lands at the start of the next word (4), not at the end of "one"
    // (3).
    editor->moveCaretRight(true, false);
    EXPECT_EQ(editor->getCaretPosition().getPos(), 4);
}

TEST_F(EditorCaretTest, VerticalMovesKeepTheGoalColumn)
{
    // 46 characters, so "short" starts at 47 and ends at 52, and the third paragraph starts at 53.
    const std::wstring longLine = L"a long line with quite a number of words in it";
    Editor* editor = showText(longLine + PAR_CHAR + L"short" + PAR_CHAR + longLine);
    // Far beyond the five characters of the short line, so the caret cannot keep its column there.
    const int column = 30;
    editor->setCaretPosition(column, nullptr, false);
    const int x = editor->getBlockWithCaret()->getCaretRect().x;

    editor->moveCaretDown(false, false);
    const int shortStart = static_cast<int>(longLine.size()) + 1;
    EXPECT_EQ(editor->getCaretPosition().getPos(), shortStart + 5) << "the end of the short line";
    editor->moveCaretDown(false, false);
    // Five letters and one separator.
    const int thirdStart = shortStart + 6;
    // 53 + 30 = 83: the column comes from the first line, not from the end of the short line that
    // the caret passed through.
    EXPECT_EQ(editor->getCaretPosition().getPos(), thirdStart + column);
    EXPECT_EQ(editor->getBlockWithCaret()->getCaretRect().x, x);

    editor->moveCaretUp(false, false);
    editor->moveCaretUp(false, false);
    EXPECT_EQ(editor->getCaretPosition().getPos(), column);
    editor->moveCaretUp(false, false);  // nothing lies above the first line
    EXPECT_EQ(editor->getCaretPosition().getPos(), column);

    // A horizontal move forgets the goal column.
    editor->moveCaretLeft(false, false);
    // The goal is now column 29: the caret stops at 52 again and then reaches 53 + 29 = 82.
    editor->moveCaretDown(false, false);
    EXPECT_EQ(editor->getCaretPosition().getPos(), shortStart + 5);
    editor->moveCaretDown(false, false);
    EXPECT_EQ(editor->getCaretPosition().getPos(), thirdStart + column - 1);
}

TEST_F(EditorCaretTest, ClicksFindBlocksAndPositions)
{
    Editor* editor = showParagraphs(6);
    Block* first = editor->getFirstBlock();
    Block* second = first->getNextBlock();
    ASSERT_NE(second, nullptr);
    const int top = marginTop(editor);
    // The boundary row belongs to the upper block. With a top margin of 10 and a first block 40
    // high, y = 50 finds the first block and y = 51 the second, whose origin is 50.
    const int border = top + first->getSize().GetHeight();

    wxPoint origin;
    EXPECT_EQ(editor->getBlockOnPoint(wxPoint(0, 0), &origin), first) << "above: the first";
    EXPECT_EQ(origin.y, top);
    EXPECT_EQ(editor->getBlockOnPoint(wxPoint(0, border), &origin), first) << "border: upper";
    EXPECT_EQ(editor->getBlockOnPoint(wxPoint(0, border + 1), &origin), second);
    EXPECT_EQ(origin.y, border);
    EXPECT_EQ(editor->getBlockOnPoint(wxPoint(0, editor->getContentHeight()), &origin), nullptr);
    Block* last = Block::getLastBlock(first);
    // Even when no block is found, origin is set: it gives the lower edge of the last block.
    EXPECT_EQ(origin.y, editor->getBlockPos(last).y + last->getSize().GetHeight());

    // A click on a character's caret rectangle gives that character; left of the text the line
    // start; below the content the last line.
    const int position = doc->getParaStartPosition(1) + 6;
    // The rectangle is relative to the block, so the view's left edge and the block's position are
    // added for a click point. The editor is not scrolled here, so content and client coordinates
    // agree.
    const wxRect caret = second->getCaretRectOn(position);
    const wxPoint blockPos = editor->getBlockPos(second);
    const int left = editor->getViewRect().x;
    Block* hit = nullptr;
    wxRect rect;
    struct Case {
        const char* what;
        wxPoint point;
        Block* block;
        int offset;
    };
    // Offsets count from the start of the block found, not from the start of the text. The last
    // case gets its expected offset from the last block itself.
    const Case cases[] = {
        {"on a character", wxPoint(left + caret.x + 1, blockPos.y + caret.y + 2), second,
         position - second->getStart()},
        {"left of the line", wxPoint(2, blockPos.y + caret.y + 2), second, 0},
        {"below everything", wxPoint(left + 1, editor->getContentHeight() + 50), last,
         last->getCaret(wxPoint(1, last->getLastRenderPos().y + 1), rect)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(editor->getCaretForClick(c.point, hit, rect), c.offset);
        EXPECT_EQ(hit, c.block);
    }
    Editor* empty = makeEditor();
    EXPECT_EQ(empty->getCaretForClick(wxPoint(5, 5), hit, rect), -1);
    // hit still held the last block from the loop, so this proves that a miss resets it.
    EXPECT_EQ(hit, nullptr);
}

TEST_F(EditorCaretTest, ADirtyBlockPaintsOnlyTheBackground)
{
    Editor* editor = showParagraphs(40);
    const wxColour background = editor->determineBackgroundColor();
    const int bar = editor->getScrollBar()->GetSize().GetWidth();
    // The counter-check: a normal paint shows more than background, so the blank pictures below
    // mean something.
    EXPECT_FALSE(onlyColour(paintOffscreen(editor), background, bar));
    EXPECT_FALSE(editor->getParagraphNumbers().empty());

    // The second block is in view, and this single dirty block blanks the whole picture, not just
    // its own area.
    editor->getFirstBlock()->getNextBlock()->setDirty(true);
    EXPECT_TRUE(editor->isDirty());
    EXPECT_TRUE(onlyColour(paintOffscreen(editor), background, bar));

    editor->renderAll(true, wxEmptyString);
    EXPECT_FALSE(onlyColour(paintOffscreen(editor), background, bar));

    // A block below the view that still waits for layout does not hold up the paint.
    Block* last = Block::getLastBlock(editor->getFirstBlock());
    // Without this the last block might be in view, and the case would test the wrong thing.
    ASSERT_GT(editor->getBlockPos(last).y, editor->getViewRect().GetBottom());
    last->setDirty(true);
    EXPECT_FALSE(onlyColour(paintOffscreen(editor), background, bar));
}

TEST_F(EditorCaretTest, AFailingPaintLeavesTheBackground)
{
    Editor* editor = showParagraphs(5);
    auto policy = std::make_shared<ThrowingQuotePolicy>();
    editor->setQuotePolicy(policy);
    // Laid out while the policy is unarmed, so that the exception can come from painting alone.
    editor->renderAll(false, wxEmptyString);
    policy->armed = true;
    const int bar = editor->getScrollBar()->GetSize().GetWidth();
    // The exception must not leave draw(); if it did, paintOffscreen would never return a picture.
    EXPECT_TRUE(onlyColour(paintOffscreen(editor), editor->determineBackgroundColor(), bar));
    policy->armed = false;
    // One failed paint leaves nothing behind: the next one draws the text without a new layout.
    EXPECT_FALSE(onlyColour(paintOffscreen(editor), editor->determineBackgroundColor(), bar));
}

TEST_F(EditorCaretTest, ParagraphNumbersOnePerParagraphUnlessSwitchedOff)
{
    Editor* editor = showParagraphs(4);
    // The numbers are read after a paint, which is what records them with their rectangles.
    paintOffscreen(editor);
    const auto& numbers = editor->getParagraphNumbers();
    ASSERT_EQ(numbers.size(), 4U);
    for (int k = 0; k < 4; ++k) {
        // The stored number counts from 0.
        EXPECT_EQ(numbers[k].number, k);
        EXPECT_LT(numbers[k].rect.GetRight(), editor->getViewRect().x);
    }
    Editor* plain = showParagraphs(4, Editor::STYLE_NO_PARAGRAPH_NUMBERS);
    paintOffscreen(plain);
    EXPECT_TRUE(plain->getParagraphNumbers().empty());
}

TEST_F(EditorCaretTest, ThePlaceholderShowsInGreyWhileTheEditorShowsNothing)
{
    struct Case {
        const char* what;
        std::wstring content;  // empty: no block at all
        bool block;
        bool shown;
    };
    // An empty text still makes one block, and the placeholder shows over it. A lone separator
    // makes two empty blocks, which already counts as content.
    const Case cases[] = {
        {"no block", L"", false, true},
        {"one empty block", L"", true, true},
        {"two empty blocks", std::wstring(1, PAR_CHAR), true, false},
        {"text", L"text", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor* editor = makeEditor();
        editor->setPlaceholder("Type here");
        if (c.block) {
            auto shown = text(c.content);
            editor->setData({DocRange(shown, Range(0, shown->getContentLength()))});
            editor->renderAll(false, wxEmptyString);
        }
        EXPECT_EQ(editor->shouldShowPlaceholder(), c.shown);
        const wxImage image = paintOffscreen(editor);
        // The top left of the text area, where the placeholder or the first line is painted.
        const wxRect corner(editor->getViewRect().x, marginTop(editor), 200, 40);
        const int ink = darkest(image, corner);
        if (c.shown) {
            // Black letters would give a value near 0; the tolerance leaves room for smoothed
            // edges.
            EXPECT_NEAR(ink, EDITOR_PLACEHOLDER_CLR.Red(), 12) << "grey, not black";
        } else if (c.content.empty()) {
            // Reached by the two empty blocks. The case with text skips both checks, since its own
            // letters are the ink there.
            EXPECT_GT(ink, 200) << "nothing painted";
        }
        editor->Destroy();
    }
}

}  // namespace
