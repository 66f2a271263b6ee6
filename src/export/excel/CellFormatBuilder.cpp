/*
 * Collects cell format settings through chained calls and turns them into a libxlsxwriter format.
 * The setters only store values and return the builder; nothing reaches the library until build().
 * That method does not change the builder, so one builder can produce several formats, also for
 * different workbooks.
 */
#include "export/excel/CellFormatBuilder.h"

#include <xlsxwriter.h>

CellFormatBuilder& CellFormatBuilder::font(const std::string& name)
{
    fontName = name;
    return *this;
}

CellFormatBuilder& CellFormatBuilder::numFormat(const std::string& format)
{
    numberFormat = format;
    return *this;
}

CellFormatBuilder& CellFormatBuilder::fontSize(int value)
{
    size = value;
    return *this;
}

CellFormatBuilder& CellFormatBuilder::fontColor(int colour)
{
    // A separate flag is needed because 0 is a valid colour, black, and cannot stand for "not
    // set".
    hasFontColour = true;
    fontColour = colour;
    return *this;
}

CellFormatBuilder& CellFormatBuilder::bold(bool on)
{
    isBold = on;
    return *this;
}

CellFormatBuilder& CellFormatBuilder::italic(bool on)
{
    isItalic = on;
    return *this;
}

CellFormatBuilder& CellFormatBuilder::wrapText(bool on)
{
    wrap = on;
    return *this;
}

CellFormatBuilder& CellFormatBuilder::rotation(int value)
{
    degrees = value;
    return *this;
}

CellFormatBuilder& CellFormatBuilder::bgColor(int colour)
{
    hasBackground = true;
    background = colour;
    return *this;
}

CellFormatBuilder& CellFormatBuilder::alignVertical(int alignment)
{
    vertical = alignment;
    return *this;
}

CellFormatBuilder& CellFormatBuilder::alignHorizontal(int alignment)
{
    horizontal = alignment;
    return *this;
}

CellFormatBuilder& CellFormatBuilder::bottomBorder(int colour, int style)
{
    // The record holds the style before the colour, the reverse of the parameters. Both are
    // integers, so a swap would compile unnoticed.
    bottom = {true, style, colour};
    return *this;
}

CellFormatBuilder& CellFormatBuilder::rightBorder(int colour, int style)
{
    right = {true, style, colour};
    return *this;
}

CellFormatBuilder& CellFormatBuilder::topBorder(int colour, int style)
{
    top = {true, style, colour};
    return *this;
}

CellFormatBuilder& CellFormatBuilder::leftBorder(int colour, int style)
{
    left = {true, style, colour};
    return *this;
}

CellFormatBuilder& CellFormatBuilder::border(int colour, int style)
{
    all = {true, style, colour};
    return *this;
}

CellFormatBuilder& CellFormatBuilder::indent(int level)
{
    indentLevel = level;
    return *this;
}

// Adds a new format to the workbook on each call. The workbook owns it and frees it on closing, so
// the pointer must not be used after that or freed by the caller.
lxw_format* CellFormatBuilder::build(lxw_workbook* workbook) const
{
    lxw_format* format = workbook_add_format(workbook);
    format_set_font_name(format, fontName.c_str());
    // Zero leaves the library's own size in place; the alignments below treat zero the same way.
    if (size > 0) {
        format_set_font_size(format, size);
    }
    if (hasFontColour) {
        format_set_font_color(format, static_cast<lxw_color_t>(fontColour));
    }
    if (isBold) {
        format_set_bold(format);
    }
    if (isItalic) {
        format_set_italic(format);
    }
    if (wrap) {
        format_set_text_wrap(format);
    }
    if (degrees > 0) {
        format_set_rotation(format, static_cast<int16_t>(degrees));
    }
    if (hasBackground) {
        format_set_bg_color(format, static_cast<lxw_color_t>(background));
    }
    // Both alignments go through the same library function, which tells from the value whether it
    // is horizontal or vertical. The constants must therefore come from the matching group: a
    // horizontal one given to alignVertical would replace the horizontal alignment.
    if (horizontal > 0) {
        format_set_align(format, static_cast<uint8_t>(horizontal));
    }
    if (vertical > 0) {
        format_set_align(format, static_cast<uint8_t>(vertical));
    }
    if (bottom.set) {
        format_set_bottom(format, static_cast<uint8_t>(bottom.style));
        format_set_bottom_color(format, static_cast<lxw_color_t>(bottom.colour));
    }
    if (right.set) {
        format_set_right(format, static_cast<uint8_t>(right.style));
        format_set_right_color(format, static_cast<lxw_color_t>(right.colour));
    }
    if (left.set) {
        format_set_left(format, static_cast<uint8_t>(left.style));
        format_set_left_color(format, static_cast<lxw_color_t>(left.colour));
    }
    if (top.set) {
        format_set_top(format, static_cast<uint8_t>(top.style));
        format_set_top_color(format, static_cast<lxw_color_t>(top.colour));
    }
    // Applied after the single sides and sets all four, so border() wins over them whatever the
    // order of the setter calls. With topBorder in style 2 and border in style 1, the top edge
    // ends up with style 1.
    if (all.set) {
        format_set_border(format, static_cast<uint8_t>(all.style));
        format_set_border_color(format, static_cast<lxw_color_t>(all.colour));
    }
    format_set_indent(format, static_cast<uint8_t>(indentLevel));
    // Without a number format the cell keeps the library's general one.
    if (!numberFormat.empty()) {
        format_set_num_format(format, numberFormat.c_str());
    }
    return format;
}
