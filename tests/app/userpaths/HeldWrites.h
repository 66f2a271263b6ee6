#pragma once

// A save held once it has written everything but before its file takes the target's place, as
// a slow disk holds it: the quit tables ask for a quit while the worker writes.
#include "files/SafeWriteHook.h"

#include <boost/filesystem/path.hpp>

#include <condition_variable>
#include <mutex>

namespace userpaths {

/// Holds every safe write once its temporary file is complete, until released.
class HeldWrites {
public:
    HeldWrites()
    {
        setSafeWriteHook([this](const boost::filesystem::path&) {
            std::unique_lock<std::mutex> lock(m_mutex);
            ++m_arrived;
            m_changed.wait(lock, [this] { return m_released; });
        });
    }
    ~HeldWrites()
    {
        release();
        setSafeWriteHook({});
    }
    HeldWrites(const HeldWrites&) = delete;
    HeldWrites& operator=(const HeldWrites&) = delete;

    bool arrived()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_arrived > 0;
    }
    void release()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_arrived = 0;
    bool m_released = false;
};

}  // namespace userpaths
