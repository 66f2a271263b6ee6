// Keeping access through the real login dialog in the desktop keyring. Runs only inside the
// private D-Bus session with an unlocked gnome-keyring that its CTest entry starts
// (run_in_keyring.sh), so that no user's keyring is touched; skipped elsewhere.
#include "AccountTestSupport.h"
#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/account/Q7XLoginDlg.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7TextCtrl.h"
#include "security/SecretStore.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <cstdlib>

namespace {

using accounttest::enterIn;
using accounttest::MessageCloser;
using accounttest::TestCoordinator;
using accounttest::typeInto;
using dialogtest::click;
using dialogtest::DialogTest;
using dialogtest::WhenShown;

class Q7XDesktopKeyringTest : public DialogTest {
protected:
    Q7XDesktopKeyringTest()
        : frame(new wxFrame(nullptr, wxID_ANY, "Main", wxPoint(50, 50), wxSize(800, 600)))
    {
        frame->Show();
        // Store and client are handed over before initialize(), so that the coordinator starts out
        // with the ones of this test.
        coordinator.setSecretStore(&keyring);
        coordinator.setClient(&client);
        coordinator.initialize(frame);
    }
    ~Q7XDesktopKeyringTest() override
    {
        // Also reached when an ASSERT ends the test body early, so that no entry is left over for
        // the next run.
        keyring.deleteSecret(SECRET_Q7);
        coordinator.shutdown();
        frame->Destroy();
    }

    void loginWith(const std::function<void(Q7XLoginDlg*)>& act)
    {
        // The watcher has to exist before requestLogin(), which shows the dialog. The login itself
        // goes on after the dialog has closed, so the wait at the end is needed before the keyring
        // or the preference is checked.
        WhenShown<Q7XLoginDlg> when(act);
        coordinator.requestLogin(nullptr);
        EXPECT_TRUE(when.sawDialog());
        accounttest::waitForLoginEnd(client);
    }

    // Keyring and client are declared before the coordinator, which holds pointers to them, and
    // are therefore destroyed after it.
    SecretStore keyring{createDesktopSecretBackend()};
    Q7XClient client;
    TestCoordinator coordinator;
    wxFrame* frame;
};

TEST_F(Q7XDesktopKeyringTest, TickedBoxStoresUntickedDeletesAndThePreferenceFollows)
{
    if (std::getenv("Q7_PRIVATE_KEYRING") == nullptr) {
        GTEST_SKIP() << "only inside the private keyring session";
    }
    ASSERT_TRUE(keyring.isAvailable());
    keyring.deleteSecret(SECRET_Q7);
    const MessageCloser closer;

    loginWith([](Q7XLoginDlg* dialog) {
        EXPECT_TRUE(dialog->getStoreCredentialsBox()->IsShown());
        typeInto(dialog->getEmailField()->getTextCtrl(), "anna@example.org");
        typeInto(dialog->getPasswordField()->getTextCtrl(), "kept-secret");
        // A click toggles the box. It starts unticked in this round and is ticked in the next, so
        // the same click stores here and deletes there.
        click(dialog->getStoreCredentialsBox());
        enterIn(dialog->getPasswordField()->getTextCtrl());
    });
    // Read back from the keyring itself, so the check covers what was really written.
    const std::optional<Secret> kept = keyring.loadSecret(SECRET_Q7);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->getUser(), "anna@example.org");
    EXPECT_EQ(kept->getPassword().GetAsString(), "kept-secret");
    EXPECT_TRUE(mainPrefs->GetPrefBool(PREFID_STORE_CREDENTIALS));

    // Unticked, the entry goes.
    loginWith([](Q7XLoginDlg* dialog) {
        // The address is already filled in from the first round, so nothing is typed before the
        // login.
        EXPECT_EQ(dialog->getEmail(), "anna@example.org");
        click(dialog->getStoreCredentialsBox());
        click(dialog->getLoginButton());
    });
    EXPECT_FALSE(keyring.loadSecret(SECRET_Q7).has_value());
    EXPECT_FALSE(mainPrefs->GetPrefBool(PREFID_STORE_CREDENTIALS));

    // Stored again, then the preference is switched off elsewhere.
    loginWith([](Q7XLoginDlg* dialog) {
        // The second round deleted the entry, so both fields are typed in full again.
        typeInto(dialog->getEmailField()->getTextCtrl(), "anna@example.org");
        typeInto(dialog->getPasswordField()->getTextCtrl(), "kept-secret");
        click(dialog->getStoreCredentialsBox());
        click(dialog->getLoginButton());
    });
    ASSERT_TRUE(keyring.loadSecret(SECRET_Q7).has_value());
    // No dialog and no login take part here: the change of the preference alone has to delete the
    // entry, and at once, since the next line does not wait.
    mainPrefs->ChangePref(PREFID_STORE_CREDENTIALS, false);
    EXPECT_FALSE(keyring.loadSecret(SECRET_Q7).has_value());
}

}  // namespace
