#pragma once

#include <cstddef>
#include <string>

/// 400000 as "400,000", the way the rows' names write a transcript's size.
inline std::string withThousands(int number)
{
    const std::string digits = std::to_string(number);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return grouped;
}
