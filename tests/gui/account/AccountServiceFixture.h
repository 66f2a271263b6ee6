#pragma once

#include "AccountDialogTestSupport.h"
#include "gui/account/Q7XAccountCoordinator.h"
#include "security/SecretStore.h"
#include "services/transcription/Q7XService.h"
#include "services/transcription/Q7XTestTuning.h"
#include "services/transcription/TestCredentialsProvider.h"
#include "services/transport/Q7Error.h"
#include "services/transport/RequestThreadCheck.h"
#include "services/transport/StatusManager.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <list>
#include <memory>

namespace accounttest {

using dialogtest::settle;
using dialogtest::waitFor;

/// A keyring holding at most the one entry of the account, in memory.
class OneEntryBackend : public SecretBackend {
public:
    bool isAvailable() override { return true; }
    bool save(const std::string&, const std::string& user, const SecretValue& password) override
    {
        entry = Secret(user, password);
        return true;
    }
    std::optional<Secret> load(const std::string&) override { return entry; }
    bool remove(const std::string&) override
    {
        const bool had = entry.has_value();
        entry.reset();
        return had;
    }

    std::optional<Secret> entry;
};

class ServiceTestCoordinator : public Q7XAccountCoordinator {
public:
    ServiceTestCoordinator() = default;
};

/// The coordinator's flows against the local test service with the session resources; its
/// "myuser" can refuse a login until the terms are accepted.
class AccountServiceTest : public dialogtest::DialogTest {
protected:
    static void SetUpTestSuite() { Q7XTestTuning::install(); }
    static void TearDownTestSuite() { Q7XTestTuning::remove(); }

    AccountServiceTest()
        : mainWindow(new wxFrame(nullptr, wxID_ANY, "Main", wxPoint(0, 0), wxSize(900, 900)))
    {
        service.setResource(
            Q7XService::path("documents/agb/valid"),
            TestService::halBody({{"self", Q7XService::path("documents/agb/valid")}},
                                 R"("html": "<p>The contract</p>")"));
        service.setRoute("PUT", Q7XService::path("myuser/agb"),
                         [](const LoggedRequest&) { return ScriptedFault::answer(200, "{}"); });
        provider.setClientCredentials(credentials());
        client = std::make_unique<Q7XClient>(&provider);
        client->addServer(service.baseUrl());
        mainWindow->Show();
        coordinator.setClient(client.get());
        coordinator.setSecretStore(&store);
        coordinator.initialize(mainWindow);
    }
    ~AccountServiceTest() override
    {
        coordinator.shutdown();
        client.reset();
        testsupport::waitForInputHandled();
        StatusManager::getInstance()->reset();
        mainWindow->Destroy();
    }

    Credentials credentials() const
    {
        return Credentials(service.user(), SecretValue::fromUtf8(service.password()));
    }
    /// The next login is refused because the terms were never accepted.
    void refuseLoginForTerms()
    {
        ScriptedFault fault = ScriptedFault::answer(
            403, TestService::halBody({{"self", Q7XService::path("myuser")},
                                       {"validAgb", Q7XService::path("documents/agb/valid")},
                                       {"agb", Q7XService::path("myuser/agb")}},
                                      R"("reason": "Q7E02", "title": "Terms", )"
                                      R"("detail": "Accept the terms first.")"));
        service.addFault("GET", Q7XService::path("myuser"), fault.once());
    }
    /// Waits until the login ended, the main loop handled what it reported, and every request
    /// that these started on a worker is done: what the service has not received by then, it
    /// never will.
    void waitUntilTheClientRests()
    {
        EXPECT_TRUE(waitFor([this] { return !client->isLoginRunning(); }, 20000));
        testsupport::waitForInputHandled();
        client->joinWorkerThreads();
        client->reopenWorkerThreads();
        testsupport::waitForInputHandled();
    }
    std::size_t confirmations() const
    {
        return service.requestsFor(Q7XService::path("myuser/agb")).size();
    }
    /// The refusal of a failed login, with the REST client that was refused; the coordinator
    /// does not see the failure (its own terms dialog would log out, ending that client).
    Q7RestError refusalWithClient()
    {
        coordinator.shutdown();
        refuseLoginForTerms();
        {
            // The test's own call of the client, outside every window.
            const RequestThreadCheck::Allowance direct;
            client->login(credentials());
        }
        // The store empties once its event was delivered.
        const std::list<Q7RestError> errors = client->getErrors(Q7XEvent::LOGIN_FAILED);
        testsupport::waitForInputHandled();
        coordinator.initialize(mainWindow);
        EXPECT_FALSE(errors.empty());
        return errors.empty() ? Q7RestError() : errors.back();
    }

    OneEntryBackend* keyring = new OneEntryBackend();
    SecretStore store{std::unique_ptr<SecretBackend>(keyring)};
    TestService service;
    Q7XService session{service};
    TestCredentialsProvider provider;
    std::unique_ptr<Q7XClient> client;
    ServiceTestCoordinator coordinator;
    wxFrame* mainWindow;
};

}  // namespace accounttest
