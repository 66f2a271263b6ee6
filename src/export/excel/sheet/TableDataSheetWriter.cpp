/*
 * Lays an analysis table out on a sheet, turned on its side: a table column, which is a code,
 * becomes a sheet row, and a table row item becomes a sheet column. The base constructor prepares
 * labels and formats, then `write` fixes the order of headings, code rows, memo codes and closing
 * row. For the cells it calls `writeCellData` and `writeAggregationCell`, which the number sheet
 * answers with calculated values and the passage sheet with text passages and memos. The derived
 * constructors set the header, bottom label and prefix texts that `write` reads, so these must be
 * in place before it runs.
 */
#include "export/excel/sheet/TableDataSheetWriter.h"

#include "calculation/TableData.h"
#include "data/Code.h"
#include "data/DataItem.h"
#include "data/Memo.h"
#include "data/Memoable.h"
#include "data/Project.h"
#include "data/TypeFilter.h"
#include "export/ExportUtils.h"
#include "export/excel/CellFormatBuilder.h"
#include "export/excel/CellStyles.h"
#include "export/excel/LibXlsxFacade.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"

#include <xlsxwriter.h>

#include <algorithm>

using namespace cellstyle;

namespace {

constexpr int GREY_TEXT = 0x8C8C8C;
constexpr int AGGREGATE_FILL = 0xEEEEEE;
constexpr int CELL_BORDER = 0xC0C0C0;
/// The memo colour of the program (255, 255, 206).
constexpr int COMMENT_FILL = 0xFFFFCE;
constexpr int PLACEHOLDER_FILL = 0xDDDDDD;
constexpr int PATH_COMMENT_FILL = 0xFFFFFF;
constexpr int OVERLENGTH_COMMENT_FILL = 0xFF6600;

// Null when the item found is not a `Memoable`; the callers accept null and show an empty text.
Memoable* findItem(int id)
{
    return dynamic_cast<Memoable*>(DataItem::findById(id));
}

/// The longest beginning of `utf8` of at most `limit` bytes that ends on a whole character.
std::size_t cutPoint(const std::string& utf8, std::size_t limit)
{
    if (utf8.size() <= limit) {
        return utf8.size();
    }
    std::size_t cut = limit;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to the byte that
    // starts one. With "abcdé" (6 bytes) and limit 5, byte 5 is such a byte and the cut moves to
    // 4, leaving "abcd". Reading `utf8[cut]` is within bounds because the size exceeds the limit
    // here.
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return cut;
}

void writeCommentWithFill(lxw_worksheet* sheet, int row, int column, const std::string& text,
                          int fill)
{
    // The braces zero the other options, which the library takes as its defaults.
    lxw_comment_options options{};
    options.color = static_cast<lxw_color_t>(fill);
    LibXlsxFacade::writeComment(sheet, row, column, text, &options);
}

}  // namespace

// The label shown in the top left corner of the sheet. A calculation without an entry gets an
// empty label.
const std::map<Calculation, std::string> TableDataSheetWriter::CALC_PARAMETER_LABELS = {
    {Calculation::ABSOLUTE_FREQUENCY, "CALCULATION_FREQUENCY_ABSOLUTE"},
    {Calculation::PERCENTAGES_PER_TEXT, "CALCULATION_PERCENTAGES_PER_TEXT"},
    {Calculation::PERCENTAGES_PER_CODE, "CALCULATION_PERCENTAGES_PER_CODE"},
    {Calculation::OCCURRENCE_PER_TEXT, "CALCULATION_OCCURENCE_PER_TEXT"},
    {Calculation::INTERSECTION, "CALCULATION_INTERSECTION"},
};

// The first key titles the extra column on the right, the second labels the bottom row. An
// intersection uses one key for both.
const std::map<Calculation, std::pair<std::string, std::string>>
    TableDataSheetWriter::CALC_AGGREGATION_LABELS = {
        {Calculation::ABSOLUTE_FREQUENCY,
         {"CALCULATION_FREQUENCY_ABSOLUTE_AGGREGATION_ROW",
          "CALCULATION_FREQUENCY_ABSOLUTE_AGGREGATION_COL"}},
        {Calculation::PERCENTAGES_PER_TEXT,
         {"CALCULATION_PERCENTAGES_PER_TEXT_AGGREGATION_ROW",
          "CALCULATION_PERCENTAGES_PER_TEXT_AGGREGATION_COL"}},
        {Calculation::PERCENTAGES_PER_CODE,
         {"CALCULATION_PERCENTAGES_PER_CODE_AGGREGATION_ROW",
          "CALCULATION_PERCENTAGES_PER_CODE_AGGREGATION_COL"}},
        {Calculation::OCCURRENCE_PER_TEXT,
         {"CALCULATION_OCCURENCE_AGG_ROW", "CALCULATION_OCCURENCE_AGG_COL"}},
        {Calculation::INTERSECTION,
         {"CALCULATION_INTERSECTION_AGG", "CALCULATION_INTERSECTION_AGG"}},
};

wxString TableDataSheetWriter::translate(const std::string& key)
{
    // An empty key stands for "no label" and is not looked up.
    if (key.empty()) {
        return {};
    }
    return languagePrefs != nullptr ? languagePrefs->GetPref(key) : wxString(key);
}

// The table must not be null, as its calculation is read in the initialiser list. The worksheet is
// added by the base class before any of this runs.
TableDataSheetWriter::TableDataSheetWriter(const wxString& title, lxw_workbook* workbook,
                                           TableData* table, std::shared_ptr<Project> project)
    : ExcelSheetWriter(workbook, title), tableData(table), project(std::move(project)),
      calculation(table->getCalculation())
{
    // An intersection has a second heading row, which shows the colour of each heading code.
    headerRowCount = isIntersection() ? 2 : 1;
    const auto parameter = CALC_PARAMETER_LABELS.find(calculation);
    parameterLabel =
        translate(parameter != CALC_PARAMETER_LABELS.end() ? parameter->second : std::string());
    const bool aggregation = table->isAggregationByCodes();
    aggregationLabel =
        translate(aggregation ? "CALCULATION_AGGREGATION_ON" : "CALCULATION_AGGREGATION_OFF");
    aggregationDetails = translate(aggregation ? "CALCULATION_AGGREGATION_ON_DETAILS"
                                               : "CALCULATION_AGGREGATION_OFF_DETAILS");

    // The formats are built once for the sheet and shared by its cells, instead of one format for
    // each cell. The workbook owns them, so they are valid as long as it is open.
    aggregateCellFormat = CellFormatBuilder()
                              .fontColor(GREY_TEXT)
                              .alignHorizontal(CENTRE)
                              .alignVertical(V_CENTRE)
                              .bgColor(AGGREGATE_FILL)
                              .border(CELL_BORDER, THIN)
                              .build(workbook);
    aggregateLabelFormat = CellFormatBuilder()
                               .alignVertical(V_CENTRE)
                               .bgColor(AGGREGATE_FILL)
                               .border(CELL_BORDER, THIN)
                               .build(workbook);
    aggregateHeaderFormat = CellFormatBuilder()
                                .alignHorizontal(CENTRE)
                                .bgColor(AGGREGATE_FILL)
                                .border(CELL_BORDER, THIN)
                                .rotation(90)
                                .build(workbook);
    cellFormat =
        CellFormatBuilder().alignHorizontal(CENTRE).alignVertical(V_CENTRE).wrapText().build(
            workbook);
    headerFormat = CellFormatBuilder().bold().alignHorizontal(CENTRE).rotation(90).build(workbook);
    passageFormat = CellFormatBuilder().fontSize(8).alignVertical(TOP).wrapText().build(workbook);
    commentLabelFormat = CellFormatBuilder()
                             .alignHorizontal(CENTRE)
                             .alignVertical(V_CENTRE)
                             .bgColor(COMMENT_FILL)
                             .border(CELL_BORDER, THIN)
                             .wrapText()
                             .build(workbook);
    commentFormat = CellFormatBuilder()
                        .fontSize(8)
                        .alignVertical(TOP)
                        .bgColor(COMMENT_FILL)
                        .border(CELL_BORDER, THIN)
                        .wrapText()
                        .build(workbook);
    commentHeaderFormat = CellFormatBuilder()
                              .alignHorizontal(CENTRE)
                              .bgColor(COMMENT_FILL)
                              .border(CELL_BORDER, THIN)
                              .rotation(90)
                              .build(workbook);
    // For headings that are codes themselves, coloured like the code names in column 1.
    codeHeaderFormat = CellFormatBuilder()
                           .fontColor(0xFFFFFF)
                           .alignHorizontal(CENTRE)
                           .bgColor(CODE_NAME_FILL)
                           .rightBorder(CODE_BORDER, THIN)
                           .rotation(90)
                           .build(workbook);
    // A percent format shows the stored number times 100, so cells with it must hold a fraction:
    // 0.125 appears as 12.50%.
    percentCellFormat = CellFormatBuilder()
                            .fontSize(10)
                            .alignHorizontal(CENTRE)
                            .alignVertical(V_CENTRE)
                            .numFormat("0.00%")
                            .build(workbook);
    percentAggregateCellFormat = CellFormatBuilder()
                                     .fontSize(10)
                                     .fontColor(GREY_TEXT)
                                     .alignHorizontal(CENTRE)
                                     .alignVertical(V_CENTRE)
                                     .bgColor(AGGREGATE_FILL)
                                     .border(CELL_BORDER, THIN)
                                     .numFormat("0.00%")
                                     .build(workbook);
    placeholderFormat = CellFormatBuilder()
                            .alignHorizontal(LEFT)
                            .alignVertical(V_CENTRE)
                            .bgColor(PLACEHOLDER_FILL)
                            .rotation(90)
                            .build(workbook);
}

// Follows the calculation, not the type of the value: both percentage calculations get the percent
// formats, the others the plain ones.
lxw_format* TableDataSheetWriter::getCellFormat(bool aggregate) const
{
    if (calculation == Calculation::PERCENTAGES_PER_TEXT ||
        calculation == Calculation::PERCENTAGES_PER_CODE) {
        return aggregate ? percentAggregateCellFormat : percentCellFormat;
    }
    return aggregate ? aggregateCellFormat : cellFormat;
}

void TableDataSheetWriter::write()
{
    // Without a project there are no codes, and only the headings and the closing cells are
    // written.
    const std::list<std::shared_ptr<Code>> codes =
        project ? project->getCodes() : std::list<std::shared_ptr<Code>>();
    const int h = headerRowCount;
    // The number of items, which take the sheet columns 2 to n + 1. Column n + 2 stays empty and
    // the extra column is n + 3: with three items, columns 2 to 4, a gap at 5 and the extra column
    // at 6.
    const int n = static_cast<int>(tableData->getRowToItems().size());
    // Keeps the heading rows and the two code columns in view while the sheet is scrolled.
    worksheet_freeze_panes(worksheet, static_cast<lxw_row_t>(h), 2);
    // Columns 0 and 1 are merged over all heading rows. Even with a single heading row that is two
    // cells, enough for a merge.
    LibXlsxFacade::mergeCells(worksheet, 0, 0, h - 1, 1,
                              Converter::wxstr2str(viewParamPrefix + parameterLabel + "\n\n" +
                                                   aggregationLabel + "\n(" + aggregationDetails +
                                                   ")"),
                              cellFormat);

    // Lets the headings of an intersection find their code by id without going through the list
    // each time.
    std::map<int, std::shared_ptr<Code>> codesById;
    for (const std::shared_ptr<Code>& code : codes) {
        codesById.emplace(code->getId(), code);
    }
    std::size_t longestHeading = 0;
    for (int i = 0; i < n; ++i) {
        const int id = tableData->getRowItem(i);
        const Memoable* item = findItem(id);
        const wxString name = item != nullptr ? wxString(item->getName()) : wxString();
        if (isIntersection()) {
            const auto code = codesById.find(id);
            // An id that is no code of the project gets null here and thereby the plain heading
            // without a colour strip.
            writeHeaderRow(name, i, code != codesById.end() ? code->second : nullptr);
            // Only a thin strip of 5 points, since the row carries colour and no text.
            LibXlsxFacade::setRow(worksheet, 1, 5, nullptr);
        } else {
            LibXlsxFacade::writeWxString(worksheet, 0, i + 2, " " + name, headerFormat);
        }
        // Measured in UTF-8 bytes, so a heading with accented letters counts longer than it looks
        // and its row turns out higher, not lower.
        longestHeading = std::max(longestHeading, Converter::wxstr2str(name).size());
    }
    // At least 30 characters are allowed for, which makes the row 30 * 5.55 = 166.5 points high
    // even with short headings.
    adjustHeaderRowDimensions(static_cast<int>(longestHeading),
                              std::max(30, static_cast<int>(extraColumnHeader.length())));

    // Maps the id of a code to its table column. Codes that are not in the table are skipped and
    // take up no row.
    const std::map<int, int>& columns = tableData->getItemsToCol();
    int r = 0;
    std::set<int> placeholders;
    std::shared_ptr<Code> longest;
    for (const std::shared_ptr<Code>& code : codes) {
        const auto column = columns.find(code->getId());
        if (column == columns.end()) {
            continue;
        }
        // `r` still names the row for this code when the call is made. If a placeholder is written
        // there, the result 1 moves the code to the next row; otherwise it stays.
        r += considerPlaceholderRow(placeholders, n, r, code);
        // Only codes that get a row count for the column width, and the first of equally long
        // names is kept.
        if (!longest || code->getName().size() > longest->getName().size()) {
            longest = code;
        }
        writeCodeRow(column->second, r, code, n);
        ++r;
    }
    // The two memo codes come last, without placeholder rows and without a say in the column
    // width. Either may be null or absent from the table.
    if (project) {
        for (const std::shared_ptr<Code>& code :
             {project->getMemoCode(), project->getAIMemoCode()}) {
            const auto column = code ? columns.find(code->getId()) : columns.end();
            if (column == columns.end()) {
                continue;
            }
            writeCodeRow(column->second, r, code, n);
            ++r;
        }
    }
    // `r` is now the first free row. Passing `r + 1` leaves one row empty above the closing row,
    // just as `n + 1` leaves one column empty before the extra column.
    writeAggregationCell(n + 1, r + 1);
    // Column 1 also holds the bottom label and part of the corner text, so their lengths set its
    // least width.
    adjustCodeColumnDimensions(longest, std::max({static_cast<int>(bottomRowLabel.length()),
                                                  static_cast<int>(parameterLabel.length()),
                                                  static_cast<int>(aggregationLabel.length())}));
    // With no items the range would run backwards, from column 2 to column 1.
    if (n > 0) {
        LibXlsxFacade::setColumn(worksheet, 2, n + 1, getCellColumnWidth(), nullptr);
    }
}

// Writes the row of one code. `column` is its table column, while `row` counts from the first row
// below the headings.
void TableDataSheetWriter::writeCodeRow(int column, int row, const std::shared_ptr<Code>& code,
                                        int items)
{
    writeCodeColumn(row, headerRowCount, code);
    LibXlsxFacade::setRowPxl(worksheet, headerRowCount + row, getCellRowHeightPixels(), nullptr);
    // The item `items + 1` matches no table row; it only places the total in sheet column `items +
    // 3`, behind the empty column.
    writeCellData(column, row, items + 1, AggregationType::ROW_TOTAL);
    for (int i = 0; i < items; ++i) {
        writeCellData(column, row, i, AggregationType::NONE);
    }
}

// Marks a gap in the code tree: a nested code whose parent has no row gets a "..." row above it
// and its full path as a comment. Returns the number of rows added, 0 or 1, by which the caller
// must move on before writing the code.
int TableDataSheetWriter::considerPlaceholderRow(std::set<int>& placeholders, int items, int row,
                                                 const std::shared_ptr<Code>& code)
{
    if (code->getDepth() < 2) {
        return 0;
    }
    const std::shared_ptr<Code> parent = code->getParent().lock();
    // Nothing is missing when the parent has its own column in the table, and an expired parent
    // cannot be shown.
    if (!parent || tableData->getItemsToCol().count(parent->getId()) != 0) {
        return 0;
    }
    int result = 0;
    // The insertion succeeds only once for each parent, so further children of the same parent
    // share its placeholder row.
    if (placeholders.insert(parent->getId()).second) {
        // Spans the sheet from column 0 through the extra column at `items + 3`.
        LibXlsxFacade::mergeCells(worksheet, headerRowCount + row, 0, headerRowCount + row,
                                  items + 3, "...", placeholderFormat);
        result = 1;
    }
    // Goes to the name cell of the code itself. With one heading row and row 4, the first child
    // puts the placeholder in sheet row 5 and the comment in row 6; a later child with the same
    // parent has no new placeholder and result 0. Either way this is the row the caller then
    // writes the code to.
    writeCommentWithFill(worksheet, headerRowCount + row + result, 1,
                         Converter::wstr2str(code->getPath()), PATH_COMMENT_FILL);
    return result;
}

// The heading of one item of an intersection. With a code, row 0 takes the name and row 1 its
// colour; without one, row 1 is left untouched.
void TableDataSheetWriter::writeHeaderRow(const wxString& name, int item,
                                          const std::shared_ptr<Code>& code)
{
    if (code) {
        LibXlsxFacade::writeWxString(worksheet, 0, item + 2, " " + name, codeHeaderFormat);
        LibXlsxFacade::writeString(worksheet, 1, item + 2, "", getCodeColorFormat(code));
    } else {
        LibXlsxFacade::writeWxString(worksheet, 0, item + 2, " " + name, headerFormat);
    }
}

void TableDataSheetWriter::writeLimitedText(int row, int column, const std::string& utf8,
                                            lxw_format* format)
{
    // The limit is in bytes, which is stricter than one in characters, since a character takes at
    // least one byte.
    const std::size_t cut = cutPoint(utf8, MAX_CELL_BYTES);
    LibXlsxFacade::writeString(worksheet, row, column, utf8.substr(0, cut), format);
    // A shortened cell is marked by a coloured comment. The warning goes into a set, so many
    // shortened cells still give a single message.
    if (cut < utf8.size()) {
        writeCommentWithFill(worksheet, row, column,
                             Converter::wxstr2str(translate("EXCEL_OVERLENGTH_COMMENT")),
                             OVERLENGTH_COMMENT_FILL);
        warnings.insert(Converter::wxstr2str(translate("EXCEL_OVERLENGTH_WARN")));
    }
}

std::string TableDataSheetWriter::buildEntityCommentText(const Memoable* item)
{
    std::string out;
    if (item == nullptr) {
        return out;
    }
    // Memos are joined by a blank line: "a" and "b" give "a\n\nb". The separator depends on text
    // already present, so empty memos at the start add no blank lines.
    for (const std::shared_ptr<Memo>& memo :
         item->getMemos(TypeFilter<Memo>::exact(DataItemType::MEMO))) {
        if (!out.empty()) {
            out += "\n\n";
        }
        out += Converter::wstr2str(memo->getContent());
    }
    return out;
}

// Chooses the titles of the totals by the calculation. Without an entry the extra column is headed
// by a space and the bottom label stays empty.
TableDataBasicSheetWriter::TableDataBasicSheetWriter(lxw_workbook* workbook, const wxString& title,
                                                     TableData* table,
                                                     std::shared_ptr<Project> project)
    : TableDataSheetWriter(title, workbook, table, std::move(project))
{
    const auto labels = CALC_AGGREGATION_LABELS.find(calculation);
    if (labels != CALC_AGGREGATION_LABELS.end()) {
        extraColumnHeader = " " + translate(labels->second.first);
        bottomRowLabel = translate(labels->second.second);
    } else {
        extraColumnHeader = " ";
    }
}

// Writes the value of one code and item, or a total. `row` and `item` decide the place on the
// sheet; `column` and `item` the place in the table, where -1 asks for the total in that
// direction. With three items a row total arrives as item 4: it is written to sheet column 6 but
// looked up with table row -1.
void TableDataBasicSheetWriter::writeCellData(int column, int row, int item, AggregationType type)
{
    const int sheetRow = headerRowCount + row;
    const int sheetColumn = item + 2;
    int lookupColumn = column;
    int lookupRow = item;
    switch (type) {
    case AggregationType::COLUMN_TOTAL:
        lookupColumn = -1;
        break;
    case AggregationType::ROW_TOTAL:
        lookupRow = -1;
        break;
    case AggregationType::GRAND_TOTAL:
        lookupColumn = -1;
        lookupRow = -1;
        break;
    case AggregationType::NONE:
        break;
    }
    const auto scopes = tableData->findScopes(lookupColumn, lookupRow);
    lxw_format* format = getCellFormat(type != AggregationType::NONE);
    // A combination without an entry shows a dash rather than 0. It is text, so it takes the plain
    // formats even in a percentage table.
    if (scopes.empty() || scopes.front().entry == nullptr) {
        LibXlsxFacade::writeString(worksheet, sheetRow, sheetColumn, "-",
                                   type == AggregationType::NONE ? cellFormat
                                                                 : aggregateCellFormat);
        return;
    }
    const BaseTypeDataEntry& entry = *scopes.front().entry;
    switch (entry.valueType) {
    case BaseTypeDataEntry::INT:
        LibXlsxFacade::writeNumber(worksheet, sheetRow, sheetColumn, entry.intValue, format);
        break;
    case BaseTypeDataEntry::DOUBLE: {
        const bool percent = calculation == Calculation::PERCENTAGES_PER_TEXT ||
                             calculation == Calculation::PERCENTAGES_PER_CODE;
        // The table holds percentages as 0 to 100 while the format expects a fraction: 12.5 is
        // written as 0.125 and shown as 12.50%.
        LibXlsxFacade::writeNumber(worksheet, sheetRow, sheetColumn,
                                   percent ? entry.doubleValue / 100 : entry.doubleValue, format);
        break;
    }
    case BaseTypeDataEntry::BOOL:
        LibXlsxFacade::writeWxString(worksheet, sheetRow, sheetColumn,
                                     translate(entry.boolValue ? "YES" : "NO"), format);
        break;
    // Any other type of value leaves the cell unwritten.
    default:
        break;
    }
}

// Adds the titles and values of the totals. `items` is the number of table items plus one, so
// `items + 2` is the extra column that the row totals already use.
void TableDataBasicSheetWriter::writeAggregationCell(int items, int row)
{
    LibXlsxFacade::writeWxString(worksheet, 0, items + 2, extraColumnHeader, aggregateHeaderFormat);
    LibXlsxFacade::writeWxString(worksheet, headerRowCount + row, 1, bottomRowLabel,
                                 aggregateLabelFormat);
    writeCellData(-1, row, items, AggregationType::GRAND_TOTAL);
    // `items` 2 means one table item. The last index, `items - 2`, is the last item, so the empty
    // column gets no total.
    if (items >= 2) {
        for (int i = 0; i <= items - 2; ++i) {
            writeCellData(-1, row, i, AggregationType::COLUMN_TOTAL);
        }
    }
}

// Here the extra column and the bottom row hold memos instead of totals, and the prefix set last
// is put before the calculation in the corner cell.
TableDataPassageSheetWriter::TableDataPassageSheetWriter(lxw_workbook* workbook,
                                                         const wxString& title, TableData* table,
                                                         std::shared_ptr<Project> project)
    : TableDataSheetWriter(title, workbook, table, std::move(project))
{
    extraColumnHeader = " " + translate("CODE_COMMENT");
    bottomRowLabel = translate("TEXTCOMMENT_LABEL");
    viewParamPrefix = translate("CALCULATION_FREQUENCY_ABSOLUTE_AGGREGATION_COL_SHORT") + ":\n";
}

// Fills a cell with the passages of a code and item, or with the memos of one of them at the edges
// of the sheet.
void TableDataPassageSheetWriter::writeCellData(int column, int row, int item, AggregationType type)
{
    const int sheetRow = headerRowCount + row;
    const int sheetColumn = item + 2;
    switch (type) {
    // The corner belongs to neither a code nor an item, so it has no memos to show.
    case AggregationType::GRAND_TOTAL:
        return;
    case AggregationType::ROW_TOTAL:
    case AggregationType::COLUMN_TOTAL: {
        // A row total arrives with an item past the table and a column total with column -1, so
        // each case reads only the index that is valid for it: the code of the row, or the item of
        // the column.
        const int id = type == AggregationType::ROW_TOTAL ? tableData->getColItem(column)
                                                          : tableData->getRowItem(item);
        writeLimitedText(sheetRow, sheetColumn, buildEntityCommentText(findItem(id)),
                         commentFormat);
        return;
    }
    case AggregationType::NONE:
        writeLimitedText(sheetRow, sheetColumn,
                         ExportUtils::combinePassages(tableData->getPassages(column, item)),
                         passageFormat);
        return;
    }
}

void TableDataPassageSheetWriter::writeAggregationCell(int items, int row)
{
    LibXlsxFacade::writeWxString(worksheet, 0, items + 2, extraColumnHeader, commentHeaderFormat);
    // `write` sets the width of the item columns only, up to `n + 1`, so the extra column needs
    // its own.
    LibXlsxFacade::setColumn(worksheet, items + 2, items + 2, 18, nullptr);
    // An intersection ends here: its second heading row is given the fill of the extra column, and
    // no bottom row of memos is written.
    if (isIntersection()) {
        LibXlsxFacade::writeString(worksheet, 1, items + 2, "", commentHeaderFormat);
        return;
    }
    LibXlsxFacade::writeWxString(worksheet, headerRowCount + row, 1, bottomRowLabel,
                                 commentLabelFormat);
    // Without table items `items` is 1, the bound is -1 and the loop does not run.
    for (int i = 0; i <= items - 2; ++i) {
        writeCellData(-1, row, i, AggregationType::COLUMN_TOTAL);
    }
    // Fixes the height of the memo row, which `writeCodeRow` does not size.
    LibXlsxFacade::setRowPxl(worksheet, headerRowCount + row, 50, nullptr);
}
