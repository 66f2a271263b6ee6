#pragma once

#include <functional>
#include <memory>
#include <utility>

/// Gives the memory that the allocator keeps free back to the system. After a large project was
/// read (the parser's tree is freed) or a save's copy of it was freed, the allocator would keep
/// those pages as its own, and the program would stay as large as at its peak.
namespace FreedMemory {

/// Returns the free pages of every heap to the system; takes a few milliseconds on a heap of
/// some hundred megabytes. Nothing while a quit leaves memory to the program's end
/// (`ProgramEnd::quitLeavesMemory`). Safe on any thread.
void giveBack();

/// Merges the small blocks this thread's heap keeps freed since its last request for a large
/// block. The C library merges them all at the next such request or release of one, and after
/// the millions of small objects of a long work that step takes a tenth of a second: called
/// where that step would otherwise fall in a pause of the window (a worker's end, which the
/// window waits for, or the next slice of a release).
void mergeFreedSmallBlocks();

/// `giveBack` on a worker thread of its own, so that the window never waits for it; on the
/// calling thread when no thread can be started.
void giveBackInBackground();

/// Runs `release`, which lets go of what it captured, on a worker thread of its own: for a
/// value of hundreds of thousands of objects, which take tens of milliseconds to free, and that
/// nothing else still uses. On the calling thread when no thread can be started.
void releaseInBackground(std::function<void()> release);

/// Frees `value` as `releaseInBackground` does.
template <class T> void destroyInBackground(T value)
{
    releaseInBackground([held = std::make_shared<T>(std::move(value))]() mutable { held.reset(); });
}

}  // namespace FreedMemory
