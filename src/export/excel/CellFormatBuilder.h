#pragma once

#include <string>

struct lxw_workbook;
struct lxw_format;

/// The properties of one cell format of the workbook export, collected by chained setters and
/// made into a format of a workbook by `build`. Colours are 0xRRGGBB; alignments and border
/// styles are the library's values (horizontal 1 left, 2 centre; vertical 8 top, 10 centre;
/// border 1 thin). Whether a colour is set is its flag, not its value.
class CellFormatBuilder {
public:
    CellFormatBuilder& font(const std::string& name);
    CellFormatBuilder& numFormat(const std::string& format);
    CellFormatBuilder& fontSize(int size);
    CellFormatBuilder& fontColor(int colour);
    CellFormatBuilder& bold(bool on = true);
    CellFormatBuilder& italic(bool on = true);
    CellFormatBuilder& wrapText(bool on = true);
    CellFormatBuilder& rotation(int degrees);
    CellFormatBuilder& bgColor(int colour);
    CellFormatBuilder& alignVertical(int alignment);
    CellFormatBuilder& alignHorizontal(int alignment);
    CellFormatBuilder& bottomBorder(int colour, int style);
    CellFormatBuilder& rightBorder(int colour, int style);
    CellFormatBuilder& topBorder(int colour, int style);
    CellFormatBuilder& leftBorder(int colour, int style);
    CellFormatBuilder& border(int colour, int style);
    CellFormatBuilder& indent(int level);

    /// A new format of the workbook (which owns it).
    lxw_format* build(lxw_workbook* workbook) const;

private:
    struct Border {
        bool set = false;
        int style = 0;
        int colour = 0;
    };

    std::string fontName = "Liberation Sans";
    std::string numberFormat;
    int size = -1;
    bool hasFontColour = false;
    int fontColour = 0;
    bool isBold = false;
    bool isItalic = false;
    bool wrap = false;
    int degrees = 0;
    bool hasBackground = false;
    int background = 0;
    int vertical = -1;
    int horizontal = -1;
    Border bottom;
    Border right;
    Border top;
    Border left;
    Border all;
    int indentLevel = 0;
};
