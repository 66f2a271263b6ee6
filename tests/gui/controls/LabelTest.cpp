/*
 * Checks how two label controls measure, wrap, colour and report their text, without user input.
 * The LabelTest fixture supplies a frame that is never shown, and its helpers give each test a
 * yardstick: glyphHeight turns an expected line count into pixels, and drawsRed reduces a drawn
 * label to one yes or no. Most size checks call renderLabel with true for the size it returns,
 * while drawsRed passes false and looks at the pixels. Hover is tested by handing built mouse
 * events straight to the label. Q7Label has a test of its own at the end.
 */
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7Label.h"

#include "ControlsTestSupport.h"

#include "gui/fonts/Fonts.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/sizer.h>

namespace {

class LabelTest : public ::testing::Test {
protected:
    LabelTest()
    {
        controlstest::logToStderr();
        // The frame owns the labels made with new and deletes them with itself. Labels on the
        // stack are gone earlier, at the end of their scope, and take themselves off the frame
        // then.
        frame = new wxFrame(nullptr, wxID_ANY, "labels", wxDefaultPosition, {400, 300});
    }
    ~LabelTest() override { frame->Destroy(); }

    /// The height of "Gg" in the label font, which the label counts its lines in.
    static int glyphHeight()
    {
        wxBitmap bitmap(wxSize(10, 10));
        wxMemoryDC dc(bitmap);
        // The font must be selected before GetTextExtent, which measures in the context's current
        // font.
        dc.SetFont(*Fonts::getFont(FONT_31));
        return dc.GetTextExtent("Gg").y;
    }

    /// Whether the label, drawn on a white bitmap, shows pixels of a strong red.
    static bool drawsRed(Q7ExtendedLabel& label, const wxSize& size)
    {
        wxBitmap bitmap(size);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        label.renderLabel(dc, false, size);
        // The bitmap has to leave the context before it is converted, because a bitmap still
        // selected into a memory context must not be read.
        dc.SelectObject(wxNullBitmap);
        const wxImage image = bitmap.ConvertToImage();
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                // White (255, 255, 255) fails on green and blue, black fails on red, and pure red
                // (255, 0, 0) passes. The margins leave room for blended glyph edges, and one such
                // pixel is enough.
                if (image.GetRed(x, y) > 180 && image.GetGreen(x, y) < 90 &&
                    image.GetBlue(x, y) < 90) {
                    return true;
                }
            }
        }
        return false;
    }

    wxFrame* frame;
    wxBitmap canvas{wxSize(10, 10)};
};

TEST_F(LabelTest, EmphasisIsDrawnInTheEmphasisColourUnlessItEqualsTheTextColour)
{
    auto* label = new Q7ExtendedLabel(frame, "plain <em>WWWW</em> plain");
    label->setTextColor(*wxBLACK);
    label->getEmphasisStyles()->setForegroundColor(*wxRED);
    EXPECT_TRUE(drawsRed(*label, {300, 40}));

    // The same words without the tags: the emphasis colour is still red, so a red pixel here would
    // mean that it leaks into plain text.
    label->setLabel("plain WWWW plain");
    EXPECT_FALSE(drawsRed(*label, {300, 40}));

    // Emphasis in the text colour: the runs look like the rest.
    label->setLabel("plain <em>WWWW</em> plain");
    label->setTextColor(*wxRED);
    label->getEmphasisStyles()->setForegroundColor(*wxRED);
    EXPECT_TRUE(drawsRed(*label, {300, 40}));
    label->setTextColor(*wxBLACK);
    label->getEmphasisStyles()->setForegroundColor(*wxBLACK);
    EXPECT_FALSE(drawsRed(*label, {300, 40}));
}

TEST_F(LabelTest, LineLimitsAndMinimalLines)
{
    const int line = glyphHeight();
    const wxString text = "one two three four five six seven eight nine ten eleven twelve";
    // The tiny canvas serves only for measuring. As a member of the fixture it outlives every
    // context that selects it.
    wxMemoryDC dc(canvas);

    struct Case {
        const char* name;
        bool multiline;
        int maxLines;
        int minLines;
        const char* text;
        // An expectedLines of -1 marks a case whose exact count depends on the font. It is checked
        // only as taller than two lines.
        int expectedLines;
    };
    const Case cases[] = {
        {"a single-line label ignores its line limit", false, 5, 0, text, 1},
        {"a multi-line label wraps up to its limit", true, 2, 0, text, 2},
        {"a generous limit shows every line", true, 20, 0, text, -1},
        {"minimal lines raise a one-line text", true, 20, 3, "one", 3},
        {"negative minimal lines count as none", true, 20, -2, "one", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Q7ExtendedLabel label(frame, c.text);
        label.setMultiline(c.multiline);
        label.setMaxLines(c.maxLines);
        label.setMinLines(c.minLines);
        // The case with -2 needs this: the setter accepts a negative number, but the getter must
        // not hand it back.
        EXPECT_GE(label.getMinLines(), 0);
        // The width of 90 forces the twelve words to wrap, and the height of -1 leaves the height
        // open. With minimal lines of 3, the text "one" must come back as 3 * line high.
        const wxSize size = label.renderLabel(dc, true, {90, -1});
        if (c.expectedLines > 0) {
            EXPECT_EQ(size.y, c.expectedLines * line);
        } else {
            EXPECT_GT(size.y, 2 * line);
        }
        EXPECT_LE(size.x, 90);
    }

    // A cut single line ends in the ellipsis.
    Q7ExtendedLabel single(frame, text);
    dc.SetFont(*Fonts::getFont(FONT_31));
    // The last argument allows one line. The twelve words do not fit into 90 pixels, so the layout
    // has to report that it cut the text.
    const auto layout = single.tokenizeText(&dc, text, 90, 1);
    EXPECT_TRUE(layout.truncated);
}

TEST_F(LabelTest, ABoxHeightCentresASingleLineAndPadsAMultiLineOne)
{
    const int line = glyphHeight();
    const int box = line + 20;
    wxMemoryDC dc(canvas);

    Q7ExtendedLabel single(frame, "short");
    single.setHeightBase(BaseSize<int>(box));
    EXPECT_EQ(single.renderLabel(dc, true, {200, -1}).y, box);
    EXPECT_EQ(single.GetBestSize().y, box);

    Q7ExtendedLabel multi(frame, "short");
    multi.setMultiline(true);
    multi.setHeightBase(BaseSize<int>(box));
    // The spare height is 20, so the padding is 10 above and 10 below and the sum equals the box
    // again. The halving is written out because an odd spare height would lose one pixel to
    // integer division.
    EXPECT_EQ(multi.renderLabel(dc, true, {200, -1}).y, line + 2 * ((box - line) / 2));
}

TEST_F(LabelTest, AMultiLineLabelTakesTheHeightOfTheWidthItsSizerGives)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* label = new Q7ExtendedLabel(frame, "one two three four five six seven eight nine ten");
    label->setMultiline(true);
    label->setExpandedBySizer(true);
    sizer->Add(label, 0, wxEXPAND);
    frame->SetSizer(sizer);
    const int line = glyphHeight();
    // Layout is called directly, so the label's height is settled on return without waiting for a
    // size event. The frame's 900 pixels of height leave the narrow text room to grow.
    const auto layoutAt = [&](int width) {
        frame->SetClientSize(width, 900);
        frame->Layout();
        return label->GetMinSize().y;
    };

    const int narrow = layoutAt(80);
    EXPECT_GT(narrow, 2 * line);
    // The minimal height alone is not enough: the sizer must also have given the label that height
    // in the same layout.
    EXPECT_EQ(label->GetSize().y, narrow);
    EXPECT_EQ(layoutAt(1000), line);
    EXPECT_EQ(label->GetSize().y, line);
    // 20 pixels or less: no new layout.
    EXPECT_EQ(layoutAt(15), line);

    // A new text lays out again at the same width.
    EXPECT_EQ(layoutAt(80), narrow);
    label->setLabel("one", true);
    EXPECT_EQ(layoutAt(80), line);
}

TEST_F(LabelTest, BestSizeFollowsTheTextUnlessDefined)
{
    auto* label = new Q7ExtendedLabel(frame, "one");
    const wxSize one = label->GetBestSize();
    label->setLabel("one two three");
    const wxSize three = label->GetBestSize();
    EXPECT_GT(three.x, one.x);
    EXPECT_EQ(three.y, one.y);

    label->setMultiline(true);
    // From here on the best size is fixed for a width of 40, and the three words need more than
    // one line in it.
    label->defineBestSize(40);
    const wxSize defined = label->GetBestSize();
    EXPECT_GT(defined.y, one.y);
    EXPECT_LE(defined.x, 40);
    // The defined size must survive a text that would otherwise change it, unlike the earlier
    // change from one word to three.
    label->setLabel("a much longer text that would be wider");
    EXPECT_EQ(label->GetBestSize(), defined);
}

TEST_F(LabelTest, TransparencyIsSwitchedOnOnce)
{
    auto* label = new Q7ExtendedLabel(frame, "x");
    label->enableTransparency();
    EXPECT_EQ(label->GetWindowStyleFlag(), wxTRANSPARENT_WINDOW);
    // Clearing the style by hand makes a repeated switch visible: a second call that set the style
    // again would bring the flag back. The label's own transparent state must stay on all the
    // same.
    label->SetWindowStyleFlag(0);
    label->enableTransparency();
    EXPECT_EQ(label->GetWindowStyleFlag(), 0);
    EXPECT_TRUE(label->isTransparent());
}

TEST_F(LabelTest, HoverHandsTheToolTipToThePanelAndBack)
{
    auto* panel = new wxPanel(frame);
    panel->SetToolTip("panel tip");
    auto* label = new Q7ExtendedLabel(panel, "x");
    label->SetToolTip("label tip");
    label->getStyles()->setForegroundColorHovered(*wxRED);
    // HandleWindowEvent runs the handlers before it returns, so the checks can follow at once, and
    // neither a shown window nor a real pointer is needed.
    const auto send = [label](wxEventType type) {
        wxMouseEvent event(type);
        event.SetEventObject(label);
        label->HandleWindowEvent(event);
    };

    send(wxEVT_ENTER_WINDOW);
    EXPECT_EQ(panel->GetToolTipText(), "label tip");
    EXPECT_EQ(label->getTextColour(), *wxRED);
    send(wxEVT_LEAVE_WINDOW);
    EXPECT_EQ(panel->GetToolTipText(), "panel tip");
    // No normal foreground colour was set, so leaving must fall back to LABEL_CLR and not keep the
    // hover red.
    EXPECT_EQ(label->getTextColour(), LABEL_CLR);

    // A panel without a tooltip of its own loses the borrowed one.
    panel->UnsetToolTip();
    send(wxEVT_ENTER_WINDOW);
    send(wxEVT_LEAVE_WINDOW);
    EXPECT_TRUE(panel->GetToolTipText().empty());

    label->Enable(false);
    // The colour is set after the label was disabled, and getTextColour must still pick it up.
    label->getStyles()->setForegroundColorDisabled(*wxBLUE);
    EXPECT_EQ(label->getTextColour(), *wxBLUE);
}

TEST_F(LabelTest, NativeLabelWrapsToTheGivenWidthOrStaysOnOneLine)
{
    const wxString text = "one two three four five six seven eight nine ten eleven twelve";
    auto* wrapping = new Q7Label(frame, text, false);
    auto* single = new Q7Label(frame, text, true);
    single->setLabel(text, 120);
    wrapping->setLabel(text, 120);
    // The height of the label that stays on one line is the measure for the wrapping one.
    const int oneLine = single->GetSize().y;

    EXPECT_EQ(single->GetSize().x, 120);
    // The maximum size is pinned to the given width as well, so a sizer cannot stretch the label
    // past 120 pixels.
    EXPECT_EQ(single->GetMaxSize(), wxSize(120, oneLine));
    EXPECT_LE(wrapping->GetSize().x, 120);
    EXPECT_GT(wrapping->GetSize().y, oneLine);
    // Wrapping may change what is displayed, but the full text must come back as it was passed in,
    // without added line breaks.
    EXPECT_EQ(wrapping->getFullText(), text);

    // A short text takes its own, smaller width.
    wrapping->setLabel("one", 120);
    EXPECT_LT(wrapping->GetSize().x, 120);
    EXPECT_EQ(wrapping->GetSize().y, oneLine);
}

}  // namespace
