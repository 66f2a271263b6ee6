// The drop position record, the neighbour test and the default finder of plain lists.
#include "gui/dnd/DropPosition.h"
#include "gui/dnd/CodeDropTargetData.h"
#include "gui/dnd/DefaultCanvasDropPositionFinder.h"
#include "gui/dnd/DropPositionUtil.h"
#include "gui/painted/PaintedArea.h"

#include "DropListCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Exercises the drop position as a value, the check for a drop that would leave the order as it
// is, and the finder that maps a pointer position to a place in a list. The finder tests share one
// fixture: SetUp shows a list of three rows, makeFinder then builds the finder on its canvas, and
// find turns a point of the virtual area into client coordinates before it asks. makeFinder has to
// run before find, because the finder pointer is null until then. The drop area tells a hit on a
// row from one in the list.
TEST(DropPositionTest, TargetDataIsAValueOfOneType)
{
    const DropPosition empty;
    EXPECT_FALSE(empty.isValid());
    EXPECT_EQ(empty.getRelativeToNeighbor(), RelativePosition::ONTO);
    EXPECT_EQ(empty.getIndicatorPos(), wxDefaultPosition);
    EXPECT_FALSE(empty.getTargetData<CodeDropTargetData>().has_value());

    DropPosition position;
    position.setTargetData(std::string("other"));
    EXPECT_TRUE(position.hasTargetData());
    // Data of another type reads as an empty optional, so a caller can probe for its own type
    // without catching anything.
    EXPECT_FALSE(position.getTargetData<CodeDropTargetData>().has_value());

    position.setTargetData(CodeDropTargetData{nullptr, 3, 2});
    // The copy is taken while the index is 3. Writing 7 to the original afterwards must leave it
    // at 3, so copies can't share their target data.
    DropPosition copy = position;
    position.setTargetData(CodeDropTargetData{nullptr, 7, 1});
    ASSERT_TRUE(copy.getTargetData<CodeDropTargetData>().has_value());
    EXPECT_EQ(copy.getTargetData<CodeDropTargetData>()->index, 3);
    EXPECT_EQ(position.getTargetData<CodeDropTargetData>()->index, 7);
}

TEST(DropPositionUtilTest, AreNeighborsWhenTheDraggedRowAlreadySitsThere)
{
    std::vector<std::unique_ptr<PaintedArea>> rows;
    std::vector<PaintedScope> scopes;
    for (int id = 1; id <= 3; ++id) {
        // Each area sits on the heap because the scopes are given its address: growing the vector
        // moves the pointers, not the areas.
        rows.push_back(std::make_unique<PaintedArea>());
        rows.back()->setBusinessId(id);
        scopes.emplace_back(rows.back().get(), wxRect(0, id * 10, 10, 10), SCOPE_FULL);
    }
    // A scope of no element is never taken for a row.
    scopes.emplace_back();
    struct Case {
        int dragged;
        int target;
        RelativePosition position;
        bool expected;
    };
    // Only a drop that would leave the row where it stands counts. Row 1 before row 2 is already
    // so, but after row 2 it would have to move; rows 1 and 3 have row 2 between them. ONTO gives
    // true for a row dragged to the one just before it, and the id 9, which no scope has, gives
    // false.
    const Case cases[] = {
        {1, 2, RelativePosition::BEFORE, true},  {1, 2, RelativePosition::AFTER, false},
        {2, 1, RelativePosition::AFTER, true},   {2, 1, RelativePosition::ONTO, true},
        {1, 3, RelativePosition::BEFORE, false}, {3, 1, RelativePosition::AFTER, false},
        {9, 2, RelativePosition::BEFORE, false}, {2, 9, RelativePosition::AFTER, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dragged) + " next to " + std::to_string(c.target));
        EXPECT_EQ(DropPositionUtil::areNeighbors(scopes, c.dragged, c.target, c.position),
                  c.expected);
    }
}

namespace {

/// Plain areas of 200 by 30 pixels in a list that takes drops; the middle one also takes drops
/// onto itself.
class DefaultFinderTest : public ::testing::TestWithParam<wxOrientation> {
protected:
    void SetUp() override
    {
        m_list = std::make_unique<DropListCanvas>(GetParam(), wxSize(700, 300));
        for (int id = 0; id < 3; ++id) {
            auto* area = new PaintedArea(BaseSize<wxSize>(wxSize(200, 30)), *wxLIGHT_GREY);
            m_rows.push_back(m_list->add(area, id));
        }
        m_rows[1]->getStyles()->setDropTarget(true);
        ASSERT_TRUE(m_list->show());
        m_rows[1]->getFullScope()->setDropTarget(true);
    }

    std::optional<DropPosition> find(const wxPoint& virtualPos, wxDragResult result = wxDragMove)
    {
        return m_finder->findDropPosition(nullptr, m_list->client(virtualPos).x,
                                          m_list->client(virtualPos).y, result);
    }

    std::unique_ptr<DropListCanvas> m_list;
    std::vector<PaintedArea*> m_rows;
    // Built on the list's canvas and declared after the list, so it is destroyed first.
    std::unique_ptr<DefaultCanvasDropPositionFinder> m_finder;

public:
    void makeFinder()
    {
        m_finder = std::make_unique<DefaultCanvasDropPositionFinder>(m_list->canvas());
    }
};

}  // namespace

TEST_P(DefaultFinderTest, DropsOntoElementsOrBesideTheNearestRow)
{
    makeFinder();
    const wxRect first = m_list->rectOf(m_rows[0]);
    const wxRect middle = m_list->rectOf(m_rows[1]);
    const wxRect last = m_list->rectOf(m_rows[2]);
    const bool vertical = GetParam() == wxVERTICAL;

    // Onto the element that takes drops.
    const auto onto = find(middle.GetPosition() + wxPoint(5, 5));
    ASSERT_TRUE(onto.has_value());
    EXPECT_EQ(onto->getDropArea().getPainted(), m_rows[1]);
    EXPECT_TRUE(onto->getNeighbor().isEmpty());
    EXPECT_EQ(onto->getRelativeToNeighbor(), RelativePosition::ONTO);

    // Into the list: the first half of a row is before it, the second after it.
    const wxPoint firstHalf =
        vertical ? wxPoint(first.x + 100, first.y + 5) : wxPoint(first.x + 20, first.y + 15);
    const wxPoint secondHalf =
        vertical ? wxPoint(first.x + 100, first.y + 25) : wxPoint(first.x + 180, first.y + 15);
    // A vertical row is 30 high, so the points at 5 and 25 lie on either side of its middle at 15;
    // a horizontal one is 200 wide, and 20 and 180 lie on either side of 100.
    for (const auto& [point, expected] :
         {std::pair{firstHalf, RelativePosition::BEFORE}, {secondHalf, RelativePosition::AFTER}}) {
        const auto position = find(point);
        ASSERT_TRUE(position.has_value());
        EXPECT_TRUE(position->getDropArea().hasSizer());
        EXPECT_EQ(position->getNeighbor().getPainted(), m_rows[0]);
        EXPECT_EQ(position->getRelativeToNeighbor(), expected);
        EXPECT_EQ(position->getIndicatorPos(), wxDefaultPosition);
    }

    // Past the last row: the list's sizer, after the last row.
    const wxPoint beyond = vertical ? wxPoint(last.x + 100, last.GetBottom() + 10)
                                    : wxPoint(last.GetRight() + 10, last.y + 15);
    const auto after = find(beyond);
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->getDropArea().hasSizer());
    EXPECT_EQ(after->getNeighbor().getPainted(), m_rows[2]);
    EXPECT_EQ(after->getRelativeToNeighbor(), RelativePosition::AFTER);

    // A drag result other than copy or move finds nothing.
    EXPECT_FALSE(find(middle.GetPosition() + wxPoint(5, 5), wxDragLink).has_value());
}

TEST_P(DefaultFinderTest, DisabledElementsTakeNoDropAndAreNoNeighbours)
{
    makeFinder();
    const wxRect middle = m_list->rectOf(m_rows[1]);
    // Enabled, the middle row takes this drop itself, as the test above shows at the same point.
    // Disabled, it must let the drop fall through to the list. Either outer row may become the
    // neighbour, so the checks below only rule out the middle one and an empty scope.
    m_rows[1]->setEnabled(false);
    const auto position = find(middle.GetPosition() + wxPoint(5, 5));
    ASSERT_TRUE(position.has_value());
    EXPECT_TRUE(position->getDropArea().hasSizer());
    EXPECT_NE(position->getNeighbor().getPainted(), m_rows[1]);
    EXPECT_FALSE(position->getNeighbor().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Orientations, DefaultFinderTest,
                         ::testing::Values(wxVERTICAL, wxHORIZONTAL));
