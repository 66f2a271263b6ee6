#pragma once

#include <wx/string.h>

/// Gives the table cells their texts; implemented by the analysis tables.
class TableCellLabelProvider {
public:
    virtual ~TableCellLabelProvider() = default;
    /// The label of the cell at `column` and `row`; -1 stands for no column or no row.
    virtual wxString getLabel(int column, int row) = 0;
};
