#pragma once

#include "ExceptionLogging.h"

#include <wx/app.h>
#include <wx/weakref.h>

#include <utility>

/// Runs `callable(target)` later on the main thread, in event order, unless the target is gone
/// by then. `T` is a window or another event handler; `callable` takes a `T&`.
///
/// May be called from any thread. The work is dropped when there is no application object or
/// its main loop is not running (start-up, shut-down), and when the target has been destroyed,
/// whether before the call or before the queued work runs. An exception thrown by the callable
/// is logged (raw log line with the thread's name) and does not disturb the main loop.
template <typename T, typename Callable>
void SafeCallAfter(const wxWeakRef<T>& target, Callable&& callable)
{
    if (wxAppConsole::GetInstance() == nullptr || !wxAppConsole::IsMainLoopRunning()) {
        return;
    }
    T* handler = target.get();
    if (handler == nullptr) {
        return;
    }
    handler->CallAfter(
        [weak = wxWeakRef<T>(handler), function = std::forward<Callable>(callable)]() mutable {
            T* current = weak.get();
            if (current == nullptr) {
                return;
            }
            try {
                function(*current);
            } catch (...) {
                ExceptionLogging::logDeferredCallException();
            }
        });
}
