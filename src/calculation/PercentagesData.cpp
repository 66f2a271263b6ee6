#include "calculation/OccurencePerTextData.h"
#include "calculation/PercentagesPerCodeData.h"
#include "calculation/PercentagesPerTextData.h"

#include "settings/PreferenceManager.h"

namespace {

void setPercentage(BaseTypeDataEntry& entry, double value)
{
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
    FrequenceAbsoluteData::updateGlobal(duringFullCalculation);
    const int lastRow = static_cast<int>(getItemsToRow().size()) - 1;
    for (const auto& [itemId, column] : getItemsToCol()) {
        BaseTypeDataEntry* total = findEntry(column, -1);
        if (!total) {
            continue;
        }
        setPercentage(*total, 100);
        if (total->intValue > 0 && lastRow >= 0) {
            const int count = total->intValue;
            forEachInBox(column, 0, column, lastRow, [count](BaseTypeDataEntry& cell) {
                setPercentage(cell, static_cast<double>(cell.intValue) / count * 100);
            });
        }
    }
    BaseTypeDataEntry* global = findEntry(-1, -1);
    if (!global) {
        return;
    }
    setPercentage(*global, 100);
    if (global->intValue > 0 && lastRow >= 0) {
        const int count = global->intValue;
        forEachInBox(-1, 0, -1, lastRow, [count](BaseTypeDataEntry& total) {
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
    const int lastColumn = static_cast<int>(getItemsToCol().size()) - 1;
    for (const auto& [rowItemId, row] : getItemsToRow()) {
        BaseTypeDataEntry* total = findEntry(-1, row);
        if (!total) {
            continue;
        }
        setPercentage(*total, 100);
        if (total->intValue > 0 && lastColumn >= 0) {
            const int count = total->intValue;
            forEachInBox(0, row, lastColumn, row, [count](BaseTypeDataEntry& cell) {
                setPercentage(cell, static_cast<double>(cell.intValue) * 100 / count);
            });
        }
    }
    BaseTypeDataEntry* global = findEntry(-1, -1);
    if (!global) {
        return;
    }
    setPercentage(*global, 100);
    if (global->intValue > 0 && lastColumn >= 0) {
        const int count = global->intValue;
        forEachInBox(0, -1, lastColumn, -1, [count](BaseTypeDataEntry& total) {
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

// Occurrence per text.

OccurencePerTextData::OccurencePerTextData()
{
    m_calculation = Calculation::OCCURRENCE_PER_TEXT;
}

void OccurencePerTextData::setCellValue(int column, int row, int count,
                                        const std::vector<int>& passageIds)
{
    if (BaseTypeDataEntry* entry = setCount(column, row, count > 0 ? 1 : 0)) {
        entry->valueType = BaseTypeDataEntry::BOOL;
        entry->boolValue = true;
        entry->passageIds = passageIds;
    }
}

wxString OccurencePerTextData::getLabel(int column, int row)
{
    const BaseTypeDataEntry* entry = findEntry(column, row);
    if (!entry) {
        return "-";
    }
    if (column == -1 || row == -1) {
        return wxString::Format("%i", entry->intValue);
    }
    return entry->boolValue ? languageString("YES") : wxString("-");
}

wxString OccurencePerTextData::getToolTip(int column, int row)
{
    const BaseTypeDataEntry* entry = findEntry(column, row);
    if (column >= 0 && row >= 0 && !entry) {
        return wxString();
    }
    wxString text = languageString(variantToolTipKey("CALCULATION_OCCURENCE", column, row));
    if (column == -1 && row == -1) {
        return text;
    }
    insertInformation(text, column, row, wxString::Format("%i", entry ? entry->intValue : 0));
    return text;
}
