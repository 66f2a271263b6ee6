// Pictures of the analysis table for a person to look at (build/screenshots/table_*.png): a
// texts-by-codes table with a hovered cell and its row and column lit, the same as percentages
// per code, a large one scrolled to its last cell, an intersection table, and the empty table
// with both hints.
#include "TableFixture.h"

#include "gui/draw/WindowCapture.h"
#include "gui/painted/DropDownOption.h"
#include "gui/popups/DropDownCtrl.h"

#include "gui/draw/ScrollTestSupport.h"
#include "support/EventWaits.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <cstdlib>

namespace tabletest {
namespace {

class TablePicturesTest : public TableFixture {
protected:
    /// Saves the table as it is painted now, the pointer where it stands.
    void savePicture(const std::string& name)
    {
        const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
        const wxString folder =
            wxString::FromUTF8(root != nullptr ? root : ".") + "/build/screenshots";
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxInitAllImageHandlers();
        table->Refresh();
        testsupport::waitForInputHandled();
        const wxImage picture = WindowCapture::captureWhenSettled(table, 5000);
        ASSERT_TRUE(picture.IsOk());
        EXPECT_TRUE(picture.SaveFile(folder + "/" + wxString::FromUTF8(name), wxBITMAP_TYPE_PNG));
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
    savePicture("table_codes_by_codes.png");
}

TEST_F(TablePicturesTest, TheEmptyTableWithBothHints)
{
    makeTable(Table::TEXTS_BY_CODES, wxSize(1000, 600));
    WindowCapture::movePointerAway();
    savePicture("table_empty.png");
}

}  // namespace
}  // namespace tabletest
