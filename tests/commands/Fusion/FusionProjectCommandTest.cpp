// Merging a project into the open one: the classification of texts and AI dialogs, the merge as
// one undo step (undo restores the target exactly, redo repeats the result), merging into an
// empty project and into itself, and a merge that fails half-way.
#include "commands/Fusion/FusionProjectCommand.h"

#include "commands/Fusion/FusionTestData.h"
#include "commands/Fusion/ProjectMapping.h"
#include "commands/ProjectSnapshotCommand.h"
#include "data/Coding.h"
#include "data/PassageRegistry.h"
#include "data/PassageRegistryObserver.h"
#include "support/data/ProjectComparison.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace fusiontest;

namespace {

std::shared_ptr<Project> snapshotOf(const std::shared_ptr<Project>& project)
{
    auto command = ProjectSnapshotCommand::create(project);
    command->fire();
    return command->getSnapShotProject();
}

std::shared_ptr<Text> textTitled(const std::shared_ptr<Project>& project, const std::wstring& title)
{
    return DocumentRegistry::getText(project, title);
}

class FusionProjectCommandTest : public ::testing::Test {
protected:
    ~FusionProjectCommandTest() override
    {
        Project::setActiveProject(nullptr);
        for (const auto& project : m_projects) {
            ProjectRegistry::remove(project);
        }
    }

    std::shared_ptr<Project> keep(std::shared_ptr<Project> project)
    {
        m_projects.push_back(project);
        return project;
    }

    /// The rich project, and a source built alike with a few differences: a new text, a text of
    /// the same title with other content, one more coding, a new code and group, and a dialog
    /// whose chat went on.
    void buildPair()
    {
        m_target = keep(richProject());
        m_source = keep(richProject());
        newText(m_source, L"Interview 3", L"brand new text");
        auto second = textTitled(m_source, L"Interview 2");
        DocumentCommand::createInsertTextCommand(second, 0, L"Changed ", {0})->execute();
        auto e = newCode(L"E", m_source->getRootCode(), "#ABCDEF");
        PassageCommand::executeNewCoding(textTitled(m_source, L"Interview 1"), Range(25, 3), e);
        GroupCommand::createNewGroupCommand(L"G3", m_source, -1)->execute();
        auto dialog = AIDialogRegistry::getAllItems(m_source).front();
        dialog->getDialogText()->appendParagraph(L"Me: thanks");
        Project::setActiveProject(m_target);
    }

    std::shared_ptr<Project> m_target;
    std::shared_ptr<Project> m_source;
    std::vector<std::shared_ptr<Project>> m_projects;
};

}  // namespace

TEST_F(FusionProjectCommandTest, ClassifiesTextsAndDialogs)
{
    buildPair();
    auto command = FusionProjectCommand::createFusionProjectCommand(m_target, m_source, L"Team B");
    const auto texts = command->getTextDifferences();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.front().first->getName(), L"Interview 2");
    EXPECT_EQ(texts.front().second, "From paragraph 1");
    const auto dialogs = command->getDialogDifferences();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs.front().second, "Chat: From paragraph 2");
}

TEST_F(FusionProjectCommandTest, FindsWhereTwoTextsPart)
{
    struct Case {
        const char* name;
        std::wstring source;
        std::wstring target;
        int expected;
    };
    const Case cases[] = {
        {"identical", L"ab" + PAR_SIGN + L"cd", L"ab" + PAR_SIGN + L"cd", -1},
        {"second paragraph", L"ab" + PAR_SIGN + L"cd", L"ab" + PAR_SIGN + L"cx", 2},
        {"target is a prefix", L"ab" + PAR_SIGN + L"cd", L"ab" + PAR_SIGN + L"c", 2},
        {"first character", L"ab", L"xb", 1},
        {"empty target", L"ab", L"", 0},
    };
    auto project = keep(newProject());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::make_shared<Document>(c.source);
        auto target = std::make_shared<Document>(c.target);
        EXPECT_EQ(FusionProjectCommand::findTextMissmatch(source, target), c.expected);
    }
}

TEST_F(FusionProjectCommandTest, MergeUndoRedo)
{
    buildPair();
    auto before = keep(snapshotOf(m_target));
    auto command = FusionProjectCommand::createFusionProjectCommand(m_target, m_source, L"Team B");
    command->execute();

    // What the merge brought.
    EXPECT_TRUE(textTitled(m_target, L"Interview 3"));
    EXPECT_TRUE(textTitled(m_target, L"Interview 2 [Team B]"));
    EXPECT_EQ(DocumentRegistry::getAllTexts(m_target).size(), 4u);
    EXPECT_EQ(m_target->getRootCode()->getChildCount(), 3) << "A and D merged, E new";
    EXPECT_EQ(GroupRegistry::getAllGroups(m_target).size(), 3u);
    EXPECT_EQ(AIDialogRegistry::getAllItems(m_target).size(), 2u);
    EXPECT_EQ(AIDialogRegistry::getAllItems(m_target).back()->getName(), L"Dialog 1 [Team B]");
    const auto one = textTitled(m_target, L"Interview 1");
    EXPECT_EQ(PassageRegistry::getCodings(one).size(), 4u) << "the source's extra coding";
    EXPECT_EQ(one->getContent(), textTitled(m_source, L"Interview 1")->getContent());
    EXPECT_EQ(one->getMemos(TypeFilter<Memo>()).size(), 3u) << "equal memos are not doubled";

    auto after = keep(snapshotOf(m_target));
    const auto copiedText = textTitled(m_target, L"Interview 3");
    const int copiedIndex = DocumentRegistry::getIndex(copiedText);
    const auto copiedDialog = AIDialogRegistry::getAllItems(m_target).back();
    const auto stack = CommandRegistry::findCommandStack(m_target);
    stack->undo();
    EXPECT_TRUE(projectsEqual(before, m_target));
    EXPECT_EQ(DocumentRegistry::getIndex(copiedText), -1);
    stack->redo();
    EXPECT_TRUE(projectsEqual(after, m_target));
    EXPECT_EQ(textTitled(m_target, L"Interview 3"), copiedText) << "the same text comes back";
    EXPECT_EQ(DocumentRegistry::getIndex(copiedText), copiedIndex);
    EXPECT_EQ(AIDialogRegistry::getAllItems(m_target).back(), copiedDialog);
    stack->undo();
    EXPECT_TRUE(projectsEqual(before, m_target));
    stack->redo();
    EXPECT_TRUE(projectsEqual(after, m_target)) << "a second redo replays the same";
}

TEST_F(FusionProjectCommandTest, MemosGainTheIdentifierHeader)
{
    buildPair();
    auto memo = textTitled(m_source, L"Interview 1")->getMemos().front();
    memo->appendText(L" and more");
    auto command = FusionProjectCommand::createFusionProjectCommand(m_target, m_source, L"P1");
    command->execute();
    const auto merged = textTitled(m_target, L"Interview 1")->getMemos().front();
    const std::wstring header = L"--- added from project [P1]\n";
    const auto at = merged->getContent().find(header);
    ASSERT_NE(at, std::wstring::npos) << merged->getContent();
    EXPECT_TRUE(merged->hasStyleInEntireRange(
        Range(static_cast<int>(at), static_cast<int>(header.size()) - 1), Style::BOLD));
    EXPECT_FALSE(merged->hasStyle(Range(static_cast<int>(at + header.size()) - 1, 1), Style::BOLD));
}

TEST_F(FusionProjectCommandTest, MergeIntoAnEmptyProjectCopiesEverything)
{
    m_source = keep(richProject());
    m_target = keep(newProject());
    Project::setActiveProject(m_target);
    auto command = FusionProjectCommand::createFusionProjectCommand(m_target, m_source, L"");
    EXPECT_TRUE(command->getTextDifferences().empty());
    command->execute();
    ProjectComparisonOptions options;
    options.times = false;
    EXPECT_TRUE(projectsEqual(m_source, m_target, options));
}

TEST_F(FusionProjectCommandTest, MergeIntoItselfChangesNothing)
{
    m_target = keep(richProject());
    Project::setActiveProject(m_target);
    auto before = keep(snapshotOf(m_target));
    auto command = FusionProjectCommand::createFusionProjectCommand(m_target, m_target, L"Self");
    EXPECT_TRUE(command->getTextDifferences().empty());
    EXPECT_TRUE(command->getDialogDifferences().empty());
    command->execute();
    EXPECT_TRUE(projectsEqual(before, m_target));
    CommandRegistry::findCommandStack(m_target)->undo();
    EXPECT_TRUE(projectsEqual(before, m_target));
}

namespace {

/// Fails the merge in its AI-dialog step, after meta information, codes, memos and texts were
/// carried over: the first passage laid on an AI dialog's text is refused before it is stored.
struct FailingPassageObserver : PassageRegistryObserver {
    void beforeInsertPassage(std::shared_ptr<Passage> passage,
                             const std::list<std::shared_ptr<Passage>>&) override
    {
        if (std::dynamic_pointer_cast<AIDialogText>(passage->getDocument())) {
            throw std::runtime_error("the dialog step failed");
        }
    }
};

}  // namespace

TEST_F(FusionProjectCommandTest, MergeThatFailsHalfWayIsTakenBackCompletely)
{
    buildPair();
    auto before = keep(snapshotOf(m_target));
    auto command = FusionProjectCommand::createFusionProjectCommand(m_target, m_source, L"Team B");
    FailingPassageObserver failing;
    PassageRegistry::enregisterObserver(failing, false);
    EXPECT_THROW(command->execute(), std::runtime_error);
    PassageRegistry::deregisterObserver(failing);
    EXPECT_TRUE(projectsEqual(before, m_target));
    EXPECT_FALSE(CommandRegistry::findCommandStack(m_target)->canRedo());
    EXPECT_FALSE(DocumentRegistry::getText(m_target, L"Interview 3"))
        << "copied before the failure";
}
