/*
 * Lets a test redirect the process-wide password-policy service for the length of a C++ scope. The
 * constructor sets the CA file and client tuning, then replaces the server list and credentials;
 * the destructor empties both and drops the tuning. The destructor clears this shared state
 * instead of restoring it, so two scopes must not overlap.
 */
#pragma once

#include "services/account/PasswordPolicyService.h"
#include "services/transport/ClientFactory.h"
#include "services/transport/Q7RestClient.h"
#include "support/service/TestService.h"

#include <chrono>

namespace accounttest {

/// Points the process-wide password-policy service at a local test service (or, without one,
/// at no server, so that every check comes back unanswered) while it lives.
class PolicyServiceScope {
public:
    explicit PolicyServiceScope(const TestService* service)
    {
        Q7RestClient::setExtraCaFile(TestCertificates::get().caFile);
        ClientFactory::setClientTuning([](Q7RestClient& client) {
            using namespace std::chrono_literals;
            client.setRetryPause(1ms);
            client.setProbeTimeout(2s);
        });
        PasswordPolicyService& policy = PasswordPolicyService::getInstance();
        policy.getServerConfig().clearServers();
        if (service != nullptr) {
            // The address and credentials are read once, here, so the service must already be able
            // to give its base URL.
            policy.getServerConfig().addServer(service->baseUrl());
            policy.setClientCredentials(
                Credentials(service->user(), SecretValue(wxString::FromUTF8(service->password()))));
        } else {
            policy.setClientCredentials(Credentials());
        }
    }
    ~PolicyServiceScope()
    {
        PasswordPolicyService& policy = PasswordPolicyService::getInstance();
        policy.getServerConfig().clearServers();
        policy.setClientCredentials(Credentials());
        ClientFactory::setClientTuning(nullptr);
    }
    PolicyServiceScope(const PolicyServiceScope&) = delete;
    PolicyServiceScope& operator=(const PolicyServiceScope&) = delete;
};

}  // namespace accounttest
