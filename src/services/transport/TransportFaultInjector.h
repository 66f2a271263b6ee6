#pragma once

#include "services/transport/RestResponse.h"
#include "services/transport/ServiceId.h"

#include <atomic>
#include <optional>
#include <string>

/// The test hook of the service transport: three switches that make it answer requests with an
/// injected maintenance error, for all services, for the AI query service or for the AI dialog
/// service. The flags are atomic: the test hotkeys flip them on the main thread while the
/// transport's threads read them.
class TransportFaultInjector {
public:
    /// The process-wide instance, created on first use with every flag off, never destroyed.
    static TransportFaultInjector* getInstance();

    TransportFaultInjector() = default;
    TransportFaultInjector(const TransportFaultInjector&) = delete;
    TransportFaultInjector& operator=(const TransportFaultInjector&) = delete;

    /// Each flips its flag and returns the new state.
    bool toggleGlobalMaintenance() { return flip(m_globalMaintenance); }
    bool toggleAIQueryMaintenance() { return flip(m_aiQueryMaintenance); }
    bool toggleAIDialogMaintenance() { return flip(m_aiDialogMaintenance); }

    bool isGlobalMaintenance() const { return m_globalMaintenance.load(); }
    bool isAIQueryMaintenance() const { return m_aiQueryMaintenance.load(); }
    bool isAIDialogMaintenance() const { return m_aiDialogMaintenance.load(); }

    /// The maintenance answer for a relation or resource the REST client is about to follow:
    /// the global one while that toggle is on, an AI service's one for its resources.
    std::optional<RestResponse> maybeInjectRest(const std::string& method,
                                                const std::string& resource) const;
    /// Only the global toggle acts on requests to full URLs.
    std::optional<RestResponse> maybeInjectUrl(const std::string& method,
                                               const std::string& url) const;
    /// As `maybeInjectRest`, for the relation under which a WebSocket is opened.
    std::optional<RestResponse> maybeInjectWebSocket(const std::string& relation) const;

    /// 503 with "Retry-After" 10 and the maintenance error body ("Q7S01") of the service.
    static RestResponse maintenanceResponse(ServiceId service);
    static bool isAIQueryResource(const std::string& resource);
    static bool isAIDialogResource(const std::string& resource);

private:
    static bool flip(std::atomic<bool>& flag)
    {
        bool current = flag.load();
        while (!flag.compare_exchange_weak(current, !current)) {
        }
        return !current;
    }

    std::atomic<bool> m_globalMaintenance{false};
    std::atomic<bool> m_aiQueryMaintenance{false};
    std::atomic<bool> m_aiDialogMaintenance{false};
};
