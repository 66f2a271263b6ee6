/*
 * Checks the base element Painted and its scaled variants: tool tips, cursors, quarter turns,
 * dirty marks, hosted windows, state colours, padding and drawing. Where scopes matter, elements
 * are laid out first, mostly through layoutNull; the PaintedDrawingTest tests then draw them onto
 * the fixture's 60 x 60 white bitmap and read the pixels from image(). State tests set styles and
 * flags on an element and ask the determine methods which colour or opacity wins. Small subclasses
 * override useDraw or markDirty to make the base class's work visible.
 */
#include "gui/painted/Painted.h"
#include "gui/draw/DrawingSupport.h"
#include "gui/images/ImageResources.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/painted/ScaledPainted.h"
#include "gui/styles/Styles.h"

#include "MemoryCanvas.h"
#include "PaintedTestSupport.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

namespace {

// Counts the markDirty calls that reach the sizer and still passes them to PaintedSizer, so
// marking works as usual.
class CountingSizer : public PaintedSizer {
public:
    int marks = 0;
    void markDirty() override
    {
        ++marks;
        PaintedSizer::markDirty();
    }
};

LayoutResult layoutNull(LayoutSupport& item)
{
    // Scale 1.0 makes sizes equal to pixels: an element of 10 x 10 covers 10 x 10 of the bitmap.
    return item.layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, LayoutMode::Force);
}

/// A drawing context over a memory DC on a white bitmap.
class PaintedDrawingTest : public ::testing::Test, protected MemoryCanvas {
protected:
    // MemoryCanvas is a base class and so is built before m_canvas, which refers to its drawing
    // context.
    PaintedDrawingTest() : MemoryCanvas(wxSize(60, 60)), m_canvas(drawing()) {}

    /// Red with at most a trace of smoothing.
    static bool reddish(const wxImage& image, int x, int y)
    {
        return image.GetRed(x, y) > 240 && image.GetGreen(x, y) < 16 && image.GetBlue(x, y) < 16;
    }

    DrawingSupport& m_canvas;
};

}  // namespace

TEST(PaintedTest, ToolTipRecordExistsOnlyWhileATextIsSet)
{
    Painted painted;
    painted.setToolTip("");
    EXPECT_EQ(painted.getToolTip(), "");
    painted.setToolTip("Delete");
    layoutNull(painted);
    EXPECT_EQ(painted.provideToolTip(SCOPE_FULL, wxPoint(1, 1)).value_or("none"), "Delete");
    painted.setToolTip("");
    EXPECT_EQ(painted.getToolTip(), "");
    EXPECT_FALSE(painted.provideToolTip(SCOPE_FULL, wxPoint(1, 1)));
}

TEST(PaintedTest, ToolTipFollowsTheStateOfTheElement)
{
    struct Case {
        const char* name;
        bool enabled;
        bool visible;
        bool displayed;
        const char* disabledTip;
        const char* expected;
    };
    // A null expectation means that no tip may come. A disabled element does not fall back to its
    // normal tip; it gives its disabled tip or nothing.
    const Case cases[] = {
        {"enabled", true, true, true, "", "tip"},
        {"disabled without own tip", false, true, true, "", nullptr},
        {"disabled with own tip", false, true, true, "off", "off"},
        {"invisible", true, false, true, "", nullptr},
        {"hidden", true, true, false, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Painted painted;
        layoutNull(painted);
        painted.setToolTip("tip");
        painted.setDisabledToolTip(c.disabledTip);
        painted.setEnabled(c.enabled);
        painted.setVisible(c.visible);
        painted.setDisplay(c.displayed);
        const auto tip = painted.provideToolTip(SCOPE_FULL, wxPoint(0, 0));
        if (c.expected == nullptr) {
            EXPECT_FALSE(tip);
        } else {
            EXPECT_EQ(tip.value_or(""), c.expected);
        }
    }
    // Enabled and visible, but asked for a scope it has not exposed: the tip is not given for just
    // any id.
    Painted unexposed;
    unexposed.setToolTip("tip");
    layoutNull(unexposed);
    EXPECT_FALSE(unexposed.provideToolTip(5001, wxPoint(0, 0)));
}

TEST(PaintedTest, StylesCursorWinsForEveryScope)
{
    Painted painted;
    layoutNull(painted);
    EXPECT_FALSE(painted.provideCursor(SCOPE_FULL, wxPoint(0, 0)));
    painted.getStyles()->setCursor(wxCursor(wxCURSOR_HAND));
    EXPECT_TRUE(painted.provideCursor(SCOPE_FULL, wxPoint(0, 0)));
    EXPECT_TRUE(painted.provideCursor(4711, wxPoint(0, 0)));
}

TEST(PaintedTest, QuarterTurnTransformsPositionsAndLayout)
{
    Painted painted;
    InnerScope scope(1);
    scope.setRect(wxRect(0, 0, 30, 10));
    EXPECT_EQ(painted.transformRelPos(scope, wxPoint(5, 7)), wxPoint(5, 7));
    painted.getStyles()->setRotate(-90);
    // With a width of 30, a point (x, y) becomes (y, 30 - 1 - x), so (5, 7) gives (7, 24).
    EXPECT_EQ(painted.transformRelPos(scope, wxPoint(5, 7)), wxPoint(7, 24));

    SizedPainted turned(wxSize(30, 10));
    turned.getStyles()->setRotate(-90);
    // Turned, the content of 30 x 10 wants 10 x 30. The room is 20 high, so 30 is cut to 20, while
    // the width of 10 fits within 100.
    const LayoutResult result =
        turned.layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, Boundaries(0, 0, 100, 20),
                      Boundaries::NULL_BOUNDARIES, LayoutMode::Force);
    EXPECT_EQ(result.getOuterBoundaries().GetSize(), wxSize(10, 20))
        << "the 20 high room limits the content's width";
    ASSERT_EQ(result.getScopeCount(), 1u);
    EXPECT_EQ(result.getScopes()[0].getRect(), wxRect(0, 0, 10, 20));
}

TEST(PaintedTest, MarkDirtyWalksUpOncePerChange)
{
    CountingSizer sizer;
    auto* painted = new SizedPainted(wxSize(5, 5));
    sizer.addPainted(painted);
    sizer.layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, LayoutMode::Force);
    // Both are laid out so that they start clean, and the count is reset after that because adding
    // and laying out may have marked too. The first markDirty reaches the sizer; the second stops
    // at the element, which is already dirty.
    layoutNull(*painted);
    sizer.marks = 0;
    painted->markDirty();
    painted->markDirty();
    EXPECT_EQ(sizer.marks, 1);
    deleteDisposed(&sizer);
}

TEST(PaintedTest, SettersReportChangesOnly)
{
    Painted painted;
    EXPECT_TRUE(painted.setSelected(true));
    EXPECT_FALSE(painted.setSelected(true));
    EXPECT_TRUE(painted.setVisible(false));
    EXPECT_FALSE(painted.setVisible(false));
    EXPECT_TRUE(painted.setEnabled(false));
    EXPECT_FALSE(painted.setEnabled(false));
    painted.setHovered(3);
    painted.addHover(4);
    EXPECT_TRUE(painted.isHovered(3));
    EXPECT_TRUE(painted.isHovered(4));
    painted.unsetHoveredScope();
    EXPECT_FALSE(painted.isHovered(3));
}

TEST(PaintedTest, HostedWindowIsPlacedOnlyWhenItMoves)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "host");
    auto* child = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(10, 10));
    Painted painted(child);
    EXPECT_TRUE(painted.hasWindow());
    painted.setWindowRect(wxRect(5, 6, 30, 20));
    EXPECT_EQ(child->GetRect(), wxRect(5, 6, 30, 20));
    std::unique_ptr<Painted> copy(painted.clone());
    // The clone does not take the window over; otherwise two elements would place the same one.
    EXPECT_FALSE(copy->hasWindow());
    // Destroy deletes a child window at once, while a frame goes later from the event loop. The
    // element has to notice that its window is gone, and the last call must do nothing with it.
    child->Destroy();
    frame->Destroy();
    EXPECT_FALSE(painted.hasWindow());
    painted.setWindowRect(wxRect(0, 0, 1, 1));
}

TEST(PaintedTest, StateColoursTakeTheFirstSetRule)
{
    Painted painted;
    Styles& styles = *painted.getStyles();
    styles.setBackgroundColor(*wxWHITE).setBackgroundColorSelected(*wxBLUE);
    styles.setBackgroundColorDisabled(*wxLIGHT_GREY);
    // Both states have a background colour of their own; disabled comes before selected, so grey
    // wins over blue.
    painted.setSelected(true);
    painted.setEnabled(false);
    EXPECT_EQ(painted.determineBackgroundColor(SCOPE_FULL), *wxLIGHT_GREY);

    styles.setForegroundColorDisabledAndSelected(*wxRED);
    EXPECT_EQ(painted.determineForegroundColor(SCOPE_FULL), *wxRED);
    EXPECT_EQ(painted.determineForegroundColor(&styles, SCOPE_FULL, true, false, true, true),
              wxColour())
        << "an unset state colour falls through to the unset normal one";

    Painted dragged;
    dragged.getStyles()->setBackgroundColorHovered(*wxGREEN);
    // Dragged and hovered at once: the hover colour serves until a dragging colour is set, which
    // then takes precedence.
    dragged.setActiveDragElement(true);
    dragged.setHovered(SCOPE_FULL);
    EXPECT_EQ(dragged.determineBackgroundColor(SCOPE_FULL), *wxGREEN);
    dragged.getStyles()->setBackgroundColorDragging(*wxCYAN);
    EXPECT_EQ(dragged.determineBackgroundColor(SCOPE_FULL), *wxCYAN);

    Painted focused;
    // An opacity of 0 for the focused state counts as not set, so the normal 40 applies until 80
    // is given.
    focused.getStyles()->setOpacity(40).setOpacityFocused(0);
    focused.setFocused(true);
    EXPECT_EQ(focused.determineOpacity(SCOPE_FULL), 40);
    focused.getStyles()->setOpacityFocused(80);
    EXPECT_EQ(focused.determineOpacity(SCOPE_FULL), 80);
    focused.getStyles()->setBorderColor(*wxBLACK).setBorderColorFocused(*wxRED);
    EXPECT_EQ(focused.determineBorderColor(SCOPE_FULL), *wxRED);
}

TEST(PaintedTest, ADisabledElementUnderThePointerNeverLooksHovered)
{
    struct Case {
        const char* name;
        bool disabledColours;
        wxColour background;
        wxColour foreground;
    };
    const Case cases[] = {
        {"with colours of its own for the disabled state", true, *wxLIGHT_GREY, *wxRED},
        {"without them: its normal colours", false, *wxWHITE, *wxBLACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Painted painted;
        Styles& styles = *painted.getStyles();
        styles.setBackgroundColor(*wxWHITE).setBackgroundColorHovered(*wxGREEN);
        styles.setForegroundColor(*wxBLACK).setForegroundColorHovered(*wxBLUE);
        styles.setBorderColor(*wxBLACK).setBorderColorHovered(*wxCYAN);
        if (c.disabledColours) {
            styles.setBackgroundColorDisabled(*wxLIGHT_GREY).setForegroundColorDisabled(*wxRED);
        }
        painted.setHovered(SCOPE_FULL);
        // Shows that the hover is in effect, so the next results are due to setEnabled alone; the
        // test does not clear the hovered scope in between.
        EXPECT_EQ(painted.determineBackgroundColor(SCOPE_FULL), *wxGREEN) << "enabled: hovered";
        painted.setEnabled(false);
        EXPECT_EQ(painted.determineBackgroundColor(SCOPE_FULL), c.background);
        EXPECT_EQ(painted.determineForegroundColor(SCOPE_FULL), c.foreground);
        EXPECT_EQ(painted.determineBorderColor(SCOPE_FULL), *wxBLACK);
    }
}

TEST(PaintedTest, PaddingRectKeepsAnEmptyWidth)
{
    Painted painted;
    painted.getStyles()->setPadding(3);
    // The padding adds 3 on each side: x and y go from 10 to 7 and the height from 4 to 10. A
    // width of 0 stays 0 and does not become 6.
    EXPECT_EQ(painted.fromPaddingRect(wxRect(10, 10, 0, 4)), wxRect(7, 7, 0, 10));
    EXPECT_EQ(painted.toPaddingRect(wxRect(7, 7, 10, 10)), wxRect(10, 10, 4, 4));
}

TEST_F(PaintedDrawingTest, BackgroundAndBorderAreDrawnAtTheScopeOrigin)
{
    SizedPainted framed(wxSize(10, 10));
    framed.getStyles()->setBackgroundColor(*wxBLUE).setBorderColor(*wxRED);
    layoutNull(framed);
    // Covers columns 20 to 29 and rows 30 to 39, so (29, 39) is the last frame pixel and (30, 35)
    // lies just outside. The rounded element ends at row 19 and does not touch it.
    framed.draw(&m_canvas, wxPoint(20, 30), SCOPE_FULL);

    SizedPainted rounded(wxSize(20, 20));
    rounded.getStyles()->setBackgroundColor(*wxBLUE).setBorderColor(*wxRED);
    rounded.getStyles()->setScaledBorderRadius(4);
    layoutNull(rounded);
    rounded.draw(&m_canvas, wxPoint(0, 0), SCOPE_FULL);
    const wxImage drawn = image();

    EXPECT_TRUE(reddish(drawn, 20, 30)) << "frame";
    EXPECT_TRUE(reddish(drawn, 29, 39));
    EXPECT_EQ(at(drawn, 25, 35), rgb(*wxBLUE)) << "background";
    EXPECT_EQ(at(drawn, 30, 35), rgb(*wxWHITE));
    EXPECT_EQ(at(drawn, 10, 10), rgb(*wxBLUE)) << "rounded background";
    EXPECT_EQ(at(drawn, 10, 0), rgb(*wxBLUE)) << "no frame on a rounded element";
    EXPECT_EQ(at(drawn, 0, 0), rgb(*wxWHITE)) << "rounded corner";
}

TEST_F(PaintedDrawingTest, QuarterTurnedContentFillsTheTurnedScope)
{
    /// Marks the content's first three columns, which turned become the scope's bottom rows.
    class Marker : public SizedPainted {
    public:
        using SizedPainted::SizedPainted;

    protected:
        // The drawing is done in unturned content coordinates. Of 20 content columns, column x
        // ends up in row 19 - x of the turned scope, so columns 0 to 2 fill rows 19 to 17.
        void useDraw(const InnerScope& scope) override
        {
            drawRectangle(wxRect(0, 0, 3, scope.getRect().height), *wxRED);
        }
    };
    Marker marker(wxSize(20, 10));
    marker.getStyles()->setRotate(-90);
    const LayoutResult result = layoutNull(marker);
    ASSERT_EQ(result.getScopes()[0].getRect().GetSize(), wxSize(10, 20));
    marker.draw(&m_canvas, wxPoint(5, 5), SCOPE_FULL);
    const wxImage drawn = image();
    // The scope covers columns 5..14 and rows 5..24; the mark rows 22..24 of it.
    EXPECT_TRUE(reddish(drawn, 6, 23)) << at(drawn, 6, 23);
    EXPECT_TRUE(reddish(drawn, 13, 23)) << at(drawn, 13, 23);
    EXPECT_EQ(at(drawn, 10, 20), rgb(*wxWHITE));
    EXPECT_EQ(at(drawn, 10, 26), rgb(*wxWHITE));
    EXPECT_EQ(at(drawn, 16, 23), rgb(*wxWHITE));
}

TEST_F(PaintedDrawingTest, ImageIsCentredInTheScope)
{
    /// Draws the dark close icon 16 x 16 into a 25 x 25 scope at (10, 10).
    class Icon : public SizedPainted {
    public:
        using SizedPainted::SizedPainted;

    protected:
        void useDraw(const InnerScope& scope) override
        {
            InnerScope placed = scope;
            placed.setRect(wxRect(10, 10, 25, 25));
            // In whole pixels (25 - 16) / 2 = 4, so the image has to lie between 14 and 29 in both
            // directions.
            drawImage(placed, ImageResources::CLOSE_DARK, wxSize(16, 16));
        }
    };
    Icon icon(wxSize(40, 40));
    layoutNull(icon);
    icon.draw(&m_canvas, wxPoint(0, 0), SCOPE_FULL);
    const wxImage drawn = image();
    wxRect inked;
    for (int y = 0; y < drawn.GetHeight(); ++y) {
        for (int x = 0; x < drawn.GetWidth(); ++x) {
            if (at(drawn, x, y) != rgb(*wxWHITE)) {
                // Union with an empty rectangle gives the other one, so the box starts at the
                // first inked pixel and not at (0, 0).
                inked.Union(wxRect(x, y, 1, 1));
            }
        }
    }
    ASSERT_FALSE(inked.IsEmpty());
    EXPECT_TRUE(wxRect(14, 14, 16, 16).Contains(inked))
        << inked.x << "," << inked.y << " " << inked.width << "x" << inked.height;
}

TEST_F(PaintedDrawingTest, InvisibleElementAndUnexposedScopeDrawNothing)
{
    SizedPainted painted(wxSize(10, 10));
    painted.getStyles()->setBackgroundColor(*wxBLUE);
    layoutNull(painted);
    painted.draw(&m_canvas, wxPoint(0, 0), 5001);
    painted.setVisible(false);
    painted.draw(&m_canvas, wxPoint(0, 0), SCOPE_FULL);
    // One look is enough for both draws, as either would have turned this pixel blue.
    EXPECT_EQ(at(image(), 5, 5), rgb(*wxWHITE));
}

TEST(PaintedTest, ScaledValuesFollowTheElementsScale)
{
    IntScaledPainted painted;
    int* cell = painted.addScalableSize(BaseSize<int>(10));
    painted.layout(2.0, ELEMENT_STYLE_NORMAL, nullptr, LayoutMode::Force);
    // The pointer leads to a value that the layout rescales in place: 10 * 2.0 = 20.
    EXPECT_EQ(*cell, 20);
    EXPECT_EQ(painted.getScaleFactor(), 2.0);
    std::unique_ptr<IntScaledPainted> copy(painted.clone());
    EXPECT_EQ(copy->getScaleFactor(), 2.0);
    WxSizeScaledPainted sized;
    wxSize* size = sized.addScalableSize(BaseSize<wxSize>(wxSize(3, 4)));
    // Scaling works without a layout and multiplies both parts: (3, 4) gives (6, 8).
    sized.scale(2.0, ELEMENT_STYLE_NORMAL);
    EXPECT_EQ(*size, wxSize(6, 8));
}
