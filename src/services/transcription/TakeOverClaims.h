#pragma once

#include <memory>
#include <set>

class Q7XJob;

/// Which jobs a press of a take-over button ("Take over", "Take over again", "Add all") may
/// still take over. A job is refused while a take-over of it runs, and while the text its last
/// take-over made stands in the project: a press that reached the panel late, or a second press
/// of the user, never makes a second text of the same transcript, whatever the time between the
/// presses. The job is free again once that take-over was stopped or undone, or its text was
/// deleted. Main thread only.
class TakeOverClaims {
public:
    /// Claims `job` for a take-over that now begins; false, claiming nothing, for a null job, one
    /// claimed already or one whose text stands in the project.
    bool claim(const std::shared_ptr<Q7XJob>& job);
    /// The take-over of `job` ended, taken or not.
    void release(const std::shared_ptr<Q7XJob>& job);

private:
    std::set<std::shared_ptr<Q7XJob>> m_claimed;
};
