// The kept text runs draw exactly what the graphics context's own text drawing draws.
#include "gui/editor/TextRunPainter.h"

#include "gui/utils/GuiUtils.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// All images made by paint() have this size, and the pixel loops below rely on it instead of
// asking the image.
constexpr int WIDTH = 360;
constexpr int HEIGHT = 60;

struct TextRun {
    const char* name;
    wxFont font;
    wxColour colour;
    wxString text;
};

/// The image of `draw` painting into a fresh white bitmap in the run's font and colour, at
/// `scale`.
wxImage paint(const TextRun& run, const std::function<void(wxDC&, const wxPoint&)>& draw,
              double scale = 1.0)
{
    wxBitmap bitmap(WIDTH, HEIGHT, 24);
    {
        // The block ends the device context before the bitmap is converted, as a bitmap still
        // selected into a context should not be read.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetUserScale(scale, scale);
        dc.SetFont(run.font);
        dc.SetTextForeground(run.colour);
        // The offset is in logical units, so at scale 2 the text starts at pixel (14, 22). Both
        // ways of drawing get the same point.
        draw(dc, wxPoint(7, 11));
        dc.SelectObject(wxNullBitmap);
    }
    return bitmap.ConvertToImage();
}

// Image data holds three bytes per pixel, red, green and blue. A pixel counts once however many of
// them differ: (0, 0, 0) against (9, 9, 0) adds 1.
int differingPixels(const wxImage& a, const wxImage& b)
{
    int count = 0;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    for (int i = 0; i < WIDTH * HEIGHT * 3; i += 3) {
        count += (p[i] != q[i] || p[i + 1] != q[i + 1] || p[i + 2] != q[i + 2]) ? 1 : 0;
    }
    return count;
}

// The background is white, so one byte other than 255 is enough. Pure red is found by its green
// byte.
bool hasInk(const wxImage& image)
{
    const unsigned char* p = image.GetData();
    for (int i = 0; i < WIDTH * HEIGHT * 3; ++i) {
        if (p[i] != 255) {
            return true;
        }
    }
    return false;
}

std::vector<TextRun> runs()
{
    // Bold(), Italic() and the like return new fonts, so `base` stays plain for the later entries.
    const wxFont base(wxFontInfo(14).Family(wxFONTFAMILY_SWISS));
    return {
        {"plain", base, *wxBLACK, "Interview, part one "},
        {"bold", base.Bold(), wxColour(200, 30, 40), "Speaker"},
        {"italic at another size", base.Italic().Scaled(1.4F), *wxBLUE, "quoted words"},
        {"underlined and struck", base.Underlined().Strikethrough(), *wxBLACK, "fixed"},
        {"accents and other scripts", base, *wxBLACK, wxString::FromUTF8("é ü ő ł 日本語")},
        {"half transparent", base, wxColour(0, 0, 0, 128), "faint"},
    };
}

}  // namespace

TEST(TextRunPainterTest, DrawsTheSamePixelsAsTheContextFirstAndFromTheKeptLayout)
{
    for (const TextRun& run : runs()) {
        SCOPED_TRACE(run.name);
        const wxImage expected =
            paint(run, [&](wxDC& dc, const wxPoint& at) { GuiUtils::drawText(dc, run.text, at); });
        // Two blank images would also be equal, so the expected one must show something first.
        ASSERT_TRUE(hasInk(expected));
        const wxImage first = paint(
            run, [&](wxDC& dc, const wxPoint& at) { TextRunPainter::draw(dc, run.text, at); });
        // The second drawing can use the layout kept by the first, and it must not differ by a
        // single pixel either.
        const wxImage again = paint(
            run, [&](wxDC& dc, const wxPoint& at) { TextRunPainter::draw(dc, run.text, at); });
        EXPECT_EQ(differingPixels(expected, first), 0);
        EXPECT_EQ(differingPixels(expected, again), 0);
    }
}

TEST(TextRunPainterTest, ARunKeptAtOneScaleIsLaidOutAgainForAnother)
{
    const TextRun run{"scaled", wxFont(wxFontInfo(13).Family(wxFONTFAMILY_SWISS)), *wxBLACK,
                      "Waffle iron"};
    // The return to 1.0 after 1.5 matters: a layout kept for the larger scale must not be used at
    // the smaller one.
    for (const double scale : {1.0, 1.5, 1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const wxImage expected = paint(
            run, [&](wxDC& dc, const wxPoint& at) { GuiUtils::drawText(dc, run.text, at); }, scale);
        const wxImage drawn = paint(
            run, [&](wxDC& dc, const wxPoint& at) { TextRunPainter::draw(dc, run.text, at); },
            scale);
        EXPECT_EQ(differingPixels(expected, drawn), 0);
    }
}

TEST(TextRunPainterTest, KeepsOneLayoutPerTextAndFont)
{
    const TextRun run{"plain", wxFont(wxFontInfo(11).Family(wxFONTFAMILY_SWISS)), *wxBLACK, "kept"};
    const TextRun bold{"bold", run.font.Bold(), *wxBLACK, "kept"};
    const TextRun coloured{"coloured", run.font, *wxRED, "kept"};
    auto drawIt = [](const TextRun& each) {
        paint(each, [&](wxDC& dc, const wxPoint& at) { TextRunPainter::draw(dc, each.text, at); });
    };
    // Drawn once before counting, so the run is certain to be known. Counts are compared only with
    // each other, because runs kept by earlier tests may still be there.
    drawIt(run);
    const int kept = TextRunPainter::keptRuns();
    drawIt(run);
    // The colour is the context's, not part of the layout.
    drawIt(coloured);
    EXPECT_EQ(TextRunPainter::keptRuns(), kept);
    // The same text in another font needs its own layout, so on GTK the count rises by exactly
    // one.
    drawIt(bold);
#ifdef __WXGTK__
    EXPECT_EQ(TextRunPainter::keptRuns(), kept + 1);
#endif
}

TEST(TextRunPainterTest, OpaqueBackgroundAndEmptyTextGoTheDcsWay)
{
    const TextRun run{"opaque", wxFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS)), *wxBLACK,
                      "solid"};
    auto opaque = [&](bool ownPainter) {
        return paint(run, [&](wxDC& dc, const wxPoint& at) {
            // Set inside the callback because paint() creates a new context for each image.
            dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
            dc.SetTextBackground(*wxGREEN);
            ownPainter ? TextRunPainter::draw(dc, run.text, at)
                       : GuiUtils::drawText(dc, run.text, at);
        });
    };
    const int kept = TextRunPainter::keptRuns();
    EXPECT_EQ(differingPixels(opaque(false), opaque(true)), 0);
    const wxImage empty =
        paint(run, [&](wxDC& dc, const wxPoint& at) { TextRunPainter::draw(dc, "", at); });
    EXPECT_FALSE(hasInk(empty));
    // Neither the text on a solid background nor the empty text may leave a run behind.
    EXPECT_EQ(TextRunPainter::keptRuns(), kept);
}
