#pragma once

#include <string>

/// String helpers of the commands.
class CommandUtils {
public:
    CommandUtils() = delete;

    /// The position of the first occurrence of `pattern` in `text`, ignoring letter case
    /// (simple Unicode lower-case mapping per code point) and whether a paragraph was split by
    /// a line feed or a paragraph separator (a saved file holds the one where the program
    /// held the other); 0 for an empty pattern, -1 when it does not occur.
    static int find(const std::wstring& text, const std::wstring& pattern);
    /// Whether the texts are equal, a line feed and a paragraph separator counting as the
    /// same; letter case counts.
    static bool equalWithBreaksAlike(const std::wstring& a, const std::wstring& b);
    /// A paragraph separator for a line feed, any other character as it is.
    static wchar_t withBreaksAlike(wchar_t c);
    /// Whether `find` finds the pattern.
    static bool contains(const std::wstring& text, const std::wstring& pattern);
};
