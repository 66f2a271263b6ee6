#pragma once

#include "services/ai/AIStreamingSupport.h"
#include "services/transport/ClientFactory.h"
#include "services/transport/Credentials.h"
#include "services/transport/Q7ServerConfigurationManager.h"
#include "services/transport/Q7WebSocketClient.h"
#include "services/transport/RequestThreadCheck.h"

#include "services/ai/AIDocumentFixture.h"
#include "support/service/TestService.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

/// Delivers the queued events and the due timers on this (the main) thread, as the program's
/// main loop does, until `condition` holds or `limit` passed; whether it held.
inline bool pumpUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    // The console program has no loop of its own: one is made active while the pump runs, so
    // that timers fire. It lives as long as the program: a worker that queues an event wakes
    // the active loop and must never meet one deleted meanwhile.
    static wxEventLoopBase* const programLoop =
        wxAppConsole::GetInstance()->GetTraits()->CreateEventLoop();
    std::optional<wxEventLoopActivator> activation;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop == nullptr) {
        loop = programLoop;
        activation.emplace(loop);
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        loop->DispatchTimeout(2);
    }
    return true;
}

/// The documents of `AIDocumentFixture` and the test service as the AI service, with a user
/// logged in and the service root linking the two AI WebSockets.
class AIServiceFixture : public AIDocumentFixture {
public:
    static constexpr const char* QUERY_WS = "/q7recognition/ws/aiquery";
    static constexpr const char* DIALOG_WS = "/q7recognition/ws/aidialog";

    /// The tuning of every client the tests make: one attempt, short pauses.
    static void tuning(Q7RestClient& client)
    {
        client.setRetryPause(std::chrono::milliseconds(1));
        client.setMaxRetries(1);
        // Closing joins the receive thread, which waits up to its time-out.
        if (auto* webSocket = dynamic_cast<Q7WebSocketClient*>(&client)) {
            webSocket->setReceiveTimeout(std::chrono::milliseconds(50));
        }
    }

protected:
    static void SetUpTestSuite()
    {
        Q7RestClient::setExtraCaFile(TestCertificates::get().caFile);
        ClientFactory::setClientTuning(&tuning);
    }
    static void TearDownTestSuite() { ClientFactory::setClientTuning(nullptr); }

    AIServiceFixture()
    {
        service.setResource(TestService::ROOT, rootBody());
        AI::getInstance()->getServerConfig().clearServers();
        AI::getInstance()->getServerConfig().addServer(service.baseUrl());
        AppCredentialsProvider::getInstance()->setUserCredentials(
            Credentials(service.user(), SecretValue(wxString::FromUTF8(service.password()))));
        testing::internal::CaptureStdout();
    }
    ~AIServiceFixture() override
    {
        // The clients' diagnostics are kept out of the output unless the test failed: its
        // failure messages went there too.
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) {
            std::fputs(output.c_str(), stdout);
        }
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        Q7ServerConfigurationManager::getInstance()->reset();
        AI::getInstance()->getServerConfig().clearServers();
        AppCredentialsProvider::getInstance()->clearUserCredentials();
    }

    /// The root with the AI relations, and `more` links.
    static std::string rootBody(std::map<std::string, std::string> more = {})
    {
        const std::string root = TestService::ROOT;
        more.insert({{"self", root},
                     {"aiQueryWebSocket", QUERY_WS},
                     {"aiDialogWebSocket", DIALOG_WS},
                     {"dialogs", root + "/dialogs"},
                     {"llms", root + "/llms"},
                     {"config", root + "/config"}});
        return TestService::halBody(more);
    }

    /// Opens the AI query WebSocket on a new client.
    static void connectQuery(const std::shared_ptr<Q7WebSocketClient>& client)
    {
        client->resourceGet("/");
        client->open("aiQueryWebSocket");
    }

    /// Time-outs in milliseconds: waiting for the begin, thinking, streaming, idle.
    static void timeouts(long begin, long think, long stream, long idle)
    {
        Q7ServerConfiguration configuration;
        configuration.setValue(Q7ServerConfiguration::INIT_RESPONSE_TIMEOUT, begin);
        configuration.setValue(Q7ServerConfiguration::THINK_TIMEOUT, think);
        configuration.setValue(Q7ServerConfiguration::STREAM_TIMEOUT, stream);
        configuration.setValue(Q7ServerConfiguration::WS_IDLE_TIMEOUT, idle);
        Q7ServerConfigurationManager::getInstance()->setConfiguration(configuration);
    }

    TestService service;
};

/// While it lives, every request made on this (the main) thread is recorded.
class MainThreadRequests {
public:
    MainThreadRequests()
    {
        m_previous = RequestThreadCheck::install(
            std::this_thread::get_id(),
            [this](const std::string& request) { m_onMainThread.push_back(request); });
    }
    ~MainThreadRequests() { RequestThreadCheck::install(std::this_thread::get_id(), m_previous); }
    MainThreadRequests(const MainThreadRequests&) = delete;
    MainThreadRequests& operator=(const MainThreadRequests&) = delete;

    const std::vector<std::string>& requestsOnTheMainThread() const { return m_onMainThread; }

private:
    RequestThreadCheck::Report m_previous;
    std::vector<std::string> m_onMainThread;
};
