/*
 * Lays out a small sample of the table once per layout and derives the place of every cell from it
 * by arithmetic, so that cells need to exist only where someone asks for them. A layout measures
 * the sample into one start, pitch and extent per axis; queries in panel coordinates are turned
 * into index ranges on these axes, and the cells in range are created or reused. Rectangles are
 * computed from the axes and the grid's origin each time, not read from the cells. Queries by
 * position yield nothing before the first layout, whereas a cell asked for by index can be created
 * earlier and gets its layout later.
 */
#include "gui/painted/PaintedCellGrid.h"

#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedExpandableSizer.h"

#include <algorithm>
#include <numeric>

namespace {

// C++ division truncates towards zero, which would put a position just left of the grid into its
// first column. For -7 and 20 the quotient is 0 with a remainder and differing signs, so the
// result is -1. `b` must not be zero.
int floorDivide(int a, int b)
{
    const int quotient = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

// Rounds up by rounding the negated value down: 7 and 20 give -floorDivide(-7, 20), which is 1.
int ceilDivide(int a, int b)
{
    return -floorDivide(-a, b);
}

// The starting order, in which each place shows the calculation's entry of the same index. A
// negative count gives an empty list.
std::vector<int> identityPlaces(int count)
{
    std::vector<int> places(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(places.begin(), places.end(), 0);
    return places;
}

/// The template's cell rectangles by kind and place.
struct TemplateRects {
    // Indexed by row first, then by column.
    wxRect values[2][2];
    wxRect rowStripes[2];
    wxRect columnStripes[2];
    wxSize extent;
};

}  // namespace

// Both ends of the range are inclusive. With start 0, pitch 22, extent 20 and count 10, the range
// 25 to 70 gives first = ceil(6 / 22) = 1 and last = floor(70 / 22) = 3. The range 20 to 21 lies
// in a gap and gives {1, 0}. With a positive pitch, an empty result is therefore known only by
// first > last, not by a last index of -1.
std::pair<int, int> PaintedCellGrid::Axis::indicesMeeting(int low, int high) const
{
    if (count <= 0 || extent <= 0 || high < low) {
        return {0, -1};
    }
    if (pitch <= 0) {
        // One place for all: the extent decides.
        return start <= high && start + extent - 1 >= low ? std::pair{0, count - 1}
                                                          : std::pair{0, -1};
    }
    const int first = std::max(0, ceilDivide(low - start - extent + 1, pitch));
    const int last = std::min(count - 1, floorDivide(high - start, pitch));
    return {first, last};
}

// Negative counts become zero here and in identityPlaces alike, so the lists match the counts. The
// stripe vectors are sized from m_columns and m_rows, which must therefore stay declared before
// them; their entries are null until a stripe is first needed.
PaintedCellGrid::PaintedCellGrid(const CellStyles& styles, int columns, int rows,
                                 TableCellLabelProvider** labelProvider,
                                 TableCellToolTipProvider** toolTipProvider)
    : m_styles(styles), m_columns(std::max(columns, 0)), m_rows(std::max(rows, 0)),
      m_labelProvider(labelProvider), m_toolTipProvider(toolTipProvider),
      m_columnPlaces(identityPlaces(columns)), m_rowPlaces(identityPlaces(rows)),
      m_columnStripes(static_cast<std::size_t>(m_columns)),
      m_rowStripes(static_cast<std::size_t>(m_rows))
{
    // The grid itself is never hit or painted: its cells are.
    setExposeFullScope(false);
}

// After a dispose the panel pointer is already null and this does nothing. Otherwise the attached
// panel must still exist here, because detach asks it for its source.
PaintedCellGrid::~PaintedCellGrid()
{
    detach();
}

// A grid serves one panel at a time, so the former one is released first. Null only detaches.
void PaintedCellGrid::attachTo(PaintedPanel* panel)
{
    detach();
    m_panel = panel;
    if (m_panel != nullptr) {
        m_panel->setScopeSource(this);
        m_panel->invalidateTree();
    }
}

void PaintedCellGrid::detach()
{
    // Another source may have been set on the panel since; only the grid's own registration is
    // taken back.
    if (m_panel != nullptr && m_panel->getScopeSource() == this) {
        m_panel->setScopeSource(nullptr);
    }
    m_panel = nullptr;
}

void PaintedCellGrid::dispose(std::vector<LayoutSupport*>& out)
{
    detach();
    Painted::dispose(out);
}

// The axes are relative to the grid, so a move changes nothing but the origin, and the next rectOf
// already gives the moved rectangles.
void PaintedCellGrid::useHandlePosition(const wxPoint& position)
{
    Painted::useHandlePosition(position);
    m_origin = position;
}

LayoutResult PaintedCellGrid::useLayout(double scale, ElementStyle elementStyle, wxDC* dc,
                                        Boundaries& outer, Boundaries& inner, LayoutMode)
{
    // Has to run before the loop: rectOf and layoutCell read the axes, scale and style that it
    // stores.
    measureTemplate(scale, elementStyle, dc, outer, inner);
    // The created cells follow a new scale or style.
    for (const auto& [painted, created] : m_placeOf) {
        layoutCell(*created.cell, rectOf(created.place));
    }
    return LayoutResult(Boundaries(wxPoint(0, 0), m_extent));
}

// Builds a throwaway panel of two rows and two columns, lays it out, reads the cells' rectangles
// back and extends them to the full counts. Two of each are the least that show a pitch, which is
// the distance from the first to the second. The sample cells get no providers, as they are
// measured but not painted.
void PaintedCellGrid::measureTemplate(double scale, ElementStyle elementStyle, wxDC* dc,
                                      const Boundaries& outer, const Boundaries& inner)
{
    // The same sizers and cells as a grid of all cells would have, two by two.
    auto* root = PaintedExpandableSizer::create(2);
    auto* rowBox = PaintedBoxSizer::create(m_styles.rowBox, 4, wxVERTICAL, false);
    auto* stripeBox = PaintedBoxSizer::create(m_styles.stripeBox, 2, wxHORIZONTAL, false);
    root->addSizer(rowBox);
    root->addSizer(stripeBox);
    for (int c = 0; c < 2; ++c) {
        stripeBox->addPainted(
            new PaintedCell(m_styles.columnStripe, c, -1, nullptr, nullptr, PaintedCell::COLUMN));
    }
    for (int r = 0; r < 2; ++r) {
        rowBox->addPainted(
            new PaintedCell(m_styles.rowStripe, -1, r, nullptr, nullptr, PaintedCell::ROW));
        auto* cells = PaintedBoxSizer::create(m_styles.rowBox, 2, wxHORIZONTAL, false);
        for (int c = 0; c < 2; ++c) {
            cells->addPainted(
                new PaintedCell(m_styles.value, c, r, nullptr, nullptr, PaintedCell::VALUE));
        }
        rowBox->addSizer(cells);
    }
    PaintedPanel panel;
    // The panel is a local variable, so it must not be among the items deleted further down.
    panel.setDisposable(false);
    panel.setExposeFullScope(false);
    panel.setSizer(root);
    // Starting at (0, 0) makes the measured places relative to the grid; rectOf adds the origin
    // later.
    Boundaries outerBounds(wxPoint(0, 0), outer.GetSize());
    Boundaries innerBounds(wxPoint(0, 0), inner.GetSize());
    const LayoutResult laid =
        panel.layout(scale, elementStyle, dc, outerBounds, innerBounds, LayoutMode::Force);
    std::vector<PaintedScope> scopes;
    panel.collect(scopes);

    TemplateRects rects;
    rects.extent = laid.getOuterBoundaries().GetSize();
    for (const PaintedScope& scope : scopes) {
        const auto* cell = dynamic_cast<const PaintedCell*>(scope.getPainted());
        if (cell == nullptr || scope.getId() != SCOPE_FULL) {
            continue;
        }
        // Rows and columns are the sample's own 0 and 1, which fit the arrays. A stripe has -1 for
        // its other coordinate, so that one must not be used as an index.
        switch (cell->getCellType()) {
        case PaintedCell::VALUE:
            rects.values[cell->getRow()][cell->getColumn()] = scope.getRect();
            break;
        case PaintedCell::ROW:
            rects.rowStripes[cell->getRow()] = scope.getRect();
            break;
        case PaintedCell::COLUMN:
            rects.columnStripes[cell->getColumn()] = scope.getRect();
            break;
        default:
            break;
        }
    }
    // The rectangles have to be copied before this point, since the collected scopes refer to
    // cells that are now deleted.
    std::vector<LayoutSupport*> items;
    panel.dispose(items);
    for (LayoutSupport* item : items) {
        delete item;
    }

    // Every row and column has the pitch of the template's second one; the stripes grow by
    // it with each further row or column.
    const int dx = rects.values[0][1].x - rects.values[0][0].x;
    const int dy = rects.values[1][0].y - rects.values[0][0].y;
    // Negative for fewer than two, which shrinks the sample instead of extending it. With cells 20
    // wide and a pitch of 22 the sample is 42 wide: ten columns give 42 + 8 * 22 = 218, one column
    // gives 42 - 22 = 20.
    const int moreColumns = m_columns - 2;
    const int moreRows = m_rows - 2;
    m_valueX = {rects.values[0][0].x, dx, rects.values[0][0].width, m_columns};
    m_valueY = {rects.values[0][0].y, dy, rects.values[0][0].height, m_rows};
    // A row stripe stands at a single place across, so pitch 0 and count 1 send indicesMeeting
    // into its one-place branch. Without columns the width can fall to zero or below, which that
    // method answers with no hit.
    m_rowStripeX = {rects.rowStripes[0].x, 0, rects.rowStripes[0].width + moreColumns * dx, 1};
    m_rowStripeY = {rects.rowStripes[0].y, rects.rowStripes[1].y - rects.rowStripes[0].y,
                    rects.rowStripes[0].height, m_rows};
    m_columnStripeX = {rects.columnStripes[0].x,
                       rects.columnStripes[1].x - rects.columnStripes[0].x,
                       rects.columnStripes[0].width, m_columns};
    m_columnStripeY = {rects.columnStripes[0].y, 0, rects.columnStripes[0].height + moreRows * dy,
                       1};
    // No columns at all would give 42 - 44 = -2 in the same example, hence the lower bound of
    // zero.
    m_extent = wxSize(std::max(0, rects.extent.x + moreColumns * dx),
                      std::max(0, rects.extent.y + moreRows * dy));
    // Kept for cells created after this layout, which must be laid out with the same scale and
    // style.
    m_scale = scale;
    m_elementStyle = elementStyle;
    m_measured = true;
}

// Gives the rectangle in panel coordinates from the place alone; the cell need not exist. Indices
// are not checked, and for a stripe only the coordinate it has is used.
wxRect PaintedCellGrid::rectOf(const Place& place) const
{
    switch (place.type) {
    case PaintedCell::VALUE:
        return wxRect(m_origin.x + m_valueX.at(place.column), m_origin.y + m_valueY.at(place.row),
                      m_valueX.extent, m_valueY.extent);
    case PaintedCell::ROW:
        return wxRect(m_origin.x + m_rowStripeX.start, m_origin.y + m_rowStripeY.at(place.row),
                      m_rowStripeX.extent, m_rowStripeY.extent);
    case PaintedCell::COLUMN:
        return wxRect(m_origin.x + m_columnStripeX.at(place.column),
                      m_origin.y + m_columnStripeY.start, m_columnStripeX.extent,
                      m_columnStripeY.extent);
    default:
        return wxRect();
    }
}

void PaintedCellGrid::layoutCell(PaintedCell& cell, const wxRect& rect) const
{
    // A cell created before the first measurement is only recorded; useLayout reaches it later
    // through m_placeOf.
    if (!m_measured) {
        return;
    }
    cell.layout(m_scale, m_elementStyle, nullptr, Boundaries(rect), Boundaries(rect),
                LayoutMode::Force);
    // The sizers would have given an expanding stripe the grid's length.
    if (InnerScope* full = cell.getFullScope()) {
        full->setRect(rect);
    }
}

// Callers must have checked that the place is inside the grid and still empty. A second cell for
// the same place would destroy the first one, while m_placeOf and the canvas's records still point
// to it.
PaintedCell* PaintedCellGrid::create(const Place& place)
{
    PaintedCell* cell = nullptr;
    switch (place.type) {
    case PaintedCell::VALUE:
        // The cell is stored under its painted place but told the calculation's column and row
        // from the lists, which is what it passes to the providers.
        cell = new PaintedCell(m_styles.value, m_columnPlaces[place.column], m_rowPlaces[place.row],
                               m_labelProvider, m_toolTipProvider, PaintedCell::VALUE);
        m_values[keyOf(place.column, place.row)].reset(cell);
        break;
    case PaintedCell::ROW:
        cell = new PaintedCell(m_styles.rowStripe, -1, m_rowPlaces[place.row], nullptr, nullptr,
                               PaintedCell::ROW);
        m_rowStripes[place.row].reset(cell);
        break;
    case PaintedCell::COLUMN:
        cell = new PaintedCell(m_styles.columnStripe, m_columnPlaces[place.column], -1, nullptr,
                               nullptr, PaintedCell::COLUMN);
        m_columnStripes[place.column].reset(cell);
        break;
    default:
        return nullptr;
    }
    // This map does not own the cells; the containers above do. It leads from a cell back to its
    // painted place, which the cell itself does not know once the lists are reordered.
    m_placeOf.emplace(cell, Created{cell, place});
    layoutCell(*cell, rectOf(place));
    return cell;
}

// Works before the first layout too, as only the indices are checked.
PaintedCell* PaintedCellGrid::cellAt(int column, int row)
{
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows) {
        return nullptr;
    }
    const auto found = m_values.find(keyOf(column, row));
    if (found != m_values.end()) {
        return found->second.get();
    }
    return create({PaintedCell::VALUE, column, row});
}

PaintedCell* PaintedCellGrid::columnStripeAt(int column)
{
    if (column < 0 || column >= m_columns) {
        return nullptr;
    }
    if (PaintedCell* stripe = m_columnStripes[column].get()) {
        return stripe;
    }
    return create({PaintedCell::COLUMN, column, -1});
}

PaintedCell* PaintedCellGrid::rowStripeAt(int row)
{
    if (row < 0 || row >= m_rows) {
        return nullptr;
    }
    if (PaintedCell* stripe = m_rowStripes[row].get()) {
        return stripe;
    }
    return create({PaintedCell::ROW, -1, row});
}

// A list of another length is ignored, since every painted column needs exactly one entry. The
// entries themselves are not checked.
void PaintedCellGrid::setColumnPlaces(const std::vector<int>& places)
{
    if (places.size() != m_columnPlaces.size()) {
        return;
    }
    m_columnPlaces = places;
    for (const auto& [painted, created] : m_placeOf) {
        // A row stripe has column -1, which would index outside the list.
        if (created.place.type != PaintedCell::ROW) {
            created.cell->setColumn(m_columnPlaces[created.place.column]);
        }
    }
}

void PaintedCellGrid::setRowPlaces(const std::vector<int>& places)
{
    if (places.size() != m_rowPlaces.size()) {
        return;
    }
    m_rowPlaces = places;
    for (const auto& [painted, created] : m_placeOf) {
        // Column stripes are left out for the same reason: their row is -1.
        if (created.place.type != PaintedCell::COLUMN) {
            created.cell->setRow(m_rowPlaces[created.place.row]);
        }
    }
}

// Both ranges are inclusive and must lie inside the grid, because cellAt gives null outside it and
// the result is appended untested. A range with first > last appends nothing.
void PaintedCellGrid::appendValues(std::pair<int, int> columns, std::pair<int, int> rows,
                                   std::vector<PaintedScope>& out)
{
    for (int r = rows.first; r <= rows.second; ++r) {
        for (int c = columns.first; c <= columns.second; ++c) {
            PaintedCell* cell = cellAt(c, r);
            out.emplace_back(cell, rectOf({PaintedCell::VALUE, c, r}), SCOPE_FULL);
        }
    }
}

void PaintedCellGrid::appendStripes(const wxRect& area, std::vector<PaintedScope>& out)
{
    const int left = area.x - m_origin.x;
    const int top = area.y - m_origin.y;
    // The last pixel inside the area, as indicesMeeting takes inclusive ends.
    const int right = left + area.width - 1;
    const int bottom = top + area.height - 1;
    // Testing only the last index is enough here because this axis has pitch 0, for which no hit
    // is exactly {0, -1}. On an axis with a positive pitch the test would let gaps through.
    if (m_rowStripeX.indicesMeeting(left, right).second >= 0) {
        const auto [first, last] = m_rowStripeY.indicesMeeting(top, bottom);
        for (int r = first; r <= last; ++r) {
            out.emplace_back(rowStripeAt(r), rectOf({PaintedCell::ROW, -1, r}), SCOPE_FULL);
        }
    }
    if (m_columnStripeY.indicesMeeting(top, bottom).second >= 0) {
        const auto [first, last] = m_columnStripeX.indicesMeeting(left, right);
        for (int c = first; c <= last; ++c) {
            out.emplace_back(columnStripeAt(c), rectOf({PaintedCell::COLUMN, c, -1}), SCOPE_FULL);
        }
    }
}

// Appends to `out` without clearing it, and creates the cells that the rectangle meets for the
// first time. The cost follows the size of the rectangle, not that of the table.
void PaintedCellGrid::findIntersecting(const wxRect& rect, std::vector<PaintedScope>& out)
{
    if (!m_measured || rect.width <= 0 || rect.height <= 0) {
        return;
    }
    const int left = rect.x - m_origin.x;
    const int top = rect.y - m_origin.y;
    appendStripes(rect, out);
    appendValues(m_valueX.indicesMeeting(left, left + rect.width - 1),
                 m_valueY.indicesMeeting(top, top + rect.height - 1), out);
}

// A point is a rectangle of one pixel. In a gap between value cells it can still meet a stripe.
void PaintedCellGrid::findAtPos(const wxPoint& point, std::vector<PaintedScope>& out)
{
    findIntersecting(wxRect(point, wxSize(1, 1)), out);
}

void PaintedCellGrid::findNearCandidates(const wxPoint& point, std::vector<PaintedScope>& out,
                                         int k)
{
    // The counts must be tested before the clamp below, whose upper bound would be -1 for an empty
    // grid, and std::clamp is undefined when the bounds are reversed. `k` only has to be positive:
    // up to nine value cells and two stripes are appended whatever its size.
    if (!m_measured || k <= 0 || m_columns == 0 || m_rows == 0) {
        return;
    }
    // The cells around the nearest place inside the grid, and the stripes through it.
    const auto nearest = [](const Axis& axis, int position) {
        if (axis.pitch <= 0) {
            return 0;
        }
        // Points outside are drawn to the edge. With start 0, pitch 22 and ten columns, position
        // 500 gives 22 and is clamped to 9, while -30 gives -2 and is clamped to 0.
        return std::clamp(floorDivide(position - axis.start, axis.pitch), 0, axis.count - 1);
    };
    const int column = nearest(m_valueX, point.x - m_origin.x);
    const int row = nearest(m_valueY, point.y - m_origin.y);
    appendValues({std::max(0, column - 1), std::min(m_columns - 1, column + 1)},
                 {std::max(0, row - 1), std::min(m_rows - 1, row + 1)}, out);
    out.emplace_back(rowStripeAt(row), rectOf({PaintedCell::ROW, -1, row}), SCOPE_FULL);
    out.emplace_back(columnStripeAt(column), rectOf({PaintedCell::COLUMN, column, -1}), SCOPE_FULL);
}

// The element serves only as a key, so one that does not belong to the grid is simply not found.
// The answer carries the rectangle of the current layout and origin, not the one passed in.
std::optional<PaintedScope> PaintedCellGrid::findScope(const PaintedScope& scope)
{
    if (!scope.hasPainted() || scope.getId() != SCOPE_FULL) {
        return std::nullopt;
    }
    const auto found = m_placeOf.find(scope.getPainted());
    if (found == m_placeOf.end()) {
        return std::nullopt;
    }
    return PaintedScope(scope.getPainted(), rectOf(found->second.place), SCOPE_FULL);
}

// Places along an axis are evenly spaced, so the first and last cell of each kind bound all those
// between them. No cell is created for this.
wxRect PaintedCellGrid::getSpanningRect() const
{
    if (!m_measured || m_columns == 0 || m_rows == 0) {
        return wxRect(0, 0, 0, 0);
    }
    wxRect spanning = rectOf({PaintedCell::VALUE, 0, 0});
    spanning.Union(rectOf({PaintedCell::VALUE, m_columns - 1, m_rows - 1}));
    spanning.Union(rectOf({PaintedCell::ROW, -1, 0}));
    spanning.Union(rectOf({PaintedCell::ROW, -1, m_rows - 1}));
    spanning.Union(rectOf({PaintedCell::COLUMN, 0, -1}));
    spanning.Union(rectOf({PaintedCell::COLUMN, m_columns - 1, -1}));
    return spanning;
}
