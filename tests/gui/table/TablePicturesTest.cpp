// Pictures of the analysis table for a person to look at (build/screenshots/table_*.png): a
// texts-by-codes table with a hovered cell and its row and column lit, the same as percentages
// per code, a large one scrolled to its last cell, an intersection table, and the empty table
// with both hints.
#include "TableFixture.h"

#include "gui/PictureRegions.h"

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/draw/WindowCapture.h"
#include "gui/painted/DropDownOption.h"
#include "gui/popups/DropDownCtrl.h"

#include "gui/draw/ScrollTestSupport.h"
#include "support/EventWaits.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <cstdlib>
#include <tuple>

namespace tabletest {
namespace {

class TablePicturesTest : public TableFixture {
protected:
    /// Saves the table as it is painted now, the pointer where it stands, and returns the
    /// picture (not ok when none was taken).
    wxImage savePicture(const std::string& name)
    {
        const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
        const wxString folder =
            wxString::FromUTF8(root != nullptr ? root : ".") + "/build/screenshots";
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxInitAllImageHandlers();
        table->Refresh();
        testsupport::waitForInputHandled();
        const wxImage picture = WindowCapture::captureWhenSettled(table, 5000);
        EXPECT_TRUE(picture.IsOk());
        if (picture.IsOk()) {
            EXPECT_TRUE(
                picture.SaveFile(folder + "/" + wxString::FromUTF8(name), wxBITMAP_TYPE_PNG));
        }
        return picture;
    }
    /// The place of a painted cell in a picture of the table, its borders left out.
    wxRect inPicture(Q7Canvas* canvas, Painted* painted) const
    {
        const auto rect = rectOf(canvas, painted);
        if (!rect) {
            return {};
        }
        wxRect place(canvas->virtualToScreenPos(rect->GetPosition()) -
                         table->ClientToScreen(wxPoint(0, 0)),
                     rect->GetSize());
        return place.Deflate(2);
    }
    /// The place of a window in a picture of the table.
    wxRect inPicture(wxWindow* window) const
    {
        return {window->GetScreenPosition() - table->ClientToScreen(wxPoint(0, 0)),
                window->GetSize()};
    }
    /// What a cell of the picture shows, told apart by shape: how many pixels of ink stand out
    /// from the cell's background, and the size of their bounds.
    static std::tuple<int, int, int> inkOf(const wxImage& picture, const wxRect& cell)
    {
        if (cell.IsEmpty()) {
            return {-1, -1, -1};
        }
        const auto ink = pictureregions::inkOn(pictureregions::pixelAt(picture, cell.GetTopLeft()));
        const wxRect bounds = pictureregions::boundsOf(picture, ink, cell);
        return {pictureregions::countOf(picture, ink, cell), bounds.width, bounds.height};
    }
    /// Rests the real pointer on the value cell painted at (`column`, `row`).
    void hover(int column, int row)
    {
        const auto point = centreOnScreen(table->getValueCanvas(), paintedRows()[row][column]);
        ASSERT_TRUE(point);
        ASSERT_TRUE(scrolltest::movePointer(simulator, *point + wxPoint(1, 0)));
        ASSERT_TRUE(scrolltest::movePointer(simulator, *point));
        testsupport::waitForInputHandled();
    }
};

TEST_F(TablePicturesTest, TextsByCodesWithAHoveredCellAndAsPercentagesPerCode)
{
    populate(8, 12);
    makeTable(Table::TEXTS_BY_CODES, wxSize(1200, 760));
    table->setFilterData(criteria(firstTexts(8), firstCodes(12)));
    testsupport::waitForInputHandled();
    hover(4, 2);
    EXPECT_FALSE(table->getAggregationRowCanvas()->getHoveredScopes().empty());
    savePicture("table_texts_by_codes_hover.png");
    for (DropDownOption* option : table->getCalculationDropDown()->getOptions()) {
        if (dynamic_cast<TypedDropDownOption<Calculation>*>(option)->getValue() ==
            Calculation::PERCENTAGES_PER_CODE) {
            table->getCalculationDropDown()->setSelection(option, true);
        }
    }
    WindowCapture::movePointerAway();
    savePicture("table_percentages_per_code.png");
}

TEST_F(TablePicturesTest, ALargeTableScrolledToItsEndWithItsLastCellHovered)
{
    populate(40, 60, 200);
    makeTable(Table::TEXTS_BY_CODES, wxSize(900, 600));
    table->setFilterData(criteria(firstTexts(40), firstCodes(60)));
    testsupport::waitForInputHandled();
    table->scroll(wxPoint(1000000, 1000000));
    testsupport::waitForInputHandled();
    hover(59, 39);
    EXPECT_FALSE(table->getAggregationRowCanvas()->getHoveredScopes().empty());
    savePicture("table_scrolled_to_the_end.png");
}

TEST_F(TablePicturesTest, CodesByCodesIntersections)
{
    populate(8, 12);
    // Neighbouring codes overlap in some texts, more often the lower the code.
    for (int t = 0; t < 8; ++t) {
        for (int c = 0; c < 9 - t; ++c) {
            coding(textList[t], 250 + c * 8, 262 + c * 8, codeList[c]);
        }
    }
    makeTable(Table::CODES_BY_CODES, wxSize(1200, 900));
    table->setFilterData(criteria({}, firstCodes(10)));
    testsupport::waitForInputHandled();
    WindowCapture::movePointerAway();
    const wxImage picture = savePicture("table_codes_by_codes.png");
    ASSERT_TRUE(picture.IsOk());

    // The picture shows the intersections as a table mirrored on its diagonal: a cell shows the
    // same figure as its mirror, every cell of the diagonal the same mark of no value, and the
    // neighbouring codes' cells a figure.
    const auto cells = paintedRows();
    ASSERT_EQ(cells.size(), 10u);
    const auto diagonal = inkOf(picture, inPicture(table->getValueCanvas(), cells[0][0]));
    EXPECT_GT(std::get<0>(diagonal), 0) << "the diagonal shows its mark";
    for (std::size_t r = 0; r < cells.size(); ++r) {
        ASSERT_EQ(cells[r].size(), 10u);
        for (std::size_t c = 0; c < r; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r << ", column " << c);
            EXPECT_EQ(inkOf(picture, inPicture(table->getValueCanvas(), cells[r][c])),
                      inkOf(picture, inPicture(table->getValueCanvas(), cells[c][r])));
        }
        EXPECT_EQ(inkOf(picture, inPicture(table->getValueCanvas(), cells[r][r])), diagonal)
            << "row " << r;
    }
    EXPECT_NE(inkOf(picture, inPicture(table->getValueCanvas(), cells[1][0])), diagonal)
        << "the first two codes overlap";
}

TEST_F(TablePicturesTest, TheEmptyTableWithBothHints)
{
    makeTable(Table::TEXTS_BY_CODES, wxSize(1000, 600));
    WindowCapture::movePointerAway();
    const wxImage picture = savePicture("table_empty.png");
    ASSERT_TRUE(picture.IsOk());

    // Both hints and their buttons are painted where they stand; no cell is.
    struct Case {
        const char* what;
        wxWindow* window;
    };
    const Case cases[] = {
        {"codes hint", table->getCodesHintLabel()},
        {"all codes", table->getAllCodesButton()},
        {"texts hint", table->getTextsHintLabel()},
        {"all texts", table->getAllTextsButton()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.window, nullptr);
        ASSERT_TRUE(c.window->IsShownOnScreen());
        const wxRect place = inPicture(c.window);
        const auto ink =
            pictureregions::inkOn(pictureregions::pixelAt(picture, place.GetTopLeft()));
        EXPECT_GT(pictureregions::countOf(picture, ink, place), 20) << "its text is painted";
    }
    EXPECT_TRUE(paintedRows().empty());
    Q7Canvas* values = table->getValueCanvas();
    ASSERT_NE(values, nullptr);
    ASSERT_TRUE(values->IsShownOnScreen());
    const wxRect place = inPicture(values).Deflate(2);
    ASSERT_GT(place.width, 100);
    const auto ink = pictureregions::inkOn(pictureregions::pixelAt(picture, place.GetTopLeft()));
    EXPECT_EQ(pictureregions::countOf(picture, ink, place), 0) << "the value area is blank";
}

}  // namespace
}  // namespace tabletest
