#pragma once

#include <cstdint>

/// Names a part (inner scope) of a painted element: the styling of the switch's sides and the
/// hit-testing of the painted layout both use it.
using ScopeId = std::int16_t;

/// The scope of a whole painted element.
inline constexpr ScopeId SCOPE_FULL = static_cast<ScopeId>(0xFFF6);
/// The id of an empty painted scope (no scope).
inline constexpr ScopeId SCOPE_NONE = -100;
/// The left and right sides of the painted switch.
inline constexpr ScopeId SCOPE_SWITCH_LEFT = 5013;
inline constexpr ScopeId SCOPE_SWITCH_RIGHT = 5023;
