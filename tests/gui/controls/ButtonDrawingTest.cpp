/*
 * Checks what a Q7Button paints by drawing it into a bitmap in memory and reading single pixels
 * back, so the frame never has to be shown. A test sets the button's styles, passes the button to
 * `render` and looks at the image with `at` for an exact colour at a point or with `shows` for a
 * colour anywhere. Parent, fill and border have strongly different colours on a white ground, so a
 * pixel tells which part of the button painted it.
 */
#include "gui/controls/Q7Button.h"
#include "gui/draw/DrawingSupportContext.h"
#include "gui/images/ImageResources.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"

#include "ControlsTestSupport.h"

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/panel.h>

namespace {

// These three colours and white differ from one another by 255 in at least one channel, far more
// than the tolerance of 40 in `shows`, so they cannot be confused.
const wxColour PARENT(0, 0, 255);
const wxColour FILL(0, 255, 0);
const wxColour BORDER(255, 0, 0);

/// Buttons on a blue panel, drawn into a white bitmap of their size.
class ButtonDrawingTest : public ::testing::Test {
protected:
    ButtonDrawingTest()
    {
        controlstest::logToStderr();
        frame = new wxFrame(nullptr, wxID_ANY, "drawing", wxDefaultPosition, {400, 300});
        panel = new wxPanel(frame);
        panel->SetBackgroundColour(PARENT);
    }
    // Destroying the frame also takes the panel and the buttons created on it, so the tests delete
    // nothing.
    ~ButtonDrawingTest() override { frame->Destroy(); }

    static wxImage render(Q7Button& button, const wxSize& size)
    {
        button.SetSize(size);
        // A bitmap needs at least one pixel each way. A button of {0, 20} is drawn on a 1 x 20
        // bitmap, whose white pixel proves that nothing was painted.
        wxBitmap bitmap(wxSize(std::max(size.x, 1), std::max(size.y, 1)));
        {
            // The inner block ends the life of the DC before the conversion, so the bitmap is no
            // longer selected into it when its pixels are read.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            DrawingSupportContext context;
            context.dc = &dc;
            button.setDrawingContext(&context);
            button.draw();
            // The context lives on the stack of this block, so the button must let go of the
            // pointer before the block ends.
            button.setDrawingContext(nullptr);
        }
        return bitmap.ConvertToImage();
    }

    static wxColour at(const wxImage& image, int x, int y)
    {
        return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    }

    /// Whether any pixel of the image has the colour (with a small tolerance).
    static bool shows(const wxImage& image, const wxColour& colour)
    {
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                // Smoothed text edges blend with the ground. For pure red, (220, 30, 30) still
                // counts, being 35, 30 and 30 away, while (210, 30, 30) is 45 off in red and does
                // not.
                if (std::abs(image.GetRed(x, y) - colour.Red()) < 40 &&
                    std::abs(image.GetGreen(x, y) - colour.Green()) < 40 &&
                    std::abs(image.GetBlue(x, y) - colour.Blue()) < 40) {
                    return true;
                }
            }
        }
        return false;
    }

    wxFrame* frame;
    wxPanel* panel;
};

TEST_F(ButtonDrawingTest, BackgroundBorderAndCorners)
{
    auto* colour = Q7Button::createColorButton(panel, wxID_ANY, THEME_NONE);
    colour->getStyles()->setBackgroundColor(FILL).setBorderColor(BORDER);

    const wxImage square = render(*colour, {40, 20});
    EXPECT_EQ(at(square, 20, 10), FILL);
    EXPECT_EQ(at(square, 0, 10), BORDER);  // radius below 1: the border is drawn

    colour->getStyles()->setScaledBorderRadius(BaseSize<int>(6));
    const wxImage rounded = render(*colour, {40, 20});
    EXPECT_EQ(at(rounded, 0, 0), PARENT);  // the corner shows the parent
    EXPECT_EQ(at(rounded, 20, 10), FILL);
    EXPECT_FALSE(shows(rounded, BORDER));  // no border with a radius

    // Zero width or height paints nothing.
    const wxImage empty = render(*colour, {0, 20});
    EXPECT_EQ(at(empty, 0, 0), *wxWHITE);

    // An image button draws its border around the whole button after the image.
    auto* image = Q7Button::createImageButton(panel, wxID_ANY, ImageResources::CLOSE_DARK,
                                              BUTTON_DEFAULT_IMAGE_SIZE);
    image->getStyles()->setBorderColor(BORDER);
    const wxImage framed = render(*image, {30, 30});
    EXPECT_EQ(at(framed, 0, 15), BORDER);
    EXPECT_EQ(at(framed, 15, 0), BORDER);
}

TEST_F(ButtonDrawingTest, EmphasisColourAndAlignmentRules)
{
    auto* label = Q7Button::createLabelButton(panel, "Plain <em>marked</em>", THEME_NONE);
    label->getStyles()->setBackgroundColor(*wxWHITE).setForegroundColor(*wxBLACK);
    EXPECT_FALSE(shows(render(*label, label->GetBestSize()), BORDER));
    // Ground and text are white and black, so red can only come from the emphasised word. The
    // render before this line is the control.
    label->getEmphasisStyles()->setForegroundColor(BORDER);
    EXPECT_TRUE(shows(render(*label, label->GetBestSize()), BORDER));

    // Label right of the image needs vertical centring; without it only the background shows.
    auto* both = Q7Button::createImageLabelButton(
        panel, wxID_ANY, "Text", THEME_NONE, ImageResources::CLOSE_DARK, BUTTON_DEFAULT_IMAGE_SIZE);
    both->getStyles()->setBackgroundColor(FILL).setForegroundColor(*wxBLACK);
    const wxSize size = both->GetBestSize() + wxSize(10, 10);
    both->getStyles()->setContentAlignment(wxALIGN_CENTER);
    EXPECT_TRUE(shows(render(*both, size), *wxBLACK));
    // wxALIGN_CENTER combines both directions, and this value drops the vertical half. Nothing
    // else changes between the two renders.
    both->getStyles()->setContentAlignment(wxALIGN_CENTER_HORIZONTAL);
    const wxImage bare = render(*both, size);
    EXPECT_FALSE(shows(bare, *wxBLACK));
    EXPECT_EQ(at(bare, size.x / 2, size.y / 2), FILL);
}

}  // namespace
