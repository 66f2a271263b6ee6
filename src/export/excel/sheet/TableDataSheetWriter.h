#pragma once

#include "data/TableCellTypes.h"
#include "export/excel/sheet/ExcelSheetWriter.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

class Code;
class Memoable;
class Project;
class TableData;

/// Which value of the table a cell of the sheet shows.
enum class AggregationType : int { COLUMN_TOTAL = 0, ROW_TOTAL = 1, GRAND_TOTAL = 2, NONE = 3 };

/// The layout shared by the two sheets of an analysis table: the table's codes as rows (with
/// the colour and name columns and a placeholder row for subcodes whose parent is missing), its
/// row items (texts, groups, AI dialogs; for intersections codes) as rotated column headings
/// from column 2, one empty column, then the extra column of code totals, and the totals row
/// after one empty row. The parameter cell in the top left names the calculation; panes are
/// frozen below the headings and right of the code names.
class TableDataSheetWriter : public ExcelSheetWriter {
public:
    /// Every cell holds at most this many bytes of text.
    static constexpr std::size_t MAX_CELL_BYTES = 32766;

    TableDataSheetWriter(const wxString& title, lxw_workbook* workbook, TableData* table,
                         std::shared_ptr<Project> project);

    void write() override;
    virtual int getCellRowHeightPixels() const = 0;
    virtual double getCellColumnWidth() const = 0;
    /// The cell of code column `column` (the table's), running row `row` and row item `item`
    /// (or the sheet position of a total).
    virtual void writeCellData(int column, int row, int item, AggregationType type) = 0;
    /// `items` is the number of row items plus one, `row` the running row of the totals.
    virtual void writeAggregationCell(int items, int row) = 0;

    bool isIntersection() const { return calculation == Calculation::INTERSECTION; }
    lxw_format* getCellFormat(bool aggregate) const;
    std::set<std::string> getWarnings() const { return warnings; }

    static const std::map<Calculation, std::string> CALC_PARAMETER_LABELS;
    /// The keys of the extra column's heading and of the bottom row's label.
    static const std::map<Calculation, std::pair<std::string, std::string>> CALC_AGGREGATION_LABELS;

protected:
    static wxString translate(const std::string& key);
    /// Writes `utf8` cut to whole characters within `MAX_CELL_BYTES`; a cut text gets the
    /// overlength comment and the sheet's warning.
    void writeLimitedText(int row, int column, const std::string& utf8, lxw_format* format);
    /// The plain memos of the item, separated by a blank line.
    static std::string buildEntityCommentText(const Memoable* item);

    wxString bottomRowLabel;
    wxString extraColumnHeader;
    wxString viewParamPrefix;
    TableData* tableData;
    std::shared_ptr<Project> project;
    int headerRowCount;
    Calculation calculation;
    std::set<std::string> warnings;
    lxw_format* aggregateCellFormat;
    lxw_format* aggregateLabelFormat;
    lxw_format* aggregateHeaderFormat;
    lxw_format* cellFormat;
    lxw_format* headerFormat;
    lxw_format* passageFormat;
    lxw_format* commentLabelFormat;
    lxw_format* commentFormat;
    lxw_format* commentHeaderFormat;
    wxString parameterLabel;
    wxString aggregationLabel;
    wxString aggregationDetails;
    lxw_format* codeHeaderFormat;
    lxw_format* percentCellFormat;
    lxw_format* percentAggregateCellFormat;
    lxw_format* placeholderFormat;

private:
    void writeCodeRow(int column, int row, const std::shared_ptr<Code>& code, int items);
    /// A placeholder row "..." before the first subcode of a parent that is not in the table,
    /// and the path comment on every such subcode; 1 when a row was written.
    int considerPlaceholderRow(std::set<int>& placeholders, int items, int row,
                               const std::shared_ptr<Code>& code);
    void writeHeaderRow(const wxString& name, int item, const std::shared_ptr<Code>& code);
};

/// The numbers of the table with their totals.
class TableDataBasicSheetWriter : public TableDataSheetWriter {
public:
    TableDataBasicSheetWriter(lxw_workbook* workbook, const wxString& title, TableData* table,
                              std::shared_ptr<Project> project);
    int getCellRowHeightPixels() const override { return 25; }
    double getCellColumnWidth() const override { return 8; }
    void writeCellData(int column, int row, int item, AggregationType type) override;
    void writeAggregationCell(int items, int row) override;
};

/// The coded passages behind each cell, with the memos of the codes and of the row items where
/// the number sheet has its totals.
class TableDataPassageSheetWriter : public TableDataSheetWriter {
public:
    TableDataPassageSheetWriter(lxw_workbook* workbook, const wxString& title, TableData* table,
                                std::shared_ptr<Project> project);
    int getCellRowHeightPixels() const override { return 50; }
    double getCellColumnWidth() const override { return 18; }
    void writeCellData(int column, int row, int item, AggregationType type) override;
    void writeAggregationCell(int items, int row) override;
};
