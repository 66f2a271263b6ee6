/*
 * Lays out and draws buttons, images and bitmaps on a memory canvas, then compares scope
 * rectangles and single pixels. A button keeps separate scopes for its image and label but exposes
 * and draws only its event scope, so these cases look up the inner ones by id. Expected sizes are
 * built from measured label widths, which keeps them independent of the font. Image elements
 * either borrow their resource or own it, and the registry of live image resources shows which
 * happened. Drawing needs a layout first, since that is what sets the scopes' rectangles.
 */
#include "gui/painted/PaintedButton.h"
#include "gui/images/Q7ImageResource.h"
#include "gui/painted/PaintedBitmap.h"
#include "gui/painted/PaintedImage.h"
#include "gui/styles/Styles.h"

#include "MemoryCanvas.h"
#include "PaintedTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <algorithm>
#include <memory>

namespace {

constexpr ScopeId EVENT = 4711;

const wxRect& buttonScopeRect(const LayoutSupport& item, ScopeId id)
{
    // The scope must exist, because the lookup result is dereferenced directly. Concealed scopes
    // are found as well.
    return item.findScope(id)->getRect();
}

bool isLive(const Q7ImageResource* image)
{
    const auto& all = Q7ImageResource::getAllInstances();
    // Only addresses are compared, so the pointer may belong to an image that has already been
    // destroyed.
    return std::find(all.begin(), all.end(), image) != all.end();
}

}  // namespace

TEST(PaintedButtonTest, BoxHoldsImageLabelPaddingAndRoundedSides)
{
    MemoryCanvas canvas;
    Q7ImageResource image(redSquareSvg());
    struct Case {
        const char* name;
        bool withImage;
        const char* label;
        int alignment;
    };
    const Case cases[] = {
        {"image only, centred", true, "", wxALIGN_CENTER},
        {"image only, left", true, "", wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL},
        {"label only", false, "Add", wxALIGN_CENTER},
        {"image and label", true, "Add", wxALIGN_CENTER},
        {"neither", false, "", wxALIGN_CENTER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* styles = new Styles();
        // The right padding replaces the 3 set for all sides, so the padding adds 3 + 7 = 10
        // across and 3 + 3 = 6 down. The radius of 4 adds another 8 to the width only.
        styles->setPadding(3).setScaledPaddingRight(7).setScaledBorderRadius(4).setScaledSpace(5);
        styles->setContentAlignment(c.alignment);
        PaintedButton button(styles, EVENT, c.label, "tip");
        if (c.withImage) {
            button.setImage(&image, BaseSize<wxSize>(wxSize(10, 12)));
        }
        const LayoutResult result = canvas.layout(button);

        const wxRect& imageScope = buttonScopeRect(button, PaintedButton::SCOPE_IMAGE);
        const wxRect& labelScope = buttonScopeRect(button, PaintedButton::SCOPE_LABEL);
        const wxSize imageSize = c.withImage ? wxSize(10, 12) : wxSize(0, 0);
        // The space separates image from label, so it counts only when both are present.
        const int gap = c.withImage && *c.label != '\0' ? 5 : 0;
        EXPECT_EQ(imageScope.GetSize(), imageSize);
        EXPECT_EQ(labelScope.x, imageScope.x + imageSize.x + gap);
        const wxSize content(imageSize.x + gap + labelScope.width,
                             std::max(imageSize.y, labelScope.height));
        // Padding applies only around content that has a width. The image alone gives 10 + 10 + 8
        // = 28 by 12 + 6 = 18, while the button with neither image nor label keeps just the 8 of
        // its rounded sides.
        const wxSize padded = content.x > 0 ? content + wxSize(10, 6) : wxSize(0, 0);
        const wxSize box(padded.x + 8, padded.y);
        EXPECT_EQ(result.getOuterBoundaries().GetSize(), box);
        if (content.y > 0) {
            EXPECT_EQ(buttonScopeRect(button, EVENT), wxRect(wxPoint(0, 0), box));
        }
        if (*c.label != '\0') {
            EXPECT_GT(labelScope.width, 0);
        }
        if (c.withImage && c.alignment == wxALIGN_CENTER) {
            // The padding and the radius only widen the box; the content is centred in it.
            EXPECT_EQ(imageScope.x, (box.x - content.x) / 2);
        }
        if (c.alignment & wxALIGN_LEFT && c.withImage) {
            EXPECT_EQ(imageScope.x, 0);
        }
    }
}

TEST(PaintedButtonTest, LabelWrapsToTheRoomAndTheLineLimit)
{
    MemoryCanvas canvas;
    const wxString text = "one two three four five six seven eight nine ten";
    PaintedButton unlimited(new Styles(), EVENT, text, "");
    canvas.layout(unlimited);
    // Stored by value, as the unwrapped size is the yardstick for the other two buttons.
    const wxRect oneLine = buttonScopeRect(unlimited, PaintedButton::SCOPE_LABEL);

    PaintedButton narrow(new Styles(), EVENT, text, "");
    canvas.layout(narrow, Boundaries(0, 0, oneLine.width / 3, -1));
    const wxRect wrapped = buttonScopeRect(narrow, PaintedButton::SCOPE_LABEL);
    EXPECT_LE(wrapped.width, oneLine.width / 3);
    // Text limited to a third of its full width needs at least three lines.
    EXPECT_GE(wrapped.height, 3 * oneLine.height);

    PaintedButton limited(new Styles(), EVENT, text, "");
    limited.setMaxLines(2);
    canvas.layout(limited, Boundaries(0, 0, oneLine.width / 3, -1));
    // The same width would need three or more lines, so a height of exactly two shows that the
    // line limit cut the text.
    EXPECT_EQ(buttonScopeRect(limited, PaintedButton::SCOPE_LABEL).height, 2 * oneLine.height);
}

TEST(PaintedButtonTest, OnlyTheEventScopeIsExposedAndADropTarget)
{
    MemoryCanvas canvas;
    PaintedButton button(EVENT, "Add", "Adds", THEME_NONE);
    const LayoutResult result = canvas.layout(button);
    // The image and label scopes exist too, but they are concealed and therefore absent from the
    // result.
    ASSERT_EQ(result.getScopeCount(), 1u);
    EXPECT_EQ(result.getScopes()[0].getId(), EVENT);
    EXPECT_TRUE(button.findExposedScope(EVENT)->isDropCopyAllowed());
    EXPECT_TRUE(button.findExposedScope(EVENT)->isDropMoveAllowed());
    EXPECT_EQ(button.getEventScopeId(), EVENT);
    EXPECT_EQ(button.provideToolTip(EVENT, wxPoint(1, 1)).value_or(""), "Adds");
    EXPECT_TRUE(button.matchesExactType(pgfTypeBit(5)));
    EXPECT_TRUE(button.matchesType(PGFItemType::PAINTED));
}

TEST(PaintedButtonTest, LabelChangesShowOnlyAfterALayoutAndImagesMarkDirty)
{
    MemoryCanvas canvas;
    Q7ImageResource image(redSquareSvg());
    PaintedButton button(new Styles(), EVENT, "A", "");
    canvas.layout(button);
    const int before = buttonScopeRect(button, PaintedButton::SCOPE_LABEL).width;
    button.setLabel("A much longer label");
    // Setting a label does not request a layout, so a caller has to lay the button out again
    // before the new text affects its size. Setting an image does mark the button dirty.
    EXPECT_FALSE(button.isDirty());
    EXPECT_EQ(buttonScopeRect(button, PaintedButton::SCOPE_LABEL).width, before);
    button.setImage(&image, BaseSize<wxSize>(wxSize(8, 8)));
    EXPECT_TRUE(button.isDirty());
    canvas.layout(button);
    EXPECT_GT(buttonScopeRect(button, PaintedButton::SCOPE_LABEL).width, before);
}

TEST(PaintedButtonTest, CopyKeepsLookAndFindsItsOwnScopes)
{
    MemoryCanvas canvas;
    // Declared before the button and its copy, so it outlives both; they hold the same pointer to
    // it.
    Q7ImageResource image(redSquareSvg());
    PaintedButton button(new Styles(), EVENT, "Add", "tip");
    button.setImage(&image, BaseSize<wxSize>(wxSize(10, 10)));
    button.setStraightSides(wxLEFT);
    const LayoutResult original = canvas.layout(button);
    std::unique_ptr<PaintedButton> copy(button.clone());
    EXPECT_EQ(copy->getLabel(), "Add");
    EXPECT_EQ(copy->getImage(), &image);
    EXPECT_EQ(copy->getStraightSides(), wxLEFT);
    EXPECT_EQ(copy->getEventScopeId(), EVENT);
    const LayoutResult copied = canvas.layout(*copy);
    // Equal boundaries show that padding, image size and label were all carried over with the
    // styles.
    EXPECT_EQ(copied.getOuterBoundaries(), original.getOuterBoundaries());
    // The copy's scopes are its own: laying the copy out in less room leaves the original's.
    canvas.layout(*copy, Boundaries(0, 0, 200, 40));
    // If the copy still referred to the source's scopes, its second layout would have overwritten
    // this rectangle.
    EXPECT_EQ(buttonScopeRect(button, EVENT), original.getInnerBoundaries());
}

TEST(PaintedButtonTest, DrawsBackgroundImageAndLabelThroughTheEventScopeOnly)
{
    MemoryCanvas canvas;
    Q7ImageResource image(redSquareSvg());
    auto* styles = new Styles();
    styles->setPadding(4).setBackgroundColor(*wxBLUE).setBorderColor(*wxGREEN);
    styles->setForegroundColor(*wxWHITE);
    PaintedButton button(styles, EVENT, "", "");
    button.setImage(&image, BaseSize<wxSize>(wxSize(10, 10)));
    canvas.layout(button);
    // The 10x10 image plus a padding of 4 on each side makes 18.
    ASSERT_EQ(buttonScopeRect(button, EVENT), wxRect(0, 0, 18, 18));

    // None of these ids is the event scope, so the canvas has to stay white even in the middle,
    // where the image would appear.
    canvas.draw(button, PaintedButton::SCOPE_IMAGE, wxPoint(0, 0));
    canvas.draw(button, PaintedButton::SCOPE_LABEL, wxPoint(0, 0));
    canvas.draw(button, SCOPE_FULL, wxPoint(0, 0));
    wxImage drawn = canvas.image();
    EXPECT_EQ(MemoryCanvas::at(drawn, 9, 9), MemoryCanvas::rgb(*wxWHITE))
        << "only the event scope is painted";

    canvas.draw(button, EVENT, wxPoint(20, 10));
    // The earlier image is a snapshot, so the canvas must be converted again after drawing.
    drawn = canvas.image();
    // With the button at (20, 10), the first pixel belongs to the border, (22, 12) lies within the
    // padding, and (29, 19) is 9 pixels in, inside the image that covers 4 to 13.
    EXPECT_TRUE(MemoryCanvas::near(drawn, 20, 10, *wxGREEN)) << "border at radius 0";
    EXPECT_EQ(MemoryCanvas::at(drawn, 22, 12), MemoryCanvas::rgb(*wxBLUE)) << "background";
    EXPECT_EQ(MemoryCanvas::at(drawn, 29, 19), MemoryCanvas::rgb(*wxRED)) << "image";
}

TEST(PaintedButtonTest, StraightSidesSquareTheRoundedCorners)
{
    struct Case {
        const char* name;
        int sides;
        bool leftSquare;
        bool rightSquare;
    };
    // Sides are bit flags and can be combined. A straight side squares both of its corners, top
    // and bottom.
    const Case cases[] = {
        {"round", 0, false, false},
        {"left", wxLEFT, true, false},
        {"left and right", wxLEFT | wxRIGHT, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryCanvas canvas;
        auto* styles = new Styles();
        // The fixed size gives the button an area to paint although it has neither image nor
        // label.
        styles->setScaledSize(BaseSize<wxSize>(wxSize(40, 20))).setScaledBorderRadius(8);
        styles->setBackgroundColor(*wxBLUE).setBorderColor(*wxGREEN);
        PaintedButton button(styles, EVENT, "", "");
        button.setStraightSides(c.sides);
        canvas.layout(button);
        canvas.draw(button, EVENT, wxPoint(0, 0));
        const wxImage drawn = canvas.image();
        // A rounded corner leaves this outermost pixel unpainted, a square one fills it with the
        // background. The tolerance allows for smoothed edges.
        EXPECT_EQ(MemoryCanvas::near(drawn, 0, 0, *wxBLUE), c.leftSquare);
        EXPECT_EQ(MemoryCanvas::near(drawn, 0, 19, *wxBLUE), c.leftSquare);
        EXPECT_EQ(MemoryCanvas::near(drawn, 39, 0, *wxBLUE), c.rightSquare);
        EXPECT_EQ(MemoryCanvas::near(drawn, 39, 19, *wxBLUE), c.rightSquare);
        // The radius stays 8 even when both sides are straight, so the border is missing in that
        // row as well.
        EXPECT_FALSE(MemoryCanvas::contains(drawn, wxRect(0, 0, 40, 20), *wxGREEN))
            << "no border on a rounded button";
    }
}

TEST(PaintedImageTest, EventScopeDecidesWhichScopeDrawsTheImage)
{
    Q7ImageResource image(redSquareSvg());
    struct Case {
        const char* name;
        ScopeId eventScope;
        bool exposeFull;
        ScopeId drawn;
        bool expectImage;
    };
    // An exposed full scope takes over the drawing, and the event scope then draws nothing. The
    // event scope draws the image only while the full scope is not exposed.
    const Case cases[] = {
        {"no event scope, full scope", SCOPE_NONE, true, SCOPE_FULL, true},
        {"tool bar button, event scope", EVENT, false, EVENT, true},
        {"full scope exposed, event scope", EVENT, true, EVENT, false},
        {"full scope exposed, full scope", EVENT, true, SCOPE_FULL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryCanvas canvas;
        PaintedImage painted(&image, BaseSize<wxSize>(wxSize(10, 10)), "", c.eventScope);
        // The height of -1 is left open, so it comes from the image, while the width of 20
        // overrides the image's 10.
        painted.getStyles()->setScaledSize(BaseSize<wxSize>(wxSize(20, -1)));
        painted.setExposeFullScope(c.exposeFull);
        const LayoutResult result = canvas.layout(painted);
        EXPECT_EQ(result.getOuterBoundaries().GetSize(), wxSize(20, 10))
            << "the larger of the styles' size and the image's";
        // The scope is created only when an event id was passed to the constructor.
        EXPECT_EQ(painted.findScope(EVENT) != nullptr, c.eventScope != SCOPE_NONE);
        canvas.draw(painted, c.drawn, wxPoint(0, 0));
        // The image covers x 5 to 14 of the 20 wide box, so (10, 5) lies inside it. Comparing two
        // booleans lets one check serve both outcomes.
        EXPECT_EQ(MemoryCanvas::at(canvas.image(), 10, 5) == MemoryCanvas::rgb(*wxRED),
                  c.expectImage)
            << "the image is centred in its box";
    }
}

TEST(PaintedImageTest, OwnedResourcesAreDestroyedExactlyOnce)
{
    // Other code may have registered images already, so the count is compared with this starting
    // value rather than with zero.
    const std::size_t before = Q7ImageResource::getAllInstances().size();
    {
        auto* first = new Q7ImageResource(redSquareSvg());
        auto* second = new Q7ImageResource(redSquareSvg());
        PaintedImage owning(first, BaseSize<wxSize>(wxSize(10, 10)), "", SCOPE_NONE);
        // From here on the element destroys the image it holds, both when it is replaced and on
        // request.
        owning.setResourceOwnerShip(true);
        owning.setImage(second);
        EXPECT_FALSE(isLive(first)) << "the previous owned image";
        EXPECT_TRUE(isLive(second));
        owning.deleteImageResource();
        EXPECT_FALSE(isLive(second));
        // The pointer is cleared together with the image, so the element's destructor at the end
        // of the block finds nothing left to destroy.
        EXPECT_EQ(owning.getImage(), nullptr);
    }
    EXPECT_EQ(Q7ImageResource::getAllInstances().size(), before);

    Q7ImageResource kept(redSquareSvg());
    Q7ImageResource next(redSquareSvg());
    {
        PaintedImage borrowing(&kept, BaseSize<wxSize>(wxSize(10, 10)), "", SCOPE_NONE);
        // Without ownership, neither replacing the image nor destroying the element touches the
        // resources, which live on this function's stack.
        borrowing.setImage(&next);
    }
    EXPECT_TRUE(isLive(&kept)) << "a resource the element does not own is left alone";
    EXPECT_TRUE(isLive(&next));
}

TEST(PaintedBitmapTest, NormalWindowShowsTheNormalBitmapAtItsSize)
{
    // The two bitmaps differ in size, 3x2 against 6x4, so the measured size reveals which one was
    // chosen.
    static const char* const xpm[] = {"3 2 1 1", "r c #FF0000", "rrr", "rrr"};
    static const char* const xpmHigh[] = {"6 4 1 1", "r c #FF0000", "rrrrrr",
                                          "rrrrrr",  "rrrrrr",      "rrrrrr"};
    auto* frame = new wxFrame(nullptr, wxID_ANY, "host");
    MemoryCanvas canvas;
    PaintedBitmap bitmap(xpm, xpmHigh, frame);
    const LayoutResult result = canvas.layout(bitmap);
    // The expected size applies to a normal display only, hence the check of the window's scale
    // factor.
    if (frame->GetContentScaleFactor() <= 1.0) {
        EXPECT_EQ(result.getOuterBoundaries().GetSize(), wxSize(3, 2));
    }
    canvas.draw(bitmap, SCOPE_FULL, wxPoint(4, 4));
    const wxImage drawn = canvas.image();
    // Drawn at (4, 4), the 3x2 bitmap covers x 4 to 6 and y 4 to 5. The pixel (6, 5) is its last
    // one, and (7, 5) is already outside.
    EXPECT_EQ(MemoryCanvas::at(drawn, 6, 5), MemoryCanvas::rgb(*wxRED));
    EXPECT_EQ(MemoryCanvas::at(drawn, 7, 5), MemoryCanvas::rgb(*wxWHITE));
    frame->Destroy();

    // Without a window there is no scale factor to ask for, and the normal bitmap is used.
    PaintedBitmap windowless(xpm, xpmHigh, nullptr);
    EXPECT_EQ(canvas.layout(windowless).getOuterBoundaries().GetSize(), wxSize(3, 2));
}
