/*
 * Keeps the held data locks in one table, keyed by document id and guarded by one mutex. The
 * adding calls all lead to `takeAll`, which sleeps on the condition variable until nothing held
 * conflicts and then stores copies; the releasing calls remove entries and wake the sleepers.
 * Notices are gathered while the mutex is held and sent once it is let go, so a slot can call back
 * into the registry. `ScopedDataLock` ties one release to the end of an object.
 */
#include "data/DataLockRegistry.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

using LockPtr = std::shared_ptr<DataLock>;
using Notice = std::pair<DataLockRegistryAction, LockPtr>;

// A document has an entry only while it has a lock: `takeLocked` creates the entry together with
// its first lock, and `releaseLocked` erases it with the last one. `hasEntry` rests on this.
struct Table {
    std::mutex mutex;
    std::condition_variable released;
    std::unordered_map<int, std::vector<LockPtr>> locks;

    Table() { locks.max_load_factor(1.0f); }
};

Table& table()
{
    // Deliberately not deleted, so static objects that release locks in their destructors at
    // program end still find the table and its mutex alive.
    static Table* instance = new Table;
    return *instance;
}

// Goes through the virtual `clone`, so a range lock stays a range lock, and the table does not
// depend on the lifetime of the caller's object.
LockPtr copyOf(const DataLock& lock)
{
    return LockPtr(lock.clone());
}

/// Without the mutex; the caller holds it.
bool conflictsLocked(const Table& t, const DataLock& lock)
{
    const auto found = t.locks.find(lock.getDataId());
    if (found == t.locks.end()) {
        return false;
    }
    return std::any_of(found->second.begin(), found->second.end(),
                       [&lock](const LockPtr& held) { return held->conflicted(lock); });
}

bool anyConflictsLocked(const Table& t, const DataLockRegistry::LockRefs& locks)
{
    // Each lock is compared with the table only, not with the others of the list.
    return std::any_of(locks.begin(), locks.end(),
                       [&t](const DataLock& lock) { return conflictsLocked(t, lock); });
}

void takeLocked(Table& t, const DataLock& lock, std::vector<Notice>& notices)
{
    t.locks[lock.getDataId()].push_back(copyOf(lock));
    // The notice gets a copy of its own, so that listeners do not share the object kept in the
    // table.
    notices.emplace_back(DataLockRegistryAction::CREATED, copyOf(lock));
}

/// Releases the held locks of `lock`'s document and owner that `matches` accepts (only the first
/// one when `firstOnly`).
template <class Matches>
void releaseLocked(Table& t, const DataLock& lock, bool firstOnly, Matches matches,
                   std::vector<Notice>& notices)
{
    const auto found = t.locks.find(lock.getDataId());
    if (found == t.locks.end()) {
        return;
    }
    std::vector<LockPtr>& held = found->second;
    for (auto it = held.begin(); it != held.end();) {
        if ((*it)->getOwner() == lock.getOwner() && matches(**it)) {
            notices.emplace_back(DataLockRegistryAction::BEFORE_DELETE, copyOf(**it));
            notices.emplace_back(DataLockRegistryAction::DELETED, copyOf(lock));
            it = held.erase(it);
            if (firstOnly) {
                break;
            }
        } else {
            ++it;
        }
    }
    // Erased only after the loop, since `held` refers to the vector inside this entry.
    if (held.empty()) {
        t.locks.erase(found);
    }
}

void send(std::vector<Notice>& notices)
{
    // Moves each lock out of its notice, so the vector can be sent only once.
    for (auto& [action, lock] : notices) {
        DataLockRegistry::actions.notify(action, DataLockRegistryActionData{std::move(lock)});
    }
}

/// Waits (without limit when `timeout` is empty) until none of `locks` conflicts, then takes
/// them all. Returns false when the time ran out.
bool takeAll(const DataLockRegistry::LockRefs& locks,
             std::optional<std::chrono::milliseconds> timeout)
{
    if (locks.empty()) {
        return true;
    }
    std::vector<Notice> notices;
    {
        Table& t = table();
        std::unique_lock lock(t.mutex);
        // Evaluated with the mutex held, at first and after each wake-up. The mutex is then kept
        // until the locks are stored, so no other thread can take a conflicting lock between the
        // test and the taking.
        const auto free = [&t, &locks] { return !anyConflictsLocked(t, locks); };
        if (timeout) {
            // Gives the predicate's last value, so a lock that becomes free right at the deadline
            // is still taken; a timeout of zero amounts to a single try.
            if (!t.released.wait_for(lock, *timeout, free)) {
                return false;
            }
        } else {
            t.released.wait(lock, free);
        }
        for (const DataLock& each : locks) {
            takeLocked(t, each, notices);
        }
    }
    send(notices);
    return true;
}

}  // namespace

ScopedDataLock::ScopedDataLock(ScopedDataLock&& other) noexcept
    : m_lock(std::move(other.m_lock)), m_released(other.m_released)
{
    // Leaves the source with nothing to release, so its destructor does not give up the lock that
    // moved.
    other.m_released = true;
}

ScopedDataLock& ScopedDataLock::operator=(ScopedDataLock&& other) noexcept
{
    if (this != &other) {
        // The lock held so far is given up before the new one is taken over, which may send
        // notifications in the middle of an assignment.
        release();
        m_lock = std::move(other.m_lock);
        m_released = other.m_released;
        other.m_released = true;
    }
    return *this;
}

ScopedDataLock::~ScopedDataLock()
{
    release();
}

void ScopedDataLock::release()
{
    if (!m_released && m_lock) {
        // Set before the call, because the release notifies listeners: one that calls `release` on
        // this holder again finds it already done.
        m_released = true;
        DataLockRegistry::releaseLock(*m_lock);
    }
}

void DataLockRegistry::addLock(const DataLock& lock)
{
    takeAll({std::cref(lock)}, std::nullopt);
}

bool DataLockRegistry::tryAddLockFor(const DataLock& lock, std::chrono::milliseconds timeout)
{
    return takeAll({std::cref(lock)}, timeout);
}

void DataLockRegistry::addLocks(const LockRefs& locks)
{
    takeAll(locks, std::nullopt);
}

bool DataLockRegistry::tryAddLocksFor(const LockRefs& locks, std::chrono::milliseconds timeout)
{
    return takeAll(locks, timeout);
}

ScopedDataLock DataLockRegistry::addScopedLock(const DataLock& lock)
{
    LockPtr own = copyOf(lock);
    addLock(*own);
    return ScopedDataLock(std::move(own));
}

bool DataLockRegistry::testLock(const DataLock& lock)
{
    Table& t = table();
    std::lock_guard guard(t.mutex);
    return conflictsLocked(t, lock);
}

bool DataLockRegistry::hasConflict(const DataLock& lock)
{
    return testLock(lock);
}

bool DataLockRegistry::hasConflict(const LockRefs& locks)
{
    Table& t = table();
    std::lock_guard guard(t.mutex);
    return anyConflictsLocked(t, locks);
}

void DataLockRegistry::releaseLock(const DataLock& lock)
{
    std::vector<Notice> notices;
    {
        Table& t = table();
        std::lock_guard guard(t.mutex);
        releaseLocked(
            t, lock, true, [&lock](const DataLock& held) { return held.isEqual(lock); }, notices);
        // `notices` is filled exactly when a lock was removed, so waiters are not woken for a
        // release that matched nothing.
        if (!notices.empty()) {
            t.released.notify_all();
        }
    }
    send(notices);
}

void DataLockRegistry::releaseLocksInConflict(const DataLock& lock)
{
    std::vector<Notice> notices;
    {
        Table& t = table();
        std::lock_guard guard(t.mutex);
        releaseLocked(
            t, lock, false, [&lock](const DataLock& held) { return held.conflicted(lock); },
            notices);
        if (!notices.empty()) {
            t.released.notify_all();
        }
    }
    send(notices);
}

void DataLockRegistry::clear()
{
    std::vector<Notice> notices;
    {
        Table& t = table();
        std::lock_guard guard(t.mutex);
        for (auto& [dataId, held] : t.locks) {
            for (const LockPtr& lock : held) {
                // No copies are needed here: the table drops its own pointers below, and the
                // notices keep the locks alive until they are sent.
                notices.emplace_back(DataLockRegistryAction::BEFORE_DELETE, lock);
                notices.emplace_back(DataLockRegistryAction::DELETED, lock);
            }
        }
        t.locks.clear();
        t.released.notify_all();
    }
    send(notices);
}

void DataLockRegistry::bulkClear()
{
    Table& t = table();
    std::lock_guard guard(t.mutex);
    t.locks.clear();
    t.released.notify_all();
}

int DataLockRegistry::getLockCount(int dataId)
{
    Table& t = table();
    std::lock_guard guard(t.mutex);
    const auto found = t.locks.find(dataId);
    return found == t.locks.end() ? 0 : static_cast<int>(found->second.size());
}

bool DataLockRegistry::hasEntry(int dataId)
{
    Table& t = table();
    std::lock_guard guard(t.mutex);
    return t.locks.count(dataId) != 0;
}
