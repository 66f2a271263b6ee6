#pragma once

#include "security/SecretValue.h"
#include "services/account/PasswordPolicyService.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

/// Runs the live password-policy checks of the forms on one worker thread that the shut-down
/// stops and joins, so that no check outlives the program or the policy service.
///
/// Each form is a requester: a new check of a requester replaces its check still waiting (the
/// newest text wins), a check already running ends and reports normally; the form drops results
/// that are no longer its newest. Passwords wait as wiped-on-release secrets.
class PasswordPolicyWorker {
public:
    using Check = std::function<PasswordPolicyValidationResult(const wxString& password)>;
    /// Runs on the worker thread with the result and the tested password.
    using Done = std::function<void(const PasswordPolicyValidationResult& result,
                                    const SecretValue& tested)>;

    /// The process-wide worker; it checks with `PasswordPolicyService::getInstance()`.
    static PasswordPolicyWorker& getInstance();
    /// Stops and joins the process-wide worker when it was ever used.
    static void shutdownIfCreated();

    /// `check` answers each check on the worker thread.
    explicit PasswordPolicyWorker(Check check);
    /// Stops and joins.
    ~PasswordPolicyWorker();
    PasswordPolicyWorker(const PasswordPolicyWorker&) = delete;
    PasswordPolicyWorker& operator=(const PasswordPolicyWorker&) = delete;

    /// Queues a check of `password` for `requester` (any stable address) and starts the thread
    /// on first use. False after `shutdown` (nothing is checked then) or when no thread starts.
    bool submit(const void* requester, const wxString& password, Done done);
    /// Drops the waiting checks, lets a running one end, joins the thread; later submissions
    /// are refused. Idempotent; not from the worker thread.
    void shutdown();

    /// Checks waiting, not counting a running one (tests).
    std::size_t waitingCount() const;

private:
    struct Job {
        const void* requester = nullptr;
        SecretValue password;
        Done done;
    };

    void run();

    Check m_check;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};
