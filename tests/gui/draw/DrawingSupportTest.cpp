/*
 * Checks the drawing helpers by painting on a small white bitmap and reading single pixels back.
 * The fixture ties the bitmap, a memory DC and a drawing context to the object under test; a test
 * draws, calls image() and compares dark and light points. The remaining tests need no bitmap:
 * they check the values given without a context, the half-pixel translation and the point and size
 * helpers.
 */
#include "gui/draw/DrawingSupport.h"
#include "gui/draw/wxDrawingSupport.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <memory>

namespace {

/// A drawing object over a memory DC on a white 40 x 40 bitmap.
class DrawingPrimitivesTest : public ::testing::Test {
protected:
    DrawingPrimitivesTest() : m_bitmap(40, 40, 24)
    {
        // The bitmap must be selected before Clear, which would otherwise have nothing to paint
        // white.
        m_dc.SelectObject(m_bitmap);
        m_dc.SetBackground(*wxWHITE_BRUSH);
        m_dc.Clear();
        m_context.dc = &m_dc;
        m_support.setDrawingContext(&m_context);
    }

    wxImage image()
    {
        // The bitmap is taken out of the DC while it is read, then selected again so that a test
        // can go on drawing.
        m_dc.SelectObject(wxNullBitmap);
        wxImage result = m_bitmap.ConvertToImage();
        m_dc.SelectObject(m_bitmap);
        return result;
    }

    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
    DrawingSupportContext m_context;
    DrawingSupport m_support;
};

/// Dark enough to be ink; line ends may be slightly smoothed.
bool isBlack(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128 && image.GetBlue(x, y) < 128;
}

}  // namespace

TEST_F(DrawingPrimitivesTest, BorderDrawsOnlyTheNamedSides)
{
    // The rectangle covers columns 10 to 14 and rows 20 to 27, so x 15 and y 28 are the first
    // points outside. (12, 20) is on the top edge, which was not asked for.
    m_support.drawBorder(wxRect(10, 20, 5, 8), *wxBLACK, wxLEFT | wxRIGHT);
    const wxImage drawn = image();
    struct Case {
        int x;
        int y;
        bool black;
    };
    const Case cases[] = {
        {10, 20, true},  {10, 27, true},  {14, 20, true},  {14, 27, true},  {12, 20, false},
        {12, 24, false}, {10, 28, false}, {10, 19, false}, {15, 24, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(isBlack(drawn, c.x, c.y), c.black);
    }
}

TEST_F(DrawingPrimitivesTest, InvalidColourOrNoSideDrawsNothing)
{
    m_support.drawBorder(wxRect(0, 0, 40, 40), wxNullColour, wxALL);
    m_support.drawBorder(wxRect(0, 0, 40, 40), *wxBLACK, 0);
    const wxImage drawn = image();
    EXPECT_FALSE(isBlack(drawn, 0, 0));
    EXPECT_FALSE(isBlack(drawn, 39, 39));
}

TEST_F(DrawingPrimitivesTest, RectangleFillsAndLineUsesItsWidth)
{
    m_support.drawRectangle(wxRect(2, 2, 4, 4), *wxBLACK);
    // A width of 3 centred on y 30 covers rows 29 to 31.
    m_support.drawLine(wxPoint(0, 30), wxPoint(39, 30), *wxBLACK, 3);
    const wxImage drawn = image();
    EXPECT_TRUE(isBlack(drawn, 2, 2));
    EXPECT_TRUE(isBlack(drawn, 5, 5));
    EXPECT_FALSE(isBlack(drawn, 6, 6));
    EXPECT_TRUE(isBlack(drawn, 20, 29));
    EXPECT_TRUE(isBlack(drawn, 20, 31));
    EXPECT_FALSE(isBlack(drawn, 20, 33));
}

TEST(DrawingSupportContextTest, GettersHaveSafeValuesWithoutAContext)
{
    DrawingSupport support;
    EXPECT_EQ(support.getDc(), nullptr);
    EXPECT_EQ(support.getGc(), nullptr);
    EXPECT_DOUBLE_EQ(support.getRetinaScale(), 1.0);
    EXPECT_FALSE(support.hasDpiScale());
    // Without a context both calls must simply do nothing.
    support.disableRetinaTranslation();
    support.resetTransformMatrix();

    DrawingSupportContext context;
    context.dpiScale = 2.0;
    support.setDrawingContext(&context);
    EXPECT_TRUE(support.hasDpiScale());
    support.disableRetinaTranslation();
    EXPECT_DOUBLE_EQ(context.translation, 0.0);
    support.enableRetinaTranslation();
    EXPECT_DOUBLE_EQ(context.translation, 0.5);
}

TEST(DrawingSupportHelpersTest, PointsTruncateAndSizesSwap)
{
    // Truncation goes towards zero: -2.9 becomes -2, where rounding down would give -3.
    EXPECT_EQ(toWxPoint(wxPoint2DDouble(2.9, -2.9)), wxPoint(2, -2));
    wxAffineMatrix2D matrix;
    matrix.Translate(10, 5);
    EXPECT_EQ(transformPoint(matrix, wxPoint(1, 2)), wxPoint(11, 7));
    EXPECT_EQ(invertSize(wxSize(3, 7)), wxSize(7, 3));
    // Only width and height change places; the position stays.
    EXPECT_EQ(invertSize(wxRect(1, 2, 3, 7)), wxRect(1, 2, 7, 3));
}

// A left border of width 3 at x 10 covers columns 9 to 11 on the DC, but only column 10 on the
// graphics context. Columns 9 and 11 therefore tell the two apart.
TEST_F(DrawingPrimitivesTest, GraphicsContextBorderIsOnePixelWideWhateverTheWidth)
{
    struct Case {
        const char* name;
        bool graphicsMode;
        bool besideTheLine;
    };
    const Case cases[] = {{"DC: a 3 pixel pen", false, true},
                          {"graphics context: 1 pixel", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one bitmap, so the line of the previous case has to be wiped.
        m_dc.Clear();
        std::unique_ptr<wxGraphicsContext> gc;
        if (c.graphicsMode) {
            gc.reset(wxGraphicsContext::Create(m_dc));
            // As the paint cycle does: the context's translation is the only half-pixel shift.
            gc->DisableOffset();
            m_context.gc = gc.get();
            m_context.retina = true;
        }
        m_support.drawBorder(wxRect(10, 5, 20, 30), *wxBLACK, wxLEFT, 3);
        // The graphics context is destroyed before image() takes the bitmap out of the DC, so that
        // its drawing is finished. The plain pointer in m_context is cleared next, as it would
        // otherwise dangle.
        gc.reset();
        m_context.gc = nullptr;
        m_context.retina = false;
        const wxImage drawn = image();
        EXPECT_TRUE(isBlack(drawn, 10, 20));
        EXPECT_EQ(isBlack(drawn, 9, 20), c.besideTheLine);
        EXPECT_EQ(isBlack(drawn, 11, 20), c.besideTheLine);
    }
}
