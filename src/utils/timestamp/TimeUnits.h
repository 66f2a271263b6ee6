#pragma once

/// Milliseconds per unit of a clock time.
inline constexpr long MS_PER_HOUR = 3600000;
inline constexpr long MS_PER_MINUTE = 60000;
inline constexpr long MS_PER_SECOND = 1000;
