// Taking back what a stopped command did: a chain of commands in a long work that a quit stops
// at any of its steps leaves the model and the history exactly as before, although every inverse
// of the take-back starts where a stopped work would stop, and no window answers meanwhile; and a
// history taken back to a mark offers the undo step and the changed flag of the mark again.
#include "commands/CommandChain.h"
#include "commands/StoppedWork.h"
#include "commands/TestCommands.h"
#include "utils/LongWork.h"

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using stoppedwork::HooksInstalled;
using stoppedwork::StopAtStep;

namespace {

class TakeBackTest : public CommandFixture {
protected:
    /// A top-level command that sets cell 0 and, nested, each of the cells 1 to `steps`, the
    /// last with a nested command of its own.
    std::shared_ptr<SetCommand> chainOf(int steps)
    {
        auto top = set(0, 100);
        top->nested = [this, steps] {
            std::vector<std::shared_ptr<Command>> made;
            for (int cell = 1; cell <= steps; ++cell) {
                auto each = set(cell, 100 + cell);
                if (cell == steps) {
                    each->nested = [this] {
                        return std::vector<std::shared_ptr<Command>>{set(7, 107)};
                    };
                }
                made.push_back(each);
            }
            return made;
        };
        return top;
    }

    struct Run {
        bool stopped = false;
        /// The window's answers before the quit, and after it (during the take-back).
        int answers = 0;
        int answersAfterQuit = 0;
    };

    /// Runs `steps` commands that set the cells 1 to `steps` as one chain in a long work that a
    /// quit stops at its `stopAt`th step (0: never).
    Run runChainStoppedAt(int steps, int stopAt)
    {
        auto made = std::make_unique<StopAtStep>(stopAt);
        const StopAtStep& hooks = *made;
        const HooksInstalled installed(std::move(made));
        Run run;
        {
            const LongWork work("Working", LongWork::OnQuit::STOP);
            CommandChain chain(project, -1);
            for (int cell = 1; cell <= steps; ++cell) {
                chain.add([this, cell] { return set(cell, 100 + cell); });
            }
            try {
                chain.execute();
            } catch (const WorkStopped&) {
                run.stopped = true;
            }
        }
        run.answers = hooks.answers;
        run.answersAfterQuit = hooks.answersAfterQuit;
        return run;
    }
};

}  // namespace

TEST_F(TakeBackTest, AChainStoppedAtAnyOfItsStepsLeavesTheModelAndTheHistoryAsBefore)
{
    constexpr int STEPS = 5;
    // The edits before: the first is clean (saved), the second is the one Undo offers.
    set(0, 1)->execute();
    stack->setDirty(false);
    set(1, 2)->execute();
    const std::vector<int> cellsBefore = model.cells;
    const auto undoBefore = stack->getUndoCommands();
    const auto historyBefore = stack->getRedoCommands();

    // Every command paces at its start, the chain's head too.
    const Run full = runChainStoppedAt(STEPS, 0);
    ASSERT_FALSE(full.stopped);
    ASSERT_EQ(full.answers, STEPS + 1);
    stack->undo();
    ASSERT_EQ(model.cells, cellsBefore);
    const int total = STEPS + 1;
    struct Case {
        const char* name;
        int stopAt;
    };
    const Case cases[] = {
        {"at its first step, before anything changed", 1},
        {"at its second step, after the head", 2},
        {"in the middle", total / 2 + 1},
        {"at its last step", total},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Run run = runChainStoppedAt(STEPS, c.stopAt);
        EXPECT_TRUE(run.stopped);
        EXPECT_EQ(model.cells, cellsBefore);
        EXPECT_EQ(stack->getUndoCommands(), undoBefore) << "Undo offers the edit before";
        EXPECT_EQ(stack->getRedoCommands(), historyBefore) << "no step of the stopped chain";
        EXPECT_FALSE(stack->canRedo());
        EXPECT_TRUE(stack->isDirty());
        EXPECT_EQ(stack->getDepth(), -1);
        EXPECT_EQ(stack->getMode(), ExecMode::NORMAL);
        // The take-back's own commands neither paced nor stopped: no window saw the model half
        // restored.
        EXPECT_EQ(run.answersAfterQuit, 0) << "the take-back let the window answer";
    }
    stack->undo();
    EXPECT_EQ(model.cells[1], 0) << "the edit before is the one undone";
    EXPECT_FALSE(stack->isDirty());
}

TEST_F(TakeBackTest, AHistoryTakenBackToAMarkOffersItsUndoStepAndChangedFlagAgain)
{
    struct Case {
        const char* name;
        bool cleanAtMark;
        /// Undone entries at the mark, discarded by the first command after it.
        bool undoneAtMark;
        /// The last command after the mark is undone again before the take-back.
        bool undoneSince;
    };
    const Case cases[] = {
        {"a changed project", false, false, false},
        {"a project saved at the mark", true, false, false},
        {"a mark with an undone step", false, true, false},
        {"a saved mark and an undone step since", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        model = Model();
        set(0, 1)->execute();
        set(1, 2)->execute();
        if (c.undoneAtMark) {
            set(2, 3)->execute();
            stack->undo();
        }
        if (c.cleanAtMark) {
            stack->setDirty(false);
        }
        const std::vector<int> cellsAtMark = model.cells;
        const auto undoAtMark = stack->getUndoCommands();
        const bool dirtyAtMark = stack->isDirty();
        const CommandStack::Mark mark = stack->mark();

        auto opening = std::make_shared<EmptyCommand>(project);
        opening->execute();
        auto grouped = chainOf(3);
        opening->executeAndBundleWith(grouped);
        set(5, 55)->execute();
        if (c.undoneSince) {
            stack->undo();
        }
        stack->takeBackTo(mark);

        EXPECT_EQ(model.cells, cellsAtMark);
        EXPECT_EQ(stack->getUndoCommands(), undoAtMark);
        EXPECT_FALSE(stack->canRedo());
        EXPECT_EQ(stack->isDirty(), dirtyAtMark);
        EXPECT_EQ(project->isDirty(), dirtyAtMark);
        stack->undo();
        EXPECT_EQ(model.cells[1], 0) << "Undo takes back the edit before the mark";
    }
}
