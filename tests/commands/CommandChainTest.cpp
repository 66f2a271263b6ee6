/*
 * Checks that a chain or a bundle of commands becomes one step for undo and redo. Both record a
 * head command first and then run what was added in the head's group; given a context other than
 * -1, they also put a start and an end command around it. The tests read the result from the
 * stack's history, from the cells of the model that set(cell, value) writes, and from the logged
 * events. The last test is about text search and needs neither stack nor project.
 */
#include "commands/CommandChain.h"

#include "TestCommands.h"
#include "commands/CommandBundle.h"
#include "commands/CommandUtils.h"
#include "commands/ContextCommand.h"

#include <set>

namespace {

using CommandChainTest = CommandFixture;

// Gathers the distinct group ids of the executed commands. A result with one id proves that the
// whole history is a single step.
std::set<int> groupsOf(const CommandStack& stack)
{
    std::set<int> groups;
    for (const auto& command : stack.getRedoCommands()) {
        groups.insert(command->getGroupId());
    }
    return groups;
}

}  // namespace

TEST_F(CommandChainTest, ChainWithContextIsOneStepAroundItsContext)
{
    set(7, 1)->execute();  // an earlier step that must stay
    CommandChain chain(project, 7);
    chain.add([this] { return set(0, 1); });
    chain.add([this] { return set(1, 1); });
    chain.add([] { return std::shared_ptr<Command>(); });  // adds nothing
    const auto head = chain.execute();

    ASSERT_NE(head, nullptr);
    const auto& history = stack->getRedoCommands();
    // Six entries: the earlier step, the head, the context start, the two set commands and the
    // context end. The empty pointer leaves no entry.
    ASSERT_EQ(history.size(), 6u);
    EXPECT_EQ(history[1], head);
    // SOLITARY is the id of the earlier ungrouped step; the other five entries share the head's
    // id.
    EXPECT_EQ(groupsOf(*stack), (std::set<int>{Command::SOLITARY, head->getGroupId()}));
    EXPECT_NE(dynamic_cast<ContextCommand*>(history[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<ContextCommand*>(history[5].get()), nullptr);
    EXPECT_EQ(stack->getContext(), -1);
    EXPECT_TRUE(CommandRegistry::undoHasContext(project, 7));
    EXPECT_FALSE(CommandRegistry::undoHasContext(project, 8));

    observe();
    CommandRegistry::undo();
    EXPECT_EQ(model.cells, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(stack->getRedoCount(), 5);
    std::vector<std::string> seen;
    // log.contexts runs parallel to log.commandEvents and holds the context at the time of the
    // event, so the same index serves both. BEFORE and AFTER are left out to keep the expected
    // list short.
    for (std::size_t i = 0; i < log.commandEvents.size(); ++i) {
        if (log.commandEvents[i] != "BEFORE" && log.commandEvents[i] != "AFTER") {
            seen.push_back(log.commandEvents[i] + ":" + std::to_string(log.contexts[i]));
        }
    }
    // The end's inverse opens the context again, the start's inverse closes it last.
    EXPECT_EQ(seen, (std::vector<std::string>{"CONTEXT_START:7", "UNDONE:7", "UNDONE:7", "UNDONE:7",
                                              "CONTEXT_END:7", "UNDONE:-1", "UNDONE:-1"}));
    EXPECT_EQ(stack->getContext(), -1);

    stack->redo();
    EXPECT_EQ(model.cells[1], 1);
    EXPECT_EQ(stack->getRedoCount(), 0);
    EXPECT_TRUE(stack->undoHasContext(7));
    EXPECT_EQ(stack->getContext(), -1);
}

TEST_F(CommandChainTest, EmptyChainAndBundleStillRecordTheirHead)
{
    CommandChain chain(project, -1);
    chain.execute();
    CommandBundle bundle(project);
    EXPECT_TRUE(bundle.empty());
    bundle.executeCommands();
    // Without a context there is no start or end command, so the chain and the bundle add one head
    // each, and each head is a step of its own.
    EXPECT_EQ(stack->getRedoCommands().size(), 2u);
    EXPECT_TRUE(stack->isDirty());
    stack->undo();
    EXPECT_EQ(stack->getRedoCount(), 1);
    stack->undo();
    EXPECT_FALSE(stack->canUndo());
    // With an empty history the answer is false for -1 as well, although -1 is what the stack
    // reports when no context is open.
    EXPECT_FALSE(stack->undoHasContext(-1));
}

TEST_F(CommandChainTest, DeferredStepSeesEarlierResults)
{
    CommandChain chain(project, -1);
    int seenByPlan = -1;
    chain.add([this] { return set(0, 5); });
    // The plan runs after the step before it, so it reads 5 from cell 0 and can base the next
    // command on it, giving 6. The -1 in seenByPlan would show a plan that never ran.
    chain.addDeferred([&](CommandChain& nested) {
        seenByPlan = model.cells[0];
        nested.add([this] { return set(1, model.cells[0] + 1); });
    });
    chain.addToBundle([this](Command* head) { head->executeAndBundleWith(set(2, 9)); });
    const auto head = chain.execute();

    EXPECT_EQ(seenByPlan, 5);
    EXPECT_EQ(model.cells[1], 6);
    EXPECT_EQ(groupsOf(*stack), (std::set<int>{head->getGroupId()}));
    stack->undo();
    EXPECT_EQ(model.cells, std::vector<int>(8, 0));
    EXPECT_FALSE(stack->canUndo());
}

TEST_F(CommandChainTest, ChainOnAHeadJoinsItsGroupWithoutContext)
{
    CommandChain outer(project, 4);
    outer.add([this] { return set(0, 1); });
    const auto head = outer.execute();
    const std::size_t before = stack->getRedoCommands().size();

    // A chain built on an existing head records no head and no context of its own, which is why
    // the history grows by one entry below and execute returns the old head.
    CommandChain joined(head.get());
    EXPECT_EQ(joined.getContext(), -1);
    joined.add([this] { return set(1, 1); });
    EXPECT_EQ(joined.execute(), head);
    EXPECT_EQ(stack->getRedoCommands().size(), before + 1);
    EXPECT_EQ(stack->getRedoCommands().back()->getGroupId(), head->getGroupId());
    EXPECT_FALSE(stack->undoHasContext(4));  // the joined command came after the end

    stack->undo();
    EXPECT_EQ(model.cells, std::vector<int>(8, 0));
    EXPECT_FALSE(stack->canUndo());
}

TEST_F(CommandChainTest, FiredChainLeavesHistoryAndMarksDirty)
{
    set(0, 1)->execute();
    // Clears the flag set by the first command, so that the dirty project at the end can be put
    // down to the fired chain.
    stack->setDirty(false);
    observe();
    std::weak_ptr<Command> made;
    CommandChain chain(project, 9);
    // The weak pointer lets the test see the command freed. A fired command is not in the history,
    // and its change cannot be undone, so nothing keeps it once the fire is over.
    chain.add([&] {
        auto command = set(1, 1);
        made = command;
        return command;
    });
    chain.fire();

    EXPECT_EQ(model.cells[1], 1);
    EXPECT_EQ(stack->getRedoCommands().size(), 1u);
    EXPECT_EQ(stack->getUndoCommands().size(), 1u);
    EXPECT_EQ(log.countStack("UNDO_CHANGED") + log.countStack("REDO_CHANGED"), 0);
    EXPECT_EQ(stack->getMode(), ExecMode::NORMAL);
    EXPECT_EQ(stack->getContext(), -1);
    EXPECT_TRUE(made.expired());
    EXPECT_TRUE(project->isDirty());
}

TEST_F(CommandChainTest, BundleWithContextRunsCommandsInOrder)
{
    CommandBundle bundle(20, project);
    bundle.addCommand(set(0, 1));
    bundle.addCommand(nullptr);
    // Writing cell 0 twice makes the order of undo visible: newest first gives 2, 1, 0, whereas
    // oldest first would end at 1.
    bundle.addCommand(set(0, 2));
    const auto head = bundle.executeCommands();

    EXPECT_EQ(model.cells[0], 2);
    // Head, context start, two set commands and context end; the null command is skipped.
    EXPECT_EQ(stack->getRedoCommands().size(), 5u);
    EXPECT_EQ(groupsOf(*stack), (std::set<int>{head->getGroupId()}));
    EXPECT_TRUE(stack->undoHasContext(20));
    stack->undo();
    EXPECT_EQ(model.cells[0], 0);
    EXPECT_FALSE(stack->canUndo());
}

TEST_F(CommandChainTest, ContextCommandsMismatchedLeaveNoContext)
{
    ContextCommand::createStartCommand(3, project)->execute();
    EXPECT_EQ(stack->getContext(), 3);
    // An end command closes the open context even when its number differs, here 4 against 3, so a
    // mismatch cannot leave a context open.
    ContextCommand::createEndCommand(4, project)->execute();
    EXPECT_EQ(stack->getContext(), -1);
    EXPECT_TRUE(stack->undoHasContext(4));  // the end's inverse starts context 4

    auto start = ContextCommand::createStartCommand(1, project);
    // The start command is never executed here. Its inverse is an end command for the same context
    // and project.
    auto undoStart = std::dynamic_pointer_cast<ContextCommand>(start->getUndoCommand());
    ASSERT_NE(undoStart, nullptr);
    EXPECT_EQ(undoStart->getAction(), ContextCommand::Action::END);
    EXPECT_EQ(undoStart->getContext(), 1);
    EXPECT_EQ(undoStart->getProject(), project);
}

TEST(CommandUtilsTest, FindIgnoresCase)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* pattern;
        int position;
    };
    // The position is the index of the first matching character, or -1. Case folding must keep
    // indices intact: in the sixth row ß counts as one character, so Ä stands at 7. An empty
    // pattern matches at 0, even in an empty text.
    const Case cases[] = {
        {L"interview", L"NTER", 1},
        {L"interview", L"", 0},
        {L"", L"", 0},
        {L"interview", L"xyz", -1},
        {L"", L"a", -1},
        {L"Straße ÄRGER", L"ärger", 7},
        {L"ΣΟΦΙΑ", L"σοφ", 0},
        {L"ab", L"abc", -1},
        // A paragraph split by a line feed is found where it was split by a separator.
        {L"x head\nBody", L"HEAD\u2029body", 2},
        {L"head\u2029body", L"head\nbody", 0},
        {L"head body", L"head\nbody", -1},
    };
    for (const Case& c : cases) {
        // The subtraction gives the row number just because c is a reference into the array; with
        // a copy it would be meaningless.
        SCOPED_TRACE(testing::Message() << "pattern index " << (&c - cases));
        EXPECT_EQ(CommandUtils::find(c.text, c.pattern), c.position);
        EXPECT_EQ(CommandUtils::contains(c.text, c.pattern), c.position != -1);
    }
    EXPECT_TRUE(CommandUtils::equalWithBreaksAlike(L"a\nb", L"a\u2029b"));
    // This comparison treats the two kinds of break alike but, unlike find, respects case, and it
    // does not accept a mere prefix.
    EXPECT_FALSE(CommandUtils::equalWithBreaksAlike(L"a\nb", L"A\u2029b"));
    EXPECT_FALSE(CommandUtils::equalWithBreaksAlike(L"a\nb", L"a\nbc"));
}
