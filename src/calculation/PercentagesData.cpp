/*
 * Turns a table of absolute counts into percentages, relative to either the column totals or the
 * row totals. Both variants let the base class finish the counts first, then write the percentage
 * beside each count, so the integer value survives for later divisions. The grand total is the
 * base for the shares on the remaining edge of the table.
 */
#include "calculation/PercentagesPerCodeData.h"
#include "calculation/PercentagesPerTextData.h"

#include "settings/PreferenceManager.h"

#include <vector>

namespace {

void setPercentage(BaseTypeDataEntry& entry, double value)
{
    // Leaves intValue untouched: the later passes still divide by and from the counts.
    entry.doubleValue = value;
    entry.valueType = BaseTypeDataEntry::DOUBLE;
}

}  // namespace

// Percentages per code.

PercentagesPerCodeData::PercentagesPerCodeData()
{
    m_calculation = Calculation::PERCENTAGES_PER_CODE;
}

void PercentagesPerCodeData::updateGlobal(bool duringFullCalculation)
{
    // Must run first, because everything below reads the totals as they stand after it.
    FrequenceAbsoluteData::updateGlobal(duringFullCalculation);
    const int columns = static_cast<int>(getItemsToCol().size());
    const int rows = static_cast<int>(getItemsToRow().size());
    if (columns == 0 || rows == 0) {
        return;
    }
    // Three box queries: the column totals, the inner cells, the row totals.
    std::vector<int> columnTotals(columns, 0);
    // The box starts at column 0, so the grand total at column -1 stays out and every index fits
    // the vector. A column without a stored total keeps 0.
    forEachInBox(0, -1, columns - 1, -1, [&columnTotals](BaseTypeDataEntry& total) {
        columnTotals[total.column] = total.intValue;
        setPercentage(total, 100);
    });
    // With a column total of 8, a cell of 2 becomes 25 %. A total of 0 skips the cell, which
    // avoids a division by zero.
    forEachInBox(0, 0, columns - 1, rows - 1, [&columnTotals](BaseTypeDataEntry& cell) {
        if (const int count = columnTotals[cell.column]; count > 0) {
            setPercentage(cell, static_cast<double>(cell.intValue) / count * 100);
        }
    });
    BaseTypeDataEntry* global = findEntry(-1, -1);
    if (!global) {
        return;
    }
    setPercentage(*global, 100);
    // Row totals are divided by the grand total, not by a column: 3 of 12 gives 25 %.
    if (const int count = global->intValue; count > 0) {
        forEachInBox(-1, 0, -1, rows - 1, [count](BaseTypeDataEntry& total) {
            setPercentage(total, static_cast<double>(total.intValue) / count * 100);
        });
    }
}

wxString PercentagesPerCodeData::getLabel(int column, int row)
{
    return percentageLabel(column, row);
}

wxString PercentagesPerCodeData::getToolTip(int column, int row)
{
    // The column totals are always 100 %: they name their count.
    return percentageToolTip("CALCULATION_PERCENTAGES_PER_CODE", column, row, row == -1);
}

// Percentages per text.

PercentagesPerTextData::PercentagesPerTextData()
{
    m_calculation = Calculation::PERCENTAGES_PER_TEXT;
}

void PercentagesPerTextData::updateGlobal(bool duringFullCalculation)
{
    FrequenceAbsoluteData::updateGlobal(duringFullCalculation);
    const int columns = static_cast<int>(getItemsToCol().size());
    const int rows = static_cast<int>(getItemsToRow().size());
    if (columns == 0 || rows == 0) {
        return;
    }
    // Three box queries: the row totals, the inner cells, the column totals.
    std::vector<int> rowTotals(rows, 0);
    // Has to precede the inner cells, which look up their divisor here by row.
    forEachInBox(-1, 0, -1, rows - 1, [&rowTotals](BaseTypeDataEntry& total) {
        rowTotals[total.row] = total.intValue;
        setPercentage(total, 100);
    });
    forEachInBox(0, 0, columns - 1, rows - 1, [&rowTotals](BaseTypeDataEntry& cell) {
        if (const int count = rowTotals[cell.row]; count > 0) {
            // The cast comes before the multiplication, so neither integer overflow nor integer
            // division can distort the share.
            setPercentage(cell, static_cast<double>(cell.intValue) * 100 / count);
        }
    });
    BaseTypeDataEntry* global = findEntry(-1, -1);
    if (!global) {
        return;
    }
    setPercentage(*global, 100);
    if (const int count = global->intValue; count > 0) {
        forEachInBox(0, -1, columns - 1, -1, [count](BaseTypeDataEntry& total) {
            setPercentage(total, static_cast<double>(total.intValue) / count * 100);
        });
    }
}

wxString PercentagesPerTextData::getLabel(int column, int row)
{
    return percentageLabel(column, row);
}

wxString PercentagesPerTextData::getToolTip(int column, int row)
{
    // The row totals are always 100 %: they name their count.
    return percentageToolTip("CALCULATION_PERCENTAGES_PER_TEXT", column, row, column == -1);
}
