/*
 * Drives the dialog commands through a project's command stack and compares the state after
 * execute, undo and redo. Commands are either built by a create function and executed here, or run
 * at once by an execute function; the fixture's undo and redo then act on the history of the same
 * project. List order is checked as one string of names taken from AIDialogRegistry.
 */
#include "commands/AIDialogCommand.h"

#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "data/AIDialog.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class AIDialogCommandTest : public ::testing::Test {
protected:
    // Undo and redo need a command stack for the project, so one is created unless the registry
    // already has it.
    AIDialogCommandTest()
    {
        if (!CommandRegistry::findCommandStack(m_project)) {
            CommandRegistry::createCommandStack(m_project);
        }
    }

    // Returns the dialog by asking for the project's most recent one, so nothing else may create a
    // dialog between the two calls. The index -1 puts the new dialog at the end of the list.
    std::shared_ptr<AIDialog> newDialog(const std::wstring& name)
    {
        AIDialogCommand::executeNewAIDialog(name, m_project, -1);
        return AIDialogRegistry::getRecent(m_project);
    }

    // Each name is followed by a blank, the last one too, which is why the expected strings end in
    // a blank.
    std::wstring names() const
    {
        std::wstring result;
        for (const auto& dialog : AIDialogRegistry::getAllItems(m_project)) {
            result += dialog->getName() + L" ";
        }
        return result;
    }

    void undo() { CommandRegistry::undo(m_project); }
    void redo() { CommandRegistry::redo(m_project); }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
};

}  // namespace

TEST_F(AIDialogCommandTest, NewDialogUndoRedoKeepsTheSameObject)
{
    auto command = AIDialogCommand::createNewAIDialogCommand(m_project, -1);
    command->execute();
    const auto dialog = command->getDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getName(), L"");
    EXPECT_EQ(dialog->getUserName(), AIDialogCommand::defaultSpeakerName());
    EXPECT_EQ(dialog->getOriginal()->getDialogReference(), dialog);
    undo();
    EXPECT_TRUE(AIDialogRegistry::getAllItems(m_project).empty());
    redo();
    ASSERT_EQ(AIDialogRegistry::getAllItems(m_project).size(), 1u);
    // Compares pointers, not names: redo must put the same object back, or references held
    // elsewhere would point to a dialog outside the list.
    EXPECT_EQ(AIDialogRegistry::getAllItems(m_project).front(), dialog);
}

TEST_F(AIDialogCommandTest, DeleteRestoresMemosAndPosition)
{
    for (const wchar_t* name : {L"a", L"b", L"c", L"d", L"e"}) {
        newDialog(name);
    }
    // Index 2 is "c", in the middle of five, so a restore that merely appended it would give "a b
    // d e c " and fail. The shared pointer keeps the dialog alive while it is deleted.
    const auto third = AIDialogRegistry::getAllItems(m_project)[2];
    DocumentCommand::createNewMemoCommand(third, L"one", {0})->execute();
    DocumentCommand::createNewMemoCommand(third, L"two", {0})->execute();
    ASSERT_EQ(third->getMemos(TypeFilter<Memo>()).size(), 2u);

    AIDialogCommand::createDeleteAIDialogCommand(third)->execute();
    EXPECT_EQ(names(), L"a b d e ");
    EXPECT_TRUE(third->getMemos(TypeFilter<Memo>()).empty());
    undo();
    EXPECT_EQ(names(), L"a b c d e ");
    EXPECT_EQ(AIDialogRegistry::getAllItems(m_project)[2], third);
    EXPECT_EQ(third->getMemos(TypeFilter<Memo>()).size(), 2u);
    redo();
    EXPECT_EQ(names(), L"a b d e ");
}

TEST_F(AIDialogCommandTest, MoveAndRenameUndoToTheEarlierState)
{
    for (const wchar_t* name : {L"a", L"b", L"c"}) {
        newDialog(name);
    }
    // A copy of the list in its first order. Later moves do not change it, so items[0] is still
    // the dialog "a" when it is renamed, although it then stands second.
    const auto items = AIDialogRegistry::getAllItems(m_project);
    AIDialogCommand::createMoveAIDialogCommand(items[2], items[0])->execute();
    EXPECT_EQ(names(), L"c a b ");
    undo();
    EXPECT_EQ(names(), L"a b c ");
    redo();
    EXPECT_EQ(names(), L"c a b ");

    AIDialogCommand::createRenameAIDialogCommand(items[0], L"x")->execute();
    EXPECT_EQ(names(), L"c x b ");
    undo();
    EXPECT_EQ(names(), L"c a b ");
    redo();
    EXPECT_EQ(names(), L"c x b ");
}

TEST_F(AIDialogCommandTest, RenameSpeakerIsOneUndoStep)
{
    const auto dialog = newDialog(L"a");
    const std::wstring before = dialog->getUserName();
    // Without a dialog there is nothing to rename, and the call returns null instead of a command.
    EXPECT_EQ(AIDialogCommand::executeRenameSpeaker(nullptr, L"x"), nullptr);
    AIDialogCommand::executeRenameSpeaker(dialog, L"Me");
    EXPECT_EQ(dialog->getUserName(), L"Me");
    undo();
    EXPECT_EQ(dialog->getUserName(), before);
    redo();
    EXPECT_EQ(dialog->getUserName(), L"Me");
}

TEST_F(AIDialogCommandTest, QuotedRangeCopiesThePassageAndAnchorsIt)
{
    DocumentCommand::createNewTextCommand(L"T", L"Hello world", {0}, nullptr, m_project)->execute();
    auto text = std::dynamic_pointer_cast<Text>(DocumentRegistry::getRecent());
    ASSERT_TRUE(text);
    // Position 6 is the "w" of "Hello world", and 5 characters from there give "world". The quote
    // starts inside the text, so "..." is put in front; an empty range gives an empty string
    // without dots.
    AIDialogCommand::executeNewAIDialog(L"q", m_project, text, Range(6, 5), -1);
    const auto dialog = AIDialogRegistry::getRecent(m_project);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getOriginal()->getContent(), L"...world");
    EXPECT_EQ(AIDialog::buildOriginalPreviewPlainContent(text, Range(6, 5)), L"...world");
    EXPECT_EQ(AIDialog::buildOriginalPreviewPlainContent(text, Range(6, 0)), L"");
    undo();
    EXPECT_TRUE(AIDialogRegistry::getAllItems(m_project).empty());
}
