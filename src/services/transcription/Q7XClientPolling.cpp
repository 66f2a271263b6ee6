// The periodic poll of the jobs' states at the service.
#include "data/Q7XJob.h"
#include "services/transcription/Q7XClient.h"
#include "services/transcription/Q7XJobList.h"
#include "services/transport/Q7ErrorUtil.h"
#include "services/transport/Q7RestClient.h"
#include "utils/Converter.h"
#include "utils/SafeThread.h"

#include <Poco/Net/NetException.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

std::list<std::shared_ptr<Q7XJob>> Q7XClient::getJobs()
{
    std::lock_guard lock(m_jobsMutex);
    return std::list<std::shared_ptr<Q7XJob>>(m_jobs.begin(), m_jobs.end());
}

void Q7XClient::updateJobs()
{
    if (m_stopping || !m_loggedIn || m_unauthorized) {
        return;
    }
    std::shared_ptr<Q7RestClient> client = doLogin(true, REQUEST_CONTEXT_POLLING);
    if (!client) {
        return;
    }
    registerWorkerThread(SafeThread::create("Q7XClient::updateJobs", [this, client] {
        try {
            updateJobs(getJobs(), client);
        } catch (const Poco::Net::HTTPException&) {
            handleError(Q7XEvent::Q7REC_ERROR,
                        Q7RestError(client->getResponseStatusCode(), client->getResponseString()),
                        RestRequestContext{REQUEST_CONTEXT_POLLING, nullptr});
        } catch (...) {
            // The next tick polls again.
        }
    }));
}

void Q7XClient::updateJobs(const std::list<std::shared_ptr<Q7XJob>>& jobs)
{
    if (m_stopping || !m_loggedIn || m_unauthorized) {
        return;
    }
    if (std::shared_ptr<Q7RestClient> client = doLogin(true, REQUEST_CONTEXT_LOGGED_IN)) {
        updateJobs(jobs, client);
    }
}

void Q7XClient::updateJobs(const std::list<std::shared_ptr<Q7XJob>>& jobs,
                           std::shared_ptr<Q7RestClient> client)
{
    client->navigateToRoot();
    if (!client->resourceGet("myuser") || !client->resourceGet("jobs")) {
        return;
    }
    const Q7XJobList list = Q7XJobList::read(client->getResponseString());
    if (list.state == Q7XJobList::NO_JSON) {
        std::puts("No valid JSON");
    }
    if (list.state != Q7XJobList::COMPLETE && list.state != Q7XJobList::PARTLY_READABLE) {
        // Without a readable list the service has said nothing about any job: a job file is
        // the only key to its transcript, so none goes on such an answer.
        wxLogWarning("Job poll failed, no job was changed: %s", wxString::FromUTF8(list.problem));
        return;
    }
    std::list<std::shared_ptr<Q7XJob>> candidates = jobs;
    {
        // The job panel hears of the poll's changes once, not of each field of each job.
        const JobChangeBatch batch(*this);
        for (const Q7XJobList::Element& element : list.elements) {
            for (auto it = candidates.begin(); it != candidates.end();) {
                if ((*it)->getTechnicalId() == element.technicalId) {
                    Q7XJobList::apply(element, **it);
                    it = candidates.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }
    if (list.state == Q7XJobList::PARTLY_READABLE) {
        wxLogWarning("Job poll: %s; no job counts as vanished", wxString::FromUTF8(list.problem));
        return;
    }
    // A job that the list leaves out is gone only when its own address says so.
    std::erase_if(candidates, [this, &client](const std::shared_ptr<Q7XJob>& job) {
        return !isGoneAtService(*job, *client);
    });
    removeVanishedJobs(candidates);
}

bool Q7XClient::isGoneAtService(Q7XJob& job, Q7RestClient& client) const
{
    if (job.getTechnicalId().empty()) {
        // Never registered: the service cannot know it, and it has no job file.
        return true;
    }
    const std::string uri = job.getUri();
    if (uri.empty()) {
        wxLogMessage("Job poll: job %s is not listed and has no address; it is kept",
                     wxString::FromUTF8(job.getTechnicalId()));
        return false;
    }
    try {
        client.openUrl("GET", std::string(), uri, "application/json", "application/json");
    } catch (const Poco::Net::HTTPException&) {
        const int status = client.getResponseStatusCode();
        // A 404 in any other form (a page of nginx, Apache or a proxy in front of the service)
        // says nothing about the job: only the service's own error body does.
        const bool gone =
            status == 410 ||
            (status == 404 && Q7ErrorUtil::isErrorOfTheService(client.getResponseString()));
        if (!gone) {
            wxLogMessage("Job poll: job %s is not listed, its address answered %d; it is kept",
                         wxString::FromUTF8(job.getTechnicalId()), status);
            return false;
        }
        wxLogWarning("Job poll: job %s is not listed and its address answered %d (%s): the job "
                     "and its job file are removed",
                     wxString::FromUTF8(job.getTechnicalId()), status,
                     status == 410 ? "gone" : "not found at the service");
        return true;
    }
    wxLogMessage("Job poll: job %s is not listed but its address still answers; it is kept",
                 wxString::FromUTF8(job.getTechnicalId()));
    return false;
}

void Q7XClient::removeVanishedJobs(const std::list<std::shared_ptr<Q7XJob>>& vanishedJobs)
{
    std::lock_guard lock(m_jobsMutex);
    for (const std::shared_ptr<Q7XJob>& vanished : vanishedJobs) {
        notify(Q7XEvent::JOB_VANISHED);
        for (auto it = m_jobs.begin(); it != m_jobs.end();) {
            if (*it == vanished) {
                vanished->disconnect(Q7XJobEvent::CHANGED, &Q7XClient::onJobChanged, this);
                deleteJobFile(vanished);
                notify(Q7XEvent::JOB_DELETED);
                it = m_jobs.erase(it);
            } else {
                ++it;
            }
        }
    }
}

std::string Q7XClient::getJobUri(std::shared_ptr<Q7XJob> job)
{
    if (!job) {
        return std::string();
    }
    if (job->getUri().empty()) {
        updateJobs(std::list<std::shared_ptr<Q7XJob>>{job});
    }
    return job->getUri();
}

bool Q7XClient::hasActiveJob()
{
    std::lock_guard lock(m_jobsMutex);
    return std::any_of(m_jobs.begin(), m_jobs.end(), [](const std::shared_ptr<Q7XJob>& job) {
        const int state = job->getState();
        return state != 6 && state != 7 && state != 9;
    });
}

void Q7XClient::deleteJob(const std::shared_ptr<Q7XJob>& job)
{
    if (!job) {
        return;
    }
    {
        std::lock_guard lock(m_jobsMutex);
        if (std::find(m_jobs.begin(), m_jobs.end(), job) == m_jobs.end() ||
            !m_deleting.insert(job).second) {
            return;
        }
    }
    // The requests wait for the service with the job list free: the job panel reads it
    // meanwhile.
    struct Settled {
        Q7XClient& client;
        const std::shared_ptr<Q7XJob>& job;
        ~Settled()
        {
            std::lock_guard lock(client.m_jobsMutex);
            client.m_deleting.erase(job);
        }
    } settled{*this, job};
    // The address is polled first: the poll itself may drop the job.
    if (!job->getTechnicalId().empty() && job->getUri().empty()) {
        try {
            getJobUri(job);
        } catch (const Poco::Net::HTTPException& exception) {
            handleJobRequestError(Q7RestError(exception.code(), exception.message()));
        }
    }
    bool remove = job->getTechnicalId().empty();
    // Without its address the service cannot be asked to delete the job: the job and its file,
    // the only key to its transcript, stay until the service confirmed a deletion.
    if (!remove && !job->getUri().empty()) {
        if (std::shared_ptr<Q7RestClient> client = doLogin(true, REQUEST_CONTEXT_LOGGED_IN)) {
            try {
                deleteJobFromQ7Rec(job, client);
                wxLogMessage("Job %s was deleted at the service on the user's request: its job "
                             "file is removed",
                             wxString::FromUTF8(job->getTechnicalId()));
                deleteJobFile(job);
                remove = true;
            } catch (const Poco::Net::HTTPException&) {
                handleJobRequestError(
                    Q7RestError(client->getResponseStatusCode(), client->getResponseString()));
            }
        }
    }
    if (!remove) {
        return;
    }
    std::size_t removed = 0;
    {
        std::lock_guard lock(m_jobsMutex);
        removed = static_cast<std::size_t>(std::erase(m_jobs, job));
    }
    if (removed == 0) {
        return;
    }
    job->disconnect(Q7XJobEvent::CHANGED, &Q7XClient::onJobChanged, this);
    wxLogMessage("Job %s deleted", wxString::FromUTF8(job->getTechnicalId()));
    for (std::size_t entry = 0; entry < removed; ++entry) {
        notify(Q7XEvent::JOB_DELETED);
    }
}

void Q7XClient::handleJobRequestError(const Q7RestError& error)
{
    // A request that got no answer in time ends the session only when the service no longer
    // answers a fresh connection either; otherwise the user is told, stays signed in and can
    // try again.
    if (error.hasReason(Q7ErrorReason::Q7CE01) && !Q7ErrorUtil::isCertificateRefusal(error) &&
        !m_stopping && createClient() != nullptr) {
        wxLogWarning("A job request got no answer in time, but the service answers: the "
                     "session stays");
        handleError(Q7XEvent::Q7REC_ERROR, Q7ErrorUtil::createNoAnswerInTimeError(),
                    RestRequestContext{REQUEST_CONTEXT_LOGGED_IN, nullptr});
        return;
    }
    handleError(Q7XEvent::Q7REC_ERROR, error,
                RestRequestContext{REQUEST_CONTEXT_LOGGED_IN, nullptr});
}

void Q7XClient::deleteJobAsync(std::shared_ptr<Q7XJob> job)
{
    if (!job || m_stopping) {
        return;
    }
    registerWorkerThread(
        SafeThread::create("Q7XClient::deleteJob", [this, job] { deleteJob(job); }));
}

void Q7XClient::deleteJobFromQ7Rec(const std::shared_ptr<Q7XJob>& job,
                                   const std::shared_ptr<Q7RestClient>& client)
{
    if (job->getTechnicalId().empty()) {
        return;
    }
    const std::string uri = job->getUri();
    if (uri.empty()) {
        return;
    }
    client->openUrl("DELETE", std::string(), uri, "application/json", "application/json");
}

Q7XClient::ResumeDeletion Q7XClient::deleteVanishedJob(const std::shared_ptr<Q7XJob>& job,
                                                       const std::shared_ptr<Q7RestClient>& client)
{
    try {
        deleteJobFromQ7Rec(job, client);
    } catch (const Poco::Net::HTTPException&) {
        const int status = client->getResponseStatusCode();
        const std::string answer = client->getResponseString();
        if (status == 410 || (status == 404 && Q7ErrorUtil::isErrorOfTheService(answer))) {
            // Gone at the service already: what the deletion was for.
            wxLogMessage("Job %s: its media file can no longer be read for the upload, and the "
                         "service no longer has the job (%d): its job file is removed",
                         wxString::FromUTF8(job->getTechnicalId()), status);
            deleteJobFile(job);
            return ResumeDeletion::DELETED;
        }
        if (status == 404) {
            // A page of a server in front of the service says nothing about the job: it stays
            // with its file, and the other jobs are still deleted.
            wxLogWarning("Job %s: its media file can no longer be read, and its deletion was "
                         "answered 404 by another server than the service; the job is kept",
                         wxString::FromUTF8(job->getTechnicalId()));
            return ResumeDeletion::KEPT;
        }
        handleError(Q7XEvent::Q7REC_ERROR, Q7RestError(status, answer),
                    RestRequestContext{REQUEST_CONTEXT_LOGGED_IN, nullptr});
        return ResumeDeletion::STOPPED;
    }
    wxLogMessage("Job %s: its media file can no longer be read for the upload, and the job "
                 "was deleted at the service: its job file is removed",
                 wxString::FromUTF8(job->getTechnicalId()));
    deleteJobFile(job);
    return ResumeDeletion::DELETED;
}

void Q7XClient::resumeJobsAfterLogin(const std::shared_ptr<Q7RestClient>& client)
{
    importJobs();
    try {
        updateJobs(getJobs(), client);
    } catch (const Poco::Net::HTTPException&) {
        handleError(Q7XEvent::Q7REC_ERROR,
                    Q7RestError(client->getResponseStatusCode(), client->getResponseString()),
                    RestRequestContext{REQUEST_CONTEXT_LOGGED_IN, nullptr});
    }
    // The job list's lock is held only to read and change the list: every request below waits
    // for the service without it, so that the job panel shows the jobs meanwhile.
    std::vector<std::shared_ptr<Q7XJob>> vanished;
    for (const std::shared_ptr<Q7XJob>& job : getJobs()) {
        if (job->getState() != Q7XJob::IN_UPLOAD) {
            continue;
        }
        std::string path;
        try {
            path = Converter::wstr2str(job->getFilePath());
        } catch (const std::exception&) {
            path.clear();
        }
        std::error_code error;
        if (!path.empty() && std::filesystem::is_regular_file(path, error) &&
            ::access(path.c_str(), R_OK) == 0) {
            uploadJob(job);
        } else {
            vanished.push_back(job);
        }
    }
    bool removed = false;
    bool failed = false;
    for (const std::shared_ptr<Q7XJob>& job : vanished) {
        {
            // A job the user deletes meanwhile (or deleted already) is the user's deletion's:
            // a second request would only be told that the job is gone.
            std::lock_guard lock(m_jobsMutex);
            if (std::find(m_jobs.begin(), m_jobs.end(), job) == m_jobs.end() ||
                !m_deleting.insert(job).second) {
                continue;
            }
        }
        const ResumeDeletion outcome = deleteVanishedJob(job, client);
        {
            std::lock_guard lock(m_jobsMutex);
            m_deleting.erase(job);
            if (outcome == ResumeDeletion::DELETED) {
                job->disconnect(Q7XJobEvent::CHANGED, &Q7XClient::onJobChanged, this);
                removed = std::erase(m_jobs, job) > 0 || removed;
            }
        }
        if (outcome == ResumeDeletion::STOPPED) {
            failed = true;
            break;
        }
    }
    if (!removed) {
        return;
    }
    // The jobs deleted before a failed deletion are gone all the same: the list and the user
    // learn of them.
    notify(Q7XEvent::JOB_DELETED);
    if (failed) {
        wxLogWarning("The deletion of a job whose media vanished failed: the others stay");
    }
    addError(Q7XEvent::MEDIA_VANISHED,
             Q7RestError(-1, "Upload not possible",
                         "Resuming the upload of one or more media files is not possible because "
                         "they are no longer accessible. They may have been renamed, moved, or "
                         "deleted. The quota will be automatically restored within 24 hours at "
                         "the latest.",
                         "Q7CE06"));
}
