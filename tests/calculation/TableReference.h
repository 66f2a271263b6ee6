#pragma once

#include "data/TableCellTypes.h"

#include <map>
#include <utility>
#include <vector>

/// The expected content of one place of a table, counted straight from the counting rules.
struct ReferenceCell {
    int count = 0;
    double percent = 0;
    std::vector<int> passageIds;
};

/// Places (column, row) with a value; totals at -1. Intersection cells are keyed by the
/// ordered pair (smaller, larger).
using ReferenceTable = std::map<std::pair<int, int>, ReferenceCell>;

/// The frequency tables (absolute, percentages, occurrence) by plain loops over the project,
/// using the registry's connected-codings queries per cell.
ReferenceTable referenceFrequencies(const TableFilterData& filter, Calculation calculation,
                                    bool aggregationByCodes);

/// The intersection table by brute force over every pair of codings of each counted document.
ReferenceTable referenceIntersections(const TableFilterData& filter, bool aggregationByCodes);
