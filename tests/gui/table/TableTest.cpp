// The analysis table following its criteria: hints and titles, scroll positions, switching
// calculations and the aggregation, the work collected while hidden or during an undo step,
// pinning cells, and reordering in place.
#include "TableFixture.h"

#include "calculation/TableData.h"
#include "commands/CodeCommand.h"
#include "commands/DocumentCommand.h"
#include "data/AIDialog.h"
#include "features/FeatureController.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/draw/Q7VerticalLabel.h"
#include "gui/draw/ScrollBar.h"
#include "gui/painted/DropDownOption.h"
#include "gui/popups/DropDownCtrl.h"
#include "settings/PreferenceManager.h"
#include "support/EventWaits.h"
#include "support/PointerTarget.h"

#include "support/DoubleClickTime.h"

#include <gtest/gtest.h>

namespace tabletest {
namespace {

// Checks how the table answers new criteria, choices in its drop-downs, commands on the project
// and real clicks. Most tests fill the project's lists, make the table and set criteria taken from
// those lists, then act and compare the headers, cells and criteria with the same lists. The
// table's counters of applied updates and of computations are read just before an action, so a
// test states how much work the action itself caused. Clicks need positions on screen, so pending
// input is handled before these are looked up.
class TableTest : public TableFixture {
protected:
    // T is the type of the options' values: `Calculation` for the one drop-down, `bool` for the
    // aggregation. An option of another type gives a null cast and is passed over. When nothing
    // matches, `FAIL` ends this helper, which is why it returns void.
    template <typename T> void select(DropDownCtrl* dropDown, const T& value)
    {
        // The drop-down's own committed selection, which it reports as a text event.
        for (DropDownOption* option : dropDown->getOptions()) {
            const auto* typed = dynamic_cast<TypedDropDownOption<T>*>(option);
            if (typed != nullptr && typed->getValue() == value) {
                dropDown->setSelection(option, true);
                testsupport::waitForInputHandled();
                return;
            }
        }
        FAIL() << "no such option";
    }
    // Texts are compared by way of their language keys, so the expectations do not depend on the
    // wording of the loaded language.
    static wxString tr(const char* key) { return languageStringOrKey(key); }
};

// One line of the table of cases below: `codes` and `texts` say which criteria are set, and the
// flags after them what must then be visible.
struct VisibilityCase {
    const char* name;
    bool codes;
    bool texts;
    bool codesHint;
    bool textsHint;
    // The titles of the totals need both sides of the criteria, while the reset button needs just
    // one of them.
    bool titles;
    bool reset;
};

TEST_F(TableTest, HintsTitlesAndResetFollowTheCriteria)
{
    populate(3, 3);
    makeTable(Table::TEXTS_BY_CODES);
    const VisibilityCase cases[] = {
        {"empty", false, false, true, true, false, false},
        {"codes only", true, false, false, true, false, true},
        {"codes and texts", true, true, false, false, true, true},
        {"texts only", false, true, true, false, false, true},
    };
    // The cases run in order on the same table, so each also checks the change from the one
    // before: "texts only" comes after the filled table and has to hide the titles and empty the
    // canvases again.
    for (const VisibilityCase& c : cases) {
        SCOPED_TRACE(c.name);
        table->setFilterData(
            criteria(c.texts ? firstTexts(2) : std::vector<std::shared_ptr<Text>>{},
                     c.codes ? firstCodes(2) : std::vector<std::shared_ptr<Code>>{}));
        testsupport::waitForInputHandled();
        EXPECT_EQ(table->getCodesHintLabel()->IsShown(), c.codesHint);
        EXPECT_EQ(table->getAllCodesButton()->IsShown(), c.codesHint);
        // A header and its hint take turns: where codes are missing the hint stands in place of
        // the code headers, and the same holds for the texts.
        EXPECT_EQ(table->getRowCanvas()->IsShown(), !c.codesHint);
        EXPECT_EQ(table->getTextsHintPanel()->IsShown(), c.textsHint);
        EXPECT_EQ(table->getColCanvas()->IsShown(), !c.textsHint);
        EXPECT_EQ(table->getAggregationRowLabel()->IsShown(), c.titles);
        EXPECT_EQ(table->getAggregationColLabel()->IsShown(), c.titles);
        EXPECT_EQ(table->getResetFilterButton()->IsShown(), c.reset);
        // Value cells and the overall total exist only where a row meets a column, so one side
        // alone leaves both canvases without items.
        const bool filled = c.codes && c.texts;
        EXPECT_EQ(table->getValueCanvas()->getSizer()->isEmpty(), !filled);
        EXPECT_EQ(table->getGlobalAggregationCanvas()->getSizer()->isEmpty(), !filled);
    }
    // The expected wording depends on whether the feature is on at this moment, so the test holds
    // under either setting.
    EXPECT_EQ(table->getTextsHintLabel()->getLabelText(),
              FeatureController::getInstance()->isFeatureEnabled(FeatureId::AI_DIALOG_READ)
                  ? tr("FILTER_TEXTS_AND_GROUPS_OR_WITH_AI")
                  : tr("FILTER_TEXTS_AND_GROUPS_OR"));
}

TEST_F(TableTest, ACodesByCodesTableNeverShowsTheTextsHintAndCountsOverTheProject)
{
    populate(3, 3);
    makeTable(Table::CODES_BY_CODES);
    EXPECT_EQ(table->getCurrentCalculation(), Calculation::INTERSECTION);
    ASSERT_EQ(table->getCalculationDropDown()->getOptions().size(), 1U);
    EXPECT_EQ(table->getCalculationDropDown()->getOptions()[0]->getTitle(),
              tr("CALCULATION_INTERSECTION"));
    EXPECT_FALSE(table->getTextsHintPanel()->IsShown());
    table->setFilterData(criteria({}, firstCodes(3)));
    testsupport::waitForInputHandled();
    EXPECT_FALSE(table->getTextsHintPanel()->IsShown());
    EXPECT_TRUE(table->getAggregationRowLabel()->IsShown());
    EXPECT_TRUE(table->getFilterData().leftItemsEmpty()) << "the criteria stay without texts";
    // Codes A and B overlap where both code the same places of a text.
    const auto a = codeList[0];
    const auto b = codeList[1];
    // The text is created after the criteria were applied, and both codes cover the same places 0
    // to 10 in it, so it adds an overlap that the first computation could not have seen.
    const auto fresh = text(L"Late", 100);
    coding(fresh, 0, 10, a);
    coding(fresh, 0, 10, b);
    const int before = table->getCalculateCount();
    // A text made after the computation counts too, at the next update.
    table->update();
    EXPECT_EQ(table->getCalculateCount(), before + 1);
    // Taken after the update, so that it is the data of the new computation.
    TableData* data = table->getTableData();
    int found = 0;
    // The passages are asked for by column and row number, which are looked up from the ids of the
    // codes. `at` throws if a code has no column or row, so a missing one fails the test and does
    // not read a wrong cell.
    for (const auto& passage : data->getPassages(data->getItemsToCol().at(a->getId()),
                                                 data->getItemsToRow().at(b->getId()))) {
        // Passages refer to their text as a Document, so the new text is converted to the same
        // base type before the addresses are compared.
        found += passage->getDocument().get() == static_cast<Document*>(fresh.get()) ? 1 : 0;
    }
    EXPECT_GT(found, 0);
}

TEST_F(TableTest, TheStartingChoicesOfATextsByCodesTable)
{
    populate(1, 1);
    makeTable(Table::TEXTS_BY_CODES);
    EXPECT_EQ(table->getCurrentCalculation(), Calculation::ABSOLUTE_FREQUENCY);
    const auto& options = table->getCalculationDropDown()->getOptions();
    ASSERT_EQ(options.size(), 4U);
    const Calculation order[] = {Calculation::ABSOLUTE_FREQUENCY, Calculation::PERCENTAGES_PER_TEXT,
                                 Calculation::PERCENTAGES_PER_CODE,
                                 Calculation::OCCURRENCE_PER_TEXT};
    // The order is part of what is checked, so the options are compared place by place and not
    // merely looked up.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(dynamic_cast<TypedDropDownOption<Calculation>*>(options[i])->getValue(),
                  order[i]);
    }
    EXPECT_EQ(table->getAggregationDropDown()->getSelectedOption()->getTitle(),
              tr("CALCULATION_AGGREGATION_OFF"));
    // The left header column and the header row in the normal element style: the standard
    // width, or wider where a chosen title needs more room on one line.
    int titles = 280;
    for (DropDownCtrl* dropDown :
         {table->getCalculationDropDown(), table->getAggregationDropDown()}) {
        // The wider of the two chosen titles decides, but never less than 280: a title needing 300
        // gives 300 for the column, one needing 250 leaves it at 280.
        titles = std::max(titles, dropDown->getWidthToFitLabel(dropDown->GetValue()));
    }
    EXPECT_EQ(table->getCalculationPanel()->GetSize(), wxSize(titles, 208));
    EXPECT_EQ(table->getTextsHintPanel()->GetSize().x, titles);
    // A title taller than the header row would be cut off or push the values down, so its height
    // may reach 208 but not pass it.
    EXPECT_LE(table->getAggregationColLabel()->GetSize().y, 208);
}

TEST_F(TableTest, ScrollPositionsAfterAddingRemovingAndReplacingCodes)
{
    populate(30, 40, 200);
    makeTable(Table::TEXTS_BY_CODES, wxSize(900, 700));
    table->setFilterData(criteria(firstTexts(30), firstCodes(30)));
    testsupport::waitForInputHandled();
    ScrollBar* h = table->getHScrollBar();
    ScrollBar* v = table->getVScrollBar();
    table->scroll(wxPoint(200, 150));
    // Makes sure that both offsets lie within the scroll range. Had one been cut back at the end,
    // the later checks for 200 and 150 would say nothing about keeping the position.
    ASSERT_EQ(table->getScrollPos(), wxPoint(200, 150));

    auto codes = firstCodes(31);
    table->setFilterData(criteria(firstTexts(30), codes));
    // The code added behind the 30 others takes the last column, and the view jumps to the right
    // end, where it can be seen. The end is the width of the content less the width of the view.
    // The rows did not change, so y stays at 150.
    EXPECT_EQ(h->getScrollPosition(), table->getScrollSize().x - table->getScrollViewSize().x)
        << "at the right end";
    EXPECT_EQ(v->getScrollPosition(), 150);
    EXPECT_EQ(table->getRowCanvas()->getScrollPos().x, h->getScrollPosition());

    table->scroll(wxPoint(200, 150));
    // Takes out the fourth code, which leaves 30 of the 31. Nothing was added, so there is no new
    // column to show and x stays as well.
    codes.erase(codes.begin() + 3);
    table->setFilterData(criteria(firstTexts(30), codes));
    EXPECT_EQ(table->getScrollPos(), wxPoint(200, 150)) << "one code fewer keeps both";

    // Codes 20 to 39 replace 0 to 30 without 3. The two sets share 20 to 30, yet this counts as
    // another choice and not as an addition, so x goes back to 0. The texts are the same, and y
    // stays.
    table->setFilterData(criteria(firstTexts(30), {codeList.begin() + 20, codeList.end()}));
    EXPECT_EQ(h->getScrollPosition(), 0) << "another set starts at the left";
    EXPECT_EQ(v->getScrollPosition(), 150);
    EXPECT_EQ(table->getValueCanvas()->getScrollPos(), wxPoint(0, 150));
}

TEST_F(TableTest, SwitchingComputesEachCalculationOncePerCriteria)
{
    populate(3, 3);
    makeTable(Table::TEXTS_BY_CODES);
    table->setFilterData(criteria(firstTexts(3), firstCodes(3)));
    // Read after the criteria were set, so the first computation of the absolute frequency is
    // already counted.
    const int afterFilter = table->getCalculateCount();
    select(table->getCalculationDropDown(), Calculation::PERCENTAGES_PER_TEXT);
    EXPECT_EQ(table->getCurrentCalculation(), Calculation::PERCENTAGES_PER_TEXT);
    EXPECT_EQ(table->getCalculateCount(), afterFilter + 1);
    EXPECT_EQ(table->getAggregationColLabel()->GetLabel(),
              tr("CALCULATION_PERCENTAGES_PER_TEXT_AGGREGATION_COL"));
    select(table->getCalculationDropDown(), Calculation::ABSOLUTE_FREQUENCY);
    // The numbers of the first calculation are still held for these criteria, so going back to it
    // only shows them again.
    EXPECT_EQ(table->getCalculateCount(), afterFilter + 1) << "1 is not computed again";
    EXPECT_EQ(table->getAggregationRowLabel()->getLabelText(),
              tr("CALCULATION_FREQUENCY_ABSOLUTE_AGGREGATION_ROW"));
    select(table->getCalculationDropDown(), Calculation::PERCENTAGES_PER_TEXT);
    EXPECT_EQ(table->getCalculateCount(), afterFilter + 1) << "2 is not computed again";
    EXPECT_TRUE(table->getTableData()->isActive());
    // Both calculations are held side by side, which is what makes the switches above free of new
    // computations.
    EXPECT_EQ(table->getCalculatedCalculations().size(), 2U);
}

TEST_F(TableTest, AggregationOnRecomputesTheShownCalculation)
{
    populate(2, 2);
    const auto parent = codeList[0];
    // The child stays out of the criteria below, so its two codings can reach the table only
    // through the parent's column, and only while the aggregation is on.
    const auto child = code(L"Child", parent);
    coding(textList[0], 300, 310, child);
    coding(textList[0], 320, 330, child);
    makeTable(Table::TEXTS_BY_CODES);
    table->setFilterData(criteria(firstTexts(2), {parent}));
    select(table->getCalculationDropDown(), Calculation::PERCENTAGES_PER_CODE);
    const int before = table->getCalculateCount();
    select(table->getAggregationDropDown(), true);
    // One computation, not one for each calculation held so far: only the shown one is brought up
    // to date at once.
    EXPECT_EQ(table->getCalculateCount(), before + 1);
    EXPECT_TRUE(table->getTableData()->isAggregationByCodes());
    // The absolute frequency computed at the start is dropped, since it was counted without the
    // child codes. Keeping it would show old numbers at the next switch.
    EXPECT_EQ(table->getCalculatedCalculations(),
              std::set<Calculation>{Calculation::PERCENTAGES_PER_CODE});
    // Must be computed anew, now with the aggregation. The parent's own count of 0 and the two
    // codings of the child give the 2 expected below.
    select(table->getCalculationDropDown(), Calculation::ABSOLUTE_FREQUENCY);
    TableData* absolute = table->getTableData();
    // Text 1 holds (0 + 0) % 4 = 0 codings of the parent itself; both of the child count.
    EXPECT_EQ(absolute->getLabel(0, 0), "2");
}

TEST_F(TableTest, ThreeColumnCodesDeletedInOneUndoStepRebuildOnceAtItsEnd)
{
    populate(3, 6);
    makeTable(Table::TEXTS_BY_CODES);
    table->setFilterData(criteria(firstTexts(3), firstCodes(6)));
    const int before = table->getApplyCount();
    // Start and end carry the same number, 7, and the commands between them form one step.
    ContextCommand::createStartCommand(7, m_project)->execute();
    for (int c = 0; c < 3; ++c) {
        // The codes are columns of the table, so each deletion concerns it. The counter is checked
        // within the loop, so an update made too early is reported at the deletion that caused it.
        CodeCommand::createDeleteCodeCommand(codeList[c])->execute();
        EXPECT_EQ(table->getApplyCount(), before) << "waits for the end of the step";
    }
    ContextCommand::createEndCommand(7, m_project)->execute();
    // Three deletions lead to one update, made by the time the end command returns; nothing is
    // waited for in between.
    EXPECT_EQ(table->getApplyCount(), before + 1);
    EXPECT_EQ(table->getFilterData().getCodes().size(), 3U);
    EXPECT_EQ(headerIds(table->getRowCanvas()).size(), 3U);
    EXPECT_TRUE(labelsStayWithTheirItems());
}

TEST_F(TableTest, ARowTextDeletedWhileHiddenLeavesWhenShownAgain)
{
    populate(3, 2);
    makeTable(Table::TEXTS_BY_CODES);
    table->setFilterData(criteria(firstTexts(3), firstCodes(2)));
    table->setActive(false);
    const int before = table->getApplyCount();
    DocumentCommand::createDeleteDocumentCommand(textList[1])->execute();
    EXPECT_EQ(table->getApplyCount(), before);
    // While the table is hidden its criteria still list the deleted text, so the size read here is
    // 3 and not 2. The entry goes with the update that follows when the table is shown.
    EXPECT_EQ(table->getFilterData().getTexts().size(), 3U);
    table->setActive(true);
    // Showing the table makes up for the missed work at once and with a single update.
    EXPECT_EQ(table->getApplyCount(), before + 1);
    EXPECT_EQ(table->getFilterData().getTexts().size(), 2U);
    EXPECT_EQ(headerIds(table->getColCanvas()).size(), 2U);
}

TEST_F(TableTest, TheCloseBoxOfAHeaderEntityRemovesItsItem)
{
    populate(3, 3);
    makeTable(Table::TEXTS_BY_CODES);
    table->setFilterData(criteria(firstTexts(3), firstCodes(3)));
    testsupport::waitForInputHandled();
    // The middle row is chosen, so that the check below tells the right item from a neighbour:
    // texts 0 and 2 must be left, in this order.
    const auto box = closeBoxOnScreen(table->getColCanvas(), 1);
    ASSERT_TRUE(box);
    ASSERT_TRUE(clickAt(*box));
    EXPECT_EQ(headerIds(table->getColCanvas()),
              (std::vector<int>{textList[0]->getId(), textList[2]->getId()}));
    // Looked up after the first removal, since the table was laid out again and an earlier
    // position might be out of date.
    const auto codeBox = closeBoxOnScreen(table->getRowCanvas(), 0);
    ASSERT_TRUE(codeBox);
    ASSERT_TRUE(clickAt(*codeBox));
    EXPECT_EQ(headerIds(table->getRowCanvas()),
              (std::vector<int>{codeList[1]->getId(), codeList[2]->getId()}));
    EXPECT_TRUE(labelsStayWithTheirItems());
}

TEST_F(TableTest, AClickOnAValueCellPinsExactlyThatCell)
{
    // The two rounds click the same cell at once: two clicks, not one double click.
    const testsupport::SeparateClicks separateClicks;
    populate(3, 3);
    // The child of the clicked code is coded in the clicked text, so with the aggregation on the
    // cell counts more than the code's own passages. The pin must still name the clicked code and
    // carry the aggregation as a flag.
    const auto child = code(L"Child", codeList[1]);
    coding(textList[2], 350, 360, child);
    makeTable(Table::TEXTS_BY_CODES);
    table->setFilterData(criteria(firstTexts(3), firstCodes(3)));
    testsupport::waitForInputHandled();
    for (const bool aggregation : {false, true}) {
        SCOPED_TRACE(aggregation);
        select(table->getAggregationDropDown(), aggregation);
        // Emptied in each round, so that the single request expected below belongs to this round's
        // click.
        PinRequests::getRecordingPinBoard().clear();
        // Row first, then column: the third text and the second code. The cell is looked up in
        // each round because switching the aggregation may build new cells.
        PaintedCell* cell = paintedRows()[2][1];
        const auto point = centreOnScreen(table->getValueCanvas(), cell);
        ASSERT_TRUE(point);
        ASSERT_TRUE(clickAt(*point));
        const auto& requests = PinRequests::getRecordingPinBoard().getRequests();
        ASSERT_EQ(requests.size(), 1U);
        const TableCell& pinned = requests[0].item.getTableCell();
        EXPECT_EQ(pinned.getRowItem()->getText(), textList[2]);
        EXPECT_EQ(pinned.getColItem()->getCode(), codeList[1]);
        // The pin's filter is narrowed to the one text and the one code of the cell, although the
        // table's criteria hold three of each.
        const TableFilterData& filter = pinned.getFilter();
        ASSERT_EQ(filter.getTexts().size(), 1U);
        EXPECT_EQ(filter.getTexts().front().lock(), textList[2]);
        ASSERT_EQ(filter.getCodes().size(), 1U);
        EXPECT_EQ(filter.getCodes().front().lock(), codeList[1]);
        EXPECT_TRUE(filter.groupsEmpty());
        EXPECT_EQ(filter.isAggregationByCodes(), aggregation);
    }
    // A total creates none.
    PinRequests::getRecordingPinBoard().clear();
    Q7Canvas* totals = table->getAggregationRowCanvas();
    auto* total = totalAt(totals, 0);
    // A total stands for a whole column and not for one text and one code, so a click on it must
    // leave the board without a request.
    ASSERT_TRUE(clickAt(*centreOnScreen(totals, total)));
    EXPECT_TRUE(PinRequests::getRecordingPinBoard().getRequests().empty());
}

TEST_F(TableTest, TheLastCellOfALargeTableScrolledToItsEndIsHitAndPinned)
{
    populate(40, 60, 200);
    makeTable(Table::TEXTS_BY_CODES, wxSize(900, 600));
    table->setFilterData(criteria(firstTexts(40), firstCodes(60)));
    testsupport::waitForInputHandled();
    PaintedCellGrid* grid = table->getValueGrid();
    ASSERT_NE(grid, nullptr);
    // 40 * 60 = 2400 value cells, and one stripe for each of the 40 rows and 60 columns, make
    // 2500. The first view may have created fewer than a quarter of them, so at most 624.
    const std::size_t all = 40 * 60 + 40 + 60;
    EXPECT_LT(grid->getCreatedCellCount(), all / 4) << "only the cells in and near the view";
    // Far beyond the content on both axes, so the table has to stop at its end, whatever its exact
    // size.
    table->scroll(wxPoint(1000000, 1000000));
    testsupport::waitForInputHandled();
    // `cellAt` takes the column first and then the row, the other way round than `paintedRows()`.
    PaintedCell* last = grid->cellAt(59, 39);
    const auto point = centreOnScreen(table->getValueCanvas(), last);
    ASSERT_TRUE(point);
    // The click is a real one at a point of the screen, so the cell must lie within the visible
    // part of the canvas or another window would receive it.
    ASSERT_TRUE(table->getValueCanvas()->GetScreenRect().Contains(*point)) << "scrolled into view";
    PinRequests::getRecordingPinBoard().clear();
    ASSERT_TRUE(clickAt(*point));
    const auto& requests = PinRequests::getRecordingPinBoard().getRequests();
    ASSERT_EQ(requests.size(), 1U);
    const TableCell& pinned = requests[0].item.getTableCell();
    EXPECT_EQ(pinned.getRowItem()->getText(), textList[39]);
    EXPECT_EQ(pinned.getColItem()->getCode(), codeList[59]);
    // Scrolling creates the cells near the new view on top of those from the first one. The limit
    // of half, 1250, allows for both but not for creating everything on the way.
    EXPECT_LT(grid->getCreatedCellCount(), all / 2);
}

TEST_F(TableTest, ScrolledToItsEndTheHeadersAndTotalsShowTheLastItemsAndStillAct)
{
    populate(40, 60, 200);
    makeTable(Table::TEXTS_BY_CODES, wxSize(900, 600));
    table->setFilterData(criteria(firstTexts(40), firstCodes(60)));
    testsupport::waitForInputHandled();
    for (PaintedStrip* strip : {table->getTopHeader(), table->getLeftHeader(),
                                table->getColumnTotals(), table->getRowTotals()}) {
        ASSERT_NE(strip, nullptr);
        // The headers and totals create their elements on demand as the value cells do. The strict
        // comparison fails as soon as a strip creates every element it has.
        EXPECT_LT(strip->getCreatedElementCount(), strip->getCount())
            << "only the items in and near the view";
    }
    table->scroll(wxPoint(1000000, 1000000));
    testsupport::waitForInputHandled();

    // Each header entity and total of the last column and row stands in line with the last
    // value cell, on screen, and is what a click there hits.
    const auto lastCell =
        centreOnScreen(table->getValueCanvas(), table->getValueGrid()->cellAt(59, 39));
    ASSERT_TRUE(lastCell);
    // `inColumn` tells which coordinate must agree with the last value cell: x for what stands
    // above or below its column, y for what stands beside its row.
    struct Case {
        const char* name;
        Q7Canvas* canvas;
        Painted* painted;
        bool inColumn;
    };
    // The elements are looked up after the scrolling, since the last ones need not exist while the
    // view is at the start.
    const Case cases[] = {
        {"code header", table->getRowCanvas(), entityAt(table->getRowCanvas(), 59), true},
        {"column total", table->getAggregationRowCanvas(),
         totalAt(table->getAggregationRowCanvas(), 59), true},
        {"text header", table->getColCanvas(), entityAt(table->getColCanvas(), 39), false},
        {"row total", table->getAggregationColCanvas(),
         totalAt(table->getAggregationColCanvas(), 39), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.painted, nullptr);
        const auto centre = centreOnScreen(c.canvas, c.painted);
        ASSERT_TRUE(centre);
        EXPECT_TRUE(c.canvas->GetScreenRect().Contains(*centre));
        if (c.inColumn) {
            EXPECT_EQ(centre->x, lastCell->x);
        } else {
            EXPECT_EQ(centre->y, lastCell->y);
        }
        // Asks the canvas what a click at this point would meet, in the order of the click. The
        // element itself must come first, not something painted over it.
        std::vector<PaintedScope> under;
        c.canvas->findScopesByClickOrder(c.canvas->screenToVirtualPos(*centre), under);
        ASSERT_FALSE(under.empty());
        EXPECT_EQ(under.front().getPainted(), c.painted);
    }
    // Standing in the right place is not enough: the element must also carry the last item, 59
    // counted from 0 for the codes and 39 for the texts.
    EXPECT_EQ(entityAt(table->getRowCanvas(), 59)->getMemoableShPtr(), codeList[59]);
    EXPECT_EQ(entityAt(table->getColCanvas(), 39)->getMemoableShPtr(), textList[39]);
    EXPECT_EQ(totalAt(table->getAggregationRowCanvas(), 59)->getColumn(), 59);
    EXPECT_EQ(totalAt(table->getAggregationColCanvas(), 39)->getRow(), 39);

    // The pointer on the last code's header shows its tool tip; its close box removes it. The
    // headers came with the data and are placed on the screen only in a later frame of the
    // toolkit: a motion before would reach the table beneath, and the header would never hear of
    // the pointer.
    Q7Canvas* header = table->getRowCanvas();
    ASSERT_TRUE(controlstest::waitFor([&] { return testsupport::isPlacedAsLaidOut(header); }));
    ASSERT_TRUE(scrolltest::movePointer(simulator, *centreOnScreen(header, entityAt(header, 59))));
    // The tool tip may come some time after the motion, so it is waited for. The check after it
    // prints the text found if the wait ran out.
    controlstest::waitFor([&] { return header->GetToolTipText().Contains("Code H2"); });
    EXPECT_TRUE(header->GetToolTipText().Contains("Code H2")) << header->GetToolTipText();
    const auto box = closeBoxOnScreen(header, 59);
    ASSERT_TRUE(box);
    ASSERT_TRUE(clickAt(*box));
    std::vector<int> kept;
    // The last code is the one removed, so the codes 0 to 58 stay in their order.
    for (int c = 0; c < 59; ++c) {
        kept.push_back(codeList[static_cast<std::size_t>(c)]->getId());
    }
    EXPECT_EQ(headerIds(header), kept);
    EXPECT_TRUE(labelsStayWithTheirItems());
}

TEST_F(TableTest, AClickedCellShowsItsPinOnTheBoardOnce)
{
    populate(3, 3);
    makeTable(Table::TEXTS_BY_CODES, wxSize(900, 600));
    // Puts the real board in the place of the recording one used by the other tests, so the click
    // has to pass through to a visible pin.
    PinRequests::setPinBoard(board);
    board->Show();
    sizeBoard(3);
    // The table is 900 wide and the board is moved to 920: a real click goes to the topmost window
    // at its point, so the board must not cover the cells.
    board->Move(920, 0);
    testsupport::waitForInputHandled();
    table->setFilterData(criteria(firstTexts(3), firstCodes(3)));
    testsupport::waitForInputHandled();
    const auto point = centreOnScreen(table->getValueCanvas(), paintedRows()[1][2]);
    ASSERT_TRUE(point);
    ASSERT_TRUE(clickAt(*point));
    ASSERT_EQ(board->getPins().size(), 1U);
    const TableCell& pinned = board->getPins()[0]->getPinable().getTableCell();
    EXPECT_EQ(pinned.getRowItem()->getText(), textList[1]);
    EXPECT_EQ(pinned.getColItem()->getCode(), codeList[2]);
    ASSERT_TRUE(clickAt(*point));
    // The second click asks for the same text and code as the first, and the board keeps the pin
    // it has and adds none.
    EXPECT_EQ(board->getPins().size(), 1U) << "the same cell twice is one pin";
}

TEST_F(TableTest, MovedCellsKeepTheirLabelsAlsoAfterALaterSwitch)
{
    populate(4, 4);
    makeTable(Table::TEXTS_BY_CODES);
    table->setFilterData(criteria(firstTexts(4), firstCodes(4)));
    const int computed = table->getCalculateCount();
    // The target is the place to insert at, counted before the code is taken out: 4 means behind
    // the last of four, so 0, 1, 2, 3 becomes 1, 2, 3, 0.
    ASSERT_TRUE(table->moveCodeVisualItems(0, 4));
    // A move changes the order, and the layout is renewed by this separate call. The second flag
    // goes with moved columns, the first with moved rows, as the next pair of calls shows.
    table->reLayoutVisualOrderChange(false, true);
    // Place 0 is in front of the first row, so the last text moves to the top.
    ASSERT_TRUE(table->moveLeftItemVisualItems(3, 0));
    table->reLayoutVisualOrderChange(true, false);
    EXPECT_EQ(table->getCalculateCount(), computed) << "no recalculation";
    EXPECT_EQ(headerIds(table->getRowCanvas()),
              (std::vector<int>{codeList[1]->getId(), codeList[2]->getId(), codeList[3]->getId(),
                                codeList[0]->getId()}));
    EXPECT_TRUE(labelsStayWithTheirItems());
    // Inserting at place 1, counted with the code still at 0, puts it back where it was. The false
    // result tells the caller that there is nothing to lay out again.
    EXPECT_FALSE(table->moveCodeVisualItems(0, 1)) << "to its own place moves nothing";
}

}  // namespace
}  // namespace tabletest

namespace tabletest {
namespace {

TEST_F(TableTest, InACodesByCodesTableAColumnMoveMovesItsRowToo)
{
    populate(2, 4);
    makeTable(Table::CODES_BY_CODES);
    table->setFilterData(criteria({}, firstCodes(4)));
    ASSERT_TRUE(table->moveCodeVisualItems(0, 4));
    // Both flags are set, because the single move of a code changes the columns and the rows
    // together.
    table->reLayoutVisualOrderChange(true, true);
    const std::vector<int> moved{codeList[1]->getId(), codeList[2]->getId(), codeList[3]->getId(),
                                 codeList[0]->getId()};
    // Rows and columns are the same codes here. If only one header followed the move, the table
    // would no longer mirror on its diagonal.
    EXPECT_EQ(headerIds(table->getRowCanvas()), moved);
    EXPECT_EQ(headerIds(table->getColCanvas()), moved);
    EXPECT_TRUE(labelsStayWithTheirItems());
}

}  // namespace
}  // namespace tabletest

namespace tabletest {
namespace {

TEST_F(TableTest, TheTextsHintFollowsTheAIDialogFeatureAtOnce)
{
    makeTable(Table::TEXTS_BY_CODES);
    FeatureController* features = FeatureController::getInstance();
    // Sets a known starting state first, since the feature controller is shared by the whole
    // program and may have been left either way.
    features->disableFeature(FeatureId::AI_DIALOG_READ);
    EXPECT_EQ(table->getTextsHintLabel()->getLabelText(), tr("FILTER_TEXTS_AND_GROUPS_OR"));
    features->enableFeature(FeatureId::AI_DIALOG_READ);
    // Read directly after the change, without waiting for events: the label must be renewed within
    // the call that switches the feature.
    EXPECT_EQ(table->getTextsHintLabel()->getLabelText(), tr("FILTER_TEXTS_AND_GROUPS_OR_WITH_AI"));
    features->enableFeature(FeatureId::AI_DIALOG_CREATE);
    EXPECT_EQ(table->getTextsHintLabel()->getLabelText(), tr("FILTER_TEXTS_AND_GROUPS_OR_WITH_AI"))
        << "another feature changes nothing";
    // Switched off again so that the shared controller does not carry this test's features into
    // the next one. The checks above are not fatal ones, so a failure among them still reaches
    // these lines.
    features->disableFeature(FeatureId::AI_DIALOG_CREATE);
    features->disableFeature(FeatureId::AI_DIALOG_READ);
}

TEST_F(TableTest, TheButtonsSelectAllTextsAllCodesOrNothing)
{
    populate(3, 3);
    // One group and one AI dialog besides the three texts, so the test can tell which kinds the
    // button chooses.
    const auto g = group(L"G", {textList[0]});
    const auto dialog = std::make_shared<AIDialog>(L"D", textList[1], Range(0, 20));
    AIDialogRegistry::enter(dialog, m_project, -1, false);
    makeTable(Table::TEXTS_BY_CODES);
    table->setFilterData(criteria({}, {codeList[0]}));
    testsupport::waitForInputHandled();
    ASSERT_TRUE(table->getAllTextsButton()->IsShownOnScreen());
    // Eight pixels in from the corner of the button, which is a point on the button whatever the
    // length of its label.
    ASSERT_TRUE(clickAt(table->getAllTextsButton()->GetScreenRect().GetPosition() + wxPoint(8, 8)));
    EXPECT_EQ(table->getFilterData().getTexts().size(), 3U);
    EXPECT_EQ(table->getFilterData().getGroups().size(), 1U);
    // Chosen texts make the hint needless, and the button goes with it.
    EXPECT_FALSE(table->getTextsHintPanel()->IsShown());

    // With AI dialogs chosen the hint is hidden; the button's event still keeps them.
    FilterData start = criteria({}, {codeList[0]});
    start.setAIDialogs({dialog});
    table->setFilterData(start);
    // A hidden button cannot be clicked, so its event is built by hand and given to the table with
    // the button's id, the way a click would arrive.
    wxCommandEvent allTexts(wxEVT_BUTTON, Table::ALL_TEXTS_BUTTON_ID);
    table->GetEventHandler()->ProcessEvent(allTexts);
    FilterData held = table->getFilterData();
    // The texts and the group are added to what was chosen before; the dialog and the code must
    // not be replaced by them.
    EXPECT_EQ(held.getTexts().size(), 3U);
    EXPECT_EQ(held.getGroups().size(), 1U);
    EXPECT_EQ(held.getAIDialogs().size(), 1U) << "the AI dialogs stay";
    EXPECT_EQ(held.getCodes().size(), 1U);

    // Leaves the codes empty, which brings back the codes hint and with it the button clicked
    // next.
    table->setFilterData(criteria(firstTexts(1), {}));
    testsupport::waitForInputHandled();
    ASSERT_TRUE(clickAt(table->getAllCodesButton()->GetScreenRect().GetPosition() + wxPoint(8, 8)));
    EXPECT_EQ(table->getFilterData().getCodes().size(), 3U);

    ASSERT_TRUE(table->getResetFilterButton()->IsShownOnScreen());
    ASSERT_TRUE(
        clickAt(table->getResetFilterButton()->GetScreenRect().GetPosition() + wxPoint(8, 8)));
    EXPECT_TRUE(table->getFilterData().empty()) << "codes go too";
    // With nothing left to reset, the button that was just clicked hides itself.
    EXPECT_FALSE(table->getResetFilterButton()->IsShown());
}

TEST_F(TableTest, TheMemoCodesAreRowsWithAnEntityOfTheirOwnInACodesByCodesTable)
{
    populate(2, 2);
    makeTable(Table::CODES_BY_CODES);
    // The two memo codes stand between ordinary ones, so a row without an entity would shift the
    // labels of the code after it.
    table->setFilterData(criteria(
        {}, {codeList[0], m_project->getMemoCode(), m_project->getAIMemoCode(), codeList[1]}));
    const auto rows = paintedRows();
    EXPECT_EQ(headerIds(table->getColCanvas()).size(), rows.size());
    // The number of columns is the length of the first row, and `front()` may not be called on an
    // empty list, so that case is asked for first. The counts are compared with what is painted
    // and not with a fixed number.
    EXPECT_EQ(headerIds(table->getRowCanvas()).size(), rows.empty() ? 0U : rows.front().size());
    EXPECT_TRUE(labelsStayWithTheirItems());
}

TEST_F(TableTest, AnIntersectionCellPinsBothCodesOverTheWholeProject)
{
    populate(3, 3);
    makeTable(Table::CODES_BY_CODES);
    table->setFilterData(criteria({}, firstCodes(3)));
    testsupport::waitForInputHandled();
    // Off the diagonal, so that row and column are two different codes and an exchange of the two
    // can be noticed.
    const auto point = centreOnScreen(table->getValueCanvas(), paintedRows()[2][0]);
    ASSERT_TRUE(point);
    ASSERT_TRUE(clickAt(*point));
    const auto& requests = PinRequests::getRecordingPinBoard().getRequests();
    ASSERT_EQ(requests.size(), 1U);
    const TableCell& pinned = requests[0].item.getTableCell();
    EXPECT_EQ(pinned.getCalculation(), Calculation::INTERSECTION);
    EXPECT_EQ(pinned.getRowItem()->getCode(), codeList[0]) << "the clicked column's code";
    EXPECT_EQ(pinned.getColItem()->getCode(), codeList[2]);
    // The criteria name no text, and the pin then covers the three texts of the project. Its codes
    // are narrowed from three to the two that cross in the cell.
    EXPECT_EQ(pinned.getFilter().getTexts().size(), 3U);
    EXPECT_EQ(pinned.getFilter().getCodes().size(), 2U);
}

TEST_F(TableTest, ADestroyedTableHearsNothingMore)
{
    populate(2, 2);
    makeTable(Table::TEXTS_BY_CODES);
    table->setFilterData(criteria(firstTexts(2), firstCodes(2)));
    // Destroying a top-level window only marks it; the toolkit deletes it later, while handling
    // events. The wait below gives it the time, so that the commands afterwards run without the
    // table.
    tableFrame->Destroy();
    // The frame is deleted by the toolkit, so the pointer is cleared and nothing can reach the
    // window through it afterwards.
    tableFrame = nullptr;
    testsupport::waitForInputHandled();
    // Each registry and signal the table listened to fires once more.
    CodeCommand::createDeleteCodeCommand(codeList[0])->execute();
    DocumentCommand::createDeleteDocumentCommand(textList[0])->execute();
    code(L"New");
    text(L"New text");
    group(L"New group", {textList[1]});
    ContextCommand::createStartCommand(7, m_project)->execute();
    ContextCommand::createEndCommand(7, m_project)->execute();
    // Switched on and off again, which sends the change twice and leaves the feature off for later
    // tests.
    FeatureController::getInstance()->enableFeature(FeatureId::AI_DIALOG_READ);
    FeatureController::getInstance()->disableFeature(FeatureId::AI_DIALOG_READ);
    const auto dialog = std::make_shared<AIDialog>(L"D", textList[1], Range(0, 20));
    AIDialogRegistry::enter(dialog, m_project, -1, true);
    // There is no value to compare: the test passes if the calls above return. A listener left
    // behind would be called on a deleted table.
    SUCCEED();
}

}  // namespace
}  // namespace tabletest

namespace tabletest {
namespace {

TEST_F(TableTest, RenamesRepaintAHeaderAndRecalculateNothing)
{
    populate(3, 3);
    // Belongs to the project but not to the criteria, so its renaming concerns no header of this
    // table.
    const auto outside = code(L"Outside");
    makeTable(Table::TEXTS_BY_CODES);
    table->setFilterData(criteria(firstTexts(2), firstCodes(2)));
    const int applied = table->getApplyCount();
    const int computed = table->getCalculateCount();
    CodeCommand::createRenameCodeCommand(codeList[0], L"Renamed")->execute();
    CodeCommand::createRenameCodeCommand(outside, L"Still outside")->execute();
    DocumentCommand::createSetTitleCommand(textList[0], L"Retitled")->execute();
    // An update put off to a later event would otherwise come after the counters are read and go
    // unnoticed.
    testsupport::waitForInputHandled();
    // A name is part of a label and not of a count, so neither the criteria nor the numbers need
    // to be worked out again.
    EXPECT_EQ(table->getApplyCount(), applied);
    EXPECT_EQ(table->getCalculateCount(), computed);
    EXPECT_EQ(table->getFilterData().getCodes().size(), 2U);
    EXPECT_EQ(headerIds(table->getRowCanvas()).size(), 2U);
}

}  // namespace
}  // namespace tabletest
