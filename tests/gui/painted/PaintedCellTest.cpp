/*
 * Checks a plain coloured area and the table cell by drawing them into a memory image and reading
 * pixels back, and by asking the cell for its label and tool tip. FakeProvider spells the
 * requested column and row into its text, so swapped arguments show up in the string. A cell
 * receives the address of a provider pointer, not the provider itself, and the tests redirect that
 * pointer after construction to see the cell follow. Elements are laid out on the canvas before
 * they are drawn or asked for a tool tip.
 */
#include "gui/painted/PaintedCell.h"
#include "gui/painted/PaintedArea.h"
#include "gui/painted/TableCellLabelProvider.h"
#include "gui/painted/TableCellToolTipProvider.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

#include "MemoryCanvas.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const wxColour HOVER_FILL(248, 220, 160);

// Serves as label and tool tip provider at once; the prefix shows which of two instances supplied
// a label.
class FakeProvider : public TableCellLabelProvider, public TableCellToolTipProvider {
public:
    explicit FakeProvider(wxString prefix) : m_prefix(std::move(prefix)) {}
    wxString getLabel(int column, int row) override
    {
        ++calls;
        return m_prefix + wxString::Format("%d/%d", column, row);
    }
    wxString getToolTip(int column, int row) override
    {
        return "tip " + wxString::Format("%d/%d", column, row);
    }
    int calls = 0;

private:
    wxString m_prefix;
};

/// The darkest channel value of the rectangle.
int darkest(const wxImage& image, const wxRect& rect)
{
    // White is the starting value, so an empty rectangle gives 255. GetBottom and GetRight are
    // inclusive in wxRect, hence the <= in both loops.
    int result = 255;
    for (int y = rect.y; y <= rect.GetBottom(); ++y) {
        for (int x = rect.x; x <= rect.GetRight(); ++x) {
            result = std::min({result, int{image.GetRed(x, y)}, int{image.GetGreen(x, y)},
                               int{image.GetBlue(x, y)}});
        }
    }
    return result;
}

}  // namespace

TEST(PaintedAreaTest, IsItsBackgroundInItsSize)
{
    MemoryCanvas canvas;
    PaintedArea area(BaseSize<wxSize>(wxSize(10, 4)), *wxBLUE);
    const LayoutResult result = canvas.layout(area, Boundaries::NULL_BOUNDARIES, 2.0);
    // The base size 10 x 4 is doubled by the scale of 2.0.
    EXPECT_EQ(result.getOuterBoundaries().GetSize(), wxSize(20, 8));
    canvas.drawAll(result);
    const wxImage drawn = canvas.image();
    // In a width of 20 the last column is 19. It is compared with a tolerance, while column 20
    // just outside must be exactly white.
    EXPECT_TRUE(MemoryCanvas::near(drawn, 19, 7, *wxBLUE)) << "the last pixel, smoothed";
    EXPECT_EQ(MemoryCanvas::at(drawn, 20, 7), MemoryCanvas::rgb(*wxWHITE));
    std::unique_ptr<PaintedArea> copy(area.clone());
    EXPECT_EQ(copy->getStyles()->getBackgroundColor(), *wxBLUE);
    EXPECT_TRUE(copy->matchesExactType(pgfTypeBit(3)));
}

TEST(PaintedCellTest, KindAndHoverDecideHighlightAndLabel)
{
    // One row of the table: the cell's kind and hover state, then what the drawn image must show.
    struct Case {
        const char* name;
        PaintedCell::Type type;
        bool hovered;
        bool fill;
        bool orangeOutline;
        /// 0 no label, 1 black, 2 the totals' grey.
        int label;
    };
    // Among the hovered kinds only the value gets the orange outline, and only the header stays
    // without a fill.
    const Case cases[] = {
        {"value", PaintedCell::VALUE, false, false, false, 1},
        {"value hovered", PaintedCell::VALUE, true, true, true, 1},
        {"column hovered", PaintedCell::COLUMN, true, true, false, 0},
        {"row", PaintedCell::ROW, false, false, false, 0},
        {"corner hovered", PaintedCell::CORNER, true, true, false, 0},
        {"header hovered", PaintedCell::HEADER, true, false, false, 2},
    };
    FakeProvider provider("");
    TableCellLabelProvider* labels = &provider;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryCanvas canvas;
        auto* styles = new Styles();
        styles->setScaledSize(BaseSize<wxSize>(wxSize(60, 24)));
        PaintedCell cell(styles, 2, 3, &labels, nullptr, c.type);
        // The hover state is set before the layout and drawing whose pixels are read.
        if (c.hovered) {
            cell.setHovered(SCOPE_FULL);
        }
        canvas.drawAll(canvas.layout(cell));
        const wxImage drawn = canvas.image();
        // The fill is compared exactly at a pixel inside the cell. The corner pixel gets a
        // tolerance of 40, since a smoothed outline mixes with what lies beneath it.
        EXPECT_EQ(MemoryCanvas::near(drawn, 3, 3, HOVER_FILL, 0), c.fill);
        EXPECT_EQ(MemoryCanvas::near(drawn, 0, 0, Q7_ORANGE, 40), c.orangeOutline);
        // The 60 x 24 cell is measured without its outermost pixels, to keep the edge of the
        // outline from counting as ink.
        const int ink = darkest(drawn, wxRect(1, 1, 58, 22));
        switch (c.label) {
        case 0:
            // Blue is the fill's darkest channel at 160. Without text, a filled cell gives 160 and
            // an unfilled white one 255, and both pass.
            EXPECT_GE(ink, HOVER_FILL.Blue()) << "no text";
            break;
        case 1:
            EXPECT_LT(ink, 60) << "black text";
            break;
        default:
            // The header has no fill, so anything below 230 comes from text, and the lower bound
            // then excludes black.
            EXPECT_LT(ink, 230) << "some text";
            EXPECT_GE(ink, TABLE_TOTALS_TEXT_CLR.Red())
                << "the totals' grey, not the values' black";
            break;
        }
    }
}

TEST(PaintedCellTest, ProvidersAreReadThroughTheOwnersPointerAtEveryUse)
{
    FakeProvider first("a:");
    FakeProvider second("b:");
    // The cell reads through these variables later, so they are declared before it and outlive it.
    TableCellLabelProvider* labels = &first;
    TableCellToolTipProvider* tips = &first;
    PaintedCell cell(new Styles(), 4, 7, &labels, &tips, PaintedCell::VALUE);
    EXPECT_EQ(cell.getLabel(), "a:4/7") << "column first, then row";
    EXPECT_EQ(cell.getColumn(), 4);
    EXPECT_EQ(cell.getRow(), 7);
    labels = &second;
    EXPECT_EQ(cell.getLabel(), "b:4/7");
    // A null provider is a permitted state and leads to an empty label.
    labels = nullptr;
    EXPECT_EQ(cell.getLabel(), "");

    MemoryCanvas canvas;
    canvas.layout(cell);
    // A missing tip becomes an empty string here and fails the comparison instead of throwing.
    EXPECT_EQ(cell.provideToolTip(SCOPE_FULL, wxPoint(0, 0)).value_or(""), "tip 4/7");
    tips = nullptr;
    EXPECT_FALSE(cell.provideToolTip(SCOPE_FULL, wxPoint(0, 0)));
    // The second way to have no tips: the cell gets no address at all, where above the address was
    // valid but held null.
    PaintedCell withoutTips(new Styles(), 0, -1, &labels, nullptr, PaintedCell::COLUMN);
    canvas.layout(withoutTips);
    EXPECT_FALSE(withoutTips.provideToolTip(SCOPE_FULL, wxPoint(0, 0)));
    withoutTips.setCellType(PaintedCell::HEADER);
    EXPECT_EQ(withoutTips.getCellType(), PaintedCell::HEADER);
    EXPECT_TRUE(cell.matchesExactType(pgfTypeBit(6)));
}
