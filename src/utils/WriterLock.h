#pragma once

#include <string>

/// The lock by which a temporary file of a safe write shows that its writer is still at work.
/// A writer takes an exclusive advisory lock (`flock`) on the file it has just created and keeps
/// it until the file is renamed over its target or removed; the system drops the lock when the
/// process ends, however it ends. A temporary file that nobody holds locked was therefore left
/// by a writer that is gone, and may be removed without harm to a write in progress, in this or
/// any other process.
///
/// Safe from any thread; the functions block only for as long as a cleaner holds a file (one
/// removal).
namespace WriterLock {

/// Takes the writer's lock on the temporary file just created at `path` as `fd`. False when the
/// file was removed before the lock was taken (a cleaner saw it unlocked): the caller closes
/// `fd` and creates the file anew.
bool lockCreated(int fd, const std::string& path);

/// Removes the regular file at `path` when no writer holds its lock; whether it was removed.
/// A symbolic link, a missing file or a file in use stays.
bool removeIfAbandoned(const std::string& path);

}  // namespace WriterLock
