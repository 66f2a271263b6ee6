#pragma once

#include "export/Exporters.h"

#include <memory>
#include <string>

class Project;
struct TableData;

/// The table exporter of the program, written with libxlsxwriter. All codes by all texts: the
/// sheet "EXCEL_DIST_SHEET" (a row per code in the code system's order, a column per text, the
/// number of codings) and "EXCEL_CODING_SHEET" (a row per coding: text, code, start, length and
/// the coded passage, cut to the 32767 characters a cell holds, with the warning
/// "EXCEL_OVERLENGTH_WARN"). The current view: the sheets "EXCEL_CURRENT_VIEW_SHEET_NUMBER" and
/// "EXCEL_CURRENT_VIEW_SHEET_TEXT" of the table, or the error "EXCEL_INVALID_TABLE" when there is
/// no table, it holds no data or has no calculation. Failures of the library become errors; the
/// workbook is written to a temporary file beside the target and renamed over it, so a failure
/// leaves the target untouched. The texts are taken when it is made (main thread); `doExport`
/// may run on a worker while the main thread waits.
class XlsxExcelExporter : public ExcelExporter {
public:
    XlsxExcelExporter(std::shared_ptr<Project> project, std::shared_ptr<TableData> table);
    void doExport(const std::string& utf8Path, ExcelExportType kind) override;

private:
    struct Texts;
    void writeWorkbook(const std::string& path, ExcelExportType kind);

    std::shared_ptr<Project> m_project;
    std::shared_ptr<TableData> m_table;
    std::shared_ptr<const Texts> m_texts;
};
