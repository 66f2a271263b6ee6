/*
 * Turns enum values into bits of a 64-bit mask and tests a project's kind, then its state, against
 * the filters that are switched on.
 */
#include "data/Subscription.h"

#include "data/Project.h"

namespace {

bool hasBit(std::uint64_t mask, int bit)
{
    // The range test comes first because shifting by a negative count or by 64 is undefined.
    return bit >= 0 && bit < 64 && (mask & (std::uint64_t{1} << bit)) != 0;
}

}  // namespace

Subscription Subscription::forActive(bool activeOnly)
{
    Subscription subscription;
    subscription.byState = activeOnly;
    subscription.stateMask =
        activeOnly ? std::uint64_t{1} << static_cast<int>(ProjectState::ACTIVE_READY) : 0;
    return subscription;
}

bool Subscription::lets(const Project* project) const
{
    if (project == nullptr) {
        return false;
    }
    if (byType && !hasBit(typeMask, static_cast<int>(project->getProjectType()))) {
        return false;
    }
    return !byState || hasBit(stateMask, static_cast<int>(project->getProjectState()));
}
