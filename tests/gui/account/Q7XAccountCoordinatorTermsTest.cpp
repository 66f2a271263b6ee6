#include "gui/account/Q7XAccountCoordinator.h"

#include "AccountDialogTestSupport.h"
#include "gui/account/Q7XAcceptAgbDlg.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/MessageDlg.h"
#include "services/ai/TermsConfirmation.h"
#include "services/transcription/Q7XService.h"
#include "services/transcription/Q7XTestTuning.h"
#include "services/transcription/TestCredentialsProvider.h"
#include "services/transport/Q7Error.h"
#include "services/transport/StatusManager.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

namespace {

using dialogtest::click;
using dialogtest::DialogTest;
using dialogtest::settle;
using dialogtest::waitFor;
using dialogtest::WhenShown;

class TermsTestCoordinator : public Q7XAccountCoordinator {
public:
    TermsTestCoordinator() = default;
};

/// The terms flow of the coordinator against the local test service, whose "myuser" can refuse
/// a login until the terms are accepted.
class Q7XAccountCoordinatorTermsTest : public DialogTest {
protected:
    static void SetUpTestSuite() { Q7XTestTuning::install(); }
    static void TearDownTestSuite() { Q7XTestTuning::remove(); }

    Q7XAccountCoordinatorTermsTest()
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
        coordinator.initialize(mainWindow);
    }
    ~Q7XAccountCoordinatorTermsTest() override
    {
        coordinator.shutdown();
        client.reset();
        settle(50);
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
        client->login(credentials());
        // The store empties once its event was delivered.
        const std::list<Q7RestError> errors = client->getErrors(Q7XEvent::LOGIN_FAILED);
        settle(100);
        coordinator.initialize(mainWindow);
        EXPECT_FALSE(errors.empty());
        return errors.empty() ? Q7RestError() : errors.back();
    }

    TestService service;
    Q7XService session{service};
    TestCredentialsProvider provider;
    std::unique_ptr<Q7XClient> client;
    TermsTestCoordinator coordinator;
    wxFrame* mainWindow;
};

TEST_F(Q7XAccountCoordinatorTermsTest, LoginRefusedForTermsOpensThemAndAcceptingLogsInAgain)
{
    refuseLoginForTerms();
    bool firstTime = false;
    WhenShown<Q7XAcceptAgbDlg> terms([&](Q7XAcceptAgbDlg* dialog) {
        firstTime = !dialog->isUpdateMode();
        click(dialog->getAcceptCheckBox());
        click(dialog->getAcceptButton());
    });
    client->login(credentials());
    EXPECT_FALSE(client->isLoggedIn());
    EXPECT_EQ(client->getAgbStatus(), 1);
    ASSERT_TRUE(waitFor([&] { return client->isLoggedIn(); }, 20000));
    EXPECT_TRUE(terms.sawDialog());
    EXPECT_TRUE(firstTime);
    EXPECT_EQ(confirmations(), 1u);
    EXPECT_EQ(client->getAgbStatus(), 2) << "confirmed terms are valid";
}

TEST_F(Q7XAccountCoordinatorTermsTest, DecliningAfterAFailedLoginStaysLoggedOut)
{
    refuseLoginForTerms();
    WhenShown<Q7XAcceptAgbDlg> terms(
        [](Q7XAcceptAgbDlg* dialog) { click(dialog->getCloseButton()); });
    client->login(credentials());
    ASSERT_TRUE(waitFor([&] { return terms.sawDialog(); }, 20000));
    settle(300);
    EXPECT_FALSE(client->isLoggedIn());
    EXPECT_EQ(confirmations(), 0u);
}

TEST_F(Q7XAccountCoordinatorTermsTest, UpdateModeWithoutReloginOnlyAnswers)
{
    const Q7RestError refusal = refusalWithClient();
    const std::size_t before = service.requests().size();
    bool updateMode = false;
    WhenShown<Q7XAcceptAgbDlg> declined([&](Q7XAcceptAgbDlg* dialog) {
        updateMode = dialog->isUpdateMode();
        click(dialog->getCloseButton());
    });
    EXPECT_EQ(coordinator.confirmAGBFromError(refusal, nullptr, true, false),
              Q7XAccountCoordinator::TERMS_DECLINED);
    EXPECT_TRUE(updateMode);

    WhenShown<Q7XAcceptAgbDlg> accepted([](Q7XAcceptAgbDlg* dialog) {
        click(dialog->getAcceptCheckBox());
        click(dialog->getAcceptButton());
    });
    EXPECT_EQ(coordinator.confirmAGBFromError(refusal, nullptr, true, false),
              Q7XAccountCoordinator::TERMS_ACCEPTED);
    EXPECT_EQ(confirmations(), 1u);
    settle(200);
    EXPECT_FALSE(client->isLoggedIn()) << "no login without relogin";
    // Read, read and confirm: no login request in between.
    EXPECT_EQ(service.requests().size() - before, 3u);
}

TEST_F(Q7XAccountCoordinatorTermsTest, FailuresAreShownAndNothingIsDone)
{
    const Q7RestError refusal = refusalWithClient();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        Q7RestError error;
        const char* shownTitle;
    };
    const std::vector<Case> cases = {
        {"no request context", [] {}, Q7RestError(403, "Terms", "Accept the terms.", "Q7E02"),
         "Terms"},
        {"terms unreadable",
         [&] {
             service.addFault(
                 "GET", Q7XService::path("documents/agb/valid"),
                 ScriptedFault::answer(500, TestService::errorBody("Q7E98", "Broken", "No terms."))
                     .once());
         },
         refusal, "Broken"},
        {"terms empty",
         [&] {
             service.addFault("GET", Q7XService::path("documents/agb/valid"),
                              ScriptedFault::answer(200, R"({"html": ""})").once());
         },
         refusal, "Terms"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        entry.arrange();
        wxString title;
        WhenShown<MessageDlg> message([&](MessageDlg* dialog) {
            if (!dialog->getLabels().empty()) {
                title = dialog->getLabels()[0]->getLabelText();
            }
            dialog->close(wxID_OK);
        });
        WhenShown<Q7XAcceptAgbDlg> terms([](Q7XAcceptAgbDlg* dialog) { dialog->cancel(); });
        EXPECT_EQ(coordinator.confirmAGBFromError(entry.error, nullptr, true, false),
                  Q7XAccountCoordinator::TERMS_NOT_DONE);
        EXPECT_TRUE(message.sawDialog());
        EXPECT_EQ(title, entry.shownTitle);
        EXPECT_FALSE(terms.sawDialog());
    }
}

TEST_F(Q7XAccountCoordinatorTermsTest, ASecondConfirmationWhileOneRunsIsNotDone)
{
    const Q7RestError refusal = refusalWithClient();
    int nested = -1;
    WhenShown<Q7XAcceptAgbDlg> terms([&](Q7XAcceptAgbDlg* dialog) {
        nested = coordinator.confirmAGBFromError(refusal, nullptr, true, false);
        dialog->cancel();
    });
    EXPECT_EQ(coordinator.confirmAGBFromError(refusal, nullptr, true, false),
              Q7XAccountCoordinator::TERMS_DECLINED);
    EXPECT_EQ(nested, Q7XAccountCoordinator::TERMS_NOT_DONE);
}

}  // namespace

namespace {

using TermsConfirmationTest = dialogtest::DialogTest;

TEST_F(TermsConfirmationTest, TheAIClientsReachTheCoordinatorsTermsFlow)
{
    // The default confirmation would answer at once without showing anything.
    dialogtest::WhenShown<MessageDlg> message([](MessageDlg* dialog) { dialog->close(wxID_OK); });
    EXPECT_EQ(TermsConfirmation::get().confirmAGBFromError(
                  Q7RestError(403, "Terms", "Accept the terms.", "Q7E15"), nullptr, true, false),
              TermsConfirmation::FAILED);
    EXPECT_TRUE(message.sawDialog());
}

}  // namespace
