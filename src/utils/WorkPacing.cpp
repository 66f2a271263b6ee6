#include "utils/WorkPacing.h"

#include "utils/LongWork.h"

#include <utility>

namespace {

WorkPacing::Hooks& pacingHooks()
{
    static WorkPacing::Hooks hooks;
    return hooks;
}

thread_local int openPacingScopes = 0;

}  // namespace

void WorkPacing::pace()
{
    // A look at the clock costs more than a step: most calls only count.
    constexpr unsigned STEPS = 64;
    thread_local unsigned steps = 0;
    // A take-back is never ended half-way by the pacing's answer.
    if (openPacingScopes > 0 && ++steps % STEPS == 0 && pacingHooks().answerWhenDue &&
        !LongWork::isTakingBack()) {
        pacingHooks().answerWhenDue();
    }
}

void WorkPacing::runAside(const std::function<void()>& work, std::size_t size)
{
    if (openPacingScopes > 0 && size >= ASIDE_FROM && pacingHooks().runAside &&
        !LongWork::isTakingBack()) {
        pacingHooks().runAside(work);
    } else {
        work();
    }
}

bool WorkPacing::isPaced()
{
    return openPacingScopes > 0;
}

WorkPacing::Hooks WorkPacing::set(Hooks hooks)
{
    return std::exchange(pacingHooks(), std::move(hooks));
}

WorkPacing::Scope::Scope()
{
    ++openPacingScopes;
}

WorkPacing::Scope::~Scope()
{
    --openPacingScopes;
}
