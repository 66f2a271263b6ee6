/*
 * Checks how DrawingSupport strips emphasis marks, breaks text into tokens and lines under a width
 * and a line limit, and draws the result. The layout tests share one memory DC that serves both
 * for tokenising and for measuring, so expected widths come from the current font and not from
 * fixed numbers. A layout made by tokenizeText is handed to drawText, and the outcome is judged by
 * the returned size or by reading pixels back from the bitmap. A test that looks at pixels twice
 * calls reset() in between, because old ink would otherwise count.
 */
#include "gui/draw/DrawingSupport.h"

#include "utils/Definitions.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <vector>

namespace {

using Range = DrawingSupport::EmphasisRange;
using TokenInfo = DrawingSupport::TokenInfo;

/// A memory DC on a white bitmap with black text in the normal font.
class TextLayoutTest : public ::testing::Test {
protected:
    // The members are constructed before this body runs, so reset() can already select the bitmap
    // into the DC.
    TextLayoutTest() : m_bitmap(400, 200, 24) { reset(); }

    void reset()
    {
        // Later calls find the bitmap still selected. Deselecting it first lets the same steps
        // serve for the first call and for every repeat.
        m_dc.SelectObject(wxNullBitmap);
        m_dc.SelectObject(m_bitmap);
        m_dc.SetBackground(*wxWHITE_BRUSH);
        m_dc.Clear();
        m_dc.SetFont(*wxNORMAL_FONT);
        m_dc.SetTextForeground(*wxBLACK);
    }

    // Measures with the DC that tokenizeText also receives, so both work with the same font and
    // their pixel counts can be compared exactly.
    int width(const wxString& text) { return m_dc.GetTextExtent(text).x; }

    /// The texts of the tokens of line `index`.
    static wxString lineText(const TokenInfo& layout, int index)
    {
        wxString text;
        const TokenInfo::Line& line = layout.lines[index];
        // endToken is exclusive: a line with firstToken 2 and endToken 4 consists of tokens 2 and
        // 3.
        for (int t = line.firstToken; t < line.endToken; ++t) {
            text += layout.tokens[t].text;
        }
        return text;
    }

    /// The leftmost column with a dark pixel within rows [top, bottom), or -1.
    wxImage snapshot()
    {
        // The bitmap is read only while no DC holds it. It is selected again afterwards so that
        // the test can go on drawing.
        m_dc.SelectObject(wxNullBitmap);
        wxImage image = m_bitmap.ConvertToImage();
        m_dc.SelectObject(m_bitmap);
        return image;
    }

    // Scans column by column from the left, so the first dark pixel found gives the answer. The
    // lower bound is exclusive: rows lineHeight to 2 * lineHeight cover the second text line
    // alone.
    int leftmostInk(int top, int bottom)
    {
        const wxImage image = snapshot();
        for (int x = 0; x < image.GetWidth(); ++x) {
            for (int y = top; y < bottom; ++y) {
                // Half brightness separates black text and its darker smoothed edges from the
                // white ground. Pure red text would not count, since its red channel is 255.
                if (image.GetRed(x, y) < 128) {
                    return x;
                }
            }
        }
        return -1;
    }

    /// Whether some pixel is clearly red.
    bool hasRedInk()
    {
        const wxImage image = snapshot();
        for (int x = 0; x < image.GetWidth(); ++x) {
            for (int y = 0; y < image.GetHeight(); ++y) {
                // The white ground also has a high red value, so the green limit is what rules it
                // out. Grey edges of black text fail as well: at 160 in each channel green is
                // above 100.
                if (image.GetRed(x, y) > 150 && image.GetGreen(x, y) < 100) {
                    return true;
                }
            }
        }
        return false;
    }

    // Declared before the DC and so destroyed after it: the DC lets go of the bitmap while the
    // bitmap still exists.
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
    DrawingSupport m_support;
};

}  // namespace

// Covers the two static steps: removing the marks while recording what they enclosed, and cutting
// one token at the borders of those ranges.
TEST(DrawingSupportEmphasisTest, MarksAreStrippedAndTheirRunsRecorded)
{
    struct Case {
        const char* name;
        wxString text;
        wxString plain;
        std::vector<Range> ranges;
    };
    // Ranges are half-open and count in the stripped text: in "x one y two" the runs are 2 to 5
    // and 8 to 11. An opening mark pairs with the next closing mark, so in the nesting case the
    // inner "<em>" and the last "</em>" stay as plain text, and the run "a<em>b" is 6 characters
    // long.
    const Case cases[] = {
        {"no marks", "plain", "plain", {}},
        {"emphasised first character", "<em>a</em>b", "ab", {{0, 1}}},
        {"empty run", "<em></em>b", "b", {}},
        {"unclosed mark stays", "a<em>b", "a<em>b", {}},
        {"two runs", "x <em>one</em> y <em>two</em>", "x one y two", {{2, 5}, {8, 11}}},
        {"no nesting", "<em>a<em>b</em>c</em>", "a<em>bc</em>", {{0, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawingSupport::ParsedEmphasis parsed = DrawingSupport::parseEmphasis(c.text);
        EXPECT_EQ(parsed.text, c.plain);
        EXPECT_EQ(parsed.ranges, c.ranges);
    }
    // The token starts at position 3 of the whole text, so range 4 to 6 becomes 1 to 3 within it
    // and covers "bc".
    const std::vector<std::pair<wxString, bool>> pieces =
        DrawingSupport::splitTokenByEmphasis("abcd", 3, {{4, 6}});
    const std::vector<std::pair<wxString, bool>> expected{{"a", false}, {"bc", true}, {"d", false}};
    EXPECT_EQ(pieces, expected);
}

TEST_F(TextLayoutTest, LineBreaksAndParagraphsCountAgainstTheLimit)
{
    struct Case {
        const char* name;
        wxString text;
        int maxLines;
        std::vector<wxString> lines;
        bool truncated;
    };
    // With the limit at 2, "one" takes the first line number and the empty paragraph the second,
    // so "two" has no place left. The layout then holds one line and is marked as truncated,
    // although fewer lines than allowed are present.
    const Case cases[] = {
        {"crlf", "one\r\ntwo", 5, {"one", "two"}, false},
        {"lone cr", "one\rtwo", 5, {"one", "two"}, false},
        {"empty paragraph adds no line", "one\n\ntwo", 5, {"one", "two"}, false},
        {"but uses a line number", "one\n\ntwo", 2, {"one"}, true},
        {"no line allowed", "one", 0, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TokenInfo layout = m_support.tokenizeText(&m_dc, c.text, 300, c.maxLines);
        // Must stop the test on a mismatch, since the loop below indexes both lists with the same
        // counter.
        ASSERT_EQ(layout.lines.size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(lineText(layout, static_cast<int>(i)), c.lines[i]);
        }
        EXPECT_EQ(layout.truncated, c.truncated);
        // Holds for the case without any lines too: an empty layout still counts as a valid
        // result.
        EXPECT_TRUE(layout.isOk());
        // The layout keeps the width it was asked for, not that of its longest line. Right and
        // centred drawing depend on that.
        EXPECT_EQ(layout.width, 300);
    }
}

TEST_F(TextLayoutTest, OneLineLimitFitsTheEllipsisBesideTheWords)
{
    const int first = width("aaa ");
    const int second = width("bbb ");
    const int ellipsis = width(OMISSION_POINTS);
    const wxString text = "aaa bbb cccccc";

    // Room beside the ellipsis for "cc" of the third word.
    const int roomy = first + second + ellipsis + width("cc");
    // The width is exactly two words, the ellipsis and "cc", so a third "c" would no longer fit.
    TokenInfo layout = m_support.tokenizeText(&m_dc, text, roomy, 1);
    ASSERT_EQ(layout.lines.size(), 1U);
    EXPECT_TRUE(layout.truncated);
    EXPECT_EQ(lineText(layout, 0), "aaa bbb cc");

    // Both words fit but the ellipsis does not fit beside them: the second word is taken off
    // and as much of it as fits beside the ellipsis is put back.
    const int tight = first + second + ellipsis - 1;
    // One pixel less than both words and the ellipsis need, which forces the step back into the
    // second word.
    layout = m_support.tokenizeText(&m_dc, text, tight, 1);
    ASSERT_EQ(layout.lines.size(), 1U);
    EXPECT_TRUE(layout.truncated);
    const wxString line = lineText(layout, 0);
    ASSERT_TRUE(line.StartsWith("aaa "));
    const wxString kept = line.Mid(4);
    EXPECT_TRUE(wxString("bbb ").StartsWith(kept));
    EXPECT_LT(kept.length(), 4U);
    // Together with the next check this says that the kept part is the longest one possible: it
    // fits beside the ellipsis, and one character more would not.
    EXPECT_LE(first + width(kept) + ellipsis, tight);
    EXPECT_GT(first + width(wxString("bbb ").Left(kept.length() + 1)) + ellipsis, tight);

    // Drawn, the ellipsis follows the last token.
    const wxSize size =
        m_support.drawText(&m_dc, layout, true, wxPoint(0, 0), wxALIGN_LEFT, wxNullColour);
    // The stored line width leaves the ellipsis out, so drawing has to add it to the reported
    // size.
    EXPECT_EQ(size.x, layout.lines[0].width + ellipsis);
    EXPECT_EQ(size.y, layout.lineHeight);
}

TEST_F(TextLayoutTest, LongWordIsBrokenByCharacters)
{
    const wxString word = "abcdefghijklmnopqrstuvwxyz";
    const int maxWidth = width("abcdef");
    struct Case {
        const char* name;
        int maxLines;
        bool truncated;
    };
    const Case cases[] = {{"room enough", 20, false}, {"cut at the limit", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TokenInfo layout = m_support.tokenizeText(&m_dc, word, maxWidth, c.maxLines);
        EXPECT_EQ(layout.truncated, c.truncated);
        // How many characters fit on a line depends on the font, so the line count is only bounded
        // and not fixed.
        EXPECT_GE(layout.lines.size(), 2U);
        EXPECT_LE(static_cast<int>(layout.lines.size()), c.maxLines);
        wxString joined;
        for (size_t i = 0; i < layout.lines.size(); ++i) {
            joined += lineText(layout, static_cast<int>(i));
            EXPECT_LE(layout.lines[i].width, maxWidth);
        }
        if (c.truncated) {
            // What remains after a cut is an unbroken start of the word. The ellipsis is no token
            // and does not show up in the joined text.
            EXPECT_TRUE(word.StartsWith(joined));
            EXPECT_LT(joined.length(), word.length());
        } else {
            EXPECT_EQ(joined, word);
        }
    }
}

TEST_F(TextLayoutTest, AlignmentLeavesRoomForTheEllipsis)
{
    const int maxWidth = 200;
    const int ellipsis = width(OMISSION_POINTS);
    struct Case {
        const char* name;
        wxString text;
        wxAlignment alignment;
        bool truncated;
    };
    const Case cases[] = {
        {"right", "short", wxALIGN_RIGHT, false},
        {"right, cut", "one\ntwo", wxALIGN_RIGHT, true},
        {"left, cut", "one\ntwo", wxALIGN_LEFT, true},
        {"centred", "short", wxALIGN_CENTER_HORIZONTAL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TokenInfo layout = m_support.tokenizeText(&m_dc, c.text, maxWidth, 1);
        ASSERT_EQ(layout.truncated, c.truncated);
        const int lineWidth = layout.lines[0].width;
        // The ellipsis takes room only in the cut cases. "one\ntwo" is cut because the limit of
        // one line leaves no place for the second paragraph.
        const int used = lineWidth + (c.truncated ? ellipsis : 0);
        const wxSize size =
            m_support.drawText(&m_dc, layout, true, wxPoint(0, 0), c.alignment, wxNullColour);
        int expected = used;
        if (c.alignment == wxALIGN_RIGHT) {
            expected = maxWidth;
        } else if (c.alignment == wxALIGN_CENTER_HORIZONTAL) {
            // The returned x is the right end of the drawn text, not its width alone: a used width
            // of 40 in 200 starts at 80 and ends at 120.
            expected = (maxWidth - used) / 2 + used;
        }
        EXPECT_EQ(size.x, expected);
    }
}

TEST_F(TextLayoutTest, LaterLinesDropALeadingBlank)
{
    // "aaaa " fills the first line; the second blank starts the next one and is not drawn.
    const TokenInfo layout = m_support.tokenizeText(&m_dc, "aaaa  b", width("aaaa "), 3);
    ASSERT_EQ(layout.lines.size(), 2U);
    // The blank is still part of the line's tokens. It is left out at drawing time, which only the
    // pixel comparison below can show.
    EXPECT_EQ(lineText(layout, 1), " b");
    const int lineHeight = layout.lineHeight;
    m_support.drawText(&m_dc, layout, false, wxPoint(0, 0), wxALIGN_LEFT, wxNullColour);
    const int secondLineInk = leftmostInk(lineHeight, 2 * lineHeight);

    reset();
    m_dc.DrawText("b", 0, 0);
    // A "b" drawn alone at x 0 gives the reference: equal columns mean that the blank took no room
    // on the second line.
    EXPECT_EQ(secondLineInk, leftmostInk(0, lineHeight));

    // On the first line the blank is drawn.
    reset();
    m_support.drawText(&m_dc, false, " b", wxPoint(0, 0), 300, 1);
    // Here the blank pushes the letter right by at least its own width.
    EXPECT_GE(leftmostInk(0, lineHeight), secondLineInk + width(" "));
}

TEST_F(TextLayoutTest, EmphasisOnlyChangesTheColourAndTheDcColourIsKept)
{
    const TokenInfo layout = m_support.tokenizeText(&m_dc, "x <em>WWW</em> y", 300, 1);
    m_support.drawText(&m_dc, layout, false, wxPoint(0, 0), wxALIGN_LEFT, *wxRED);
    EXPECT_TRUE(hasRedInk());
    // The run was drawn in red, so the DC's own text colour must have been put back afterwards.
    EXPECT_EQ(m_dc.GetTextForeground(), *wxBLACK);

    reset();
    m_support.drawText(&m_dc, layout, false, wxPoint(0, 0), wxALIGN_LEFT, wxNullColour);
    // The layout is the one used above and still holds the emphasised run. Without a valid colour
    // that run is drawn like the rest.
    EXPECT_FALSE(hasRedInk());

    // Without a width the raw text is measured, marks included.
    const wxSize raw = m_support.drawText(&m_dc, true, "<em>a</em>", wxPoint(0, 0), 0, 1);
    EXPECT_EQ(raw.x, width("<em>a</em>"));
}
