#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <mutex>
#include <string>

/// What is known of one online service: whether it answers, and whether that is still unknown.
/// `undetermined` is set from the start of the program until the first check, and again for the
/// AI services after the whole service was found unavailable; the maintenance answer and a
/// successful check clear it. Unavailable and determined therefore means "under maintenance".
struct ServiceStatus {
    std::string serviceId;
    bool available = false;
    bool undetermined = true;
};

/// The slot data of STATUS_CHANGED: the service whose status changed.
struct ServiceStatusEventData {
    std::string serviceId;
};

/// The process-wide record of the online services' statuses. Until the status checks of the
/// service transport run, the statuses stay as set here (both AI services unavailable and
/// undetermined at start); `setAIQueryStatus`/`setAIDialogStatus` are how the checks (and tests)
/// report a change.
///
/// The statuses are read and written under a lock from any thread. STATUS_CHANGED is notified on
/// the thread that changed the status, possibly a worker: observers that touch windows defer to
/// the main thread.
class StatusManager
    : public RegistryActionObserveable<Q7ServiceStatusEvent, ServiceStatusEventData> {
public:
    static constexpr const char* AI_QUERY_SERVICE = "aiQuery";
    static constexpr const char* AI_DIALOG_SERVICE = "aiDialog";

    /// The single manager, created on first use; never destroyed.
    static StatusManager* getInstance();

    /// A copy taken under the lock.
    ServiceStatus getAIQueryStatus() const;
    ServiceStatus getAIDialogStatus() const;

    /// Stores the status and notifies STATUS_CHANGED when it differs from the stored one.
    void setAIQueryStatus(bool available, bool undetermined);
    void setAIDialogStatus(bool available, bool undetermined);

    /// Back to the state at start (tests).
    void reset();

protected:
    StatusManager();

private:
    void setStatus(ServiceStatus& stored, bool available, bool undetermined);

    mutable std::mutex m_mutex;
    ServiceStatus m_aiQuery;
    ServiceStatus m_aiDialog;
};
