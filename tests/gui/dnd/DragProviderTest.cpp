// The drag image frame on the display: where it shows, how it follows the pointer, and who frees
// the elements it shows.
#include "gui/dnd/DragProvider.h"
#include "gui/dnd/DnDController.h"

#include "DnDTestSupport.h"
#include "gui/draw/ScrollTestSupport.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

using dndtest::CountedArea;
using scrolltest::movePointer;

namespace {

class DragProviderTest : public ::testing::Test {
protected:
    // The frame comes from the controller, which outlives each test, so an element or a shown
    // image left by an earlier test would carry over.
    void SetUp() override { frame()->stop(); }
    // The element counts through a pointer to m_deleted when destroyed, so it must go while the
    // fixture still exists.
    void TearDown() override { frame()->stop(); }
    DragProvider* frame() const { return DnDController::getInstance()->getDragProvider(); }

    wxUIActionSimulator m_simulator;
    int m_deleted = 0;
};

}  // namespace

TEST_F(DragProviderTest, ImageShowsRightOfAndBelowThePointerAndFollowsIt)
{
    ASSERT_NE(frame(), nullptr);
    ASSERT_TRUE(movePointer(m_simulator, wxPoint(300, 200)));
    frame()->setDragElement(new CountedArea(&m_deleted, wxSize(60, 18)));

    ASSERT_TRUE(frame()->start());
    EXPECT_TRUE(frame()->IsShown());
    // The offset is 5 pixels each way from the pointer: 300 + 5 and 200 + 5.
    EXPECT_EQ(frame()->GetPosition(), wxPoint(305, 205));
    EXPECT_EQ(frame()->GetClientSize(), wxSize(60, 18)) << "the size of the element";

    ASSERT_TRUE(movePointer(m_simulator, wxPoint(420, 260)));
    // The frame takes its new place from the pointer here, so 420, 260 gives 425, 265.
    frame()->update();
    EXPECT_EQ(frame()->GetPosition(), wxPoint(425, 265));
    EXPECT_FALSE(frame()->GetScreenRect().Contains(wxGetMousePosition()))
        << "the image never lies under the pointer";

    frame()->stop();
    EXPECT_FALSE(frame()->IsShown());
    EXPECT_EQ(m_deleted, 1) << "stopping frees the element";
    EXPECT_EQ(frame()->getDragElement(), nullptr);
}

TEST_F(DragProviderTest, NextElementReplacesAndFreesThePreviousOne)
{
    frame()->setDragElement(new CountedArea(&m_deleted, wxSize(60, 18)));
    frame()->setDragElement(new CountedArea(&m_deleted, wxSize(30, 10)));
    // The replacement alone frees the first element, before any start; the stop below frees the
    // second, which makes 2.
    EXPECT_EQ(m_deleted, 1);
    ASSERT_TRUE(frame()->start());
    EXPECT_EQ(frame()->GetClientSize(), wxSize(30, 10));
    frame()->stop();
    EXPECT_EQ(m_deleted, 2);
}

TEST_F(DragProviderTest, WithoutAnElementNothingShows)
{
    // Null is accepted as an element, and start reports by its result that there is nothing to
    // show.
    frame()->setDragElement(nullptr);
    EXPECT_FALSE(frame()->start());
    EXPECT_FALSE(frame()->IsShown());
}
