#pragma once

#include "data/TableCellTypes.h"

class TableData;

/// Creates the calculation of a `Calculation` value (the pinboard's table pin makes its cell's
/// calculation so).
class TableDataFactory {
public:
    TableDataFactory() = delete;
    /// A new, empty, inactive calculation owned by the caller; null for a value outside 1 to 5.
    static TableData* create(Calculation calculation);
};
