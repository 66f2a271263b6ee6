#pragma once

/// The library values and colours (0xRRGGBB) that the sheets of the workbook export share.
namespace cellstyle {

constexpr int THIN = 1;
constexpr int LEFT = 1;
constexpr int CENTRE = 2;
constexpr int TOP = 8;
constexpr int V_CENTRE = 10;
constexpr int WHITE = 0xFFFFFF;
/// The fill of the code names and of the code headings of intersections.
constexpr int CODE_NAME_FILL = 0x5F5E5F;
constexpr int CODE_BORDER = 0x474747;
/// The library reads 0 as "no colour"; this is its black.
constexpr int LIBRARY_BLACK = 0x1000000;

}  // namespace cellstyle
