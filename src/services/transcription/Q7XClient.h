#pragma once

#include "data/ProjectSwitch.h"
#include "data/Q7XJobOptions.h"
#include "data/Q7XMessage.h"
#include "services/account/AGBClient.h"
#include "services/account/AddressesClient.h"
#include "services/account/CancellationsClient.h"
#include "services/account/QuotasClient.h"
#include "services/account/UsersAvvClient.h"
#include "services/account/UsersClient.h"
#include "services/account/dto/AddressDto.h"
#include "services/account/dto/AvvDto.h"
#include "services/account/dto/CancellationDto.h"
#include "services/account/dto/QuotaDto.h"
#include "services/account/dto/SecurityCode.h"
#include "services/account/dto/UserDto.h"
#include "services/account/dto/Verification.h"
#include "services/transcription/LanguageModelsClient.h"
#include "services/transport/Credentials.h"
#include "services/transport/Q7Error.h"
#include "services/transport/RestRequestContext.h"
#include "services/transport/TranscriptionSession.h"
#include "settings/PreferenceObserver.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class BookingsPageDto;
class TakeOverBatch;
class ClientStopToken;
class HalLinkCache;
class Q7RestClient;
class Q7XJob;
struct Q7XJobEventSlotData;
class Q7XEventObserveable;
class wxEvtHandler;
class wxThreadEvent;
struct BookingsQuery;
namespace Poco {
class Timer;
}

/// The slot data of the transcription service client's events.
struct Q7XEventSlotData {
    Q7XEvent event;
    Q7XEventObserveable* sender = nullptr;
};

/// The client's event signals, one per `Q7XEvent` value. The client's own events reach the slots
/// on the main thread. Listeners disconnect the same members before they die.
class Q7XEventObserveable : public RegistryActionObserveable<Q7XEvent, Q7XEventSlotData> {
public:
    Q7XEventObserveable();
    ~Q7XEventObserveable() override = default;

    template <typename T>
    boost::signals2::connection connectQ7XEvent(Q7XEvent event,
                                                SlotResult (T::*slot)(Q7XEventSlotData), T* object)
    {
        return connect(event, slot, object);
    }

    template <typename T>
    void disconnectQ7XEvent(Q7XEvent event, SlotResult (T::*slot)(Q7XEventSlotData), T* object)
    {
        disconnect(event, slot, object);
    }

    virtual SlotResult notifyQ7XEvent(Q7XEvent event)
    {
        return notify(event, Q7XEventSlotData{event, this});
    }
};

/// The process-wide client of the online transcription service: the user's session (login,
/// logout, forced logout), the error store, the account flows before a login and the cached
/// account state. Every outcome reaches the subscribers as a `Q7XEvent` posted to the main
/// thread; a failure is stored under its event first and read there with `getErrors`.
class Q7XClient : public Q7XEventObserveable, public PreferenceObserver {
public:
    /// Why a session ended.
    enum LogoutReason : std::int32_t {
        NONE = 0,
        UNAUTHORIZED = 1,
        CONNECTIVITY_LOST = 2,
        MAINTENANCE = 3,
    };
    struct LogoutContext {
        LogoutReason reason = NONE;
        /// Only for MAINTENANCE.
        std::optional<Q7RestError> error;
    };
    /// `first` is always set; `second` tells that the error forces a logout.
    using ErrorHandling = std::pair<bool, bool>;
    /// Microseconds of some fixed epoch; the refresh intervals are measured on it.
    using Clock = std::function<std::int64_t()>;

    /// The single client, created on first use; lives until the process ends.
    static Q7XClient* getInstance();
    /// Stops timer, requests and worker threads of the client if it was ever created; from then
    /// on it posts nothing and starts nothing.
    static void shutdownIfCreated();
    /// After `shutdownIfCreated`: posts and starts again (tests that build another window in the
    /// same program).
    void resumeAfterShutdown();
    /// Puts the client in force as the transport's transcription session (lost connection,
    /// maintenance, raw clients for the status checks).
    static void installTranscriptionSession();
    /// Off only in tests that compare the service's own texts.
    static std::atomic<bool> errorLocalization;

    /// Null: the application's credentials provider.
    explicit Q7XClient(CredentialsProvider* credentialsProvider = nullptr);
    ~Q7XClient() override;
    Q7XClient(const Q7XClient&) = delete;
    Q7XClient& operator=(const Q7XClient&) = delete;

    // Events and error store.
    using Q7XEventObserveable::notify;
    void notify(Q7XEvent event);
    void addError(Q7XEvent event, const Q7Error& error);
    std::list<Q7RestError> getErrors(Q7XEvent event) const;
    void clearErrors(Q7XEvent event);

    /// The errors that the calling thread stores while it lives, kept apart for it: a worker
    /// hands the errors of its own calls to the main thread, which may have delivered and erased
    /// the stored ones by the time its result arrives.
    class ErrorCapture {
    public:
        ErrorCapture();
        ~ErrorCapture();
        ErrorCapture(const ErrorCapture&) = delete;
        ErrorCapture& operator=(const ErrorCapture&) = delete;

        /// Keeps `error` under `event`; the client calls it when the thread stores an error.
        void keep(Q7XEvent event, const Q7RestError& error);
        /// The errors kept so far, in their order of arrival.
        std::multimap<Q7XEvent, Q7RestError> take() { return std::move(m_errors); }
        /// The calling thread's innermost capture; null outside every capture.
        static ErrorCapture* current();

    private:
        std::multimap<Q7XEvent, Q7RestError> m_errors;
        ErrorCapture* m_previous;
    };

    // Start-up.
    void setJobPath(const std::string& path);
    std::string getJobPath() const;
    void addServer(const std::string& url);
    /// Start-up configures the servers again from scratch.
    void clearServers();
    std::list<std::string> getServers() const;

    bool isLoggedIn() const { return m_loggedIn; }
    bool isLogoutPending() const { return m_logoutPending; }
    bool isUnauthorized() const { return m_unauthorized; }
    std::int32_t getAgbStatus() const { return m_agbStatus; }
    /// Whether the last refusal of an unverified account (Q7E01) started a verification, whose
    /// VERIFICATION_PENDING carries the login on; false when the refusal offered none, and the
    /// refusal itself is all the user learns.
    bool isVerificationStartedByTheRefusal() const { return m_verificationStarted.load(); }
    const Verification& getVerificationPending() const { return m_verificationPending; }
    std::string getLocale() const;
    UserDto getUser() const;
    /// Main thread: marks the session as established or ended by the account flow and notifies
    /// LOGGED_IN or LOGGED_OUT at once on a change (the windows that follow the session use it
    /// too).
    void setLoggedIn(bool loggedIn);

    void onPreferenceEvent(wxString key, PreferenceEventType type) override;

    // Service errors and forced logout.
    ErrorHandling classifyError(const Q7RestError& error, RequestContextType type) const;
    ErrorHandling handleError(Q7XEvent event, const Q7RestError& error,
                              const RestRequestContext& context);
    ErrorHandling handleError(Q7XEvent event, const Q7RestError& error, RequestContextType type);
    void requestLogout(const LogoutContext& context);
    void requestLogout(LogoutReason reason);
    void handleConnectivityLost();
    void handleMaintenance(const Q7RestError& error, std::optional<int> retryAfterSeconds);
    void setLogoutContext(const LogoutContext& context);
    LogoutContext consumeLogoutContext();
    void resetLogoutContext();
    void setLastClientCreateError(const Q7RestError& error);
    void clearLastClientCreateError();
    std::optional<Q7RestError> consumeLastClientCreateError();

    // Service clients and login.
    RequestGuard makeRequestGuard() const;
    virtual std::shared_ptr<Q7RestClient> createClient();
    virtual std::shared_ptr<Q7RestClient> createRawClient();
    virtual std::shared_ptr<Q7RestClient> doCreateClient(const Credentials& credentials);
    virtual std::shared_ptr<Q7RestClient> doCreateRawClient(const Credentials& credentials);
    virtual std::shared_ptr<Q7RestClient> createClientClient();
    void registerActiveClient(const std::shared_ptr<Q7RestClient>& client);
    Credentials getUserCredentials() const;
    void login(const std::wstring& email, const std::wstring& password);
    void login();
    /// Blocks its caller while it talks to the service. The credentials stay with the
    /// credentials provider only when the service accepted them (a login refused for a
    /// verification or for the terms counts as accepted).
    void login(const Credentials& credentials);
    /// The login of `login(credentials)` on a worker ("Q7XClient::login"), for the main thread,
    /// which must not wait for the service: the session ends first and BEFORE_LOGIN is posted
    /// here, the outcome follows as the synchronous login's events. A login still running is
    /// cancelled first; after a shut-down nothing starts.
    void loginAsync(const Credentials& credentials);
    /// With the stored user credentials.
    void loginAsync();
    /// Cuts the running asynchronous login: its requests end, it posts nothing more, logs no one
    /// in and drops its credentials. Nothing happens when no login runs.
    void cancelLogin();
    /// Whether an asynchronous login runs.
    bool isLoginRunning() const { return m_loginRunning.load(); }
    std::shared_ptr<Q7RestClient> doLogin(bool readUser, RequestContextType type);
    /// Drops the credentials of a refused login: at once on the main thread, and from a worker
    /// on the main thread unless a later login has started there meanwhile.
    void forgetRefusedCredentials(std::uint64_t generation);

    // Logout, worker threads and the update timer.
    void logout();
    void stopAllInFlight();
    void joinWorkerThreads();
    void reopenWorkerThreads();
    void registerWorkerThread(std::thread&& thread);
    void clear();
    void onUpdateTimer(Poco::Timer& timer);
    void startUpdateTimer();
    /// The period of the update tick (30 s; tests shorten it before a login).
    void setUpdateInterval(std::chrono::milliseconds interval);
    /// The clock of the refresh intervals (tests step it by hand).
    void setClock(Clock clock);

    // Language models.
    std::vector<Q7XModel> getLanguageModels() const;
    bool shouldRefreshLanguageModels() const;
    void refreshLanguageModelsAsync();
    void clearLanguageModels();

    // Service messages.
    std::list<Q7XMessage> fetchPendingMessages(const std::shared_ptr<Q7RestClient>& client);
    std::list<Q7XMessage> fetchPendingMessages();
    void setPendingMessages(std::list<Q7XMessage> messages);
    std::list<Q7XMessage> getPendingMessages() const;
    void markAsRead(const std::list<Q7XMessage>& messages);
    /// `markAsRead` on a worker; nothing during the shut-down.
    void markAsReadAsync(std::list<Q7XMessage> messages);
    void clearPendingMessages();

    // Registration, verification and password loss.
    std::optional<UserDto> createUser(const Credentials& credentials);
    void setClientCredentials(const Credentials& credentials);
    void finishVerification(const SecurityCode& code);
    std::optional<PasswordLossResponse> requestPasswordReset(const Credentials& credentials);
    void confirmPasswordReset(const SecurityCodeAndMail& code);
    /// The flows' requests above on a worker, for the main thread, which must not wait for the
    /// service: the outcome reaches the main thread as the same events, and the state they
    /// leave (the pending verification or reset) is written there before the event. False when
    /// nothing started (no pending code to confirm, the shut-down), so no event follows.
    bool createUserAsync(const Credentials& credentials);
    bool finishVerificationAsync(const SecurityCode& code);
    bool requestPasswordResetAsync(const Credentials& credentials);
    bool confirmPasswordResetAsync(const SecurityCodeAndMail& code);
    const PasswordLossResponse& getPasswordLossPending() const { return m_passwordLossPending; }

    // Account state cache.
    void refreshQuotaAsync();
    void requestQuotaAsync();
    bool hasQuotaLoaded() const;
    QuotaDto getQuota() const;
    void refreshUserAddressAsync();
    void requestUserAddressAsync();
    bool hasUserAddressLoaded() const;
    std::optional<AddressDto> getUserAddress() const;
    void refreshAvvsAsync();
    void requestAvvsAsync();
    bool hasAvvsLoaded() const;
    AvvsDto getAvvs() const;
    std::string getValidAvvHtml() const;

    // User and locale; account pages call these on the main thread and wait for the service.
    void updateUser(const UserDto& user);
    void updateUserLocale(const std::shared_ptr<Q7RestClient>& client, const std::string& locale);
    void extractAndSetUser(const std::shared_ptr<Q7RestClient>& client);

    // Address.
    std::optional<AddressDto> createUserAddress(const AddressDto& address);
    std::optional<AddressDto> updateUserAddress(const AddressDto& address);
    /// Creates the address when the user has none, else updates the first one.
    std::optional<AddressDto> saveUserAddress(const AddressDto& address);

    // Data-processing agreements; every change rereads them at once.
    std::optional<AvvDto> fetchAvv(const AvvDto& avv);
    std::optional<AvvDto> createAvv(const IncomingAvvDto& incoming);
    std::optional<AvvDto> cancelAvv(const AvvDto& avv);
    bool resendAvv(const AvvDto& avv);

    // Quota, vouchers and bookings (the bookings' records stay out of this header: they carry
    // Poco types).
    Q7ClientResult<NoValue, VoucherRedeemOutcome> tryRedeemVoucher(const std::string& code);
    std::optional<BookingsPageDto> getBookings(const BookingsQuery& query);

    // Terms state.
    void setAGBState(const std::string& state);
    Q7ClientResult<std::string, AGBGetValidOutcome>
    getValidAGB(const std::shared_ptr<Q7RestClient>& client);
    Q7ClientResult<NoValue, AGBConfirmOutcome>
    confirmAGB(const std::shared_ptr<Q7RestClient>& client);
    std::string getActualValidAGB();
    void updateAGB();

    // Credential update and cancellation.
    std::optional<UserCredentialsStatusDto>
    requestUserCredentialsUpdate(const Credentials& changed);
    bool confirmUserCredentialsUpdate(const SecurityCode& code);
    Credentials mergeUserCredentialsForUpdate(const Credentials& changed) const;
    std::optional<UserCredentialsStatusDto> getUserCredentialsStatus();
    const UserCredentialsStatusDto& getUserCredentialsUpdatePending() const
    {
        return m_credentialsUpdatePending;
    }
    std::optional<CancellationDto> requestCancellation();
    /// True only when the service accepted the code: a confirmation that sent nothing (not
    /// logged in, stopped by the guard) must not pass for a cancelled account.
    bool confirmCancellation(const SecurityCode& code);

    // Transcription jobs and their local job files.
    std::list<std::shared_ptr<Q7XJob>> getJobs();
    /// Empty for a job whose technical id cannot name a file in the job folder.
    std::string getJobFilePath(const std::shared_ptr<Q7XJob>& job) const;
    /// Writes the job's file unless it holds the job as it is now (as written or read by this
    /// client); any thread.
    void saveJob(const std::shared_ptr<Q7XJob>& job);
    /// `saveJob` for every job; with `onWorker` the files are written by a worker thread (joined
    /// with the others), so the caller never waits for their keys. Nothing is written for a job
    /// unchanged since its file was written or read.
    void saveAllJobs(bool onWorker = false);
    /// Adds the jobs of the job files that the user's password opens; BULK_CREATED when any
    /// was added.
    void importJobs();
    /// From the login's announcement until its job files are read (a key derived for each,
    /// tens of milliseconds): the job list is not complete yet. Nothing is announced at the
    /// end unless jobs were added.
    bool isReadingJobFiles() const { return m_readingJobFiles.load(); }
    void deleteJobFile(const std::shared_ptr<Q7XJob>& job);
    SlotResult onJobChanged(Q7XJobEventSlotData data);
    /// A job file to write: its path, the job's JSON and that JSON's digest.
    struct JobFileWrite {
        std::string path;
        std::string plain;
        std::string digest;
    };
    /// The write that brings the job's file up to date with the password; empty when the file
    /// holds the job as it is, encrypted with it, or the job has no file.
    std::optional<JobFileWrite> jobFileWrite(const std::shared_ptr<Q7XJob>& job,
                                             const std::string& password);
    /// Encrypts and writes the file (wiping the JSON) and records its digest.
    void writeJobFile(JobFileWrite& write, const std::string& password);

    // Job deletion.
    void deleteJob(const std::shared_ptr<Q7XJob>& job);
    /// `deleteJob` on a worker: the address poll, the login and the deletion at the service
    /// wait there; its events reach the main thread as ever. Nothing during the shut-down.
    void deleteJobAsync(std::shared_ptr<Q7XJob> job);
    /// The failure of a job request of the session; a lost connection ends the session only
    /// when the service does not answer a new connection either.
    void handleJobRequestError(const Q7RestError& error);
    /// Throws the REST client's HTTP exception for an answer of 400 or above.
    void deleteJobFromQ7Rec(const std::shared_ptr<Q7XJob>& job,
                            const std::shared_ptr<Q7RestClient>& client);

    // The user's default job options at the service.
    /// The default options when they cannot be read.
    Q7XJobOptions getUserJobOptions();
    void setUserJobOptions(const Q7XJobOptions& options);

    // Job status polling.
    /// On a worker thread, every job; errors go to the central handling as a periodic poll.
    void updateJobs();
    /// On the caller's thread; throws what the poll throws.
    void updateJobs(const std::list<std::shared_ptr<Q7XJob>>& jobs);
    void updateJobs(const std::list<std::shared_ptr<Q7XJob>>& jobs,
                    std::shared_ptr<Q7RestClient> client);
    /// Whether a job is in a state other than provided, delivered or failed.
    bool hasActiveJob();
    /// The job's address at the service, polled first when the record has none.
    std::string getJobUri(std::shared_ptr<Q7XJob> job);

    // Job creation and media upload.
    void createNewJobs(const std::vector<std::wstring>& paths, const std::string& language,
                       const Q7XJobOptions& options, const std::string& wordList);
    void createNewJobs(const std::vector<std::wstring>& paths, const std::string& language,
                       const Q7XJobOptions& options, const std::shared_ptr<Q7RestClient>& client,
                       const std::string& wordList);
    /// `createNewJobs` on a worker: the login, the creation at the service and the uploads'
    /// start wait there, the events reach the main thread as ever, and `done` runs there
    /// after them (not during the shut-down).
    void createNewJobsAsync(std::vector<std::wstring> paths, std::string language,
                            Q7XJobOptions options, std::string wordList,
                            std::function<void()> done = {});
    void createNewJob(const std::wstring& path, const std::string& language,
                      const Q7XJobOptions& options, const std::string& wordList);
    /// Throws the REST client's HTTP exception for an answer of 400 or above, and
    /// `std::runtime_error` for an answer that names no job (no technical id) or a job that q7
    /// holds already (`throwIfHeld`); the job gets the answer's id only when none of these.
    void createJobOnServer(const std::shared_ptr<Q7XJob>& job,
                           const std::shared_ptr<Q7RestClient>& client,
                           const std::string& wordList);
    /// Throws where `technicalId` is that of a listed job other than `job`, or of a job file in
    /// the job folder: the answer would give the recording another's job and its file.
    void throwIfHeld(const std::shared_ptr<Q7XJob>& job, const std::string& technicalId);
    bool isCreateJobResponseValid(const std::shared_ptr<Q7XJob>& job,
                                  const std::shared_ptr<Q7RestClient>& client,
                                  const std::string& wordList, std::string& message) const;
    virtual void onCreateJobResponseValidationFailed(const std::string& message) const;
    /// Starts the upload on a worker of its own, which logs in first.
    void uploadJob(const std::shared_ptr<Q7XJob>& job);
    void uploadJob(const std::shared_ptr<Q7XJob>& job, const std::shared_ptr<Q7RestClient>& client);
    /// The upload itself, on the upload thread; throws on every failure.
    void doUpload(const std::shared_ptr<Q7XJob>& job, const std::shared_ptr<Q7RestClient>& client);
    /// Bounds against a faulty service: the bytes of one chunk, the "finish" posts of an upload.
    static constexpr std::int64_t MAX_CHUNK_BYTES = 64LL * 1024 * 1024;
    /// The largest encrypted result that a download reads: the word timings of a recording of
    /// well over eighty hours (ten hours come to about 18 MB); a larger one is refused at once
    /// with its size and this limit.
    static constexpr std::size_t MAX_RESULT_BYTES = 256 * 1024 * 1024;
    /// The limit of a result's download (`MAX_RESULT_BYTES` unless set; tests use small ones).
    void setMaxResultBytes(std::size_t bytes) { m_maxResultBytes = bytes; }
    static constexpr int MAX_FINISH_POSTS = 10;
    /// A technical id that is usable as a file name in the job folder.
    static bool isSafeTechnicalId(const std::string& technicalId);

    // Result download and take-over; both block the caller, the take-over runs on the main
    // thread as long work (`LongWork`): the window paints meanwhile, and a quit stops it.
    /// The decrypted result behind the job's link `rel`; empty on any failure (reported under
    /// Q7REC_ERROR).
    std::string downloadJob(std::shared_ptr<Q7XJob> job, const std::string& rel);
    std::string downloadJob(std::shared_ptr<Q7XJob> job, const std::string& rel,
                            std::shared_ptr<Q7RestClient> client);
    /// Turns the job's result into a new text of the active project, with its memo and media,
    /// as one undo step; then the job is delivered (state 7) and its file rewritten. False,
    /// with the project unchanged, when the job did not become a text. The result is read on a
    /// worker and the text written in steps between which the window paints; a quit stops it
    /// there and takes back all it did (its history and changed state as before), and nothing
    /// is reported.
    bool transferJobToDocumentRegistry(std::shared_ptr<Q7XJob> job);
    /// The take-over with its login and download on a worker; the text is made on the main
    /// thread afterwards, and `done` runs there with whether it was (not when shutting down),
    /// once the take-over's announcements were handled (the new text is shown by then).
    /// The text goes into the project that was active when the take-over was asked for: a
    /// download that ends during a project switch waits for its end, and when that project is
    /// no longer open the job stays undelivered, to be offered again. The take-overs that one
    /// request asked for together share `batch`: one undo step, and a stop of one takes back the
    /// others before it (`TakeOverBatch`).
    void transferJobAsync(std::shared_ptr<Q7XJob> job, std::function<void(bool)> done = {},
                          std::shared_ptr<TakeOverBatch> batch = nullptr);
    bool transferJobToDocumentRegistry(std::shared_ptr<Q7XJob> job,
                                       std::shared_ptr<Q7RestClient> client);

protected:
    /// The take-over of a downloaded result (main thread, as long work); `json` is the decrypted
    /// result, wiped before it returns. One of `batch` when given: a quit that stops it takes
    /// back the take-overs of the batch's step too, and gives their jobs their states back.
    bool takeOverDownloaded(const std::shared_ptr<Q7XJob>& job, std::string& json,
                            TakeOverBatch* batch = nullptr);
    /// The end of an asynchronous take-over: the text in `origin` while it is still open, then
    /// `done`; `json` is wiped either way.
    void finishTransfer(const std::shared_ptr<Q7XJob>& job, std::string& json,
                        const ProjectSwitch::Binding& origin, const std::function<void(bool)>& done,
                        TakeOverBatch* batch);
    void finalizeLogin(std::shared_ptr<Q7RestClient>& client);

    /// An error of the store with the number of its arrival, so that a delivery erases only the
    /// errors that were there when it began.
    struct StoredError {
        std::uint64_t sequence = 0;
        Q7RestError error;
    };

private:
    std::atomic<std::size_t> m_maxResultBytes{MAX_RESULT_BYTES};
    void post(int eventType, int value);
    void onEvent(wxThreadEvent& event);
    void onErrorEvent(wxThreadEvent& event);
    void onLogoutRequested(wxThreadEvent& event);
    void readLocale();
    /// The explicit login after BEFORE_LOGIN and the credentials were handed over: the session
    /// test and the user, then the session's start, or the credentials are dropped.
    /// The login numbered `generation` (the count of logins started) on the calling thread.
    void runLogin(std::uint64_t generation);
    /// Whether the calling thread's work was cancelled (its events and errors are dropped).
    static bool isCancelledHere();
    /// Main thread: the verification the last login demanded, then VERIFICATION_PENDING.
    void setVerificationPending(const Verification& verification);
    std::int64_t now() const;
    std::optional<std::string> firstServer() const;
    void rotateServers(const std::string& failed);
    bool canRefresh() const;
    template <class Body>
    void startRefresh(std::atomic<bool>& running, const char* name, Body body);
    /// Writes the main-thread state a request left with `apply` and notifies `event`: at once
    /// on the main thread, else queued to it behind the events posted before.
    void settle(std::function<void()> apply, Q7XEvent event);
    /// Runs an account flow's request on a registered worker named `name`.
    bool startFlowRequest(const char* name, std::function<void()> request);
    /// The confirmation addresses of the pending verification and reset (main thread).
    std::optional<std::string> verificationHref() const;
    std::optional<std::string> passwordLossHref() const;
    void postVerificationCode(const std::string& href, const SecurityCode& code);
    void postPasswordLossCode(const std::string& href, const SecurityCodeAndMail& code);
    /// Stores a refused confirmation under the event its answer names.
    void reportCodeRefusal(const std::shared_ptr<Q7RestClient>& client, Q7XEvent expired,
                           Q7XEvent wrong, Q7XEvent other);

    /// While it lives, the changes of jobs made on the calling thread are announced at its end,
    /// as one JOB_STATE_CHANGED: a poll changes several fields of every job, and each change
    /// would be an event of its own.
    class JobChangeBatch {
    public:
        explicit JobChangeBatch(Q7XClient& client);
        ~JobChangeBatch();
        JobChangeBatch(const JobChangeBatch&) = delete;
        JobChangeBatch& operator=(const JobChangeBatch&) = delete;

        /// Whether the change of one of `client`'s jobs was kept for the batch's end.
        static bool keep(const Q7XClient& client);

    private:
        /// The calling thread's innermost batch.
        static thread_local JobChangeBatch* s_current;
        Q7XClient& m_client;
        JobChangeBatch* m_outer;
        bool m_changed = false;
    };

    /// For a job that a complete job list leaves out: true when its own address answers that
    /// it is gone (404 from the service itself, or 410), or when it was never registered. A job
    /// without an address, or whose address still answers or fails otherwise, is kept.
    bool isGoneAtService(Q7XJob& job, Q7RestClient& client) const;
    /// Takes the jobs out of the list with their job files: `JOB_VANISHED` per job, then
    /// `JOB_DELETED` per entry removed.
    void removeVanishedJobs(const std::list<std::shared_ptr<Q7XJob>>& vanishedJobs);
    /// The login's job steps: import the job files, poll, resume uploads, drop the jobs whose
    /// media vanished (those the user deletes meanwhile are left to that deletion). No request
    /// waits under the job list's lock.
    void resumeJobsAfterLogin(const std::shared_ptr<Q7RestClient>& client);
    /// What became of a job whose media vanished: deleted at the service (or gone there
    /// already) and its file removed; kept, the service's answer saying nothing about it; or
    /// kept because the service takes no request now (the error is handled, the rest waits).
    enum class ResumeDeletion { DELETED, KEPT, STOPPED };
    ResumeDeletion deleteVanishedJob(const std::shared_ptr<Q7XJob>& job,
                                     const std::shared_ptr<Q7RestClient>& client);
    /// The upload on the calling worker, its failures reported.
    void runUpload(const std::shared_ptr<Q7XJob>& job, const std::shared_ptr<Q7RestClient>& client);
    /// `importJobs` without its announcement; whether it added a job.
    bool readJobFiles();
    /// With `jobsMutex` held: disconnects the jobs from the client and forgets them.
    void forgetJobsLocked();
    void doRefreshLanguageModels();
    void setLanguageModels(std::vector<Q7XModel> models);
    void doRefreshQuota();
    bool refreshQuota(const std::shared_ptr<Q7RestClient>& client);
    void setQuota(QuotaDto quota);
    void clearQuota();
    /// Steps 1 and 2 of every account call: no client when not logged in, unauthorized or the
    /// login fails.
    std::shared_ptr<Q7RestClient> loginForAccountCall();
    void doRefreshUserAddress();
    bool refreshUserAddress(const std::shared_ptr<Q7RestClient>& client);
    bool setUserAddress(std::optional<AddressDto> address, bool loaded);
    void clearUserAddress();
    std::optional<AddressDto> createUserAddress(const std::shared_ptr<Q7RestClient>& client,
                                                const AddressDto& address,
                                                const RequestGuard& guard);
    std::optional<AddressDto> updateUserAddress(const std::shared_ptr<Q7RestClient>& client,
                                                const AddressDto& address,
                                                const RequestGuard& guard);
    void doRefreshAvvs();
    bool refreshAvvs(const std::shared_ptr<Q7RestClient>& client);
    bool setAvvs(const AvvsDto& avvs);
    bool setValidAvvHtml(const std::string& html);
    bool clearValidAvvHtml();
    bool setAvvsLoaded(bool loaded);
    void clearAvvs();

    // Main thread only: the account flows write them there, and a login on another thread hands
    // its verification over to the main thread.
    Verification m_verificationPending;
    PasswordLossResponse m_passwordLossPending;

    mutable std::mutex m_errorsMutex;
    /// Held only to read or change the list, never across a request to the service.
    std::mutex m_jobsMutex;
    std::vector<std::shared_ptr<Q7XJob>> m_jobs;
    /// The jobs whose deletion runs (under `m_jobsMutex`): a second request for one waits for
    /// nothing and sends nothing.
    std::set<std::shared_ptr<Q7XJob>> m_deleting;
    /// The digest of what each job file (by path) holds, as this client wrote or read it.
    std::mutex m_jobFileDigestsMutex;
    std::map<std::string, std::string> m_jobFileDigests;
    std::atomic<bool> m_stopping{false};
    std::mutex m_workerMutex;
    std::vector<std::thread> m_workerThreads;
    bool m_workersClosed = false;
    std::mutex m_clientsMutex;
    std::vector<std::weak_ptr<Q7RestClient>> m_activeClients;
    std::atomic<std::int64_t> m_lastQuotaRefresh{0};
    // Client creations on several threads read and rotate the list at once.
    mutable std::mutex m_serversMutex;
    std::list<std::string> m_servers;
    // Read by every client creation on worker and timer threads while a preference change
    // writes it.
    mutable std::mutex m_localeMutex;
    std::string m_locale = "en";
    CredentialsProvider* m_credentialsProvider = nullptr;
    QuotasClient m_quotasClient;
    UsersClient m_usersClient;
    LanguageModelsClient m_languageModelsClient;
    std::shared_ptr<HalLinkCache> m_linkCache;
    std::multimap<Q7XEvent, StoredError> m_errors;
    std::uint64_t m_errorSequence = 0;
    mutable std::mutex m_jobPathMutex;
    std::string m_jobPath;

    mutable std::mutex m_quotaMutex;
    QuotaDto m_quota;
    bool m_quotaLoaded = false;
    std::atomic<bool> m_quotaRefreshRunning{false};

    mutable std::mutex m_userAddressMutex;
    std::optional<AddressDto> m_userAddress;
    bool m_userAddressLoaded = false;
    std::atomic<bool> m_userAddressRefreshRunning{false};

    mutable std::mutex m_avvsMutex;
    AvvsDto m_avvs;
    std::string m_validAvvHtml;
    bool m_avvsLoaded = false;
    std::atomic<bool> m_avvsRefreshRunning{false};

    // Main thread only: the account pages run both steps of a credential change there.
    UserCredentialsStatusDto m_credentialsUpdatePending;
    std::optional<Credentials> m_pendingCredentials;
    AddressesClient m_addressesClient;
    UsersAvvClient m_usersAvvClient;
    UsersCredentialClient m_usersCredentialClient;
    CancellationsClient m_cancellationsClient;
    AGBClient m_agbClient;

    // Read by worker, timer and login threads while another thread writes them.
    std::atomic<bool> m_loggedIn{false};
    std::atomic<bool> m_unauthorized{false};
    std::atomic<bool> m_logoutPending{false};
    std::atomic<bool> m_readingJobFiles{false};
    mutable std::mutex m_logoutContextMutex;
    LogoutContext m_logoutContext;
    std::mutex m_lastClientCreateErrorMutex;
    std::optional<Q7RestError> m_lastClientCreateError;
    std::atomic<std::int32_t> m_agbStatus{0};
    mutable std::mutex m_userMutex;
    UserDto m_user;

    mutable std::mutex m_messagesMutex;
    std::list<Q7XMessage> m_pendingMessages;

    mutable std::mutex m_languageModelsMutex;
    std::vector<Q7XModel> m_languageModels;
    std::atomic<bool> m_languageModelsRefreshRunning{false};
    std::atomic<std::int64_t> m_lastLanguageModelsRefresh{0};

    mutable std::mutex m_clockMutex;
    Clock m_clock;

    std::unique_ptr<Poco::Timer> m_updateTimer;
    std::mutex m_timerMutex;
    bool m_timerRunning = false;
    long m_updateInterval = 30000;

    // The asynchronous login: the stop token of the one running, and whether the service
    // accepted the credentials of the last explicit login (also when it refused the login for a
    // verification or the terms).
    std::mutex m_loginMutex;
    std::shared_ptr<ClientStopToken> m_loginToken;
    std::atomic<bool> m_loginRunning{false};
    /// The logins started so far (main thread); a refusal drops only its own login's credentials.
    std::atomic<std::uint64_t> m_loginGeneration{0};
    std::atomic<bool> m_credentialsAccepted{false};
    std::atomic<bool> m_verificationStarted{false};
    wxEvtHandler* m_eventHandler = nullptr;
};
