#include "gui/styles/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

double linearChannel(unsigned char channel)
{
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

}  // namespace

namespace Contrast {

double relativeLuminance(const wxColour& colour)
{
    return 0.2126 * linearChannel(colour.Red()) + 0.7152 * linearChannel(colour.Green()) +
           0.0722 * linearChannel(colour.Blue());
}

double ratio(const wxColour& first, const wxColour& second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool isLargeText(FontName font)
{
    // The bold fonts of the font table whose every element style keeps 14 points or more.
    switch (font) {
    case FONT_1:
    case FONT_2:
    case FONT_11:
    case FONT_18:
    case FONT_19:
    case FONT_20:
    case FONT_23:
    case FONT_31:
        return true;
    default:
        return false;
    }
}

double minimumRatio(FontName font)
{
    return isLargeText(font) ? MINIMUM_RATIO_LARGE_TEXT : MINIMUM_RATIO;
}

const wxColour& moreReadable(const wxColour& first, const wxColour& second,
                             const wxColour& background)
{
    if (!background.IsOk()) {
        return first;
    }
    return ratio(second, background) > ratio(first, background) ? second : first;
}

}  // namespace Contrast
