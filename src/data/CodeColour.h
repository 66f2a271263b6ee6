#pragma once

#include <cstdint>
#include <string>

/// The colour of a code: red, green, blue and alpha, or unset. A plain value, so that the model
/// needs no drawing library; the GUI turns it into its own colour type.
class CodeColour {
public:
    /// An unset colour.
    CodeColour() = default;
    CodeColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : m_red(red), m_green(green), m_blue(blue), m_alpha(alpha), m_valid(true)
    {
    }

    /// Reads the HTML forms "#RRGGBB" and "#RGB" and the CSS forms "rgb(r, g, b)" and
    /// "rgba(r, g, b, a)" (a from 0 to 1), ignoring letter case and blanks around the text.
    /// Anything else gives an unset colour.
    static CodeColour fromString(const std::string& text);

    bool isOk() const { return m_valid; }
    std::uint8_t red() const { return m_red; }
    std::uint8_t green() const { return m_green; }
    std::uint8_t blue() const { return m_blue; }
    std::uint8_t alpha() const { return m_alpha; }

    /// "#RRGGBB" in upper-case hexadecimal digits; empty for an unset colour.
    std::string getAsHtml() const;

    bool operator==(const CodeColour& other) const = default;

    /// The colour of a new top-level code (RGB 4, 75, 155).
    static const CodeColour DEFAULT;
    /// The colour of the null code, the memo code and the AI memo code (RGB 190, 190, 190).
    static const CodeColour NULL_CODE;

private:
    std::uint8_t m_red = 0;
    std::uint8_t m_green = 0;
    std::uint8_t m_blue = 0;
    std::uint8_t m_alpha = 0;
    bool m_valid = false;
};
