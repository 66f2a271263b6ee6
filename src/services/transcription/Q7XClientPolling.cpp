// The periodic poll of the jobs' states at the service.
#include "data/Q7XJob.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/Q7RestClient.h"
#include "utils/Converter.h"
#include "utils/SafeThread.h"

#include <Poco/Net/NetException.h>
#include <jansson.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

std::optional<std::string> stringMember(const json_t* object, const char* key)
{
    const json_t* value = json_object_get(object, key);
    if (!json_is_string(value)) {
        return std::nullopt;
    }
    return std::string(json_string_value(value), json_string_length(value));
}

/// Writes the members of one element of the service's job list into the record.
void applyElement(Q7XJob& job, const json_t* element)
{
    if (auto status = stringMember(element, "status")) {
        job.setStateByQ7RecJobState(*status);
    }
    if (auto text = stringMember(element, "statusText")) {
        job.setStateText(Converter::str2wstrReplacing(*text));
    }
    if (auto message = stringMember(element, "statusMessage")) {
        job.setStateMessage(Converter::str2wstrReplacing(*message));
    }
    if (auto finished = stringMember(element, "finishedAround")) {
        job.setIsoFinishedAroundDateTime(*finished);
    }
    if (auto language = stringMember(element, "language")) {
        job.setLocalizedLanguage(Converter::str2wstrReplacing(*language));
    }
    if (const json_t* deletable = json_object_get(element, "deletable")) {
        job.setDeletable(json_is_true(deletable));
    }
    if (const json_t* quality = json_object_get(element, "quality"); json_is_object(quality)) {
        job.setQuality(Q7XJob::Quality(quality));
    }
    const json_t* self = json_object_get(json_object_get(element, "_links"), "self");
    if (auto href = stringMember(self, "href")) {
        job.setUri(*href);
    }
}

}  // namespace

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
    json_error_t error;
    json_t* root = json_loads(client->getResponseString().c_str(), 0, &error);
    if (root == nullptr) {
        std::puts("No valid JSON");
        return;
    }
    const json_t* embedded = json_object_get(root, "_embedded");
    if (embedded == nullptr) {
        json_decref(root);
        return;
    }
    std::list<std::shared_ptr<Q7XJob>> candidates = jobs;
    const json_t* list = json_object_get(embedded, "jobs");
    std::size_t index = 0;
    const json_t* element = nullptr;
    json_array_foreach(list, index, element)
    {
        const std::optional<std::string> technicalId =
            json_is_object(element) ? stringMember(element, "technicalId") : std::nullopt;
        if (!technicalId) {
            continue;
        }
        for (auto it = candidates.begin(); it != candidates.end();) {
            if ((*it)->getTechnicalId() == *technicalId) {
                applyElement(**it, element);
                it = candidates.erase(it);
            } else {
                ++it;
            }
        }
    }
    json_decref(root);

    std::lock_guard lock(m_jobsMutex);
    for (const std::shared_ptr<Q7XJob>& vanished : candidates) {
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
    // The address is polled before the job list is locked: the poll itself may drop the job.
    if (!job->getTechnicalId().empty() && job->getUri().empty()) {
        try {
            getJobUri(job);
        } catch (const Poco::Net::HTTPException& exception) {
            handleError(Q7XEvent::Q7REC_ERROR, Q7RestError(exception.code(), exception.message()),
                        RestRequestContext{REQUEST_CONTEXT_LOGGED_IN, nullptr});
        }
    }
    std::vector<std::shared_ptr<Q7XJob>> removed;
    std::lock_guard lock(m_jobsMutex);
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        if (*it != job) {
            ++it;
            continue;
        }
        bool remove = job->getTechnicalId().empty();
        // Without its address the service cannot be asked to delete the job: the job and its
        // file, the only key to its transcript, stay until the service confirmed a deletion.
        if (!remove && !job->getUri().empty()) {
            std::shared_ptr<Q7RestClient> client = doLogin(true, REQUEST_CONTEXT_LOGGED_IN);
            if (client) {
                try {
                    deleteJobFromQ7Rec(job, client);
                    deleteJobFile(job);
                    remove = true;
                } catch (const Poco::Net::HTTPException&) {
                    handleError(
                        Q7XEvent::Q7REC_ERROR,
                        Q7RestError(client->getResponseStatusCode(), client->getResponseString()),
                        RestRequestContext{REQUEST_CONTEXT_LOGGED_IN, nullptr});
                }
            }
        }
        if (!remove) {
            ++it;
            continue;
        }
        notify(Q7XEvent::JOB_DELETED);
        job->disconnect(Q7XJobEvent::CHANGED, &Q7XClient::onJobChanged, this);
        removed.push_back(*it);
        it = m_jobs.erase(it);
    }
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
    std::lock_guard lock(m_jobsMutex);
    std::vector<std::shared_ptr<Q7XJob>> vanished;
    for (const std::shared_ptr<Q7XJob>& job : m_jobs) {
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
    if (vanished.empty()) {
        return;
    }
    for (const std::shared_ptr<Q7XJob>& job : vanished) {
        try {
            deleteJobFromQ7Rec(job, client);
        } catch (const Poco::Net::HTTPException&) {
            handleError(Q7XEvent::Q7REC_ERROR,
                        Q7RestError(client->getResponseStatusCode(), client->getResponseString()),
                        RestRequestContext{REQUEST_CONTEXT_LOGGED_IN, nullptr});
            return;
        }
        deleteJobFile(job);
        job->disconnect(Q7XJobEvent::CHANGED, &Q7XClient::onJobChanged, this);
        std::erase(m_jobs, job);
    }
    notify(Q7XEvent::JOB_DELETED);
    addError(Q7XEvent::MEDIA_VANISHED,
             Q7RestError(-1, "Upload not possible",
                         "Resuming the upload of one or more media files is not possible because "
                         "they are no longer accessible. They may have been renamed, moved, or "
                         "deleted. The quota will be automatically restored within 24 hours at "
                         "the latest.",
                         "Q7CE06"));
}
