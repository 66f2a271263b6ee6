#pragma once

// The account pages against the local test service: a logged-in session of a client of its own,
// the pages in shown frames, pictures of them and the real pointer and keyboard.
#include "Q7XAccountService.h"
#include "Q7XTestSupport.h"
#include "gui/account/AccountTestSupport.h"
#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/account/Q7XVerificationDlg.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/preferences/PreferencesTestSupport.h"
#include "security/SecretStore.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/ClientFactory.h"
#include "services/transport/Q7RestClient.h"
#include "services/transport/RequestThreadCheck.h"
#include "services/transport/StatusManager.h"
#include "support/service/TestService.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace accountpagestest {

using controlstest::settle;
using controlstest::waitFor;
using dialogtest::click;

using accounttest::MemoryBackend;

/// Answers every opening of the security-code dialog with the next entry: a code typed with the
/// real keyboard and confirmed with the button, or "" for the close button. Messages shown in
/// between are confirmed and counted.
class CodeAnswers {
public:
    explicit CodeAnswers(std::deque<std::string> answers) : m_answers(std::move(answers))
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { poll(); });
        m_timer.Start(40);
    }
    ~CodeAnswers() { m_timer.Stop(); }

    int openings = 0;
    int messages = 0;
    /// Runs at every opening before the answer goes in.
    std::function<void()> beforeAnswer;
    /// The last headline and line the dialog showed.
    wxString line;

private:
    void poll()
    {
        if (m_busy) {
            return;
        }
        m_busy = true;
        if (MessageDlg* message = dialogtest::findShown<MessageDlg>()) {
            ++messages;
            testsupport::waitForInputHandled();
            message->close(wxID_OK);
        } else if (auto* dialog = dialogtest::findShown<Q7XVerificationDlg>();
                   dialog != nullptr && dialog->IsShownOnScreen() && !m_answers.empty()) {
            ++openings;
            testsupport::waitForInputHandled();
            const std::string answer = m_answers.front();
            m_answers.pop_front();
            if (beforeAnswer) {
                beforeAnswer();
            }
            line = dialog->getLineLabel() != nullptr ? dialog->getLineLabel()->getLabelText()
                                                     : wxString();
            if (answer.empty()) {
                click(dialog->getCloseButton());
            } else {
                click(dialog->getCodeField());
                wxUIActionSimulator simulator;
                simulator.Text(answer.c_str());
                testsupport::waitForInputHandled();
                click(dialog->getConfirmButton());
            }
            waitFor([dialog] { return !dialog->IsShown(); }, 3000);
        }
        m_busy = false;
    }

    std::deque<std::string> m_answers;
    wxTimer m_timer;
    bool m_busy = false;
};

/// The service, its session and a logged-out client of its own, with a keyring in memory that
/// the account coordinator uses. A base of its own, so that it outlives the pages.
class AccountSession {
protected:
    AccountSession()
    {
        Q7XAccountCoordinator::getInstance()->setSecretStore(&store);
        provider.setClientCredentials(credentials());
        client = std::make_unique<Q7XClient>(&provider);
        client->addServer(service.baseUrl());
    }
    ~AccountSession()
    {
        client.reset();
        Q7XAccountCoordinator::getInstance()->setSecretStore(nullptr);
        wxTheApp->ProcessPendingEvents();
        StatusManager::getInstance()->reset();
    }
    AccountSession(const AccountSession&) = delete;
    AccountSession& operator=(const AccountSession&) = delete;

    Credentials credentials() const
    {
        return Credentials(service.user(), SecretValue::fromUtf8(service.password()));
    }

    std::map<std::string, Secret> keyring;
    SecretStore store{std::make_unique<MemoryBackend>(keyring)};
    TestService service;
    Q7XAccountService account{service};
    q7x_test::TestCredentialsProvider provider;
    std::unique_ptr<Q7XClient> client;
};

/// The pages (windows of the preferences test) go before the session they listen to.
class AccountPagesTest : protected AccountSession, public preferencestest::PreferencesTest {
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

    /// Logs in and waits until the login's reads are in; the test's own login may wait on the
    /// main thread, as the pages' requests never do.
    void login()
    {
        {
            const RequestThreadCheck::Allowance allowance;
            client->login(credentials());
        }
        ASSERT_TRUE(client->isLoggedIn());
        ASSERT_TRUE(q7x_test::pumpUntil([this] {
            return client->hasQuotaLoaded() && client->hasUserAddressLoaded() &&
                   client->hasAvvsLoaded();
        }));
        client->joinWorkerThreads();
        client->reopenWorkerThreads();
        testsupport::waitForInputHandled();
        service.clearLog();
    }
    std::size_t sent(const std::string& method, const std::string& below) const
    {
        return account.bodiesOf(method, below).size();
    }
    /// A flow against a service that never answers: `start` (a click on the page's control)
    /// returns at once, as the main loop's next events do, and the page shows that it waits
    /// (`waiting`). A freeze would last the request's deadline, seconds; the click and the events
    /// after it take a fraction of that even on a loaded machine. Closing the page while the
    /// request waits is prompt too, and nothing arrives at the page afterwards.
    static void expectFreeWhileStalled(wxWindow* page, const std::function<void()>& start,
                                       const std::function<bool()>& waiting)
    {
        using Clock = std::chrono::steady_clock;
        constexpr auto BOUND = std::chrono::milliseconds(1500);
        const Clock::time_point started = Clock::now();
        start();
        bool answered = false;
        page->CallAfter([&answered] { answered = true; });
        EXPECT_TRUE(waitFor([&answered] { return answered; }, 1000));
        EXPECT_LT(Clock::now() - started, BOUND);
        // The request reaches the stalled service after the worker's session test.
        EXPECT_TRUE(waitFor(waiting)) << "the page shows that it waits for the service";
        const Clock::time_point closing = Clock::now();
        page->Destroy();
        EXPECT_LT(Clock::now() - closing, BOUND);
        testsupport::waitForInputHandled();
    }
    /// Types `text` into the focused window with the real keyboard.
    static void type(const std::string& text)
    {
        wxUIActionSimulator simulator;
        simulator.Text(text.c_str());
        testsupport::waitForInputHandled();
    }
    /// Clicks into `input` and replaces its text by typing `text`.
    static void retype(Q7TextCtrl* input, const std::string& text)
    {
        click(input);
        input->getTextCtrl()->SelectAll();
        testsupport::waitForInputHandled();
        wxUIActionSimulator simulator;
        simulator.Char(WXK_BACK);
        testsupport::waitForInputHandled();
        type(text);
    }
};

}  // namespace accountpagestest
