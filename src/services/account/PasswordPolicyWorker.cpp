#include "services/account/PasswordPolicyWorker.h"

#include "utils/SafeThread.h"

#include <algorithm>
#include <atomic>
#include <system_error>

namespace {

std::atomic<PasswordPolicyWorker*> s_instance{nullptr};

}  // namespace

PasswordPolicyWorker& PasswordPolicyWorker::getInstance()
{
    // The service is created first, so that it is destroyed after the worker that uses it.
    PasswordPolicyService& service = PasswordPolicyService::getInstance();
    static PasswordPolicyWorker instance(
        [&service](const wxString& password) { return service.validatePassword(password); });
    s_instance.store(&instance);
    return instance;
}

void PasswordPolicyWorker::shutdownIfCreated()
{
    if (PasswordPolicyWorker* instance = s_instance.load()) {
        instance->shutdown();
    }
}

PasswordPolicyWorker::PasswordPolicyWorker(Check check) : m_check(std::move(check))
{
}

PasswordPolicyWorker::~PasswordPolicyWorker()
{
    shutdown();
    if (s_instance.load() == this) {
        s_instance.store(nullptr);
    }
}

bool PasswordPolicyWorker::submit(const void* requester, const wxString& password, Done done)
{
    const std::lock_guard lock(m_mutex);
    if (m_stopping) {
        return false;
    }
    if (!m_thread.joinable()) {
        try {
            m_thread = SafeThread::create("PasswordPolicyWorker", &PasswordPolicyWorker::run, this);
        } catch (const std::system_error&) {
            return false;
        }
    }
    std::erase_if(m_jobs, [requester](const Job& job) { return job.requester == requester; });
    m_jobs.push_back(Job{requester, SecretValue(password), std::move(done)});
    m_wake.notify_one();
    return true;
}

void PasswordPolicyWorker::shutdown()
{
    std::thread thread;
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
        thread = std::move(m_thread);
    }
    m_wake.notify_all();
    if (thread.joinable()) {
        thread.join();
    }
}

std::size_t PasswordPolicyWorker::waitingCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_jobs.size();
}

void PasswordPolicyWorker::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping) {
                return;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        wxString text = job.password.GetAsString();
        PasswordPolicyValidationResult result;
        try {
            result = m_check(text);
        } catch (...) {
            // An unanswered result: the form's policy then holds nothing back.
            result = PasswordPolicyValidationResult();
        }
        SecretValue::WipeString(text);
        if (job.done) {
            job.done(result, job.password);
        }
    }
}
