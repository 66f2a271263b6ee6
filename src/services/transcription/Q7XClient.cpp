/*
 * Runs the user's session with the speech recognition service: login, logout, periodic refreshes,
 * service messages, registration and password reset. Worker threads make the requests of the
 * asynchronous calls; notices and errors are queued to an event handler, which passes them on to
 * the observers. Service clients are registered weakly, so that a logout can stop their requests,
 * join the workers and then clear the session's data. A stop token bound to a login's thread
 * silences that login once it is cancelled.
 */
#include "services/transcription/Q7XClient.h"

#include "services/transcription/DateUtils.h"
#include "services/transport/BackgroundFetch.h"
#include "services/transport/ClientFactory.h"
#include "services/transport/Hal.h"
#include "services/transport/Q7ErrorUtil.h"
#include "services/transport/Q7RestClient.h"
#include "services/transport/StatusManager.h"
#include "services/transport/TranscriptionSession.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"
#include "utils/MainThread.h"
#include "utils/PendingEvents.h"
#include "utils/SafeThread.h"
#include "utils/StringUtils.h"

#include <Poco/Net/NetException.h>
#include <Poco/Timer.h>
#include <jansson.h>
#include <wx/event.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

const wxEventType Q7XCLIENT_EVENT = wxNewEventType();
const wxEventType Q7XERROR_EVENT = wxNewEventType();
const wxEventType Q7XLOGOUT_EVENT = wxNewEventType();

// Lets the shut-down ask whether the instance exists without creating it, which a call of
// `getInstance` would do.
std::atomic<bool> q7xClientCreated{false};

// In microseconds, the unit of `now`: 300 seconds, or 5 minutes. With ticks 30 seconds apart, a
// session without active jobs asks for its quota about every tenth tick.
constexpr std::int64_t QUOTA_REFRESH_MICROSECONDS = 300000000;
// 21600 seconds, or 6 hours.
constexpr std::int64_t LANGUAGE_MODELS_REFRESH_MICROSECONDS = 21600000000;
constexpr long UPDATE_INTERVAL_MS = 30000;

// The names are separated by commas, so there is one more name than commas: "A,B,C" holds two
// commas and gives 3. The result sizes the observer registry, so the list must not end with a
// comma.
std::size_t q7xEventCount()
{
    return static_cast<std::size_t>(std::count(Q7XEventString.begin(), Q7XEventString.end(), ',')) +
           1;
}

// The login context does not count as a session, so `addError` still shows a lost connection or
// maintenance during a login.
bool isSessionType(const std::optional<RestRequestContext>& context)
{
    return context &&
           (context->type == REQUEST_CONTEXT_LOGGED_IN || context->type == REQUEST_CONTEXT_POLLING);
}

// Status -1 stands for a request without an HTTP answer. The code Q7CE01 marks the error as a lost
// connection for the checks in `addError`, `classifyError` and `handleError`.
Q7RestError connectionError()
{
    return Q7RestError(-1, "Can't create connection",
                       "Connection to q7x speech recognition failed.", "Q7CE01");
}

Q7RestError lastAnswerError(const Q7RestClient& client)
{
    return Q7RestError(client.getResponseStatusCode(), client.getResponseString());
}

// An empty link counts as missing, so a caller that gets a value has something to post to.
std::optional<std::string> linkOf(const LinkMap& links, const std::string& relation)
{
    const auto found = links.find(relation);
    if (found == links.end() || found->second.empty()) {
        return std::nullopt;
    }
    return found->second;
}

std::string jsonMember(json_t* object, const char* key)
{
    json_t* value = json_object_get(object, key);
    return json_is_string(value) ? std::string(json_string_value(value)) : std::string();
}

/// Hands the transport the session of the process-wide client.
class Q7XTranscriptionSession : public TranscriptionSession {
public:
    void handleConnectivityLost() override { Q7XClient::getInstance()->handleConnectivityLost(); }
    void handleMaintenance(const Q7RestError& error, std::optional<int> retryAfterSeconds) override
    {
        Q7XClient::getInstance()->handleMaintenance(error, retryAfterSeconds);
    }
    std::shared_ptr<Q7RestClient> createRawClient() override
    {
        return Q7XClient::getInstance()->createRawClient();
    }
};

}  // namespace

// Process-wide switch read by `addError`: while it is false, errors keep the texts they came with.
std::atomic<bool> Q7XClient::errorLocalization{true};

Q7XEventObserveable::Q7XEventObserveable()
    : RegistryActionObserveable<Q7XEvent, Q7XEventSlotData>(q7xEventCount())
{
}

Q7XClient* Q7XClient::getInstance()
{
    // Created at the first call and not deleted here, so no destructor runs for it at process
    // exit; `shutdownIfCreated` is what ends its threads.
    static Q7XClient* const instance = new Q7XClient();
    q7xClientCreated = true;
    return instance;
}

void Q7XClient::shutdownIfCreated()
{
    if (!q7xClientCreated) {
        return;
    }
    Q7XClient* client = getInstance();
    // The flag goes up first, so that clients made from here on are stopped as they register and
    // notices are dropped. The join comes last: before the requests are stopped it would wait for
    // the service's answers.
    client->m_stopping = true;
    client->cancelLogin();
    client->m_updateTimer->stop();
    client->stopAllInFlight();
    client->joinWorkerThreads();
}

void Q7XClient::resumeAfterShutdown()
{
    // Both halves are needed: the flag blocks notices and refreshes, and a closed worker list
    // makes `registerWorkerThread` wait for each new thread on the spot.
    m_stopping = false;
    reopenWorkerThreads();
}

void Q7XClient::installTranscriptionSession()
{
    TranscriptionSession::install(std::make_shared<Q7XTranscriptionSession>());
}

Q7XClient::Q7XClient(CredentialsProvider* credentialsProvider)
    : m_credentialsProvider(credentialsProvider != nullptr ? credentialsProvider
                                                           : AppCredentialsProvider::getInstance()),
      m_linkCache(std::make_shared<HalLinkCache>()),
      m_updateTimer(std::make_unique<Poco::Timer>(UPDATE_INTERVAL_MS, UPDATE_INTERVAL_MS))
{
    // The refresh intervals count from creation, so they are not overdue at the first tick.
    m_lastQuotaRefresh = now();
    m_lastLanguageModelsRefresh = now();
    // Owned through a raw pointer. The destructor unbinds it, discards what is still queued and
    // deletes it, after the workers that post to it were joined.
    m_eventHandler = new wxEvtHandler();
    m_eventHandler->Bind(wxEventTypeTag<wxThreadEvent>(Q7XCLIENT_EVENT), &Q7XClient::onEvent, this);
    m_eventHandler->Bind(wxEventTypeTag<wxThreadEvent>(Q7XERROR_EVENT), &Q7XClient::onErrorEvent,
                         this);
    m_eventHandler->Bind(wxEventTypeTag<wxThreadEvent>(Q7XLOGOUT_EVENT),
                         &Q7XClient::onLogoutRequested, this);
    // Read once directly, because the observer registered below reports changes only.
    readLocale();
    if (mainPrefs != nullptr) {
        mainPrefs->registerObserver(this, PREFID_LANGUAGE);
    }
}

Q7XClient::~Q7XClient()
{
    if (mainPrefs != nullptr) {
        mainPrefs->deregisterObserver(this, PREFID_LANGUAGE);
    }
    // Same order as in the shut-down: flag, login, timer, requests, join. Saving the jobs and
    // deleting the event handler wait until the join is done, because workers may still touch both
    // before it.
    m_stopping = true;
    cancelLogin();
    m_updateTimer->stop();
    stopAllInFlight();
    joinWorkerThreads();
    saveAllJobs();
    {
        // The lock is limited to this block because `clear`, called at the end, takes the same
        // mutex itself.
        std::lock_guard jobsLock(m_jobsMutex);
        forgetJobsLocked();
    }
    if (m_eventHandler != nullptr) {
        m_eventHandler->Unbind(wxEventTypeTag<wxThreadEvent>(Q7XCLIENT_EVENT), &Q7XClient::onEvent,
                               this);
        m_eventHandler->Unbind(wxEventTypeTag<wxThreadEvent>(Q7XERROR_EVENT),
                               &Q7XClient::onErrorEvent, this);
        m_eventHandler->Unbind(wxEventTypeTag<wxThreadEvent>(Q7XLOGOUT_EVENT),
                               &Q7XClient::onLogoutRequested, this);
        // Queued closures from `CallAfter` hold `this`, so none may be left to run once the object
        // is gone.
        discardPendingEvents(*m_eventHandler);
        delete m_eventHandler;
        m_eventHandler = nullptr;
    }
    clear();
}

// --- Events and error store ---------------------------------------------------------------

void Q7XClient::post(int eventType, int value)
{
    // `QueueEvent` takes ownership of the event and may be called from worker threads; the handler
    // runs it later in the main loop. Without a handler the notice is dropped.
    if (m_eventHandler == nullptr) {
        return;
    }
    auto* event = new wxThreadEvent(eventType, -1);
    event->SetInt(value);
    m_eventHandler->QueueEvent(event);
}

// The token belongs to the current thread. A thread that runs under no token, such as a refresh
// worker, does not count as cancelled.
bool Q7XClient::isCancelledHere()
{
    const ClientStopToken* token = ClientStopToken::current();
    return token != nullptr && token->isStopped();
}

void Q7XClient::notify(Q7XEvent event)
{
    // Notices are dropped while the client stops, so `logout` has to lower the flag before it
    // announces LOGGED_OUT.
    if (m_stopping || isCancelledHere()) {
        return;
    }
    post(Q7XCLIENT_EVENT, static_cast<int>(event));
}

void Q7XClient::onEvent(wxThreadEvent& event)
{
    notifyQ7XEvent(static_cast<Q7XEvent>(event.GetInt()));
}

void Q7XClient::onErrorEvent(wxThreadEvent& event)
{
    const auto q7xEvent = static_cast<Q7XEvent>(event.GetInt());
    // A slot may try again (a dialog opened anew, a login retried) and store the next error
    // under the same event: that error belongs to its own delivery, so only the errors there
    // now are erased afterwards.
    std::uint64_t delivered = 0;
    {
        std::lock_guard lock(m_errorsMutex);
        // If errors 4 and 5 are stored now, `delivered` is 5, and an error 6 that a slot adds
        // survives for its own event. Errors 4 and 5 go out with this one delivery; if they belong
        // to the same event, the second queued notice finds none left.
        delivered = m_errorSequence;
    }
    // Called without the lock, since slots read the errors through `getErrors`, which takes the
    // same mutex.
    notifyQ7XEvent(q7xEvent);
    std::lock_guard lock(m_errorsMutex);
    const auto [begin, end] = m_errors.equal_range(q7xEvent);
    for (auto it = begin; it != end;) {
        it = it->second.sequence <= delivered ? m_errors.erase(it) : std::next(it);
    }
}

void Q7XClient::addError(Q7XEvent event, const Q7Error& error)
{
    // Only errors of this type can be stored. Others are dropped, as is everything that arises
    // while the client stops or on the thread of a cancelled login.
    const auto* restError = dynamic_cast<const Q7RestError*>(&error);
    if (m_stopping || restError == nullptr || isCancelledHere()) {
        return;
    }
    Q7RestError copy = *restError;
    // Kept aside because the replacements below build a new error without a context, and the
    // session check further down needs it.
    const std::optional<RestRequestContext> context = copy.getRequestContext();
    // The body text tells a plain "not found" page from a 404 of the service itself, whose own
    // title and message are kept.
    if (copy.getStatusCode() == 404 &&
        copy.getResponseBody().find("404 - Not Found") != std::string::npos) {
        copy =
            Q7RestError(404, "Connection Failed",
                        "Our server is temporarily unavailable. Please try again later.", "Q7CE05");
    } else if (copy.getTitle().empty() && copy.getMessage().empty() &&
               copy.getReasonStr().empty()) {
        copy = Q7RestError(-1, "Unknown Error",
                           "An unknown error has occurred. If the error persists, please contact "
                           "our customer service.",
                           "Q7CE00");
    }
    if (!copy.getRequestContext() && context) {
        copy.setRequestContext(*context);
    }
    // A lost connection or maintenance within a session ends it instead of being shown.
    if ((copy.hasReason(Q7ErrorReason::Q7CE01) || Q7ErrorUtil::isMaintenanceError(copy)) &&
        isSessionType(copy.getRequestContext())) {
        return;
    }
    // Q7E13 is exempt and keeps its own text.
    if (errorLocalization && copy.getReasonStr() != "Q7E13") {
        Q7ErrorUtil::i18n(copy, "Q7X_");
    }
    // A capture gets the final, localized error in addition to the store, so the usual delivery
    // still takes place.
    if (ErrorCapture* capture = ErrorCapture::current()) {
        capture->keep(event, copy);
    }
    std::lock_guard lock(m_errorsMutex);
    // Number, entry and notice are made under one lock, so the notices are queued in the order of
    // the sequence numbers that `onErrorEvent` compares.
    m_errors.emplace(event, StoredError{++m_errorSequence, std::move(copy)});
    post(Q7XERROR_EVENT, static_cast<int>(event));
}

namespace {

// One pointer per thread, so a capture sees only the errors that arise on the thread that created
// it.
thread_local Q7XClient::ErrorCapture* currentErrorCapture = nullptr;

}  // namespace

// Captures nest: each remembers the one before it and puts it back when it ends. They must
// therefore be destroyed on the thread that made them, innermost first. While an inner capture
// lives, the outer one receives nothing.
Q7XClient::ErrorCapture::ErrorCapture() : m_previous(currentErrorCapture)
{
    currentErrorCapture = this;
}

Q7XClient::ErrorCapture::~ErrorCapture()
{
    currentErrorCapture = m_previous;
}

void Q7XClient::ErrorCapture::keep(Q7XEvent event, const Q7RestError& error)
{
    m_errors.emplace(event, error);
}

Q7XClient::ErrorCapture* Q7XClient::ErrorCapture::current()
{
    return currentErrorCapture;
}

std::list<Q7RestError> Q7XClient::getErrors(Q7XEvent event) const
{
    // The errors are copied out, so the caller can walk through them while other threads add or
    // erase entries.
    std::lock_guard lock(m_errorsMutex);
    std::list<Q7RestError> errors;
    const auto [begin, end] = m_errors.equal_range(event);
    for (auto it = begin; it != end; ++it) {
        errors.push_back(it->second.error);
    }
    return errors;
}

void Q7XClient::clearErrors(Q7XEvent event)
{
    std::lock_guard lock(m_errorsMutex);
    m_errors.erase(event);
}

// --- Start-up and accessors ---------------------------------------------------------------

void Q7XClient::setJobPath(const std::string& path)
{
    std::lock_guard lock(m_jobPathMutex);
    m_jobPath = path;
}

std::string Q7XClient::getJobPath() const
{
    std::lock_guard lock(m_jobPathMutex);
    return m_jobPath;
}

void Q7XClient::addServer(const std::string& url)
{
    std::lock_guard lock(m_serversMutex);
    m_servers.push_back(url);
}

void Q7XClient::clearServers()
{
    std::lock_guard lock(m_serversMutex);
    m_servers.clear();
}

std::list<std::string> Q7XClient::getServers() const
{
    std::lock_guard lock(m_serversMutex);
    return m_servers;
}

std::optional<std::string> Q7XClient::firstServer() const
{
    std::lock_guard lock(m_serversMutex);
    if (m_servers.empty()) {
        return std::nullopt;
    }
    return m_servers.front();
}

void Q7XClient::rotateServers(const std::string& failed)
{
    // Another creation may have moved the failed server away already.
    std::lock_guard lock(m_serversMutex);
    // With servers A, B, C and A failed, the list becomes B, C, A. A second thread that failed on
    // A at the same time then finds B in front and leaves the order alone; moving again would skip
    // B untried.
    if (!m_servers.empty() && m_servers.front() == failed) {
        m_servers.splice(m_servers.end(), m_servers, m_servers.begin());
    }
}

std::string Q7XClient::getLocale() const
{
    std::lock_guard lock(m_localeMutex);
    return m_locale;
}

UserDto Q7XClient::getUser() const
{
    std::lock_guard lock(m_userMutex);
    return m_user;
}

void Q7XClient::setLoggedIn(bool loggedIn)
{
    // `exchange` returns the old value, so only a real change is announced. The slots run at once
    // on the calling thread, not through the event queue as with `notify`.
    if (m_loggedIn.exchange(loggedIn) == loggedIn) {
        return;
    }
    notifyQ7XEvent(loggedIn ? Q7XEvent::LOGGED_IN : Q7XEvent::LOGGED_OUT);
}

void Q7XClient::readLocale()
{
    std::string language =
        mainPrefs != nullptr ? Converter::wxstr2str(mainPrefs->GetPref(PREFID_LANGUAGE)) : "";
    // Any other language falls back to English, as do missing preferences, which give an empty
    // text here.
    if (language != "en" && language != "de") {
        language = "en";
    }
    std::lock_guard lock(m_localeMutex);
    m_locale = language;
}

void Q7XClient::onPreferenceEvent(wxString /*key*/, PreferenceEventType /*type*/)
{
    readLocale();
}

// --- Service errors and forced logout -----------------------------------------------------

Q7XClient::ErrorHandling Q7XClient::classifyError(const Q7RestError& error,
                                                  RequestContextType type) const
{
    // The second member says whether the error ends the session. A 401 or maintenance ends it for
    // logged-in and polling requests alike. A lost connection ends it for a logged-in request but
    // not for polling, so one failed background refresh does not log the user out.
    const bool session = type == REQUEST_CONTEXT_LOGGED_IN || type == REQUEST_CONTEXT_POLLING;
    if (error.getStatusCode() == 401) {
        return {true, session};
    }
    if (error.hasReason(Q7ErrorReason::Q7CE01)) {
        return {true, type == REQUEST_CONTEXT_LOGGED_IN};
    }
    if (Q7ErrorUtil::isMaintenanceError(error)) {
        return {true, session};
    }
    return {true, false};
}

Q7XClient::ErrorHandling Q7XClient::handleError(Q7XEvent event, const Q7RestError& error,
                                                const RestRequestContext& context)
{
    if (m_stopping) {
        return {true, false};
    }
    Q7RestError copy = error;
    // A context the error already carries wins over the one passed in, as it may hold the client
    // whose answer is read below.
    if (!copy.getRequestContext()) {
        copy.setRequestContext(context);
    }
    // Stored before the decision about the session, so errors that do not end it are reported too;
    // `addError` itself leaves out the session's connection and maintenance errors.
    addError(event, copy);
    if (!classifyError(copy, context.type).second) {
        return {true, false};
    }
    LogoutContext logoutContext;
    if (copy.hasReason(Q7ErrorReason::Q7CE01)) {
        logoutContext.reason = CONNECTIVITY_LOST;
    } else if (Q7ErrorUtil::isMaintenanceError(copy)) {
        std::optional<int> retryAfter;
        const auto& carried = copy.getRequestContext();
        // The waiting time stands in the headers of the last answer, so it is known only when the
        // error carries its client.
        if (carried && carried->client) {
            retryAfter = carried->client->getLastResponse().getRetryAfterSeconds();
        }
        StatusManager::getInstance()->reportGlobalUnavailable(copy, retryAfter);
        logoutContext.reason = MAINTENANCE;
        logoutContext.error = copy;
    } else {
        logoutContext.reason = UNAUTHORIZED;
    }
    requestLogout(logoutContext);
    return {true, true};
}

Q7XClient::ErrorHandling Q7XClient::handleError(Q7XEvent event, const Q7RestError& error,
                                                RequestContextType type)
{
    return handleError(event, error, RestRequestContext{type, nullptr});
}

void Q7XClient::requestLogout(const LogoutContext& context)
{
    // The first request wins: until the flag is lowered again, further ones are dropped, so ten
    // workers failing together cause one logout with the first one's reason.
    if (m_logoutPending.exchange(true)) {
        return;
    }
    if (context.reason == UNAUTHORIZED) {
        // Raised here, ahead of the logout on the main thread, so that no new refresh starts in
        // between.
        m_unauthorized = true;
    }
    setLogoutContext(context);
    post(Q7XLOGOUT_EVENT, 0);
}

void Q7XClient::requestLogout(LogoutReason reason)
{
    LogoutContext context;
    // Maintenance needs its error along with the reason and comes through the other overload;
    // without one, any reason but these two becomes NONE.
    context.reason = reason == UNAUTHORIZED || reason == CONNECTIVITY_LOST ? reason : NONE;
    requestLogout(context);
}

void Q7XClient::handleConnectivityLost()
{
    if (!m_stopping) {
        requestLogout(CONNECTIVITY_LOST);
    }
}

void Q7XClient::handleMaintenance(const Q7RestError& error, std::optional<int> retryAfterSeconds)
{
    if (m_stopping) {
        return;
    }
    StatusManager::getInstance()->reportGlobalUnavailable(error, retryAfterSeconds);
    LogoutContext context;
    context.reason = MAINTENANCE;
    context.error = error;
    requestLogout(context);
}

void Q7XClient::setLogoutContext(const LogoutContext& context)
{
    std::lock_guard lock(m_logoutContextMutex);
    m_logoutContext = context;
}

Q7XClient::LogoutContext Q7XClient::consumeLogoutContext()
{
    std::lock_guard lock(m_logoutContextMutex);
    LogoutContext context = std::move(m_logoutContext);
    // A moved-from context has unspecified content, so it is set back explicitly. The reason can
    // thus be read once, and a later logout does not inherit it.
    m_logoutContext = LogoutContext();
    return context;
}

void Q7XClient::resetLogoutContext()
{
    setLogoutContext(LogoutContext());
}

void Q7XClient::setLastClientCreateError(const Q7RestError& error)
{
    std::lock_guard lock(m_lastClientCreateErrorMutex);
    m_lastClientCreateError = error;
}

void Q7XClient::clearLastClientCreateError()
{
    std::lock_guard lock(m_lastClientCreateErrorMutex);
    m_lastClientCreateError.reset();
}

std::optional<Q7RestError> Q7XClient::consumeLastClientCreateError()
{
    std::lock_guard lock(m_lastClientCreateErrorMutex);
    std::optional<Q7RestError> error = std::move(m_lastClientCreateError);
    // A moved-from optional still holds a value; without the reset the next login would report
    // this error again.
    m_lastClientCreateError.reset();
    return error;
}

void Q7XClient::onLogoutRequested(wxThreadEvent& /*event*/)
{
    if (m_loggedIn) {
        logout();
        return;
    }
    // The session has already ended. The flag must still come down, or `requestLogout` would
    // ignore every request until the next login or logout.
    m_logoutPending = false;
    resetLogoutContext();
}

// --- Service clients and login ------------------------------------------------------------

RequestGuard Q7XClient::makeRequestGuard() const
{
    // The lambda reads the flag whenever the guard asks, so a 401 that arrives after the guard was
    // made counts too. It holds `this`, so a guard must not outlive the client.
    return RequestGuard([this] { return m_unauthorized.load(); });
}

std::shared_ptr<Q7RestClient> Q7XClient::doCreateRawClient(const Credentials& credentials)
{
    const std::optional<std::string> url = firstServer();
    if (!url || !credentials.isOk()) {
        return nullptr;
    }
    // A plain copy of the password exists only for the call below and is wiped on both ways out,
    // the exception included.
    std::string password = credentials.getPassword().GetAsUtf8();
    std::shared_ptr<Q7RestClient> client;
    try {
        client = Q7RestClient::createClientToCustomServer(*url, credentials.getUser(), password,
                                                          Converter::wxstr2str(VERSION));
    } catch (...) {
        StringUtils::wipe(password);
        throw;
    }
    StringUtils::wipe(password);
    if (!client) {
        return nullptr;
    }
    ClientFactory::configureClient(client, getLocale());
    ClientFactory::tune(*client);
    // The clients share one link cache, which `logout` clears so that no link outlives the user's
    // session.
    client->setLinkCache(m_linkCache);
    registerActiveClient(client);
    // Ties the client to the login running on this thread, so that `cancelLogin` can stop its
    // request.
    if (ClientStopToken* token = ClientStopToken::current()) {
        token->add(client);
    }
    return client;
}

std::shared_ptr<Q7RestClient> Q7XClient::doCreateClient(const Credentials& credentials)
{
    clearLastClientCreateError();
    // Counted once, which bounds the loop to one try per server: with three servers and none
    // answering, each is tried, rotated to the back, and the fourth round does not happen.
    const std::size_t attempts = getServers().size();
    if (attempts == 0 || !credentials.isOk()) {
        return nullptr;
    }
    for (std::size_t attempt = 0; attempt < attempts; ++attempt) {
        const std::optional<std::string> url = firstServer();
        std::shared_ptr<Q7RestClient> client = doCreateRawClient(credentials);
        if (!client || !url) {
            return nullptr;
        }
        if (client->testSession()) {
            return client;
        }
        // A stopped request says nothing about the server, so it is neither reported nor rotated
        // away.
        if (client->isStopRequested()) {
            return nullptr;
        }
        const Q7RestError error = lastAnswerError(*client);
        if (Q7ErrorUtil::isCertificateRefusal(error)) {
            // Reported instead of the plain connection error when no other server answers.
            setLastClientCreateError(error);
        }
        // Maintenance applies to the service as a whole, so the remaining servers are not tried
        // and the order stays. The error is left for `doLogin` to report.
        if (Q7ErrorUtil::isMaintenanceError(error)) {
            setLastClientCreateError(error);
            StatusManager::getInstance()->reportGlobalUnavailable(
                error, client->getLastResponse().getRetryAfterSeconds());
            return nullptr;
        }
        std::printf("Connection to %s not working\n", url->c_str());
        std::fflush(stdout);
        rotateServers(*url);
    }
    return nullptr;
}

std::shared_ptr<Q7RestClient> Q7XClient::createClient()
{
    const std::optional<Credentials> credentials = m_credentialsProvider->getUserCredentials();
    return credentials ? doCreateClient(*credentials) : nullptr;
}

std::shared_ptr<Q7RestClient> Q7XClient::createRawClient()
{
    // Unlike `createClient`, this makes no test request and tries no other server, so the caller
    // must expect its first request to fail.
    const std::optional<Credentials> credentials = m_credentialsProvider->getUserCredentials();
    return credentials ? doCreateRawClient(*credentials) : nullptr;
}

std::shared_ptr<Q7RestClient> Q7XClient::createClientClient()
{
    // Uses the client's own credentials instead of a user's, for requests that come before a
    // login: creating a user and resetting a password.
    return doCreateClient(m_credentialsProvider->getClientCredentials());
}

void Q7XClient::registerActiveClient(const std::shared_ptr<Q7RestClient>& client)
{
    if (!client) {
        return;
    }
    {
        std::lock_guard lock(m_clientsMutex);
        // Entries of clients that are gone are removed here, so the list does not grow with each
        // refresh.
        std::erase_if(m_activeClients, [](const auto& weak) { return weak.expired(); });
        m_activeClients.push_back(client);
    }
    // A client made while a logout or the shut-down stops the requests (after its
    // `stopAllInFlight`) would make the main thread's join wait for the service.
    if (m_stopping) {
        // The client is registered first and the flag read second, while a logout raises the flag
        // first and empties the list second. Whichever comes first, the client is stopped by one
        // of the two.
        client->requestStop();
    }
}

Credentials Q7XClient::getUserCredentials() const
{
    return m_credentialsProvider->getUserCredentials().value_or(Credentials());
}

void Q7XClient::login(const std::wstring& email, const std::wstring& password)
{
    // This temporary copy of the password is wiped once the credentials hold it.
    wxString text(password);
    const Credentials credentials(Converter::wstr2str(email), SecretValue(text));
    SecretValue::WipeString(text);
    login(credentials);
}

void Q7XClient::login()
{
    login(getUserCredentials());
}

void Q7XClient::login(const Credentials& credentials)
{
    // Runs on the calling thread and blocks until the service has answered. A running session is
    // ended first, with an empty context, so that an earlier reason is not shown for this logout.
    if (m_loggedIn) {
        setLogoutContext(LogoutContext());
        logout();
    }
    notify(Q7XEvent::BEFORE_LOGIN);
    m_credentialsProvider->setUserCredentials(credentials);
    runLogin(++m_loginGeneration);
}

void Q7XClient::runLogin(std::uint64_t generation)
{
    // Raised by `doLogin` when the service knows the credentials but refuses for terms or
    // verification. They are then kept, because the login goes on with them once the user has
    // confirmed.
    m_credentialsAccepted = false;
    std::shared_ptr<Q7RestClient> client = doLogin(true, REQUEST_CONTEXT_LOGIN);
    if (isCancelledHere()) {
        // A login started since the cancel has given its own credentials: a cancelled login
        // that ends late must not take them back. (The new login's ticket is set before its
        // credentials, and both are read and cleared under the same lock.)
        const std::lock_guard lock(m_loginMutex);
        // No token means that nothing followed the cancel; an own token means that this login is
        // still the current one. A foreign token belongs to a newer login, whose state must stay
        // untouched.
        if (m_loginToken == nullptr || m_loginToken.get() == ClientStopToken::current()) {
            m_loggedIn = false;
            m_credentialsProvider->clearUserCredentials();
        }
        return;
    }
    if (client) {
        finalizeLogin(client);
        if (isCancelledHere()) {
            // Cancelled while the session started: it ends again on the main thread.
            requestLogout(LogoutContext());
        }
    } else if (!m_credentialsAccepted) {
        // Refused or never checked: they must not go out again with the next refreshes.
        forgetRefusedCredentials(generation);
    }
}

void Q7XClient::forgetRefusedCredentials(std::uint64_t generation)
{
    // Without a token this is a login on the caller's thread, or there is no queue to use, so the
    // credentials go at once.
    if (ClientStopToken::current() == nullptr || m_eventHandler == nullptr) {
        m_credentialsProvider->clearUserCredentials();
        return;
    }
    // The refusal's answers went to the main thread ahead of this, and its slots may have
    // started the next login with credentials of its own: they are dropped there, unless a
    // login started after this one.
    m_eventHandler->CallAfter([this, generation] {
        // If this login was number 4 and a slot has started number 5, the numbers differ and the
        // new credentials stay.
        if (m_loginGeneration.load() == generation) {
            m_credentialsProvider->clearUserCredentials();
        }
    });
}

void Q7XClient::loginAsync()
{
    loginAsync(getUserCredentials());
}

void Q7XClient::loginAsync(const Credentials& credentials)
{
    // Shutting down: a login started now would be waited for on this thread.
    if (m_stopping) {
        return;
    }
    // Must come before the new credentials are set, since cancelling clears the stored ones.
    cancelLogin();
    if (m_loggedIn) {
        setLogoutContext(LogoutContext());
        logout();
    }
    notify(Q7XEvent::BEFORE_LOGIN);
    const std::uint64_t generation = ++m_loginGeneration;
    auto token = std::make_shared<ClientStopToken>();
    {
        // The token is in place before the credentials, because a cancelled login that ends now
        // looks at it to decide whether it may clear them.
        std::lock_guard lock(m_loginMutex);
        m_loginToken = token;
    }
    m_credentialsProvider->setUserCredentials(credentials);
    // Set before the thread starts: a login that fails quickly lowers the flag itself, and setting
    // it afterwards would leave it up.
    m_loginRunning = true;
    try {
        registerWorkerThread(SafeThread::create("Q7XClient::login", [this, token, generation] {
            {
                // Makes the token the thread's current one, so that clients made in the login join
                // it and its notices stop after a cancel. The scope ends before the lock below is
                // taken.
                const ClientStopToken::Scope scope(*token);
                runLogin(generation);
            }
            std::lock_guard lock(m_loginMutex);
            // If another login has replaced the token, the running flag belongs to that one and is
            // left alone.
            if (m_loginToken == token) {
                m_loginToken.reset();
                m_loginRunning = false;
            }
        }));
    } catch (const std::system_error&) {
        m_loginRunning = false;
        handleError(Q7XEvent::LOGIN_FAILED, connectionError(), REQUEST_CONTEXT_LOGIN);
    }
}

void Q7XClient::cancelLogin()
{
    std::shared_ptr<ClientStopToken> token;
    {
        std::lock_guard lock(m_loginMutex);
        // The token is taken out under the lock and stopped outside it. The login thread is not
        // joined here; it finds a foreign or empty token at its end and leaves the running flag as
        // it is.
        token = std::move(m_loginToken);
        m_loginToken.reset();
        m_loginRunning = false;
    }
    if (token) {
        token->stopAll();
        m_credentialsProvider->clearUserCredentials();
    }
}

void Q7XClient::setVerificationPending(const Verification& verification)
{
    // Checked here as well as in `notify`, because the closure below calls the slots directly and
    // would otherwise pass both conditions by.
    if (m_eventHandler == nullptr || m_stopping || isCancelledHere()) {
        return;
    }
    // Queued behind the events posted before, so that the order of the notices stays.
    m_eventHandler->CallAfter([this, verification] {
        m_verificationPending = verification;
        notifyQ7XEvent(Q7XEvent::VERIFICATION_PENDING);
    });
}

std::shared_ptr<Q7RestClient> Q7XClient::doLogin(bool readUser, RequestContextType type)
{
    std::shared_ptr<Q7RestClient> client = createClient();
    if (!client) {
        // `doCreateClient` leaves an error here for a certificate refusal or maintenance, which
        // says more than the general connection error. The event follows the context: LOGIN_FAILED
        // for a login, Q7REC_ERROR otherwise.
        if (std::optional<Q7RestError> error = consumeLastClientCreateError()) {
            if (type == REQUEST_CONTEXT_POLLING) {
                handleError(Q7XEvent::Q7REC_ERROR, *error, REQUEST_CONTEXT_POLLING);
            } else if (type == REQUEST_CONTEXT_LOGIN) {
                handleError(Q7XEvent::LOGIN_FAILED, *error, REQUEST_CONTEXT_LOGIN);
            } else {
                handleError(Q7XEvent::Q7REC_ERROR, *error, REQUEST_CONTEXT_LOGGED_IN);
            }
        } else if (!m_stopping && type != REQUEST_CONTEXT_POLLING) {
            // Polling without a client stays silent. A login reports the failed connection; a
            // request within the session logs out, but only if there are user credentials, since
            // without them no client could be made anyway.
            if (type == REQUEST_CONTEXT_LOGIN) {
                handleError(Q7XEvent::LOGIN_FAILED, connectionError(), REQUEST_CONTEXT_LOGIN);
            } else if (m_credentialsProvider->getUserCredentials() && !m_stopping) {
                requestLogout(CONNECTIVITY_LOST);
            }
        }
        return nullptr;
    }

    // The terms and verification refusals come from the root or from the user resource.
    auto refused = [&](const Q7RestError& error) {
        const int status = error.getStatusCode();
        // Read from the client's last answer, so it has to happen before the verification request
        // below replaces that answer.
        const std::string reason = client->getStringValue("reason");
        const RestRequestContext loginContext{REQUEST_CONTEXT_LOGIN, client};
        // The right credentials with terms missing (status 1) or outdated (status 3), the same
        // numbers as in `setAGBState`. Reported in the login context whatever `type` is, so
        // `classifyError` does not end a session over it.
        if (status == 403 && (reason == "Q7E02" || reason == "Q7E15")) {
            m_credentialsAccepted = true;
            m_agbStatus = reason == "Q7E02" ? 1 : 3;
            handleError(Q7XEvent::LOGIN_FAILED, error, loginContext);
        } else if (reason == "Q7E01") {
            m_credentialsAccepted = true;
            // Recorded before the next request overwrites the answer it comes from.
            const Q7RestError refusal = account_client::lastErrorRecord(client);
            std::optional<Verification> started;
            try {
                if (client->resourcePost("userVerification")) {
                    const Verification verification = Verification::createFromDTO(client);
                    // An answer without a pending verification leaves `started` empty; the refusal
                    // is then the only notice.
                    if (verification.verificationPending) {
                        started = verification;
                    }
                }
            } catch (const Poco::Net::HTTPException&) {
                handleError(Q7XEvent::Q7REC_ERROR, account_client::lastErrorRecord(client),
                            loginContext);
            }
            // Set before the refusal reaches the main thread, which decides by it whether the
            // refusal is told or the verification carries the login on.
            m_verificationStarted = started.has_value();
            handleError(Q7XEvent::LOGIN_FAILED, refusal, loginContext);
            if (started) {
                setVerificationPending(*started);
            }
        } else {
            handleError(Q7XEvent::LOGIN_FAILED, error, RestRequestContext{type, client});
        }
    };

    try {
        client->resourceGet("/");
        if (readUser) {
            // The root was loaded first because the client navigates onward from it. A refusal
            // from here arrives as an error in the result, one from the root as an exception; both
            // end in `refused`.
            auto result = m_usersClient.getMyUser(client);
            if (result.error) {
                refused(*result.error);
                return nullptr;
            }
            if (!result.value) {
                handleError(Q7XEvent::LOGIN_FAILED,
                            Q7RestError(-1, "Failed to fetch user profile",
                                        "Failed to fetch user profile", "Q7CE00"),
                            RestRequestContext{type, client});
                return nullptr;
            }
            {
                // The members are copied one by one, so whatever else `m_user` holds keeps its
                // value.
                std::lock_guard lock(m_userMutex);
                m_user.links = result.value->links;
                m_user.firstName = result.value->firstName;
                m_user.lastName = result.value->lastName;
                m_user.locale = result.value->locale;
                m_user.verificationPending = result.value->verificationPending;
            }
            setAGBState(client->getStringValue("agbStatus"));
        }
    } catch (const Poco::Net::HTTPException&) {
        refused(lastAnswerError(*client));
        return nullptr;
    }
    // The old flags are lowered before `m_loggedIn` goes up, since `canRefresh` tests them
    // together and a leftover 401 would block the new session's refreshes.
    m_unauthorized = false;
    m_logoutPending = false;
    m_loggedIn = true;
    return client;
}

void Q7XClient::finalizeLogin(std::shared_ptr<Q7RestClient>& client)
{
    // A logout or shut-down may have left both closed; the notices and refresh threads below would
    // otherwise be dropped or waited for.
    m_stopping = false;
    reopenWorkerThreads();
    // The steps below move the client to other resources; its position is put back before the
    // messages are fetched.
    const Q7RestClient::HalNavigationPoint navigation = client->getHalNavigationPoint();
    StatusManager::getInstance()->reportGlobalAvailable();
    StatusManager::getInstance()->checkSubsystemsAsync();
    // Set before the login is announced, so that the job list says at once that its jobs come.
    m_readingJobFiles = true;
    notify(Q7XEvent::LOGGED_IN);
    const std::string locale = getLocale();
    if (locale != getUser().locale) {
        updateUserLocale(client, locale);
    }
    resumeJobsAfterLogin(client);
    client->restoreHalNavigationPoint(navigation);
    setPendingMessages(fetchPendingMessages(client));
    if (!getPendingMessages().empty()) {
        notify(Q7XEvent::USER_MESSAGES_RECEIVED);
    }
    // These four return at once and work on threads with clients of their own. They depend on
    // `m_loggedIn`, which `doLogin` has set.
    refreshQuotaAsync();
    refreshLanguageModelsAsync();
    refreshUserAddressAsync();
    refreshAvvsAsync();
    startUpdateTimer();
}

// An unknown text leaves the status as it was; 0 is the value after `clear`.
void Q7XClient::setAGBState(const std::string& state)
{
    if (state == "missing") {
        m_agbStatus = 1;
    } else if (state == "valid") {
        m_agbStatus = 2;
    } else if (state == "outdated") {
        m_agbStatus = 3;
    }
}

void Q7XClient::updateUserLocale(const std::shared_ptr<Q7RestClient>& client,
                                 const std::string& locale)
{
    // An unchanged locale costs no request. After a change the whole user is replaced by the
    // service's answer, not just its locale.
    if (!m_loggedIn || !client || getUser().locale == locale) {
        return;
    }
    auto result = m_usersClient.patchUserLocale(client, locale);
    if (result.outcome == UserPatchOutcome::OK && result.value) {
        std::lock_guard lock(m_userMutex);
        m_user = *result.value;
    } else if (result.error) {
        handleError(Q7XEvent::Q7REC_ERROR, *result.error, REQUEST_CONTEXT_LOGGED_IN);
    }
}

// --- Logout, worker threads and the update timer ------------------------------------------

void Q7XClient::logout()
{
    cancelLogin();
    // A logout asked for by `requestLogout` has its reason waiting and keeps it. One started by
    // the user has none, so a leftover reason is dropped.
    if (!m_logoutPending) {
        resetLogoutContext();
    }
    m_loggedIn = false;
    m_unauthorized = false;
    m_logoutPending = false;
    m_stopping = true;
    // Poco lets a running tick finish before `stop` returns, so a logout must not run on the
    // timer's thread. This is why `requestLogout` only queues it.
    m_updateTimer->stop();
    {
        std::lock_guard lock(m_timerMutex);
        m_timerRunning = false;
    }
    stopAllInFlight();
    joinWorkerThreads();
    m_readingJobFiles = false;
    {
        std::lock_guard lock(m_errorsMutex);
        // Cleared after the join, when no worker is left to add an error of the old session.
        m_errors.clear();
    }
    m_stopping = false;
    reopenWorkerThreads();
    // Has to precede `clear`, which forgets the jobs.
    saveAllJobs(true);
    clear();
    m_linkCache->clear();
    m_credentialsProvider->clearUserCredentials();
    // Announced last, so that slots find the session's data and credentials already gone.
    notify(Q7XEvent::LOGGED_OUT);
}

void Q7XClient::stopAllInFlight()
{
    std::vector<std::shared_ptr<Q7RestClient>> clients;
    {
        std::lock_guard lock(m_clientsMutex);
        for (const auto& weak : m_activeClients) {
            // The clients are held by strong pointers and stopped after the lock is released, so
            // none can vanish during the loop and the mutex is not held while they stop.
            if (auto client = weak.lock()) {
                clients.push_back(std::move(client));
            }
        }
        m_activeClients.clear();
    }
    for (const auto& client : clients) {
        client->requestStop();
    }
}

namespace {
void joinOrDetach(std::thread& thread)
{
    if (!thread.joinable()) {
        return;
    }
    // A thread cannot join itself; it is released instead and ends on its own.
    if (thread.get_id() == std::this_thread::get_id()) {
        thread.detach();
    } else {
        thread.join();
    }
}
}  // namespace

void Q7XClient::joinWorkerThreads()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_workerMutex);
        m_workersClosed = true;
        // The threads are taken out under the lock and joined without it, because a worker may
        // call `registerWorkerThread` on its way to its end and would wait for the same mutex. The
        // closed list makes such late threads be waited for at once.
        threads.swap(m_workerThreads);
    }
    for (std::thread& thread : threads) {
        joinOrDetach(thread);
    }
}

void Q7XClient::reopenWorkerThreads()
{
    std::lock_guard lock(m_workerMutex);
    m_workersClosed = false;
}

void Q7XClient::registerWorkerThread(std::thread&& thread)
{
    // Held locally so that, when the list is closed, the join happens after the lock is released.
    // The caller then blocks until the thread has ended.
    std::thread kept = std::move(thread);
    {
        std::lock_guard lock(m_workerMutex);
        if (!m_workersClosed) {
            m_workerThreads.push_back(std::move(kept));
            return;
        }
    }
    joinOrDetach(kept);
}

void Q7XClient::clear()
{
    std::lock_guard jobsLock(m_jobsMutex);
    // Meant for after the join, as in `logout` and the destructor: a worker still running could
    // fill the fields again, and the helpers below also lower the flags that keep refreshes
    // single.
    forgetJobsLocked();
    clearQuota();
    clearUserAddress();
    clearAvvs();
    m_credentialsUpdatePending = UserCredentialsStatusDto();
    m_pendingCredentials.reset();
    m_agbStatus = 0;
    m_verificationPending = Verification();
    m_passwordLossPending = PasswordLossResponse();
    clearPendingMessages();
    clearLanguageModels();
}

void Q7XClient::startUpdateTimer()
{
    std::lock_guard lock(m_timerMutex);
    // A login while the timer already runs changes nothing, not even the interval.
    if (m_timerRunning) {
        return;
    }
    // A stopped Poco timer keeps a periodic interval of 0, which would make the next session
    // tick only once.
    if (m_updateTimer->getPeriodicInterval() == 0) {
        m_updateTimer->stop();
    }
    m_updateTimer->setPeriodicInterval(m_updateInterval);
    // The start interval equals the period, so the first tick comes one whole interval after the
    // login, whose own refreshes cover the time until then.
    m_updateTimer->setStartInterval(m_updateInterval);
    m_updateTimer->start(Poco::TimerCallback<Q7XClient>(*this, &Q7XClient::onUpdateTimer));
    m_timerRunning = true;
}

void Q7XClient::setUpdateInterval(std::chrono::milliseconds interval)
{
    // Takes effect at the next start of the timer; a running one keeps its pace.
    std::lock_guard lock(m_timerMutex);
    m_updateInterval = static_cast<long>(interval.count());
}

void Q7XClient::onUpdateTimer(Poco::Timer& /*timer*/)
{
    if (!m_loggedIn) {
        return;
    }
    if (!getJobs().empty()) {
        updateJobs();
    }
    // While a job is active its billing may change the quota on every tick.
    if (hasActiveJob() || now() - m_lastQuotaRefresh >= QUOTA_REFRESH_MICROSECONDS) {
        // Noted before the request, so a failed refresh waits for the next interval instead of
        // being repeated on each tick.
        m_lastQuotaRefresh = now();
        refreshQuotaAsync();
    }
    // Tested again because the job update above takes time, in which the session may have ended.
    if (!m_loggedIn || m_unauthorized || m_stopping || m_languageModelsRefreshRunning) {
        return;
    }
    bool empty = false;
    {
        std::lock_guard lock(m_languageModelsMutex);
        empty = m_languageModels.empty();
    }
    // An empty list is asked for again on each tick, so a failed first load recovers without
    // waiting 6 hours.
    if (empty || now() - m_lastLanguageModelsRefresh >= LANGUAGE_MODELS_REFRESH_MICROSECONDS) {
        refreshLanguageModelsAsync();
    }
}

void Q7XClient::setClock(Clock clock)
{
    {
        // The lock ends before `now` is called, which takes the same mutex. Both times are then
        // restarted, because the new clock may count from another origin.
        std::lock_guard lock(m_clockMutex);
        m_clock = std::move(clock);
    }
    m_lastQuotaRefresh = now();
    m_lastLanguageModelsRefresh = now();
}

std::int64_t Q7XClient::now() const
{
    {
        std::lock_guard lock(m_clockMutex);
        // An installed clock runs while the mutex is held, so it should not call back into `now`
        // or `setClock`.
        if (m_clock) {
            return m_clock();
        }
    }
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// --- Refresh threads ----------------------------------------------------------------------

bool Q7XClient::canRefresh() const
{
    return m_loggedIn && !m_unauthorized && !m_stopping;
}

template <class Body>
void Q7XClient::startRefresh(std::atomic<bool>& running, const char* name, Body body)
{
    if (!canRefresh()) {
        return;
    }
    bool idle = false;
    // Raises the flag only if it was down. Of two calls for the same refresh one starts a thread
    // and the other is dropped, not queued.
    if (!running.compare_exchange_strong(idle, true)) {
        return;
    }
    registerWorkerThread(SafeThread::create(name, [this, &running, body] {
        // The destructor lowers the flag on each way out of the body, early returns and exceptions
        // included. The flag is captured by reference and is a member, so it outlives the thread,
        // which is joined before the object goes.
        struct Done {
            std::atomic<bool>& flag;
            ~Done() { flag = false; }
        } done{running};
        (this->*body)();
    }));
}

void Q7XClient::refreshQuotaAsync()
{
    startRefresh(m_quotaRefreshRunning, "Q7XClient::refreshQuotaAsync", &Q7XClient::doRefreshQuota);
}

void Q7XClient::requestQuotaAsync()
{
    // Meant for callers that need some quota, however old; once one is loaded this makes no
    // request.
    if (!hasQuotaLoaded()) {
        refreshQuotaAsync();
    }
}

bool Q7XClient::hasQuotaLoaded() const
{
    std::lock_guard lock(m_quotaMutex);
    return m_quotaLoaded;
}

QuotaDto Q7XClient::getQuota() const
{
    std::lock_guard lock(m_quotaMutex);
    return m_quota;
}

void Q7XClient::doRefreshQuota()
{
    std::shared_ptr<Q7RestClient> client = createClient();
    // Making the client includes a test request, so the session may have ended since
    // `startRefresh` checked it.
    if (client && !m_stopping && m_loggedIn) {
        refreshQuota(client);
    }
}

bool Q7XClient::refreshQuota(const std::shared_ptr<Q7RestClient>& client)
{
    if (!m_loggedIn || m_unauthorized || !client) {
        return false;
    }
    auto result = m_quotasClient.getQuota(client);
    if (result.outcome == QuotaGetOutcome::OK && result.value) {
        m_lastQuotaRefresh = now();
        setQuota(*result.value);
        return true;
    }
    if (result.error) {
        // Reported as polling: a lost connection passes silently, while a 401 or maintenance still
        // ends the session.
        handleError(Q7XEvent::Q7REC_ERROR, *result.error, REQUEST_CONTEXT_POLLING);
    }
    return false;
}

void Q7XClient::setQuota(QuotaDto quota)
{
    bool changed = false;
    {
        std::lock_guard lock(m_quotaMutex);
        // The first quota counts as a change even if it equals the empty default, so observers
        // learn that it has arrived. The notice goes out after the lock is released.
        changed = !m_quotaLoaded || m_quota != quota;
        m_quota = std::move(quota);
        m_quotaLoaded = true;
    }
    if (changed) {
        notify(Q7XEvent::QUOTA_CHANGED);
    }
}

void Q7XClient::clearQuota()
{
    {
        std::lock_guard lock(m_quotaMutex);
        m_quota = QuotaDto();
        // The next quota is announced again, even if it equals the one forgotten here.
        m_quotaLoaded = false;
    }
    m_quotaRefreshRunning = false;
}

void Q7XClient::refreshUserAddressAsync()
{
    startRefresh(m_userAddressRefreshRunning, "Q7XClient::refreshUserAddressAsync",
                 &Q7XClient::doRefreshUserAddress);
}

void Q7XClient::refreshAvvsAsync()
{
    startRefresh(m_avvsRefreshRunning, "Q7XClient::refreshAvvsAsync", &Q7XClient::doRefreshAvvs);
}

// --- Language models ----------------------------------------------------------------------

std::vector<Q7XModel> Q7XClient::getLanguageModels() const
{
    std::lock_guard lock(m_languageModelsMutex);
    return m_languageModels;
}

bool Q7XClient::shouldRefreshLanguageModels() const
{
    if (!m_loggedIn || m_unauthorized || m_stopping || m_languageModelsRefreshRunning) {
        return false;
    }
    {
        std::lock_guard lock(m_languageModelsMutex);
        if (m_languageModels.empty()) {
            return true;
        }
    }
    // For whole numbers, above the interval less one is the same as at least the interval, so this
    // agrees with the test in `onUpdateTimer`.
    return now() - m_lastLanguageModelsRefresh > LANGUAGE_MODELS_REFRESH_MICROSECONDS - 1;
}

void Q7XClient::refreshLanguageModelsAsync()
{
    startRefresh(m_languageModelsRefreshRunning, "Q7XClient::refreshLanguageModelsAsync",
                 &Q7XClient::doRefreshLanguageModels);
}

void Q7XClient::doRefreshLanguageModels()
{
    std::shared_ptr<Q7RestClient> client = createClient();
    if (!client || m_stopping || !m_loggedIn) {
        return;
    }
    auto result = m_languageModelsClient.getLanguageModels(client);
    // Noted after failures too, so a service in trouble is not asked on each tick while a list is
    // loaded.
    m_lastLanguageModelsRefresh = now();
    // A logout may have cleared the list during the request; storing the answer now would bring
    // the old session's models back.
    if (m_stopping || !m_loggedIn) {
        return;
    }
    // NOT_FOUND carries neither value nor error, so the list loaded before stays in use without a
    // notice.
    if (result.outcome == LanguageModelsGetOutcome::OK && result.value) {
        setLanguageModels(*result.value);
        notify(Q7XEvent::LANGUAGE_MODELS_CHANGED);
    } else if (result.error) {
        handleError(Q7XEvent::Q7REC_ERROR, *result.error, REQUEST_CONTEXT_POLLING);
    }
}

void Q7XClient::setLanguageModels(std::vector<Q7XModel> models)
{
    std::lock_guard lock(m_languageModelsMutex);
    m_languageModels = std::move(models);
}

void Q7XClient::clearLanguageModels()
{
    {
        std::lock_guard lock(m_languageModelsMutex);
        m_languageModels.clear();
    }
    m_languageModelsRefreshRunning = false;
}

// --- Service messages ---------------------------------------------------------------------

std::list<Q7XMessage> Q7XClient::fetchPendingMessages(const std::shared_ptr<Q7RestClient>& client)
{
    std::list<Q7XMessage> messages;
    if (!client) {
        return messages;
    }
    // `restore` puts the client back to this position on each return below. It refers to
    // `navigation`, which must therefore be declared before it.
    const Q7RestClient::HalNavigationPoint navigation = client->getHalNavigationPoint();
    struct Restore {
        Q7RestClient& client;
        const Q7RestClient::HalNavigationPoint& point;
        ~Restore() { client.restoreHalNavigationPoint(point); }
    } restore{*client, navigation};
    try {
        if (!client->resourceGet(HalPath(hal::path::myuser()).append(hal::rel::messages))) {
            return messages;
        }
    } catch (const Poco::Net::HTTPException&) {
        handleError(Q7XEvent::Q7REC_ERROR, lastAnswerError(*client), REQUEST_CONTEXT_POLLING);
        return messages;
    }
    json_error_t error;
    json_t* root = json_loads(client->getResponseString().c_str(), 0, &error);
    if (root == nullptr) {
        std::printf("No valid JSON\n");
        return messages;
    }
    const std::string locale = getLocale();
    // Missing levels give null and thus an empty loop. The elements are borrowed from `root`,
    // which is released after their texts were copied.
    json_t* list = json_object_get(json_object_get(root, "_embedded"), "messages");
    std::size_t index = 0;
    json_t* element = nullptr;
    json_array_foreach(list, index, element)
    {
        if (!json_is_object(element)) {
            continue;
        }
        Q7XMessage message;
        // Asking for the key first keeps the message's own default when it is absent; a value that
        // is not a text sets the empty one.
        if (json_object_get(element, "title") != nullptr) {
            message.setTitle(jsonMember(element, "title"));
        }
        if (json_object_get(element, "message") != nullptr) {
            message.setMessage(jsonMember(element, "message"));
        }
        if (json_object_get(element, "date") != nullptr) {
            const std::string date = jsonMember(element, "date");
            // The raw date is kept beside the formatted one, which is empty when the service's
            // text does not begin with a valid date.
            message.setIsoDateTime(date);
            message.setDate(DateUtils::formatDate(date, locale));
        }
        json_t* self = json_object_get(json_object_get(element, "_links"), "self");
        if (json_is_object(self)) {
            message.setSelf(jsonMember(self, "href"));
        }
        messages.push_back(std::move(message));
    }
    json_decref(root);
    return messages;
}

std::list<Q7XMessage> Q7XClient::fetchPendingMessages()
{
    // Logs in anew in the polling context, so a failed connection gives an empty list without an
    // error notice.
    std::shared_ptr<Q7RestClient> client = doLogin(true, REQUEST_CONTEXT_POLLING);
    return client ? fetchPendingMessages(client) : std::list<Q7XMessage>();
}

void Q7XClient::setPendingMessages(std::list<Q7XMessage> messages)
{
    std::lock_guard lock(m_messagesMutex);
    m_pendingMessages = std::move(messages);
}

std::list<Q7XMessage> Q7XClient::getPendingMessages() const
{
    std::lock_guard lock(m_messagesMutex);
    return m_pendingMessages;
}

void Q7XClient::markAsRead(const std::list<Q7XMessage>& messages)
{
    if (!m_loggedIn) {
        return;
    }
    std::shared_ptr<Q7RestClient> client = createClient();
    if (!client) {
        return;
    }
    json_t* body = json_object();
    // The new `true` value passes into the object's ownership, so releasing `body` is enough. The
    // one text serves all messages.
    json_object_set_new(body, "read", json_true());
    const std::string text = Converter::json2str(body);
    json_decref(body);
    for (const Q7XMessage& message : messages) {
        try {
            client->openUrl("PUT", text, message.getSelf(), "application/json", "application/json");
        } catch (const Poco::Net::HTTPException&) {
            handleError(Q7XEvent::Q7REC_ERROR, lastAnswerError(*client), REQUEST_CONTEXT_LOGGED_IN);
            // The first failure ends the loop: messages before it are marked at the service, those
            // after it are not.
            return;
        }
    }
}

void Q7XClient::markAsReadAsync(std::list<Q7XMessage> messages)
{
    startFlowRequest("Q7XClient::markAsRead",
                     [this, messages = std::move(messages)] { markAsRead(messages); });
}

void Q7XClient::clearPendingMessages()
{
    std::lock_guard lock(m_messagesMutex);
    m_pendingMessages.clear();
}

// --- Registration, verification and password loss -----------------------------------------

std::optional<UserDto> Q7XClient::createUser(const Credentials& credentials)
{
    // Made with the client's own credentials, since the user to be created cannot log in yet. No
    // session starts here; USER_CREATED is the sign to go on.
    std::shared_ptr<Q7RestClient> client = createClientClient();
    if (!client) {
        addError(Q7XEvent::LOGIN_FAILED, connectionError());
        return std::nullopt;
    }
    auto result = m_usersClient.createUser(client, credentials);
    if (result.outcome != UserCreateOutcome::OK || !result.value) {
        if (result.error) {
            addError(Q7XEvent::Q7REC_ERROR, *result.error);
        }
        return std::nullopt;
    }
    notify(Q7XEvent::USER_CREATED);
    return result.value;
}

void Q7XClient::setClientCredentials(const Credentials& credentials)
{
    m_credentialsProvider->setClientCredentials(credentials);
}

void Q7XClient::reportCodeRefusal(const std::shared_ptr<Q7RestClient>& client, Q7XEvent expired,
                                  Q7XEvent wrong, Q7XEvent other)
{
    const int status = client->getResponseStatusCode();
    const std::string reason = client->getStringValue("reason");
    const Q7RestError error = account_client::lastErrorRecord(client);
    // Status and reason must both fit: a 403 with another reason than Q7E16 goes to `other`. All
    // three values come from the client's last answer, so no request may be made before this call.
    if (status == 408 && reason == "Q7E17") {
        addError(expired, error);
    } else if (status == 403 && reason == "Q7E16") {
        addError(wrong, error);
    } else {
        addError(other, error);
    }
}

void Q7XClient::settle(std::function<void()> apply, Q7XEvent event)
{
    // On the main thread the change is made at once. From a worker it is queued together with its
    // slots, so the pending state changes on the main thread and observers see the new state when
    // they are told.
    if (MainThread::isCurrent()) {
        apply();
        notify(event);
        return;
    }
    if (m_eventHandler == nullptr || m_stopping || isCancelledHere()) {
        return;
    }
    // Queued behind the errors and events posted before, so that their order stays.
    m_eventHandler->CallAfter([this, apply = std::move(apply), event] {
        apply();
        notifyQ7XEvent(event);
    });
}

bool Q7XClient::startFlowRequest(const char* name, std::function<void()> request)
{
    // False means that no thread was started and no notice will follow. Failures of the request
    // itself are reported as events.
    if (m_stopping) {
        return false;
    }
    try {
        registerWorkerThread(SafeThread::create(name, std::move(request)));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

std::optional<std::string> Q7XClient::verificationHref() const
{
    const std::optional<std::string> href = linkOf(m_verificationPending.links, "verificationCode");
    // A link alone is not enough: the verification must still be pending and have a code length
    // above 0, so after a success, which resets the state, a second code is not sent.
    if (!href || !m_verificationPending.verificationPending ||
        m_verificationPending.codeLength <= 0) {
        return std::nullopt;
    }
    return href;
}

void Q7XClient::postVerificationCode(const std::string& href, const SecurityCode& code)
{
    std::shared_ptr<Q7RestClient> client = createClient();
    if (!client) {
        return;
    }
    try {
        client->openUrl("POST", code.serialize(), href, "application/json", "application/json");
    } catch (const Poco::Net::HTTPException&) {
        reportCodeRefusal(client, Q7XEvent::VERIFICATION_CODE_EXPIRED,
                          Q7XEvent::VERIFICATION_CODE_WRONG, Q7XEvent::Q7REC_ERROR);
        return;
    }
    // Reached only if the POST did not throw. The reset makes `verificationHref` return nothing
    // from then on.
    settle([this] { m_verificationPending = Verification(); }, Q7XEvent::VERIFICATION_SUCCESSFUL);
}

void Q7XClient::finishVerification(const SecurityCode& code)
{
    if (const std::optional<std::string> href = verificationHref()) {
        postVerificationCode(*href, code);
    }
}

bool Q7XClient::finishVerificationAsync(const SecurityCode& code)
{
    // The link is read on the calling thread and copied into the closure, because the pending
    // state may change while the worker runs. False also when no verification is pending.
    const std::optional<std::string> href = verificationHref();
    return href && startFlowRequest("Q7XClient::finishVerification", [this, href = *href, code] {
               postVerificationCode(href, code);
           });
}

bool Q7XClient::createUserAsync(const Credentials& credentials)
{
    return startFlowRequest("Q7XClient::createUser",
                            [this, credentials] { createUser(credentials); });
}

std::optional<PasswordLossResponse> Q7XClient::requestPasswordReset(const Credentials& credentials)
{
    std::shared_ptr<Q7RestClient> client = createClientClient();
    if (!client) {
        addError(Q7XEvent::PASSWORD_LOSS_FAILED, connectionError());
        return std::nullopt;
    }
    std::string body = credentials.serialize();
    bool sent = false;
    try {
        // The link "passwordLoss" is looked up from the root, so the POST is tried only if the
        // root was loaded. A false result and an exception are treated alike.
        sent = client->resourceGet("/") && client->resourcePost("passwordLoss", body);
    } catch (const Poco::Net::HTTPException&) {
        sent = false;
    }
    // The serialized credentials are wiped before either outcome is handled.
    StringUtils::wipe(body);
    if (!sent) {
        addError(Q7XEvent::PASSWORD_LOSS_FAILED, account_client::lastErrorRecord(client));
        return std::nullopt;
    }
    // Reads the answer of the POST just made, so no other request may come between the two.
    const PasswordLossResponse response = PasswordLossResponse::createFromDTO(client);
    settle(
        [this, response] {
            m_passwordLossPending.links = response.links;
            m_passwordLossPending.passwordUpdatePending = response.passwordUpdatePending;
            m_passwordLossPending.passwordCodeLength = response.passwordCodeLength;
        },
        Q7XEvent::PASSWORD_LOSS_PENDING);
    return response;
}

bool Q7XClient::requestPasswordResetAsync(const Credentials& credentials)
{
    return startFlowRequest("Q7XClient::requestPasswordReset",
                            [this, credentials] { requestPasswordReset(credentials); });
}

std::optional<std::string> Q7XClient::passwordLossHref() const
{
    const std::optional<std::string> href = linkOf(m_passwordLossPending.links, "securityCode");
    // Same conditions as in `verificationHref`, here for the password code; the confirmation calls
    // do nothing unless all of them hold.
    if (!href || !m_passwordLossPending.passwordUpdatePending ||
        m_passwordLossPending.passwordCodeLength <= 0) {
        return std::nullopt;
    }
    return href;
}

void Q7XClient::postPasswordLossCode(const std::string& href, const SecurityCodeAndMail& code)
{
    // The user has no valid password at this point, so the request goes out under the client's own
    // credentials and the code travels together with the mail address.
    std::shared_ptr<Q7RestClient> client = createClientClient();
    if (!client) {
        return;
    }
    try {
        client->openUrl("POST", code.serialize(), href, "application/json", "application/json");
    } catch (const Poco::Net::HTTPException&) {
        reportCodeRefusal(client, Q7XEvent::PASSWORD_LOSS_CODE_EXPIRED,
                          Q7XEvent::PASSWORD_LOSS_CODE_WRONG, Q7XEvent::PASSWORD_LOSS_FAILED);
        return;
    }
    // Forgetting the pending reset keeps a second confirmation from being sent with the used link.
    settle([this] { m_passwordLossPending = PasswordLossResponse(); },
           Q7XEvent::PASSWORD_LOSS_SUCCESSFUL);
}

void Q7XClient::confirmPasswordReset(const SecurityCodeAndMail& code)
{
    if (const std::optional<std::string> href = passwordLossHref()) {
        postPasswordLossCode(*href, code);
    }
}

bool Q7XClient::confirmPasswordResetAsync(const SecurityCodeAndMail& code)
{
    // As with the verification, the link is copied before the worker starts; the answer comes as
    // one of the PASSWORD_LOSS events.
    const std::optional<std::string> href = passwordLossHref();
    return href && startFlowRequest("Q7XClient::confirmPasswordReset", [this, href = *href, code] {
               postPasswordLossCode(href, code);
           });
}
