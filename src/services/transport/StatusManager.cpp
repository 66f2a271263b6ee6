#include "services/transport/StatusManager.h"

StatusManager* StatusManager::getInstance()
{
    static StatusManager* const instance = new StatusManager();
    return instance;
}

StatusManager::StatusManager()
    : RegistryActionObserveable<Q7ServiceStatusEvent, ServiceStatusEventData>(1)
{
    reset();
}

void StatusManager::reset()
{
    const std::lock_guard lock(m_mutex);
    m_aiQuery = ServiceStatus{AI_QUERY_SERVICE, false, true};
    m_aiDialog = ServiceStatus{AI_DIALOG_SERVICE, false, true};
}

ServiceStatus StatusManager::getAIQueryStatus() const
{
    const std::lock_guard lock(m_mutex);
    return m_aiQuery;
}

ServiceStatus StatusManager::getAIDialogStatus() const
{
    const std::lock_guard lock(m_mutex);
    return m_aiDialog;
}

void StatusManager::setAIQueryStatus(bool available, bool undetermined)
{
    setStatus(m_aiQuery, available, undetermined);
}

void StatusManager::setAIDialogStatus(bool available, bool undetermined)
{
    setStatus(m_aiDialog, available, undetermined);
}

void StatusManager::setStatus(ServiceStatus& stored, bool available, bool undetermined)
{
    std::string serviceId;
    {
        const std::lock_guard lock(m_mutex);
        if (stored.available == available && stored.undetermined == undetermined) {
            return;
        }
        stored.available = available;
        stored.undetermined = undetermined;
        serviceId = stored.serviceId;
    }
    // Notified outside the lock: slots read the statuses again.
    notify(Q7ServiceStatusEvent::STATUS_CHANGED, ServiceStatusEventData{serviceId});
}
