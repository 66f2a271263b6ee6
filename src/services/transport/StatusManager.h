#pragma once

#include "services/transport/JoinedWorkers.h"
#include "services/transport/Q7Error.h"
#include "services/transport/ServiceId.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class Q7RestClient;
struct HalRel;

/// What is known of one online service. `unknown` is set from the start until the first check,
/// after a failure that is not a maintenance answer, and for the AI services whenever the
/// service as a whole goes down or comes back; unavailable and not unknown means "under
/// maintenance". Both flags set never arises.
struct ServiceStatus {
    ServiceId service = ServiceId::GLOBAL;
    bool available = false;
    bool unknown = true;
    /// The error that made the service unavailable.
    std::optional<Q7RestError> error;
    /// The "Retry-After" seconds of the failing answer.
    std::optional<int> retryAfterSeconds;
};

/// The slot data of STATUS_CHANGED: a copy of the changed record.
struct ServiceStatusEventData {
    ServiceStatus status;
};

/// One status check over REST; never throws for service or transport failures.
class StatusClient {
public:
    explicit StatusClient(std::shared_ptr<Q7RestClient> client);

    ServiceStatus checkGlobal();
    ServiceStatus checkAIQuery();
    ServiceStatus checkAIDialog();
    ServiceStatus checkSubsystem(ServiceId service, const HalRel& relation);

    ServiceStatus statusFromError(ServiceId service, const Q7RestError& error) const;
    ServiceStatus statusFromResponse(ServiceId service) const;

private:
    /// GETs `relation` (the root when null); a failure is judged for `service`.
    std::optional<ServiceStatus> get(ServiceId service, const HalRel* relation);

    std::shared_ptr<Q7RestClient> m_client;
};

/// The process-wide availability records of the service as a whole and of its two AI
/// services. Clients report what they met; an unavailable service is checked again in the
/// background (after its Retry-After, else a minute) until it answers. Every change is
/// announced by STATUS_CHANGED on the thread that applied it (possibly a worker): listeners that
/// touch windows defer to the main thread.
class StatusManager
    : public RegistryActionObserveable<Q7ServiceStatusEvent, ServiceStatusEventData> {
public:
    /// The next check of an unavailable service without Retry-After, in seconds.
    static constexpr int DEFAULT_RETRY_SECONDS = 60;

    static StatusManager* getInstance();
    /// Shuts the manager down only when it was ever made.
    static void shutdownIfCreated();
    /// Stops the timer and joins the workers; later reports and checks have no effect.
    void shutdown();

    ServiceStatus getStatus(ServiceId service) const;
    ServiceStatus getGlobalStatus() const { return getStatus(ServiceId::GLOBAL); }
    ServiceStatus getAIQueryStatus() const { return getStatus(ServiceId::AI_QUERY); }
    ServiceStatus getAIDialogStatus() const { return getStatus(ServiceId::AI_DIALOG); }

    /// The service as a whole is available, and so is the asked one (and is not unknown).
    bool isAvailable(ServiceId service) const;
    bool isGlobalAvailable() const { return isAvailable(ServiceId::GLOBAL); }
    bool isAIQueryAvailable() const { return isAvailable(ServiceId::AI_QUERY); }
    bool isAIDialogAvailable() const { return isAvailable(ServiceId::AI_DIALOG); }

    void reportUnavailable(ServiceId service, const Q7RestError& error,
                           std::optional<int> retryAfterSeconds);
    void reportGlobalUnavailable(const Q7RestError& error, std::optional<int> seconds)
    {
        reportUnavailable(ServiceId::GLOBAL, error, seconds);
    }
    void reportAIQueryUnavailable(const Q7RestError& error, std::optional<int> seconds)
    {
        reportUnavailable(ServiceId::AI_QUERY, error, seconds);
    }
    void reportAIDialogUnavailable(const Q7RestError& error, std::optional<int> seconds)
    {
        reportUnavailable(ServiceId::AI_DIALOG, error, seconds);
    }
    void reportAvailable(ServiceId service);
    void reportGlobalAvailable() { reportAvailable(ServiceId::GLOBAL); }
    void reportAIQueryAvailable() { reportAvailable(ServiceId::AI_QUERY); }
    void reportAIDialogAvailable() { reportAvailable(ServiceId::AI_DIALOG); }

    /// The one place where records change; `fromCheck` tells a background check from a report.
    void applyStatus(const ServiceStatus& status, bool fromCheck);

    /// Starts a background check unless one of that service runs.
    void checkAsync(ServiceId service);
    void checkGlobalAsync() { checkAsync(ServiceId::GLOBAL); }
    void checkAIQueryAsync() { checkAsync(ServiceId::AI_QUERY); }
    void checkAIDialogAsync() { checkAsync(ServiceId::AI_DIALOG); }
    void checkSubsystemsAsync();

    /// Sets an AI record as given and notifies when it changed, without scheduling checks
    /// (tests of the listeners).
    void setAIQueryStatus(bool available, bool unknown);
    void setAIDialogStatus(bool available, bool unknown);

    /// Back to the state at start, the timer stopped and the workers joined (tests).
    void reset();
    /// The timer's period and the length of one Retry-After second (tests shorten both).
    void setTimingForTests(std::chrono::milliseconds tick, std::chrono::milliseconds second);

protected:
    StatusManager();
    ~StatusManager();

private:
    using Clock = std::chrono::steady_clock;

    void scheduleCheck(ServiceId service, std::optional<int> seconds);
    bool isCheckDue(ServiceId service, Clock::time_point now) const;
    bool hasScheduledChecks() const;
    bool globalAvailableLocked() const;
    void startTimerIfNeeded();
    void stopTimer();
    void onTimer();
    void notifyChanged(const ServiceStatus& status);
    void setRecord(ServiceId service, bool available, bool unknown);
    void runCheck(ServiceId service);

    mutable std::mutex m_mutex;
    std::array<ServiceStatus, 3> m_statuses;
    std::array<std::optional<Clock::time_point>, 3> m_nextChecks;
    std::chrono::milliseconds m_tick{1000};
    std::chrono::milliseconds m_second{1000};

    std::atomic<bool> m_timerStarted{false};
    std::atomic<bool> m_stopping{false};
    std::thread m_timer;
    std::mutex m_timerMutex;
    std::condition_variable m_timerWake;
    bool m_timerStop = false;

    std::unique_ptr<JoinedWorkers<3>> m_workers;
};
