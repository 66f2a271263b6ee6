/*
 * Answers transport requests with a made-up 503 while a maintenance switch is on, and with
 * nullopt, meaning go ahead, while none applies. REST and WebSocket requests share one decision
 * based on the relation name, whereas full URLs obey only the global switch. The global switch is
 * tested first, so it hides the two service switches.
 */
#include "services/transport/TransportFaultInjector.h"

#include "services/transport/Hal.h"

TransportFaultInjector* TransportFaultInjector::getInstance()
{
    static TransportFaultInjector* const instance = new TransportFaultInjector();
    return instance;
}

std::optional<RestResponse>
TransportFaultInjector::maybeInjectRest(const std::string& /*method*/,
                                        const std::string& resource) const
{
    return maybeInjectWebSocket(resource);
}

std::optional<RestResponse> TransportFaultInjector::maybeInjectUrl(const std::string& /*method*/,
                                                                   const std::string& /*url*/) const
{
    if (isGlobalMaintenance()) {
        return maintenanceResponse(ServiceId::GLOBAL);
    }
    return std::nullopt;
}

std::optional<RestResponse>
TransportFaultInjector::maybeInjectWebSocket(const std::string& relation) const
{
    if (isGlobalMaintenance()) {
        return maintenanceResponse(ServiceId::GLOBAL);
    }
    // Both the switch and the relation must fit: with only the AI query switch on, a dialog
    // relation falls through to nullopt.
    if (isAIQueryMaintenance() && isAIQueryResource(relation)) {
        return maintenanceResponse(ServiceId::AI_QUERY);
    }
    if (isAIDialogMaintenance() && isAIDialogResource(relation)) {
        return maintenanceResponse(ServiceId::AI_DIALOG);
    }
    return std::nullopt;
}

RestResponse TransportFaultInjector::maintenanceResponse(ServiceId service)
{
    std::string label = "Global";
    std::string statusPath = "/q7recognition/resources/status";
    if (service == ServiceId::AI_QUERY) {
        label = "AI Query";
        statusPath += "/aiquery";
    } else if (service == ServiceId::AI_DIALOG) {
        label = "AI Dialog";
        statusPath += "/aidialog";
    }
    // The label serves the title as it stands, while the global case is lower-cased in the
    // sentence: "Global maintenance" goes with "Injected global maintenance mode", and "AI Query
    // maintenance" with "Injected AI Query maintenance mode".
    const std::string detail = "Injected " + (service == ServiceId::GLOBAL ? "global" : label) +
                               " maintenance mode for UI and transport testing.";
    std::string body = R"({"reason":"Q7S01","title":")" + label + R"( maintenance","detail":")" +
                       detail + R"(","_links":{"self":{"href":")" + statusPath + R"("}}})";
    return RestResponse(503, std::move(body), {{"Retry-After", "10"}});
}

bool TransportFaultInjector::isAIQueryResource(const std::string& resource)
{
    return resource == hal::rel::aiQueryStatus.name || resource == hal::rel::aiQueryWebSocket.name;
}

bool TransportFaultInjector::isAIDialogResource(const std::string& resource)
{
    return resource == hal::rel::aiDialogStatus.name ||
           resource == hal::rel::aiDialogsWebSocket.name || resource == hal::rel::dialogs.name;
}
