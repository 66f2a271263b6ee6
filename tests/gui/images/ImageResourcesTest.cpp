/*
 * Rasters the program's icons from their SVG text and checks sizes, visible pixels and colours.
 * The first test walks the whole table that ImageResources::all() gives, so a new icon is covered
 * once it is listed there; the other two look closely at single icons. Expected sizes come from
 * the nominal size of the SVG and the request, where -1 leaves a side to the aspect ratio.
 */
#include "gui/images/ImageResources.h"

#include "gui/LogCapture.h"
#include "gui/images/Q7ImageUtils.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <cmath>
#include <set>

namespace {

// A bitmap without an alpha channel counts as not visible, since the rasters are expected to carry
// one; a single pixel above zero is enough.
bool hasVisiblePixels(const wxBitmap& bitmap)
{
    const wxImage image = bitmap.ConvertToImage();
    if (!image.HasAlpha()) {
        return false;
    }
    const unsigned char* alpha = image.GetAlpha();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i) {
        if (alpha[i] > 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(ImageResourcesTest, EveryIconRastersAtItsSizes)
{
    LogCapture log;
    const auto& images = ImageResources::all();
    // Adding or removing an icon changes this count and the one of distinct images below.
    EXPECT_EQ(images.size(), 77U);
    std::set<Q7ImageResource*> distinct;
    for (const auto& [name, image] : images) {
        SCOPED_TRACE(name);
        ASSERT_NE(image, nullptr);
        // Two names that point to the same image would leave the set smaller than the table.
        distinct.insert(image);
        const wxRealPoint nominal = Q7ImageUtils::getSvgSize(image->getSvg());
        ASSERT_GT(nominal.x, 0);
        ASSERT_GT(nominal.y, 0);
        const float aspect = static_cast<float>(nominal.x) / static_cast<float>(nominal.y);
        const wxSize requests[] = {wxSize(-1, 18), wxSize(-1, 48), wxSize(32, -1)};
        for (const wxSize& request : requests) {
            const wxBitmap bitmap = image->getBitmapWithAlpha(request, 100);
            ASSERT_TRUE(bitmap.IsOk());
            const wxSize expected = Q7ImageUtils::calculateRenderSize(nominal, request);
            EXPECT_EQ(bitmap.GetSize(), expected);
            // Works the width out again without calculateRenderSize: a ratio of 26 : 28 at height
            // 18 gives 16.7, rounded up to 17.
            if (request.x == -1) {
                EXPECT_EQ(bitmap.GetWidth(),
                          static_cast<int>(std::ceil(aspect * static_cast<float>(request.y))));
            }
            EXPECT_TRUE(hasVisiblePixels(bitmap));
        }
        const wxBitmap opaque = image->getBitmapWithoutAlpha(wxSize(24, 24), 100, *wxLIGHT_GREY);
        EXPECT_TRUE(opaque.IsOk());
    }
    EXPECT_EQ(distinct.size(), 77U);
    EXPECT_TRUE(log.errors().empty());
}

TEST(ImageResourcesTest, AspectRatiosOfTheMediaIcons)
{
    EXPECT_EQ(ImageResources::PLAY_WHITE->getBitmapWithAlpha(wxSize(-1, 18), 100).GetWidth(), 18);
    EXPECT_EQ(ImageResources::PAUSE_WHITE->getBitmapWithAlpha(wxSize(-1, 18), 100).GetWidth(), 12);
    // Without size attributes the viewBox gives the ratio 26 : 28.
    for (Q7ImageResource* image : {ImageResources::DOWNLOAD_PINK, ImageResources::IMPORT_DARK}) {
        EXPECT_EQ(image->getBitmapWithAlpha(wxSize(-1, 28), 100).GetWidth(), 26);
    }
    const wxRealPoint settings = Q7ImageUtils::getSvgSize(ImageResources::SETTINGS->getSvg());
    // The nominal 800 units do not limit the raster: a request for 18 x 18 gives just that.
    EXPECT_DOUBLE_EQ(settings.x, 800);
    EXPECT_EQ(ImageResources::SETTINGS->getBitmapWithAlpha(wxSize(18, 18), 100).GetSize(),
              wxSize(18, 18));
}

TEST(ImageResourcesTest, ColourVariantsAreSeparateImages)
{
    EXPECT_NE(ImageResources::PLAY_WHITE->getSvg(), ImageResources::PLAY_DARK->getSvg());
    const wxImage white =
        ImageResources::PLAY_WHITE->getBitmapWithAlpha(wxSize(-1, 36), 100).ConvertToImage();
    const wxImage red =
        ImageResources::DELETE_RED->getBitmapWithAlpha(wxSize(-1, 36), 100).ConvertToImage();
    // The middle of the play triangle is white; some pixel of the red bin is #FF1954.
    EXPECT_EQ(white.GetRed(12, 18), 255);
    EXPECT_EQ(white.GetBlue(12, 18), 255);
    bool found = false;
    for (int y = 0; y < red.GetHeight() && !found; ++y) {
        for (int x = 0; x < red.GetWidth() && !found; ++x) {
            // Full alpha leaves out the blended edge pixels, whose colour may be off by rounding.
            found = red.GetAlpha(x, y) == 255 && red.GetRed(x, y) == 0xFF &&
                    red.GetGreen(x, y) == 0x19 && red.GetBlue(x, y) == 0x54;
        }
    }
    EXPECT_TRUE(found);
}
