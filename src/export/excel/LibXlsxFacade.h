#pragma once

#include <wx/string.h>

#include <stdexcept>
#include <string>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;
struct lxw_comment_options;

/// A spreadsheet library call that failed, with the library's error code.
class LibXlsxException : public std::runtime_error {
public:
    explicit LibXlsxException(int error);
    int getError() const { return error; }

private:
    int error;
};

/// Every writing call of the workbook export into libxlsxwriter: each throws `LibXlsxException`
/// when the library reports an error. Rows and columns count from 0; a null format is the
/// library's default.
class LibXlsxFacade {
public:
    LibXlsxFacade() = delete;

    static void writeNumber(lxw_worksheet* sheet, int row, int column, double value,
                            lxw_format* format);
    static void writeString(lxw_worksheet* sheet, int row, int column, const std::string& utf8,
                            lxw_format* format);
    static void writeWxString(lxw_worksheet* sheet, int row, int column, const wxString& value,
                              lxw_format* format);
    /// Width in characters.
    static void setColumn(lxw_worksheet* sheet, int firstColumn, int lastColumn, double width,
                          lxw_format* format);
    /// Height in points.
    static void setRow(lxw_worksheet* sheet, int row, double height, lxw_format* format);
    static void setRowPxl(lxw_worksheet* sheet, int row, int pixels, lxw_format* format);
    static void mergeCells(lxw_worksheet* sheet, int firstRow, int firstColumn, int lastRow,
                           int lastColumn, const std::string& utf8, lxw_format* format);
    static void writeComment(lxw_worksheet* sheet, int row, int column, const std::string& utf8,
                             lxw_comment_options* options);
    /// Writes the file and frees the workbook, also when writing fails.
    static void closeWorkbook(lxw_workbook* workbook);
    /// Throws for any code but 0.
    static void evalResult(int error);
    /// The library's text of the error code.
    static std::string errorText(int error);
};
