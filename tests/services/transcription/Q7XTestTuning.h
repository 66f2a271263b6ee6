#pragma once

#include "services/transcription/Q7XClient.h"
#include "services/transport/ClientFactory.h"
#include "services/transport/Q7RestClient.h"
#include "support/service/TestService.h"

#include <chrono>

/// The test service's certificates, short retry pauses and the service's own error texts for
/// the clients of a test suite against the local test service.
struct Q7XTestTuning {
    static void install()
    {
        using namespace std::chrono_literals;
        Q7RestClient::setExtraCaFile(TestCertificates::get().caFile);
        ClientFactory::setClientTuning([](Q7RestClient& client) {
            client.setRetryPause(1ms);
            client.setProbeTimeout(2s);
        });
        Q7XClient::errorLocalization = false;
    }
    static void remove()
    {
        ClientFactory::setClientTuning(nullptr);
        Q7XClient::errorLocalization = true;
    }
};
