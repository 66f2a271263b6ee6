#pragma once

#include <cstddef>
#include <string>

/// Helpers for the temporary copies of passwords.
namespace StringUtils {
/// Overwrites `size` bytes with zeros in a way the compiler may not drop as a dead store.
void secureZero(void* data, std::size_t size);
/// Overwrites every character with a zero byte, then empties the string and releases its
/// buffer; an empty string is left as it is.
void wipe(std::string& text);
}  // namespace StringUtils
