#pragma once

#include <wx/string.h>

/// Gives the table cells their tool tips; implemented by the analysis tables.
class TableCellToolTipProvider {
public:
    virtual ~TableCellToolTipProvider() = default;
    /// The tool tip of the cell at `column` and `row`; -1 stands for no column or no row.
    virtual wxString getToolTip(int column, int row) = 0;
};
