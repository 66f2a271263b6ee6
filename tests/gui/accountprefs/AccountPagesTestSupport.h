#pragma once

// The account pages against the local test service: a logged-in session of a client of its own,
// the pages in shown frames, pictures of them and the real pointer and keyboard.
#include "Q7XAccountService.h"
#include "Q7XTestSupport.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/preferences/PreferencesTestSupport.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/ClientFactory.h"
#include "services/transport/Q7RestClient.h"
#include "services/transport/StatusManager.h"
#include "support/service/TestService.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <chrono>
#include <memory>
#include <string>

namespace accountpagestest {

using controlstest::settle;
using controlstest::waitFor;
using dialogtest::click;

class AccountPagesTest : public preferencestest::PreferencesTest {
protected:
    static void SetUpTestSuite()
    {
        using namespace std::chrono_literals;
        Q7RestClient::setExtraCaFile(TestCertificates::get().caFile);
        ClientFactory::setClientTuning([](Q7RestClient& client) {
            client.setRetryPause(1ms);
            client.setProbeTimeout(2s);
        });
    }
    static void TearDownTestSuite() { ClientFactory::setClientTuning(nullptr); }

    AccountPagesTest()
    {
        provider.setClientCredentials(credentials());
        client = std::make_unique<Q7XClient>(&provider);
        client->addServer(service.baseUrl());
    }
    ~AccountPagesTest() override
    {
        // The pages leave the client's signals as they go, so they go first.
        for (wxWindow* window : m_windows) {
            window->Destroy();
        }
        waitFor([this] {
            for (wxWindow* window : m_windows) {
                if (wxPendingDelete.Member(window)) {
                    return false;
                }
            }
            return true;
        });
        m_windows.clear();
        client.reset();
        wxTheApp->ProcessPendingEvents();
        StatusManager::getInstance()->reset();
    }

    Credentials credentials() const
    {
        return Credentials(service.user(), SecretValue::fromUtf8(service.password()));
    }
    /// Logs in and waits until the login's reads are in.
    void login()
    {
        client->login(credentials());
        ASSERT_TRUE(client->isLoggedIn());
        ASSERT_TRUE(q7x_test::pumpUntil([this] {
            return client->hasQuotaLoaded() && client->hasUserAddressLoaded() &&
                   client->hasAvvsLoaded();
        }));
        client->joinWorkerThreads();
        client->reopenWorkerThreads();
        settle(50);
        service.clearLog();
    }
    std::size_t sent(const std::string& method, const std::string& below) const
    {
        return account.bodiesOf(method, below).size();
    }
    /// Types `text` into the focused window with the real keyboard.
    static void type(const std::string& text)
    {
        wxUIActionSimulator simulator;
        simulator.Text(text.c_str());
        settle(100);
    }

    TestService service;
    Q7XAccountService account{service};
    q7x_test::TestCredentialsProvider provider;
    std::unique_ptr<Q7XClient> client;
};

}  // namespace accountpagestest
