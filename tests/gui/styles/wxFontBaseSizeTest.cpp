/*
 * Checks that a font description keeps a base size per element style beside a font, and has
 * defaults for both.
 */
#include "gui/styles/wxFontBaseSize.h"

#include "gui/styles/FontName.h"

#include <gtest/gtest.h>

TEST(wxFontBaseSizeTest, DefaultIsTwelvePointsWithoutFont)
{
    const wxFontBaseSize description;
    EXPECT_EQ(description.getBaseSize().getStandard(), 12);
    EXPECT_FALSE(description.getBaseSize().isStyled());
    EXPECT_FALSE(description.getBaseFont().IsOk());
}

TEST(wxFontBaseSizeTest, KeepsSizesPerStyleAndTheFont)
{
    // The font's own point size of 1 is independent of the base sizes 18 and 14 given beside it.
    const wxFont font(wxFontInfo(1).Family(wxFONTFAMILY_SWISS).Bold());
    const wxFontBaseSize description(BaseSize<int>(18).xsmall(14), font);
    EXPECT_EQ(description.getBaseSize().get(ELEMENT_STYLE_EXTRA_SMALL), 14);
    EXPECT_EQ(description.getBaseSize().get(ELEMENT_STYLE_NORMAL), 18);
    EXPECT_EQ(description.getBaseFont(), font);
    EXPECT_EQ(FONT_35, 35);
}
