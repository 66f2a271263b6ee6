#pragma once

#include <memory>
#include <set>

class Q7XJob;

/// Which jobs a press of a take-over button ("Take over", "Take over again", "Add all") may
/// still take over: a job is refused while a take-over of it runs, so that a press that
/// reached the panel late never starts a second take-over of the same transcript beside the
/// first. A job taken over already may be taken over again by its own button ("Take over
/// again" adds the text once more); "Add all" leaves out the jobs whose text stands in the
/// project. Main thread only.
class TakeOverClaims {
public:
    /// Claims `job` for a take-over that now begins; false, claiming nothing, for a null job or
    /// one claimed already.
    bool claim(const std::shared_ptr<Q7XJob>& job);
    /// The take-over of `job` ended, taken or not.
    void release(const std::shared_ptr<Q7XJob>& job);

private:
    std::set<std::shared_ptr<Q7XJob>> m_claimed;
};
