// The login from the account strip through the real login dialog against the local test
// service, with a keyring in memory.
#include "AccountTestSupport.h"
#include "features/FeatureSwitch.h"
#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/account/Q7XAccountManager.h"
#include "gui/account/Q7XLoginDlg.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/MessageDlg.h"
#include "services/transcription/Q7XClient.h"
#include "services/transcription/Q7XService.h"
#include "services/transcription/Q7XTestTuning.h"
#include "services/transcription/TestCredentialsProvider.h"
#include "services/transport/StatusManager.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

using accounttest::enterIn;
using accounttest::MemoryBackend;
using accounttest::typeInto;
using accounttest::waitFor;
using dialogtest::click;
using dialogtest::DialogTest;
using dialogtest::WhenShown;
using featurestest::FeatureSwitch;

/// Whether any message dialog was shown while it lives.
class MessageDlgWatch {
public:
    // Looks for an open message every 20 ms, notes it and closes it, so that an unexpected one
    // cannot block the test. It keeps watching for its whole life, which suits checks that no
    // message came at all.
    MessageDlgWatch()
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (MessageDlg* message = dialogtest::findShown<MessageDlg>()) {
                m_seen = true;
                message->close(wxID_OK);
            }
        });
        m_timer.Start(20);
    }
    bool seen() const { return m_seen; }

private:
    wxTimer m_timer;
    bool m_seen = false;
};

class Q7XAccountFlowTest : public DialogTest {
protected:
    // Runs once before the first fixture is built, so the tuning is in place before any client
    // exists.
    static void SetUpTestSuite() { Q7XTestTuning::install(); }
    static void TearDownTestSuite() { Q7XTestTuning::remove(); }

    // The client gets the address of the provider and the store works on items and refuse, so all
    // of these are declared ahead of their users.
    Q7XAccountFlowTest()
        : store(std::make_unique<MemoryBackend>(items, refuse)), client(&provider),
          frame(new wxFrame(nullptr, wxID_ANY, "Main", wxPoint(40, 40), wxSize(360, 200)))
    {
        provider.setClientCredentials(credentials(service.password()));
        // The local test service is the only server the client is given.
        client.addServer(service.baseUrl());
        coordinator->setSecretStore(&store);
        coordinator->setClient(&client);
        coordinator->initialize(frame);
        strip = Q7XAccountManager::create(frame, &client);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(strip, 0, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        // The tests click and check the focus, which needs a window that is really on the screen.
        controlstest::waitUntilShown(frame);
    }
    ~Q7XAccountFlowTest() override
    {
        // The coordinator is a single instance that outlives the test. It is shut down and loses
        // its pointers to the client and the store before those are destroyed, and the reset keeps
        // its state from reaching the next test.
        coordinator->shutdown();
        coordinator->setClient(nullptr);
        coordinator->setSecretStore(nullptr);
        coordinator->reset();
        strip->Destroy();
        frame->Destroy();
        // Requests in flight are cut before the threads are joined; otherwise the join would wait
        // for an answer that a stalled service never gives.
        client.stopAllInFlight();
        client.joinWorkerThreads();
        // Whatever the threads still posted to the main loop is handled here, while the client
        // exists.
        testsupport::waitForInputHandled();
        StatusManager::getInstance()->reset();
    }

    Credentials credentials(const std::string& password) const
    {
        return Credentials(service.user(), SecretValue::fromUtf8(password));
    }
    bool stored() const { return items.count(SECRET_Q7.ToStdString()) > 0; }
    static void typeLogin(Q7XLoginDlg* dialog, const std::string& email,
                          const std::string& password)
    {
        // The address may be filled in already, and typing would add to it. The password is not
        // cleared, so callers type only where that field is empty: with nothing stored, or after a
        // refusal.
        dialog->getEmailField()->changeValue(wxString());
        typeInto(dialog->getEmailField()->getTextCtrl(), wxString::FromUTF8(email));
        typeInto(dialog->getPasswordField()->getTextCtrl(), wxString::FromUTF8(password));
    }
    // The client being logged in is not enough, as the strip has to follow with its page and its
    // label. The wait therefore covers all three together, for up to 30 seconds.
    bool stripShowsTheUser()
    {
        return waitFor(
            [this] {
                return client.isLoggedIn() &&
                       strip->getBook()->getCurrentPage() == Q7XAccountManagerPage::ACCOUNT_PAGE &&
                       strip->getEmailLabel()->getLabelText() == wxString::FromUTF8(service.user());
            },
            30000);
    }

    // Declared first and so destroyed last, after the client that sends its requests there.
    TestService service;
    Q7XService session{service};
    // Switched on before the client and the strip are made, as both come later in the
    // construction.
    FeatureSwitch feature{FeatureId::Q7X_SERVICE, true};
    std::map<std::string, Secret> items;
    bool refuse = false;
    SecretStore store;
    TestCredentialsProvider provider;
    Q7XClient client;
    Q7XAccountCoordinator* coordinator = Q7XAccountCoordinator::getInstance();
    wxFrame* frame;
    Q7XAccountManager* strip = nullptr;
};

TEST_F(Q7XAccountFlowTest, TypedLoginWithEnterShowsTheAddressInTheStrip)
{
    EXPECT_EQ(strip->getBook()->getCurrentPage(), Q7XAccountManagerPage::LOGIN_PAGE);
    // Has to exist before the click: the click returns only after the login dialog has closed, so
    // the whole login is played from this handler.
    WhenShown<Q7XLoginDlg> login([this](Q7XLoginDlg* dialog) {
        typeLogin(dialog, service.user(), service.password());
        enterIn(dialog->getPasswordField()->getTextCtrl());
    });
    click(strip->getLoginButton());
    EXPECT_TRUE(login.sawDialog());
    EXPECT_TRUE(stripShowsTheUser());
    EXPECT_FALSE(stored()) << "the box was not ticked";
}

TEST_F(Q7XAccountFlowTest, WrongStoredPasswordIsDeletedShownAndAskedForAgain)
{
    // The address is right and only the password is wrong, so the service refuses the password and
    // the address can be kept for the second dialog.
    ASSERT_TRUE(coordinator->storeCredentials(credentials("wrong-password")));
    mainPrefs->ChangePref(PREFID_STORE_CREDENTIALS, true);

    bool deletedBeforeNotice = false;
    wxWindow* noticeParent = nullptr;
    bool secondKeepsTheAddress = false;
    bool secondTicked = false;
    // Held outside the notice's handler, because the dialog it waits for opens only after that
    // handler has closed the notice.
    std::unique_ptr<WhenShown<Q7XLoginDlg>> second;
    WhenShown<MessageDlg> notice([&](MessageDlg* message) {
        // Read while the notice is open, which proves the order: the entry is deleted first and
        // the user told afterwards.
        deletedBeforeNotice = !stored();
        noticeParent = message->GetParent();
        // The login dialog opens again once the notice is closed.
        second = std::make_unique<WhenShown<Q7XLoginDlg>>([&](Q7XLoginDlg* dialog) {
            secondKeepsTheAddress = dialog->getEmail() == wxString::FromUTF8(service.user()) &&
                                    dialog->getPasswordField()->isEmpty();
            secondTicked = dialog->hasToStoreCredentials();
            typeLogin(dialog, service.user(), service.password());
            enterIn(dialog->getPasswordField()->getTextCtrl());
        });
        message->close(wxID_OK);
    });
    // Sends the login unchanged, with the password from the keyring. The watcher for the second
    // dialog is not made before the notice, so it cannot catch this one.
    WhenShown<Q7XLoginDlg> first([](Q7XLoginDlg* dialog) {
        EXPECT_FALSE(dialog->getPasswordField()->isEmpty()) << "filled from the keyring";
        click(dialog->getLoginButton());
    });
    click(strip->getLoginButton());
    EXPECT_TRUE(first.sawDialog());
    EXPECT_TRUE(stripShowsTheUser());
    EXPECT_TRUE(notice.sawDialog());
    EXPECT_TRUE(deletedBeforeNotice);
    // The notice belongs to the main window and not to the login dialog that sent the refused
    // password.
    EXPECT_EQ(noticeParent, frame);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->sawDialog());
    EXPECT_TRUE(secondKeepsTheAddress) << "only the refused password is asked again";
    EXPECT_TRUE(secondTicked) << "the wish to keep access stays";
    // The ticked box of the second dialog stored the working password.
    ASSERT_TRUE(stored());
    // The refused password had been deleted, so finding the working one here means that the second
    // login wrote a new entry.
    EXPECT_EQ(items[SECRET_Q7.ToStdString()].getPassword().GetAsUtf8(), service.password());
}

TEST_F(Q7XAccountFlowTest, AWrongPasswordTypedTwiceIsAnsweredBothTimes)
{
    int notices = 0;
    int dialogs = 0;
    // What each dialog after a refusal shows before the user types: the address and the focus.
    std::vector<wxString> addressesShown;
    std::vector<bool> passwordFocused;
    // Each login dialog: a wrong password twice, then the user gives up. Each refusal is shown.
    // The watchers stay until the end: each one's action may still run when the next is made.
    std::function<void()> expectDialog;
    std::vector<std::unique_ptr<WhenShown<Q7XLoginDlg>>> logins;
    std::vector<std::unique_ptr<WhenShown<MessageDlg>>> noticeWatchers;
    // Each login watcher prepares the notice that follows it, and each notice prepares the next
    // login. The run is: dialog 1 sends wrong-1, notice 1, dialog 2 sends wrong-2, notice 2,
    // dialog 3 is closed. That makes three dialogs, two notices, and two entries in each of the
    // lists filled from the second dialog on.
    expectDialog = [&] {
        logins.push_back(std::make_unique<WhenShown<Q7XLoginDlg>>([&](Q7XLoginDlg* dialog) {
            if (++dialogs > 1) {
                addressesShown.push_back(dialog->getEmail());
                EXPECT_TRUE(dialog->getPasswordField()->isEmpty());
                // The focus can arrive a little after the dialog is shown, so it is waited for, up
                // to two seconds, instead of being read once.
                wxTextCtrl* const password = dialog->getPasswordField()->getTextCtrl();
                passwordFocused.push_back(
                    waitFor([password] { return wxWindow::FindFocus() == password; }, 2000));
            }
            // Returns before another notice watcher is made, which ends the chain.
            if (dialogs == 3) {
                click(dialog->getCloseButton());
                return;
            }
            noticeWatchers.push_back(
                std::make_unique<WhenShown<MessageDlg>>([&](MessageDlg* message) {
                    ++notices;
                    // The watcher for the next dialog must be ready before the notice is closed,
                    // since closing it lets that dialog open.
                    expectDialog();
                    message->close(wxID_OK);
                }));
            typeLogin(dialog, service.user(), "wrong-" + std::to_string(dialogs));
            enterIn(dialog->getPasswordField()->getTextCtrl());
        }));
    };
    expectDialog();
    click(strip->getLoginButton());
    // The count reaches 3 as soon as the third handler starts, with its dialog still open. The
    // second condition waits until that dialog is gone as well.
    EXPECT_TRUE(waitFor([&] { return dialogs == 3 && !coordinator->isLoginDialogOpen(); }));
    EXPECT_EQ(notices, 2);
    const wxString user = wxString::FromUTF8(service.user());
    EXPECT_EQ(addressesShown, std::vector<wxString>({user, user})) << "the typed address stays";
    EXPECT_EQ(passwordFocused, std::vector<bool>({true, true}));
    EXPECT_FALSE(client.isLoggedIn());
    EXPECT_FALSE(provider.getUserCredentials()) << "refused credentials are not kept";
}

TEST_F(Q7XAccountFlowTest, AServerThatAnswersNoHttpIsToldAsAnUnreadableAnswer)
{
    // As a portal in front of the network answers in place of the service.
    service.addFault("GET", TestService::ROOT,
                     ScriptedFault::garbage("Welcome to the portal\r\n\r\n"));
    wxString told;
    // Collects the text of all labels, as the checks below ask only whether a text appears
    // somewhere in the notice.
    WhenShown<MessageDlg> notice([&told](MessageDlg* message) {
        for (Q7ExtendedLabel* label : message->getLabels()) {
            told += label->getLabelText() + "\n";
        }
        message->close(wxID_OK);
    });
    WhenShown<Q7XLoginDlg> login([this](Q7XLoginDlg* dialog) {
        typeLogin(dialog, service.user(), service.password());
        enterIn(dialog->getPasswordField()->getTextCtrl());
    });
    click(strip->getLoginButton());
    EXPECT_TRUE(login.sawDialog());
    ASSERT_TRUE(waitFor([&notice] { return notice.sawDialog(); }, 20000));
    // Every string contains the empty one, so without this check a missing language text would let
    // the next line pass whatever was shown.
    ASSERT_FALSE(languagePrefs->GetPref("Q7X_RESPONSE_MALFORMED_MESSAGE").empty());
    EXPECT_TRUE(told.Contains(languagePrefs->GetPref("Q7X_RESPONSE_MALFORMED_MESSAGE"))) << told;
    // The unreadable answer must be told in place of this other message, not together with it.
    EXPECT_FALSE(told.Contains(languagePrefs->GetPref("Q7X_Q7CE01_MESSAGE"))) << told;
    EXPECT_FALSE(client.isLoggedIn());
}

TEST_F(Q7XAccountFlowTest, TheLoginDialogShowsThatItWorksAndItsCloseButtonCancels)
{
    // Holds the login at a known step: the request reaches the service and gets no answer, so the
    // dialog stays at work for as long as the test looks at it.
    service.addFault("GET", Q7XService::path("myuser"), ScriptedFault::stall());
    bool working = false;
    bool fieldsLocked = false;
    bool closeUsable = false;
    WhenShown<Q7XLoginDlg> login([&](Q7XLoginDlg* dialog) {
        typeLogin(dialog, service.user(), service.password());
        enterIn(dialog->getPasswordField()->getTextCtrl());
        // Both conditions are needed: the dialog shows that it works, and the request has arrived,
        // so that cancelling really has something to cut.
        working = waitFor([&] {
            return dialog->isWorking() && !service.requestsFor(Q7XService::path("myuser")).empty();
        });
        // Taken inside the handler, because the dialog can no longer be asked once the click on
        // the strip has returned.
        fieldsLocked = !dialog->getEmailField()->IsEnabled() &&
                       !dialog->getPasswordField()->IsEnabled() &&
                       !dialog->getLoginButton()->IsEnabled();
        closeUsable =
            dialog->getCloseButton()->IsEnabled() && dialog->getWorkingLabel()->IsShownOnScreen();
        accounttest::screenshot(dialog, "login-dialog-working.png");
        click(dialog->getCloseButton());
    });
    // Made before the click, so that it covers the login, its cancellation and the end of its
    // thread.
    const MessageDlgWatch anyMessage;
    click(strip->getLoginButton());
    ASSERT_TRUE(login.sawDialog());
    EXPECT_TRUE(working);
    EXPECT_TRUE(fieldsLocked);
    EXPECT_TRUE(closeUsable);
    EXPECT_FALSE(coordinator->isLoginDialogOpen());
    // The login counts as ended right after the cancellation, even if its thread has yet to
    // finish. The join below waits for that thread.
    EXPECT_FALSE(client.isLoginRunning());
    // The stalled request is cut: the login's thread ends at once, and says nothing.
    const auto stopping = std::chrono::steady_clock::now();
    client.joinWorkerThreads();
    client.reopenWorkerThreads();
    // A request that was not cut would hold the join until its deadline; three seconds leave room
    // for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(3));
    // An error posted by the ending thread would reach the main loop only here, so the check for
    // messages has to come after it.
    testsupport::waitForInputHandled();
    EXPECT_FALSE(anyMessage.seen()) << "a cancelled login shows no error";
    EXPECT_FALSE(client.isLoggedIn());
    EXPECT_FALSE(provider.getUserCredentials());
    EXPECT_EQ(strip->getBook()->getCurrentPage(), Q7XAccountManagerPage::LOGIN_PAGE);
}

}  // namespace
