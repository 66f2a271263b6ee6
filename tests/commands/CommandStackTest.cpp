/*
 * Checks the command stack: what it records, how it forms steps, and that failures leave it
 * usable. Executing a top-level command adds it to the redo commands, while inverses go to the
 * undo commands with the depth at which their command ran, 0 for the outermost. Undo walks the
 * inverses newest first to the end of the step, and redo runs the top-level commands again, which
 * make their nested ones anew. At rest the depth is -1 and the mode NORMAL, and many tests return
 * to these two values. Later tests cover step sizes, long steps and the delayed freeing of parked
 * commands.
 */
#include "commands/CommandStack.h"

#include "TestCommands.h"

#include "utils/LongWork.h"

#include <algorithm>
#include <optional>

namespace {

using CommandStackTest = CommandFixture;

// A lambda without a declared return type cannot return a braced list, so the nested lambdas pass
// theirs through this function. An empty list means no nested commands.
std::vector<std::shared_ptr<Command>> commands(std::initializer_list<std::shared_ptr<Command>> list)
{
    return list;
}

/// A `SetCommand` that notes its cell in `released` when it is freed.
class NotedCommand : public SetCommand {
public:
    NotedCommand(Model& model, std::shared_ptr<Project> project, int cell,
                 std::vector<int>& released)
        : SetCommand(model, std::move(project), cell, 1), m_released(released), m_cell(cell)
    {
    }
    // The entries appear in the order of freeing, which the tests on parked commands compare. The
    // vector is held by reference and must outlive the command.
    ~NotedCommand() override { m_released.push_back(m_cell); }
    NotedCommand(const NotedCommand&) = delete;
    NotedCommand& operator=(const NotedCommand&) = delete;

private:
    std::vector<int>& m_released;
    int m_cell;
};

}  // namespace

TEST_F(CommandStackTest, GroupIsUndoneAndRedoneInOneStep)
{
    set(0, 1)->execute();
    auto a = set(1, 1);
    auto b = set(2, 1);
    auto c = set(3, 1);
    // The first command runs on its own; bundling the others with it afterwards gives it a group
    // id, which they share.
    a->execute();
    a->executeAndBundleWith(b);
    a->executeAndBundleWith(c);
    ASSERT_GT(a->getGroupId(), 0);

    stack->undo();
    EXPECT_EQ(model.cells, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(stack->getRedoCount(), 3);
    stack->redo();
    EXPECT_EQ(model.cells, (std::vector<int>{1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(stack->getRedoCount(), 0);

    stack->undo();
    stack->undo();  // the ungrouped command before the group, alone
    EXPECT_EQ(model.cells, std::vector<int>(8, 0));
    EXPECT_FALSE(stack->canUndo());
    // The three commands of the group and the single one before it: the count is of commands, not
    // of steps.
    EXPECT_EQ(stack->getRedoCount(), 4);
}

TEST_F(CommandStackTest, UngroupedCommandsAreUndoneOnePerCall)
{
    set(0, 1)->execute();
    set(1, 1)->execute();
    // Ungrouped commands must not be taken for one group merely because they have the same id for
    // "no group".
    stack->undo();
    EXPECT_EQ(model.cells[0], 1);
    EXPECT_EQ(model.cells[1], 0);
    stack->undo();
    EXPECT_EQ(model.cells[0], 0);
}

TEST_F(CommandStackTest, NestedInversesShareTheOuterStep)
{
    auto outer = set(0, 1);
    outer->nested = [this] { return commands({set(1, 1), set(2, 1)}); };
    outer->execute();
    // Nested commands finish first, so their inverses at depth 1 lie before the outer one at depth
    // 0. An undo step starts at the newest inverse of depth 0 and takes in the deeper ones before
    // it.
    EXPECT_EQ(depths(), (std::vector<int>{1, 1, 0}));
    // Just the outer command is kept for redo. Recording the nested ones too would run them twice.
    EXPECT_EQ(stack->getRedoCommands().size(), 1u);

    model.journal.clear();
    stack->undo();
    // The outer inverse first, then the nested ones, newest first.
    EXPECT_EQ(model.journal, (std::vector<std::string>{"set0=0", "set2=0", "set1=0"}));
    EXPECT_FALSE(stack->canUndo());

    // Redo runs the same outer command again; it makes fresh nested commands.
    stack->redo();
    EXPECT_EQ(model.cells[1], 1);
    EXPECT_EQ(depths(), (std::vector<int>{1, 1, 0}));
}

TEST_F(CommandStackTest, NewCommandDiscardsUndoneSteps)
{
    set(0, 1)->execute();
    auto second = set(1, 1);
    second->execute();
    set(2, 1)->execute();
    std::weak_ptr<Command> discarded = second;
    // Without this the test itself would keep the command alive and could not see the stack let go
    // of it.
    second.reset();
    stack->undo();
    stack->undo();
    observe();

    set(3, 1)->execute();
    // Two changes for the two undone commands that are dropped and one for the new command that is
    // recorded. The dropping comes first, before the new command's own entries.
    EXPECT_EQ(log.countStack("REDO_CHANGED"), 3);
    EXPECT_EQ(log.stackEvents.front(), "REDO_CHANGED");
    EXPECT_FALSE(stack->canRedo());
    // The first command and the new one remain; the two undone ones are gone.
    EXPECT_EQ(stack->getRedoCommands().size(), 2u);
    EXPECT_TRUE(discarded.expired());
    EXPECT_EQ(log.commandEvents, (std::vector<std::string>{"BEFORE", "AFTER"}));
}

TEST_F(CommandStackTest, DirtyFlagFollowsCleanMark)
{
    enum Op { SAVE, EXEC, UNDO, REDO, FORCE_DIRTY };
    struct Case {
        const char* name;
        std::vector<Op> ops;
        bool dirty;
    };
    // Clean means standing at the saved state, not having as many commands as when it was saved.
    // In "save, undo, execute" the stack holds two commands at the save and two at the end, yet
    // the second is a different one and the project is dirty. The saved state was discarded with
    // it, so a further undo cannot make the project clean either. Setting the flag by hand also
    // gives up the mark until the next save.
    const Case cases[] = {
        {"fresh", {}, false},
        {"execute", {EXEC}, true},
        {"save", {EXEC, SAVE}, false},
        {"save, execute, undo", {SAVE, EXEC, UNDO}, false},
        {"execute, save, undo", {EXEC, SAVE, UNDO}, true},
        {"execute, save, undo, redo", {EXEC, SAVE, UNDO, REDO}, false},
        {"save, undo, execute", {EXEC, EXEC, SAVE, UNDO, EXEC}, true},
        {"save, undo, execute, undo", {EXEC, EXEC, SAVE, UNDO, EXEC, UNDO}, true},
        {"everything undone after save of empty", {SAVE, EXEC, EXEC, UNDO, UNDO}, false},
        {"forced dirty across undo and redo", {EXEC, SAVE, FORCE_DIRTY, UNDO, REDO}, true},
        {"forced dirty, then saved", {EXEC, FORCE_DIRTY, SAVE}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the history and the dirty flag, so that the rows do not affect each other.
        stack->cleanUp();
        ASSERT_FALSE(project->isDirty());
        int cell = 0;
        for (Op op : c.ops) {
            switch (op) {
            case SAVE:
                stack->setDirty(false);
                break;
            case EXEC:
                set(cell % 8, cell + 1)->execute();
                ++cell;
                break;
            case UNDO:
                stack->undo();
                break;
            case REDO:
                stack->redo();
                break;
            case FORCE_DIRTY:
                stack->setDirty(true);
                break;
            }
        }
        EXPECT_EQ(stack->isDirty(), c.dirty);
        EXPECT_EQ(project->isDirty(), c.dirty);
    }
}

TEST_F(CommandStackTest, CleanUpEmptiesHistoryAndReportsClean)
{
    set(0, 1)->execute();
    set(1, 1)->execute();
    // Leaves one command to undo and one to redo, so the clean-up has something to remove on both
    // sides.
    stack->undo();
    stack->setDirty(true);
    observe();
    stack->cleanUp();
    EXPECT_FALSE(stack->canUndo());
    EXPECT_FALSE(stack->canRedo());
    EXPECT_TRUE(stack->getRedoCommands().empty());
    EXPECT_FALSE(project->isDirty());
    EXPECT_EQ(log.stackEvents, (std::vector<std::string>{"UNDO_CHANGED", "REDO_CHANGED"}));
}

TEST_F(CommandStackTest, EventOrderOfExecuteUndoAndRedo)
{
    observe();
    auto outer = set(0, 1);
    outer->nested = [this] { return commands({set(1, 1)}); };
    outer->execute();
    // One redo entry for the outer command, but two undo entries, since the nested command and the
    // outer one each leave an inverse.
    EXPECT_EQ(log.stackEvents,
              (std::vector<std::string>{"REDO_CHANGED", "UNDO_CHANGED", "UNDO_CHANGED"}));
    // The nested command raises no BEFORE or AFTER of its own when executed. On undo both inverses
    // run from the stack, so there each has its full set of events.
    EXPECT_EQ(log.commandEvents, (std::vector<std::string>{"BEFORE", "AFTER"}));

    log.clear();
    stack->undo();
    EXPECT_EQ(log.commandEvents,
              (std::vector<std::string>{"BEFORE", "AFTER", "UNDONE", "BEFORE", "AFTER", "UNDONE"}));
    EXPECT_EQ(log.stackEvents.front(), "POSITION_CHANGED");
    EXPECT_EQ(log.countStack("UNDO_CHANGED"), 2);

    log.clear();
    stack->redo();
    // The redo reports just the outer command; the nested one runs inside it.
    EXPECT_EQ(log.commandEvents, (std::vector<std::string>{"BEFORE", "AFTER", "REDONE"}));
    EXPECT_EQ(log.countStack("POSITION_CHANGED"), 1);
}

TEST_F(CommandStackTest, FireLeavesHistoryAloneAndMarksDirty)
{
    set(0, 1)->execute();
    stack->setDirty(false);
    observe();

    auto fired = set(1, 1);
    std::weak_ptr<Command> parked;
    bool parkedSurvivedInnerFire = false;
    // Builds a fire within a fire: `fired` runs `first` and then `second`, and `second` fires a
    // command for cell 4 while the outer fire is still under way.
    fired->nested = [&] {
        auto first = set(2, 1);
        parked = first;
        auto second = set(3, 1);
        second->nested = [&] {
            // A fire inside the fire must not release the outer fire's parked commands early.
            set(4, 1)->fire();
            // The weak pointer does not keep `first` alive, so it tells whether `first` is still
            // held after the inner fire has ended. Once the outer fire ends it must be freed, as
            // checked last.
            parkedSurvivedInnerFire = !parked.expired();
            return commands({});
        };
        return commands({first, second});
    };
    fired->fire();

    EXPECT_TRUE(fired->isExecuted());
    EXPECT_EQ(model.cells, (std::vector<int>{1, 1, 1, 1, 1, 0, 0, 0}));
    // The one inverse belongs to the command executed before the fire. Neither the fired commands
    // nor their nested ones leave an entry or raise command events.
    EXPECT_EQ(depths(), (std::vector<int>{0}));
    EXPECT_EQ(stack->getRedoCommands().size(), 1u);
    EXPECT_EQ(stack->getMode(), ExecMode::NORMAL);
    EXPECT_EQ(stack->getDepth(), -1);
    EXPECT_TRUE(log.commandEvents.empty());
    EXPECT_TRUE(project->isDirty());
    EXPECT_TRUE(parkedSurvivedInnerFire);
    EXPECT_TRUE(parked.expired());
}

TEST_F(CommandStackTest, BundleWithAssignsGroups)
{
    auto a = set(0, 1);
    auto b = set(1, 1);
    // Asking for an id uses it up, so the next group gets the number after it. No other id may be
    // drawn between here and the first bundleWith.
    const int next = CommandRegistry::getGroupId() + 1;
    a->bundleWith(b.get());
    EXPECT_EQ(a->getGroupId(), next);
    EXPECT_EQ(b->getGroupId(), next);

    auto c = set(2, 1);
    c->bundleWith(a.get());  // ungrouped joins the other's group
    EXPECT_EQ(c->getGroupId(), next);

    auto d = set(3, 1);
    auto e = set(4, 1);
    d->bundleWith(e.get());
    testing::internal::CaptureStderr();
    a->bundleWith(d.get());  // both grouped differently: the other moves over
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Both commands are already members of different groups.\n");
    EXPECT_EQ(d->getGroupId(), next);
    // Just d changes groups; e keeps the id that the two shared, so the old group is not moved as
    // a whole.
    EXPECT_NE(e->getGroupId(), next);

    a->bundleWith(nullptr);
    EXPECT_EQ(a->getGroupId(), next);
}

TEST_F(CommandStackTest, ThrowingCommandLeavesStackAsBefore)
{
    set(0, 1)->execute();
    set(1, 1)->execute();
    stack->undo();  // one undone step, which the failed command discards
    stack->setDirty(false);
    observe();

    auto failing = set(4, 1);
    // The nested commands succeed before the outer one throws, so their changes to cells 5 and 6
    // have to be taken back for the model to match the state before.
    failing->nested = [this] { return commands({set(5, 1), set(6, 1)}); };
    failing->throwAfter = true;
    EXPECT_THROW(failing->execute(), std::runtime_error);

    EXPECT_EQ(stack->getDepth(), -1);
    EXPECT_EQ(stack->getMode(), ExecMode::NORMAL);
    EXPECT_EQ(depths(), (std::vector<int>{0}));
    EXPECT_EQ(stack->getRedoCommands().size(), 1u);
    // The undone step was dropped when the failing command began, and the failure does not bring
    // it back.
    EXPECT_EQ(stack->getRedoCount(), 0);
    EXPECT_FALSE(failing->isExecuted());
    // The nested changes were taken back again.
    EXPECT_EQ(model.cells, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
    // The first BEFORE belongs to the failing command and gets no AFTER. The two pairs after it
    // come from the inverses that take back cells 5 and 6.
    EXPECT_EQ(log.commandEvents,
              (std::vector<std::string>{"BEFORE", "BEFORE", "AFTER", "BEFORE", "AFTER"}));

    // The history still works.
    stack->undo();
    EXPECT_EQ(model.cells[0], 0);
    EXPECT_FALSE(stack->canUndo());
    set(2, 1)->execute();
    EXPECT_EQ(depths(), (std::vector<int>{0}));
}

TEST_F(CommandStackTest, FailuresAreProgrammingErrorsCaughtAtOnce)
{
    auto noInverse = set(0, 1);
    // A command that returns no inverse is refused with logic_error in both ways of running it,
    // and neither leaves anything in the history.
    noInverse->returnNull = true;
    EXPECT_THROW(noInverse->execute(), std::logic_error);
    EXPECT_THROW(noInverse->fire(), std::logic_error);
    EXPECT_FALSE(stack->canUndo());
    EXPECT_TRUE(stack->getRedoCommands().empty());
    EXPECT_EQ(stack->getDepth(), -1);
    EXPECT_EQ(stack->getMode(), ExecMode::NORMAL);

    // Lives in a local variable without a shared owner. The history has to share ownership of what
    // it records, so execute refuses before the command runs, and cell 1 stays 0.
    SetCommand unowned(model, project, 1, 1);
    EXPECT_THROW(unowned.execute(), std::logic_error);
    EXPECT_EQ(model.cells[1], 0);
    unowned.fire();  // a fire records nothing and needs no shared owner
    EXPECT_EQ(model.cells[1], 1);
}

TEST_F(CommandStackTest, NestedFailureCaughtByOuterStaysInItsStep)
{
    auto outer = set(0, 1);
    outer->nested = [this] {
        auto failing = set(1, 1);
        failing->nested = [this] { return commands({set(2, 1)}); };
        failing->throwAfter = true;
        try {
            failing->execute();
        } catch (const std::runtime_error&) {
        }
        // The failed command has given up its own level, so the depth is that of the outer command
        // again. A leftover level would put later inverses at the wrong depth.
        EXPECT_EQ(stack->getDepth(), 0);
        return commands({});
    };
    outer->execute();
    // The nested command of the failed one did change cell 2; its inverse is in the step.
    EXPECT_EQ(depths(), (std::vector<int>{2, 0}));
    stack->undo();
    EXPECT_EQ(model.cells, std::vector<int>(8, 0));
}

TEST_F(CommandStackTest, FailingRedoKeepsTheStepUndone)
{
    auto command = set(0, 1);
    command->execute();
    stack->undo();
    // Changes the command after its undo, so that running the same object again fails although its
    // first run succeeded.
    command->nested = [this] { return commands({set(1, 1)}); };
    command->throwAfter = true;

    EXPECT_THROW(stack->redo(), std::runtime_error);
    EXPECT_EQ(stack->getMode(), ExecMode::NORMAL);
    EXPECT_EQ(stack->getDepth(), -1);
    // The step still waits to be redone, and the nested change to cell 1 has been taken back. The
    // state is that before the redo, so the second attempt below can succeed.
    EXPECT_EQ(stack->getRedoCount(), 1);
    EXPECT_FALSE(stack->canUndo());
    EXPECT_EQ(model.cells[1], 0);

    command->nested = nullptr;
    command->throwAfter = false;
    stack->redo();
    EXPECT_EQ(model.cells[0], 1);
    EXPECT_EQ(stack->getRedoCount(), 0);
}

TEST_F(CommandStackTest, FailingUndoKeepsTheStepApplied)
{
    set(0, 1)->execute();
    auto failingInverse = set(1, 1);  // stands in for an inverse that fails
    failingInverse->throwAfter = true;
    // Builds a step by hand instead of executing a command, so that its inverse can be one that
    // throws. The inverse is appended between requestId and freeId, which open and close the level
    // whose depth it gets.
    stack->appendRedo(set(2, 2));
    stack->requestId();
    stack->appendUndo(failingInverse);
    stack->freeId();

    EXPECT_THROW(stack->undo(), std::runtime_error);
    EXPECT_EQ(stack->getMode(), ExecMode::NORMAL);
    EXPECT_EQ(stack->getRedoCount(), 0);
    // Both inverses are still there: the failing step was not moved to the redo side, and the
    // count of undone commands stays 0.
    EXPECT_EQ(depths(), (std::vector<int>{0, 0}));
}

TEST_F(CommandStackTest, CommandWithoutStackRunsWithoutHistory)
{
    auto orphan = ProjectRegistry::create();
    // Removing the project drops its stack, while the pointer held here keeps the project object
    // itself alive.
    ProjectRegistry::remove(orphan);
    auto command = std::make_shared<SetCommand>(model, orphan, 0, 1);
    command->execute();
    EXPECT_EQ(model.cells[0], 1);
    EXPECT_TRUE(command->isExecuted());
    // The test's pointer is the sole owner, so no history has kept the command.
    EXPECT_EQ(command.use_count(), 1);
    EXPECT_FALSE(stack->canUndo());
}

TEST_F(CommandStackTest, AStepCountsTheChangesOfItsCommandsAndReportsThemAsItGoes)
{
    // A group of `commands` top-level commands, each with `nested` commands inside: what an
    // undo takes back and a redo makes again is their sum, however the step is built.
    const struct Case {
        const char* name;
        int commands;
        int nested;
    } cases[] = {
        {"one command", 1, 0},
        {"one command with one nested", 1, 1},
        {"one with many nested", 1, 65},
        {"a group of single commands", 66, 0},
        {"a group of nested ones", 3, 2},
        {"a group of two", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stack->cleanUp();
        set(7, 1)->execute();  // a step before, which neither count takes
        std::shared_ptr<Command> head;
        for (int i = 0; i < c.commands; ++i) {
            // Cells 0 to 5 are for the top-level commands, 6 for the nested ones and 7 for the
            // step before, so the three do not overlap.
            auto command = set(i % 6, i + 2);
            command->nested = [this, n = c.nested] {
                std::vector<std::shared_ptr<Command>> inner;
                for (int k = 0; k < n; ++k) {
                    inner.push_back(set(6, k));
                }
                return inner;
            };
            // The first call finds an empty head and makes this command the head; the later ones
            // join its group. However many commands run, they form one step.
            Command::executeInChain(head, command);
        }
        // Three commands with two nested ones each count 3 * (1 + 2) = 9.
        const std::size_t size = static_cast<std::size_t>(c.commands * (1 + c.nested));
        EXPECT_EQ(stack->undoStepSize(), size);
        EXPECT_EQ(stack->redoStepSize(), 0u);
        std::vector<std::size_t> undone;
        // The callback gets the running total of changes taken back. Undo reports after each
        // inverse, so a step of 9 gives nine calls that end at 9.
        stack->undo([&undone](std::size_t done) { undone.push_back(done); });
        ASSERT_FALSE(undone.empty());
        EXPECT_TRUE(std::is_sorted(undone.begin(), undone.end()));
        EXPECT_EQ(undone.back(), size) << "the progress ends at the step's size";
        EXPECT_EQ(undone.size(), size) << "every inverse is reported";
        EXPECT_EQ(stack->redoStepSize(), size);
        EXPECT_EQ(stack->undoStepSize(), 1u) << "the step before";
        std::vector<std::size_t> redone;
        stack->redo([&redone](std::size_t done) { redone.push_back(done); });
        // Redo reports once for each top-level command, since the nested ones run inside it. The
        // step of 3 commands with 2 nested each gives three calls, and one command with 65 nested
        // gives a single call with 66.
        EXPECT_EQ(redone.size(), static_cast<std::size_t>(c.commands));
        EXPECT_EQ(redone.back(), size);
        EXPECT_EQ(stack->undoStepSize(), size) << "the redone step counts as it was made";
        EXPECT_EQ(stack->redoStepSize(), 0u);
    }
    stack->cleanUp();
    EXPECT_EQ(stack->undoStepSize(), 0u);
    EXPECT_EQ(stack->redoStepSize(), 0u);
}

TEST_F(CommandStackTest, AStepMadeInLongWorkThatPaintsOrOfManyChangesIsLong)
{
    // A step is long in two cases: it has at least LONG_STEP changes, or it was made during a long
    // work whose answer is PAINT. The rows one below the limit and at the limit fix the comparison
    // as "at least".
    const struct Case {
        const char* name;
        int commands;
        std::optional<LongWork::Answer> work;
        bool isLong;
    } cases[] = {
        {"a single change", 1, std::nullopt, false},
        {"one change short of long", static_cast<int>(CommandStack::LONG_STEP) - 1, std::nullopt,
         false},
        {"as many changes as make a long step", static_cast<int>(CommandStack::LONG_STEP),
         std::nullopt, true},
        {"a single change in a bulk change", 1, LongWork::Answer::PAINT, true},
        // A search answers every event: a change made meanwhile is the user's own.
        {"a single change during a search", 1, LongWork::Answer::ALL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stack->cleanUp();
        {
            // Stays empty for rows without a long work. The block ends the work before the checks,
            // so those depend on what the step remembers and not on a work still running.
            std::optional<LongWork> work;
            if (c.work) {
                work.emplace(wxString(), LongWork::OnQuit::STOP, *c.work);
            }
            std::shared_ptr<Command> head;
            for (int i = 0; i < c.commands; ++i) {
                // The remainder keeps the cell within the 8 of the model, however large LONG_STEP
                // is.
                Command::executeInChain(head, set(i % 8, i + 1));
            }
        }
        EXPECT_EQ(stack->isUndoStepLong(), c.isLong);
        EXPECT_FALSE(stack->isRedoStepLong());
        stack->undo();
        // The undo ran outside the long work, so a step made in one has to carry its mark along to
        // the redo side and back.
        EXPECT_EQ(stack->isRedoStepLong(), c.isLong) << "the redo is as long";
        stack->redo();
        EXPECT_EQ(stack->isUndoStepLong(), c.isLong) << "and so is the undo of the redone step";
    }
}

// A long work frees the parked commands of its outermost command between the window's answers:
// held while the command ends, then released newest first, as the end of the command would, a
// slice at a time; a failed pace leaves the rest parked for the next release, still in order.
TEST_F(CommandStackTest, ParkedCommandsHeldAtTheEndAreReleasedInSlicesNewestFirst)
{
    struct Case {
        const char* name;
        bool held;
        /// The pace throws at this call; 0 for never.
        int throwAt;
        // The first list is what was freed when the outer command ended, the second how many were
        // free at each pace, the third what was free after releaseParked. In the held row, slices
        // of 3 free 7, 6, 5 and then 4, 3, 2, with a pace after each; the last slice frees 1 and
        // has no pace after it, hence 3 and 6.
        std::vector<int> releasedAtEnd;
        std::vector<std::size_t> releasedAtPaces;
        std::vector<int> releasedAfterPaces;
    };
    const std::vector<int> newestFirst = {7, 6, 5, 4, 3, 2, 1};
    const Case cases[] = {
        {"not held", false, 0, newestFirst, {}, newestFirst},
        {"held", true, 0, {}, {3, 6}, newestFirst},
        {"held, the second pace fails", true, 2, {}, {3, 6}, {7, 6, 5, 4, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // cleanUp empties the history but not the cells, so the model has to be reset for each
        // row.
        model = Model();
        stack->cleanUp();
        std::vector<int> released;
        auto outer = set(0, 1);
        outer->nested = [&] {
            std::vector<std::shared_ptr<Command>> nested;
            for (int cell = 1; cell <= 7; ++cell) {
                nested.push_back(std::make_shared<NotedCommand>(model, project, cell, released));
            }
            return nested;
        };
        {
            // While this object lives, the end of the outer command frees nothing. It goes out of
            // scope before releaseParked is called, and the commands stay parked beyond it.
            std::optional<CommandStack::HoldingParked> holding;
            if (c.held) {
                holding.emplace(*stack);
            }
            outer->execute();
        }
        EXPECT_EQ(released, c.releasedAtEnd);
        // The parked and the freed commands must add up to the seven nested ones.
        EXPECT_EQ(stack->getParkedCount(), 7 - c.releasedAtEnd.size());

        std::vector<std::size_t> atPaces;
        bool threw = false;
        try {
            stack->releaseParked(3, [&] {
                atPaces.push_back(released.size());
                if (static_cast<int>(atPaces.size()) == c.throwAt) {
                    // Stands for the user stopping the work. With throwAt 2 it comes after six
                    // commands are freed, so the command for cell 1 stays parked until
                    // execToDelete.
                    throw WorkStopped();
                }
            });
        } catch (const WorkStopped&) {
            threw = true;
        }
        EXPECT_EQ(threw, c.throwAt > 0);
        EXPECT_EQ(atPaces, c.releasedAtPaces);
        EXPECT_EQ(released, c.releasedAfterPaces);

        // What a failed pace left goes with the next release, the oldest last.
        stack->execToDelete();
        // Has to come before the redo below, which makes new nested commands that add to the same
        // vector when they are freed.
        EXPECT_EQ(released, newestFirst);
        EXPECT_EQ(stack->getParkedCount(), 0u);
        // The history does not depend on when its commands were freed.
        stack->undo();
        EXPECT_EQ(model.cells, std::vector<int>(8, 0));
        stack->redo();
        EXPECT_EQ(model.cells, std::vector<int>(8, 1));
    }
}

// A long undo or redo (one that runs with a progress, as long work) keeps what its commands
// park until its last command has run, and frees it newest first with the window answering
// between the slices; a short one frees it at each command's end, as before.
TEST_F(CommandStackTest, ALongRedoFreesWhatItParkedBetweenTheWindowsAnswers)
{
    // Calls a function whenever the long work answers the window, which lets the test look at the
    // stack between two slices.
    class Watch : public LongWork::Hooks {
    public:
        explicit Watch(std::function<void()> onAnswer) : m_onAnswer(std::move(onAnswer)) {}
        void answer(LongWork&) override { m_onAnswer(); }

    private:
        std::function<void()> m_onAnswer;
    };
    constexpr int NESTED = 100;
    for (const bool withProgress : {false, true}) {
        SCOPED_TRACE(withProgress ? "long" : "short");
        model = Model();
        // One cell for the outer command and one for each nested command, 101 in all; the usual 8
        // would be too few.
        model.cells.assign(NESTED + 1, 0);
        stack->cleanUp();
        std::vector<int> released;
        auto outer = set(0, 1);
        outer->nested = [&] {
            std::vector<std::shared_ptr<Command>> nested;
            for (int cell = 1; cell <= NESTED; ++cell) {
                nested.push_back(std::make_shared<NotedCommand>(model, project, cell, released));
            }
            return nested;
        };
        outer->execute();
        stack->undo();
        // The first execution has freed its own nested commands already. Only those made by the
        // redo are to be counted.
        released.clear();

        // What was freed at each answer after the last command ran.
        std::vector<std::size_t> releasedAtAnswers;
        std::optional<std::size_t> parkedAtProgress;
        std::unique_ptr<LongWork::Hooks> before = LongWork::setHooks(std::make_unique<Watch>([&] {
            // Stays empty until the progress callback has run, so answers given while the commands
            // are still being made are not recorded.
            if (parkedAtProgress) {
                releasedAtAnswers.push_back(released.size());
            }
        }));
        {
            LongWork work("Redoing", LongWork::OnQuit::FINISH);
            // A period of zero keeps elapsed time from holding back the answers, so the result
            // does not depend on how fast the machine is.
            work.setPeriod(std::chrono::milliseconds(0));
            CommandStack::StepProgress progress;
            if (withProgress) {
                // The redo has one top-level command, so this runs once, after it. An empty
                // progress, as in the short round, makes the redo free its parked commands at the
                // command's end.
                progress = [&](std::size_t) { parkedAtProgress = stack->getParkedCount(); };
            }
            stack->redo(progress);
        }
        // The hooks call a lambda that refers to locals of this round, so the earlier hooks go
        // back before those locals end.
        LongWork::setHooks(std::move(before));

        std::vector<int> newestFirst(NESTED);
        for (int i = 0; i < NESTED; ++i) {
            newestFirst[i] = NESTED - i;
        }
        EXPECT_EQ(released, newestFirst);
        EXPECT_EQ(stack->getParkedCount(), 0u);
        EXPECT_EQ(model.cells[0], 1);
        if (withProgress) {
            EXPECT_EQ(parkedAtProgress, std::size_t{NESTED});
            // Asks for at least two answers rather than an exact number, which leaves the slice
            // size open. The first must come after something was freed and the last before all 100
            // were, which proves that the window answers between slices and not just around them.
            ASSERT_GE(releasedAtAnswers.size(), 2u);
            EXPECT_GT(releasedAtAnswers.front(), 0u);
            EXPECT_LT(releasedAtAnswers.back(), std::size_t{NESTED});
            EXPECT_TRUE(std::is_sorted(releasedAtAnswers.begin(), releasedAtAnswers.end()));
        }
        // The history is whole either way.
        stack->undo();
        EXPECT_EQ(model.cells, std::vector<int>(NESTED + 1, 0));
    }
}
