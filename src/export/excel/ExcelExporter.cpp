/*
 * Builds an xlsx workbook from an analysis table and puts it in the place of the target file.
 * `doExport` creates the workbook under a temporary name, has `writeSheets` fill a number sheet
 * and a passage sheet from the same table, and then closes it, which produces the file. Library
 * failures are caught close to the call that raised them and join the error set, so a caller reads
 * errors and warnings after `doExport` has returned.
 */
#include "export/excel/ExcelExporter.h"

#include "calculation/FrequenceAbsoluteData.h"
#include "calculation/TableData.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/TableCellTypes.h"
#include "export/excel/LibXlsxFacade.h"
#include "export/excel/sheet/TableDataSheetWriter.h"
#include "files/FileUtils.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/LongWork.h"

#include <boost/filesystem/operations.hpp>
#include <xlsxwriter.h>

namespace {

// Without loaded preferences the key itself serves as the title or message.
wxString translate(const char* key)
{
    return languagePrefs != nullptr ? languagePrefs->GetPref(key) : wxString(key);
}

/// Frees a workbook that was not closed, without writing it.
class OpenWorkbook {
public:
    explicit OpenWorkbook(lxw_workbook* workbook) : workbook(workbook) {}
    ~OpenWorkbook()
    {
        if (workbook != nullptr) {
            lxw_workbook_free(workbook);
        }
    }
    // Two owners of one pointer would free the workbook twice.
    OpenWorkbook(const OpenWorkbook&) = delete;
    OpenWorkbook& operator=(const OpenWorkbook&) = delete;

    lxw_workbook* get() const { return workbook; }
    /// Writes the file; the workbook is freed either way.
    void close() { LibXlsxFacade::closeWorkbook(std::exchange(workbook, nullptr)); }

private:
    // Null once `close` has begun: the pointer is cleared before the library runs, so the
    // destructor does not free the workbook again when closing throws.
    lxw_workbook* workbook;
};

}  // namespace

ExcelExporter::ExcelExporter(std::shared_ptr<Project> project, TableData* table)
    : project(std::move(project)), table(table)
{
}

void ExcelExporter::doExport(const std::string& path, ExcelExportType type)
{
    const boost::filesystem::path target(path);
    // For `out/report.xlsx` this gives a name such as `out/.report.xlsx.1f3a-9c0e.tmp`; each %
    // becomes a random hex digit.
    const boost::filesystem::path temporary =
        target.parent_path() /
        boost::filesystem::unique_path("." + target.filename().string() + ".%%%%-%%%%.tmp");
    OpenWorkbook workbook(workbook_new(temporary.string().c_str()));
    if (workbook.get() == nullptr) {
        addError(LibXlsxFacade::errorText(LXW_ERROR_MEMORY_MALLOC_FAILED));
        return;
    }
    if (type == ExcelExportType::CURRENT_VIEW) {
        if (table != nullptr && table->size() > 0 && table->getCalculationType() != 0) {
            writeSheets(workbook.get(), table, "EXCEL_CURRENT_VIEW_SHEET_NUMBER",
                        "EXCEL_CURRENT_VIEW_SHEET_TEXT");
        } else {
            addError(Converter::wxstr2str(translate("EXCEL_INVALID_TABLE")));
        }
    } else if (type == ExcelExportType::ALL_CODES_ALL_TEXTS) {
        const std::unique_ptr<TableData> global(createGlobalData());
        writeSheets(workbook.get(), global.get(), "EXCEL_DIST_SHEET", "EXCEL_CODING_SHEET");
    }
    // A quit of the program ends a long export before the file is written: the workbook is
    // freed unwritten.
    LongWork::checkStop();
    // Set only after `close` returned normally, so a file that was cut short never reaches the
    // target.
    bool closed = false;
    try {
        workbook.close();
        closed = true;
    } catch (const LibXlsxException& e) {
        addError(LibXlsxFacade::errorText(e.getError()));
    }
    if (closed) {
        try {
            FileUtils::replaceFile(temporary, target);
        } catch (const std::exception& e) {
            addError(e.what());
        }
    }
    // Clears what a failed close or replacement left behind. The overload with an error code
    // reports a failed removal there instead of throwing.
    boost::system::error_code ignored;
    boost::filesystem::remove(temporary, ignored);
}

void ExcelExporter::writeSheets(lxw_workbook* workbook, TableData* data, const char* numbersKey,
                                const char* passagesKey)
{
    // This catch is for the sheet constructors, which add the sheet to the workbook. Failures
    // while filling are caught inside `write`, so a number sheet that breaks off is still followed
    // by the passage sheet.
    try {
        TableDataBasicSheetWriter numbers(workbook, translate(numbersKey), data, project);
        write(numbers);
        TableDataPassageSheetWriter passages(workbook, translate(passagesKey), data, project);
        write(passages);
    } catch (const LibXlsxException& e) {
        // A sheet the library could not add.
        addError(LibXlsxFacade::errorText(e.getError()));
    }
}

void ExcelExporter::write(TableDataSheetWriter& sheet)
{
    LongWork::checkStop();
    try {
        sheet.write();
    } catch (const LibXlsxException& e) {
        addError(LibXlsxFacade::errorText(e.getError()));
    }
    // Also reached after a failure, so warnings from the part already written are kept.
    for (const std::string& warning : sheet.getWarnings()) {
        addWarning(warning);
    }
}

TableData* ExcelExporter::createGlobalData() const
{
    // Held by the smart pointer until the end, so an exception during the calculation frees the
    // table.
    auto table = std::make_unique<FrequenceAbsoluteData>();
    table->setAggregationByCodes(false);
    FilterData filter;
    FilterData::Codes codes;
    FilterData::Texts texts;
    // Without a project both lists stay empty and the table is calculated over nothing.
    if (project) {
        for (const std::shared_ptr<Code>& code : project->getCodes()) {
            codes.push_back(code);
        }
        for (const std::shared_ptr<Text>& text : DocumentRegistry::getAllTexts(project)) {
            texts.push_back(text);
        }
    }
    filter.setCodes(codes);
    filter.setTexts(texts);
    filter.setWithSubcodes(true);
    table->calculateCells(TableFilterData(filter));
    return table.release();
}
