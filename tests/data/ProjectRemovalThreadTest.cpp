// Observers of the project registry are windows of the main thread: a worker done with a snapshot
// must not remove it on its own thread, but hand the removal back; the memory of a removed
// snapshot may go on a worker.
#include "data/ProjectRegistry.h"

#include "data/AIDialog.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/PassageRegistry.h"
#include "data/PassageRegistryObserver.h"
#include "data/Project.h"
#include "data/Subscription.h"
#include "data/Text.h"
#include "utils/LogFileFixture.h"
#include "utils/MainLoopRunner.h"
#include "utils/SafeThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

/// Records on which threads it heard of removals.
class RemovalObserver : public ProjectRegistryObserver {
public:
    // The object stays entered for its whole lifetime, so a removal done while it is in scope is
    // recorded, a test's own cleanup included.
    RemovalObserver() { ProjectRegistry::enregisterObserver(*this, false); }
    ~RemovalObserver() override { ProjectRegistry::deregisterObserver(*this); }

    void beforeDeleteProject(Project*) override { threads.push_back(std::this_thread::get_id()); }
    void afterDeleteProject(Project*) override
    {
        threads.push_back(std::this_thread::get_id());
        // Set after the thread id is stored, so whoever sees the flag as true finds the entry of
        // this last hook in the list.
        removed = true;
    }

    std::vector<std::thread::id> threads;
    std::atomic<bool> removed = false;
};

bool isRegistered(const std::shared_ptr<Project>& project)
{
    // A locked weak pointer may be null here; it matches no registered project and gives false.
    const auto projects = ProjectRegistry::getProjects();
    return std::find(projects.begin(), projects.end(), project) != projects.end();
}

class ProjectRemovalThreadTest : public LogFileFixture {};

}  // namespace

TEST_F(ProjectRemovalThreadTest, AWorkerHandsTheRemovalToTheMainThread)
{
    auto snapshot = ProjectRegistry::create();
    snapshot->setProjectType(ProjectType::SNAPSHOT);
    // Weak, because a strong reference here would keep the snapshot alive and the check that it
    // was freed could not pass.
    const std::weak_ptr<Project> watched = snapshot;
    // The registry keeps the project created last, removed or not.
    const auto later = ProjectRegistry::create();
    RemovalObserver observer;
    bool refusedOnWorker = false;
    bool queued = false;
    std::thread worker;
    runMainLoop(
        [&] {
            // The thread name has to match the one in the log message checked at the end.
            worker = SafeThread::create(
                "MainFrame::saveProjectAsync",
                [&](std::shared_ptr<Project> written) {
                    // The refused call comes first and leaves the worker's reference intact. The
                    // second call moves it away, so the registration has to be looked up between
                    // the two.
                    ProjectRegistry::remove(written);
                    refusedOnWorker = isRegistered(written);
                    queued = ProjectRegistry::removeOnMainThread(std::move(written));
                },
                std::move(snapshot));
            // Joining inside this callback holds up the main thread, so the queued removal cannot
            // run before the check that follows.
            worker.join();
            EXPECT_TRUE(observer.threads.empty()) << "nothing removed before the queue ran";
        },
        [&] { return observer.removed.load(); });

    EXPECT_TRUE(refusedOnWorker);
    EXPECT_TRUE(queued);
    EXPECT_EQ(observer.threads, std::vector<std::thread::id>(2, std::this_thread::get_id()));
    EXPECT_TRUE(watched.expired()) << "removed and freed";
    // Comes after the check of the thread list, because the observer is still entered and would
    // add two more entries.
    ProjectRegistry::remove(later);
    EXPECT_NE(logText().find("ProjectRegistry::remove called off the main thread (thread "
                             "MainFrame::saveProjectAsync); refused"),
              std::string::npos)
        << logText();
}

TEST_F(ProjectRemovalThreadTest, WithoutAMainLoopTheProjectStaysRegistered)
{
    auto project = ProjectRegistry::create();
    RemovalObserver observer;
    // Starts as true, so that the false expected later has to come from the call.
    bool queued = true;
    SafeThread::create("Worker", [&] {
        queued = ProjectRegistry::removeOnMainThread(project);
    }).join();
    EXPECT_FALSE(queued);
    EXPECT_TRUE(isRegistered(project));
    EXPECT_TRUE(observer.threads.empty());

    EXPECT_TRUE(ProjectRegistry::removeOnMainThread(project)) << "on the main thread at once";
    EXPECT_FALSE(isRegistered(project));
    // The list was empty before, so both entries, one per hook, stem from the direct call, which
    // removes at once and queues nothing.
    EXPECT_EQ(observer.threads, std::vector<std::thread::id>(2, std::this_thread::get_id()));
}

/// Counts the passage deletions it hears of, from every project.
class PassageDeletions : public PassageRegistryObserver {
public:
    PassageDeletions() { PassageRegistry::enregisterObserver(*this, Subscription{}); }
    ~PassageDeletions() override { PassageRegistry::deregisterObserver(*this); }
    void beforeDeletePassage(Passage*) override { ++heard; }
    int heard = 0;
};

TEST_F(ProjectRemovalThreadTest, ItemsKeptFromARemovalAreFreedWhereTheyAreDropped)
{
    // Passages that nobody hears of leave quietly with their store; with a listener each one
    // is taken out with its notification, as a plain removal does.
    const struct Case {
        const char* name;
        bool listening;
    } cases[] = {{"nobody listens to the passages", false}, {"a listener of every project", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto snapshot = ProjectRegistry::create();
        snapshot->setProjectType(ProjectType::SNAPSHOT);
        auto text = DocumentRegistry::createText(L"Interview", snapshot);
        DocumentRegistry::insert(text, -1, snapshot, true);
        text->insertText(0, L"We talked about work.");
        CodeRegistry::create(snapshot->getRootCode(), L"Topic", -1, true);
        auto code = CodeRegistry::getRecent();
        auto coding = PassageRegistry::create(text, Range(3, 6), code);
        PassageRegistry::insert(coding, true);
        auto dialog = std::make_shared<AIDialog>(L"Question");
        dialog->setProject(snapshot);
        AIDialogRegistry::insert(dialog, -1, true);
        // The dialog's user prompt has a project of its own, which is registered too and has to go
        // along with the snapshot.
        const std::weak_ptr<Project> prompt = dialog->getUserPrompt()->getProject();
        // Weak references, so that the list can tell when the items are freed without keeping
        // them.
        const std::vector<std::weak_ptr<DataItem>> items{text, code, coding, dialog};
        const std::weak_ptr<Project> watched = snapshot;
        // The local handles go first; one left here would keep its item alive, and the check after
        // the worker has ended would fail.
        text.reset();
        code.reset();
        coding.reset();
        dialog.reset();
        // The registry keeps the project created last, removed or not.
        const auto later = ProjectRegistry::create();

        RemovalObserver observer;
        std::optional<PassageDeletions> deletions;
        if (c.listening) {
            deletions.emplace();
        }
        const size_t registered = ProjectRegistry::getProjects().size();
        // The project leaves the registry now, and the result owns what is left of it. The type is
        // void, yet a shared_ptr remembers its deleter, so the right destructors still run when it
        // is dropped.
        std::shared_ptr<void> remains = ProjectRegistry::removeKeepingItems(std::move(snapshot));
        EXPECT_FALSE(isRegistered(watched.lock()));
        EXPECT_EQ(ProjectRegistry::getProjects().size(), registered - 2)
            << "the dialog's prompt project leaves the registry with the project, not when a "
               "worker has freed the dialog";
        // Two projects with a before and an after hook each give 2 x 2 = 4 entries.
        EXPECT_EQ(observer.threads, std::vector<std::thread::id>(4, std::this_thread::get_id()))
            << "the removals of the project and of its prompt project are told on the main thread";
        EXPECT_EQ(deletions ? deletions->heard : 0, c.listening ? 1 : 0);
        for (const auto& item : items) {
            EXPECT_FALSE(item.expired()) << "kept for whoever drops the remains";
        }

        std::thread worker;
        runMainLoop([&] {
            // Moving the remains into the thread's parameter leaves this thread without a
            // reference, so the reset destroys the items on the worker.
            worker = SafeThread::create(
                "MainFrame::freeSnapshot", [](std::shared_ptr<void> dropped) { dropped.reset(); },
                std::move(remains));
            worker.join();
        });
        for (const auto& item : items) {
            EXPECT_TRUE(item.expired());
        }
        EXPECT_TRUE(watched.expired());
        EXPECT_FALSE(isRegistered(prompt.lock()));
        // Freeing the items must not ask for a removal on the worker, which would be refused and
        // leave this text in the log.
        EXPECT_EQ(logText().find("off the main thread"), std::string::npos);
        ProjectRegistry::remove(later);
    }
}
