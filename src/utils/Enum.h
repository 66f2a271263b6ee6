#pragma once

#include <string>
#include <string_view>

/// The name of value `index` in a comma-separated list of value names, without surrounding
/// white space; the empty text when the list has no such value (also for a negative index).
std::string enumValueName(std::string_view names, int index);

/// Declares a scoped enumeration with the values 0, 1, 2, … in the order given, a constant
/// `<Name>String` holding the value names exactly as written (blanks after commas included), and
/// `toString(<Name>)` giving the name of one value.
///
///     Q7_ENUM(SlotResult, RESTART_HANDLING, BREAK_HANDLING, NEXT_SLOT)
///     toString(SlotResult::NEXT_SLOT) == "NEXT_SLOT"
#define Q7_ENUM(Name, ...)                                                                         \
    enum class Name { __VA_ARGS__ };                                                               \
    inline const std::string Name##String = #__VA_ARGS__;                                          \
    inline std::string toString(Name value)                                                        \
    {                                                                                              \
        return enumValueName(Name##String, static_cast<int>(value));                               \
    }
