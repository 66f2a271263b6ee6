#pragma once

#include <wx/string.h>

#include <memory>
#include <string>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;
class Code;

/// One worksheet of the workbook export: adds the sheet and writes the coloured code column
/// (column 0 the code's colour, column 1 its name indented by its depth).
class ExcelSheetWriter {
public:
    /// A title the library refuses leaves the naming to the library ("Sheet" and the number).
    ExcelSheetWriter(lxw_workbook* workbook, const wxString& title);
    virtual ~ExcelSheetWriter() = default;
    ExcelSheetWriter(const ExcelSheetWriter&) = delete;
    ExcelSheetWriter& operator=(const ExcelSheetWriter&) = delete;

    /// Fills the sheet; library failures throw `LibXlsxException`.
    virtual void write() = 0;

    /// The title's characters when the library accepts it as a sheet name, else null (logged);
    /// the library copies the name.
    static const char* adaptSheetTile(lxw_workbook* workbook, const std::string& utf8Title);

protected:
    void writeCodeColumn(int rowOffset, int headerRows, const std::shared_ptr<Code>& code) const;
    lxw_format* getCodeColorFormat(const std::shared_ptr<Code>& code) const;
    lxw_format* getCodeFormat(const std::shared_ptr<Code>& code) const;
    /// Column 0 narrow, column 1 wide enough for the longest code name and its indent.
    void adjustCodeColumnDimensions(const std::shared_ptr<Code>& longest, int smallest) const;
    /// Row 0 high enough for rotated headings of `a` characters (at most 270 points), at
    /// least for `b`.
    void adjustHeaderRowDimensions(int a, int b) const;

    lxw_workbook* workbook;
    lxw_worksheet* worksheet;
};
