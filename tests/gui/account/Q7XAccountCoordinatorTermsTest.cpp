/*
 * Runs the terms confirmation of the account coordinator with real dialogs against a scripted
 * service. Control enters either through a login that the service refuses or through a direct call
 * of confirmAGBFromError, which returns only after its dialog has been closed. That is why each
 * watcher is created before the call that opens its dialog. Results are judged by the return
 * value, by the dialogs seen and by the requests counted at the service. A last test reaches the
 * same flow through TermsConfirmation.
 */
#include "gui/account/Q7XAccountCoordinator.h"

#include "AccountServiceFixture.h"
#include "gui/account/Q7XAcceptAgbDlg.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/MessageDlg.h"
#include "services/ai/TermsConfirmation.h"
#include "services/transport/Q7Error.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

using dialogtest::click;
using dialogtest::DialogTest;
using dialogtest::waitFor;
using dialogtest::WhenShown;

using Q7XAccountCoordinatorTermsTest = accounttest::AccountServiceTest;

// The test calls loginAsync only once, so the login that succeeds in the end must have been
// started by the flow after the terms were accepted.
TEST_F(Q7XAccountCoordinatorTermsTest, LoginRefusedForTermsOpensThemAndAcceptingLogsInAgain)
{
    refuseLoginForTerms();
    bool firstTime = false;
    WhenShown<Q7XAcceptAgbDlg> terms([&](Q7XAcceptAgbDlg* dialog) {
        // The mode is read before the clicks, while the dialog is certainly still open.
        firstTime = !dialog->isUpdateMode();
        click(dialog->getAcceptCheckBox());
        click(dialog->getAcceptButton());
    });
    client->loginAsync(credentials());
    ASSERT_TRUE(waitFor([&] { return client->isLoggedIn(); }, 20000));
    EXPECT_TRUE(terms.sawDialog());
    EXPECT_TRUE(firstTime);
    // A count of one also shows that the second login did not ask for the terms again.
    EXPECT_EQ(confirmations(), 1u);
    EXPECT_EQ(client->getAgbStatus(), 2) << "confirmed terms are valid";
}

TEST_F(Q7XAccountCoordinatorTermsTest, AWrongPasswordFromTheServiceIsToldAndAsksAgain)
{
    // The refusal read from the answer names its code only as text.
    ASSERT_TRUE(coordinator.storeCredentials(credentials()));
    // The login asked for again is counted; the login dialog itself has tests of its own.
    coordinator.setLoginFlow([](wxWindow*) {});
    wxString title;
    WhenShown<MessageDlg> message([&](MessageDlg* dialog) {
        // The first label holds the title; the check keeps a dialog without labels from being
        // indexed.
        if (!dialog->getLabels().empty()) {
            title = dialog->getLabels()[0]->getLabelText();
        }
        dialog->close(wxID_OK);
    });
    // This dialog is expected to stay away. If it came up after all, cancelling it lets the test
    // go on to the failing check instead of hanging.
    WhenShown<Q7XAcceptAgbDlg> terms([](Q7XAcceptAgbDlg* dialog) { dialog->cancel(); });
    client->loginAsync(Credentials(service.user(), SecretValue::fromUtf8("wrong")));
    // The login is asked for again only after the message is closed, so once the count is 1 the
    // checks below need no wait of their own.
    ASSERT_TRUE(waitFor([&] { return coordinator.getLoginRequestCount() == 1; }, 20000));
    EXPECT_TRUE(message.sawDialog());
    EXPECT_FALSE(terms.sawDialog());
    // The entry came from credentials(), not from the refused login, so its deletion does not
    // depend on the two passwords being equal.
    EXPECT_FALSE(keyring->entry.has_value()) << "the stored password no longer works";
}

TEST_F(Q7XAccountCoordinatorTermsTest, DecliningAfterAFailedLoginStaysLoggedOut)
{
    refuseLoginForTerms();
    WhenShown<Q7XAcceptAgbDlg> terms(
        [](Q7XAcceptAgbDlg* dialog) { click(dialog->getCloseButton()); });
    client->loginAsync(credentials());
    ASSERT_TRUE(waitFor([&] { return terms.sawDialog(); }, 20000));
    // There is no event to wait for when nothing should happen. Letting the client come to rest
    // gives a login started by mistake the time to show up in the checks.
    waitUntilTheClientRests();
    EXPECT_FALSE(client->isLoggedIn());
    EXPECT_EQ(confirmations(), 0u);
}

TEST_F(Q7XAccountCoordinatorTermsTest, UpdateModeWithoutReloginOnlyAnswers)
{
    // The flow is called directly here. The last two arguments of confirmAGBFromError are the
    // update mode and the relogin.
    const Q7RestError refusal = refusalWithClient();
    // Counted after the refusal has been prepared, so that requests made for the preparation stay
    // out of the difference.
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
    // A login started by mistake would have to reach the service before the requests are counted.
    waitUntilTheClientRests();
    EXPECT_FALSE(client->isLoggedIn()) << "no login without relogin";
    // Read, read and confirm: no login request in between.
    EXPECT_EQ(service.requests().size() - before, 3u);
}

TEST_F(Q7XAccountCoordinatorTermsTest, FailuresAreShownAndNothingIsDone)
{
    const Q7RestError refusal = refusalWithClient();
    // One way for the flow to fail before the terms can be shown, with the title expected in the
    // message.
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
             // The service's own error replaces the refusal in the message, hence the title
             // "Broken". The fault answers one request only, so the next case meets its own.
             service.addFault(
                 "GET", Q7XService::path("documents/agb/valid"),
                 ScriptedFault::answer(500, TestService::errorBody("Q7E98", "Broken", "No terms."))
                     .once());
         },
         refusal, "Broken"},
        {"terms empty",
         [&] {
             // A successful answer without text counts as a failure too. It brings no title, so
             // the message falls back to "Terms".
             service.addFault("GET", Q7XService::path("documents/agb/valid"),
                              ScriptedFault::answer(200, R"({"html": ""})").once());
         },
         refusal, "Terms"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        entry.arrange();
        // Fresh for each case: a message that never comes leaves it empty and cannot pass with the
        // title of the case before.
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

TEST_F(Q7XAccountCoordinatorTermsTest, TermsFromASilentServiceLeaveTheWindowFree)
{
    const Q7RestError refusal = refusalWithClient();
    const std::string terms = Q7XService::path("documents/agb/valid");
    service.addFault("GET", terms, ScriptedFault::stall());
    // A timer every 20 ms measures the longest pause of the main loop; once the request waits
    // at the service for a while, the request is cut.
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    Clock::duration longestPause{};
    std::optional<Clock::time_point> sent;
    wxTimer check;
    // The timer only fires while the main loop runs, so a blocked loop shows as a gap between two
    // ticks. Ticks at 100, 120 and 900 ms give a longest pause of 780 ms.
    check.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const Clock::time_point now = Clock::now();
        longestPause = std::max(longestPause, now - last);
        last = now;
        if (!sent && !service.requestsFor(terms).empty()) {
            sent = now;
        }
        // The 300 ms count from the tick that first saw the request at the service. The timer is
        // stopped first, so the request is cut only once.
        if (sent && now - *sent > std::chrono::milliseconds(300)) {
            check.Stop();
            refusal.getRequestContext()->client->requestStop();
        }
    });
    check.Start(20);
    WhenShown<MessageDlg> notice([](MessageDlg* dialog) { dialog->close(wxID_OK); });
    EXPECT_EQ(coordinator.confirmAGBFromError(refusal, nullptr, true, false),
              Q7XAccountCoordinator::TERMS_NOT_DONE);
    // Still running if the call came back before the cut; stopping it twice does no harm.
    check.Stop();
    EXPECT_TRUE(sent.has_value());
    // A freeze lasts the request's deadline (seconds).
    EXPECT_LT(longestPause, std::chrono::milliseconds(1000));
    EXPECT_TRUE(notice.sawDialog()) << "the cut request is told";
}

TEST_F(Q7XAccountCoordinatorTermsTest, ASecondConfirmationWhileOneRunsIsNotDone)
{
    const Q7RestError refusal = refusalWithClient();
    int nested = -1;
    WhenShown<Q7XAcceptAgbDlg> terms([&](Q7XAcceptAgbDlg* dialog) {
        // Called from inside the open dialog, while the outer call still waits for its answer. The
        // inner call has to return without a dialog of its own, and the outer one still ends as
        // declined.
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
    // The test installs no confirmation itself. The error carries no request context, so the
    // coordinator can only show it and report the failure.
    EXPECT_EQ(TermsConfirmation::get().confirmAGBFromError(
                  Q7RestError(403, "Terms", "Accept the terms.", "Q7E15"), nullptr, true, false),
              TermsConfirmation::FAILED);
    EXPECT_TRUE(message.sawDialog());
}

}  // namespace
