/*
 * Answers whether memory may be left unfreed by combining a permission flag with either the begun
 * end or a quit under way.
 */
#include "utils/ProgramEnd.h"

#include "utils/QuitState.h"

#include <atomic>

namespace {

// Atomic because quitLeavesMemory may read it from any thread; `begun` is a plain bool for the
// main thread.
std::atomic<bool>& allowed()
{
    static std::atomic<bool> value{false};
    return value;
}

bool& begun()
{
    static bool value = false;
    return value;
}

}  // namespace

bool ProgramEnd::allowLeavingMemory(bool allow)
{
    return allowed().exchange(allow);
}

void ProgramEnd::begin()
{
    begun() = true;
}

bool ProgramEnd::leavesMemory()
{
    return allowed() && begun();
}

bool ProgramEnd::quitLeavesMemory()
{
    return allowed() && QuitState::isUnderWay();
}
