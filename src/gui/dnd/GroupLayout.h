#pragma once

#include "gui/painted/PaintedScope.h"

#include <memory>
#include <vector>

class Group;
class Q7Canvas;

/// Lookups over the groups panel's canvas, whose vertical list shows each group row
/// (`PaintedGroup`) followed by the rows of its members (`PaintedText`, `PaintedAIDialog`). Rows
/// are told apart by the layout id of their element. An object holds the rows as they lie when
/// it is made, for several lookups in one drag-over.
class GroupLayout {
public:
    explicit GroupLayout(Q7Canvas* canvas);

    /// The business id of the last group row above the row with that layout id; -1 when no
    /// group row comes first. When no row has that layout id: the business id of the last group
    /// row (-1 without group rows).
    int findGroupBusinessId(int layoutId) const;
    /// The group of the nearest group row above the row with that layout id; null when no group
    /// row comes first or no row has that layout id.
    std::shared_ptr<Group> findParentGroup(int layoutId) const;

    /// The same lookups on the rows of the canvas as they lie now.
    static int findGroupBusinessIdInLayout(Q7Canvas* canvas, int layoutId);
    static std::shared_ptr<Group> findParentGroupInLayout(Q7Canvas* canvas, int layoutId);

private:
    std::vector<PaintedScope> m_rows;
};
