/*
 * Keeps one availability record per service and retries the unavailable ones until they answer.
 * Reports from clients and results of background checks both pass through `applyStatus`, which
 * stores the record, plans the next check, notifies listeners and starts the timer when something
 * is planned. The timer thread looks for due checks and hands them to workers, whose results
 * return to `applyStatus`. Records and due times are guarded by `m_mutex`, which is released
 * before listeners are called; `shutdown` must run before the process drops what the threads use.
 */
#include "services/transport/StatusManager.h"

#include "services/transport/Hal.h"
#include "services/transport/Q7ErrorUtil.h"
#include "services/transport/Q7RestClient.h"
#include "services/transport/TranscriptionSession.h"

#include <Poco/Exception.h>
#include <Poco/Net/NetException.h>
#include <wx/log.h>

namespace {

std::atomic<bool> statusManagerCreated{false};

// The enumerator's value is the slot in the records, the due times and the workers, all sized for
// three; a new service needs those sizes and the loops over services extended.
std::size_t indexOf(ServiceId service)
{
    return static_cast<std::size_t>(service);
}

ServiceStatus initialStatus(ServiceId service)
{
    ServiceStatus status;
    status.service = service;
    return status;
}

ServiceStatus unknownStatus(ServiceId service, Q7ErrorReason reason,
                            std::optional<int> seconds = std::nullopt)
{
    ServiceStatus status = initialStatus(service);
    status.error = Q7RestError(reason);
    status.retryAfterSeconds = seconds;
    return status;
}

}  // namespace

StatusClient::StatusClient(std::shared_ptr<Q7RestClient> client) : m_client(std::move(client))
{
    if (m_client) {
        // Every check walks from the root answer it has just fetched.
        m_client->setLinkCache(nullptr);
    }
}

// A maintenance error counts as a known outage, any other as unknown. The Retry-After comes from
// the client's last answer, so this must run before the client makes another request.
ServiceStatus StatusClient::statusFromError(ServiceId service, const Q7RestError& error) const
{
    ServiceStatus status;
    status.service = service;
    status.available = false;
    status.unknown = !Q7ErrorUtil::isMaintenanceError(error);
    status.error = error;
    if (m_client) {
        status.retryAfterSeconds = m_client->getLastResponse().getRetryAfterSeconds();
    }
    return status;
}

ServiceStatus StatusClient::statusFromResponse(ServiceId service) const
{
    return statusFromError(
        service, Q7RestError(m_client->getResponseStatusCode(), m_client->getResponseString()));
}

// Returns nothing on success and a finished failure status otherwise. The HTTP exception derives
// from `Poco::Exception`, so it has to be caught first: it has an answer to judge, whereas other
// failures get code -1 and stay unknown, without a Retry-After.
std::optional<ServiceStatus> StatusClient::get(ServiceId service, const HalRel* relation)
{
    try {
        if (relation == nullptr) {
            m_client->resourceGet("/");
        } else {
            m_client->resourceGet(*relation);
        }
    } catch (const Poco::Net::HTTPException&) {
        return statusFromResponse(service);
    } catch (const Poco::Exception& exception) {
        ServiceStatus status = initialStatus(service);
        status.error = Q7RestError(-1, "Status check failed",
                                   wxString::FromUTF8(exception.displayText()), "Q7CE00");
        return status;
    }
    return std::nullopt;
}

ServiceStatus StatusClient::checkGlobal()
{
    if (!m_client) {
        return unknownStatus(ServiceId::GLOBAL, Q7ErrorReason::Q7CE00);
    }
    if (auto failed = get(ServiceId::GLOBAL, nullptr)) {
        return *failed;
    }
    ServiceStatus status = initialStatus(ServiceId::GLOBAL);
    status.available = true;
    status.unknown = false;
    return status;
}

ServiceStatus StatusClient::checkAIQuery()
{
    return checkSubsystem(ServiceId::AI_QUERY, hal::rel::aiQueryStatus);
}

ServiceStatus StatusClient::checkAIDialog()
{
    return checkSubsystem(ServiceId::AI_DIALOG, hal::rel::aiDialogStatus);
}

ServiceStatus StatusClient::checkSubsystem(ServiceId service, const HalRel& relation)
{
    if (!m_client) {
        return unknownStatus(service, Q7ErrorReason::Q7CE00);
    }
    // A service that cannot reach the root reports the service as a whole.
    if (auto failed = get(ServiceId::GLOBAL, nullptr)) {
        // This status carries GLOBAL, not `service`, so applying it changes the record of the
        // service as a whole.
        return *failed;
    }
    if (auto failed = get(service, &relation)) {
        return *failed;
    }
    ServiceStatus status = initialStatus(service);
    status.available = true;
    status.unknown = false;
    return status;
}

StatusManager* StatusManager::getInstance()
{
    // Never deleted, so no destructor joins the threads at exit; `shutdownIfCreated` does that,
    // and its flag avoids building a manager just to stop it.
    static StatusManager* const instance = new StatusManager();
    statusManagerCreated.store(true);
    return instance;
}

void StatusManager::shutdownIfCreated()
{
    if (statusManagerCreated.load()) {
        getInstance()->shutdown();
    }
}

StatusManager::StatusManager()
    : RegistryActionObserveable<Q7ServiceStatusEvent, ServiceStatusEventData>(1),
      m_workers(std::make_unique<JoinedWorkers<3>>())
{
    for (ServiceId service : {ServiceId::GLOBAL, ServiceId::AI_QUERY, ServiceId::AI_DIALOG}) {
        m_statuses[indexOf(service)] = initialStatus(service);
    }
}

StatusManager::~StatusManager()
{
    shutdown();
}

void StatusManager::shutdown()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the mutex because `startTimerIfNeeded` tests it there: either the timer thread
        // already exists and is joined below, or it is not started any more. The lock must be gone
        // before joining, since the timer and the workers take it too.
        m_stopping.store(true);
    }
    // The timer goes first because it is what hands new checks to the workers.
    stopTimer();
    m_workers->stopAndJoin();
}

void StatusManager::reset()
{
    shutdown();
    const std::lock_guard lock(m_mutex);
    for (ServiceId service : {ServiceId::GLOBAL, ServiceId::AI_QUERY, ServiceId::AI_DIALOG}) {
        m_statuses[indexOf(service)] = initialStatus(service);
        m_nextChecks[indexOf(service)].reset();
    }
    m_tick = std::chrono::milliseconds(1000);
    m_second = std::chrono::milliseconds(1000);
    m_workers = std::make_unique<JoinedWorkers<3>>();
    // Cleared last, once records, timing and a fresh set of workers are in place, since this flag
    // is what lets reports and checks in again.
    m_stopping.store(false);
}

void StatusManager::setTimingForTests(std::chrono::milliseconds tick,
                                      std::chrono::milliseconds second)
{
    const std::lock_guard lock(m_mutex);
    // A timer already running keeps the tick it was started with; the new length of a second
    // applies to checks scheduled from now on.
    m_tick = tick;
    m_second = second;
}

ServiceStatus StatusManager::getStatus(ServiceId service) const
{
    const std::lock_guard lock(m_mutex);
    return m_statuses.at(indexOf(service));
}

bool StatusManager::globalAvailableLocked() const
{
    const ServiceStatus& global = m_statuses[indexOf(ServiceId::GLOBAL)];
    return global.available && !global.unknown;
}

bool StatusManager::isAvailable(ServiceId service) const
{
    const std::lock_guard lock(m_mutex);
    const ServiceStatus& asked = m_statuses.at(indexOf(service));
    return m_statuses[indexOf(ServiceId::GLOBAL)].available && asked.available && !asked.unknown;
}

void StatusManager::reportUnavailable(ServiceId service, const Q7RestError& error,
                                      std::optional<int> retryAfterSeconds)
{
    ServiceStatus status;
    status.service = service;
    status.available = false;
    status.unknown = false;
    status.error = error;
    status.retryAfterSeconds = retryAfterSeconds;
    // Passing false marks this as a report, so it does not set off the follow-up checks of the AI
    // services that a background check can.
    applyStatus(status, false);
}

void StatusManager::reportAvailable(ServiceId service)
{
    ServiceStatus status;
    status.service = service;
    status.available = true;
    status.unknown = false;
    applyStatus(status, false);
}

void StatusManager::applyStatus(const ServiceStatus& status, bool fromCheck)
{
    if (m_stopping.load()) {
        return;
    }
    const ServiceStatus copy = status;
    bool cameBack = false;
    {
        const std::lock_guard lock(m_mutex);
        // Read before the record is overwritten; otherwise the return of the service could not be
        // recognised below.
        const bool wasAvailable = globalAvailableLocked();
        m_statuses.at(indexOf(status.service)) = status;
        // Drops the old due time in every case, so an available service ends up with none and an
        // unavailable one gets a new one.
        m_nextChecks[indexOf(status.service)].reset();
        if (!status.available) {
            scheduleCheck(status.service, status.retryAfterSeconds);
            if (status.service == ServiceId::GLOBAL) {
                // Nothing can be said of the AI services while the whole is down. Their own due
                // times stay, but `onTimer` holds them back until the service is available again.
                for (ServiceId ai : {ServiceId::AI_QUERY, ServiceId::AI_DIALOG}) {
                    m_statuses[indexOf(ai)].available = false;
                    m_statuses[indexOf(ai)].unknown = true;
                }
            }
        }
        // Also true for the first successful check after the start, because the initial record is
        // unavailable.
        cameBack = fromCheck && status.service == ServiceId::GLOBAL && globalAvailableLocked() &&
                   !wasAvailable;
    }
    // Outside the lock, as a listener may well ask `getStatus`, and the mutex is not recursive.
    notifyChanged(copy);
    if (cameBack) {
        {
            const std::lock_guard lock(m_mutex);
            for (ServiceId ai : {ServiceId::AI_QUERY, ServiceId::AI_DIALOG}) {
                m_statuses[indexOf(ai)].available = false;
                m_statuses[indexOf(ai)].unknown = true;
            }
        }
        notifyChanged(getStatus(ServiceId::AI_QUERY));
        notifyChanged(getStatus(ServiceId::AI_DIALOG));
        checkAsync(ServiceId::AI_QUERY);
        checkAsync(ServiceId::AI_DIALOG);
    }
    startTimerIfNeeded();
}

// The caller holds `m_mutex`. A Retry-After of 120 with the normal second of 1000 ms gives a check
// in two minutes; without one, 60 seconds apply.
void StatusManager::scheduleCheck(ServiceId service, std::optional<int> seconds)
{
    const int wait = seconds.value_or(DEFAULT_RETRY_SECONDS);
    m_nextChecks[indexOf(service)] = Clock::now() + wait * m_second;
}

bool StatusManager::isCheckDue(ServiceId service, Clock::time_point now) const
{
    const auto& next = m_nextChecks[indexOf(service)];
    return next.has_value() && *next <= now;
}

bool StatusManager::hasScheduledChecks() const
{
    for (const auto& next : m_nextChecks) {
        if (next.has_value()) {
            return true;
        }
    }
    return false;
}

void StatusManager::startTimerIfNeeded()
{
    const std::lock_guard lock(m_mutex);
    // The exchange stands last so that the flag is set only when a thread really follows. The
    // timer then runs until `stopTimer`, even when no check is left.
    if (m_stopping.load() || !hasScheduledChecks() || m_timerStarted.exchange(true)) {
        return;
    }
    {
        const std::lock_guard timerLock(m_timerMutex);
        m_timerStop = false;
    }
    const std::chrono::milliseconds tick = m_tick;
    m_timer = std::thread([this, tick] {
        std::unique_lock timerLock(m_timerMutex);
        // A time-out with the stop flag unset yields false and runs one tick; a set flag yields
        // true and ends the loop at once, without waiting out the period.
        while (!m_timerWake.wait_for(timerLock, tick, [this] { return m_timerStop; })) {
            // `startTimerIfNeeded` takes `m_mutex` and then `m_timerMutex`. Keeping this lock
            // during `onTimer`, which takes `m_mutex`, would reverse that order and could
            // deadlock.
            timerLock.unlock();
            onTimer();
            timerLock.lock();
        }
    });
}

void StatusManager::stopTimer()
{
    {
        const std::lock_guard timerLock(m_timerMutex);
        m_timerStop = true;
    }
    m_timerWake.notify_all();
    // A thread cannot join itself, so a call on the timer thread skips the join.
    if (m_timer.joinable() && m_timer.get_id() != std::this_thread::get_id()) {
        m_timer.join();
    }
    m_timerStarted.store(false);
}

void StatusManager::onTimer()
{
    const Clock::time_point now = Clock::now();
    bool global = false;
    bool query = false;
    bool dialog = false;
    {
        const std::lock_guard lock(m_mutex);
        global = isCheckDue(ServiceId::GLOBAL, now);
        // An AI check begins at the root, so it waits until the whole service is known to be
        // available. Due times are not cleared here: a check stays due at each tick until
        // `applyStatus` replaces its time.
        if (globalAvailableLocked()) {
            query = isCheckDue(ServiceId::AI_QUERY, now);
            dialog = isCheckDue(ServiceId::AI_DIALOG, now);
        }
    }
    if (global) {
        checkAsync(ServiceId::GLOBAL);
    }
    if (query) {
        checkAsync(ServiceId::AI_QUERY);
    }
    if (dialog) {
        checkAsync(ServiceId::AI_DIALOG);
    }
}

void StatusManager::checkAsync(ServiceId service)
{
    if (m_stopping.load()) {
        return;
    }
    // The task uses `this`, which is why `shutdown` joins the workers.
    m_workers->start(indexOf(service), [this, service] { runCheck(service); });
}

void StatusManager::checkSubsystemsAsync()
{
    checkAsync(ServiceId::AI_QUERY);
    checkAsync(ServiceId::AI_DIALOG);
}

void StatusManager::runCheck(ServiceId service)
{
    try {
        std::shared_ptr<Q7RestClient> client = TranscriptionSession::get()->createRawClient();
        ServiceStatus status;
        if (!client) {
            // Without a client nothing was learned about the service, so it is unknown and tried
            // again after the default wait.
            status = unknownStatus(service, Q7ErrorReason::Q7CE01, DEFAULT_RETRY_SECONDS);
        } else {
            StatusClient checker(client);
            switch (service) {
            case ServiceId::GLOBAL:
                status = checker.checkGlobal();
                break;
            case ServiceId::AI_QUERY:
                status = checker.checkAIQuery();
                break;
            case ServiceId::AI_DIALOG:
                status = checker.checkAIDialog();
                break;
            }
        }
        applyStatus(status, true);
    } catch (...) {
        // An exception leaving a thread's function would end the process. If it came before the
        // status was applied, the old due time remains and a scheduled check is repeated at a
        // later tick.
        wxLogWarning("Background status check failed unexpectedly");
    }
}

void StatusManager::notifyChanged(const ServiceStatus& status)
{
    notify(Q7ServiceStatusEvent::STATUS_CHANGED, ServiceStatusEventData{status});
}

void StatusManager::setAIQueryStatus(bool available, bool unknown)
{
    setRecord(ServiceId::AI_QUERY, available, unknown);
}

void StatusManager::setAIDialogStatus(bool available, bool unknown)
{
    setRecord(ServiceId::AI_DIALOG, available, unknown);
}

void StatusManager::setRecord(ServiceId service, bool available, bool unknown)
{
    ServiceStatus copy;
    {
        const std::lock_guard lock(m_mutex);
        ServiceStatus& stored = m_statuses[indexOf(service)];
        // Compares the two flags alone; a stored error and Retry-After are left as they are and go
        // out with the notified copy.
        if (stored.available == available && stored.unknown == unknown) {
            return;
        }
        stored.available = available;
        stored.unknown = unknown;
        copy = stored;
    }
    notifyChanged(copy);
}
