#include "gui/painted/PaintedLabel.h"
#include "gui/painted/PaintedHyperlink.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

#include "MemoryCanvas.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// The leftmost column with ink (not white) in the rows of `rect`; -1 without ink.
int leftmostInk(const wxImage& image, const wxRect& rect)
{
    for (int x = rect.x; x <= rect.GetRight(); ++x) {
        for (int y = rect.y; y <= rect.GetBottom(); ++y) {
            if (!MemoryCanvas::near(image, x, y, *wxWHITE, 40)) {
                return x;
            }
        }
    }
    return -1;
}

PaintedLabel* blackLabel(const wxString& text)
{
    auto* styles = new Styles();
    styles->setForegroundColor(*wxBLACK);
    return new PaintedLabel(styles, text, "");
}

}  // namespace

TEST(PaintedLabelTest, TextWrapsToTheRoomAndStopsAtTheLineLimit)
{
    MemoryCanvas canvas;
    std::unique_ptr<PaintedLabel> oneLine(blackLabel("word"));
    canvas.layout(*oneLine);
    const wxSize word = oneLine->getTextSize();
    ASSERT_GT(word.x, 0);

    wxString many;
    for (int i = 0; i < 60; ++i) {
        many += "word ";
    }
    struct Case {
        const char* name;
        int room;
        int maxLines;
        int expectedLines;
    };
    const Case cases[] = {
        {"three words a line", 4 * word.x, 20, 20},
        {"two lines allowed", 4 * word.x, 2, 2},
        {"unlimited room", -1, 20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<PaintedLabel> label(blackLabel(many));
        label->setMaxLines(c.maxLines);
        const LayoutResult result = canvas.layout(*label, Boundaries(0, 0, c.room, -1));
        EXPECT_EQ(label->getTextSize().y, c.expectedLines * word.y);
        EXPECT_EQ(result.getOuterBoundaries().GetSize(), label->getTextSize());
        if (c.room != -1) {
            EXPECT_LE(label->getTextSize().x, c.room);
        }
    }

    wxString endless;
    for (int i = 0; i < 2000; ++i) {
        endless += "word ";
    }
    std::unique_ptr<PaintedLabel> wide(blackLabel(endless));
    canvas.layout(*wide);
    EXPECT_LE(wide->getTextSize().x, 5000) << "an unlimited room wraps at 5000 pixels";
    EXPECT_GT(wide->getTextSize().y, word.y);
}

TEST(PaintedLabelTest, EmptyTextTakesTheLeastRoomAndDrawsItsBackground)
{
    MemoryCanvas canvas;
    auto* styles = new Styles();
    styles->setBackgroundColor(*wxBLUE).setPadding(3);
    PaintedLabel label(styles, "", "kept");
    const LayoutResult result =
        label.layout(1.0, ELEMENT_STYLE_NORMAL, canvas.dc(), Boundaries(0, 0, 100, 50),
                     Boundaries(0, 0, 10, 10), LayoutMode::Force);
    EXPECT_EQ(label.getTextSize(), wxSize(0, 0));
    EXPECT_EQ(result.getOuterBoundaries().GetSize(), wxSize(16, 16)) << "least size and padding";
    EXPECT_EQ(label.getSecondText(), "kept");
    canvas.drawAll(result);
    const wxImage drawn = canvas.image();
    EXPECT_EQ(MemoryCanvas::at(drawn, 0, 0), MemoryCanvas::rgb(*wxBLUE)) << "padding is painted";
    EXPECT_TRUE(MemoryCanvas::near(drawn, 15, 15, *wxBLUE)) << "the last pixel, smoothed";
    EXPECT_EQ(MemoryCanvas::at(drawn, 16, 16), MemoryCanvas::rgb(*wxWHITE));
}

TEST(PaintedLabelTest, ContentAlignmentPlacesTheTextInItsBox)
{
    struct Case {
        const char* name;
        int alignment;
        int extraWidth;
        int expectedShift;
    };
    // A box 40 pixels wider than the text.
    const Case cases[] = {
        {"left", wxALIGN_LEFT, 40, 0},
        {"centre", wxALIGN_CENTER, 40, 20},
        {"right", wxALIGN_RIGHT, 40, 39},
        {"right, text as wide as the box", wxALIGN_RIGHT, 0, 0},
    };
    int leftEdge = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryCanvas canvas;
        std::unique_ptr<PaintedLabel> label(blackLabel("H"));
        label->getStyles()->setContentAlignment(c.alignment);
        canvas.layout(*label);
        const wxSize text = label->getTextSize();
        const LayoutResult result =
            label->layout(1.0, ELEMENT_STYLE_NORMAL, canvas.dc(), Boundaries(0, 0, -1, -1),
                          Boundaries(0, 0, text.x + c.extraWidth, text.y), LayoutMode::Force);
        canvas.drawAll(result);
        const int ink = leftmostInk(canvas.image(), wxRect(0, 0, 200, text.y));
        ASSERT_GE(ink, 0);
        if (leftEdge < 0) {
            leftEdge = ink;
        }
        EXPECT_EQ(ink - leftEdge, c.expectedShift);
    }
}

TEST(PaintedLabelTest, EmphasisTakesItsOwnColourOnlyWhenItDiffers)
{
    struct Case {
        const char* name;
        bool setEmphasis;
        wxColour emphasis;
        bool expectRed;
    };
    const Case cases[] = {
        {"none set", false, wxColour(), false},
        {"red", true, *wxRED, true},
        {"same as the text", true, *wxBLACK, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryCanvas canvas;
        std::unique_ptr<PaintedLabel> label(blackLabel("HH <em>HHHH</em>"));
        if (c.setEmphasis) {
            label->getEmphasisStyles()->setForegroundColor(c.emphasis);
        }
        canvas.drawAll(canvas.layout(*label));
        const wxImage drawn = canvas.image();
        bool red = false;
        for (int x = 0; x < 200 && !red; ++x) {
            for (int y = 0; y < 30 && !red; ++y) {
                red = drawn.GetRed(x, y) > 200 && drawn.GetGreen(x, y) < 60;
            }
        }
        EXPECT_EQ(red, c.expectRed);
    }
}

TEST(PaintedLabelTest, CopiesShareTheEmphasisRecordUntilTheLastIsGone)
{
    MemoryCanvas canvas;
    auto* original = new PaintedLabel("HH <em>HH</em>", "second");
    EXPECT_EQ(original->getStyles()->getForegroundColor(), *wxWHITE) << "white without styles";
    std::unique_ptr<PaintedLabel> copy(original->clone());
    std::unique_ptr<PaintedLabel> copyOfCopy(copy->clone());
    EXPECT_EQ(copy->getEmphasisStyles(), original->getEmphasisStyles());
    EXPECT_EQ(copy->getSecondText(), "second");
    EXPECT_TRUE(copy->matchesExactType(pgfTypeBit(19)));
    delete original;
    copy.reset();
    // The record outlives the label that made it and the first copy.
    copyOfCopy->getEmphasisStyles()->setForegroundColor(*wxRED);
    copyOfCopy->setForegroundColour(*wxBLACK);
    canvas.drawAll(canvas.layout(*copyOfCopy));
    EXPECT_TRUE(MemoryCanvas::contains(canvas.image(), wxRect(0, 0, 200, 30), *wxRED));
}

TEST(PaintedLabelTest, HyperlinkLooksLikeALinkAndKeepsItsTarget)
{
    PaintedHyperlink link("Manual", "https://example.org/manual", "");
    EXPECT_EQ(link.getHyperlink(), "https://example.org/manual");
    EXPECT_EQ(link.getStyles()->getFont(), FONT_32);
    EXPECT_EQ(link.determineForegroundColor(SCOPE_FULL), Q7A_LOGO_CLR);
    link.setHovered(SCOPE_FULL);
    EXPECT_EQ(link.determineForegroundColor(SCOPE_FULL), *wxWHITE);
    MemoryCanvas canvas;
    canvas.layout(link);
    EXPECT_TRUE(link.provideCursor(SCOPE_FULL, wxPoint(0, 0)).has_value());
    EXPECT_TRUE(link.matchesType(pgfTypeBit(19)));
    EXPECT_TRUE(link.matchesExactType(pgfTypeBit(20)));
    std::unique_ptr<PaintedHyperlink> copy(link.clone());
    EXPECT_EQ(copy->getHyperlink(), link.getHyperlink());
    EXPECT_EQ(copy->getText(), "Manual");
}
