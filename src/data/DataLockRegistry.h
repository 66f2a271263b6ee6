#pragma once

#include "data/DataLock.h"
#include "utils/Enum.h"
#include "utils/RegistryActionObserveable.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

Q7_ENUM(DataLockRegistryAction, CREATED, MODIFIED, BEFORE_DELETE, DELETED, MOVED)

/// The record of a lock notification: a copy of the lock concerned.
struct DataLockRegistryActionData {
    std::shared_ptr<DataLock> lock;
};

/// Holds a lock taken by `DataLockRegistry::addScopedLock` and releases it when it ends (or
/// earlier through `release`). Move-only.
class ScopedDataLock {
public:
    explicit ScopedDataLock(std::shared_ptr<DataLock> lock) : m_lock(std::move(lock)) {}
    ScopedDataLock(ScopedDataLock&& other) noexcept;
    ScopedDataLock& operator=(ScopedDataLock&& other) noexcept;
    ScopedDataLock(const ScopedDataLock&) = delete;
    ScopedDataLock& operator=(const ScopedDataLock&) = delete;
    ~ScopedDataLock();

    const std::shared_ptr<DataLock>& getLock() const { return m_lock; }
    /// Releases the lock once; later calls do nothing.
    void release();

private:
    std::shared_ptr<DataLock> m_lock;
    bool m_released = false;
};

/// The process-wide table of held data locks, per document. A writer takes locks (waiting while
/// a conflicting lock is held), an editor tests whether an edit's lock would conflict, and the
/// writer releases its locks when done.
///
/// Threads: every operation may be called from any thread; each holds the table's mutex while it
/// reads or changes the table, and waiting happens on a condition variable with that mutex. The
/// notifications (`actions`) are sent after the mutex was released, on the calling thread, so a
/// slot may query or change the table; the notifications of one call come in order, those of
/// calls on different threads may interleave. Waiters are woken by every release and clear.
class DataLockRegistry {
public:
    using LockRefs = std::vector<std::reference_wrapper<const DataLock>>;

    DataLockRegistry() = delete;

    /// Lock notifications: `CREATED` per lock taken, `BEFORE_DELETE` and `DELETED` per lock
    /// released.
    static inline RegistryActionObserveable<DataLockRegistryAction, DataLockRegistryActionData>
        actions{5};

    /// Waits until `lock` conflicts with no held lock, then holds a copy of it. Never returns
    /// while a conflicting lock is held: a caller must not wait for a lock that conflicts with
    /// one it holds itself.
    static void addLock(const DataLock& lock);
    /// As `addLock`, but gives up after `timeout` and returns false (nothing taken).
    static bool tryAddLockFor(const DataLock& lock, std::chrono::milliseconds timeout);
    /// Waits until none of `locks` conflicts with a held lock, then holds a copy of each, in
    /// order: all or, while waiting, none. An empty list does nothing.
    static void addLocks(const LockRefs& locks);
    /// As `addLocks`, but gives up after `timeout` and returns false (nothing taken).
    static bool tryAddLocksFor(const LockRefs& locks, std::chrono::milliseconds timeout);
    /// Takes a copy of `lock` with `addLock` and returns a holder that releases it.
    static ScopedDataLock addScopedLock(const DataLock& lock);

    /// Whether `lock` conflicts with a held lock. Never waits.
    static bool testLock(const DataLock& lock);
    /// Whether `lock` conflicts with a held lock (the same as `testLock`).
    static bool hasConflict(const DataLock& lock);
    /// Whether any of `locks` conflicts with a held lock.
    static bool hasConflict(const LockRefs& locks);

    /// Releases the first held lock that equals `lock` and has the same owner; a lock that is not
    /// held changes nothing.
    static void releaseLock(const DataLock& lock);
    /// Releases every held lock of `lock`'s owner that conflicts with `lock`; the locks of other
    /// owners stay.
    static void releaseLocksInConflict(const DataLock& lock);
    /// Releases every lock, with notifications, and wakes all waiters.
    static void clear();
    /// Releases every lock without notifications and wakes all waiters.
    static void bulkClear();

    /// The number of locks held on the document.
    static int getLockCount(int dataId);
    /// Whether the table has an entry for the document (none once its last lock is released).
    static bool hasEntry(int dataId);
};
