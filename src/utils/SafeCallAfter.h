#pragma once

#include "utils/MainThread.h"

#include <wx/weakref.h>

#include <memory>
#include <utility>

/// Lets workers address an object that the main thread destroys at will (a window): the object
/// owns the guard, and work queued for it through `SafeCallAfter(guard.target(*this), ...)`
/// is skipped once the guard is gone. Made, used and destroyed on the main thread; the targets
/// it hands out may be copied to and dropped on any thread.
///
/// Work does not run while the object is being destroyed (both happen on the main thread), so
/// the guard may be any member; an object that runs an event loop in its destructor calls
/// `release()` first.
class SafeCallGuard {
public:
    SafeCallGuard() = default;
    SafeCallGuard(const SafeCallGuard&) = delete;
    SafeCallGuard& operator=(const SafeCallGuard&) = delete;

    /// A weak pointer to `owner` that expires with this guard (or its `release`).
    template <typename T> std::weak_ptr<T> target(T& owner) const
    {
        return std::shared_ptr<T>(m_alive, &owner);
    }

    /// Expires every target handed out; later targets expire at once.
    void release() { m_alive.reset(); }

private:
    std::shared_ptr<const int> m_alive = std::make_shared<const int>(0);
};

/// Runs `callable(target)` later on the main thread, in event order, unless the target is gone
/// by then. `callable` takes a `T&`. The work goes through the application's queue
/// (`MainThread::post`): it is dropped when there is no application object or its main loop is
/// not running (start-up, shut-down). `callable` must be copyable; its queued copy is destroyed
/// on the main thread. An exception thrown by the callable is logged (raw log line with the
/// thread's name) and does not disturb the main loop.
///
/// Two forms, by who calls:
/// - From a worker: `target` is a `std::weak_ptr<T>`, copied from the caller and resolved only on
///   the main thread. A target that is gone by then gets nothing. For an object that shared
///   pointers own, pass a weak pointer to it; a window or another object that the main thread
///   destroys at will owns a `SafeCallGuard` and hands its workers `guard.target(*this)`.
/// - On the main thread: `target` is a `wxWeakRef<T>` to a window or another event handler.
///   A weak reference of the GUI library registers itself with its object, which is not safe
///   off the main thread: called on any other thread this form does nothing but log the misuse.
template <typename T, typename Callable>
void SafeCallAfter(std::weak_ptr<T> target, Callable&& callable)
{
    MainThread::post(
        [weak = std::move(target), function = std::forward<Callable>(callable)]() mutable {
            if (const std::shared_ptr<T> current = weak.lock()) {
                function(*current);
            }
        });
}

/// The main-thread form (see above).
template <typename T, typename Callable>
void SafeCallAfter(const wxWeakRef<T>& target, Callable&& callable)
{
    if (!MainThread::expect("SafeCallAfter with a wxWeakRef")) {
        return;
    }
    T* handler = target.get();
    if (handler == nullptr) {
        return;
    }
    MainThread::post(
        [weak = wxWeakRef<T>(handler), function = std::forward<Callable>(callable)]() mutable {
            if (T* current = weak.get()) {
                function(*current);
            }
        });
}
