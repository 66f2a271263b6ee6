/*
 * Converts colours between text and byte values. Reading first strips blanks and lowers the case,
 * then tries the "#" forms, "rgb" and "rgba" in turn; each helper reports failure through its
 * return value, and a failure ends in an unset colour instead of an exception. Writing gives the
 * "#" form without alpha, so a translucent colour read back from it is opaque.
 */
#include "data/CodeColour.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

const CodeColour CodeColour::DEFAULT(4, 75, 155);
const CodeColour CodeColour::NULL_CODE(190, 190, 190);

namespace {

std::string normalised(const std::string& text)
{
    std::string result;
    for (char c : text) {
        // Blanks inside the text go as well: " RGB(4, 75, 155)" becomes "rgb(4,75,155)". The casts
        // are needed because the character functions are undefined for negative values.
        if (!std::isspace(static_cast<unsigned char>(c))) {
            result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return result;
}

bool hexValue(const std::string& digits, int& value)
{
    // Every character is checked first, since `strtol` alone would accept a sign or stop silently
    // at a wrong character.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) != 0;
        })) {
        return false;
    }
    value = static_cast<int>(std::strtol(digits.c_str(), nullptr, 16));
    return true;
}

/// The comma-separated numbers inside "name(...)"; false when the text has another form.
bool functionArguments(const std::string& text, const std::string& name,
                       std::vector<std::string>& arguments)
{
    // The "(" is part of the comparison, so "rgba(...)" does not pass as "rgb".
    if (text.size() < name.size() + 2 || text.compare(0, name.size() + 1, name + "(") != 0 ||
        text.back() != ')') {
        return false;
    }
    const std::string inner = text.substr(name.size() + 1, text.size() - name.size() - 2);
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = inner.find(',', start);
        // For the last argument `comma` is npos, and `substr` limits the huge count to the rest of
        // the text. Empty parentheses give one empty argument, which `byteValue` rejects.
        arguments.push_back(inner.substr(start, comma - start));
        if (comma == std::string::npos) {
            return true;
        }
        start = comma + 1;
    }
}

bool byteValue(const std::string& text, int& value)
{
    // At most three digits keep `atoi` far from overflow; 256 to 999 then fail the range check.
    // Signs, decimals and percentages are refused.
    if (text.empty() || text.size() > 3 || !std::all_of(text.begin(), text.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        })) {
        return false;
    }
    value = std::atoi(text.c_str());
    return value <= 255;
}

}  // namespace

CodeColour CodeColour::fromString(const std::string& text)
{
    const std::string form = normalised(text);
    int r = 0;
    int g = 0;
    int b = 0;
    if (!form.empty() && form[0] == '#') {
        if (form.size() == 7 && hexValue(form.substr(1, 2), r) && hexValue(form.substr(3, 2), g) &&
            hexValue(form.substr(5, 2), b)) {
            return CodeColour(r, g, b);
        }
        if (form.size() == 4 && hexValue(form.substr(1, 1), r) && hexValue(form.substr(2, 1), g) &&
            hexValue(form.substr(3, 1), b)) {
            // Times 17 doubles a hexadecimal digit: "a" is 10, and 170 is "aa"; "f" gives 255.
            return CodeColour(r * 17, g * 17, b * 17);
        }
        return {};
    }
    std::vector<std::string> arguments;
    if (functionArguments(form, "rgb", arguments) && arguments.size() == 3 &&
        byteValue(arguments[0], r) && byteValue(arguments[1], g) && byteValue(arguments[2], b)) {
        return CodeColour(r, g, b);
    }
    arguments.clear();
    if (functionArguments(form, "rgba", arguments) && arguments.size() == 4 &&
        byteValue(arguments[0], r) && byteValue(arguments[1], g) && byteValue(arguments[2], b)) {
        char* end = nullptr;
        const double alpha = std::strtod(arguments[3].c_str(), &end);
        // The whole argument must be a number. The range test comes before the cast, so the
        // product fits a byte; it also rejects NaN.
        if (end != arguments[3].c_str() && *end == '\0' && alpha >= 0.0 && alpha <= 1.0) {
            // Adding 0.5 rounds to the nearest value: 0.5 gives 128, and 1.0 gives 255.
            return CodeColour(r, g, b, static_cast<std::uint8_t>(alpha * 255.0 + 0.5));
        }
    }
    return {};
}

std::string CodeColour::getAsHtml() const
{
    if (!m_valid) {
        return {};
    }
    // Holds "#", six digits and the terminating zero. RGB 4, 75, 155 gives "#044B9B".
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(m_red),
                  static_cast<unsigned>(m_green), static_cast<unsigned>(m_blue));
    return text;
}
