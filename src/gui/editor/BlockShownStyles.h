#pragma once

#include "data/StyleList.h"

#include <array>

/// The document's character styles a block shows (emphasis also in its own text colour), in
/// the order its text is styled with them.
inline constexpr std::array<Style, 5> BLOCK_SHOWN_STYLES = {
    Style::BOLD, Style::ITALIC, Style::UNDERLINE, Style::STRIKETHROUGH, Style::EMPHASIS};
