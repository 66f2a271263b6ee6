#pragma once

#include "gui/painted/Painted.h"

class TableCellLabelProvider;
class TableCellToolTipProvider;

/// One cell of an analysis table. It reads the table's providers through the addresses of the
/// owner's provider pointers at every paint and tool-tip request, so that a provider replaced
/// behind the pointer shows at the next paint without new cells. Nothing is cached. Its box is
/// the default item layout; its clones are plain elements.
class PaintedCell : public Painted {
public:
    /// What a cell draws over its background.
    enum Type : int {
        /// A value cell: hovered, a light orange fill with an orange outline; the label in black.
        /// Its label shows only while the whole cell lies in its window: a figure cut at the
        /// edge of its pane would read as another one beside the totals ("1" of "10%").
        VALUE = 0,
        /// The cell of a column: hovered, a light orange fill.
        COLUMN = 1,
        /// The cell of a row: as a column cell.
        ROW = 2,
        /// A total: the label in the totals' grey, never a hover highlight; shown whole or not
        /// at all, as a value cell's.
        HEADER = 3,
        /// The corner cell: as a column cell.
        CORNER = 4,
    };

    /// `labelProvider` and `toolTipProvider` are addresses of the owner's provider pointers
    /// (not owned; `toolTipProvider` may be null for a cell without tool tips).
    PaintedCell(Styles* styles, int column, int row, TableCellLabelProvider** labelProvider,
                TableCellToolTipProvider** toolTipProvider, const Type& type);

    /// The current provider's label; empty without a provider.
    wxString getLabel() const;
    int getRow() const { return m_row; }
    int getColumn() const { return m_column; }
    /// Named apart from the layout kind `getType` of every layout item.
    Type getCellType() const { return m_type; }
    /// The next paint uses the new kind; no repaint is requested.
    void setCellType(Type type) { m_type = type; }
    /// The next paint shows the provider's cell at the new place (a table reordered in place
    /// keeps its cells where they are and moves what they show); no repaint is requested.
    void setColumn(int column) { m_column = column; }
    void setRow(int row) { m_row = row; }

protected:
    void useDraw(const InnerScope& scope) override;
    std::optional<wxString> useProvideToolTip(ScopeId id) override;

private:
    /// Whether `rect` (the cell as drawn) lies wholly in the client area of the window painted
    /// on; true when the drawing goes to no window (a picture in memory).
    bool wholeInView(const wxRect& rect) const;

    Type m_type;
    int m_row;
    int m_column;
    TableCellLabelProvider** m_labelProvider;
    TableCellToolTipProvider** m_toolTipProvider;
};
