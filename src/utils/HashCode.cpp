/*
 * Mixes values of several types into one running hash: each overload reduces its value to 32-bit
 * steps and returns the object for chaining, so the order of calls matters.
 */
#include "HashCode.h"

#include <wx/string.h>

#include <cwchar>

HashCode& HashCode::step(std::int32_t value)
{
    // A fresh object after add(5) holds 17 * 31 + 5 = 532.
    m_hash = m_hash * 31u + static_cast<std::uint32_t>(value);
    return *this;
}

HashCode& HashCode::add(int value)
{
    return step(value);
}

HashCode& HashCode::add(bool value)
{
    return step(value ? 1 : 0);
}

HashCode& HashCode::add(char value)
{
    return step(static_cast<signed char>(value));
}

HashCode& HashCode::add(long value)
{
    const auto bits = static_cast<std::uint64_t>(value);
    // For -1 both halves are all ones, so it folds to 0.
    return step(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits ^ (bits >> 32))));
}

HashCode& HashCode::add(const std::string& value)
{
    // An empty string takes no step and leaves the hash unchanged.
    for (const char c : value) {
        add(c);
    }
    return *this;
}

HashCode& HashCode::add(const wxString& value)
{
    for (const auto& ch : value) {
        const wxUniChar::value_type code = wxUniChar(ch).GetValue();
        if (code <= 0x7F) {
            step(static_cast<std::int32_t>(code));
            continue;
        }
        const int single = std::wctob(static_cast<wint_t>(code));
        add(single == EOF ? '?' : static_cast<char>(single));
    }
    return *this;
}

HashCode& HashCode::add(const Hashable* item)
{
    return step(item->hashCode());
}
