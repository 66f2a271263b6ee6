#pragma once

#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

/// The bound of time and memory one replayed input must keep, as the fuzz programs hold their
/// inputs to it: an input that takes longer ends the program with its name (a hang would never
/// end the suite otherwise), and the growth of the process's peak memory while it ran is
/// reported by `peakGrowthBytes` for the test to check.
///
/// The limits are far above what a reader needs for the committed inputs, even sanitized and
/// on a loaded machine: reaching them means a hang or a blow-up, never a slow run.
class InputBound {
public:
    static constexpr std::chrono::seconds TIME_LIMIT{60};
    static constexpr long long MEMORY_LIMIT_BYTES = 2LL << 30;

    explicit InputBound(std::string name)
        : m_name(std::move(name)), m_peakBefore(peakBytes()), m_watchdog([this] { watch(); })
    {
    }
    ~InputBound()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_finished.notify_all();
        m_watchdog.join();
    }
    InputBound(const InputBound&) = delete;
    InputBound& operator=(const InputBound&) = delete;

    /// How much the peak memory of the process grew since the input began.
    long long peakGrowthBytes() const { return peakBytes() - m_peakBefore; }

private:
    static long long peakBytes()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return static_cast<long long>(usage.ru_maxrss) * 1024;
    }

    void watch()
    {
        std::unique_lock lock(m_mutex);
        if (!m_finished.wait_for(lock, TIME_LIMIT, [this] { return m_done; })) {
            std::fprintf(stderr, "the input %s took longer than %lld s\n", m_name.c_str(),
                         static_cast<long long>(TIME_LIMIT.count()));
            std::abort();
        }
    }

    std::string m_name;
    long long m_peakBefore;
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    std::thread m_watchdog;
};
