/*
 * Checks that Converter::wxClrToHex writes red, green and blue as two digits each and drops alpha.
 */
#include "utils/Converter.h"

#include <gtest/gtest.h>
#include <wx/colour.h>

TEST(ConverterColourTest, SixUpperCaseHexDigits)
{
    EXPECT_EQ(Converter::wxClrToHex(wxColour(0, 0, 0)), "000000");
    EXPECT_EQ(Converter::wxClrToHex(wxColour(10, 11, 12)), "0A0B0C");
    EXPECT_EQ(Converter::wxClrToHex(wxColour(255, 128, 1, 7)), "FF8001");
}
