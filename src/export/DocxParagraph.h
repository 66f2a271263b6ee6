#pragma once

#include <memory>
#include <sstream>
#include <string>

class Code;
class CodeColour;

/// One WordprocessingML paragraph (`w:p`): its style id, extra paragraph properties (raw XML,
/// appended after the style element in the order added) and the XML of its runs. Copyable; a
/// copy has its own run buffer.
class DocxParagraph {
public:
    /// Style bits of a run. The run properties follow the schema's order (style, bold, italic,
    /// strike-through, colour, underline, shading), with one shading: the comment's when both
    /// are set.
    static constexpr unsigned char AI_EMPHASIS = 0x40;
    static constexpr unsigned char BOLD = 0x01;
    static constexpr unsigned char ITALIC = 0x02;
    static constexpr unsigned char UNDERLINE = 0x04;
    static constexpr unsigned char STRIKE = 0x08;
    static constexpr unsigned char COMMENT_SHADING = 0x10;
    static constexpr unsigned char AI_COMMENT_SHADING = 0x20;

    /// "q7Mono" while the text is shown in a fixed-width font (preferences
    /// `PREFID_TEXT_IN_FIXED_WIDTH`, `PREFID_TEXT_AS_MONO`), else "q7Standard".
    DocxParagraph();
    explicit DocxParagraph(std::string style);
    DocxParagraph(const DocxParagraph& other);
    DocxParagraph& operator=(const DocxParagraph& other);

    /// The default style of a new paragraph under the current preferences.
    static std::string defaultStyle();

    void appendText(const std::string& text, unsigned char bits);
    /// No run properties when `style` is empty.
    void appendTextWithCharStyle(const std::string& text, const std::string& style);
    /// A run shaded with `fill`; the pattern colour is "auto" when `pattern` is unset.
    void appendColoredText(const std::string& text, const CodeColour& pattern,
                           const CodeColour& fill);
    /// A swatch of the code's colour, then its name on the code-label grey.
    void appendCode(const Code& code);
    void addLineBreak();
    void addTab();
    void addPageBreak();
    void addProperty(const std::string& xml);
    void setStyle(const std::string& style) { m_style = style; }
    const std::string& getStyle() const { return m_style; }
    /// No run written yet (properties and style do not count).
    bool isEmpty() const;
    std::string toString() const;

    /// `w:t` with the text escaped. So that the document always opens, each code point that
    /// XML 1.0 cannot carry becomes one space (one for one, as in the project file, so that
    /// positions counted in the text stay valid) and bytes that are not well-formed UTF-8 are
    /// left out.
    static std::string getTextElement(const std::string& text);
    /// The text as XML character data (see `getTextElement`), with & < > ' " escaped.
    static std::string escapeText(const std::string& text);

private:
    std::ostringstream m_runs;
    std::string m_properties;
    std::string m_style;
};
