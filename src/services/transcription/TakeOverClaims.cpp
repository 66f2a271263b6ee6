/*
 * Keeps claimed jobs in a set keyed by pointer identity, which also keeps each job alive until its
 * release.
 */
#include "services/transcription/TakeOverClaims.h"

#include "data/Q7XJob.h"

bool TakeOverClaims::claim(const std::shared_ptr<Q7XJob>& job)
{
    if (!job || m_claimed.contains(job)) {
        return false;
    }
    m_claimed.insert(job);
    return true;
}

void TakeOverClaims::release(const std::shared_ptr<Q7XJob>& job)
{
    m_claimed.erase(job);
}
