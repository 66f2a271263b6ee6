/*
 * Tests the life of a project as registry observers see it: creation, activation, updates,
 * initialisation and removal. The recorder turns each hook into a string with the project id, so
 * that one comparison checks a whole run of events and its order. A test enters the recorders it
 * needs with the subscription it examines, often after creating its projects so that the creation
 * is not recorded. Projects made through the fixture are held until teardown, which takes the
 * recorders out, deactivates the active project and then removes them. The last tests look at the
 * temporary and the null project.
 */
#include "data/Project.h"

#include "data/ProjectMutator.h"
#include "data/ProjectRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// Records the project hooks it hears as "<hook>:<project id>[:<property>]".
class ProjectRecordingObserver : public ProjectRegistryObserver {
public:
    std::vector<std::string> seen;

    void afterCreateProject(Project* p) override { add("create", p); }
    void beforeUpdateProject(std::shared_ptr<ProjectEvent> e) override
    {
        add("beforeUpdate", e->getProject(), e->getProperty());
    }
    void afterUpdateProject(std::shared_ptr<ProjectEvent> e) override
    {
        add("afterUpdate", e->getProject(), e->getProperty());
    }
    void beforeDeleteProject(Project* p) override { add("beforeDelete", p); }
    void afterDeleteProject(Project* p) override { add("afterDelete", p); }
    // The two overloads get separate names, which shows that both are called and that the raw
    // pointer comes first.
    void afterInitProject(Project* p) override { add("initRaw", p); }
    void afterInitProject(const std::shared_ptr<Project>& p) override
    {
        add("initShared", p.get());
    }

private:
    void add(const std::string& hook, Project* p)
    {
        seen.push_back(hook + ":" + std::to_string(p->getId()));
    }
    void add(const std::string& hook, Project* p, ProjectProperty property)
    {
        // The property goes in as its enum number. STATE and DIRTY below are built by the same
        // conversion, so expected strings match without fixed numbers.
        seen.push_back(hook + ":" + std::to_string(p->getId()) + ":" +
                       std::to_string(static_cast<int>(property)));
    }
};

class ProjectTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ProjectRegistry::deregisterObserver(all);
        ProjectRegistry::deregisterObserver(activeOnly);
        ProjectRegistry::deregisterObserver(filtered);
        Project::setActiveProject(nullptr);
        for (const auto& project : made) {
            ProjectRegistry::remove(project);
        }
    }

    std::shared_ptr<Project> create()
    {
        made.push_back(ProjectRegistry::create());
        return made.back();
    }

    std::string id(const std::shared_ptr<Project>& p) { return std::to_string(p->getId()); }

    ProjectRecordingObserver all;
    ProjectRecordingObserver activeOnly;
    ProjectRecordingObserver filtered;
    std::vector<std::shared_ptr<Project>> made;
};

const std::string STATE = std::to_string(static_cast<int>(ProjectProperty::STATE));
const std::string DIRTY = std::to_string(static_cast<int>(ProjectProperty::DIRTY));

}  // namespace

TEST_F(ProjectTest, NewProjectDefaults)
{
    ProjectRegistry::enregisterObserver(all, false);
    ProjectRegistry::enregisterObserver(activeOnly, true);
    auto project = create();
    // Registered projects have positive ids, which keeps them apart from the null project with its
    // -1.
    EXPECT_GT(project->getId(), 0);
    EXPECT_EQ(project->getProjectType(), ProjectType::DEFAULT);
    EXPECT_EQ(project->getProjectState(), ProjectState::INACTIVE_READY);
    EXPECT_FALSE(project->isDirty());
    EXPECT_TRUE(project->isEmpty());
    EXPECT_EQ(project->getMaxCodeDepth(), 8);
    EXPECT_EQ(ProjectRegistry::getRecent(), project);
    // A single event: setting up the new project sends no update of its own.
    EXPECT_EQ(all.seen, std::vector<std::string>{"create:" + id(project)});
    EXPECT_TRUE(activeOnly.seen.empty()) << "a new project is not active";
    EXPECT_GT(create()->getId(), project->getId());
}

TEST_F(ProjectTest, RemovedProjectIsFreedByItsLastUserNotKeptAsTheRecentOne)
{
    // A saved snapshot is removed on the main thread and freed on a worker: the registry must
    // not keep it until the next project is created, which would free it on the main thread.
    std::shared_ptr<Project> project = ProjectRegistry::create();
    // The project comes straight from the registry, since the fixture's create would keep a
    // reference in made and watched could not expire.
    const std::weak_ptr<Project> watched = project;
    ASSERT_EQ(ProjectRegistry::getRecent(), project);
    ProjectRegistry::remove(project);
    EXPECT_EQ(ProjectRegistry::getRecent(), nullptr);
    project.reset();
    EXPECT_TRUE(watched.expired());
}

TEST_F(ProjectTest, SetActiveProjectMovesStatesThroughTheMutator)
{
    auto first = create();
    auto second = create();
    ProjectRegistry::enregisterObserver(all, false);

    Project::setActiveProject(first);
    EXPECT_EQ(Project::getActiveProject(), first);
    EXPECT_EQ(first->getProjectState(), ProjectState::ACTIVE_READY);
    Project::setActiveProject(first);  // already active and ready: nothing
    // The old project is deactivated before the new one is activated, so the two are not
    // ACTIVE_READY at the same time.
    Project::setActiveProject(second);
    EXPECT_EQ(first->getProjectState(), ProjectState::INACTIVE_READY);
    EXPECT_EQ(second->getProjectState(), ProjectState::ACTIVE_READY);
    Project::setActiveProject(nullptr);
    EXPECT_EQ(Project::getActiveProject(), nullptr);
    EXPECT_EQ(second->getProjectState(), ProjectState::INACTIVE_READY);

    const std::string f = id(first), s = id(second);
    // Four state changes with two hooks each make 8 entries: first up, first down, second up,
    // second down. The repeated call for first adds none.
    EXPECT_EQ(all.seen, (std::vector<std::string>{
                            "beforeUpdate:" + f + ":" + STATE,
                            "afterUpdate:" + f + ":" + STATE,
                            "beforeUpdate:" + f + ":" + STATE,
                            "afterUpdate:" + f + ":" + STATE,
                            "beforeUpdate:" + s + ":" + STATE,
                            "afterUpdate:" + s + ":" + STATE,
                            "beforeUpdate:" + s + ":" + STATE,
                            "afterUpdate:" + s + ":" + STATE,
                        }));
}

TEST_F(ProjectTest, SubscriptionsFilterByTypeAndState)
{
    auto loading = create();
    auto snapshot = create();
    snapshot->setProjectType(ProjectType::SNAPSHOT);
    ProjectMutator::getInstance().setProjectState(loading, ProjectState::LOADING);

    ProjectRegistry::enregisterObserver(all, false);
    ProjectRegistry::enregisterObserver(activeOnly, true);
    Subscription snapshotsWhileInactive;
    snapshotsWhileInactive.byType = true;
    // A mask has one bit per enum value: a value of 2, for example, is matched by 1u << 2 = 4.
    snapshotsWhileInactive.typeMask = 1u << static_cast<int>(ProjectType::SNAPSHOT);
    snapshotsWhileInactive.byState = true;
    snapshotsWhileInactive.stateMask = 1u << static_cast<int>(ProjectState::INACTIVE_READY);
    ProjectRegistry::enregisterObserver(filtered, Subscription::forActive(true));
    // Nothing is ACTIVE_READY in this test, so whatever filtered hears can only come from this
    // second subscription, not from the first.
    ProjectRegistry::enregisterObserver(filtered, snapshotsWhileInactive);  // replaces

    ProjectMutator::getInstance().setDirty(loading, true);
    ProjectMutator::getInstance().setDirty(snapshot, true);
    ProjectMutator::getInstance().setDirty(snapshot, true);  // unchanged: nothing
    ProjectRegistry::afterInitNotification(snapshot);

    const std::string l = id(loading), s = id(snapshot);
    EXPECT_EQ(all.seen, (std::vector<std::string>{
                            "beforeUpdate:" + l + ":" + DIRTY, "afterUpdate:" + l + ":" + DIRTY,
                            "beforeUpdate:" + s + ":" + DIRTY, "afterUpdate:" + s + ":" + DIRTY,
                            "initRaw:" + s, "initShared:" + s}));
    EXPECT_TRUE(activeOnly.seen.empty()) << "nothing is ACTIVE_READY";
    // The events of loading are absent: it has neither the SNAPSHOT type nor the INACTIVE_READY
    // state that this subscription asks for.
    EXPECT_EQ(filtered.seen, (std::vector<std::string>{"beforeUpdate:" + s + ":" + DIRTY,
                                                       "afterUpdate:" + s + ":" + DIRTY,
                                                       "initRaw:" + s, "initShared:" + s}));

    all.seen.clear();
    ProjectRegistry::deregisterObserver(all);
    ProjectRegistry::deregisterObserver(all);  // not entered: nothing
    ProjectMutator::getInstance().setDirty(snapshot, false);
    EXPECT_TRUE(all.seen.empty());
}

TEST_F(ProjectTest, FlushReachesOnlyObserversThatMissedTheChange)
{
    auto project = create();
    ProjectRegistry::enregisterObserver(all, false);
    ProjectRegistry::enregisterObserver(activeOnly, true);
    // Set on the project itself and not through the mutator: this sends no notification, so both
    // lists are still empty when the flush starts.
    project->setProjectState(ProjectState::ACTIVE_READY);
    // The last argument is the state in which the change happened. activeOnly would not have heard
    // it during LOADING but matches ACTIVE_READY now, so it gets the event late, and with the
    // after hook alone.
    ProjectRegistry::flushPropertyNotification(
        std::make_shared<ProjectEvent>(project.get(), ProjectProperty::DIRTY),
        ProjectState::LOADING);
    EXPECT_TRUE(all.seen.empty()) << "does not filter by state: heard the change itself";
    EXPECT_EQ(activeOnly.seen,
              std::vector<std::string>{"afterUpdate:" + id(project) + ":" + DIRTY});
}

TEST_F(ProjectTest, RemoveSendsOnlyForRegisteredProjects)
{
    auto project = create();
    ProjectRegistry::enregisterObserver(all, false);
    ProjectRegistry::remove(project);
    ProjectRegistry::remove(project);
    // Built without the registry and so never entered; removing it must stay silent.
    auto stranger = std::make_shared<Project>(nullptr, nullptr, nullptr);
    ProjectRegistry::remove(stranger);
    EXPECT_EQ(all.seen, (std::vector<std::string>{"beforeDelete:" + id(project),
                                                  "afterDelete:" + id(project)}));
}

TEST_F(ProjectTest, ObserverMayLeaveWhileBeingNotified)
{
    struct Leaving : ProjectRegistryObserver {
        ProjectRegistryObserver* other = nullptr;
        // Changes the set of observers while the registry is going through it, so the registry
        // must not rely on that set staying the same during a notification.
        void afterCreateProject(Project*) override { ProjectRegistry::deregisterObserver(*other); }
    } leaving;
    leaving.other = &all;
    // Observers are visited in the order they entered: `leaving` takes `all` out before its turn.
    ProjectRegistry::enregisterObserver(leaving, false);
    ProjectRegistry::enregisterObserver(all, false);
    const std::size_t heard = 0;
    create();
    // This observer is a local object and must be out of the registry before the function ends.
    ProjectRegistry::deregisterObserver(leaving);
    EXPECT_EQ(all.seen.size(), heard);
    create();
    EXPECT_EQ(all.seen.size(), heard);
}

TEST(TempProjectTest, CreatedOnceAsTemp)
{
    auto temp = Project::getTempProject();
    EXPECT_EQ(temp->getProjectType(), ProjectType::TEMP);
    // The same object comes back on the second call, so callers share one temporary project.
    EXPECT_EQ(Project::getTempProject(), temp);
}

TEST(NullProjectTest, StandsForNoProject)
{
    const auto& null = NullProject::getShPtr();
    // Both accessors lead to the same object, so a comparison with either one recognises the null
    // project.
    EXPECT_EQ(null.get(), &NullProject::getInstance());
    EXPECT_EQ(null->getId(), -1);
    EXPECT_EQ(null->getProjectState(), ProjectState::INACTIVE_READY);
    // The null project has no code tree, so code that starts from getRootCode has to expect a null
    // pointer.
    EXPECT_EQ(null->getRootCode(), nullptr);
}
