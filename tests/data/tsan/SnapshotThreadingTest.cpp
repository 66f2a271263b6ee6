// Built with ThreadSanitizer as a program of its own: a worker walks the registries of a snapshot
// project while the main thread creates, moves and deletes items and projects elsewhere. Any
// unguarded access to the process-wide tables shows up as a reported race.
#include "data/DataItem.h"
#include "data/DataLockRegistry.h"
#include "data/Project.h"
#include "data/ProjectMutator.h"
#include "data/ProjectRegistry.h"
#include "data/RegistryBase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

Q7_ENUM(SnapshotItemAction, CREATED, MODIFIED, BEFORE_DELETE, DELETED, MOVED)

class SnapshotItem : public DataItem {
public:
    explicit SnapshotItem(int value) : m_value(value) {}
    int hashCode() const override { return HashCode().add(m_value).getHashCode(); }
    std::wstring toString() const override { return std::to_wstring(m_value); }

private:
    int m_value;
};

struct SnapshotItemActionData {
    std::shared_ptr<SnapshotItem> item;
};

using Items = RegistryBase<SnapshotItem, SnapshotItemAction, SnapshotItemActionData>;

/// Counts the notifications about the active project; connected on the main thread.
struct ActiveCounter {
    int created = 0;
    SlotResult onCreated(SnapshotItemActionData)
    {
        ++created;
        return SlotResult::NEXT_SLOT;
    }
};

std::shared_ptr<SnapshotItem> makeItem(const std::shared_ptr<Project>& project, int value)
{
    auto item = std::make_shared<SnapshotItem>(value);
    item->setProject(project);
    return item;
}

}  // namespace

TEST(SnapshotThreadingTest, WorkerReadsSnapshotWhileMainThreadEdits)
{
    auto active = ProjectRegistry::create();
    Project::setActiveProject(active);
    ActiveCounter counter;
    Items::actions.connect(SnapshotItemAction::CREATED, &ActiveCounter::onCreated, &counter,
                           Subscription::forActive(true));

    auto snapshot = ProjectRegistry::create();
    snapshot->setProjectType(ProjectType::SNAPSHOT);
    constexpr int snapshotSize = 200;
    for (int i = 0; i < snapshotSize; ++i) {
        Items::insert(makeItem(snapshot, i), -1, false);
    }

    std::atomic<bool> mainDone = false;
    std::atomic<int> workerErrors = 0;
    std::atomic<int> workerPasses = 0;
    std::thread worker([&] {
        while (!mainDone || workerPasses < 3) {
            // Registry reads only, so that no other lock orders them after the main thread's
            // changes of the registry map.
            for (int i = 0; i < 50; ++i) {
                if (static_cast<int>(Items::getAllItems(snapshot).size()) != snapshotSize ||
                    Items::getRecent(snapshot) == nullptr) {
                    ++workerErrors;
                }
            }
            const auto items = Items::getAllItems(snapshot);
            if (static_cast<int>(items.size()) != snapshotSize) {
                ++workerErrors;
            }
            int sum = 0;
            for (const auto& item : items) {
                if (DataItem::findById(item->getId()) != item.get() ||
                    Items::getItem(item.get()) != item) {
                    ++workerErrors;
                }
                sum += item->hashCode();
                (void)Items::getSuccessor(item);
            }
            (void)sum;
            // Temporary items of the worker's own take ids from the shared table.
            SnapshotItem scratch(-1);
            if (DataItem::findById(scratch.getId()) != &scratch) {
                ++workerErrors;
            }
            if (Items::getRecent(snapshot) == nullptr) {
                ++workerErrors;
            }
            const StyleRangeLock lock(scratch.getId(), Range(0, 10));
            DataLockRegistry::addLock(lock);
            DataLockRegistry::releaseLock(lock);
            (void)ProjectRegistry::getProjects();
            ++workerPasses;
        }
    });

    auto wanderer = makeItem(nullptr, 0);
    for (int round = 0; round < 300; ++round) {
        // Projects come and go in the registry map without any other lock in between.
        for (int i = 0; i < 20; ++i) {
            auto passing = std::make_shared<Project>(nullptr, nullptr, nullptr);
            wanderer->setProject(passing);
            Items::insert(wanderer, -1, false);
            Items::bulkClear(passing);
        }

        auto a = makeItem(active, round);
        auto b = makeItem(active, -round);
        Items::insert(a, -1, true);
        Items::insert(b, 0, true);
        Items::moveBefore(a, b);
        Items::remove(b);
        if (round % 10 == 0) {
            auto other = ProjectRegistry::create();
            Items::insert(makeItem(other, round), -1, true);
            Items::clear(other);
            ProjectRegistry::remove(other);
        }
        ProjectMutator::getInstance().setDirty(active, round % 2 == 0);
        const CodingRangeLock lock(a->getId(), Range(0, 5));
        DataLockRegistry::addLock(lock);
        DataLockRegistry::releaseLocksInConflict(lock);
    }
    mainDone = true;
    worker.join();

    EXPECT_EQ(workerErrors, 0);
    EXPECT_EQ(counter.created, 600) << "only the active project's items were announced";

    Items::actions.disconnect(SnapshotItemAction::CREATED, &ActiveCounter::onCreated, &counter);
    Items::clear(snapshot);
    ProjectRegistry::remove(snapshot);
    Items::clear(active);
    Project::setActiveProject(nullptr);
    ProjectRegistry::remove(active);
}
