#pragma once

#include <memory>
#include <set>
#include <string>

struct lxw_workbook;
class Project;
class TableData;
class TableDataSheetWriter;

/// The two kinds of the table export.
enum class ExcelExportType : int { ALL_CODES_ALL_TEXTS = 0, CURRENT_VIEW = 1 };

/// Writes an analysis table as a workbook of two sheets, its numbers and the passages behind
/// them: the shown table, or a new table of the absolute frequencies of all codes over all
/// texts. Errors (library texts, "EXCEL_INVALID_TABLE") and warnings are collected as UTF-8
/// texts, each once, never thrown. The workbook is written to a temporary file beside the
/// target and replaces it only when it was written completely, so a failed export leaves no
/// file and an existing target unchanged. `doExport` may run on a worker thread while the main
/// thread waits; it reads the project and the table without locks. Virtual so that tests can
/// stand in for it.
class ExcelExporter {
public:
    /// `table` (not owned, may be null) is the shown table of the current-view export.
    ExcelExporter(std::shared_ptr<Project> project, TableData* table);
    virtual ~ExcelExporter() = default;
    ExcelExporter(const ExcelExporter&) = default;
    ExcelExporter& operator=(const ExcelExporter&) = default;

    /// Writes the workbook to `path` (UTF-8).
    virtual void doExport(const std::string& path, ExcelExportType type);
    std::set<std::string> getErrors() const { return errors; }
    std::set<std::string> getWarnings() const { return warnings; }

    /// A new table of the absolute frequencies of every code, each counted by itself, over
    /// every text of the project; owned by the caller.
    TableData* createGlobalData() const;

protected:
    /// Fills one sheet; a library failure ends the sheet and becomes an error.
    void write(TableDataSheetWriter& sheet);
    void addError(const std::string& error) { errors.insert(error); }
    void addWarning(const std::string& warning) { warnings.insert(warning); }

private:
    /// The number and the passage sheet of `data`, titled by the texts of the keys.
    void writeSheets(lxw_workbook* workbook, TableData* data, const char* numbersKey,
                     const char* passagesKey);

    std::shared_ptr<Project> project;
    TableData* table;
    std::set<std::string> warnings;
    std::set<std::string> errors;
};
