#pragma once

#include <memory>

class Group;
class Q7Canvas;

/// Lookups over the groups panel's canvas, whose vertical list shows each group row
/// (`PaintedGroup`) followed by the rows of its members (`PaintedText`, `PaintedAIDialog`). Rows
/// are told apart by the layout id of their element.
class GroupLayout {
public:
    /// The business id of the last group row above the row with that layout id; -1 when no
    /// group row comes first. When no row has that layout id: the business id of the last group
    /// row (-1 without group rows).
    static int findGroupBusinessIdInLayout(Q7Canvas* canvas, int layoutId);
    /// The group of the nearest group row above the row with that layout id; null when no group
    /// row comes first or no row has that layout id.
    static std::shared_ptr<Group> findParentGroupInLayout(Q7Canvas* canvas, int layoutId);
};
