/*
 * Exercises the flags and the state that the mutator sets on a project, and which observers hear
 * of the changes. The fixture registers a fresh project and can enter two recorders, one without a
 * state filter and one that is addressed only while the project is ACTIVE_READY. Tests change the
 * project through the mutator, or through the document, code and dialog registries, and compare
 * the recorded strings in order. What the second recorder misses while the project is LOADING is
 * replayed to it once the project becomes ready.
 */
#include "data/ProjectMutator.h"

#include "data/AIDialog.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// Records "<before|after>:<property>" of the updates it hears.
class UpdateRecorder : public ProjectRegistryObserver {
public:
    std::vector<std::string> seen;
    void beforeUpdateProject(std::shared_ptr<ProjectEvent> e) override { add("before", *e); }
    void afterUpdateProject(std::shared_ptr<ProjectEvent> e) override { add("after", *e); }

private:
    void add(const std::string& hook, const ProjectEvent& event)
    {
        // The enum's numeric value is the index, so the order here must match it: 0 is DIRTY, 3 is
        // STATE.
        static const char* const names[] = {"DIRTY", "EMPTY", "?", "STATE"};
        seen.push_back(hook + ":" + names[static_cast<int>(event.getProperty())]);
    }
};

class ProjectMutatorTest : public ::testing::Test {
protected:
    ProjectMutatorTest() { ProjectMutator::getInstance(); }
    // The recorders leave the registry before the project is deactivated and removed: they are
    // members about to be destroyed and must not stay entered.
    ~ProjectMutatorTest() override
    {
        ProjectRegistry::deregisterObserver(all);
        ProjectRegistry::deregisterObserver(activeOnly);
        if (Project::getActiveProject() == project) {
            Project::setActiveProject(nullptr);
        }
        ProjectRegistry::remove(project);
    }

    void listen()
    {
        ProjectRegistry::enregisterObserver(all, false);
        ProjectRegistry::enregisterObserver(activeOnly, true);
    }

    // Members initialise in declaration order, so the mutator instance exists before the project
    // below is created.
    ProjectMutator& mutator = ProjectMutator::getInstance();
    std::shared_ptr<Project> project = ProjectRegistry::create();
    UpdateRecorder all;
    UpdateRecorder activeOnly;
};

}  // namespace

TEST_F(ProjectMutatorTest, ChangesWhileLoadingAreReplayedOnceToActiveOnlyObservers)
{
    listen();
    mutator.setProjectState(project, ProjectState::LOADING);
    mutator.setDirty(project, true);
    mutator.setDirty(project, false);
    mutator.setDirty(project, true);
    EXPECT_TRUE(activeOnly.seen.empty());
    all.seen.clear();

    Project::setActiveProject(project);
    EXPECT_EQ(project->getProjectState(), ProjectState::ACTIVE_READY);
    // There is no before:STATE, because at that moment the project was still LOADING and this
    // observer was not yet addressed.
    EXPECT_EQ(activeOnly.seen, (std::vector<std::string>{"after:STATE", "after:DIRTY"}))
        << "one replay of the missed dirty changes, right after the state change";
    EXPECT_EQ(all.seen, (std::vector<std::string>{"before:STATE", "after:STATE"}))
        << "heard the changes when they happened; no replay";

    activeOnly.seen.clear();
    mutator.setProjectState(project, ProjectState::INACTIVE_READY);
    mutator.setProjectState(project, ProjectState::ACTIVE_READY);
    // The two entries come from different changes: before:STATE from the step to INACTIVE_READY,
    // heard while still active, and after:STATE from the step back. The other two halves fall
    // while the project is inactive.
    EXPECT_EQ(activeOnly.seen, (std::vector<std::string>{"before:STATE", "after:STATE"}))
        << "the pending bits went with the first state change";
}

TEST_F(ProjectMutatorTest, DirtyAndEmptyReplayInThatOrder)
{
    listen();
    mutator.setProjectState(project, ProjectState::LOADING);
    auto text = DocumentRegistry::createText(L"Interview", project);
    DocumentRegistry::insert(text, -1, project, true);
    mutator.setDirty(project, true);
    mutator.setProjectState(project, ProjectState::ACTIVE_READY);
    // The text ended the empty state before the project was set dirty, so the replay has a fixed
    // order and does not follow the order of the changes.
    EXPECT_EQ(activeOnly.seen,
              (std::vector<std::string>{"after:STATE", "after:DIRTY", "after:EMPTY"}));
}

TEST_F(ProjectMutatorTest, EmptyFlagFollowsTextsCodesAndDialogs)
{
    listen();
    auto text = DocumentRegistry::createText(L"Interview", project);
    DocumentRegistry::insert(text, -1, project, true);
    EXPECT_FALSE(project->isEmpty());
    EXPECT_EQ(all.seen, (std::vector<std::string>{"before:EMPTY", "after:EMPTY"}));

    CodeRegistry::create(project->getRootCode(), L"Topic", -1, true);
    DocumentRegistry::remove(text);
    EXPECT_FALSE(project->isEmpty()) << "the code still counts";
    const auto code = project->getRootCode()->getChild(0);
    CodeRegistry::remove(code);
    EXPECT_TRUE(project->isEmpty());

    auto dialog = std::make_shared<AIDialog>(L"Question");
    dialog->setProject(project);
    AIDialogRegistry::insert(dialog, -1, true);
    EXPECT_FALSE(project->isEmpty());
    AIDialogRegistry::remove(dialog);
    EXPECT_TRUE(project->isEmpty());
}

TEST_F(ProjectMutatorTest, SpecialCommentContentCountsAsContent)
{
    const auto comment = project->getAIMemoCode()->getFirstMemo();
    comment->appendText(L"x");
    // The test sends the change notification by hand after editing the memo, and reads the flag
    // only after that.
    DocumentRegistry::updateNotification(DocumentChangeEvent(
        comment.get(), Range(0, 1), EditMode::INSERT, DocumentProperty::CONTENT));
    EXPECT_FALSE(project->isEmpty());
    comment->removeContent(Range(0, comment->getContentLength()));
    DocumentRegistry::updateNotification(DocumentChangeEvent(
        comment.get(), Range(0, 1), EditMode::DELETE, DocumentProperty::CONTENT));
    EXPECT_TRUE(project->isEmpty());
}

TEST_F(ProjectMutatorTest, NullAndNullProjectAreIgnored)
{
    mutator.setDirty(nullptr, true);
    mutator.setEmpty(nullptr, false);
    mutator.setProjectState(nullptr, ProjectState::LOADING);
    EXPECT_TRUE(mutator.isEmpty(nullptr));
    auto loose = std::make_shared<Text>(L"Loose", NullProject::getShPtr());
    // The hook is called directly with a text of the null project, a shared instance whose flag
    // must not change for its other users.
    mutator.afterCreateDocument(loose.get());  // a text without project
    EXPECT_TRUE(NullProject::getInstance().isEmpty());
}
