#pragma once

#include <functional>

/// The main thread: the one that runs the application's event loop. Only it touches windows,
/// changes registries and creates or removes projects (see `SafeThread`).
namespace MainThread {

/// Whether the calling thread is the main thread. Before the GUI library is initialised every
/// thread counts as the main thread (no worker can exist yet).
bool isCurrent();

/// `isCurrent()`, and when it is false logs (raw log line with the thread's name) that `what`
/// was called off the main thread: for functions that refuse such calls.
bool expect(const char* what);

/// Queues `work` to run on the main thread after the events queued before it, through the
/// application's `CallAfter`, which may be called from any thread. Returns false and drops the
/// work (destroying it on the calling thread) when there is no application object or its main
/// loop is not running (start-up, shut-down). Otherwise the work is destroyed on the main thread,
/// after it ran or with the application. An exception thrown by the work is logged (raw log line
/// with the thread's name) and does not disturb the main loop.
///
/// The application must outlive every thread that calls this: it joins or stops its workers
/// before it goes.
bool post(std::function<void()> work);

}  // namespace MainThread
