// The transcription jobs of the client and their encrypted local job files.
#include "data/Q7XJob.h"
#include "services/transcription/Q7XClient.h"
#include "utils/SafeThread.h"
#include "utils/StringUtils.h"
#include "utils/crypt/CryptUtils.h"

#include <Poco/DigestEngine.h>
#include <Poco/SHA2Engine.h>
#include <wx/log.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Keeps the client's job list in step with one password-encrypted file per job. A save turns a job
// into a pending write of path, JSON and digest, encrypts it and replaces the file; the digests
// remembered per path let unchanged jobs be skipped. Reading decrypts the files, merges unknown
// jobs into the list and records their digests. Where both locks are needed, m_jobsMutex is taken
// before m_jobFileDigestsMutex. Changes of listed jobs arrive at onJobChanged(), which a
// JobChangeBatch on the same thread folds into one event.
constexpr const char* jobFileExtension = ".q7xj";

/// The user's password as UTF-8; the caller wipes it.
std::optional<std::string> userPassword(CredentialsProvider* provider)
{
    if (provider == nullptr) {
        return std::nullopt;
    }
    std::optional<Credentials> credentials = provider->getUserCredentials();
    if (!credentials || !credentials->getPassword().IsOk()) {
        return std::nullopt;
    }
    return credentials->getPassword().GetAsUtf8();
}

/// Writes `content` to `path` through "<path>.tmp": user-only, flushed to the disk before the
/// rename, so a crash leaves either the old or the new file. The job file holds the only key to
/// the job's result.
bool writeDurably(const std::string& path, const std::string& content)
{
    const std::string temporary = path + ".tmp";
    // The mode given here counts only when the file is created; a temporary file left by an
    // interrupted write is truncated and gets its mode from the fchmod below.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    ::fchmod(fd, 0600);
    std::size_t written = 0;
    bool ok = true;
    while (ok && written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        // A signal that interrupts the write before any byte went out is no failure: the same
        // range is tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A return of 0 counts as a failure too, since it would otherwise keep the loop running
        // without progress. A short write just moves the start: 100 of 250 bytes written leaves
        // 150 for the next turn.
        ok = n > 0;
        if (ok) {
            written += static_cast<std::size_t>(n);
        }
    }
    ok = ok && ::fsync(fd) == 0;
    // close() stands first so that the descriptor is released even after a failed write or flush.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename is an entry in the folder, so the folder is flushed as well. This step is best
    // effort: the new file is already in place, and true is returned whatever comes of it.
    const std::string folder = fs::path(path).parent_path().string();
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<std::string> readWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return content;
}

/// Tells whether a job file must be written again: the SHA-256 over the job's JSON and the
/// password its file is encrypted with (a new password has every file written anew).
std::string jobDigest(const std::string& plain, const std::string& password)
{
    Poco::SHA2Engine engine(Poco::SHA2Engine::SHA_256);
    engine.update(plain);
    // The zero byte marks where the JSON ends; without it "ab" with "c" and "a" with "bc" would
    // give the same digest.
    engine.update('\0');
    engine.update(password);
    return Poco::DigestEngine::digestToHex(engine.digest());
}

}  // namespace

bool Q7XClient::isSafeTechnicalId(const std::string& technicalId)
{
    // The id becomes a file name, so it must be a single path component: a slash would lead to
    // another folder, and a zero byte would cut the name short at the system calls.
    return !technicalId.empty() && technicalId != "." && technicalId != ".." &&
           technicalId.find('/') == std::string::npos &&
           technicalId.find('\0') == std::string::npos;
}

std::string Q7XClient::getJobFilePath(const std::shared_ptr<Q7XJob>& job) const
{
    const std::string technicalId = job ? job->getTechnicalId() : std::string();
    const std::string folder = getJobPath();
    // Without a job folder a relative name would land in the working directory.
    if (!isSafeTechnicalId(technicalId) || folder.empty()) {
        return std::string();
    }
    return (fs::path(folder) / (technicalId + jobFileExtension)).string();
}

// Returns a write only when the file is missing or differs from what was last written or read. The
// returned value carries the job's JSON in the clear, so it must go on to writeJobFile(), which
// wipes it.
std::optional<Q7XClient::JobFileWrite> Q7XClient::jobFileWrite(const std::shared_ptr<Q7XJob>& job,
                                                               const std::string& password)
{
    if (!job || job->getTechnicalId().empty()) {
        return std::nullopt;
    }
    JobFileWrite write;
    write.path = getJobFilePath(job);
    if (write.path.empty()) {
        wxLogWarning("A job with an unusable technical id is kept without a job file");
        return std::nullopt;
    }
    write.plain = job->asJson();
    write.digest = jobDigest(write.plain, password);
    const std::lock_guard lock(m_jobFileDigestsMutex);
    const auto found = m_jobFileDigests.find(write.path);
    std::error_code error;
    // The existence check has a file that was removed from outside written again although its
    // digest still matches; an error while checking also leads to a write.
    if (found != m_jobFileDigests.end() && found->second == write.digest &&
        fs::exists(write.path, error)) {
        StringUtils::wipe(write.plain);
        return std::nullopt;
    }
    return write;
}

void Q7XClient::writeJobFile(JobFileWrite& write, const std::string& password)
{
    std::string encrypted;
    try {
        encrypted = CryptUtils::encryptSymmetric(write.plain, password);
    } catch (const std::exception&) {
        // An empty result stands for a failed encryption, so that the plain text is wiped on this
        // path too before returning.
        encrypted.clear();
    }
    StringUtils::wipe(write.plain);
    if (encrypted.empty()) {
        return;
    }
    const fs::path folder = fs::path(write.path).parent_path();
    std::error_code error;
    if (!folder.empty() && !fs::exists(folder, error)) {
        fs::create_directories(folder, error);
        // Only a folder created here is restricted to its owner; one that existed keeps its
        // permissions. Errors of both calls are not examined, as a missing folder makes the write
        // below fail.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    }
    // The digest is recorded only after a successful write, so a failed one is tried again with
    // the next save.
    if (writeDurably(write.path, encrypted)) {
        const std::lock_guard lock(m_jobFileDigestsMutex);
        m_jobFileDigests[write.path] = write.digest;
    }
}

void Q7XClient::saveJob(const std::shared_ptr<Q7XJob>& job)
{
    std::optional<std::string> password = userPassword(m_credentialsProvider);
    if (!password) {
        return;
    }
    if (std::optional<JobFileWrite> write = jobFileWrite(job, *password)) {
        writeJobFile(*write, *password);
    }
    StringUtils::wipe(*password);
}

void Q7XClient::saveAllJobs(bool onWorker)
{
    std::optional<std::string> password = userPassword(m_credentialsProvider);
    if (!password) {
        return;
    }
    std::vector<JobFileWrite> writes;
    {
        // The lock covers only taking the JSON and digests; the slow encryption and disk writes
        // follow without it, working on these copies.
        std::lock_guard lock(m_jobsMutex);
        for (const std::shared_ptr<Q7XJob>& job : m_jobs) {
            if (std::optional<JobFileWrite> write = jobFileWrite(job, *password)) {
                writes.push_back(std::move(*write));
            }
        }
    }
    // Both arguments are references, so the wipe reaches the caller's password itself, and it
    // comes last because every file needs the key.
    const auto writeAll = [this](std::vector<JobFileWrite>& jobs, std::string& key) {
        for (JobFileWrite& write : jobs) {
            writeJobFile(write, key);
        }
        StringUtils::wipe(key);
    };
    if (writes.empty()) {
        StringUtils::wipe(*password);
    } else if (onWorker) {
        // Each file is written whole through its temporary copy: a kill midway loses no job.
        registerWorkerThread(
            SafeThread::create("Q7XClient::saveJobs",
                               [writeAll, writes = std::move(writes),
                                key = std::move(*password)]() mutable { writeAll(writes, key); }));
    } else {
        writeAll(writes, *password);
    }
}

void Q7XClient::importJobs()
{
    const bool added = readJobFiles();
    // Cleared before the notification, so that a listener asking during BULK_CREATED no longer
    // finds the reading in progress.
    m_readingJobFiles = false;
    if (added) {
        // The import ends after the login was announced: the job list learns of its jobs as of
        // new ones.
        notify(Q7XEvent::BULK_CREATED);
    }
}

bool Q7XClient::readJobFiles()
{
    const fs::path folder(getJobPath());
    if (folder.empty() || !fs::is_directory(folder)) {
        return false;
    }
    // The files are read and their keys derived (tens of milliseconds each) without the job
    // list's lock, which the main thread takes to show the jobs; only the additions hold it.
    struct Imported {
        std::shared_ptr<Q7XJob> job;
        fs::path file;
        // Empty when the file has to be written again.
        std::string digest;
    };
    std::vector<Imported> imported;
    std::error_code listing;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, listing)) {
        if (entry.path().extension() != jobFileExtension) {
            continue;
        }
        std::optional<std::string> content = readWhole(entry.path());
        if (!content || content->empty()) {
            continue;
        }
        // Fetched anew for each file and wiped after it, so the password does not stay in memory
        // for the whole import.
        std::optional<std::string> password = userPassword(m_credentialsProvider);
        if (!password) {
            continue;
        }
        std::string plain;
        try {
            plain = CryptUtils::decryptSymmetric(*content, *password);
        } catch (const std::runtime_error&) {
            // Another account's file, or a damaged one: left on disk for its owner.
            plain.clear();
        }
        std::shared_ptr<Q7XJob> job = plain.empty() ? nullptr : Q7XJob::createFromJson(plain);
        // A file of the earlier form is written anew with the next save.
        std::string digest = job && CryptUtils::isOfCurrentForm(*content)
                                 ? jobDigest(job->asJson(), *password)
                                 : std::string();
        StringUtils::wipe(*password);
        StringUtils::wipe(plain);
        if (job) {
            imported.push_back({std::move(job), entry.path(), std::move(digest)});
        }
    }
    bool added = false;
    std::lock_guard lock(m_jobsMutex);
    for (Imported& found : imported) {
        const std::shared_ptr<Q7XJob>& job = found.job;
        // A job is known when both id and media path match. As the list grows within this loop,
        // two files holding the same job add it only once.
        const bool known = std::any_of(m_jobs.begin(), m_jobs.end(), [&job](const auto& other) {
            return other->getTechnicalId() == job->getTechnicalId() &&
                   other->getFilePath() == job->getFilePath();
        });
        if (known) {
            continue;
        }
        job->connect(Q7XJobEvent::CHANGED, &Q7XClient::onJobChanged, this);
        m_jobs.push_back(job);
        added = true;
        // The file the job's own name points at holds it as read: it need not be written.
        const std::string path = getJobFilePath(job);
        // A file "copy.q7xj" holding the job "abc" does not match "abc.q7xj": no digest is
        // recorded, and the next save creates the file under the job's own name.
        if (!found.digest.empty() && fs::path(path).filename() == found.file.filename()) {
            const std::lock_guard digestsLock(m_jobFileDigestsMutex);
            m_jobFileDigests[path] = found.digest;
        }
    }
    return added;
}

void Q7XClient::deleteJobFile(const std::shared_ptr<Q7XJob>& job)
{
    if (!job || job->getTechnicalId().empty()) {
        return;
    }
    const std::string path = getJobFilePath(job);
    if (path.empty()) {
        wxLogWarning("A job with an unusable technical id has no job file to delete");
        return;
    }
    {
        const std::lock_guard lock(m_jobFileDigestsMutex);
        // Forgotten before the removal, so the map does not go on describing a file that is about
        // to disappear.
        m_jobFileDigests.erase(path);
    }
    std::error_code error;
    // A file that does not exist yields false without an error, so neither message below appears
    // for it.
    const bool removed = fs::remove(path, error);
    if (removed) {
        wxLogMessage("Job file removed: %s", wxString::FromUTF8(path));
    }
    if (error) {
        const wxString message =
            wxString::Format("Cant remove jobFile: %ls", wxString::FromUTF8(path).wc_str());
        addError(Q7XEvent::Q7REC_ERROR,
                 Q7RestError(-1, "Failed to delete local Job-File", message, wxString()));
        wxLogMessage("%s", message);
    }
}

// Kept per thread: a batch gathers only changes raised on the thread that opened it, while those
// of other threads are announced at once. Batches form a stack through m_outer and must end in
// reverse order on their own thread.
thread_local Q7XClient::JobChangeBatch* Q7XClient::JobChangeBatch::s_current = nullptr;

Q7XClient::JobChangeBatch::JobChangeBatch(Q7XClient& client) : m_client(client), m_outer(s_current)
{
    s_current = this;
}

Q7XClient::JobChangeBatch::~JobChangeBatch()
{
    // Restored before any notification, so that a job change raised by a listener is not credited
    // to the batch that is ending.
    s_current = m_outer;
    if (!m_changed) {
        return;
    }
    // Nested batches of one client pass the mark outwards: an inner batch with five changes inside
    // an outer one gives a single event, when the outer ends. If the enclosing batch belongs to
    // another client, the event goes out here.
    if (m_outer != nullptr && &m_outer->m_client == &m_client) {
        m_outer->m_changed = true;
    } else {
        m_client.notify(Q7XEvent::JOB_STATE_CHANGED);
    }
}

// Returns true when the change was absorbed by the innermost batch; on false the caller has to
// notify by itself.
bool Q7XClient::JobChangeBatch::keep(const Q7XClient& client)
{
    JobChangeBatch* batch = s_current;
    if (batch == nullptr || &batch->m_client != &client) {
        return false;
    }
    batch->m_changed = true;
    return true;
}

SlotResult Q7XClient::onJobChanged(Q7XJobEventSlotData)
{
    if (!JobChangeBatch::keep(*this)) {
        notify(Q7XEvent::JOB_STATE_CHANGED);
    }
    return SlotResult::NEXT_SLOT;
}

// Takes no lock, so the caller must hold m_jobsMutex.
void Q7XClient::forgetJobsLocked()
{
    for (const std::shared_ptr<Q7XJob>& job : m_jobs) {
        // Others may still share ownership of a job; without disconnecting, its later changes
        // would go on calling this client.
        job->disconnect(Q7XJobEvent::CHANGED, &Q7XClient::onJobChanged, this);
    }
    m_jobs.clear();
}
