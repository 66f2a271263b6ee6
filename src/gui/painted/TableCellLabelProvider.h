#pragma once

// The interface lives with the table calculations below the windows, which implement it.
#include "calculation/TableCellLabelProvider.h"
