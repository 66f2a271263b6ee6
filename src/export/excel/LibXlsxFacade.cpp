/*
 * Wraps the C calls of libxlsxwriter so that a failure becomes an exception. Each writing method
 * converts its indexes and text to the library's types and hands the returned code to
 * `evalResult`, which throws for anything but success. `LibXlsxException` takes its message from
 * `errorText` and keeps the code for callers that need it.
 */
#include "export/excel/LibXlsxFacade.h"

#include "utils/Converter.h"

#include <xlsxwriter.h>

#include <string>

LibXlsxException::LibXlsxException(int error)
    : std::runtime_error(LibXlsxFacade::errorText(error)), error(error)
{
}

void LibXlsxFacade::evalResult(int error)
{
    if (error != LXW_NO_ERROR) {
        throw LibXlsxException(error);
    }
}

std::string LibXlsxFacade::errorText(int error)
{
    return lxw_strerror(static_cast<lxw_error>(error));
}

// The casts check nothing, so indexes must not be negative: column -1 would become 65535, far past
// the 16384 columns of a sheet.
void LibXlsxFacade::writeNumber(lxw_worksheet* sheet, int row, int column, double value,
                                lxw_format* format)
{
    evalResult(worksheet_write_number(sheet, static_cast<lxw_row_t>(row),
                                      static_cast<lxw_col_t>(column), value, format));
}

void LibXlsxFacade::writeString(lxw_worksheet* sheet, int row, int column, const std::string& utf8,
                                lxw_format* format)
{
    // The library takes C strings, and the sheet's XML cannot hold a NUL: a NUL of the text is
    // left out rather than ending the cell there.
    std::string withoutNuls;
    if (utf8.find('\0') != std::string::npos) {
        withoutNuls = utf8;
        std::erase(withoutNuls, '\0');
    }
    // A text of nothing but NULs leaves `withoutNuls` empty and falls back to `utf8`, whose C
    // string ends at once, so the cell is blank as well. An empty text with a format writes a
    // blank formatted cell, which the colour cells rely on.
    const std::string& cell = withoutNuls.empty() ? utf8 : withoutNuls;
    evalResult(worksheet_write_string(sheet, static_cast<lxw_row_t>(row),
                                      static_cast<lxw_col_t>(column), cell.c_str(), format));
}

void LibXlsxFacade::writeWxString(lxw_worksheet* sheet, int row, int column, const wxString& value,
                                  lxw_format* format)
{
    writeString(sheet, row, column, Converter::wxstr2str(value), format);
}

void LibXlsxFacade::setColumn(lxw_worksheet* sheet, int firstColumn, int lastColumn, double width,
                              lxw_format* format)
{
    evalResult(worksheet_set_column(sheet, static_cast<lxw_col_t>(firstColumn),
                                    static_cast<lxw_col_t>(lastColumn), width, format));
}

void LibXlsxFacade::setRow(lxw_worksheet* sheet, int row, double height, lxw_format* format)
{
    evalResult(worksheet_set_row(sheet, static_cast<lxw_row_t>(row), height, format));
}

// A pixel is 0.75 points here, so 50 pixels make a row of 37.5 points.
void LibXlsxFacade::setRowPxl(lxw_worksheet* sheet, int row, int pixels, lxw_format* format)
{
    evalResult(worksheet_set_row_pixels(sheet, static_cast<lxw_row_t>(row),
                                        static_cast<uint32_t>(pixels), format));
}

// The range must span at least two cells, as the library refuses to merge a single one. The text
// goes into the top left cell.
void LibXlsxFacade::mergeCells(lxw_worksheet* sheet, int firstRow, int firstColumn, int lastRow,
                               int lastColumn, const std::string& utf8, lxw_format* format)
{
    evalResult(worksheet_merge_range(
        sheet, static_cast<lxw_row_t>(firstRow), static_cast<lxw_col_t>(firstColumn),
        static_cast<lxw_row_t>(lastRow), static_cast<lxw_col_t>(lastColumn), utf8.c_str(), format));
}

void LibXlsxFacade::writeComment(lxw_worksheet* sheet, int row, int column, const std::string& utf8,
                                 lxw_comment_options* options)
{
    evalResult(worksheet_write_comment_opt(sheet, static_cast<lxw_row_t>(row),
                                           static_cast<lxw_col_t>(column), utf8.c_str(), options));
}

// The pointer is dead afterwards even when this throws, so the caller has to give it up before the
// call.
void LibXlsxFacade::closeWorkbook(lxw_workbook* workbook)
{
    evalResult(workbook_close(workbook));
}
