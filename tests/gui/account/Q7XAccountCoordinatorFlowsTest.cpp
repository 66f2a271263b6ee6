// The registration, verification and password-reset flows over real dialogs, against the local
// test service, with a keyring in memory.
#include "gui/account/Q7XAccountCoordinator.h"

#include "AccountTestSupport.h"
#include "PolicyServiceScope.h"
#include "gui/account/Q7XPasswordLossDlg.h"
#include "gui/account/Q7XRegisterDlg.h"
#include "gui/account/Q7XVerificationDlg.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/MessageDlg.h"
#include "services/transcription/Q7XClient.h"
#include "services/transcription/Q7XService.h"
#include "services/transcription/Q7XTestTuning.h"
#include "services/transcription/TestCredentialsProvider.h"
#include "services/transport/Q7Error.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace {

using accounttest::MemoryBackend;
using accounttest::TestCoordinator;
using accounttest::typeInto;
using dialogtest::click;
using dialogtest::waitFor;

/// Acts on the dialogs that a flow opens, one step per dialog, in order: a step runs once a
/// shown dialog of its type is on screen and the dialog of the step before has gone.
class DialogScript {
public:
    // The timer handler captures this, which is why copying is deleted. Polling every 30 ms lets
    // the script act on dialogs while the flow that opened them is still waiting for their result.
    DialogScript()
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { poll(); });
        m_timer.Start(30);
    }
    ~DialogScript() { m_timer.Stop(); }
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // Wraps the typed action in a step without a dialog type, so that steps for different dialogs
    // fit in one queue. A step returns false while no such dialog is on screen, and poll() then
    // tries the same step again at the next tick.
    template <typename D> DialogScript& then(std::function<void(D*)> action)
    {
        m_steps.push_back([action](wxWindow*& acted) {
            D* dialog = dialogtest::findShown<D>();
            if (dialog == nullptr || !dialog->IsShownOnScreen()) {
                return false;
            }
            // Reports the dialog back to poll(), which holds the next step until this dialog has
            // gone.
            acted = dialog;
            testsupport::waitForInputHandled();
            action(dialog);
            return true;
        });
        return *this;
    }
    // A step is removed only after its action has returned, so this cannot turn true while the
    // last action is still at work.
    bool finished() const { return m_steps.empty() && !m_running; }
    // Counts a step that is still running as well, since it leaves the queue only afterwards.
    std::size_t left() const { return m_steps.size(); }

private:
    // Runs at most one step per tick. It does nothing while a step is running, when the queue is
    // empty, or while the previous step's dialog is still shown. The last condition matters when
    // two dialogs of one type follow each other: without it the second step could act on the
    // dialog that the first step has just answered.
    void poll()
    {
        if (m_running || m_steps.empty() || (m_last.get() != nullptr && m_last->IsShown())) {
            return;
        }
        // An action may process events while it waits, and the timer can fire during that time.
        // The flag keeps such a nested tick from starting the same step a second time.
        m_running = true;
        wxWindow* acted = nullptr;
        if (m_steps.front()(acted)) {
            m_steps.pop_front();
            m_last = acted;
        }
        m_running = false;
    }

    std::deque<std::function<bool(wxWindow*&)>> m_steps;
    // A weak reference becomes null when the window is destroyed, so a dialog counts as gone
    // whether it was hidden or deleted.
    wxWeakRef<wxWindow> m_last;
    bool m_running = false;
    // Declared last and therefore destroyed first, before the steps that its handler uses.
    wxTimer m_timer;
};

/// Confirms a message with its OK button and records its texts.
std::function<void(MessageDlg*)> confirmMessage(std::vector<wxString>& texts)
{
    // The list is captured by reference and must outlive the step. The label texts are joined with
    // line breaks into one entry per message, so a test can search the entry without knowing which
    // label holds the text.
    return [&texts](MessageDlg* message) {
        wxString all;
        for (Q7ExtendedLabel* label : message->getLabels()) {
            all += label->getLabelText() + "\n";
        }
        texts.push_back(all);
        message->close(5100);
    };
}

std::function<void(Q7XVerificationDlg*)> enterCode(const char* code)
{
    // Only the pointer is captured, so the code must be a literal or another string that still
    // exists when the step runs, long after this function has returned.
    return [code](Q7XVerificationDlg* dialog) {
        typeInto(dialog->getCodeField()->getTextCtrl(), code);
        click(dialog->getConfirmButton());
    };
}

// Connects a real client and coordinator to a local test service and counts successful logins. The
// service answers both the account requests and, through the policy scope, the password checks.
class Q7XAccountCoordinatorFlowsTest : public dialogtest::DialogTest {
protected:
    // The tuning is installed once for the whole suite, before the first fixture builds its
    // client.
    static void SetUpTestSuite() { Q7XTestTuning::install(); }
    static void TearDownTestSuite() { Q7XTestTuning::remove(); }

    Q7XAccountCoordinatorFlowsTest()
        : store(std::make_unique<MemoryBackend>(items, refuse)),
          mainWindow(new wxFrame(nullptr, wxID_ANY, "Main", wxPoint(50, 50), wxSize(800, 600)))
    {
        // The provider gets its credentials before the client that is built on it, and the client
        // has its server before the coordinator receives it.
        provider.setClientCredentials(
            Credentials(service.user(), SecretValue(wxString::FromUTF8(service.password()))));
        client = std::make_unique<Q7XClient>(&provider);
        client->addServer(service.baseUrl());
        client->connectQ7XEvent(Q7XEvent::LOGGED_IN, &Q7XAccountCoordinatorFlowsTest::onLoggedIn,
                                this);
        mainWindow->Show();
        coordinator.setSecretStore(&store);
        coordinator.setClient(client.get());
        coordinator.initialize(mainWindow);
    }
    ~Q7XAccountCoordinatorFlowsTest() override
    {
        // The coordinator works with a plain pointer to the client, so it is shut down before the
        // client is reset. The login handler is disconnected while both the client and this
        // fixture still exist.
        coordinator.shutdown();
        client->disconnectQ7XEvent(Q7XEvent::LOGGED_IN, &Q7XAccountCoordinatorFlowsTest::onLoggedIn,
                                   this);
        client.reset();
        mainWindow->Destroy();
    }

    SlotResult onLoggedIn(Q7XEventSlotData)
    {
        // Lets a test check that a flow led to exactly one login, not merely to at least one.
        ++logins;
        return SlotResult::NEXT_SLOT;
    }

    /// Starts the flow inside the main loop and runs until the script is through and a login
    /// succeeded.
    void run(const std::function<void()>& start, const DialogScript& script)
    {
        // A failed expectation also ends the loop, so a broken step shows up at once instead of
        // after the full waiting time. Flows that end without a login cannot use this helper,
        // because it waits for the login count to rise.
        EXPECT_TRUE(accounttest::runMainLoopUntil(
            start, [&] { return (script.finished() && logins > 0) || HasFailure(); }));
        EXPECT_TRUE(script.finished()) << script.left() << " steps left";
    }

    std::string user() const { return service.user(); }
    std::string password() const { return service.password(); }
    // Looks into the keyring's map directly, past the store and the coordinator, so it shows what
    // really reached the backend.
    bool stored() const { return items.count(SECRET_Q7.ToStdString()) > 0; }

    // The declaration order matters. The session and the policy scope are built on the service,
    // and the store's backend is built on items and refuse, so those must be constructed earlier
    // and are destroyed later.
    TestService service;
    Q7XService session{service};
    accounttest::PolicyServiceScope policy{&service};
    TestCredentialsProvider provider;
    std::unique_ptr<Q7XClient> client;
    std::map<std::string, Secret> items;
    bool refuse = false;
    SecretStore store;
    TestCoordinator coordinator;
    wxFrame* mainWindow;
    int logins = 0;
    std::vector<wxString> messages;
};

TEST_F(Q7XAccountCoordinatorFlowsTest, RegistrationThenVerificationWithAWrongThenTheRightCode)
{
    // The first login of the new account finds its verification pending.
    session.refuseUser(403, "Q7E01");
    // There are four steps because a wrong code costs two extra dialogs: the notice and a fresh
    // code dialog. The script must exist before the flow starts, since its timer has to run while
    // the dialogs are open.
    DialogScript script;
    script
        .then<Q7XRegisterDlg>([this](Q7XRegisterDlg* dialog) {
            EXPECT_TRUE(dialog->getStoreCredentialsCheckBox()->IsShown());
            typeInto(dialog->getEmailField()->getTextCtrl(), user());
            typeInto(dialog->getVerifyEmailField()->getTextCtrl(), user());
            typeInto(dialog->getPasswordField()->getTextCtrl(), password());
            typeInto(dialog->getVerifyPasswordField()->getTextCtrl(), password());
            // A single click ticks the box, which the next line confirms; the box is expected to
            // start unticked for a new account.
            click(dialog->getStoreCredentialsCheckBox());
            EXPECT_TRUE(dialog->hasToStoreCredentials());
            click(dialog->getSubmitButton());
        })
        .then<Q7XVerificationDlg>([this](Q7XVerificationDlg* dialog) {
            EXPECT_EQ(dialog->getLineLabel()->getLabelText(), wxString::FromUTF8(user()));
            EXPECT_TRUE(coordinator.isVerificationRunning());
            // The step made by enterCode() is called directly here, so that the checks above can
            // run in the same step on the same dialog.
            enterCode("999999")(dialog);
        })
        .then<MessageDlg>(confirmMessage(messages))
        .then<Q7XVerificationDlg>(enterCode(Q7XService::RIGHT_CODE));
    run([this] { coordinator.doRegister(); }, script);

    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(coordinator.isRegistrationRunning());
    EXPECT_FALSE(coordinator.isVerificationRunning());
    // The coordinator holds the typed credentials only while the flow runs; once it has ended they
    // must be gone.
    EXPECT_FALSE(coordinator.getRegistrationCredentials().isOk());
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_NE(messages[0].find("The code is wrong."), wxString::npos) << messages[0];
    // Ticked: the entry was stored before the account existed.
    EXPECT_TRUE(stored());
    EXPECT_TRUE(mainPrefs->GetPrefBool(PREFID_STORE_CREDENTIALS));
    EXPECT_EQ(service.requestsFor(Q7XService::path("users")).size(), 1U);
    // One request for the wrong code and one for the right one, while the account itself was
    // created with a single request.
    EXPECT_EQ(service.requestsFor(Q7XService::path("userVerification/code")).size(), 2U);
}

TEST_F(Q7XAccountCoordinatorFlowsTest, AWrongCodeTypedTwiceIsAnsweredBothTimes)
{
    // The login of an unverified account asks for the code; the user mistypes it twice.
    session.refuseUser(403, "Q7E01");
    DialogScript script;
    // Two wrong codes give the sequence code, notice, code, notice, code. The script gets through
    // only if the flow opens a new code dialog after the second refusal just as after the first.
    script.then<Q7XVerificationDlg>(enterCode("999999"))
        .then<MessageDlg>(confirmMessage(messages))
        .then<Q7XVerificationDlg>(enterCode("888888"))
        .then<MessageDlg>(confirmMessage(messages))
        .then<Q7XVerificationDlg>(enterCode(Q7XService::RIGHT_CODE));
    // Starts from a plain client login and not from a coordinator flow, so the coordinator has to
    // open the code dialog in response to the refused login.
    run([this] { client->loginAsync(Credentials(user(), SecretValue(wxString(password())))); },
        script);
    ASSERT_EQ(messages.size(), 2U);
    for (const wxString& message : messages) {
        EXPECT_NE(message.find("The code is wrong."), wxString::npos) << message;
    }
    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(coordinator.isVerificationRunning());
}

TEST_F(Q7XAccountCoordinatorFlowsTest, PasswordResetWithAWrongThenTheRightCodeLogsInWithTheNewOne)
{
    // An older entry must exist beforehand; otherwise its absence at the end would not show that
    // the flow deleted it.
    ASSERT_TRUE(coordinator.storeCredentials(
        Credentials(user(), SecretValue(wxString::FromUTF8("old password")))));
    // With the preference on, the reset dialog opens with its box ticked, so the single click
    // below unticks it.
    mainPrefs->ChangePref(PREFID_STORE_CREDENTIALS, true);
    DialogScript script;
    script
        .then<Q7XPasswordLossDlg>([this](Q7XPasswordLossDlg* dialog) {
            EXPECT_EQ(dialog->getEmailField()->GetValue(), wxString::FromUTF8(user()));
            EXPECT_TRUE(dialog->hasToStoreCredentials());
            // Unticked: the entry is deleted once the new password works.
            click(dialog->getStoreCredentialsCheckBox());
            // The new password is the one the test service accepts, because the flow ends with a
            // real login that uses it.
            typeInto(dialog->getPasswordField()->getTextCtrl(), password());
            typeInto(dialog->getVerifyPasswordField()->getTextCtrl(), password());
            // Submits with the Enter key from the last field, where the registration test uses the
            // button.
            accounttest::enterIn(dialog->getVerifyPasswordField()->getTextCtrl());
        })
        .then<Q7XVerificationDlg>([this](Q7XVerificationDlg* dialog) {
            EXPECT_TRUE(coordinator.isPasswordLossRunning());
            // The choice made in the first dialog has to survive until the code is confirmed,
            // since the stored entry is dealt with only then.
            EXPECT_FALSE(coordinator.getPasswordLossStoreCredentials());
            enterCode("111111")(dialog);
        })
        .then<MessageDlg>(confirmMessage(messages))
        .then<Q7XVerificationDlg>(enterCode(Q7XService::RIGHT_CODE))
        .then<MessageDlg>(confirmMessage(messages));
    run([this] { coordinator.passwordLoss(wxString::FromUTF8(user())); }, script);

    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(coordinator.isPasswordLossRunning());
    EXPECT_FALSE(coordinator.getPasswordLossCredentials().isOk());
    // The first message is the refusal of the wrong code, the second confirms the change after the
    // right one.
    ASSERT_EQ(messages.size(), 2U);
    EXPECT_NE(messages[0].find("The code is wrong."), wxString::npos) << messages[0];
    EXPECT_NE(messages[1].find("Your password has been changed."), wxString::npos) << messages[1];
    EXPECT_FALSE(stored());
    EXPECT_FALSE(mainPrefs->GetPrefBool(PREFID_STORE_CREDENTIALS));
    EXPECT_EQ(service.requestsFor(Q7XService::path("passwordLoss/code")).size(), 2U);
}

TEST_F(Q7XAccountCoordinatorFlowsTest, RefusedRegistrationOpensTheDialogAgainWithTheAddress)
{
    struct Case {
        const char* reason;
        const char* message;
        /// The labels of the notice: for "Q7E13" title, lead-in and one item per rule.
        std::size_t labels;
        // Compared with the state seen when the dialog opens again, after the notice. A refused
        // password leaves the stored entry in place, while a refused address removes it.
        bool storedAfterwards;
    };
    // The first text splits at its commas into four parts, of which the third is empty; with title
    // and lead-in that makes 2 + 4 = 6 labels. A count of 0 means that the number of labels is not
    // checked.
    const Case cases[] = {
        {"Q7E13", "Eight characters,A digit,,A capital", 2 + 4, true},
        {"Q7E30", "The address is taken.", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The first case leaves an entry behind, which would otherwise be mistaken for one stored
        // by the second case.
        items.clear();
        // The fault applies to a single request, so it is used up by this case's submission and
        // cannot reach the next one.
        service.addFault(
            "POST", Q7XService::path("users"),
            ScriptedFault::answer(400, TestService::errorBody(c.reason, "Refused", c.message))
                .once());
        std::size_t labels = 0;
        bool reopenedWithAddress = false;
        bool storedWhenRefused = false;
        DialogScript script;
        script
            .then<Q7XRegisterDlg>([this](Q7XRegisterDlg* dialog) {
                // The address of the case before is offered again.
                dialog->getEmailField()->changeValue(wxString());
                dialog->getVerifyEmailField()->changeValue(wxString());
                typeInto(dialog->getEmailField()->getTextCtrl(), "new@example.org");
                typeInto(dialog->getVerifyEmailField()->getTextCtrl(), "new@example.org");
                typeInto(dialog->getPasswordField()->getTextCtrl(), "abcdefgh1");
                typeInto(dialog->getVerifyPasswordField()->getTextCtrl(), "abcdefgh1");
                click(dialog->getStoreCredentialsCheckBox());
                click(dialog->getSubmitButton());
            })
            .then<MessageDlg>([&](MessageDlg* message) {
                labels = message->getLabels().size();
                message->close(5100);
            })
            .then<Q7XRegisterDlg>([&](Q7XRegisterDlg* dialog) {
                // The values are copied to locals and checked after the loop, when the dialog is
                // already closed. The locals belong to the same pass of the loop as the script, so
                // the references stay valid.
                reopenedWithAddress =
                    dialog->getEmailField()->GetValue() == "new@example.org" &&
                    dialog->getVerifyEmailField()->GetValue() == "new@example.org";
                storedWhenRefused = stored();
                click(dialog->getCloseButton());
            });
        // Waits for the script alone, because this flow ends with a closed dialog and never logs
        // in.
        EXPECT_TRUE(accounttest::runMainLoopUntil([this] { coordinator.doRegister(); },
                                                  [&] { return script.finished(); }));
        if (c.labels > 0) {
            EXPECT_EQ(labels, c.labels);
        }
        EXPECT_TRUE(reopenedWithAddress);
        EXPECT_EQ(storedWhenRefused, c.storedAfterwards);
        EXPECT_FALSE(coordinator.isRegistrationRunning());
    }
}

// The flows' requests wait on workers: against a service that never answers, the main loop
// runs on (its checks every 20 ms go on), and the cut request ends with the failure's notice.
TEST_F(Q7XAccountCoordinatorFlowsTest, AStalledServiceLeavesTheWindowFreeDuringTheFlows)
{
    struct Case {
        const char* name;
        std::string path;
        // Adds the steps for the flow's first dialog, up to the submission that sends the request
        // to the stalled path.
        std::function<void(DialogScript&)> fill;
        std::function<void()> start;
    };
    // The reset case types only the passwords, since its address is passed to passwordLoss() and
    // already stands in the dialog.
    const Case cases[] = {
        {"registration", Q7XService::path("users"),
         [this](DialogScript& script) {
             script.then<Q7XRegisterDlg>([this](Q7XRegisterDlg* dialog) {
                 typeInto(dialog->getEmailField()->getTextCtrl(), user());
                 typeInto(dialog->getVerifyEmailField()->getTextCtrl(), user());
                 typeInto(dialog->getPasswordField()->getTextCtrl(), password());
                 typeInto(dialog->getVerifyPasswordField()->getTextCtrl(), password());
                 click(dialog->getSubmitButton());
             });
         },
         [this] { coordinator.doRegister(); }},
        {"password reset", Q7XService::path("passwordLoss"),
         [this](DialogScript& script) {
             script.then<Q7XPasswordLossDlg>([this](Q7XPasswordLossDlg* dialog) {
                 typeInto(dialog->getPasswordField()->getTextCtrl(), password());
                 typeInto(dialog->getVerifyPasswordField()->getTextCtrl(), password());
                 click(dialog->getSubmitButton());
             });
         },
         [this] { coordinator.passwordLoss(wxString::FromUTF8(user())); }},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The stall is not limited to one request and stays active until clearFaults() at the end
        // of the pass.
        service.addFault("POST", entry.path, ScriptedFault::stall());
        DialogScript script;
        entry.fill(script);
        using Clock = std::chrono::steady_clock;
        // Empty until a check first finds the request at the service. The waiting time is counted
        // from that check, so time spent filling in the dialog is left out.
        std::optional<Clock::time_point> sent;
        Clock::duration waited{};
        EXPECT_TRUE(accounttest::runMainLoopUntil(entry.start, [&] {
            if (!sent && !service.requestsFor(entry.path).empty()) {
                sent = Clock::now();
            }
            // With checks every 20 ms the loop ends at about 320 ms, the first one above 300. If
            // the main loop were blocked for 2 s between two checks, the next one would see at
            // least 2000 ms and the limit of 1500 ms below would fail.
            waited = sent ? Clock::now() - *sent : Clock::duration{};
            return (script.finished() && waited > std::chrono::milliseconds(300)) || HasFailure();
        }));
        // A freeze lasts the request's deadline (seconds); the loop's next check comes within a
        // fraction of that even on a loaded machine.
        EXPECT_LT(waited, std::chrono::milliseconds(1500));

        // A second script is needed because the first has finished. It exists before the requests
        // are cut, so it is ready for the notice that the failure brings up.
        DialogScript notice;
        notice.then<MessageDlg>(confirmMessage(messages));
        EXPECT_TRUE(accounttest::runMainLoopUntil([this] { client->stopAllInFlight(); },
                                                  [&] { return notice.finished(); }));
        EXPECT_FALSE(coordinator.isRegistrationRunning());
        EXPECT_FALSE(coordinator.isPasswordLossRunning());
        // Removes the stall so that the next case meets only its own fault.
        service.clearFaults();
    }
}

TEST_F(Q7XAccountCoordinatorFlowsTest, CancelledCodeDialogsEndTheirFlows)
{
    session.refuseUser(403, "Q7E01");
    DialogScript script;
    script.then<Q7XVerificationDlg>(
        [](Q7XVerificationDlg* dialog) { click(dialog->getCloseButton()); });
    // The user's cancel means that no login follows, so the test waits for the script and not
    // through run().
    EXPECT_TRUE(accounttest::runMainLoopUntil(
        [this] { client->loginAsync(Credentials(user(), SecretValue(wxString(password())))); },
        [&] { return script.finished(); }));
    EXPECT_FALSE(coordinator.isVerificationRunning());
    // Closing the dialog must not send a code, not even an empty one.
    EXPECT_TRUE(service.requestsFor(Q7XService::path("userVerification/code")).empty());

    // The same coordinator now runs a second flow, which also shows that the cancelled
    // verification does not block a later one.
    DialogScript reset;
    reset
        .then<Q7XPasswordLossDlg>([](Q7XPasswordLossDlg* dialog) {
            typeInto(dialog->getPasswordField()->getTextCtrl(), "abcdefgh1");
            typeInto(dialog->getVerifyPasswordField()->getTextCtrl(), "abcdefgh1");
            click(dialog->getSubmitButton());
        })
        .then<Q7XVerificationDlg>(
            [](Q7XVerificationDlg* dialog) { click(dialog->getCloseButton()); });
    EXPECT_TRUE(accounttest::runMainLoopUntil(
        [this] { coordinator.passwordLoss(wxString::FromUTF8(user())); },
        [&] { return reset.finished(); }));
    // Cancelling at the code step must reset everything the flow remembered: its running state,
    // the new credentials and the wish to store them.
    EXPECT_FALSE(coordinator.isPasswordLossRunning());
    EXPECT_FALSE(coordinator.getPasswordLossCredentials().isOk());
    EXPECT_FALSE(coordinator.getPasswordLossStoreCredentials());
    EXPECT_TRUE(service.requestsFor(Q7XService::path("passwordLoss/code")).empty());
}

// Needs neither fixture nor window, because the splitting is a static function that works on the
// text alone.
TEST(Q7XAccountCoordinatorPolicyMessage, SplitsAtEveryCommaUntrimmed)
{
    struct Case {
        const char* message;
        std::vector<wxString> parts;
    };
    // Parts keep their blanks, and empty parts at the start or in the middle are kept, so "a,
    // b,,d" gives four parts. An empty part after a last comma is dropped, so "a," gives one, and
    // an empty text gives none.
    const Case cases[] = {
        {"", {}},
        {"eight characters", {"eight characters"}},
        {"a, b,,d", {"a", " b", "", "d"}},
        {"a,", {"a"}},
        {",a", {"", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Q7XAccountCoordinator::splitPolicyMessage(c.message), c.parts);
    }
}

}  // namespace
