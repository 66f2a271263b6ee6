/*
 * Compares a cell grid that works out its cells itself with the same table built from nested
 * sizers holding one painted object per cell. The fixture's shared styles feed both builds:
 * laidOutBySizers yields the reference rectangles, and GridPanel shows the grid in a panel that
 * can be searched. Both go through the same order of sizer, forced layout and fillTree before a
 * scope is looked up. The remaining tests probe hits at single pixels, creation of cells on
 * demand, reordering of columns and rows, and the panel's state after disposal. Disposed items are
 * handed back in a list and deleted by the test code.
 */
#include "gui/painted/PaintedCellGrid.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedExpandableSizer.h"
#include "gui/styles/Styles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

namespace {

constexpr int OVERLAY = 1;

/// The cell and sizer styles of an analysis table, shared by every cell as the table shares
/// them.
class CellGridTest : public ::testing::Test {
protected:
    CellGridTest()
    {
        // The styles are fixture members passed around by pointer, so no cell or sizer may own
        // them. They are marked shared before the first one is built.
        for (Styles* styles : {&m_value, &m_rowStripe, &m_columnStripe, &m_rowBox, &m_stripeBox}) {
            styles->setShared(true);
        }
        m_value.setScaledWidth(BaseSize<int>(44)).setScaledHeight(BaseSize<int>(30));
        // A stripe fixes only the size it has in common with the cells, 30 high for a row and 44
        // wide for a column, and expands along the other direction.
        m_rowStripe.setScaledHeight(BaseSize<int>(30)).setExpand(true);
        // The row stripe is a sibling of its row of cells in the vertical box. The overlay
        // position lets it share their pixels instead of taking a place of its own, and z index -1
        // puts it between the column stripes at -2 and the values.
        m_rowStripe.setZIndex(-1).setPosition(OVERLAY);
        m_columnStripe.setScaledWidth(BaseSize<int>(44)).setExpand(true).setZIndex(-2);
        m_rowBox.setScaledSpace(BaseSize<int>(3));
        m_stripeBox.setExpand(true).setZIndex(-2).setPosition(OVERLAY);
        // This has to equal the space of m_rowBox: both boxes then advance 44 + 3 = 47 pixels per
        // column at scale 1.0, which keeps each column stripe under its values.
        m_stripeBox.setScaledSpace(BaseSize<int>(3));
    }

    // The pointers are matched by position and all have the same type, so a swapped pair would
    // still compile.
    PaintedCellGrid::CellStyles styles()
    {
        return {&m_value, &m_rowStripe, &m_columnStripe, &m_rowBox, &m_stripeBox};
    }

    /// Every cell of a grid built of sizers, as the table built it before: kind, column and
    /// row to the rectangle.
    using Rects = std::map<std::tuple<int, int, int>, wxRect>;
    // Builds the reference table, returns its cell rectangles by value and passes the panel's
    // spanning rectangle out through the parameter, so nothing returned depends on the panel
    // deleted at the end.
    Rects laidOutBySizers(int columns, int rows, wxRect& spanning)
    {
        PaintedPanel panel;
        // The panel is a local object and must not be among the items that are deleted one by one
        // below.
        panel.setDisposable(false);
        auto* root = PaintedExpandableSizer::create(2);
        // Each row adds two entries, its stripe and its box of cells.
        auto* rowBox = PaintedBoxSizer::create(&m_rowBox, 2 * rows, wxVERTICAL, false);
        auto* stripeBox = PaintedBoxSizer::create(&m_stripeBox, columns, wxHORIZONTAL, false);
        root->addSizer(rowBox);
        root->addSizer(stripeBox);
        for (int c = 0; c < columns; ++c) {
            // A stripe has -1 for the index it lacks. Together with the kind this keeps the keys
            // of the result distinct.
            stripeBox->addPainted(
                new PaintedCell(&m_columnStripe, c, -1, nullptr, nullptr, PaintedCell::COLUMN));
        }
        for (int r = 0; r < rows; ++r) {
            rowBox->addPainted(
                new PaintedCell(&m_rowStripe, -1, r, nullptr, nullptr, PaintedCell::ROW));
            auto* cells = PaintedBoxSizer::create(&m_rowBox, columns, wxHORIZONTAL, false);
            for (int c = 0; c < columns; ++c) {
                cells->addPainted(
                    new PaintedCell(&m_value, c, r, nullptr, nullptr, PaintedCell::VALUE));
            }
            rowBox->addSizer(cells);
        }
        panel.setSizer(root);
        // No device context is needed, because the sizes come from the styles and these cells have
        // no label provider.
        panel.layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, Boundaries(), Boundaries(),
                     LayoutMode::Force);
        panel.fillTree(true, LayoutMode::Force);
        spanning = panel.getRelativeSpanningRect();
        Rects rects;
        // The tree may hold scopes of other elements too; the cast keeps only the cells.
        for (const PaintedScope& scope : panel.getTreeScopes()) {
            if (const auto* cell = dynamic_cast<const PaintedCell*>(scope.getPainted())) {
                rects[{cell->getCellType(), cell->getColumn(), cell->getRow()}] = scope.getRect();
            }
        }
        std::vector<LayoutSupport*> items;
        panel.dispose(items);
        for (LayoutSupport* item : items) {
            delete item;
        }
        return rects;
    }

    /// A panel showing a grid, laid out and indexed as the value canvas does it.
    struct GridPanel {
        PaintedPanel panel;
        // Owned through the panel's sizer and deleted with the disposed items, so it is valid only
        // as long as this struct.
        PaintedCellGrid* grid = nullptr;
        GridPanel(const PaintedCellGrid::CellStyles& styles, int columns, int rows)
        {
            panel.setDisposable(false);
            auto* root = PaintedExpandableSizer::create(2);
            grid = new PaintedCellGrid(styles, columns, rows, nullptr, nullptr);
            root->addPainted(grid);
            // Makes the grid the panel's scope source, through which the panel's searches reach
            // cells that are not elements of the sizer.
            grid->attachTo(&panel);
            panel.setSizer(root);
            panel.layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, Boundaries(), Boundaries(),
                         LayoutMode::Force);
            panel.fillTree(true, LayoutMode::Force);
        }
        ~GridPanel()
        {
            std::vector<LayoutSupport*> items;
            panel.dispose(items);
            for (LayoutSupport* item : items) {
                delete item;
            }
        }
        // A copy would dispose of the same sizer and grid a second time.
        GridPanel(const GridPanel&) = delete;
        GridPanel& operator=(const GridPanel&) = delete;

        // Looks the cell up by element and scope id; the rectangle in the key is empty and the
        // real one comes from the result. Gives nullopt if the panel does not find the cell.
        std::optional<wxRect> rectOf(PaintedCell* cell) const
        {
            const auto found = panel.findScope(PaintedScope(cell, wxRect(), SCOPE_FULL));
            return found ? std::optional<wxRect>(found->getRect()) : std::nullopt;
        }
        /// The cells under a point: kind, column, row.
        std::vector<std::tuple<int, int, int>> at(const wxPoint& point) const
        {
            std::vector<PaintedScope> found;
            panel.findAtPos(point, found);
            std::vector<std::tuple<int, int, int>> cells;
            for (const PaintedScope& scope : found) {
                if (const auto* cell = dynamic_cast<const PaintedCell*>(scope.getPainted())) {
                    cells.emplace_back(cell->getCellType(), cell->getColumn(), cell->getRow());
                }
            }
            // Sorting makes the result independent of the order in which the search reports
            // overlapping cells.
            std::sort(cells.begin(), cells.end());
            return cells;
        }
    };

    Styles m_value;
    Styles m_rowStripe;
    Styles m_columnStripe;
    Styles m_rowBox;
    Styles m_stripeBox;
};

}  // namespace

TEST_F(CellGridTest, PlacesEveryCellWhereTheSizersPlacedIt)
{
    // The shapes include a single cell, a single column and a single row, where one or both
    // directions have no space between cells.
    for (const auto& [columns, rows] :
         {std::pair{1, 1}, std::pair{2, 2}, std::pair{5, 3}, std::pair{1, 7}, std::pair{9, 1}}) {
        SCOPED_TRACE(testing::Message() << columns << " x " << rows);
        wxRect spanning;
        const Rects expected = laidOutBySizers(columns, rows, spanning);
        // For 5 x 3 this is 15 values + 5 column stripes + 3 row stripes = 23. Two cells with the
        // same key would make the map smaller and fail here.
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(columns * rows + columns + rows));
        GridPanel shown(styles(), columns, rows);
        EXPECT_EQ(shown.panel.getRelativeSpanningRect(), spanning);
        for (const auto& [key, rect] : expected) {
            const auto [type, column, row] = key;
            PaintedCell* cell = type == PaintedCell::VALUE    ? shown.grid->cellAt(column, row)
                                : type == PaintedCell::COLUMN ? shown.grid->columnStripeAt(column)
                                                              : shown.grid->rowStripeAt(row);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(shown.rectOf(cell), rect) << type << " " << column << " " << row;
        }
    }
}

TEST_F(CellGridTest, HitsACellUpToItsLastPixelAndNothingBeyondTheGrid)
{
    GridPanel shown(styles(), 3, 2);
    const wxRect first = *shown.rectOf(shown.grid->cellAt(0, 0));
    const wxRect last = *shown.rectOf(shown.grid->cellAt(2, 1));
    using Cells = std::vector<std::tuple<int, int, int>>;
    // Written in the order that at() sorts to, by kind first, so it depends on VALUE, COLUMN and
    // ROW having ascending values.
    const Cells firstCell{
        {PaintedCell::VALUE, 0, 0}, {PaintedCell::COLUMN, 0, -1}, {PaintedCell::ROW, -1, 0}};
    EXPECT_EQ(shown.at(first.GetTopLeft()), firstCell);
    // GetBottomRight is the last pixel inside a wxRect: x + 43 for a width of 44. One pixel
    // further is already outside.
    EXPECT_EQ(shown.at(first.GetBottomRight()), firstCell);
    // The space between two columns belongs to the row's stripe only.
    EXPECT_EQ(shown.at(first.GetTopRight() + wxPoint(1, 0)), (Cells{{PaintedCell::ROW, -1, 0}}));
    const Cells lastCell{
        {PaintedCell::VALUE, 2, 1}, {PaintedCell::COLUMN, 2, -1}, {PaintedCell::ROW, -1, 1}};
    EXPECT_EQ(shown.at(last.GetBottomRight()), lastCell);
    // Unlike the space between two columns, the pixel right of the last column has no row stripe
    // either, as the stripes end with the grid.
    EXPECT_TRUE(shown.at(last.GetBottomRight() + wxPoint(1, 0)).empty());
    EXPECT_TRUE(shown.at(last.GetBottomRight() + wxPoint(0, 1)).empty());
    EXPECT_TRUE(shown.at(wxPoint(-1, first.y)).empty());
    EXPECT_TRUE(shown.at(wxPoint(first.x, -1)).empty());
}

TEST_F(CellGridTest, CreatesOnlyTheCellsAViewShowsAndMovesWhatTheyShow)
{
    GridPanel shown(styles(), 2000, 200);
    // Layout and indexing of 400,000 values must not create a single cell object.
    EXPECT_EQ(shown.grid->getCreatedCellCount(), 0u);
    std::vector<PaintedScope> visible;
    shown.panel.findIntersecting(wxRect(4000, 3000, 400, 300), visible);
    // A few rows and columns of values with their stripes, each created once.
    const auto cells = std::count_if(visible.begin(), visible.end(), [](const PaintedScope& scope) {
        return dynamic_cast<const PaintedCell*>(scope.getPainted()) != nullptr;
    });
    // At 47 pixels per column and at least 30 per row, a window of 400 x 300 meets at most 10
    // columns and 11 rows: 110 values and 21 stripes, 131 cells in all.
    EXPECT_GT(cells, 20);
    EXPECT_LT(cells, 200);
    EXPECT_EQ(shown.grid->getCreatedCellCount(), static_cast<std::size_t>(cells));

    // cellAt takes a position in the grid, while getColumn and getRow tell which column and row of
    // the table are shown there. The pointer is kept to prove that a reorder changes existing
    // cells too.
    PaintedCell* cell = shown.grid->cellAt(1, 5);
    std::vector<int> columns = shown.grid->getColumnPlaces();
    std::swap(columns[0], columns[1]);
    shown.grid->setColumnPlaces(columns);
    EXPECT_EQ(cell->getColumn(), 0);
    EXPECT_EQ(shown.grid->cellAt(0, 5)->getColumn(), 1);
    EXPECT_EQ(shown.grid->columnStripeAt(1)->getColumn(), 0);
    std::vector<int> rows = shown.grid->getRowPlaces();
    std::swap(rows[5], rows[199]);
    shown.grid->setRowPlaces(rows);
    // The same object at position (1, 5) now shows column 0 and row 199, so both reorders apply
    // together.
    EXPECT_EQ(cell->getRow(), 199);
    EXPECT_EQ(shown.grid->rowStripeAt(199)->getRow(), 5);
}

TEST_F(CellGridTest, ADisposedGridNoLongerAnswersForThePanel)
{
    PaintedPanel panel;
    panel.setDisposable(false);
    auto* root = PaintedExpandableSizer::create(1);
    auto* grid = new PaintedCellGrid(styles(), 2, 2, nullptr, nullptr);
    root->addPainted(grid);
    grid->attachTo(&panel);
    panel.setSizer(root);
    panel.layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, Boundaries(), Boundaries(), LayoutMode::Force);
    EXPECT_EQ(panel.getScopeSource(), grid);
    std::vector<LayoutSupport*> items;
    panel.dispose(items);
    // The grid has to be detached by dispose, before the items are deleted, or the panel would
    // keep a pointer to a deleted source.
    EXPECT_EQ(panel.getScopeSource(), nullptr);
    std::vector<PaintedScope> found;
    // The items are still alive at this point, so the search tests the detachment alone.
    panel.findAtPos(wxPoint(1, 1), found);
    EXPECT_TRUE(found.empty());
    for (LayoutSupport* item : items) {
        delete item;
    }
}
