// The figures of the analysis table as the screen shows them: a cell cut by the edge of its pane
// beside the totals shows no part of its figure.
#include "TableFixture.h"

#include "gui/TextContrast.h"
#include "gui/draw/WindowCapture.h"
#include "gui/painted/DropDownOption.h"
#include "gui/popups/DropDownCtrl.h"

#include "support/EventWaits.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <string>

namespace tabletest {
namespace {

/// Below this, a place of a picture shows no glyph: its pixels are one fill (with the edges of
/// a grid line at most).
constexpr double NO_TEXT_RATIO = 1.3;

class TableFiguresTest : public TableFixture {
protected:
    void choose(Calculation calculation)
    {
        for (DropDownOption* option : table->getCalculationDropDown()->getOptions()) {
            if (dynamic_cast<TypedDropDownOption<Calculation>*>(option)->getValue() ==
                calculation) {
                table->getCalculationDropDown()->commitSelection(option);
            }
        }
        testsupport::waitForInputHandled();
    }

    /// The cells painted in `canvas` (in slot order) that its right edge cuts, and one it shows
    /// whole, in the canvas's client coordinates.
    struct Cut {
        wxRect cut;
        wxRect whole;
    };
    static std::optional<Cut> cutAtTheRight(Q7Canvas* canvas, const std::vector<Painted*>& cells)
    {
        const int width = canvas->GetClientSize().x;
        std::optional<wxRect> whole;
        for (Painted* cell : cells) {
            const auto rect = rectOf(canvas, cell);
            if (!rect) {
                continue;
            }
            const wxRect client(rect->GetPosition() - canvas->getScrollPos(), rect->GetSize());
            if (client.x >= 0 && client.GetRight() < width) {
                whole = client;
            } else if (client.x < width && client.GetRight() >= width && whole) {
                return Cut{client, *whole};
            }
        }
        return std::nullopt;
    }

    /// The strongest contrast in the part of `rect` that `picture` holds.
    static double contrastIn(const wxImage& picture, const wxRect& rect)
    {
        const wxRect shown = rect.Intersect(wxRect(picture.GetSize()));
        return shown.IsEmpty() ? 1.0 : textcontrast::measure(picture.GetSubImage(shown)).ratio;
    }
};

// "Percentages per code" with every text and code: the figures are at their widest, and the
// last column the values' pane shows in part stands right before the totals.
TEST_F(TableFiguresTest, ACellCutBesideTheTotalsShowsNoPartOfItsFigure)
{
    populate(8, 24);
    makeTable(Table::TEXTS_BY_CODES, wxSize(1000, 600));
    table->setFilterData(criteria(firstTexts(8), firstCodes(24)));
    testsupport::waitForInputHandled();
    choose(Calculation::PERCENTAGES_PER_CODE);
    WindowCapture::movePointerAway();

    const auto rows = paintedRows();
    ASSERT_FALSE(rows.empty());
    std::vector<Painted*> firstRow;
    for (PaintedCell* cell : rows.front()) {
        firstRow.push_back(cell);
    }
    std::vector<Painted*> totals;
    PaintedStrip* columnTotals = table->getColumnTotals();
    ASSERT_NE(columnTotals, nullptr);
    for (int slot = 0; slot < columnTotals->getCount(); ++slot) {
        totals.push_back(totalAt(table->getAggregationRowCanvas(), slot));
    }
    // A frame whose width cuts a column: half a column wider when the first one happened not to.
    auto values = cutAtTheRight(table->getValueCanvas(), firstRow);
    if (!values) {
        const auto cell = rectOf(table->getValueCanvas(), firstRow.front());
        ASSERT_TRUE(cell);
        tableFrame->SetSize(tableFrame->GetSize() + wxSize(cell->width / 2, 0));
        tableFrame->Layout();
        testsupport::waitForInputHandled();
        values = cutAtTheRight(table->getValueCanvas(), firstRow);
    }
    ASSERT_TRUE(values) << "no column cut by the values' pane";
    const auto sums = cutAtTheRight(table->getAggregationRowCanvas(), totals);
    ASSERT_TRUE(sums) << "no total cut by the totals' pane";

    struct Case {
        const char* name;
        Q7Canvas* canvas;
        Cut cells;
    };
    const Case cases[] = {
        {"values", table->getValueCanvas(), *values},
        {"column totals", table->getAggregationRowCanvas(), *sums},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.canvas->Refresh();
        const wxImage picture = WindowCapture::captureWhenSettled(c.canvas, 5000);
        ASSERT_TRUE(picture.IsOk());
        EXPECT_GE(contrastIn(picture, c.cells.whole), Contrast::MINIMUM_RATIO)
            << "a whole cell shows its figure";
        EXPECT_LT(contrastIn(picture, c.cells.cut), NO_TEXT_RATIO)
            << "the cut cell shows part of its figure";
    }
}

}  // namespace
}  // namespace tabletest
