// The drop target's decisions on each drag-over: running drag, allowed source, accepted data,
// found position; its indicator and the drop that follows.
#include "gui/dnd/DropTarget.h"
#include "gui/dnd/DropIndicator.h"

#include "DnDTestSupport.h"

#include <gtest/gtest.h>

using dndtest::CanvasWindow;
using dndtest::FixedFinder;
using dndtest::Journal;

// Drives a drop target by hand through OnEnter, OnDragOver, OnDrop and OnData, the calls the
// platform would make, and checks what it asks of its finder and its indicator. A drag begins when
// startDrag lets a source send its started notice. The drag-over then looks for a position and
// stores it, and OnDrop only reports whether there is one. The fixture's destructor clears the
// drag from the shared controller, so that the next test starts without one.
class Memoable;

namespace {

/// Counts what the target asks of its indicator.
class CountingIndicator : public DropIndicator {
public:
    explicit CountingIndicator(Q7Canvas* canvas) : DropIndicator(canvas) {}
    void updateIndicator(const DropPosition&, wxDragResult) override { ++updates; }
    void stopIndicator() override { ++stops; }
    int updates = 0;
    int stops = 0;
};

class DropTargetTest : public ::testing::Test {
protected:
    DropTargetTest()
    {
        m_target = std::make_unique<DropTarget>(m_window.canvas(), m_finder);
        m_target->setDropIndicator(m_indicator);
        m_finder->answer =
            DropPosition(wxPoint(1, 2), PaintedScope(&m_area, wxRect(0, 0, 9, 9), -10),
                         PaintedScope(), RelativePosition::ONTO, wxDefaultPosition);
        m_journal.listenTo(*m_target);
    }
    ~DropTargetTest() override
    {
        // The controller is a shared instance that outlives the test, so it is told that no source
        // is active. This runs in the destructor body, while the fixture's target is still alive
        // to be notified.
        m_source.reset();
        DnDController::getInstance()->updateActiveDropSourceIdAndNotifyDropTargets(NO_DROP_SOURCE);
    }

    /// An internal drag from a source of `id` carrying `data`.
    void startDrag(DropSourceId id, const boost::any& data)
    {
        m_source = std::make_unique<DropSourceBase>(m_window.canvas(), id);
        // The data goes in before the notice, so it is in place when the targets hear of the drag.
        m_source->setInternalData(data);
        m_source->notifyDropSourceAction(DropSourceAction::INTERNAL_DRAGGING_STARTED);
    }

    CanvasWindow m_window;
    PaintedArea m_area;
    // The plain pointers stay here after both objects are handed to the target, so that tests can
    // change the answer and read the counters. The window is declared first because the indicator
    // needs its canvas.
    FixedFinder* m_finder = new FixedFinder();
    CountingIndicator* m_indicator = new CountingIndicator(m_window.canvas());
    std::unique_ptr<DropTarget> m_target;
    std::unique_ptr<DropSourceBase> m_source;
    Journal m_journal;
};

}  // namespace

TEST_F(DropTargetTest, DragOverFindsAPositionOnlyForAnAllowedSourceWithAcceptedData)
{
    // The validators look at the type only; a row's item may be gone meanwhile.
    const boost::any entity = std::weak_ptr<Memoable>();
    struct Case {
        const char* name;
        std::vector<DropSourceId> allowed;
        bool takesEntities;
        bool takesIds;
        DropSourceId source;
        boost::any data;
        bool possible;
    };
    // The two empty settings mean opposite things: with no allowed source named, any source will
    // do, but with no accepted type named, nothing is taken. An empty any matches neither type.
    const Case cases[] = {
        {"any source, entity data", {}, true, false, DropSourceId(2), entity, true},
        {"allowed source",
         {DropSourceId(3), DropSourceId(1), DropSourceId(7)},
         true,
         false,
         DropSourceId(7),
         entity,
         true},
        {"source not allowed",
         {DropSourceId(3), DropSourceId(1), DropSourceId(7)},
         true,
         false,
         DropSourceId(2),
         entity,
         false},
        {"no validator", {}, false, false, DropSourceId(2), entity, false},
        {"entity data, ids only", {}, false, true, DropSourceId(2), entity, false},
        {"id data, ids only", {}, false, true, DropSourceId(4), boost::any(5), true},
        {"empty data", {}, true, true, DropSourceId(2), boost::any(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Finder, indicator and target are new for each case, so the counts start at 0.
        auto* finder = new FixedFinder();
        finder->answer = m_finder->answer;
        auto* indicator = new CountingIndicator(m_window.canvas());
        DropTarget target(m_window.canvas(), finder);
        target.setDropIndicator(indicator);
        for (DropSourceId id : c.allowed) {
            target.addAllowedDropSource(id);
        }
        if (c.takesEntities) {
            target.addAllowedInternalDropData<std::weak_ptr<Memoable>>();
        }
        if (c.takesIds) {
            target.addAllowedInternalDropData<int>();
        }
        startDrag(c.source, c.data);

        target.OnEnter(3, 4, wxDragMove);
        EXPECT_EQ(target.OnDrop(3, 4), c.possible);
        EXPECT_EQ(target.getDropPosition().isValid(), c.possible);
        EXPECT_EQ(indicator->updates, c.possible ? 1 : 0) << "shown only for a found position";
        // One call for OnEnter and OnDrop together: OnDrop uses the position already found.
        EXPECT_EQ(finder->calls, c.possible ? 1 : 0) << "the finder runs only for accepted data";
        if (c.possible) {
            // The prepared answer was made with (1, 2), so (3, 4) in the target data shows which
            // point the target passed to the finder.
            EXPECT_EQ(target.getDropPosition().getTargetData<wxPoint>(), wxPoint(3, 4));
        }
        m_source->notifyDropSourceAction(DropSourceAction::INTERNAL_DRAGGING_STOPPED);
    }
}

TEST_F(DropTargetTest, EachDragOverStartsAfreshAndTheLastOneDecidesTheDrop)
{
    m_target->addAllowedInternalDropData<int>();
    startDrag(DropSourceId(4), boost::any(5));

    m_target->OnEnter(3, 4, wxDragMove);
    ASSERT_TRUE(m_target->OnDrop(3, 4));
    // OnEnter may stop the indicator as well, so the check below compares with the count taken
    // before the second drag-over.
    const int stopsBefore = m_indicator->stops;
    m_finder->answer.reset();
    m_target->OnDragOver(30, 40, wxDragMove);
    EXPECT_FALSE(m_target->OnDrop(30, 40)) << "the earlier position does not survive";
    EXPECT_FALSE(m_target->getDropPosition().isValid());
    EXPECT_EQ(m_indicator->stops, stopsBefore + 1) << "the old mark is taken away";
    EXPECT_EQ(m_indicator->updates, 1) << "and no new one is shown";
}

TEST_F(DropTargetTest, DropOfAnInternalDragIsReportedWithItsPosition)
{
    m_target->addAllowedInternalDropData<int>();
    startDrag(DropSourceId(4), boost::any(5));
    m_target->OnEnter(3, 4, wxDragMove);
    ASSERT_TRUE(m_target->OnDrop(3, 4));

    // With a position found by OnEnter, OnData gives back the result it was passed; without a drag
    // it gives wxDragError, as the next test shows.
    EXPECT_EQ(m_target->OnData(3, 4, wxDragMove), wxDragMove);
    const std::vector<std::string> expected = {"dnd started", "internal drop"};
    EXPECT_EQ(m_journal.lines, expected);
    EXPECT_EQ(boost::any_cast<int>(m_target->getInternalData()), 5);
}

TEST_F(DropTargetTest, WithoutADragNothingIsFoundOrDropped)
{
    // An accepted type is registered, so that the refusals below come from the missing drag and
    // not from a missing validator.
    m_target->addAllowedInternalDropData<int>();
    EXPECT_EQ(m_target->OnDragOver(3, 4, wxDragMove), wxDragNone);
    EXPECT_FALSE(m_target->OnDrop(3, 4));
    EXPECT_EQ(m_target->OnData(3, 4, wxDragMove), wxDragError);
    EXPECT_TRUE(m_journal.lines.empty());
    EXPECT_EQ(m_finder->calls, 0);
}

TEST_F(DropTargetTest, EndOfTheDragStopsTheIndicatorOnlyWhereTheDragWas)
{
    CountingIndicator* other = new CountingIndicator(m_window.canvas());
    // Built before the drag starts but not given an OnEnter, so the end of the drag must leave its
    // indicator alone.
    DropTarget passedOver(m_window.canvas(), new FixedFinder());
    passedOver.setDropIndicator(other);
    m_target->addAllowedInternalDropData<int>();
    startDrag(DropSourceId(4), boost::any(5));
    m_target->OnEnter(3, 4, wxDragMove);
    const int stopsBefore = m_indicator->stops;

    m_source->notifyDropSourceAction(DropSourceAction::INTERNAL_DRAGGING_STOPPED);

    EXPECT_EQ(m_indicator->stops, stopsBefore + 1);
    EXPECT_FALSE(m_target->isEntered());
    EXPECT_EQ(other->stops, 0) << "a target the drag never entered keeps its indicator";
}
