#pragma once

#include "data/DataItem.h"

/// Marks the items that may be members of a group (codes, texts, memos, AI dialogs); adds no
/// operations, only its tag.
class Groupable : public virtual DataItem {
protected:
    Groupable() { setTag(DataItemType::GROUPABLE, dataItemTagSet(DataItemType::GROUPABLE)); }
};
