#pragma once

#include <exception>
#include <functional>
#include <thread>

/// Runs `work` on one plain worker thread and waits for it, so the calling (main) thread handles
/// no events meanwhile; what `work` throws is thrown again here.
inline void runOnWorker(const std::function<void()>& work)
{
    std::exception_ptr failure;
    std::thread worker([&work, &failure] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    worker.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
}
