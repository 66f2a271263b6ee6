#include "utils/WorkPacing.h"

#include <utility>

namespace {

WorkPacing::Hooks& installedHooks()
{
    static WorkPacing::Hooks hooks;
    return hooks;
}

thread_local int openScopes = 0;

}  // namespace

void WorkPacing::pace()
{
    // A look at the clock costs more than a step: most calls only count.
    constexpr unsigned STEPS = 64;
    thread_local unsigned steps = 0;
    if (openScopes > 0 && ++steps % STEPS == 0 && installedHooks().answerWhenDue) {
        installedHooks().answerWhenDue();
    }
}

void WorkPacing::runAside(const std::function<void()>& work, std::size_t size)
{
    if (openScopes > 0 && size >= ASIDE_FROM && installedHooks().runAside) {
        installedHooks().runAside(work);
    } else {
        work();
    }
}

bool WorkPacing::isPaced()
{
    return openScopes > 0;
}

WorkPacing::Hooks WorkPacing::set(Hooks hooks)
{
    return std::exchange(installedHooks(), std::move(hooks));
}

WorkPacing::Scope::Scope()
{
    ++openScopes;
}

WorkPacing::Scope::~Scope()
{
    --openScopes;
}
