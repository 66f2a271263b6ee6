/*
 * Checks how the account coordinator reacts to stored credentials, login errors and windows that
 * come and go, without any service. The keyring is a map in memory, the client has no server, and
 * the login flow is replaced by one that only records the window it should open over. Tests feed
 * errors and events into the client and then look at the map, the preference and the recorded
 * windows. The size of loginParents is thus the number of logins asked for so far.
 */
#include "gui/account/Q7XAccountCoordinator.h"

#include "AccountTestSupport.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/MessageDlg.h"
#include "security/SecretStore.h"
#include "services/transport/Credentials.h"
#include "services/transport/Q7Error.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>

#include <map>

namespace {

using accounttest::MemoryBackend;
using accounttest::MessageCloser;
using accounttest::TestCoordinator;
using dialogtest::DialogTest;
using dialogtest::WhenShown;

class Q7XAccountCoordinatorTest : public DialogTest {
protected:
    // The client and the store are set before initialize, and the main window is shown first, as
    // it is the parent that the coordinator falls back to.
    Q7XAccountCoordinatorTest()
        : store(std::make_unique<MemoryBackend>(items, refuse)),
          mainWindow(new wxFrame(nullptr, wxID_ANY, "Main", wxPoint(50, 50), wxSize(600, 400)))
    {
        mainWindow->Show();
        coordinator.setSecretStore(&store);
        coordinator.setClient(&client);
        coordinator.initialize(mainWindow);
        // No test here opens the real login dialog; a request for it returns at once and leaves
        // its parent in the list.
        coordinator.setLoginFlow([this](wxWindow* over) { loginParents.push_back(over); });
    }
    ~Q7XAccountCoordinatorTest() override
    {
        // The coordinator is shut down while the window, the client and the store it was given
        // still exist.
        coordinator.shutdown();
        mainWindow->Destroy();
    }

    // Looks into the backend's map directly, so the answer does not depend on the coordinator
    // under test.
    bool stored() const { return items.count(SECRET_Q7.ToStdString()) > 0; }
    Credentials anna() const { return Credentials("anna@example.org", SecretValue("secret-1")); }

    // Tests read items and change refuse after the store has been built, so the backend works on
    // these very members. They are declared before the store and therefore outlive it.
    std::map<std::string, Secret> items;
    bool refuse = false;
    SecretStore store;
    Q7XClient client;
    // Declared after the store and the client, whose addresses it holds, so it is destroyed before
    // them.
    TestCoordinator coordinator;
    wxFrame* mainWindow;
    std::vector<wxWindow*> loginParents;
};

TEST_F(Q7XAccountCoordinatorTest, KeepingAccessFollowsTheStoreAndThePreference)
{
    ASSERT_TRUE(coordinator.storeCredentials(anna()));
    mainPrefs->ChangePref(PREFID_STORE_CREDENTIALS, true);
    ASSERT_TRUE(stored());
    EXPECT_EQ(items[SECRET_Q7.ToStdString()].getUser(), "anna@example.org");

    // Switching the preference off anywhere deletes the entry.
    mainPrefs->ChangePref(PREFID_STORE_CREDENTIALS, false);
    EXPECT_FALSE(stored());

    // A keyring that refuses leaves the preference off.
    mainPrefs->ChangePref(PREFID_STORE_CREDENTIALS, true);
    // Set only now that the preference is on, so the preference found off below can only come from
    // the failed storing.
    refuse = true;
    EXPECT_FALSE(coordinator.storeCredentials(anna()));
    EXPECT_FALSE(mainPrefs->GetPrefBool(PREFID_STORE_CREDENTIALS));
}

TEST_F(Q7XAccountCoordinatorTest, ConfirmedLoginKeepsOrDeletesTheEntryAsTheBoxSays)
{
    const MessageCloser closer;
    // No server is configured: each login fails, which only shows its error.
    coordinator.submitLogin(anna(), true);
    // Checked before the login has ended: submitLogin writes the entry itself and does not wait
    // for the service to agree.
    EXPECT_TRUE(stored());
    EXPECT_TRUE(mainPrefs->GetPrefBool(PREFID_STORE_CREDENTIALS));
    // The first login has to end before the next is submitted, so that the two do not overlap.
    accounttest::waitForLoginEnd(client);

    // The credentials are the same; only the box differs, and that alone deletes the entry stored
    // above.
    coordinator.submitLogin(anna(), false);
    EXPECT_FALSE(stored());
    EXPECT_FALSE(mainPrefs->GetPrefBool(PREFID_STORE_CREDENTIALS));
    accounttest::waitForLoginEnd(client);
}

TEST_F(Q7XAccountCoordinatorTest, WrongPasswordDeletesTheEntryShowsTheErrorAndAsksAgain)
{
    ASSERT_TRUE(coordinator.storeCredentials(anna()));
    mainPrefs->ChangePref(PREFID_STORE_CREDENTIALS, true);
    auto* over = new wxDialog(mainWindow, wxID_ANY, "Preferences");
    over->Show();
    // Makes the dialog the parent of the running flow. The error message and the repeated login
    // are both expected over it.
    coordinator.requestLogin(over);
    ASSERT_EQ(loginParents.size(), 1u);

    // The stored error announces its event through the main loop.
    client.addError(Q7XEvent::LOGIN_FAILED, Q7RestError(Q7ErrorReason::Q7E05));
    wxWindow* messageParent = nullptr;
    WhenShown<MessageDlg> message([&](MessageDlg* dialog) {
        messageParent = dialog->GetParent();
        dialog->close(wxID_OK);
    });
    // One request came from the test itself, the second must come from the coordinator once the
    // message is closed.
    dialogtest::waitFor([&] { return loginParents.size() == 2; }, 3000);
    EXPECT_TRUE(message.sawDialog());
    EXPECT_EQ(messageParent, over);
    EXPECT_FALSE(stored());
    EXPECT_TRUE(mainPrefs->GetPrefBool(PREFID_STORE_CREDENTIALS)) << "the wish to keep stays";
    // Stops the test here if the second request never came, as the next line reads index 1.
    ASSERT_EQ(loginParents.size(), 2u);
    EXPECT_EQ(loginParents[1], over);
    over->Destroy();
}

TEST_F(Q7XAccountCoordinatorTest, AnUnverifiedAccountWhoseRefusalStartsNoVerificationIsTold)
{
    // (With a verification started, its own event carries the login on without a notice: see
    // the client's login tests.)
    ASSERT_FALSE(client.isVerificationStartedByTheRefusal());
    coordinator.requestLogin(nullptr);
    WhenShown<MessageDlg> message([](MessageDlg* dialog) { dialog->close(wxID_OK); });
    client.addError(Q7XEvent::LOGIN_FAILED, Q7RestError(Q7ErrorReason::Q7E01));
    EXPECT_TRUE(dialogtest::waitFor([&] { return message.sawDialog(); }, 3000));
    // The one entry is the test's own request above; an unverified account is told, but not asked
    // to log in again.
    EXPECT_EQ(loginParents.size(), 1u);
}

TEST_F(Q7XAccountCoordinatorTest, DestroyedWindowsCountAsNone)
{
    auto* page = new wxFrame(mainWindow, wxID_ANY, "Page");
    // The same window takes all three roles, so its end has to be noticed in each of them.
    coordinator.rememberConnectivityParent(page);
    coordinator.setForegroundConnectivityParent(page);
    coordinator.requestLogin(page);
    EXPECT_EQ(coordinator.getConnectivityParent(), page);
    EXPECT_EQ(coordinator.getCurrentFlowParent(), page);
    // Destroy only marks a top-level window for deletion. It is deleted when the main loop runs,
    // which the next line provides for.
    page->Destroy();
    testsupport::waitForInputHandled();
    EXPECT_EQ(coordinator.getConnectivityParent(), mainWindow);
    EXPECT_EQ(coordinator.getCurrentFlowParent(), mainWindow);
    // The other two getters fall back to the main window, while this one reports that there is no
    // foreground parent.
    EXPECT_EQ(coordinator.getForegroundConnectivityParent(), nullptr);
}

TEST_F(Q7XAccountCoordinatorTest, ScopesNameTheConnectivityParentWhileTheyLive)
{
    auto* prefs = new wxDialog(mainWindow, wxID_ANY, "Preferences");
    auto* page = new wxFrame(mainWindow, wxID_ANY, "Page");
    // Set as the lower choice: a living scope goes before the foreground parent, and the main
    // window comes last.
    coordinator.setForegroundConnectivityParent(prefs);
    {
        Q7XAccountCoordinator::ConnectivityParentScope outer;
        {
            auto scope = coordinator.scopedConnectivityParent(page);
            EXPECT_EQ(coordinator.getConnectivityParent(), page);
            // The moved-from scope is destroyed at the next brace and must not release the page,
            // which now belongs to outer.
            outer = std::move(scope);
        }
        EXPECT_EQ(coordinator.getConnectivityParent(), page) << "the moved scope still holds it";
    }
    EXPECT_EQ(coordinator.getConnectivityParent(), prefs);
    // The page is not the foreground parent, so this call must change nothing. A window that
    // closes late cannot remove the parent another one has set.
    coordinator.clearForegroundConnectivityParent(page);
    EXPECT_EQ(coordinator.getConnectivityParent(), prefs);
    coordinator.clearForegroundConnectivityParent(prefs);
    EXPECT_EQ(coordinator.getConnectivityParent(), mainWindow);
    page->Destroy();
    prefs->Destroy();
}

TEST_F(Q7XAccountCoordinatorTest, LostConnectionNoticeAndLoginOpenOverThePreferences)
{
    auto* prefs = new wxDialog(mainWindow, wxID_ANY, "Preferences");
    prefs->Show();
    coordinator.setForegroundConnectivityParent(prefs);
    // The context has to be in place before the event, since the event itself does not say why the
    // session ended.
    client.setLogoutContext({Q7XClient::CONNECTIVITY_LOST, std::nullopt});
    wxWindow* messageParent = nullptr;
    wxString title;
    WhenShown<MessageDlg> message([&](MessageDlg* dialog) {
        messageParent = dialog->GetParent();
        if (!dialog->getLabels().empty()) {
            title = dialog->getLabels()[0]->getLabelText();
        }
        dialog->close(wxID_OK);
    });
    // The event is handled within this call, message included, so the checks follow without
    // waiting.
    client.notifyQ7XEvent(Q7XEvent::LOGGED_OUT);
    EXPECT_TRUE(message.sawDialog());
    EXPECT_EQ(messageParent, prefs);
    // Compared with the language text instead of a fixed string, so the test holds in whichever
    // language is loaded.
    EXPECT_EQ(title, languagePrefs->GetPref("Q7X_Q7CE09_TITLE"));
    ASSERT_EQ(loginParents.size(), 1u);
    EXPECT_EQ(loginParents[0], prefs);
    prefs->Destroy();
}

TEST_F(Q7XAccountCoordinatorTest, CancellationDeletesTheEntryAndEndsHandling)
{
    ASSERT_TRUE(coordinator.storeCredentials(anna()));
    mainPrefs->ChangePref(PREFID_STORE_CREDENTIALS, true);
    WhenShown<MessageDlg> message([](MessageDlg* dialog) { dialog->close(wxID_OK); });
    EXPECT_EQ(client.notifyQ7XEvent(Q7XEvent::CANCELLATION_SUCCESSFUL), SlotResult::BREAK_HANDLING);
    EXPECT_TRUE(message.sawDialog());
    EXPECT_FALSE(stored());
    // Unlike after a wrong password, the wish to keep access goes too, as the account it was meant
    // for is cancelled.
    EXPECT_FALSE(mainPrefs->GetPrefBool(PREFID_STORE_CREDENTIALS));
}

}  // namespace
