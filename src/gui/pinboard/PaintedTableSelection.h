#pragma once

#include "gui/painted/PaintedBoxSizer.h"

#include <vector>

class PaintedEntity;
class TableCell;

inline constexpr int PGF_BIT_TABLE_SELECTION = 44;

/// The header row of a pinned analysis-table cell: the row item and the column code side by
/// side, the last row carrying the close box. The sizer owns the rows.
class PaintedTableSelection : public PaintedBoxSizer {
public:
    /// The rows of `cell` in the popup's look (39) with `inPopup`, else in the board's (41).
    static PaintedTableSelection* create(const TableCell& cell, bool inPopup);

    PaintedTableSelection();
    PaintedTableSelection(const PaintedTableSelection& other);
    PaintedTableSelection* clone() const override;

    /// Stretches the row over the free width and appends it.
    void addEntity(PaintedEntity* row);
    const std::vector<PaintedEntity*>& getEntities() const { return m_entities; }

    void useApplyTheme(Theme theme) override;
    void useHighlight() override;

private:
    std::vector<PaintedEntity*> m_entities;
};
