#pragma once

#include <cstdint>

/// The size class of a window's elements. The program-wide value follows the main window's width
/// and the space-saving preference (see ElementStyleAwarenessController).
using ElementStyle = std::uint8_t;

inline constexpr ElementStyle ELEMENT_STYLE_EXTRA_SMALL = 0;
inline constexpr ElementStyle ELEMENT_STYLE_SMALL = 1;
inline constexpr ElementStyle ELEMENT_STYLE_NORMAL = 2;
