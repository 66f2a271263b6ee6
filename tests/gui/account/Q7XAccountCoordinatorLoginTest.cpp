// The coordinator's login request through the real login dialog, with a keyring in memory.
#include "gui/account/Q7XAccountCoordinator.h"

#include "AccountTestSupport.h"
#include "gui/account/Q7XLoginDlg.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/painted/wxPGFComponent.h"
#include "services/transport/Credentials.h"
#include "services/transport/Q7Error.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <map>
#include <memory>

namespace {

using accounttest::enterIn;
using accounttest::MemoryBackend;
using accounttest::MessageCloser;
using accounttest::TestCoordinator;
using accounttest::typeInto;
using dialogtest::click;
using dialogtest::DialogTest;
using dialogtest::WhenShown;

// Runs the coordinator with a client that has no server, so a submitted login fails without any
// network. That is enough here, as the tests look at the dialog, the keyring and the preference.
class Q7XAccountCoordinatorLoginTest : public DialogTest {
protected:
    // The flag is handed to the keyring backend and tells whether a keyring is available; the
    // derived fixture at the end passes false.
    explicit Q7XAccountCoordinatorLoginTest(bool available = true)
        : store(std::make_unique<MemoryBackend>(items, refuse, available)),
          mainWindow(new wxFrame(nullptr, wxID_ANY, "Main", wxPoint(50, 50), wxSize(800, 600)))
    {
        mainWindow->Show();
        coordinator.setSecretStore(&store);
        coordinator.setClient(&client);
        coordinator.initialize(mainWindow);
    }
    ~Q7XAccountCoordinatorLoginTest() override
    {
        // The coordinator lets go of the window and the client before either of them is destroyed.
        coordinator.shutdown();
        mainWindow->Destroy();
    }

    bool stored() const { return items.count(SECRET_Q7.ToStdString()) > 0; }
    // Sets both conditions for a filled login dialog: an entry in the keyring and the preference
    // to keep access. With only one of them the dialog opens empty.
    void keep(const char* user, const char* password)
    {
        ASSERT_TRUE(
            coordinator.storeCredentials(Credentials(user, SecretValue(wxString(password)))));
        mainPrefs->ChangePref(PREFID_STORE_CREDENTIALS, true);
    }

    /// Requests a login and runs `act` on the login dialog it opens.
    void loginWith(const std::function<void(Q7XLoginDlg*)>& act, wxWindow* over = nullptr)
    {
        // Armed before the request, because requestLogin() returns only when the dialog has ended.
        // That is also why the open state can be checked directly after the call.
        WhenShown<Q7XLoginDlg> when([&](Q7XLoginDlg* dialog) {
            EXPECT_TRUE(coordinator.isLoginDialogOpen());
            act(dialog);
        });
        coordinator.requestLogin(over);
        EXPECT_TRUE(when.sawDialog());
        EXPECT_FALSE(coordinator.isLoginDialogOpen());
    }

    static void typeLogin(Q7XLoginDlg* dialog, const char* email, const char* password)
    {
        // The address may already be filled in, so it is emptied before typing. The password field
        // is not emptied; callers use this helper only where no kept password fills it.
        dialog->getEmailField()->changeValue(wxString());
        typeInto(dialog->getEmailField()->getTextCtrl(), email);
        typeInto(dialog->getPasswordField()->getTextCtrl(), password);
    }

    std::map<std::string, Secret> items;
    // The backend follows this flag during the test, so a keyring can begin to refuse after it has
    // already stored entries.
    bool refuse = false;
    SecretStore store;
    Q7XClient client;
    TestCoordinator coordinator;
    wxFrame* mainWindow;
};

TEST_F(Q7XAccountCoordinatorLoginTest, DialogOpensOverTheFlowParentWithTheKeptEntry)
{
    keep("anna@example.org", "secret-1");
    // Shown without being modal, it stands in as the window from which the login is requested and
    // must become the parent of the login dialog.
    auto* prefs = new wxDialog(mainWindow, wxID_ANY, "Preferences");
    prefs->Show();
    loginWith(
        [&](Q7XLoginDlg* dialog) {
            EXPECT_EQ(dialog->GetParent(), prefs);
            EXPECT_TRUE(dialog->getStoreCredentialsBox()->IsShown());
            EXPECT_TRUE(dialog->hasToStoreCredentials());
            EXPECT_EQ(dialog->getEmail(), "anna@example.org");
            EXPECT_EQ(dialog->getPasswordField()->GetValue(), "secret-1");
            dialog->cancel();
        },
        prefs);
    EXPECT_TRUE(stored()) << "a cancelled dialog changes nothing";
    prefs->Destroy();

    // Without the wish to keep access the entry is not offered.
    mainPrefs->ChangePref(PREFID_STORE_CREDENTIALS, false);
    // The entry is still in the keyring at this point; only the preference has changed. Without a
    // window passed in, the main window is the parent.
    loginWith([&](Q7XLoginDlg* dialog) {
        EXPECT_EQ(dialog->GetParent(), mainWindow);
        EXPECT_FALSE(dialog->hasToStoreCredentials());
        EXPECT_TRUE(dialog->getEmail().empty());
        dialog->cancel();
    });
}

TEST_F(Q7XAccountCoordinatorLoginTest, TickedBoxStoresTheEntryAndUntickedDeletesIt)
{
    // The logins fail for lack of a server, and this closes the notices that would otherwise wait
    // for a user.
    const MessageCloser closer;
    loginWith([](Q7XLoginDlg* dialog) {
        typeLogin(dialog, "anna@example.org", "secret-1");
        click(dialog->getStoreCredentialsBox());
        enterIn(dialog->getPasswordField()->getTextCtrl());
    });
    // The entry is stored although the login itself fails, so storing does not depend on a
    // successful login.
    ASSERT_TRUE(stored());
    EXPECT_EQ(items[SECRET_Q7.ToStdString()].getUser(), "anna@example.org");
    EXPECT_EQ(items[SECRET_Q7.ToStdString()].getPassword().GetAsString(), "secret-1");
    EXPECT_TRUE(mainPrefs->GetPrefBool(PREFID_STORE_CREDENTIALS));
    // A failed login closes an open login dialog, so the next dialog may be opened only after this
    // login has ended; a late failure could close it too early.
    accounttest::waitForLoginEnd(client);

    // The next dialog comes filled; unticking the box deletes the entry.
    loginWith([](Q7XLoginDlg* dialog) {
        EXPECT_EQ(dialog->getEmail(), "anna@example.org");
        EXPECT_TRUE(dialog->hasToStoreCredentials());
        click(dialog->getStoreCredentialsBox());
        click(dialog->getLoginButton());
    });
    EXPECT_FALSE(stored());
    EXPECT_FALSE(mainPrefs->GetPrefBool(PREFID_STORE_CREDENTIALS));
    accounttest::waitForLoginEnd(client);

    // A keyring that refuses leaves the preference off.
    refuse = true;
    loginWith([](Q7XLoginDlg* dialog) {
        typeLogin(dialog, "anna@example.org", "secret-1");
        click(dialog->getStoreCredentialsBox());
        enterIn(dialog->getPasswordField()->getTextCtrl());
    });
    EXPECT_FALSE(stored());
    // The box was ticked, but the preference must not promise an entry that the keyring did not
    // take.
    EXPECT_FALSE(mainPrefs->GetPrefBool(PREFID_STORE_CREDENTIALS));
    accounttest::waitForLoginEnd(client);
}

TEST_F(Q7XAccountCoordinatorLoginTest, LinksLeadToTheirFlowsWithTheTypedAddress)
{
    std::vector<wxString> lost;
    int registrations = 0;
    // Recorders replace the real flows, so no further dialogs open. They capture locals by
    // reference and are therefore taken out again before the test ends.
    coordinator.setPasswordLossFlow([&](const wxString& email) { lost.push_back(email); });
    coordinator.setRegistrationFlow([&] { ++registrations; });
    loginWith([](Q7XLoginDlg* dialog) {
        typeLogin(dialog, "bert@example.org", "x");
        click(dialog->getPasswordLostLink());
    });
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0], "bert@example.org");
    EXPECT_EQ(registrations, 0);
    // The dialog is opened afresh, since the first link has already ended the earlier one. The
    // count of lost passwords must stay at one.
    loginWith([](Q7XLoginDlg* dialog) { click(dialog->getRegisterLink()); });
    EXPECT_EQ(registrations, 1);
    EXPECT_EQ(lost.size(), 1u);
    coordinator.setPasswordLossFlow(nullptr);
    coordinator.setRegistrationFlow(nullptr);
}

TEST_F(Q7XAccountCoordinatorLoginTest, FailedLoginClosesAnOpenDialogAndASecondRequestOpensNone)
{
    // The action never closes the dialog itself. loginWith() can return only because the reported
    // failure closes it.
    loginWith([this](Q7XLoginDlg* dialog) {
        // A second request only raises the open dialog.
        coordinator.requestLogin(nullptr);
        testsupport::waitForInputHandled();
        int dialogs = 0;
        // Goes through all top-level windows of the program, hidden ones included, so a second
        // login dialog would be counted even if it were not visible.
        for (wxWindow* window : wxTopLevelWindows) {
            dialogs += dynamic_cast<Q7XLoginDlg*>(window) != nullptr ? 1 : 0;
        }
        EXPECT_EQ(dialogs, 1);
        EXPECT_TRUE(dialog->IsShown());
        // A refusal closes it, and its notice follows.
        WhenShown<MessageDlg> notice([](MessageDlg* message) { message->close(wxID_OK); });
        // The error is put in directly, as if the service had refused the login. The watcher for
        // its notice has to be armed first.
        client.addError(Q7XEvent::LOGIN_FAILED, Q7RestError(Q7ErrorReason::Q7E01));
        dialogtest::waitFor([dialog] { return !dialog->IsShown(); }, 3000);
        dialogtest::waitFor([&] { return notice.sawDialog(); }, 3000);
    });
}

TEST_F(Q7XAccountCoordinatorLoginTest,
       ARefusedPasswordThatArrivesLateReopensTheDialogWithTheAddress)
{
    const MessageCloser closer;
    // The client has no server: the login fails at once and its dialog closes.
    loginWith([](Q7XLoginDlg* dialog) {
        typeLogin(dialog, "anna@example.org", "wrong");
        enterIn(dialog->getPasswordField()->getTextCtrl());
    });
    ASSERT_FALSE(coordinator.isLoginDialogOpen());
    // The refusal of the password comes after the dialog ended, from the main loop.
    wxString address;
    // Starts as false, so the test fails if the dialog never opens again and the value is never
    // set.
    bool passwordEmpty = false;
    WhenShown<Q7XLoginDlg> again([&](Q7XLoginDlg* dialog) {
        address = dialog->getEmail();
        passwordEmpty = dialog->getPasswordField()->isEmpty();
        dialog->cancel();
    });
    // No dialog is open when this error arrives, so the coordinator must have remembered the
    // address from the earlier attempt. The address is offered again, but the refused password is
    // not.
    client.addError(Q7XEvent::LOGIN_FAILED, Q7RestError(Q7ErrorReason::Q7E05));
    // Waits for the dialog to close as well as to appear, so that the action has finished writing
    // to the locals before they are checked.
    EXPECT_TRUE(dialogtest::waitFor(
        [&] { return again.sawDialog() && !coordinator.isLoginDialogOpen(); }, 5000));
    EXPECT_EQ(address, "anna@example.org");
    EXPECT_TRUE(passwordEmpty);
}

// A fixture of its own, because TEST_F builds fixtures without arguments and the availability has
// to be fixed in the constructor, before the coordinator receives the store.
class UnavailableKeyringTest : public Q7XAccountCoordinatorLoginTest {
protected:
    UnavailableKeyringTest() : Q7XAccountCoordinatorLoginTest(false) {}
};

TEST_F(UnavailableKeyringTest, StoreBoxIsHiddenWithoutTheDesktopKeyring)
{
    loginWith([](Q7XLoginDlg* dialog) {
        EXPECT_FALSE(dialog->getStoreCredentialsBox()->IsShown());
        dialog->cancel();
    });
}

}  // namespace
