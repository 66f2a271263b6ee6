#pragma once

#include "gui/styles/FontName.h"

#include <wx/colour.h>

/// Readability of text colours by the relative luminance of the sRGB colour space: a ratio from
/// 1 (the same luminance) to 21 (black on white). Alpha is ignored; every palette colour is
/// opaque.
namespace Contrast {

/// What ordinary text needs against its background.
inline constexpr double MINIMUM_RATIO = 4.5;
/// What large text needs: bold from 14 points on in every element style.
inline constexpr double MINIMUM_RATIO_LARGE_TEXT = 3.0;

/// The relative luminance of an opaque colour, from 0 (black) to 1 (white).
double relativeLuminance(const wxColour& colour);
/// The contrast ratio of two colours; symmetric.
double ratio(const wxColour& first, const wxColour& second);
/// Whether the named font is bold and at least 14 points in every element style.
bool isLargeText(FontName font);
/// The ratio text in `font` needs against its background.
double minimumRatio(FontName font);
/// Of two text colours, the one that reads better on `background`; the first on a tie or when
/// the background is unset.
const wxColour& moreReadable(const wxColour& first, const wxColour& second,
                             const wxColour& background);

}  // namespace Contrast
