/*
 * Reduces each cell to a yes/no mark while its stored count stays 0 or 1, so totals built from
 * these counts give the number of occurring cells.
 */
#include "calculation/OccurencePerTextData.h"

#include "settings/PreferenceManager.h"

OccurencePerTextData::OccurencePerTextData()
{
    m_calculation = Calculation::OCCURRENCE_PER_TEXT;
}

void OccurencePerTextData::setCellValue(int column, int row, int count,
                                        const std::vector<int>& passageIds)
{
    // Five passages still store a count of 1, but all five ids are kept with the cell. A null
    // result leaves nothing to mark.
    if (BaseTypeDataEntry* entry = setCount(column, row, count > 0 ? 1 : 0)) {
        entry->valueType = BaseTypeDataEntry::BOOL;
        entry->boolValue = true;
        entry->passageIds.assign(passageIds.begin(), passageIds.end());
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
    // A total without an entry still gets a text, with count 0; only empty inner cells have none.
    wxString text = languageString(variantToolTipKey("CALCULATION_OCCURENCE", column, row));
    if (column == -1 && row == -1) {
        return text;
    }
    insertInformation(text, column, row, wxString::Format("%i", entry ? entry->intValue : 0));
    return text;
}
