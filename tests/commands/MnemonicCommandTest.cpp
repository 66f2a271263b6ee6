/*
 * Exercises the commands that edit the application-wide list of substitutions, checking order,
 * ids, notifications and the dirty preference after execute, undo and redo. The list is a
 * singleton, so the fixture refills it with a, b, c, d for each test and keeps a copy in original
 * to compare ids against. A command takes its project from the active one at the moment it is
 * created, which is why the fixture activates its project before a test makes any.
 */
#include "commands/MnemonicCommand.h"

#include "commands/CommandRegistry.h"
#include "commands/EmptyCommand.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// Counts the list's notifications.
struct Notifications {
    int count = 0;
    // Counts without looking at the action, so a test that expects zero notices a notification of
    // whichever kind it connected.
    SlotResult onAction(MnemonicsActionSlotData)
    {
        ++count;
        return SlotResult::NEXT_SLOT;
    }
};

/// An active project with its history and a list of four substitutions a, b, c, d.
class MnemonicCommandTest : public ::testing::Test {
protected:
    MnemonicCommandTest()
    {
        // Static because mainPrefs is created once and stays in use after this fixture object is
        // gone; its directory has to last as long.
        static TempDir prefsDir;
        if (mainPrefs == nullptr) {
            mainPrefs = new PreferenceManager((prefsDir / "prefs.pref").string());
        }
        if (!CommandRegistry::findCommandStack(m_project)) {
            CommandRegistry::createCommandStack(m_project);
        }
        Project::setActiveProject(m_project);
        list.setMnemonics(
            {Mnemonic("a", "A"), Mnemonic("b", "B"), Mnemonic("c", "C"), Mnemonic("d", "D")});
        // A copy taken before the test changes anything. Passing it to setMnemonics later brings
        // back the same ids as well as the same order.
        original = list.getMnemonics();
    }
    ~MnemonicCommandTest() override
    {
        // Clears the active project before removal, so that it does not go on naming a project
        // that has left the registry.
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(m_project);
    }

    /// The abbreviations in list order.
    std::string order() const
    {
        // The abbreviations are single letters, so the joined string reads as the list: removing c
        // from "abcd" gives "abd".
        std::string s;
        for (const Mnemonic& m : list.getMnemonics()) {
            s += m.getMnemonic().utf8_string();
        }
        return s;
    }
    /// The ids in list order.
    std::vector<int> ids() const
    {
        std::vector<int> result;
        for (const Mnemonic& m : list.getMnemonics()) {
            result.push_back(m.getId());
        }
        return result;
    }
    // Looks the id up in the present list, so it must be called before a command changes the
    // order.
    int id(int index) const { return list.getMnemonics()[index].getId(); }
    bool dirty() const { return mainPrefs->GetPrefBool(PREFID_MNEMONICS_DIRTY); }
    void undo() { CommandRegistry::undo(m_project); }
    void redo() { CommandRegistry::redo(m_project); }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    Mnemonics& list = Mnemonics::getInstance();
    Mnemonics::MnemonicList original;
};

}  // namespace

TEST_F(MnemonicCommandTest, RemoveUndoRestoresSameItemAtItsIndex)
{
    const Mnemonic third = list.getMnemonics()[2];
    auto command = MnemonicCommand::createRemoveMnemonicCommand(third.getId());
    EXPECT_EQ(command->getProject(), m_project);
    command->execute();
    EXPECT_EQ(order(), "abd");
    undo();
    EXPECT_EQ(order(), "abcd");
    EXPECT_EQ(list.findPosition(third.getId()), 2) << "same id, same place";
    redo();
    EXPECT_EQ(order(), "abd");
}

// Add goes to the end and insert to the given index: "abcd", "abcde", then "axbcde" with x at 1.
// Two undos take them back in reverse order, and one redo brings back the add alone, with the id
// it had at first.
TEST_F(MnemonicCommandTest, AddAndInsertUndoToRemoval)
{
    const Mnemonic added("e", "E");
    MnemonicCommand::createAddMnemonicCommand(added)->execute();
    EXPECT_EQ(order(), "abcde");
    MnemonicCommand::createInsertMnemonicCommand(Mnemonic("x", "X"), 1)->execute();
    EXPECT_EQ(order(), "axbcde");
    undo();
    undo();
    EXPECT_EQ(order(), "abcd");
    EXPECT_EQ(ids(), std::vector<int>({original[0].getId(), original[1].getId(),
                                       original[2].getId(), original[3].getId()}));
    redo();
    EXPECT_EQ(order(), "abcde");
    EXPECT_EQ(list.getMnemonics().back().getId(), added.getId());
}

TEST_F(MnemonicCommandTest, RefusedChangesRecordEmptyCommands)
{
    Notifications heard;
    for (int a = 0; a < 6; ++a) {
        // Connects one slot to the action values 0 to 5. They must be disconnected at the end,
        // because heard is a local while the list lives on.
        list.connectMnemonicsAction(static_cast<MnemonicsAction>(a), &Notifications::onAction,
                                    &heard);
    }
    struct Case {
        const char* name;
        std::shared_ptr<Command> command;
    };
    // The commands are all created here, before the first one runs, so each is built against the
    // untouched list a, b, c, d. Index 9 lies beyond its four entries, and -7 serves as an id that
    // is not listed.
    const Case cases[] = {
        {"add of a listed id", MnemonicCommand::createAddMnemonicCommand(original[0])},
        {"insert beyond the end", MnemonicCommand::createInsertMnemonicCommand(Mnemonic(), 9)},
        {"remove of a missing id", MnemonicCommand::createRemoveMnemonicCommand(Mnemonic())},
        {"change of a missing id",
         MnemonicCommand::createChangeMnemonicCommand(Mnemonic(), Mnemonic())},
        {"move towards a missing id",
         MnemonicCommand::createMoveMnemonicCommand(id(0), -7, RelativePosition::AFTER)},
        {"move of a missing id",
         MnemonicCommand::createMoveMnemonicCommand(-7, id(0), RelativePosition::AFTER)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.command->execute();
        EXPECT_EQ(order(), "abcd");
        // A refused change still takes up one undo step. The history is empty before each case,
        // since the previous one was undone, so this step can come only from the command just
        // executed.
        EXPECT_TRUE(CommandRegistry::canUndo(m_project));
        undo();
        EXPECT_EQ(order(), "abcd");
    }
    EXPECT_EQ(heard.count, 0);
    // The refusal is decided when the command is made: the factory already returns an
    // EmptyCommand, without execute being called.
    EXPECT_NE(
        std::dynamic_pointer_cast<EmptyCommand>(MnemonicCommand::createRemoveMnemonicCommand(-7)),
        nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<EmptyCommand>(
                  MnemonicCommand::createChangeMnemonicCommand(-7, "x", "y")),
              nullptr);

    list.setMnemonics({Mnemonic("only", "one")});
    // Reset after the list was replaced, so that the count covers nothing but the move.
    heard.count = 0;
    MnemonicCommand::createMoveMnemonicCommand(id(0), id(0), RelativePosition::AFTER)->execute();
    EXPECT_EQ(heard.count, 0) << "a list of one substitution does not move";
    for (int a = 0; a < 6; ++a) {
        list.disconnect(static_cast<MnemonicsAction>(a), &Notifications::onAction, &heard);
    }
}

TEST_F(MnemonicCommandTest, ChangeUndoRedo)
{
    // The id stays the same when abbreviation and text change, so it can be used for lookups
    // throughout the test.
    const int b = id(1);
    MnemonicCommand::createChangeMnemonicCommand(b, "bb", "Bee")->execute();
    EXPECT_EQ(list.getMnemonic(b), "bb");
    EXPECT_EQ(list.getText(b), "Bee");
    undo();
    EXPECT_EQ(list.getMnemonic(b), "b");
    EXPECT_EQ(list.getText(b), "B");
    redo();
    EXPECT_EQ(list.getMnemonic(b), "bb");
    EXPECT_EQ(list.getText(b), "Bee");
}

TEST_F(MnemonicCommandTest, MoveUndoPutsItBack)
{
    struct Case {
        int from;
        int to;
        RelativePosition position;
        const char* moved;
    };
    // The indexes refer to "abcd". For {2, 0, AFTER}, c is taken out and put behind a, which gives
    // "acbd"; for {1, 3, AFTER}, b goes behind d, which gives "acdb".
    const Case cases[] = {
        {0, 3, RelativePosition::AFTER, "bcda"},
        {3, 0, RelativePosition::BEFORE, "dabc"},
        {1, 3, RelativePosition::AFTER, "acdb"},
        {2, 0, RelativePosition::AFTER, "acbd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        // The previous case ended with a redo and left the list moved, so it is put back before
        // id() translates the indexes.
        list.setMnemonics(original);
        MnemonicCommand::createMoveMnemonicCommand(id(c.from), id(c.to), c.position)->execute();
        EXPECT_EQ(order(), c.moved);
        undo();
        EXPECT_EQ(order(), "abcd");
        EXPECT_EQ(ids(), std::vector<int>({original[0].getId(), original[1].getId(),
                                           original[2].getId(), original[3].getId()}));
        redo();
        EXPECT_EQ(order(), c.moved);
    }
}

TEST_F(MnemonicCommandTest, ClearAndSetUndoToTheWholeList)
{
    MnemonicCommand::createAddMnemonicCommand(Mnemonic("e", "E"))->execute();
    EXPECT_TRUE(dirty());
    const auto before = ids();
    MnemonicCommand::createClearMnemonicsCommand()->execute();
    EXPECT_EQ(list.size(), 0);
    // Clearing resets the dirty flag that the add had set, and undoing the clear leaves it reset
    // although the five entries are back.
    EXPECT_FALSE(dirty());
    undo();
    EXPECT_EQ(ids(), before);
    EXPECT_FALSE(dirty());

    MnemonicCommand::createSetMnemonicsCommand({Mnemonic("p", "preset")})->execute();
    EXPECT_EQ(order(), "p");
    undo();
    EXPECT_EQ(ids(), before);
    EXPECT_EQ(order(), "abcde");
    redo();
    EXPECT_EQ(order(), "p");
}

// The command is made while m_project is active and executed while other is. Its undo step must
// land in the history of m_project, where undo() then finds it.
TEST_F(MnemonicCommandTest, CommandsBelongToTheProjectActiveWhenMade)
{
    auto command = MnemonicCommand::createClearMnemonicsCommand();
    auto other = ProjectRegistry::create();
    Project::setActiveProject(other);
    command->execute();
    EXPECT_TRUE(CommandRegistry::canUndo(m_project));
    EXPECT_FALSE(CommandRegistry::canUndo(other));
    undo();
    EXPECT_EQ(order(), "abcd");
    // Activates the fixture's project again before other is removed, so the active project is
    // never one that has been taken out.
    Project::setActiveProject(m_project);
    ProjectRegistry::remove(other);
}
