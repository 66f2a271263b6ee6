#pragma once

#include <string>

/// String helpers of the commands.
class CommandUtils {
public:
    CommandUtils() = delete;

    /// The position of the first occurrence of `pattern` in `text`, ignoring letter case
    /// (simple Unicode lower-case mapping per code point); 0 for an empty pattern, -1 when it
    /// does not occur.
    static int find(std::wstring text, std::wstring pattern);
    /// Whether `find` finds the pattern.
    static bool contains(std::wstring text, std::wstring pattern);
};
