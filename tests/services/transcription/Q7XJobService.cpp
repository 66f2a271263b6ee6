/*
 * Plays the server side of the job upload from a list of jobs in memory. The constructor registers
 * the fixed addresses; each new job is appended to the list and gets its own routes from publish,
 * and the links in the answers lead a client from "upload" through descriptors and chunks to
 * "finish". The setters script later answers, while the handlers record what arrived for the test
 * to read. Both sides share one non-recursive mutex, so publish, which locks it itself, must be
 * called without it. Jobs are never erased from the list, because routes and addresses identify
 * them by index.
 */
#include "Q7XJobService.h"

#include "Q7XService.h"

#include <jansson.h>
#include <zlib.h>

#include <algorithm>
#include <utility>

namespace {

// The client has to use exactly this boundary: chunk compares it in the Content-Type header and in
// the body.
constexpr const char* BOUNDARY = "q7recognitionUpload";

ScriptedFault answerWith(int status, std::string body)
{
    return ScriptedFault::answer(status, std::move(body));
}

/// The value of `key` in a multipart header block, or the empty text.
std::string headerValue(const std::string& head, const std::string& key)
{
    // The key includes its separator: "Content-Length: " on the line "Content-Length: 4" gives
    // "4". The search is case-sensitive and takes the first match.
    const std::size_t at = head.find(key);
    if (at == std::string::npos) {
        return {};
    }
    // The value runs to the end of its line, or to the end of the text if no line break follows.
    const std::size_t end = head.find("\r\n", at);
    return head.substr(at + key.size(), end == std::string::npos ? end : end - at - key.size());
}

}  // namespace

Q7XJobService::Q7XJobService(TestService& service) : m_service(service)
{
    m_service.setRoute("POST", Q7XService::path("myuser/jobs"),
                       [this](const LoggedRequest& request) { return create(request); });
    m_service.setRoute("GET", Q7XService::path("myuser/jobs"),
                       [this](const LoggedRequest&) { return list(); });
    m_service.setRoute("GET", Q7XService::path("myuser/defaultOpts"), [this](const LoggedRequest&) {
        std::lock_guard lock(m_mutex);
        return answerWith(m_defaultOptsStatus, m_defaultOpts);
    });
    m_service.setRoute("PUT", Q7XService::path("myuser/defaultOpts"),
                       [this](const LoggedRequest& request) {
                           std::lock_guard lock(m_mutex);
                           // A PUT leaves the scripted status alone: after setDefaultOpts with
                           // status 404 the PUT answers 200, and a later GET gives the new body
                           // still with 404.
                           m_defaultOpts = request.body;
                           return answerWith(200, request.body);
                       });
}

Q7XJobService::~Q7XJobService()
{
    m_service.stop();
}

void Q7XJobService::setStates(const std::string& technicalId, std::vector<std::string> states)
{
    std::lock_guard lock(m_mutex);
    // Ids need not be unique, so every job with this id gets its own copy of the states. The list
    // must not be empty, since list reads its first element; an unknown id changes nothing.
    for (Job& job : m_jobs) {
        if (job.technicalId == technicalId) {
            job.states = states;
        }
    }
}

void Q7XJobService::forget(const std::string& technicalId)
{
    // The paths are collected under the lock and removed after it is released. Calling the service
    // with the mutex held could deadlock if the service holds a lock of its own while it runs a
    // handler that waits for this mutex.
    std::vector<std::string> gone;
    {
        std::lock_guard lock(m_mutex);
        for (std::size_t i = 0; i < m_jobs.size(); ++i) {
            if (m_jobs[i].technicalId == technicalId) {
                // The entry is hidden, not erased: erasing it would shift the later jobs to other
                // indexes while their routes keep the old ones.
                m_jobs[i].listed = false;
                gone.push_back(jobPath(static_cast<int>(i)));
            }
        }
    }
    for (const std::string& path : gone) {
        m_service.removeResource(path);
    }
}

void Q7XJobService::setDefaultOpts(int status, const std::string& body)
{
    std::lock_guard lock(m_mutex);
    m_defaultOptsStatus = status;
    m_defaultOpts = body;
}

std::string Q7XJobService::defaultOpts() const
{
    std::lock_guard lock(m_mutex);
    return m_defaultOpts;
}

void Q7XJobService::refuseDeletion(int status)
{
    std::lock_guard lock(m_mutex);
    // The refusal holds for every later DELETE until it is set again; 0 means that deletions
    // succeed.
    m_deleteRefusal = status;
}

ScriptedFault Q7XJobService::list()
{
    std::lock_guard lock(m_mutex);
    std::string elements;
    for (std::size_t i = 0; i < m_jobs.size(); ++i) {
        Job& job = m_jobs[i];
        if (!job.listed) {
            continue;
        }
        // Copied because the erase below destroys the first element. With the states A and B the
        // first poll gives A and every later one B; a job that is not listed does not advance.
        const std::string state = job.states.front();
        if (job.states.size() > 1) {
            job.states.erase(job.states.begin());
        }
        // The separator goes before each element except the first, so skipped jobs leave no stray
        // comma.
        elements += std::string(elements.empty() ? "" : ", ") + "{\"technicalId\": \"" +
                    job.technicalId + "\", \"status\": \"" + state + "\"" +
                    statusTextMember(state) +
                    ", \"deletable\": true, \"_links\": {\"self\": {\"href\": \"" +
                    jobPath(static_cast<int>(i)) + "\"}}}";
    }
    return answerWith(200, "{\"_embedded\": {\"jobs\": [" + elements +
                               "]}, \"_links\": {\"self\": {\"href\": \"" +
                               Q7XService::path("myuser/jobs") + "\"}}}");
}

void Q7XJobService::refuseCreation(int status, const std::string& reason)
{
    std::lock_guard lock(m_mutex);
    m_refusals.emplace_back(
        answerWith(status, TestService::errorBody(reason, "Refused", "The job is refused.")));
}

void Q7XJobService::acceptCreation()
{
    std::lock_guard lock(m_mutex);
    // The empty entry uses up one turn of the queue: acceptCreation followed by refuseCreation
    // lets the first POST create a job and refuses the second.
    m_refusals.emplace_back(std::nullopt);
}

void Q7XJobService::answerCreation(ScriptedFault answer)
{
    std::lock_guard lock(m_mutex);
    m_refusals.emplace_back(std::move(answer));
}

void Q7XJobService::setNextTechnicalId(const std::string& id)
{
    std::lock_guard lock(m_mutex);
    // Holds for one created job; create resets it, while a refused POST leaves it for the next.
    m_nextTechnicalId = id;
}

void Q7XJobService::setWordListEcho(const std::string& echo)
{
    std::lock_guard lock(m_mutex);
    // Takes effect only for requests that sent a word list; without one the answer has no such
    // member, echo or not.
    m_wordListEcho = echo;
}

void Q7XJobService::setChunkSize(std::int64_t size)
{
    std::lock_guard lock(m_mutex);
    // Read anew for each descriptor, so it also changes the chunks still to come of an upload that
    // has begun.
    m_chunkSize = size;
}

void Q7XJobService::setDescriptorSize(std::optional<std::int64_t> size)
{
    std::lock_guard lock(m_mutex);
    m_descriptorSize = size;
}

void Q7XJobService::setEndlessFinish(bool endless)
{
    std::lock_guard lock(m_mutex);
    m_endlessFinish = endless;
}

std::vector<Q7XJobService::Job> Q7XJobService::jobs() const
{
    std::lock_guard lock(m_mutex);
    // The caller gets a copy, which stays as it is while handlers go on changing the jobs.
    return m_jobs;
}

int Q7XJobService::createRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_createRequests;
}

std::string Q7XJobService::jobPath(int index, const std::string& below) const
{
    // Indexes start at 0 and addresses at 1: index 0 with "upload" becomes "myuser/jobs/1/upload".
    // The job list is not touched, so callers may hold the mutex or not.
    return Q7XService::path("myuser/jobs/" + std::to_string(index + 1)) +
           (below.empty() ? "" : "/" + below);
}

ScriptedFault Q7XJobService::create(const LoggedRequest& request)
{
    // A unique_lock, because it has to be released before publish locks the same mutex.
    std::unique_lock lock(m_mutex);
    // Counted before the script is consulted, so refused requests are included.
    ++m_createRequests;
    if (!m_refusals.empty()) {
        const std::optional<ScriptedFault> scripted = m_refusals.front();
        m_refusals.erase(m_refusals.begin());
        // An empty entry falls through to the normal creation below.
        if (scripted) {
            return *scripted;
        }
    }
    json_error_t error;
    // A body that is no JSON gives null, which the jansson calls below accept: the job is then
    // created with file size 0 and no word list.
    json_t* json = json_loads(request.body.c_str(), 0, &error);
    Job job;
    job.request = request.body;
    job.fileSize = json_integer_value(json_object_get(json, "fileSize"));
    const json_t* wordList = json_object_get(json, "wordList");
    // Copied into a string before json_decref, as the pointer from jansson belongs to the JSON
    // value and ends with it.
    const std::string sentWords = json_is_string(wordList) ? json_string_value(wordList) : "";
    json_decref(json);
    const int index = static_cast<int>(m_jobs.size());
    // The number counts all jobs held, including those from addJob: after one addJob the first
    // created job is "job2".
    job.technicalId = m_nextTechnicalId.value_or("job" + std::to_string(index + 1));
    m_nextTechnicalId.reset();
    const std::string words = m_wordListEcho.value_or(sentWords);
    // The job has to be in the list before publish, which looks it up by index.
    m_jobs.push_back(job);
    lock.unlock();
    return answerWith(201,
                      publish(index, sentWords.empty() ? "" : ", \"wordList\": \"" + words + "\""));
}

std::string Q7XJobService::publish(int index, const std::string& members)
{
    std::string technicalId;
    {
        std::lock_guard lock(m_mutex);
        // Quotes are escaped for the JSON text, so the id a"b is sent as a\"b. The loop needs the
        // lock because another creation could reallocate the list meanwhile.
        for (char c : m_jobs.at(static_cast<std::size_t>(index)).technicalId) {
            technicalId += c == '"' ? std::string("\\\"") : std::string(1, c);
        }
    }
    const std::string links =
        TestService::halBody({{"self", jobPath(index)}, {"upload", jobPath(index, "upload")}},
                             "\"technicalId\": \"" + technicalId + "\"" + members);
    m_service.setResource(jobPath(index), links);
    // The handlers capture the index, not a reference to the job, since a growing vector moves its
    // elements.
    m_service.setRoute("GET", jobPath(index, "upload"),
                       [this, index](const LoggedRequest&) { return upload(index); });
    m_service.setRoute("GET", jobPath(index, "nextChunk"),
                       [this, index](const LoggedRequest&) { return descriptor(index); });
    m_service.setRoute("POST", jobPath(index, "chunk"),
                       [this, index](const LoggedRequest& r) { return chunk(index, r); });
    m_service.setRoute("DELETE", jobPath(index), [this, index](const LoggedRequest&) {
        std::lock_guard lock(m_mutex);
        Job& job = m_jobs.at(static_cast<std::size_t>(index));
        // Refused deletions are counted too, but the job then stays in the list.
        ++job.deletes;
        if (m_deleteRefusal != 0) {
            return answerWith(m_deleteRefusal,
                              TestService::errorBody("Q7E44", "Not found", "No such job."));
        }
        job.listed = false;
        return answerWith(204, "");
    });
    m_service.setRoute("POST", jobPath(index, "finish"),
                       [this, index](const LoggedRequest&) { return finish(index); });
    // create sends this text as the body of its 201 answer; addJob has no use for it.
    return links;
}

void Q7XJobService::addJob(const std::string& technicalId, std::vector<std::string> states)
{
    int index = 0;
    {
        std::lock_guard lock(m_mutex);
        Job job;
        job.technicalId = technicalId;
        // At least one state is needed, as list reads the first. The file size stays 0, so the
        // "upload" resource of such a job offers "finish" at once.
        job.states = std::move(states);
        index = static_cast<int>(m_jobs.size());
        m_jobs.push_back(std::move(job));
    }
    publish(index, std::string());
}

ScriptedFault Q7XJobService::upload(int index)
{
    std::lock_guard lock(m_mutex);
    const Job& job = m_jobs.at(static_cast<std::size_t>(index));
    std::map<std::string, std::string> links = {{"self", jobPath(index, "upload")}};
    // "nextChunk" is offered as long as bytes are missing, "finish" after that; a job of size 0
    // goes straight to "finish".
    links[job.received < job.fileSize ? "nextChunk" : "finish"] =
        jobPath(index, job.received < job.fileSize ? "nextChunk" : "finish");
    return answerWith(200, TestService::halBody(links));
}

ScriptedFault Q7XJobService::descriptor(int index)
{
    std::lock_guard lock(m_mutex);
    const Job& job = m_jobs.at(static_cast<std::size_t>(index));
    // With chunks of 4 bytes and a file of 10, the offsets 0, 4 and 8 get the sizes 4, 4 and 2. A
    // scripted size is sent as it is, even beyond the end of the file.
    const std::int64_t size =
        m_descriptorSize.value_or(std::min(m_chunkSize, job.fileSize - job.received));
    // The "self" link names the address the chunk is posted to, not that of the descriptor.
    return answerWith(200, TestService::halBody({{"self", jobPath(index, "chunk")}},
                                                "\"offset\": " + std::to_string(job.received) +
                                                    ", \"size\": " + std::to_string(size)));
}

ScriptedFault Q7XJobService::chunk(int index, const LoggedRequest& request)
{
    const std::string& body = request.body;
    const std::string opening = std::string("--") + BOUNDARY + "\r\n";
    // The data ends with a line break and an empty line before the closing boundary, 29 bytes in
    // all, which the size check below counts exactly.
    const std::string trailer = std::string("\r\n\r\n--") + BOUNDARY + "--\r\n";
    const std::size_t headEnd = body.find("\r\n\r\n");
    if (body.rfind(opening, 0) != 0 || headEnd == std::string::npos ||
        request.header("Content-Type") !=
            std::string("multipart/form-data; boundary=") + BOUNDARY) {
        return answerWith(400, TestService::errorBody("BAD_BODY", "Bad body", "Not a chunk."));
    }
    // The two extra characters keep the line break of the last header line, so each value ends at
    // one.
    const std::string head = body.substr(0, headEnd + 2);
    const std::int64_t length = std::stoll(headerValue(head, "Content-Length: "));
    // The declared length delimits the data, not a search for the boundary, so media bytes that
    // look like a line break or a boundary stay intact.
    const std::string bytes = body.substr(headEnd + 4, static_cast<std::size_t>(length));
    // Header, blank line, data and trailer must fill the body exactly. With headEnd at 120 and 4
    // data bytes that is 120 + 4 + 4 + 29 = 157 bytes. A chunk refused here returns before the job
    // is touched, so it is not counted.
    if (body.size() != headEnd + 4 + static_cast<std::size_t>(length) + trailer.size() ||
        body.compare(body.size() - trailer.size(), trailer.size(), trailer) != 0 ||
        headerValue(head, "Content-Type: ").empty()) {
        return answerWith(400, TestService::errorBody("BAD_BODY", "Bad body", "Malformed chunk."));
    }
    // The inner call supplies the CRC's start value, so nothing carries over from earlier chunks.
    const auto crc = static_cast<std::uint32_t>(
        ::crc32(::crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                static_cast<uInt>(bytes.size())));
    const std::string fileName = headerValue(head, "filename=\"");
    const std::string contentType = headerValue(head, "Content-Type: ");

    std::lock_guard lock(m_mutex);
    Job& job = m_jobs.at(static_cast<std::size_t>(index));
    ++job.chunks;
    // The checksum is expected in decimal and as the whole query: the bytes "123456789" need
    // "checksum=3421780262". A mismatch is only counted; the chunk is still stored and answered
    // with 200.
    if (request.query != "checksum=" + std::to_string(crc)) {
        ++job.badChecksums;
    }
    // The value still ends with the closing quote, which is cut off here: clip.wav" becomes
    // clip.wav.
    job.fileNames.push_back(fileName.empty() ? fileName : fileName.substr(0, fileName.size() - 1));
    job.contentTypes.push_back(contentType);
    job.bytes += bytes;
    job.received += length;
    // The integer division rounds down: 4 of 9 bytes give 44. The cap holds the value at 100 when
    // more arrives than was announced, and a file size of 0 counts as complete instead of dividing
    // by zero.
    const int percent =
        job.fileSize > 0
            ? static_cast<int>(std::min<std::int64_t>(100, job.received * 100 / job.fileSize))
            : 100;
    const bool more = job.received < job.fileSize;
    return answerWith(200, TestService::halBody({{"self", jobPath(index, "chunk")},
                                                 {more ? "nextChunk" : "finish",
                                                  jobPath(index, more ? "nextChunk" : "finish")}},
                                                "\"progressPercent\": " + std::to_string(percent)));
}

ScriptedFault Q7XJobService::finish(int index)
{
    std::lock_guard lock(m_mutex);
    Job& job = m_jobs.at(static_cast<std::size_t>(index));
    // The number of bytes received is not checked, and the job's scripted states stay as they are,
    // so the job list goes on with its own sequence.
    ++job.finishPosts;
    std::map<std::string, std::string> links = {{"self", jobPath(index)}};
    if (m_endlessFinish) {
        // A client that follows this link for as long as it is offered would never come to an end.
        links["finish"] = jobPath(index, "finish");
    }
    return answerWith(200, TestService::halBody(links, "\"technicalId\": \"" + job.technicalId +
                                                           "\", \"status\": \"JOB_QUEUED\"" +
                                                           statusTextMember("JOB_QUEUED")));
}

std::string Q7XJobService::statusTextMember(const std::string& status) const
{
    const auto found = m_statusTexts.find(status);
    // The member starts with its comma so that it can follow "status" directly; a state without a
    // text adds nothing and leaves the JSON valid.
    return found == m_statusTexts.end() ? std::string()
                                        : ", \"statusText\": \"" + found->second + "\"";
}

void Q7XJobService::setStatusText(const std::string& status, const std::string& text)
{
    std::lock_guard lock(m_mutex);
    m_statusTexts[status] = text;
}
