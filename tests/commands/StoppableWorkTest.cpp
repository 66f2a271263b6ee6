// Work that changes the project through commands and that a quit stops: stopped at any of its
// commands it leaves the model, the history and the changed flag as before, and reports the
// stop; a step run whole is never stopped half-way, the work stops right after it; a text
// change that a stop reaches among the passages it moves finishes them, so the take-back finds
// the text and its passages whole; and the take-back puts a meta information back at its place.
#include "commands/StoppableWork.h"
#include "commands/DocumentCommand.h"
#include "commands/Fusion/FusionTestData.h"
#include "commands/MetaInfoCommand.h"
#include "commands/ProjectSnapshotCommand.h"
#include "commands/StoppedWork.h"
#include "commands/TestCommands.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRegistry.h"
#include "support/data/ProjectComparison.h"
#include "utils/LongWork.h"

#include <memory>
#include <string>
#include <vector>

using stoppedwork::HooksInstalled;
using stoppedwork::StopAtStep;

namespace {

class StoppableWorkTest : public CommandFixture {
protected:
    struct Run {
        bool whole = false;
        int answers = 0;
    };

    /// Sets the cells 1 to `cells` with a top-level command each, in a work that a quit stops
    /// at its `stopAt`th step (0: never); `inWholeSteps` runs the commands two at a time as
    /// whole steps.
    Run setCellsStoppedAt(int cells, int stopAt, bool inWholeSteps = false)
    {
        auto made = std::make_unique<StopAtStep>(stopAt);
        const StopAtStep& hooks = *made;
        const HooksInstalled installed(std::move(made));
        Run run;
        run.whole = runStoppableWork(project, "Working", [&](LongWork&) {
            for (int cell = 1; cell <= cells; cell += inWholeSteps ? 2 : 1) {
                if (!inWholeSteps) {
                    set(cell, 100 + cell)->execute();
                    continue;
                }
                runWholeStep([&] {
                    set(cell, 100 + cell)->execute();
                    set(cell + 1, 101 + cell)->execute();
                });
            }
        });
        run.answers = hooks.answers;
        return run;
    }
};

/// A copy of `project` to compare with.
std::shared_ptr<Project> stoppableSnapshotOf(const std::shared_ptr<Project>& project)
{
    auto command = ProjectSnapshotCommand::create(project);
    command->fire();
    return command->getSnapShotProject();
}

}  // namespace

TEST_F(StoppableWorkTest, AWorkStoppedAtAnyCommandLeavesTheModelTheHistoryAndTheChangedFlag)
{
    constexpr int CELLS = 4;
    for (const bool changedBefore : {true, false}) {
        SCOPED_TRACE(changedBefore ? "a change before" : "no change before");
        set(0, 1)->execute();
        stack->setDirty(false);
        if (changedBefore) {
            set(0, 2)->execute();
        }
        const std::vector<int> cellsBefore = model.cells;
        const auto undoBefore = stack->getUndoCommands();
        for (const int stopAt : {1, 2, CELLS}) {
            SCOPED_TRACE("stopped at step " + std::to_string(stopAt));
            const Run run = setCellsStoppedAt(CELLS, stopAt);
            EXPECT_FALSE(run.whole);
            EXPECT_EQ(model.cells, cellsBefore);
            EXPECT_EQ(stack->getUndoCommands(), undoBefore) << "Undo offers the change before";
            EXPECT_FALSE(stack->canRedo());
            EXPECT_EQ(stack->isDirty(), changedBefore);
            EXPECT_EQ(project->isDirty(), changedBefore);
        }
        const Run whole = setCellsStoppedAt(CELLS, 0);
        EXPECT_TRUE(whole.whole);
        EXPECT_EQ(whole.answers, CELLS) << "the window answered at every command";
        EXPECT_EQ(model.cells[CELLS], 100 + CELLS);
        EXPECT_TRUE(project->isDirty());
        stack->cleanUp();
        model.cells.assign(model.cells.size(), 0);
    }
}

TEST_F(StoppableWorkTest, AQuitInAWholeStepStopsTheWorkRightAfterIt)
{
    constexpr int CELLS = 6;
    const std::vector<int> cellsBefore = model.cells;
    // Each whole step answers at its two commands and once after it: the quit comes at the
    // first and the second command of a step, between two steps and after the last one.
    for (const int stopAt : {1, 2, 3, 4, 9}) {
        SCOPED_TRACE("quit at step " + std::to_string(stopAt));
        auto made = std::make_unique<StopAtStep>(stopAt);
        const StopAtStep& hooks = *made;
        const HooksInstalled installed(std::move(made));
        std::vector<int> seen;
        const bool whole = runStoppableWork(project, "Working", [&](LongWork&) {
            for (int cell = 1; cell <= CELLS; cell += 2) {
                runWholeStep([&] {
                    set(cell, 100 + cell)->execute();
                    set(cell + 1, 101 + cell)->execute();
                    seen.push_back(model.cells[cell + 1]);
                });
            }
        });
        EXPECT_FALSE(whole);
        EXPECT_EQ(model.cells, cellsBefore);
        // The step that had the quit ran to its end; none after it began.
        EXPECT_EQ(static_cast<int>(seen.size()), (stopAt + 2) / 3);
        EXPECT_EQ(hooks.answers, stopAt);
    }
    EXPECT_FALSE(stack->canUndo());
}

TEST(StoppableTextWorkTest, ADeletionStoppedAmongThePassagesItMovesIsTakenBackWhole)
{
    using namespace fusiontest;
    const auto project = newProject();
    Project::setActiveProject(project);
    std::wstring content;
    for (int turn = 0; turn < 12; ++turn) {
        content += (turn > 0 ? PAR_SIGN : L"") + std::wstring(L"we talked about it ") +
                   std::to_wstring(turn);
    }
    const auto text = newText(project, L"Interview", content);
    text->setContent(content, {});
    const auto code = newCode(L"A", project->getRootCode(), "#FF0000");
    const auto starts = text->getParaStarts();
    for (const int start : starts) {
        PassageCommand::executeNewCoding(text, Range(start + 3, 6), code);
        PassageCommand::executeNewCoding(text, Range(start + 10, 5), code);
    }
    CommandRegistry::setDirty(project, false);
    const auto before = stoppableSnapshotOf(project);
    // Every deletion of a word moves the codings behind it by nested commands: the quit comes
    // among them, at each step in turn.
    int steps = 0;
    {
        auto made = std::make_unique<StopAtStep>(0);
        const StopAtStep& hooks = *made;
        const HooksInstalled installed(std::move(made));
        EXPECT_TRUE(runStoppableWork(project, "Replacing", [&](LongWork&) {
            DocumentCommand::createDeleteContentCommand(text, Range(starts.at(5) + 3, 6))
                ->execute();
        }));
        steps = hooks.answers;
        CommandRegistry::undo(project);
    }
    ASSERT_GE(steps, 2) << "the deletion's passages move by commands of their own";
    for (int stopAt = 1; stopAt <= steps; ++stopAt) {
        SCOPED_TRACE("stopped at step " + std::to_string(stopAt) + " of " + std::to_string(steps));
        auto made = std::make_unique<StopAtStep>(stopAt);
        const HooksInstalled installed(std::move(made));
        EXPECT_FALSE(runStoppableWork(project, "Replacing", [&](LongWork&) {
            DocumentCommand::createDeleteContentCommand(text, Range(starts.at(7) + 3, 6))
                ->execute();
            DocumentCommand::createDeleteContentCommand(text, Range(starts.at(5) + 3, 6))
                ->execute();
        }));
        ProjectComparisonOptions withoutTimes;
        withoutTimes.times = false;
        EXPECT_TRUE(projectsEqual(before, project, withoutTimes));
        EXPECT_FALSE(project->isDirty());
    }
    ProjectRegistry::remove(before);
    ProjectRegistry::remove(project);
}

TEST_F(StoppableWorkTest, TheTakeBackPutsADeletedMetaInformationBackAtItsPlace)
{
    std::vector<std::shared_ptr<MetaInfo>> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(std::make_shared<MetaInfo>(project));
        MetaInfoRegistry::insert(items.back(), -1, false);
    }
    const auto listed = [this] {
        std::vector<MetaInfo*> out;
        for (const auto& item : MetaInfoRegistry::getAllItems(project)) {
            out.push_back(item.get());
        }
        return out;
    };
    const std::vector<MetaInfo*> order = listed();
    for (const int stopAt : {2, 3}) {
        SCOPED_TRACE("stopped at step " + std::to_string(stopAt));
        auto made = std::make_unique<StopAtStep>(stopAt);
        const HooksInstalled installed(std::move(made));
        EXPECT_FALSE(runStoppableWork(project, "Deleting", [&](LongWork&) {
            MetaInfoCommand::createDeleteMetaInfoCmd(items[0])->execute();
            MetaInfoCommand::createDeleteMetaInfoCmd(items[1])->execute();
            set(1, 1)->execute();
        }));
        EXPECT_EQ(listed(), order);
    }
}
