/*
 * Checks how SVG text becomes a bitmap and how the bitmaps are kept. The Q7ImageUtils tests cover
 * reading the size, choosing the render size, and opacity with or without a background, on small
 * drawings whose pixels can be worked out by hand. The Q7ImageResource tests cover the layer
 * above: a limited cache per resource, a count over all resources and a list of the living ones.
 * Those last two are process-wide, so the tests compare them with a value taken before.
 */
#include "gui/images/Q7ImageUtils.h"
#include "gui/images/Q7ImageResource.h"

#include "gui/LogCapture.h"

#include <gtest/gtest.h>
#include <wx/image.h>

namespace {

/// 16 x 8 user units, filled with opaque red.
const std::string RED_16_8 =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"8\" viewBox=\"0 0 16 8\">"
    "<rect x=\"0\" y=\"0\" width=\"16\" height=\"8\" fill=\"#FF0000\"/></svg>";
/// Only the left half is painted; the right half stays transparent.
const std::string HALF =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20px\" height=\"10px\">"
    "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#0000FF\"/></svg>";

}  // namespace

TEST(Q7ImageUtilsTest, SizesFromTheAttributesOrTheViewBox)
{
    struct Case {
        const char* name;
        std::string svg;
        double width;
        double height;
    };
    // At 96 pixels to the inch, 25.4mm is 96 and 12.7mm is 48. Width and height win over the
    // viewBox, and 0 x 0 stands for no usable size.
    const Case cases[] = {
        {"px", RED_16_8, 16, 8},
        {"mm", "<svg width=\"25.4mm\" height=\"12.7mm\"/>", 96, 48},
        {"viewBox only", "<?xml version=\"1.0\"?><svg viewBox=\"-2 -2 26 28\"></svg>", 26, 28},
        {"unit less with viewBox", "<svg width=\"22\" height=\"24\" viewBox=\"-2 -2 26 28\"/>", 22,
         24},
        {"no svg element", "<html/>", 0, 0},
        {"no size at all", "<svg></svg>", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxRealPoint size = Q7ImageUtils::getSvgSize(c.svg);
        EXPECT_NEAR(size.x, c.width, 1e-9);
        EXPECT_NEAR(size.y, c.height, 1e-9);
    }
}

TEST(Q7ImageUtilsTest, AMissingSideFollowsTheAspectRatio)
{
    LogCapture log;
    struct Case {
        wxSize request;
        wxSize result;
    };
    // RED_16_8 is twice as wide as high: height 24 gives width 48, width 30 gives height 15. With
    // both sides given the ratio is not kept.
    const Case cases[] = {{wxSize(-1, 24), wxSize(48, 24)},
                          {wxSize(30, -1), wxSize(30, 15)},
                          {wxSize(20, 20), wxSize(20, 20)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.x);
        const wxBitmap bitmap = Q7ImageUtils::renderBitmapWithAlpha(RED_16_8, c.request, 100);
        ASSERT_TRUE(bitmap.IsOk());
        EXPECT_EQ(bitmap.GetSize(), c.result);
    }
    EXPECT_TRUE(log.errors().empty());

    // The log is not emptied between these three failures, so each count includes the earlier
    // messages.
    EXPECT_FALSE(Q7ImageUtils::renderBitmapWithAlpha(RED_16_8, wxSize(-1, -1), 100).IsOk());
    ASSERT_EQ(log.errors().size(), 1U);
    EXPECT_EQ(log.errors()[0], "renderSize (-1,-1) not supported");
    EXPECT_FALSE(Q7ImageUtils::renderBitmapWithAlpha(RED_16_8, wxSize(0, 10), 100).IsOk());
    EXPECT_EQ(log.errors().size(), 1U);  // passes the size check, fails without a message
    EXPECT_FALSE(Q7ImageUtils::renderBitmapWithAlpha("not an image", wxSize(10, 10), 100).IsOk());
    ASSERT_EQ(log.errors().size(), 2U);
    EXPECT_EQ(log.errors()[1], "SVG parse failed");
}

TEST(Q7ImageUtilsTest, OpacityScalesAlphaAndBackgroundsShowThroughTransparentPixels)
{
    const wxImage half =
        Q7ImageUtils::renderBitmapWithAlpha(RED_16_8, wxSize(16, 8), 50).ConvertToImage();
    ASSERT_TRUE(half.HasAlpha());
    // 255 x 0.5 is 127.5, truncated to 127; the colour itself stays at full red.
    EXPECT_EQ(half.GetAlpha(8, 4), 127);
    EXPECT_EQ(half.GetRed(8, 4), 255);

    const wxImage opaque =
        Q7ImageUtils::renderBitmapWithoutAlpha(HALF, wxSize(20, 10), 100, *wxWHITE)
            .ConvertToImage();
    ASSERT_TRUE(opaque.IsOk());
    EXPECT_FALSE(opaque.HasAlpha());
    // x = 15 lies in the unpainted right half, x = 4 in the blue left half.
    EXPECT_EQ(wxColour(opaque.GetRed(15, 5), opaque.GetGreen(15, 5), opaque.GetBlue(15, 5)),
              *wxWHITE);
    EXPECT_EQ(wxColour(opaque.GetRed(4, 5), opaque.GetGreen(4, 5), opaque.GetBlue(4, 5)), *wxBLUE);

    const wxImage faded =
        Q7ImageUtils::renderBitmapWithoutAlpha(HALF, wxSize(20, 10), 50, *wxWHITE).ConvertToImage();
    EXPECT_EQ(faded.GetRed(4, 5), 127);  // 255 x 0.5, truncated
    // Blue is 255 in both the drawing and the white background, so blending leaves it.
    EXPECT_EQ(faded.GetBlue(4, 5), 255);

    LogCapture log;
    EXPECT_FALSE(
        Q7ImageUtils::renderBitmapWithoutAlpha(HALF, wxSize(20, 10), 100, wxNullColour).IsOk());
}

TEST(Q7ImageResourceTest, BitmapsAreCachedPerRequestAndTheOldestIsEvicted)
{
    Q7ImageResource image(RED_16_8, 3);
    const std::size_t before = Q7ImageResource::getGlobalCacheCount();
    const wxBitmap first = image.getBitmapWithAlpha(wxSize(16, 8), 100);
    EXPECT_EQ(image.getCacheCount(), 1U);
    // IsSameAs compares the shared bitmap data, not the pixels, so this proves a cache hit.
    EXPECT_TRUE(first.IsSameAs(image.getBitmapWithAlpha(wxSize(16, 8), 100)));
    // With alpha the background does not count; opaque bitmaps differ by background.
    image.getBitmapWithAlpha(wxSize(16, 8), 100);
    image.getBitmapWithoutAlpha(wxSize(16, 8), 100, *wxWHITE);
    image.getBitmapWithoutAlpha(wxSize(16, 8), 100, *wxBLACK);
    // One entry with alpha, one on white and one on black: the cache is now full.
    EXPECT_EQ(image.getCacheCount(), 3U);
    EXPECT_EQ(Q7ImageResource::getGlobalCacheCount(), before + 3);

    // The fourth request evicts the least recently used (the first), which renders anew.
    image.getBitmapWithAlpha(wxSize(32, 16), 100);
    EXPECT_EQ(image.getCacheCount(), 3U);
    const wxBitmap again = image.getBitmapWithAlpha(wxSize(16, 8), 100);
    // The variable first still holds its data, so the new rendering cannot land at the same
    // address and pass for it.
    EXPECT_FALSE(again.IsSameAs(first));
    EXPECT_TRUE(first.IsOk());  // still usable after eviction
}

TEST(Q7ImageResourceTest, FailedRenderingsAreNotCachedAndOpaqueFallsBackToAlpha)
{
    LogCapture log;
    // No size can be read from this SVG, so no bitmap can be made.
    Q7ImageResource broken("<svg/>");
    EXPECT_FALSE(broken.getBitmapWithAlpha(wxSize(10, 10), 100).IsOk());
    EXPECT_EQ(broken.getCacheCount(), 0U);

    Q7ImageResource image(RED_16_8);
    const wxBitmap fallback = image.getBitmapWithoutAlpha(wxSize(16, 8), 100, wxNullColour);
    ASSERT_TRUE(fallback.IsOk());
    EXPECT_TRUE(fallback.ConvertToImage().HasAlpha());
    // The fallback leaves one entry, with none for the opaque bitmap that failed.
    EXPECT_EQ(image.getCacheCount(), 1U);
}

TEST(Q7ImageResourceTest, LiveResourcesAreListedUntilDestroyed)
{
    const std::size_t before = Q7ImageResource::getAllInstances().size();
    {
        Q7ImageResource image(RED_16_8);
        EXPECT_EQ(Q7ImageResource::getAllInstances().size(), before + 1);
        // New resources are appended, so the newest is last.
        EXPECT_EQ(Q7ImageResource::getAllInstances().back(), &image);
        EXPECT_EQ(image.getSvg(), RED_16_8);
    }
    EXPECT_EQ(Q7ImageResource::getAllInstances().size(), before);
}
