#pragma once

#include "data/TableCellTypes.h"
#include "utils/EnumNames.h"

#include <string>

/// What a search looks for and how its hits are shown.
struct SearchFilterData {
    /// Empty: the whole project; else the texts, groups, AI dialogs and codes to search.
    FilterData scope;
    std::wstring searchTerm;
    bool caseSensitive = false;
    bool wholeWord = false;
    SearchFilterResultMode resultMode = SearchFilterResultMode::WORD_COUNT;
};
