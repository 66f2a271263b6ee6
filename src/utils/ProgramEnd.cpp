#include "utils/ProgramEnd.h"

namespace {

bool& allowed()
{
    static bool value = false;
    return value;
}

bool& begun()
{
    static bool value = false;
    return value;
}

}  // namespace

void ProgramEnd::allowLeavingMemory()
{
    allowed() = true;
}

void ProgramEnd::begin()
{
    begun() = true;
}

bool ProgramEnd::leavesMemory()
{
    return allowed() && begun();
}
