#pragma once

#include <cstdint>

/// The kind of a layout item (`LayoutSupport::getType`), and the enumeration of the run-time
/// type tags of the layout items (`TypedObject<PGFItemType>`): each layout class has one own bit
/// and carries the bits of its bases. The tag values are 64-bit because the sizer classes use
/// bits above 31.
enum class PGFItemType : std::uint64_t {
    PANEL = 1,
    PAINTED = 2,
    SIZER = 3,
};

/// The type bit `n` as a tag value.
constexpr PGFItemType pgfTypeBit(int n)
{
    return static_cast<PGFItemType>(std::uint64_t{1} << n);
}

/// The bit numbers of the layout classes of the painted framework.
inline constexpr int PGF_BIT_LAYOUT_ITEM = 1;
inline constexpr int PGF_BIT_PAINTED = 2;
inline constexpr int PGF_BIT_SPACER = 23;
inline constexpr int PGF_BIT_CHAR = 25;
inline constexpr int PGF_BIT_PANEL = 26;
inline constexpr int PGF_BIT_SIZER = 31;
inline constexpr int PGF_BIT_ABSOLUTE_SIZER = 32;
inline constexpr int PGF_BIT_BOX_SIZER = 33;
inline constexpr int PGF_BIT_EXPANDABLE_SIZER = 35;
inline constexpr int PGF_BIT_WRAP_SIZER = 37;

/// The tag set of a layout item: bit 0 and the layout-item bit.
inline constexpr std::uint64_t PGF_SET_LAYOUT_ITEM = 0x3;
inline constexpr std::uint64_t PGF_SET_PAINTED = PGF_SET_LAYOUT_ITEM | (std::uint64_t{1} << 2);
inline constexpr std::uint64_t PGF_SET_PANEL = PGF_SET_LAYOUT_ITEM | (std::uint64_t{1} << 26);
inline constexpr std::uint64_t PGF_SET_SIZER = PGF_SET_LAYOUT_ITEM | (std::uint64_t{1} << 31);
