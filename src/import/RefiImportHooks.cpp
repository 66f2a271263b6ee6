/*
 * Keeps the one registered set of hooks in a function-local static that starts with the defaults;
 * set() swaps in its argument, or new defaults for null, so get() has an object to dereference.
 */
#include "import/RefiImportHooks.h"

#include <utility>

namespace {

std::unique_ptr<RefiImportHooks>& registeredRefiHooks()
{
    static std::unique_ptr<RefiImportHooks> hooks = std::make_unique<RefiImportHooks>();
    return hooks;
}

}  // namespace

RefiImportHooks::~RefiImportHooks() = default;

bool RefiImportHooks::allowAbsolutePaths(const std::vector<std::wstring>&)
{
    return false;
}

RefiImportHooks& RefiImportHooks::get()
{
    return *registeredRefiHooks();
}

std::unique_ptr<RefiImportHooks> RefiImportHooks::set(std::unique_ptr<RefiImportHooks> hooks)
{
    return std::exchange(registeredRefiHooks(),
                         hooks ? std::move(hooks) : std::make_unique<RefiImportHooks>());
}
