#pragma once

#include "gui/painted/Painted.h"
#include "gui/painted/PaintedCell.h"
#include "gui/painted/PaintedPanel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class TableCellLabelProvider;
class TableCellToolTipProvider;

/// The value area of an analysis table: rows times columns of value cells with a stripe under
/// each column and over each row, as one layout item. A table of all texts by all codes has
/// hundreds of thousands of cells, of which a view shows a few hundred: the grid lays out a
/// template of two rows and two columns with the cells' own styles and sizers, takes the cells'
/// places from it (every row and column has the same pitch), and answers the canvas's
/// hit-testing, painting and scope look-ups by position, creating a cell only when it is painted,
/// hit or asked for. A created cell lives as long as the grid, so that the canvas's hover and
/// click records stay valid.
///
/// Each painted place shows the calculation's column (row) that the places list names: a table
/// reordered in place changes the lists, not the cells' places. The grid answers for its panel
/// once `attachTo` was called and until it is disposed. Main thread only.
class PaintedCellGrid : public Painted, public PanelScopeSource {
public:
    /// The styles of the cells and of the sizers that hold them (shared, not owned).
    struct CellStyles {
        Styles* value = nullptr;
        Styles* rowStripe = nullptr;
        Styles* columnStripe = nullptr;
        /// The box of the rows and the box of each row's cells.
        Styles* rowBox = nullptr;
        /// The box of the column stripes.
        Styles* stripeBox = nullptr;
    };

    /// `labelProvider` and `toolTipProvider` are the addresses the value cells read through.
    PaintedCellGrid(const CellStyles& styles, int columns, int rows,
                    TableCellLabelProvider** labelProvider,
                    TableCellToolTipProvider** toolTipProvider);
    ~PaintedCellGrid() override;
    PaintedCellGrid(const PaintedCellGrid&) = delete;
    PaintedCellGrid& operator=(const PaintedCellGrid&) = delete;

    /// Answers the queries of `panel`, whose coordinates the grid's place is given in.
    void attachTo(PaintedPanel* panel);
    /// Lets go of the panel first, so that it no longer answers through a disposed grid.
    void dispose(std::vector<LayoutSupport*>& out) override;

    int getColumnCount() const { return m_columns; }
    int getRowCount() const { return m_rows; }
    /// The value cell at a painted place, created on first use; null outside the grid.
    PaintedCell* cellAt(int column, int row);
    PaintedCell* columnStripeAt(int column);
    PaintedCell* rowStripeAt(int row);
    /// The calculation's column (row) shown at each painted place.
    const std::vector<int>& getColumnPlaces() const { return m_columnPlaces; }
    const std::vector<int>& getRowPlaces() const { return m_rowPlaces; }
    /// The created cells show the new places at the next paint; no repaint is requested.
    void setColumnPlaces(const std::vector<int>& places);
    void setRowPlaces(const std::vector<int>& places);
    /// How many cells were created so far (values and stripes).
    std::size_t getCreatedCellCount() const { return m_placeOf.size(); }

    // Hit-testing and painting for the panel, in its coordinates.
    void findIntersecting(const wxRect& rect, std::vector<PaintedScope>& out) override;
    void findAtPos(const wxPoint& point, std::vector<PaintedScope>& out) override;
    void findNearCandidates(const wxPoint& point, std::vector<PaintedScope>& out, int k) override;
    std::optional<PaintedScope> findScope(const PaintedScope& scope) override;
    wxRect getSpanningRect() const override;

protected:
    LayoutResult useLayout(double scale, ElementStyle elementStyle, wxDC* dc, Boundaries& outer,
                           Boundaries& inner, LayoutMode mode) override;
    void useHandlePosition(const wxPoint& position) override;
    void useDraw(const InnerScope&) override {}

private:
    /// Where one kind of cell stands along one axis: the first one's start, the distance
    /// between neighbours, each one's extent and how many there are.
    struct Axis {
        int start = 0;
        int pitch = 1;
        int extent = 0;
        int count = 0;
        /// The first and last index whose extent meets [low, high]; first > last for none.
        std::pair<int, int> indicesMeeting(int low, int high) const;
        wxCoord at(int index) const { return start + index * pitch; }
    };
    struct Place {
        PaintedCell::Type type;
        int column;
        int row;
    };
    struct Created {
        PaintedCell* cell;
        Place place;
    };

    /// Lays a grid of two rows and two columns out as the table's sizers would and takes the
    /// cells' places from it.
    void measureTemplate(double scale, ElementStyle elementStyle, wxDC* dc, const Boundaries& outer,
                         const Boundaries& inner);
    wxRect rectOf(const Place& place) const;
    PaintedCell* create(const Place& place);
    void layoutCell(PaintedCell& cell, const wxRect& rect) const;
    void appendValues(std::pair<int, int> columns, std::pair<int, int> rows,
                      std::vector<PaintedScope>& out);
    void appendStripes(const wxRect& area, std::vector<PaintedScope>& out);
    void detach();
    std::int64_t keyOf(int column, int row) const
    {
        return static_cast<std::int64_t>(row) * m_columns + column;
    }

    CellStyles m_styles;
    int m_columns;
    int m_rows;
    TableCellLabelProvider** m_labelProvider;
    TableCellToolTipProvider** m_toolTipProvider;
    PaintedPanel* m_panel = nullptr;
    std::vector<int> m_columnPlaces;
    std::vector<int> m_rowPlaces;

    bool m_measured = false;
    double m_scale = 1.0;
    ElementStyle m_elementStyle = ELEMENT_STYLE_NORMAL;
    wxPoint m_origin{0, 0};
    wxSize m_extent{0, 0};
    Axis m_valueX;
    Axis m_valueY;
    /// The row stripes across, the column stripes down: one place, the length of the grid.
    Axis m_rowStripeX;
    Axis m_rowStripeY;
    Axis m_columnStripeX;
    Axis m_columnStripeY;

    std::unordered_map<std::int64_t, std::unique_ptr<PaintedCell>> m_values;
    std::vector<std::unique_ptr<PaintedCell>> m_columnStripes;
    std::vector<std::unique_ptr<PaintedCell>> m_rowStripes;
    std::unordered_map<const Painted*, Created> m_placeOf;
};
