// The analysis table under the real pointer: wheel and bar scrolling keep the headers and totals
// in line with the values, and dragging a code header moves its column in place, every label
// staying with its items also after a later switch of the calculation.
#include "TableFixture.h"

#include "gui/dnd/DropTarget.h"
#include "gui/draw/ScrollBar.h"
#include "gui/draw/WindowCapture.h"
#include "gui/painted/DropDownOption.h"
#include "gui/popups/DropDownCtrl.h"

#include "gui/dnd/DragSteps.h"
#include "gui/draw/ScrollTestSupport.h"
#include "support/EventWaits.h"

#include <gtest/gtest.h>

namespace tabletest {
namespace {

// Drives the table through the real pointer and through wheel events, and compares what its
// separate canvases then show. The tests fill the project, make the table, set the criteria and
// let pending input be handled before they read positions, because screen points are worked out
// from the painted layout. `wheel` and the drag steps change the view, `aligned` checks the
// canvases against the table's own scroll position, and the calculation counter tells a move in
// place from a new computation.
class TableInputTest : public TableFixture {
protected:
    /// Headers, values and totals stand at the table's scroll position along both axes.
    ::testing::AssertionResult aligned() const
    {
        const wxPoint at = table->getScrollPos();
        // The row canvas holds the headers of the columns, so it shares the x position with the
        // values and the totals below them. The column canvas holds the headers of the rows and
        // shares y. The value canvas is the one that stands in both lists.
        const int xs[] = {table->getRowCanvas()->getScrollPos().x,
                          table->getValueCanvas()->getScrollPos().x,
                          table->getAggregationRowCanvas()->getScrollPos().x};
        const int ys[] = {table->getColCanvas()->getScrollPos().y,
                          table->getValueCanvas()->getScrollPos().y,
                          table->getAggregationColCanvas()->getScrollPos().y};
        for (const int x : xs) {
            if (x != at.x) {
                return ::testing::AssertionFailure() << "x " << x << " for " << at.x;
            }
        }
        for (const int y : ys) {
            if (y != at.y) {
                return ::testing::AssertionFailure() << "y " << y << " for " << at.y;
            }
        }
        // A header follows one axis and has to stay at 0 on the other, or its labels would slide
        // out of their own strip. The corner with the overall total follows neither axis.
        if (table->getColCanvas()->getScrollPos().x != 0 ||
            table->getRowCanvas()->getScrollPos().y != 0 ||
            table->getGlobalAggregationCanvas()->getScrollPos() != wxPoint(0, 0)) {
            return ::testing::AssertionFailure() << "a frozen pane moved";
        }
        return ::testing::AssertionSuccess();
    }
    // Returns void because a fatal assertion needs that. A failure in it leaves this helper, and
    // the calling test goes on to its own checks.
    void wheel(wxWindow* over, int rotation, wxMouseWheelAxis axis)
    {
        ASSERT_TRUE(scrolltest::movePointer(simulator,
                                            over->GetScreenRect().GetPosition() + wxPoint(60, 60)));
        wxMouseEvent event = scrolltest::wheelEvent(over, rotation, axis);
        // A mouse event carries its position in the client coordinates of the window that receives
        // it, so the real pointer's screen position is converted for `over`.
        event.SetPosition(over->ScreenToClient(wxGetMousePosition()));
        over->ProcessWindowEvent(event);
        testsupport::waitForInputHandled();
    }

    // As a member it exists from before the test's body until after it; GoogleTest builds a new
    // fixture object for each test.
    scrolltest::GlobalFilter globalFilter;
};

TEST_F(TableInputTest, WheelAndBarKeepHeadersAndTotalsInLineWithTheValues)
{
    populate(30, 40, 200);
    makeTable(Table::TEXTS_BY_CODES, wxSize(900, 700));
    table->setFilterData(criteria(firstTexts(30), firstCodes(40)));
    testsupport::waitForInputHandled();
    // The content must be larger than the view on both axes. Otherwise the scroll position would
    // stay at 0 and the comparisons in `aligned` would hold without anything having moved.
    ASSERT_GT(table->getScrollSize().y, table->getScrollViewSize().y);
    ASSERT_GT(table->getScrollSize().x, table->getScrollViewSize().x);

    wheel(table->getValueCanvas(), -120, wxMOUSE_WHEEL_VERTICAL);
    EXPECT_GT(table->getScrollPos().y, 0);
    EXPECT_TRUE(aligned());
    // The horizontal turn goes to the header canvas and not to the values, so this also checks
    // that a wheel over a header scrolls the whole table.
    wheel(table->getRowCanvas(), -120, wxMOUSE_WHEEL_HORIZONTAL);
    EXPECT_GT(table->getScrollPos().x, 0);
    EXPECT_TRUE(aligned());

    // A click on the horizontal bar's track far right moves the view there.
    ScrollBar* bar = table->getHScrollBar();
    // The bar is kept visible and the change handled before its rectangle is read, since the click
    // needs a track that is on screen.
    bar->setAlwaysVisible(true);
    testsupport::waitForInputHandled();
    // The wheel has already moved x above 0, so the click is measured against this position and
    // not against 0.
    const int before = table->getScrollPos().x;
    const wxRect track = bar->GetScreenRect();
    ASSERT_TRUE(scrolltest::movePointer(
        simulator, wxPoint(track.GetRight() - 10, track.y + track.height / 2)));
    simulator.MouseClick();
    // The view may reach its new place some events after the click, so the condition is polled
    // while events are handled.
    EXPECT_TRUE(scrolltest::pumpUntil([&] { return table->getScrollPos().x > before; }));
    EXPECT_TRUE(aligned());

    // With the pointer resting on the values, the lit row follows the cell under it.
    table->scroll(wxPoint(0, 0));
    testsupport::waitForInputHandled();
    const auto point = centreOnScreen(table->getValueCanvas(), paintedRows()[3][3]);
    ASSERT_TRUE(point);
    ASSERT_TRUE(scrolltest::movePointer(simulator, *point));
    testsupport::waitForInputHandled();
    // Gives the row of the hovered stripe of type ROW, or -1 when there is none. The value cell
    // and the column stripe can be hovered at the same time, and the type check passes over them.
    const auto litRow = [this] {
        for (const PaintedScope& scope : table->getValueCanvas()->getHoveredScopes()) {
            const auto* cell = dynamic_cast<const PaintedCell*>(scope.getPainted());
            if (cell != nullptr && cell->getCellType() == PaintedCell::ROW) {
                return cell->getRow();
            }
        }
        return -1;
    };
    // The toolkit hands the pointer's motion over on its next frame.
    controlstest::waitFor([&] { return litRow() == 3; });
    // The result of the wait is not used; this check reports the row that was really lit if the
    // wait ran out.
    EXPECT_EQ(litRow(), 3);
    EXPECT_FALSE(table->getAggregationColCanvas()->getHoveredScopes().empty());
    const auto rows = paintedRows();
    // The distance between the tops of two neighbouring rows, which includes any gap between them.
    // Scrolling by it puts the next row exactly where the last one was, so under the resting
    // pointer row 3 gives way to row 4 without a motion of the mouse.
    const int stride = rectOf(table->getValueCanvas(), rows[1][0])->y -
                       rectOf(table->getValueCanvas(), rows[0][0])->y;
    table->scroll(wxPoint(0, stride));
    testsupport::waitForInputHandled();
    EXPECT_EQ(litRow(), 4);
    EXPECT_TRUE(aligned());
}

TEST_F(TableInputTest, ACodeHeaderDraggedToTheEndMovesItsColumn)
{
    populate(4, 4);
    makeTable(Table::TEXTS_BY_CODES, wxSize(1000, 700));
    table->setFilterData(criteria(firstTexts(4), firstCodes(4)));
    testsupport::waitForInputHandled();
    // The baseline for the whole test: the drag must leave the count as it is, and the later
    // switch may add one.
    const int computed = table->getCalculateCount();
    Q7Canvas* header = table->getRowCanvas();
    auto* first = entityAt(header, 0);
    auto* last = entityAt(header, 3);
    const auto firstRect = rectOf(header, first);
    const auto lastRect = rectOf(header, last);
    ASSERT_TRUE(firstRect && lastRect);
    const wxPoint grab = header->virtualToScreenPos(
        wxPoint(firstRect->x + firstRect->width / 2, firstRect->y + firstRect->height / 2));
    // Four pixels inside the right edge of the last header, so in its right half: the drop is
    // meant to fall behind that column and not in front of it.
    const wxPoint over = header->virtualToScreenPos(
        wxPoint(lastRect->GetRight() - 4, lastRect->y + lastRect->height / 2));

    // The steps hold references to the locals of this test, so they have to run while its body
    // does. `runDrag` below plays them once the drag has begun on `header`.
    dragsteps::StepTimer steps;
    steps.add([&] {
        // The first move stops 8 pixels short, so that the second is a real motion close to the
        // target before the button is released.
        simulator.MouseMove(over - wxPoint(8, 0));
        return true;
    });
    steps.add([&] {
        simulator.MouseMove(over);
        return true;
    });
    steps.add([&] {
        // The button may go up only after the pointer has arrived, the drop target has noticed it
        // and a valid place has been found; a release before that would drop nowhere.
        return wxGetMousePosition() == over && table->getRowDropTarget()->isEntered() &&
               table->getRowDropTarget()->getDropPosition().isValid();
    });
    steps.add([&] {
        simulator.MouseUp();
        return true;
    });
    ASSERT_TRUE(dragsteps::runDrag(simulator, header, grab, steps));
    testsupport::waitForInputHandled();
    ASSERT_FALSE(steps.failed);

    // The code at place 0 goes behind the last one, so the order 0, 1, 2, 3 becomes 1, 2, 3, 0.
    const std::vector<int> moved{codeList[1]->getId(), codeList[2]->getId(), codeList[3]->getId(),
                                 codeList[0]->getId()};
    EXPECT_EQ(headerIds(header), moved);
    std::vector<int> criteriaOrder;
    // Held in a named local so that the list of codes lives as long as the loop over it. The
    // criteria refer to the codes weakly, and `codeList` still owns them, so `lock()` finds each
    // one.
    const FilterData held = table->getFilterData();
    for (const auto& code : held.getCodes()) {
        criteriaOrder.push_back(code.lock()->getId());
    }
    EXPECT_EQ(criteriaOrder, moved);
    EXPECT_EQ(table->getCalculateCount(), computed) << "moved in place";
    EXPECT_TRUE(labelsStayWithTheirItems());

    // A calculation computed later numbers the new order; the cells follow it.
    for (DropDownOption* option : table->getCalculationDropDown()->getOptions()) {
        if (dynamic_cast<TypedDropDownOption<Calculation>*>(option)->getValue() ==
            Calculation::PERCENTAGES_PER_TEXT) {
            table->getCalculationDropDown()->setSelection(option, true);
        }
    }
    testsupport::waitForInputHandled();
    // Exactly one more than before the drag: the move computed nothing, and the switch computes
    // the newly chosen calculation.
    EXPECT_EQ(table->getCalculateCount(), computed + 1);
    EXPECT_TRUE(labelsStayWithTheirItems());
    for (DropDownOption* option : table->getCalculationDropDown()->getOptions()) {
        // The first calculation was computed before the drag, so its numbers were laid out in the
        // old order. Going back to it checks that these follow the move as well.
        if (dynamic_cast<TypedDropDownOption<Calculation>*>(option)->getValue() ==
            Calculation::ABSOLUTE_FREQUENCY) {
            table->getCalculationDropDown()->setSelection(option, true);
        }
    }
    testsupport::waitForInputHandled();
    EXPECT_TRUE(labelsStayWithTheirItems()) << "also back on the first calculation";
}

}  // namespace
}  // namespace tabletest

namespace tabletest {
namespace {

TEST_F(TableInputTest, PointingAtATotalLightsItsColumnOrRowInTheValues)
{
    populate(4, 5);
    makeTable(Table::TEXTS_BY_CODES, wxSize(1000, 700));
    table->setFilterData(criteria(firstTexts(4), firstCodes(5)));
    testsupport::waitForInputHandled();
    // The places of the stripes drawn lit: the column stripes of the stripe box, the row
    // stripes of the row box.
    const auto litStripes = [this](PaintedCell::Type type) {
        // Collects the column or row number that the lit stripe itself reports, not the place it
        // was looked up at, so a stripe standing at a wrong place would show in the comparison. A
        // place without a stripe is passed over.
        std::vector<int> places;
        PaintedCellGrid* grid = table->getValueGrid();
        const bool columns = type == PaintedCell::COLUMN;
        const int count = columns ? grid->getColumnCount() : grid->getRowCount();
        for (int place = 0; place < count; ++place) {
            const PaintedCell* cell =
                columns ? grid->columnStripeAt(place) : grid->rowStripeAt(place);
            if (cell != nullptr && cell->getCellType() == type && cell->isHovered(SCOPE_FULL)) {
                places.push_back(columns ? cell->getColumn() : cell->getRow());
            }
        }
        return places;
    };
    Q7Canvas* totals = table->getAggregationRowCanvas();
    auto* columnTotal = totalAt(totals, 2);
    ASSERT_TRUE(scrolltest::movePointer(simulator, *centreOnScreen(totals, columnTotal)));
    controlstest::waitFor([&] { return litStripes(PaintedCell::COLUMN) == std::vector<int>{2}; });
    EXPECT_EQ(litStripes(PaintedCell::COLUMN), std::vector<int>{2});
    EXPECT_TRUE(litStripes(PaintedCell::ROW).empty());

    Q7Canvas* rowTotals = table->getAggregationColCanvas();
    auto* rowTotal = totalAt(rowTotals, 1);
    // Going straight from a column total to a row total must light the row and also put out the
    // column lit before.
    ASSERT_TRUE(scrolltest::movePointer(simulator, *centreOnScreen(rowTotals, rowTotal)));
    controlstest::waitFor([&] { return litStripes(PaintedCell::ROW) == std::vector<int>{1}; });
    EXPECT_EQ(litStripes(PaintedCell::ROW), std::vector<int>{1});
    EXPECT_TRUE(litStripes(PaintedCell::COLUMN).empty());

    WindowCapture::movePointerAway();
    controlstest::waitFor([&] { return litStripes(PaintedCell::ROW).empty(); });
    EXPECT_TRUE(litStripes(PaintedCell::ROW).empty()) << "leaving clears the hover";
}

}  // namespace
}  // namespace tabletest
