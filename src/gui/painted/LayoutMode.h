#pragma once

#include <cstdint>

/// How far a layout pass measures again; passed down through the whole pass.
enum class LayoutMode : std::uint8_t {
    /// Every item is measured again.
    Force = 0,
    /// Sizers may reuse the last result of items whose dirty flag is clear.
    DirtyOnly = 1,
};

/// "Force" or "DirtyOnly", the texts of the canvas's timing lines.
inline const char* layoutModeName(LayoutMode mode)
{
    return mode == LayoutMode::DirtyOnly ? "DirtyOnly" : "Force";
}
