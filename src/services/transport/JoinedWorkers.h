#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

/// N worker slots, each running at most one thread at a time; the threads are joined by
/// `stopAndJoin` (and the destructor).
template <std::size_t N> class JoinedWorkers {
public:
    JoinedWorkers() = default;
    JoinedWorkers(const JoinedWorkers&) = delete;
    JoinedWorkers& operator=(const JoinedWorkers&) = delete;
    ~JoinedWorkers() { stopAndJoin(); }

    /// Runs `task` on a new thread in slot `index`; false when the slot is busy or the workers
    /// are stopped. Throws `std::out_of_range` for an index of N or more.
    template <class Task> bool start(std::size_t index, Task task)
    {
        const std::lock_guard lock(m_startMutex);
        if (index >= N) {
            throw std::out_of_range("JoinedWorkers: no slot " + std::to_string(index));
        }
        Slot& slot = m_slots[index];
        if (m_stopped || slot.busy.load()) {
            return false;
        }
        if (slot.thread.joinable()) {
            slot.thread.join();  // finished; it may still be leaving
        }
        slot.busy.store(true);
        try {
            slot.thread = std::thread([&slot, task = std::move(task)]() mutable {
                try {
                    task();
                } catch (...) {
                    // the task reports its own failures; a thread must not end the program
                }
                slot.busy.store(false);
            });
        } catch (...) {
            slot.busy.store(false);
            throw;
        }
        return true;
    }

    void stopAndJoin()
    {
        const std::lock_guard stopLock(m_stopMutex);
        std::array<std::thread, N> threads;
        {
            const std::lock_guard lock(m_startMutex);
            m_stopped = true;
            for (std::size_t index = 0; index < N; ++index) {
                threads[index] = std::move(m_slots[index].thread);
            }
        }
        for (std::thread& thread : threads) {
            if (thread.joinable()) {
                thread.join();
            }
        }
    }

    bool isBusy(std::size_t index) const { return m_slots.at(index).busy.load(); }

private:
    struct Slot {
        std::thread thread;
        std::atomic<bool> busy{false};
    };

    std::array<Slot, N> m_slots;
    std::mutex m_startMutex;
    std::mutex m_stopMutex;
    bool m_stopped = false;
};
