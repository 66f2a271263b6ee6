#pragma once

#include "ExceptionLogging.h"
#include "ThreadName.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

/// Starts named worker threads that never let an exception escape.
///
/// The threading rule of the program: the main thread runs the event loop and owns the windows
/// and the data model. Only the main thread changes registries and creates or removes projects,
/// so every registry observer runs on the main thread. A worker reads a snapshot that the main
/// thread made for it and leaves alone, and reports back through `SafeCallAfter` (or
/// `MainThread::post`); when done with the snapshot it hands its removal back to the main thread
/// (`ProjectRegistry::removeOnMainThread`) instead of removing it itself, so that no observer
/// hears of the removal on the worker.
class SafeThread {
public:
    /// Starts a thread that names itself `name` (in `gThreadName`, and cut to the system's limit
    /// in the operating system) and invokes `callable` with `args` as std::invoke does (a member
    /// function pointer with an object pointer is allowed). The callable and the arguments are
    /// decay-copied or moved into the thread. An exception escaping the callable is written to
    /// the log file with the thread's name and a stack trace; the thread then ends normally and
    /// the starter learns nothing of it.
    ///
    /// Returns the running thread, which the caller joins, keeps or detaches. Throws
    /// std::system_error when the thread cannot be started. A worker hands results to windows
    /// only through `SafeCallAfter` (its worker form) or `MainThread::post`.
    template <typename Callable, typename... Args>
    static std::thread create(std::string name, Callable&& callable, Args&&... args)
    {
        auto sharedName = std::make_shared<const std::string>(std::move(name));
        return std::thread([sharedName, function = std::forward<Callable>(callable),
                            ... arguments = std::forward<Args>(args)]() mutable {
            setCurrentThreadName(*sharedName);
            setOsThreadName(*sharedName);
            try {
                std::invoke(std::move(function), std::move(arguments)...);
            } catch (...) {
                ExceptionLogging::logThreadException(*sharedName);
            }
        });
    }
};
