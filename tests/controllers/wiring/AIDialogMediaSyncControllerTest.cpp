/*
 * Checks that a media path set on a transcript, or on a copy that a dialog quotes from it, reaches
 * the rest of that group and nothing else. The fixture builds its texts and dialogs by commands in
 * a fresh active project, so that the commands the controller adds show up on the same undo stack.
 * Two tests compare the paths of the copies after such a command, the first also counting the
 * commands against a mark taken when the set-up ends; the third asks the controller for its groups
 * directly.
 */
#include "controllers/wiring/AIDialogMediaSyncController.h"

#include "commands/AIDialogCommand.h"
#include "commands/CommandRegistry.h"
#include "commands/CommandStack.h"
#include "commands/DocumentCommand.h"
#include "data/AIDialog.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// A transcript quoted by three AI dialogs and a second transcript quoted by one, in the active
/// project, with the controller listening.
class AIDialogMediaSyncControllerTest : public ::testing::Test {
protected:
    AIDialogMediaSyncControllerTest()
    {
        // The instance has to exist before the first command, or nothing would be listening to the
        // ones below.
        AIDialogMediaSyncController::getInstance();
        CommandRegistry::createCommandStack(m_project);
        Project::setActiveProject(m_project);
        m_text = newText(L"T");
        m_other = newText(L"U");
        for (int k = 0; k < 3; ++k) {
            m_copies.push_back(quote(m_text));
        }
        m_otherCopy = quote(m_other);
        m_undoMark = undoCount();
    }
    ~AIDialogMediaSyncControllerTest() override
    {
        // The dialogs go first, and the former project is active again before this one leaves the
        // registry.
        AIDialogRegistry::clear(m_project);
        Project::setActiveProject(m_previous);
        ProjectRegistry::remove(m_project);
    }

    std::shared_ptr<Text> newText(const std::wstring& name)
    {
        DocumentCommand::createNewTextCommand(name, L"Hello world, this is a transcript", {0},
                                              nullptr, m_project)
            ->execute();
        return std::dynamic_pointer_cast<Text>(DocumentRegistry::getRecent());
    }
    std::shared_ptr<Text> quote(const std::shared_ptr<Text>& text)
    {
        // The range is start and length: 6 and 5 pick "world" out of "Hello world, ...".
        AIDialogCommand::executeNewAIDialog(L"q", m_project, text, Range(6, 5), -1);
        return AIDialogRegistry::getRecent(m_project)->getOriginal();
    }
    std::size_t undoCount() const
    {
        return CommandRegistry::findCommandStack(m_project)->getUndoCommands().size();
    }
    static void setMedia(const std::shared_ptr<Text>& text, const std::wstring& path)
    {
        DocumentCommand::createSetMediaCommand(text, path)->execute();
    }
    std::vector<std::wstring> copyMedia() const
    {
        std::vector<std::wstring> out;
        for (const auto& copy : m_copies) {
            out.push_back(copy->getMediaFile());
        }
        return out;
    }

    // Read before the constructor makes another project active, so the destructor can restore it.
    std::shared_ptr<Project> m_previous = Project::getActiveProject();
    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::shared_ptr<Text> m_text;
    std::shared_ptr<Text> m_other;
    std::vector<std::shared_ptr<Text>> m_copies;
    std::shared_ptr<Text> m_otherCopy;
    std::size_t m_undoMark = 0;
};

}  // namespace

TEST_F(AIDialogMediaSyncControllerTest, TranscriptMediaSpreadsToItsThreeCopies)
{
    setMedia(m_text, L"/media/a.mp3");
    EXPECT_EQ(copyMedia(), std::vector<std::wstring>(3, L"/media/a.mp3"));
    EXPECT_EQ(m_otherCopy->getMediaFile(), L"");
    // The user's command and one set-media command per copy.
    EXPECT_EQ(undoCount(), m_undoMark + 4);

    // A copy that holds the path already gets no command.
    m_undoMark = undoCount();
    setMedia(m_copies[1], L"/media/b.mp3");
    EXPECT_EQ(m_text->getMediaFile(), L"/media/b.mp3");
    EXPECT_EQ(copyMedia(), std::vector<std::wstring>(3, L"/media/b.mp3"));
    // The user's command, the transcript's and the two other copies'.
    EXPECT_EQ(undoCount(), m_undoMark + 4);
    // The copy holds this path since the step before, yet the user's own command still counts: 4 +
    // 1 = 5, with nothing added by the controller.
    setMedia(m_copies[2], L"/media/b.mp3");
    EXPECT_EQ(undoCount(), m_undoMark + 5);
}

TEST_F(AIDialogMediaSyncControllerTest, ChangesInsideTheSyncContextOrOfOtherPropertiesStayPut)
{
    CommandRegistry::setContext(m_project, AIDialogMediaSyncController::SYNC_CONTEXT);
    setMedia(m_text, L"/media/a.mp3");
    // Leaving the context matters: otherwise the title and the dialog text below would be ignored
    // because of it and prove nothing.
    CommandRegistry::setContext(m_project, -1);
    EXPECT_EQ(copyMedia(), std::vector<std::wstring>(3, L""));

    DocumentCommand::createSetTitleCommand(m_text, L"renamed")->execute();
    // The newest dialog is the one quoting m_other, so a wrong spread from its dialog text would
    // show in m_otherCopy or m_other.
    const auto dialog = AIDialogRegistry::getRecent(m_project);
    setMedia(dialog->getDialogText(), L"/media/c.mp3");
    EXPECT_EQ(copyMedia(), std::vector<std::wstring>(3, L""));
    EXPECT_EQ(m_otherCopy->getMediaFile(), L"");
    EXPECT_EQ(m_other->getMediaFile(), L"");
}

TEST_F(AIDialogMediaSyncControllerTest, GroupsAreBuiltFromTheTranscript)
{
    const auto& controller = AIDialogMediaSyncController::getInstance();
    const auto fromCopy = controller.resolveLinkedGroup(m_copies[0]);
    ASSERT_TRUE(fromCopy);
    EXPECT_EQ(fromCopy->text, m_text);
    ASSERT_EQ(fromCopy->dialogOriginals.size(), 3U);
    // The changed text itself is left out, and the transcript comes before the copies.
    const auto targets = controller.collectTargets(m_copies[0], *fromCopy);
    EXPECT_EQ(targets, (std::vector<std::shared_ptr<Text>>{m_text, m_copies[1], m_copies[2]}));

    EXPECT_FALSE(controller.resolveLinkedGroup(newText(L"unquoted")));
    EXPECT_FALSE(controller.resolveLinkedGroup(nullptr));
    EXPECT_FALSE(
        controller.resolveLinkedGroup(AIDialogRegistry::getRecent(m_project)->getDialogText()));
}
