#pragma once

#include "data/DataItem.h"

/// Marks the items that may be members of a group: codes, texts, memos and AI dialogs. It adds
/// no operations, only its tag; a group tells its members' kinds apart by a dynamic type test
/// (`std::dynamic_pointer_cast`). Groups refer to their members weakly, so a member's lifetime
/// is never extended by a group.
class Groupable : public virtual DataItem {
protected:
    Groupable() { setTag(DataItemType::GROUPABLE, dataItemTagSet(DataItemType::GROUPABLE)); }
};
