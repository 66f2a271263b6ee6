/*
 * Checks the size, the text and the drawing of Q7VerticalLabel, whose text runs upwards. Because
 * the text is turned, its measured length is the label's height, while the width is one fixed item
 * height that depends on the element style. Expected lengths are measured with the same named
 * fonts that the label uses, so they follow a change of style. Drawing is checked on captured
 * pictures by the extent of their dark pixels, and the division into lines directly through
 * linesFor().
 */
#include "gui/draw/Q7VerticalLabel.h"

#include "gui/LogCapture.h"
#include "gui/draw/WindowCapture.h"
#include "gui/fonts/Fonts.h"
#include "gui/scaling/ElementStyleAwarenessController.h"
#include "gui/styles/Colours.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <cstdlib>
#include <vector>

namespace {

/// Walks every registered component (the fonts first) through a change to `style`, as the
/// controller does.
void walkTo(ElementStyle style)
{
    // Each phase runs over all components before the next one starts, so no component is still in
    // an earlier phase when another moves on.
    const ElementStyleEvent event(style, PREFERENCE);
    auto* controller = ElementStyleAwarenessController::getInstance();
    controller->process([&event](ElementStyleAwareness* c) { c->updateElementStyle(event); });
    controller->process([&event](ElementStyleAwareness* c) { c->beforeElementStyleChange(event); });
    controller->process([&event](ElementStyleAwareness* c) { c->onElementStyleChange(event); });
    controller->process([&event](ElementStyleAwareness* c) { c->afterElementStyleChange(event); });
}

class Q7VerticalLabelTest : public ::testing::Test {
protected:
    Q7VerticalLabelTest()
    {
        // The log member is constructed before this body runs and is already in place when the
        // fonts report. The fonts must be set up before a label is created or measured.
        Fonts::initFonts();
        frame = new wxFrame(nullptr, wxID_ANY, "vertical label", wxPoint(0, 0));
        panel = new wxPanel(frame);
        panel->SetBackgroundColour(*wxWHITE);
    }
    ~Q7VerticalLabelTest() override
    {
        // The style is shared through the controller's single instance. Going back to normal keeps
        // one test from changing the sizes the next one sees.
        walkTo(ELEMENT_STYLE_NORMAL);
        frame->Destroy();
    }

    /// The width of `text` in the current size of the named font.
    int textLength(const wxString& text, FontName font) const
    {
        // Looks the font up at each call, so the same call gives a different length after a change
        // of style.
        wxClientDC dc(panel);
        dc.SetFont(*Fonts::getFont(font));
        return dc.GetTextExtent(text).x;
    }

    int textLineHeight(FontName font) const
    {
        wxClientDC dc(panel);
        dc.SetFont(*Fonts::getFont(font));
        return dc.GetTextExtent("Gg").y;
    }

    // The font registry reports its choice of faces; the toolkit would show that in a box.
    LogCapture log;
    wxFrame* frame;
    wxPanel* panel;
};

/// The rows and columns of a picture that hold text pixels (far darker than the white ground).
struct Ink {
    // -1 stands for no ink in all four fields, which any() reads from `top` alone since the four
    // are set together.
    int top = -1;
    int bottom = -1;
    int left = -1;
    int right = -1;

    explicit Ink(const wxImage& image)
    {
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                // Compares the sum of the channels with 384, an average of 128, so the faint edges
                // of smoothed letters are left out.
                if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 128) {
                    // Rows are visited from the top, so the first hit sets `top` and the latest
                    // sets `bottom`. Columns start again in every row, hence the minimum and
                    // maximum for the sides.
                    top = top < 0 ? y : top;
                    bottom = y;
                    left = left < 0 ? x : std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
    }
    bool any() const { return top >= 0; }
};

}  // namespace

TEST_F(Q7VerticalLabelTest, BestSizeIsOneItemHeightWideAndAsHighAsTheTextIsLong)
{
    auto* label = new Q7VerticalLabel(panel, "Interviews");
    EXPECT_EQ(label->GetLabel(), "Interviews");
    EXPECT_EQ(label->GetBackgroundStyle(), wxBG_STYLE_PAINT);
    EXPECT_EQ(label->GetName(), "panel");
    // A label whose font was not set measures as FONT_31.
    EXPECT_EQ(label->GetBestSize(), wxSize(44, textLength("Interviews", FONT_31)));

    label->setLabel("Interviews and field notes");
    EXPECT_EQ(label->GetLabel(), "Interviews and field notes");
    // The height follows the new text at once, and the width stays at 44.
    EXPECT_EQ(label->GetBestSize(), wxSize(44, textLength("Interviews and field notes", FONT_31)));
}

TEST_F(Q7VerticalLabelTest, BestSizeFollowsTheElementStyle)
{
    // Carries one text for the normal style and a shorter one for the extra-small style. The label
    // switches between them by itself.
    auto* label = new Q7VerticalLabel(panel, BaseSize<wxString>("Documents").xsmall("Docs"));
    label->setFont(FONT_33);  // 16 pt, 13 pt in the extra-small style
    EXPECT_EQ(label->getText(), "Documents");
    // Measured before the style changes and kept, so the last check can show that the label
    // returns to exactly its first size.
    const int normalLength = textLength("Documents", FONT_33);
    EXPECT_EQ(label->GetBestSize(), wxSize(44, normalLength));

    walkTo(ELEMENT_STYLE_EXTRA_SMALL);
    EXPECT_EQ(label->getText(), "Docs");
    EXPECT_EQ(label->GetLabel(), "Docs");
    // Text, font and item height all change together: the width drops from 44 to 32, and the
    // length is that of "Docs" in the smaller font.
    EXPECT_EQ(label->GetBestSize(), wxSize(32, textLength("Docs", FONT_33)));

    walkTo(ELEMENT_STYLE_NORMAL);
    EXPECT_EQ(label->GetBestSize(), wxSize(44, normalLength));
}

TEST_F(Q7VerticalLabelTest, TextRunsUpFromTheBottomEdgeCentredInTwoLinesWhereLongAndIsCutAtTheTop)
{
    struct Case {
        const char* name;
        wxString text;
        FontName font;
        bool reachesTop;
        bool twoLines;
    };
    // The flags choose the checks below: ink up to row 0 for a cut text, ink below row 0 for two
    // lines, and ink in the lower half alone for a short text.
    const Case cases[] = {
        {"a short text stays at the bottom", "Abc", FONT_31, false, false},
        {"a long word is cut at the top", wxString('M', 40), FONT_31, true, false},
        {"a long title stands whole in two lines", "Percentage in selected codes", FONT_10, false,
         true},
    };
    constexpr int height = 160;
    // The panel is the frame's only child and fills its client area, so it gets just the size that
    // each label is given.
    frame->SetClientSize(44, height);
    frame->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* label = new Q7VerticalLabel(panel, c.text);
        label->setFont(c.font);
        label->SetSize(0, 0, 44, height);
        const wxImage picture = WindowCapture::captureWhenSettled(label, 10000);
        ASSERT_TRUE(picture.IsOk());
        ASSERT_EQ(picture.GetSize(), wxSize(44, height));
        const Ink ink(picture);
        // Without ink the extents would all be -1 and the comparisons below would mean nothing.
        ASSERT_TRUE(ink.any());
        // The first letter sits on the bottom edge (a small margin for the font's descent).
        EXPECT_GE(ink.bottom, height - 12);
        if (c.reachesTop) {
            // Ink in the topmost row shows that the text runs on to the edge and is cut there, not
            // ended early.
            EXPECT_EQ(ink.top, 0);
        } else if (c.twoLines) {
            EXPECT_GT(ink.top, 0) << "not cut";
        } else {
            EXPECT_GT(ink.top, height / 2);
        }
        // Centred across the width: the glyphs' line height is centred, the ink within it.
        EXPECT_LE(std::abs((ink.left + ink.right) / 2 - 22), 6);
        // The turned text's line height lies across the picture. Ink no wider than that is one
        // line, and wider ink means two.
        const int lineHeight = textLineHeight(c.font);
        if (c.twoLines) {
            EXPECT_GT(ink.right - ink.left, lineHeight) << "two lines side by side";
        } else {
            EXPECT_LE(ink.right - ink.left, lineHeight);
        }
        // Every label covers the same area, so the old one goes before the next is captured.
        label->Destroy();
    }
}

TEST_F(Q7VerticalLabelTest, ALongTitleBreaksBetweenWordsIntoTwoLinesThatFit)
{
    wxClientDC dc(panel);
    dc.SetFont(*Fonts::getFont(FONT_10));
    const auto length = [&dc](const wxString& text) { return dc.GetTextExtent(text).x; };
    const wxString title = "Percentage in selected codes";
    struct Case {
        const char* name;
        wxString text;
        int room;
        std::size_t lines;
    };
    // Room equal to the text's length still counts as fitting, and one pixel less forces a break.
    // Any break of the title leaves at least "codes" on the second line, so a room one pixel
    // shorter than that word rules them all out and the title stays whole.
    const Case cases[] = {
        {"fits whole", title, length(title), 1},
        {"two lines where it is a little too long", title, length(title) - 1, 2},
        {"two lines in about half its length", title, length("Percentage in selected"), 2},
        {"no break fits: one line, cut", title, length("codes") - 1, 1},
        {"one word is never broken", "Intersections", length("Inter"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<wxString> lines = Q7VerticalLabel::linesFor(dc, c.text, c.room);
        ASSERT_EQ(lines.size(), c.lines);
        if (lines.size() == 2) {
            // The blank at the break belongs to neither line, so joining them with one gives the
            // title back.
            EXPECT_EQ(lines[0] + " " + lines[1], c.text);
            EXPECT_LE(length(lines[0]), c.room);
            EXPECT_LE(length(lines[1]), c.room);
        } else {
            // A text that does not fit is returned whole. Cutting it is left to the drawing.
            EXPECT_EQ(lines[0], c.text);
        }
    }
    // Of the breaks that fit, the one that leaves the longer line shortest.
    const std::vector<wxString> even = Q7VerticalLabel::linesFor(dc, title, length(title) - 1);
    // Breaking after "Percentage" leaves "in selected codes" for the second line. The chosen break
    // may be this one or a more even one, but its longer line must not exceed the longer of these
    // two.
    EXPECT_LE(std::max(length(even[0]), length(even[1])),
              std::max(length("Percentage"), length("in selected codes")));
}
