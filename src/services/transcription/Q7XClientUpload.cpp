// Job creation at the service and the chunked upload of the media.
#include "data/LanguageText.h"
#include "data/Q7XJob.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/Q7ErrorUtil.h"
#include "services/transport/Q7RestClient.h"
#include "utils/Converter.h"
#include "utils/FileNames.h"
#include "utils/SafeThread.h"

#include <Poco/Exception.h>
#include <Poco/Net/NetException.h>
#include <jansson.h>
#include <wx/event.h>
#include <wx/log.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>

namespace {

constexpr const char* UPLOAD_BOUNDARY = "q7recognitionUpload";

Q7RestError answerError(const Q7RestClient& client)
{
    return Q7RestError(client.getResponseStatusCode(), client.getResponseString());
}

Q7RestError summaryError(const wxString& title, const wxString& message)
{
    return Q7RestError(-1, title, message, "Q7CE03");
}

std::string createJobRequest(const Q7XJob& job, const std::string& wordList)
{
    json_t* request = json_object();
    json_object_set_new(request, "fileSize",
                        json_integer(static_cast<json_int_t>(job.getFileSize())));
    json_object_set_new(request, "duration", json_integer(job.getMediaLengthSeconds()));
    json_object_set_new(request, "encryptionKey", json_string(job.getPubKey().c_str()));
    json_object_set_new(request, "checksum",
                        json_integer(static_cast<json_int_t>(job.getChkSum())));
    json_object_set_new(request, "locale", json_string(job.getLang().c_str()));
    json_object_set_new(request, "options", job.getOptions().asJsonObject());
    if (!wordList.empty()) {
        json_object_set_new(request, "wordList", json_string(wordList.c_str()));
    }
    std::string text = Converter::json2str(request);
    json_decref(request);
    return text;
}

/// The file name of the multipart header: the technical id and the media's extension, without
/// the characters that would end the quoted name or the header line.
std::string uploadFileName(const Q7XJob& job)
{
    const std::string path = Converter::wstr2str(job.getFilePath());
    std::string name = job.getTechnicalId() + std::filesystem::path(path).extension().string();
    std::erase_if(name, [](char c) { return c == '"' || c == '\r' || c == '\n'; });
    return name;
}

/// A name as shown: a character that has no UTF-8 form (the reason a name may fail) is shown as
/// the replacement character.
std::wstring shownName(std::wstring name)
{
    for (wchar_t& c : name) {
        const auto code = static_cast<std::uint32_t>(c);
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            c = L'\uFFFD';
        }
    }
    return name;
}

/// The file name of a media path, as the user chose it.
std::wstring displayName(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    return shownName(slash == std::wstring::npos ? path : path.substr(slash + 1));
}

// Why a recording of a batch got no job; the English texts stand where the table has none.
constexpr const char* MEDIA_UNREADABLE =
    "q7 cannot read it as a recording: it was moved or deleted, cannot be read, or is shorter "
    "than a second.";
constexpr const char* REFUSED = "The service refused it: %s";
constexpr const char* NOT_REGISTERED = "q7 could not register it with the service.";
constexpr const char* ID_TAKEN =
    "The service answered with a job that q7 holds already, that of \u201c%s\u201d: nothing of "
    "it was changed.";
constexpr const char* NOT_TRIED = "Not started: the service stopped the upload at \u201c%s\u201d.";

/// The text of `key` (`fallback` where the table has none) with each "%s" filled in order by
/// `values`; the texts are never read as a format.
wxString filledIn(const char* key, const char* fallback, std::initializer_list<std::wstring> values)
{
    wxString text(languageText(key));
    if (text.empty()) {
        text = wxString::FromUTF8(fallback);
    }
    wxString result;
    auto value = values.begin();
    for (std::size_t at = 0;;) {
        const std::size_t found = text.find("%s", at);
        if (found == wxString::npos || value == values.end()) {
            result += text.substr(at);
            return result;
        }
        result += text.substr(at, found - at) + wxString(*value++);
        at = found + 2;
    }
}

/// The service's own words for a refusal, in the user's language where the table knows its
/// reason; its status where it gave none.
std::wstring refusalOf(const Q7RestError& error)
{
    Q7RestError copy = error;
    if (Q7XClient::errorLocalization) {
        Q7ErrorUtil::i18n(copy, "Q7X_");
    }
    wxString words = !copy.getMessage().empty() ? copy.getMessage() : copy.getTitle();
    if (words.empty()) {
        words = wxString::Format("HTTP %d", error.getStatusCode());
    }
    return words.ToStdWstring();
}

/// The recordings of a batch that got no job, each with its reason, and the one error that names
/// them all.
class NotStartedRecordings {
public:
    /// Recordings of one name from the batch's folders are named with the folders that tell
    /// them apart.
    explicit NotStartedRecordings(const std::vector<std::wstring>& batch = {})
    {
        const std::vector<std::wstring> names = FileNames::distinctNames(batch);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            m_names.emplace(batch[i], shownName(names[i]));
        }
    }
    /// The name of a recording of the batch.
    std::wstring nameOf(const std::wstring& path) const
    {
        const auto found = m_names.find(path);
        return found != m_names.end() ? found->second : displayName(path);
    }
    void add(const std::wstring& path, const wxString& reason)
    {
        const std::wstring name = nameOf(path);
        wxLogWarning("No transcription job for %s: %s", wxString(path), reason);
        m_lines += (m_lines.empty() ? wxString() : wxString("\n")) + wxString(name) + ": " + reason;
    }
    bool empty() const { return m_lines.empty(); }
    Q7RestError summary() const
    {
        Q7RestError error = summaryError("The creation of one or more jobs has failed!",
                                         "One or more jobs cannot be created");
        error.setDetails(m_lines);
        return error;
    }

private:
    std::map<std::wstring, std::wstring> m_names;
    wxString m_lines;
};

/// A creation answered with the id of a job that q7 holds already: taking it would list the
/// recording with that job's state and write its job file over the other's, private key and all.
class JobIdTaken : public std::runtime_error {
public:
    explicit JobIdTaken(std::wstring holder)
        : std::runtime_error("the service answered with the id of a job q7 holds already"),
          m_holder(std::move(holder))
    {
    }
    /// The name of the recording whose job it is; empty for a job file of an earlier session.
    const std::wstring& holder() const { return m_holder; }

private:
    std::wstring m_holder;
};

/// The job record of a media file; none when the file cannot be read (the reason is logged).
std::shared_ptr<Q7XJob> createJobRecord(const std::wstring& path, const std::string& language,
                                        const Q7XJobOptions& options)
{
    try {
        return Q7XJob::create(path, language, options);
    } catch (const std::exception& failure) {
        wxLogWarning("The media file %s cannot be read for its job: %s", wxString(path),
                     wxString::FromUTF8(failure.what()));
    }
    return nullptr;
}

/// The declared type of the upload's part: a video's own type for the video containers the
/// upload dialog offers, "audio/mpeg" for everything else.
std::string uploadContentType(const Q7XJob& job)
{
    std::string extension = uploadFileName(job);
    const std::size_t dot = extension.rfind('.');
    extension = dot == std::string::npos ? std::string() : extension.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const std::map<std::string, std::string> videoTypes = {
        {"avi", "video/x-msvideo"},  {"flv", "video/x-flv"},     {"m4v", "video/x-m4v"},
        {"mkv", "video/x-matroska"}, {"mov", "video/quicktime"}, {"mp4", "video/mp4"},
        {"mpeg", "video/mpeg"},      {"mpg", "video/mpeg"},      {"mts", "video/mp2t"},
        {"webm", "video/webm"},      {"wmv", "video/x-ms-wmv"},
    };
    const auto found = videoTypes.find(extension);
    return found == videoTypes.end() ? std::string("audio/mpeg") : found->second;
}

/// The state and its text from the service's answer about the job (the last answer of its
/// upload), where it is a job resource of this job that carries them; nothing else is taken
/// from it.
void takeStateOfAnswer(const std::string& answer, Q7XJob& job)
{
    json_error_t error;
    json_t* root = json_loadb(answer.data(), answer.size(), 0, &error);
    const json_t* id = json_is_object(root) ? json_object_get(root, "technicalId") : nullptr;
    const bool ours =
        json_is_object(root) &&
        (id == nullptr || (json_is_string(id) && job.getTechnicalId() == json_string_value(id)));
    if (ours) {
        if (const json_t* status = json_object_get(root, "status"); json_is_string(status)) {
            job.setStateByQ7RecJobState(json_string_value(status));
        }
        if (const json_t* text = json_object_get(root, "statusText"); json_is_string(text)) {
            job.setStateText(Converter::str2wstrReplacing(json_string_value(text)));
        }
    }
    json_decref(root);
}

/// Why a recording whose creation named a held job got none.
wxString heldReason(const JobIdTaken& taken)
{
    return filledIn("Q7X_JOB_ID_TAKEN", ID_TAKEN,
                    {taken.holder().empty() ? std::wstring(L"\u2026") : taken.holder()});
}

bool hasLink(const Q7RestClient& client, const std::string& relation)
{
    return !client.getResourceUrl(relation).empty();
}

}  // namespace

void Q7XClient::createJobOnServer(const std::shared_ptr<Q7XJob>& job,
                                  const std::shared_ptr<Q7RestClient>& client,
                                  const std::string& wordList)
{
    if (!job || !client) {
        return;
    }
    const std::string request = createJobRequest(*job, wordList);
    client->navigateToRoot();
    if (client->resourceGet("myuser")) {
        client->resourcePost("jobs", request);
    }
    std::string message;
    if (!isCreateJobResponseValid(job, client, wordList, message)) {
        onCreateJobResponseValidationFailed(message);
    }
    const std::string technicalId = client->getStringValue("technicalId");
    if (technicalId.empty()) {
        // An answer that names no job (an empty object, a page of a server in front of the
        // service) registered nothing the client could upload to or ask about: creating it
        // again would only reserve the quota twice.
        throw std::runtime_error("the service's answer names no job (HTTP " +
                                 std::to_string(client->getResponseStatusCode()) + ")");
    }
    throwIfHeld(job, technicalId);
    job->setTechnicalId(technicalId);
    job->setUri(client->getResourceUrl("self"));
}

void Q7XClient::throwIfHeld(const std::shared_ptr<Q7XJob>& job, const std::string& technicalId)
{
    {
        const std::lock_guard lock(m_jobsMutex);
        for (const std::shared_ptr<Q7XJob>& listed : m_jobs) {
            if (listed != job && listed->getTechnicalId() == technicalId) {
                throw JobIdTaken(displayName(listed->getFilePath()));
            }
        }
    }
    // A job file of an earlier session that is not listed yet (its reading runs) is held too.
    const std::shared_ptr<Q7XJob> named = Q7XJob::create();
    named->setTechnicalId(technicalId);
    const std::string file = getJobFilePath(named);
    std::error_code error;
    if (!file.empty() && std::filesystem::exists(file, error)) {
        throw JobIdTaken(std::wstring());
    }
}

bool Q7XClient::isCreateJobResponseValid(const std::shared_ptr<Q7XJob>& job,
                                         const std::shared_ptr<Q7RestClient>& client,
                                         const std::string& wordList, std::string& message) const
{
    if (!job || !client) {
        message = "Missing job or rest client.";
        return false;
    }
    json_error_t error;
    json_t* root = json_loads(client->getResponseString().c_str(), 0, &error);
    if (!json_is_object(root)) {
        json_decref(root);
        message = "Create job response is not valid JSON.";
        return false;
    }
    std::string found;
    json_t* technicalId = json_object_get(root, "technicalId");
    if (technicalId == nullptr) {
        found += "technicalId missing. ";
    } else if (!json_is_string(technicalId) || json_string_length(technicalId) == 0) {
        found += "technicalId is empty. ";
    }
    if (!wordList.empty()) {
        json_t* echoed = json_object_get(root, "wordList");
        if (echoed == nullptr) {
            found += "wordList missing in response. ";
        } else if (!json_is_string(echoed) || wordList != json_string_value(echoed)) {
            // The words are the user's (names, places of the interview): only their size is
            // logged.
            found += "wordList mismatch (request of " + std::to_string(wordList.size()) +
                     " bytes, response " +
                     (json_is_string(echoed)
                          ? "of " + std::to_string(json_string_length(echoed)) + " bytes"
                          : std::string("not a string")) +
                     "). ";
        }
    }
    json_decref(root);
    if (found.empty()) {
        return true;
    }
    message += found;
    return false;
}

void Q7XClient::onCreateJobResponseValidationFailed(const std::string& message) const
{
    wxLogWarning("Create job response validation failed: %s", wxString::FromUTF8(message));
}

void Q7XClient::createNewJobs(const std::vector<std::wstring>& paths, const std::string& language,
                              const Q7XJobOptions& options, const std::string& wordList)
{
    if (std::shared_ptr<Q7RestClient> client = doLogin(true, REQUEST_CONTEXT_LOGGED_IN)) {
        createNewJobs(paths, language, options, client, wordList);
    }
}

void Q7XClient::createNewJobs(const std::vector<std::wstring>& paths, const std::string& language,
                              const Q7XJobOptions& options,
                              const std::shared_ptr<Q7RestClient>& client,
                              const std::string& wordList)
{
    std::vector<std::shared_ptr<Q7XJob>> created;
    // Every recording that got no job, named with its reason: the user must learn which ones to
    // upload again.
    NotStartedRecordings notStarted(paths);
    const auto notTriedAfter = [&](std::size_t index) {
        const std::wstring stoppedAt = notStarted.nameOf(paths[index]);
        for (std::size_t rest = index + 1; rest < paths.size(); ++rest) {
            notStarted.add(paths[rest], filledIn("Q7X_JOB_NOT_TRIED", NOT_TRIED, {stoppedAt}));
        }
    };
    for (std::size_t index = 0; index < paths.size(); ++index) {
        const std::wstring& path = paths[index];
        std::shared_ptr<Q7XJob> job = createJobRecord(path, language, options);
        if (!job) {
            notStarted.add(path, filledIn("Q7X_JOB_MEDIA_UNREADABLE", MEDIA_UNREADABLE, {}));
            continue;
        }
        job->setWordList(wordList);
        try {
            createJobOnServer(job, client, wordList);
        } catch (const Poco::Net::HTTPException&) {
            const Q7RestError error = answerError(*client);
            notStarted.add(path, filledIn("Q7X_JOB_REFUSED", REFUSED, {refusalOf(error)}));
            const int status = error.getStatusCode();
            if (status >= 500 || status == 401 || status == 403 || status == 404) {
                // The service is not taking jobs now: the rest is not tried, and named.
                notTriedAfter(index);
                if (!created.empty()) {
                    notify(Q7XEvent::BULK_CREATED);
                }
                // Named before the central handling, which may end the session and with it the
                // stored errors.
                addError(Q7XEvent::CREATE_JOB_FAILED, notStarted.summary());
                const bool endsSession =
                    handleError(Q7XEvent::Q7REC_ERROR, error,
                                RestRequestContext{REQUEST_CONTEXT_LOGGED_IN, nullptr})
                        .second;
                // The jobs created before hold their quota at the service: their uploads start
                // as those of a whole batch do. A session that ends takes them with it; the
                // next login resumes them.
                if (!endsSession) {
                    for (const std::shared_ptr<Q7XJob>& job : created) {
                        uploadJob(job);
                    }
                }
                return;
            }
            const std::string reason = error.getReasonStr().utf8_string();
            if (paths.size() == 1 && (reason == "Q7E27" || reason == "Q7E37")) {
                Q7RestError named = error;
                named.setDetails(wxString(displayName(path)));
                addError(Q7XEvent::CREATE_JOB_FAILED, named);
                return;
            }
            if (status == 402 && reason == "Q7E36") {
                notTriedAfter(index);
                break;
            }
            continue;
        } catch (const JobIdTaken& taken) {
            wxLogWarning("Creating the job of %s failed: %s", wxString(path),
                         wxString::FromUTF8(taken.what()));
            notStarted.add(path, heldReason(taken));
            continue;
        } catch (const std::exception& failure) {
            // One file's fault must not end the batch: the others are still created.
            wxLogWarning("Creating the job of %s failed: %s", wxString(path),
                         wxString::FromUTF8(failure.what()));
            notStarted.add(path, filledIn("Q7X_JOB_NOT_REGISTERED", NOT_REGISTERED, {}));
            continue;
        }
        try {
            saveJob(job);
        } catch (const std::exception& failure) {
            // The service holds the job and its quota: it stays listed and is uploaded.
            wxLogWarning("The job file of %s cannot be written: %s", wxString(path),
                         wxString::FromUTF8(failure.what()));
        }
        job->connect(Q7XJobEvent::CHANGED, &Q7XClient::onJobChanged, this);
        {
            std::lock_guard lock(m_jobsMutex);
            m_jobs.push_back(job);
        }
        created.push_back(job);
    }
    if (!created.empty()) {
        notify(Q7XEvent::BULK_CREATED);
        refreshQuotaAsync();
    }
    for (const std::shared_ptr<Q7XJob>& job : created) {
        uploadJob(job);
    }
    if (!notStarted.empty()) {
        addError(Q7XEvent::CREATE_JOB_FAILED, notStarted.summary());
    }
}

void Q7XClient::createNewJobsAsync(std::vector<std::wstring> paths, std::string language,
                                   Q7XJobOptions options, std::string wordList,
                                   std::function<void()> done)
{
    if (m_stopping) {
        return;
    }
    registerWorkerThread(SafeThread::create(
        "Q7XClient::createNewJobs",
        [this, paths = std::move(paths), language = std::move(language),
         options = std::move(options), wordList = std::move(wordList), done = std::move(done)] {
            createNewJobs(paths, language, options, wordList);
            if (done && !m_stopping && m_eventHandler != nullptr) {
                // Behind the creation's events, so that the jobs are listed when it runs.
                m_eventHandler->CallAfter(done);
            }
        }));
}

void Q7XClient::createNewJob(const std::wstring& path, const std::string& language,
                             const Q7XJobOptions& options, const std::string& wordList)
{
    std::shared_ptr<Q7RestClient> client = doLogin(true, REQUEST_CONTEXT_LOGGED_IN);
    if (!client) {
        return;
    }
    std::shared_ptr<Q7XJob> job = createJobRecord(path, language, options);
    if (!job) {
        addError(Q7XEvent::CREATE_JOB_FAILED,
                 summaryError("The creation the job has failed!",
                              "Possibly the media file cannot be read"));
        return;
    }
    job->setWordList(wordList);
    job->connect(Q7XJobEvent::CHANGED, &Q7XClient::onJobChanged, this);
    {
        std::lock_guard lock(m_jobsMutex);
        m_jobs.push_back(job);
    }
    try {
        createJobOnServer(job, client, wordList);
        saveJob(job);
        notify(Q7XEvent::JOB_CREATED);
        uploadJob(job);
    } catch (const Poco::Net::HTTPException&) {
        addError(Q7XEvent::CREATE_JOB_FAILED, answerError(*client));
    } catch (const JobIdTaken& taken) {
        // The recording is not listed with the other job's state.
        {
            std::lock_guard lock(m_jobsMutex);
            std::erase(m_jobs, job);
        }
        NotStartedRecordings notStarted;
        notStarted.add(path, heldReason(taken));
        addError(Q7XEvent::CREATE_JOB_FAILED, notStarted.summary());
    } catch (const std::runtime_error& failure) {
        wxLogWarning("Creating the job of %s failed: %s", wxString(path),
                     wxString::FromUTF8(failure.what()));
        NotStartedRecordings notStarted;
        notStarted.add(path, filledIn("Q7X_JOB_NOT_REGISTERED", NOT_REGISTERED, {}));
        addError(Q7XEvent::CREATE_JOB_FAILED, notStarted.summary());
    }
}

void Q7XClient::uploadJob(const std::shared_ptr<Q7XJob>& job)
{
    if (m_stopping || !m_loggedIn || !job) {
        return;
    }
    // The login of the upload waits for the service on the upload's own worker: the caller (the
    // login's resumption of interrupted uploads, a batch of new jobs) goes on at once.
    registerWorkerThread(SafeThread::create("Q7XClient::uploadJob", [this, job] {
        if (std::shared_ptr<Q7RestClient> client = doLogin(true, REQUEST_CONTEXT_LOGGED_IN)) {
            runUpload(job, client);
        }
    }));
}

void Q7XClient::uploadJob(const std::shared_ptr<Q7XJob>& job,
                          const std::shared_ptr<Q7RestClient>& client)
{
    if (m_stopping || !m_loggedIn || !job || !client) {
        return;
    }
    registerWorkerThread(SafeThread::create("Q7XClient::uploadJob",
                                            [this, job, client] { runUpload(job, client); }));
}

void Q7XClient::runUpload(const std::shared_ptr<Q7XJob>& job,
                          const std::shared_ptr<Q7RestClient>& client)
{
    try {
        doUpload(job, client);
    } catch (const Poco::Net::HTTPException&) {
        const Q7RestError error = answerError(*client);
        if (error.getReasonStr() == "Q7CE01") {
            if (!m_stopping) {
                requestLogout(CONNECTIVITY_LOST);
            }
        } else {
            addError(Q7XEvent::UPLOAD_JOB_FAILED, error);
        }
    } catch (const Poco::Net::NetException&) {
        if (!m_stopping) {
            requestLogout(CONNECTIVITY_LOST);
        }
    } catch (...) {
        addError(Q7XEvent::UPLOAD_JOB_FAILED, Q7RestError(Q7ErrorReason::Q7CE00));
    }
}

void Q7XClient::doUpload(const std::shared_ptr<Q7XJob>& job,
                         const std::shared_ptr<Q7RestClient>& client)
{
    if (!job->getTechnicalId().empty()) {
        updateJobs(std::list<std::shared_ptr<Q7XJob>>{job}, client);
        const std::string uri = job->getUri();
        if (uri.empty()) {
            throw Poco::IOException("The job has no address at the service");
        }
        client->openUrl("GET", std::string(), uri, "application/json", "application/json");
    } else {
        createJobOnServer(job, client, std::string());
    }
    if (!client->resourceGet("upload")) {
        throw Poco::IOException("The service offers no upload for the job");
    }
    job->setState(Q7XJob::IN_UPLOAD);
    const std::string path = Converter::wstr2str(job->getFilePath());
    while (hasLink(*client, "nextChunk") && !m_stopping) {
        client->resourceGet("nextChunk");
        const std::int64_t offset = client->getInt64Value("offset");
        const std::int64_t size = client->getInt64Value("size");
        if (offset < 0 || size < 1 || size > std::numeric_limits<std::uint32_t>::max() ||
            size > MAX_CHUNK_BYTES) {
            throw Poco::IOException("Invalid chunk descriptor from server: offset=" +
                                    std::to_string(offset) + " size=" + std::to_string(size));
        }
        std::string chunk(static_cast<std::size_t>(size), '\0');
        {
            std::ifstream in(path, std::ios::binary);
            if (!in || !in.seekg(offset)) {
                throw Poco::IOException("Cannot seek to offset " + std::to_string(offset) + " in " +
                                        path);
            }
            in.read(chunk.data(), size);
            if (in.gcount() != size) {
                throw Poco::IOException("Short read at offset " + std::to_string(offset) +
                                        ": expected " + std::to_string(size) + " bytes, got " +
                                        std::to_string(in.gcount()));
            }
        }
        const auto checksum = static_cast<std::uint32_t>(
            ::crc32(::crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(chunk.data()),
                    static_cast<uInt>(chunk.size())));
        const std::string url =
            client->getResourceUrl("self") + "?checksum=" + std::to_string(checksum);
        std::string body = std::string("--") + UPLOAD_BOUNDARY +
                           "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" +
                           uploadFileName(*job) + "\"\r\nContent-Length: " + std::to_string(size) +
                           "\r\nContent-Type: " + uploadContentType(*job) + "\r\n\r\n";
        body += chunk;
        body += std::string("\r\n\r\n--") + UPLOAD_BOUNDARY + "--\r\n";
        chunk.clear();
        chunk.shrink_to_fit();
        try {
            client->openUrl("POST", body, url,
                            std::string("multipart/form-data; boundary=") + UPLOAD_BOUNDARY,
                            "application/json");
        } catch (const Poco::Net::HTTPException&) {
            if (client->getResponseStatusCode() != 408) {
                throw;
            }
        }
        job->setProgressPercent(
            static_cast<std::uint32_t>(client->getIntegerValue("progressPercent")));
    }
    int finishPosts = 0;
    while (hasLink(*client, "finish")) {
        if (++finishPosts > MAX_FINISH_POSTS) {
            throw Poco::IOException("The service keeps offering to finish the upload");
        }
        client->resourcePost("finish");
    }
    if (m_stopping) {
        return;
    }
    // The service has every byte: the panel shows the job as finished at once, not only after
    // the next poll, with the state and text of the service's last answer where it gave them.
    const std::wstring uploadText = job->getStateText();
    job->setState(Q7XJob::QUEUED);
    takeStateOfAnswer(client->getResponseString(), *job);
    if (job->getState() != Q7XJob::IN_UPLOAD && job->getStateText() == uploadText &&
        !uploadText.empty()) {
        // The upload's text no longer says what the job is doing: the service is asked.
        try {
            updateJobs(std::list<std::shared_ptr<Q7XJob>>{job}, client);
        } catch (const Poco::Exception&) {
            // The next tick asks again.
        }
    }
}
