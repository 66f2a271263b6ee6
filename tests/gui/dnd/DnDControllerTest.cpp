// The drag-and-drop controller driven by the notifications of sources and targets, without the
// platform's drag loop.
#include "gui/dnd/DnDController.h"
#include "gui/dnd/DropSourceBase.h"
#include "gui/dnd/DropTarget.h"

#include "DnDTestSupport.h"

#include <gtest/gtest.h>

using dndtest::CanvasWindow;
using dndtest::FixedFinder;
using dndtest::Journal;

namespace {

constexpr DropSourceId CONTROLLER_CODES = DropSourceId(2);

// The controller comes from getInstance() and outlives a single test, so a drag left running would
// carry over into the next one. Each test therefore ends its drag by a stop, a leave, a drop or
// the death of the source.
class DnDControllerTest : public ::testing::Test {
protected:
    std::unique_ptr<DropTarget> makeTarget()
    {
        // The target is not passed to the canvas's SetDropTarget, which would make the window its
        // owner. The unique_ptr alone deletes it, so a test decides when its registration ends.
        return std::make_unique<DropTarget>(m_window.canvas(), new FixedFinder());
    }
    DnDController* controller() const { return DnDController::getInstance(); }

    // Targets and sources are locals of the test bodies, so they are destroyed before this window
    // whose canvas they point to.
    CanvasWindow m_window;
    Journal m_journal;
};

}  // namespace

TEST_F(DnDControllerTest, ListenersHearOfAStartBeforeTheTargetsAndOfAStopAfterThem)
{
    auto first = makeTarget();
    auto second = makeTarget();
    DropSourceBase source(m_window.canvas(), CONTROLLER_CODES);
    m_journal.watch(second.get());

    source.notifyDropSourceAction(DropSourceAction::INTERNAL_DRAGGING_STARTED);
    EXPECT_EQ(first->getActiveDropSource(), CONTROLLER_CODES);
    EXPECT_EQ(second->getActiveDropSource(), CONTROLLER_CODES);
    EXPECT_EQ(controller()->getActiveInternalDropSource(), &source);
    EXPECT_TRUE(controller()->isInternalDragging());

    source.notifyDropSourceAction(DropSourceAction::INTERNAL_DRAGGING_STOPPED);
    EXPECT_EQ(first->getActiveDropSource(), NO_DROP_SOURCE);
    EXPECT_FALSE(controller()->getActiveInternalDropSource().has_value());
    EXPECT_FALSE(controller()->isInternalDragging());

    // Both lines show the same target id although the target held CONTROLLER_CODES in between. The
    // start is journaled before the id reaches the target, the stop after it was reset; reversing
    // either order would put the source's id into that line.
    const std::vector<std::string> expected = {"dnd started: target -1000, idle",
                                               "dnd stopped: target -1000, idle"};
    EXPECT_EQ(m_journal.lines, expected);
}

TEST_F(DnDControllerTest, ExternalDragEntersAndLeavesOrDropsOnATarget)
{
    auto first = makeTarget();
    auto second = makeTarget();
    m_journal.listenTo(*first);

    // No source has announced a drag, so entering a target is what makes the controller assume one
    // from outside.
    first->OnEnter(10, 10, wxDragCopy);
    EXPECT_TRUE(controller()->isExternalDragging());
    EXPECT_EQ(first->getActiveDropSource(), EXTERNAL_DROP_SOURCE);
    EXPECT_EQ(second->getActiveDropSource(), EXTERNAL_DROP_SOURCE) << "every target learns it";
    EXPECT_TRUE(first->isEntered());
    EXPECT_FALSE(first->OnDrop(10, 10)) << "no validator takes data from outside";

    first->OnLeave();
    EXPECT_FALSE(controller()->isExternalDragging());
    EXPECT_EQ(first->getActiveDropSource(), NO_DROP_SOURCE);
    EXPECT_EQ(second->getActiveDropSource(), NO_DROP_SOURCE) << "a pass without a drop";

    // The leave ended the first pass, so the drop needs a new enter.
    first->OnEnter(10, 10, wxDragCopy);
    EXPECT_EQ(first->OnData(10, 10, wxDragCopy), wxDragCopy);
    EXPECT_EQ(second->getActiveDropSource(), NO_DROP_SOURCE) << "the drop ends it";
    EXPECT_FALSE(controller()->isExternalDragging());
    // Only OnData adds a line: the refused OnDrop, the leave and both enters add none, and an
    // external drag brings no "dnd started" either.
    EXPECT_EQ(m_journal.lines, std::vector<std::string>{"external drop"});
}

TEST_F(DnDControllerTest, TargetEnteredDuringAnInternalDragChangesNothing)
{
    auto target = makeTarget();
    DropSourceBase source(m_window.canvas(), CONTROLLER_CODES);
    source.notifyDropSourceAction(DropSourceAction::INTERNAL_DRAGGING_STARTED);

    // The same calls begin and end an external drag when no source is active; here the running
    // internal drag takes precedence.
    target->OnEnter(5, 5, wxDragMove);
    target->OnLeave();
    EXPECT_FALSE(controller()->isExternalDragging());
    EXPECT_EQ(target->getActiveDropSource(), CONTROLLER_CODES)
        << "leaving does not end an internal drag";

    source.notifyDropSourceAction(DropSourceAction::INTERNAL_DRAGGING_STOPPED);
    EXPECT_EQ(target->getActiveDropSource(), NO_DROP_SOURCE);
}

TEST_F(DnDControllerTest, TargetCreatedDuringADragLearnsTheIdOnlyWithTheNextBroadcast)
{
    DropSourceBase source(m_window.canvas(), CONTROLLER_CODES);
    source.notifyDropSourceAction(DropSourceAction::INTERNAL_DRAGGING_STARTED);

    auto late = makeTarget();
    EXPECT_EQ(late->getActiveDropSource(), NO_DROP_SOURCE);
    EXPECT_TRUE(controller()->contains(late.get()));
    // Sends the id again without a new start; the late target is already registered, so it is
    // reached now and by the stop below.
    controller()->updateActiveDropSourceIdAndNotifyDropTargets(CONTROLLER_CODES);
    EXPECT_EQ(late->getActiveDropSource(), CONTROLLER_CODES);

    source.notifyDropSourceAction(DropSourceAction::INTERNAL_DRAGGING_STOPPED);
    EXPECT_EQ(late->getActiveDropSource(), NO_DROP_SOURCE);
}

TEST_F(DnDControllerTest, RegistrationLastsAsLongAsTheObject)
{
    // Kept only as an address to look up after the target is gone; it must not be dereferenced
    // then.
    DropTarget* seen = nullptr;
    {
        auto target = makeTarget();
        seen = target.get();
        auto source = std::make_unique<DropSourceBase>(m_window.canvas(), CONTROLLER_CODES);
        DropSourceBase* raw = source.get();
        EXPECT_TRUE(controller()->contains(seen));
        EXPECT_TRUE(controller()->contains(raw));
        // The controller also knows the source by its DragElementUpdater base, so destruction has
        // to remove both entries.
        EXPECT_TRUE(controller()->contains(static_cast<DragElementUpdater*>(raw)));
        source->notifyDropSourceAction(DropSourceAction::INTERNAL_DRAGGING_STARTED);
        // No stop is sent here; destroying the source must produce it, including the reset of the
        // target's id and the "dnd stopped" line.
        source.reset();
        EXPECT_FALSE(controller()->contains(raw));
        EXPECT_FALSE(controller()->contains(static_cast<DragElementUpdater*>(raw)));
        EXPECT_FALSE(controller()->getActiveInternalDropSource().has_value())
            << "a source that dies during its drag ends it";
        EXPECT_FALSE(controller()->isInternalDragging());
        EXPECT_EQ(target->getActiveDropSource(), NO_DROP_SOURCE);
    }
    EXPECT_FALSE(controller()->contains(seen));
    // The journal hears the controller without watching a target, so its lines carry no target
    // state.
    const std::vector<std::string> expected = {"dnd started", "dnd stopped"};
    EXPECT_EQ(m_journal.lines, expected);
}
