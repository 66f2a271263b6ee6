/*
 * Checks when two locks conflict and how the shared lock table adds, refuses, releases and
 * announces them. Locks are kept per document id, and an entry vanishes with its last lock. Some
 * tests use a second thread to show that a request for several locks waits until it can have them
 * all, that clearing the table lets a waiter go on, and that slots may query the table. Each test
 * on the table uses a document id of its own.
 */
#include "data/DataLockRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Takes an end position where Range takes a length: lockSpan(10, 20) is Range(10, 10), and the end
// itself is not covered.
Range lockSpan(int start, int end)
{
    return Range(start, end - start);
}

class DataLockRegistryTest : public ::testing::Test {
protected:
    // The table is static, so locks left by one test would otherwise still be held in the next.
    void TearDown() override { DataLockRegistry::bulkClear(); }
};

/// Records lock notifications as "<action> <kind> <dataId>".
struct LockRecorder {
    std::vector<std::string> seen;

    // Writes the kind as its number, so a style lock on document 13 is logged as "CREATED 32 13".
    SlotResult add(const std::string& what, const DataLockRegistryActionData& data)
    {
        seen.push_back(what + " " + std::to_string(static_cast<int>(data.lock->getKind())) + " " +
                       std::to_string(data.lock->getDataId()));
        return SlotResult::NEXT_SLOT;
    }
    SlotResult created(DataLockRegistryActionData d) { return add("CREATED", d); }
    SlotResult beforeDelete(DataLockRegistryActionData d) { return add("BEFORE_DELETE", d); }
    SlotResult deleted(DataLockRegistryActionData d) { return add("DELETED", d); }
};

}  // namespace

TEST(DataLockTest, ConflictsNeedSameDocumentKindAndIntersectingRanges)
{
    struct Case {
        const char* name;
        std::shared_ptr<DataLock> a;
        std::shared_ptr<DataLock> b;
        bool conflict;
    };
    // The spans 0 to 10 and 10 to 20 share no position, while 9 to 20 shares position 9 with the
    // first. The last case shows that locks of different owners conflict; the owner is no part of
    // the question which document or kind is meant.
    const Case cases[] = {
        {"touching", std::make_shared<CodingRangeLock>(1, lockSpan(0, 10)),
         std::make_shared<CodingRangeLock>(1, lockSpan(10, 20)), false},
        {"overlapping", std::make_shared<CodingRangeLock>(1, lockSpan(0, 10)),
         std::make_shared<CodingRangeLock>(1, lockSpan(9, 20)), true},
        {"other kind", std::make_shared<StyleRangeLock>(1, lockSpan(0, 10)),
         std::make_shared<CodingRangeLock>(1, lockSpan(0, 10)), false},
        {"other document", std::make_shared<CommentRangeLock>(1, lockSpan(0, 10)),
         std::make_shared<CommentRangeLock>(2, lockSpan(0, 10)), false},
        {"other owner", std::make_shared<CommentRangeLock>(1, lockSpan(0, 10), 7),
         std::make_shared<CommentRangeLock>(1, lockSpan(5, 6), 8), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a->conflicted(*c.b), c.conflict);
        // Asked the other way round as well, since a conflict must not depend on which lock is
        // already held.
        EXPECT_EQ(c.b->conflicted(*c.a), c.conflict);
    }
}

TEST(DataLockTest, CloneKeepsKindIdAndRange)
{
    const CommentRangeLock lock(4, lockSpan(2, 5), 9);
    const std::unique_ptr<DataLock> copy = lock.clone();
    EXPECT_EQ(copy->getKind(), DataLockType::COMMENT_RANGE_LOCK);
    EXPECT_EQ(copy->getTagSet(), 75u);
    EXPECT_TRUE(copy->matchesType(DataLockType::RANGE_LOCK));
    EXPECT_TRUE(copy->isEqual(lock));
    EXPECT_EQ(copy->getOwner(), 9u);
    // The same document and kind with an end of 6 instead of 5 already makes the locks unequal.
    EXPECT_FALSE(copy->isEqual(CommentRangeLock(4, lockSpan(2, 6))));
}

TEST_F(DataLockRegistryTest, ReleaseLockRemovesOneCopyAndTheEmptyEntry)
{
    const CodingRangeLock lock(11, lockSpan(0, 5));
    // An empty list must not leave an empty entry behind for the document.
    DataLockRegistry::addLocks({});  // nothing
    EXPECT_FALSE(DataLockRegistry::hasEntry(11));
    DataLockRegistry::addLock(lock);
    // With a timeout of 0 ms the call cannot wait for anyone; it succeeds because 5 to 9 only
    // touches the held span 0 to 5.
    ASSERT_TRUE(DataLockRegistry::tryAddLockFor(CodingRangeLock(11, lockSpan(5, 9)), 0ms));
    EXPECT_FALSE(DataLockRegistry::tryAddLockFor(lock, 10ms)) << "conflicts with the held copy";
    EXPECT_EQ(DataLockRegistry::getLockCount(11), 2);

    // Document, kind and range match a held lock but the owner differs, so nothing is released and
    // the count stays at 2.
    DataLockRegistry::releaseLock(CodingRangeLock(11, lockSpan(0, 5), 3));  // another owner's
    EXPECT_EQ(DataLockRegistry::getLockCount(11), 2);
    DataLockRegistry::releaseLock(lock);
    DataLockRegistry::releaseLock(lock);  // no longer held
    EXPECT_EQ(DataLockRegistry::getLockCount(11), 1);
    // This was the last lock of document 11, so its entry goes too.
    DataLockRegistry::releaseLock(CodingRangeLock(11, lockSpan(5, 9)));
    EXPECT_FALSE(DataLockRegistry::hasEntry(11));
}

TEST_F(DataLockRegistryTest, ReleaseLocksInConflictFreesOnlyTheCallersLocksOfThatKind)
{
    const std::uintptr_t writer = 1, other = 2;
    const CodingRangeLock first(12, lockSpan(0, 5), writer);
    const CodingRangeLock second(12, lockSpan(10, 15), writer);
    const StyleRangeLock style(12, lockSpan(0, 15), writer);
    const CodingRangeLock foreign(12, lockSpan(20, 25), other);
    DataLockRegistry::addLocks({first, second, style, foreign});
    // The wide range meets all four locks, but only "first" and "second" share both kind and owner
    // with it. The style lock and the other owner's coding lock remain, which makes 2.
    DataLockRegistry::releaseLocksInConflict(CodingRangeLock(12, lockSpan(0, 1000), writer));
    EXPECT_EQ(DataLockRegistry::getLockCount(12), 2);
    // testLock returns true when the given lock would conflict with a held one. It asks only and
    // adds nothing.
    EXPECT_TRUE(DataLockRegistry::testLock(StyleRangeLock(12, lockSpan(3, 4))));
    EXPECT_TRUE(DataLockRegistry::testLock(CodingRangeLock(12, lockSpan(22, 23))));
    EXPECT_FALSE(DataLockRegistry::testLock(CodingRangeLock(12, lockSpan(0, 20))));
}

TEST_F(DataLockRegistryTest, NotificationsComeAfterTheMutexIsFree)
{
    // Queries the table from inside a notification. The new lock is already entered at that time,
    // so testing the same lock must report a conflict.
    struct QueryingSlot {
        bool conflictSeen = false;
        SlotResult created(DataLockRegistryActionData data)
        {
            // Would deadlock if the table's mutex were still held.
            conflictSeen = DataLockRegistry::testLock(*data.lock);
            return SlotResult::NEXT_SLOT;
        }
    } slot;
    LockRecorder recorder;
    DataLockRegistry::actions.connect(DataLockRegistryAction::CREATED, &QueryingSlot::created,
                                      &slot);
    DataLockRegistry::actions.connect(DataLockRegistryAction::CREATED, &LockRecorder::created,
                                      &recorder);
    DataLockRegistry::actions.connect(DataLockRegistryAction::BEFORE_DELETE,
                                      &LockRecorder::beforeDelete, &recorder);
    DataLockRegistry::actions.connect(DataLockRegistryAction::DELETED, &LockRecorder::deleted,
                                      &recorder);

    auto done = std::async(std::launch::async, [] {
        DataLockRegistry::addLock(StyleRangeLock(13, lockSpan(0, 4)));
        DataLockRegistry::clear();
    });
    // Once the future is ready the other thread has finished both calls, so the slot and the
    // recorder can be read here without a lock.
    ASSERT_EQ(done.wait_for(5s), std::future_status::ready) << "deadlock";
    EXPECT_TRUE(slot.conflictSeen);
    // clear() announces each lock before and after its removal, so adding one lock and clearing
    // gives three entries in this order.
    EXPECT_EQ(recorder.seen,
              (std::vector<std::string>{"CREATED 32 13", "BEFORE_DELETE 32 13", "DELETED 32 13"}));
    EXPECT_FALSE(DataLockRegistry::hasEntry(13));

    DataLockRegistry::actions.disconnect(DataLockRegistryAction::CREATED, &QueryingSlot::created,
                                         &slot);
    for (auto action : {DataLockRegistryAction::CREATED, DataLockRegistryAction::BEFORE_DELETE,
                        DataLockRegistryAction::DELETED}) {
        DataLockRegistry::actions.disconnect(action, &LockRecorder::created, &recorder);
    }
}

TEST_F(DataLockRegistryTest, AddLocksWaitsForAllOfThemAcrossThreads)
{
    // Stands in the way of just one of the writer's three requests, the comment lock, since the
    // other two are of different kinds.
    DataLockRegistry::addLock(CommentRangeLock(14, lockSpan(5, 10), 1));

    // Atomic because this thread reads it while the writer may still be storing its result.
    std::atomic<bool> taken = false;
    std::thread writer([&taken] {
        const StyleRangeLock style(14, lockSpan(0, 20), 2);
        const CommentRangeLock comment(14, lockSpan(0, 20), 2);
        const CodingRangeLock coding(14, lockSpan(0, 20), 2);
        taken = DataLockRegistry::tryAddLocksFor({style, comment, coding}, 5s);
    });
    // While the writer waits it holds none of its locks.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(taken);
    // The style and coding locks were free from the start. Had the writer taken them one by one,
    // these tests would report conflicts while it still waits for the comment lock.
    EXPECT_FALSE(DataLockRegistry::testLock(StyleRangeLock(14, lockSpan(0, 20))));
    EXPECT_FALSE(DataLockRegistry::testLock(CodingRangeLock(14, lockSpan(0, 20))));

    // Removes the last obstacle, so the writer gets all three locks together and the count becomes
    // 3.
    DataLockRegistry::releaseLock(CommentRangeLock(14, lockSpan(5, 10), 1));
    writer.join();
    EXPECT_TRUE(taken);
    EXPECT_EQ(DataLockRegistry::getLockCount(14), 3);
    EXPECT_TRUE(DataLockRegistry::testLock(CodingRangeLock(14, lockSpan(19, 20))));
}

TEST_F(DataLockRegistryTest, ClearWakesWaiters)
{
    DataLockRegistry::addLock(CodingRangeLock(15, lockSpan(0, 10)));
    auto waiter = std::async(std::launch::async, [] {
        return DataLockRegistry::tryAddLockFor(CodingRangeLock(15, lockSpan(0, 10), 5), 5s);
    });
    // Gives the waiter time to block. If it starts later it finds an empty table and gets the lock
    // at once, so the result is the same.
    std::this_thread::sleep_for(20ms);
    DataLockRegistry::clear();
    ASSERT_EQ(waiter.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(waiter.get());
    // The lock counted here is the waiter's, as the first one was cleared.
    EXPECT_EQ(DataLockRegistry::getLockCount(15), 1);
}

TEST_F(DataLockRegistryTest, ScopedLockReleasesWhenItEnds)
{
    {
        ScopedDataLock held = DataLockRegistry::addScopedLock(StyleRangeLock(16, lockSpan(0, 3)));
        EXPECT_TRUE(DataLockRegistry::testLock(StyleRangeLock(16, lockSpan(1, 2))));
        // The move hands on the duty to release: the lock is still held afterwards and goes when
        // the scope ends.
        ScopedDataLock moved = std::move(held);
        EXPECT_TRUE(DataLockRegistry::hasEntry(16));
    }
    EXPECT_FALSE(DataLockRegistry::hasEntry(16));
}
