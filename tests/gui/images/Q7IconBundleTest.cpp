/*
 * Checks that the shared icon bundle holds one drawn, square icon for each entry of SIZES, in that
 * order, by looking at sizes and sampled colours.
 */
#include "gui/images/Q7IconBundle.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>

#include <set>

TEST(Q7IconBundleTest, HoldsTheLogoAtSixSquareSizesInOrder)
{
    const wxIconBundle& icons = Q7IconBundle::getInstance()->getIcons();
    // The bundle is the instance itself, not a copy of it.
    EXPECT_EQ(&icons, Q7IconBundle::getInstance());
    ASSERT_EQ(icons.GetIconCount(), std::size(Q7IconBundle::SIZES));
    for (std::size_t i = 0; i < icons.GetIconCount(); ++i) {
        const int size = Q7IconBundle::SIZES[i];
        SCOPED_TRACE(size);
        const wxIcon icon = icons.GetIconByIndex(i);
        ASSERT_TRUE(icon.IsOk());
        EXPECT_EQ(icon.GetWidth(), size);
        EXPECT_EQ(icon.GetHeight(), size);
        // Drawn, not a flat square: the logo has several colours.
        wxBitmap bitmap;
        bitmap.CopyFromIcon(icon);
        const wxImage image = bitmap.ConvertToImage();
        std::set<unsigned long> colours;
        // Samples about 16 x 16 points: size 64 steps by 4, and below 16 the minimum of 1 keeps
        // the loop moving.
        for (int y = 0; y < size; y += std::max(1, size / 16)) {
            for (int x = 0; x < size; x += std::max(1, size / 16)) {
                colours.insert(image.GetRed(x, y) * 65536UL + image.GetGreen(x, y) * 256UL +
                               image.GetBlue(x, y));
            }
        }
        EXPECT_GE(colours.size(), 3U);
    }
}
