/*
 * Adds one worksheet to a workbook and provides the parts its derived sheets share: the code
 * column with its formats and the sizes of that column and of the heading row. The constructor
 * must succeed before anything else, since the helpers write to the sheet it adds.
 */
#include "export/excel/sheet/ExcelSheetWriter.h"

#include "data/Code.h"
#include "export/excel/CellFormatBuilder.h"
#include "export/excel/CellStyles.h"
#include "export/excel/LibXlsxFacade.h"
#include "utils/Converter.h"

#include <wx/log.h>
#include <xlsxwriter.h>

#include <algorithm>

using namespace cellstyle;

ExcelSheetWriter::ExcelSheetWriter(lxw_workbook* workbook, const wxString& title)
    : workbook(workbook)
{
    // Kept in a local because `adaptSheetTile` returns a pointer into this string, which must live
    // until the library has copied the name.
    const std::string utf8 = Converter::wxstr2str(title);
    worksheet = workbook_add_worksheet(workbook, adaptSheetTile(workbook, utf8));
    if (worksheet == nullptr) {
        throw LibXlsxException(LXW_ERROR_MEMORY_MALLOC_FAILED);
    }
}

const char* ExcelSheetWriter::adaptSheetTile(lxw_workbook* workbook, const std::string& utf8Title)
{
    // The check also refuses names over 31 characters and names already used in this workbook.
    if (workbook_validate_sheet_name(workbook, utf8Title.c_str()) == LXW_NO_ERROR) {
        return utf8Title.c_str();
    }
    wxLogMessage(
        "WARN: ExcelSheetWriter: Invalid sheet title ('%s'). Falling back to default name.",
        wxString::FromUTF8(utf8Title));
    return nullptr;
}

void ExcelSheetWriter::writeCodeColumn(int rowOffset, int headerRows,
                                       const std::shared_ptr<Code>& code) const
{
    const int row = headerRows + rowOffset;
    LibXlsxFacade::writeString(worksheet, row, 0, "", getCodeColorFormat(code));
    LibXlsxFacade::writeString(worksheet, row, 1, Converter::wstr2str(code->getName()),
                               getCodeFormat(code));
}

lxw_format* ExcelSheetWriter::getCodeColorFormat(const std::shared_ptr<Code>& code) const
{
    const CodeColour colour = code->getColour();
    // Red 255, green 128, blue 0 packs to 0xFF8000. Pure black packs to 0, which would show no
    // fill, hence the replacement below.
    int value = (colour.red() << 16) | (colour.green() << 8) | colour.blue();
    if (value <= 0) {
        value = LIBRARY_BLACK;
    }
    return CellFormatBuilder().bgColor(value).bottomBorder(CODE_BORDER, THIN).build(workbook);
}

lxw_format* ExcelSheetWriter::getCodeFormat(const std::shared_ptr<Code>& code) const
{
    return CellFormatBuilder()
        .bgColor(CODE_NAME_FILL)
        .fontColor(WHITE)
        .indent(code->getDepth())
        .alignVertical(V_CENTRE)
        .bottomBorder(CODE_BORDER, THIN)
        .build(workbook);
}

void ExcelSheetWriter::adjustCodeColumnDimensions(const std::shared_ptr<Code>& longest,
                                                  int smallest) const
{
    LibXlsxFacade::setColumn(worksheet, 0, 0, 0.5, nullptr);
    int width = smallest;
    if (longest) {
        // A name of 20 characters at depth 2 needs 23; with `smallest` 15 the column becomes 23 +
        // 4 = 27 wide. Without a code `smallest` alone decides.
        width = std::max(smallest,
                         static_cast<int>(longest->getName().size()) + longest->getDepth() + 1);
    }
    LibXlsxFacade::setColumn(worksheet, 1, 1, width + 4, nullptr);
}

void ExcelSheetWriter::adjustHeaderRowDimensions(int a, int b) const
{
    // The cap applies to `a` only: a = 60 gives 333, cut to 270, while a = 20 with b = 30 gives
    // 166.5.
    LibXlsxFacade::setRow(worksheet, 0, std::max(b * 5.55, std::min(a * 5.55, 270.0)), nullptr);
}
