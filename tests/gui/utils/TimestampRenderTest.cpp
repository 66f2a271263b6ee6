/*
 * Renders a timestamp into an off-screen bitmap and checks the result by counting pixels of an
 * exact colour. Each render() clears the bitmap to white first, so a count reflects the latest
 * call only, and it also stores the text extent that the tests compare sizes and areas with. Call
 * render() before reading expectedSize.
 */
#include "utils/timestamp/Timestamp.h"

#include "gui/styles/Colours.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

namespace {

class TimestampRenderTest : public ::testing::Test {
protected:
    TimestampRenderTest() : bitmap(200, 60, 24) { stamp.setFormat("#HH:MM:SS#"); }

    /// The number of pixels of `colour`.
    int count(const wxColour& colour) const
    {
        const wxImage image = bitmap.ConvertToImage();
        int n = 0;
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                n += wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) ==
                     colour;
            }
        }
        return n;
    }

    void render(bool measureOnly, bool highlight)
    {
        // The bitmap is selected into this local dc, whose destruction at the end of the function
        // releases it for the conversion in count().
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetTextForeground(*wxBLACK);
        stamp.render(&dc, measureOnly, font, wxPoint(10, 10), highlight);
        // Measured after stamp.render, so the extent depends on the font that call leaves set on
        // dc.
        expectedSize = dc.GetTextExtent(stamp.getRenderString());
    }

    wxBitmap bitmap;
    // In milliseconds: 3600000 + 120000 + 3000 + 400, which the format shows as 01:02:03, dropping
    // the 400.
    Timestamp stamp{3723400};
    wxFont font{wxFontInfo(12).Family(wxFONTFAMILY_SWISS)};
    wxSize expectedSize;
};

}  // namespace

TEST_F(TimestampRenderTest, MeasuringDrawsNothingAndKeepsTheSize)
{
    EXPECT_EQ(stamp.getRenderString(), "#01:02:03#");
    render(true, false);
    EXPECT_EQ(stamp.getSize(), expectedSize);
    EXPECT_EQ(count(*wxWHITE), 200 * 60);
}

TEST_F(TimestampRenderTest, HighlightPutsTheTextOnAnOrangeBox)
{
    render(true, true);
    // Measuring with highlight: the box alone, of the text's size (corners may be smoothed).
    const int area = expectedSize.x * expectedSize.y;
    EXPECT_LE(count(Q7_ORANGE), area);
    EXPECT_GE(count(Q7_ORANGE), area - 8);

    render(false, true);
    const int orange = count(Q7_ORANGE);
    EXPECT_GT(orange, 0);
    EXPECT_LT(orange, area - 8);  // the text covers part of it

    render(false, false);
    EXPECT_EQ(count(Q7_ORANGE), 0);
    EXPECT_LT(count(*wxWHITE), 200 * 60);
}
