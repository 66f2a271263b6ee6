#pragma once

#include "support/service/TestService.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

/// The job resources of the transcription service on a `TestService`: the create-job POST on
/// "myuser"/"jobs", each job's resource with its "upload" link, the chunk descriptors behind
/// "nextChunk", the chunk POSTs (multipart body parsed, each chunk's CRC-32 checked on its own)
/// and "finish", the job list under "myuser"/"jobs", DELETE of a job and "defaultOpts". Chunks have
/// `chunkSize` bytes; the media's size comes from the create request.
class Q7XJobService {
public:
    /// What the service saw of one job.
    struct Job {
        std::string technicalId;
        std::string request;
        std::int64_t fileSize = 0;
        std::int64_t received = 0;
        std::string bytes;
        std::vector<std::string> fileNames;
        /// The declared type of each chunk's part.
        std::vector<std::string> contentTypes;
        int chunks = 0;
        int badChecksums = 0;
        int finishPosts = 0;
        std::vector<std::string> states{"JOB_IN_UPLOAD"};
        bool listed = true;
        int deletes = 0;
    };

    explicit Q7XJobService(TestService& service);
    /// Stops the service: its routes read this object, which goes before the service does.
    ~Q7XJobService();
    Q7XJobService(const Q7XJobService&) = delete;
    Q7XJobService& operator=(const Q7XJobService&) = delete;

    /// The next create-job POSTs are refused with these statuses and reasons, in order.
    void refuseCreation(int status, const std::string& reason);
    /// The next create-job POST is accepted before the refusals asked for after it.
    void acceptCreation();
    /// The next create-job POST (after those asked for before) gets this answer instead of a
    /// job: a created job without an id, a page of a server in front of the service.
    void answerCreation(ScriptedFault answer);
    /// A job the service holds from an earlier session (created before the test), listed in
    /// these states.
    void addJob(const std::string& technicalId, std::vector<std::string> states);
    /// The technical id of the next created job ("job1", "job2", ... otherwise).
    void setNextTechnicalId(const std::string& id);
    /// The answer echoes this word list instead of the sent one.
    void setWordListEcho(const std::string& echo);
    void setChunkSize(std::int64_t size);
    /// Every descriptor asks for this size, whatever is left (none: what is left, at most a chunk).
    void setDescriptorSize(std::optional<std::int64_t> size);
    /// Every "finish" POST offers "finish" again.
    void setEndlessFinish(bool endless);

    /// The service's text of a state ("statusText"): the job list and the answer to "finish"
    /// (which says "JOB_QUEUED") give it with the state.
    void setStatusText(const std::string& status, const std::string& text);
    /// The states the job list gives the job on the next polls, one per poll; the last stays.
    void setStates(const std::string& technicalId, std::vector<std::string> states);
    /// The service no longer has the job: the job list leaves it out and its address answers
    /// 404.
    void forget(const std::string& technicalId);
    /// "myuser"/"defaultOpts" answers with this status and body; a PUT replaces the body.
    void setDefaultOpts(int status, const std::string& body);
    std::string defaultOpts() const;
    /// The next DELETEs of a job are refused with this status.
    void refuseDeletion(int status);

    std::vector<Job> jobs() const;
    int createRequests() const;

private:
    ScriptedFault create(const LoggedRequest& request);
    ScriptedFault upload(int index);
    ScriptedFault descriptor(int index);
    ScriptedFault chunk(int index, const LoggedRequest& request);
    ScriptedFault finish(int index);
    ScriptedFault list();
    std::string jobPath(int index, const std::string& below = {}) const;
    /// The job's resource and the routes below it, its answer holding `members` after the
    /// technical id; the resource's body.
    std::string publish(int index, const std::string& members);
    /// `, "statusText": …` for a state with a text, else nothing (with the mutex held).
    std::string statusTextMember(const std::string& status) const;

    TestService& m_service;
    mutable std::mutex m_mutex;
    std::vector<Job> m_jobs;
    /// The scripted answers of the next creations, in order; none for an accepted one.
    std::vector<std::optional<ScriptedFault>> m_refusals;
    std::optional<std::string> m_nextTechnicalId;
    std::optional<std::string> m_wordListEcho;
    std::int64_t m_chunkSize = 4;
    std::optional<std::int64_t> m_descriptorSize;
    bool m_endlessFinish = false;
    int m_deleteRefusal = 0;
    int m_defaultOptsStatus = 200;
    std::string m_defaultOpts = "{}";
    int m_createRequests = 0;
    std::map<std::string, std::string> m_statusTexts;
};
