#pragma once

#include "data/TableCellTypes.h"

/// The record of the summary view's filter: the one selected object and the three toggles that
/// say what its summary shows. `showComments` stands for the comments of the subcodes when a
/// code is selected and for those of the group when a group is. A plain value.
struct SummaryFilterData {
    FilterData filterData;
    bool showMemos = false;
    bool showCodings = true;
    bool showComments = false;
};
