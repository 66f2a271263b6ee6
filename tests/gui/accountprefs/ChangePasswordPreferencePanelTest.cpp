/*
 * Tests the page that changes the account password. Typed passwords go to a fake policy worker,
 * and the submit button is enabled once the policy accepts the text and both fields match. A
 * submission then passes through the code dialog and ends in a banner. The tests compare the
 * fields, the requests sent and the keyring entry after a success, a cancelled code and a logout,
 * and check that a stalled service does not block the window.
 */
#include "gui/accountprefs/ChangePasswordPreferencePanel.h"
#include "AccountPagesTestSupport.h"
#include "gui/account/AccountTestSupport.h"
#include "gui/account/PasswordPolicyLiveCheck.h"
#include "gui/account/PasswordPolicyPanel.h"
#include "gui/controls/FeedbackBanner.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7LabeledTextCtrl.h"
#include "utils/Definitions.h"

namespace {

using accountpagestest::AccountPagesTest;
using accountpagestest::click;
using accountpagestest::CodeAnswers;
using accountpagestest::waitFor;
using PasswordPage = ChangePasswordPreferencePanel;

class ChangePasswordPreferencePanelTest : public AccountPagesTest {
protected:
    // The page gets the fixture's `policy.worker`, so the policy's answers come from the fake and
    // not from a real check.
    PasswordPage* makePage()
    {
        return showInFrame([this](wxWindow* frame) {
            return PasswordPage::create(frame, client.get(), &policy.worker);
        });
    }
    static wxString banner(PasswordPage* page)
    {
        FeedbackBanner* banner = page->getFeedbackBanner();
        return banner->IsShown() ? banner->getLabel()->getLabelText() : wxString();
    }
    // Trims the right end, then the left, so that a label holding only blanks counts as no
    // mismatch.
    static wxString mismatch(PasswordPage* page)
    {
        wxString text = page->getVerifyPasswordField()->getErrorLabel()->getLabelText();
        return text.Trim().Trim(false);
    }
    /// Types into both fields and waits for the policy's answer on the typed text.
    void typePasswords(PasswordPage* page, const std::string& first, const std::string& second)
    {
        retype(page->getNewPasswordField()->getInput(), first);
        retype(page->getVerifyPasswordField()->getInput(), second);
        // The policy's answer comes later than the typing. Without this wait the checks that
        // follow could read a button state that does not yet belong to the typed text.
        ASSERT_TRUE(waitFor([page] { return page->getLiveCheck()->isPolicyChecked(); }));
        testsupport::waitForInputHandled();
    }

    accounttest::FakePolicyWorker policy;
};

TEST_F(ChangePasswordPreferencePanelTest, PolicyAndMatchGateTheButton)
{
    accounttest::inMainLoop([this] {
        login();
        PasswordPage* page = makePage();
        EXPECT_FALSE(page->getSubmitButton()->IsEnabled());
        // Breaks both conditions at once: the policy rejects the text and the two fields differ.
        // The next pair matches, which leaves the policy as the only reason for the disabled
        // button.
        typePasswords(page, "short", "shorter");
        EXPECT_TRUE(page->getPolicyPanel()->IsShown());
        EXPECT_FALSE(page->getLiveCheck()->isPolicyValid());
        EXPECT_FALSE(mismatch(page).empty());
        EXPECT_FALSE(page->getSubmitButton()->IsEnabled());

        // A matching pair that breaks the policy stays off; Enter tells why.
        typePasswords(page, "short", "short");
        EXPECT_TRUE(mismatch(page).empty());
        EXPECT_FALSE(page->getSubmitButton()->IsEnabled());
        // Without any queued code, Enter must end in one message, and no credentials request may
        // go out.
        CodeAnswers messages({});
        wxUIActionSimulator().Char(WXK_RETURN);
        ASSERT_TRUE(waitFor([&messages] { return messages.messages == 1; }));
        EXPECT_EQ(sent("POST", "myuser/credentials"), 0U);

        typePasswords(page, "longer-pass1", "longer-pass1");
        EXPECT_TRUE(page->getLiveCheck()->isPolicyValid());
        EXPECT_TRUE(page->getSubmitButton()->IsEnabled());
        saveScreenshot(page, "accountprefs_change_password.png");
    });
}

TEST_F(ChangePasswordPreferencePanelTest, ChangeWithTheCodeUpdatesTheKeyringEntry)
{
    accounttest::inMainLoop([this] {
        // With this preference on, the keyring entry has to follow the new password. The test with
        // the cancelled code does not set it and expects an empty keyring.
        mainPrefs->ChangePref(PREFID_STORE_CREDENTIALS, true);
        login();
        PasswordPage* page = makePage();
        typePasswords(page, "longer-pass1", "longer-pass1");
        ASSERT_TRUE(page->getSubmitButton()->IsEnabled());
        // The wrong code leads to one message and a second opening of the dialog. The new password
        // itself is sent once: asking again for the code does not repeat the credentials POST.
        CodeAnswers answers({"999999", Q7XService::RIGHT_CODE});
        click(page->getSubmitButton());
        ASSERT_TRUE(waitFor([page] { return !banner(page).empty(); }, 15000));
        EXPECT_EQ(banner(page), PreferencePanel::text("Q7X_PASSWORD_LOSS_SUCCESSFUL_MESSAGE"));
        EXPECT_EQ(answers.openings, 2);
        EXPECT_EQ(answers.messages, 1);
        ASSERT_EQ(sent("POST", "myuser/credentials"), 1U);
        EXPECT_NE(account.bodiesOf("POST", "myuser/credentials")[0].find("longer-pass1"),
                  std::string::npos);
        // Asserted first, so that the lookup below reads an entry that exists.
        ASSERT_EQ(keyring.count(SECRET_Q7.ToStdString()), 1U);
        const Secret& kept = keyring[SECRET_Q7.ToStdString()];
        EXPECT_EQ(kept.getUser(), service.user());
        EXPECT_EQ(kept.getPassword().GetAsUtf8(), "longer-pass1");
        // A success empties both fields and hides the policy panel, so the new password does not
        // stay on the page.
        EXPECT_TRUE(page->getNewPasswordField()->getValue().empty());
        EXPECT_TRUE(page->getVerifyPasswordField()->getValue().empty());
        EXPECT_FALSE(page->getPolicyPanel()->IsShown());
    });
}

TEST_F(ChangePasswordPreferencePanelTest, CancelledCodeKeepsTheFieldsAndNoEntryWhenNotKept)
{
    accounttest::inMainLoop([this] {
        login();
        PasswordPage* page = makePage();
        typePasswords(page, "longer-pass1", "longer-pass1");
        CodeAnswers answers({""});
        click(page->getSubmitButton());
        ASSERT_TRUE(waitFor([page] { return !banner(page).empty(); }, 15000));
        EXPECT_EQ(banner(page),
                  PreferencePanel::text("PREF_CHANGE_PASSWORD_CONFIRMATION_CANCELLED"));
        // A cancelled code keeps the typed password for another try; it is the logout below that
        // empties the field.
        EXPECT_EQ(page->getNewPasswordField()->getValue(), "longer-pass1");
        EXPECT_TRUE(keyring.empty());

        // The page still holds a password and a banner here, so the logout has to remove both.
        client->logout();
        ASSERT_TRUE(waitFor([this] { return !client->isLoggedIn(); }));
        testsupport::waitForInputHandled();
        EXPECT_TRUE(page->getNewPasswordField()->getValue().empty());
        EXPECT_TRUE(banner(page).empty());
        EXPECT_FALSE(page->getSubmitButton()->IsEnabled());
    });
}

TEST_F(ChangePasswordPreferencePanelTest, AStalledServiceLeavesTheWindowFree)
{
    accounttest::inMainLoop([this] {
        login();
        PasswordPage* page = makePage();
        typePasswords(page, "longer-pass1", "longer-pass1");
        ASSERT_TRUE(page->getSubmitButton()->IsEnabled());
        // The fault is bound to the method and path of the password change, so it does not touch
        // the login, which is already done.
        service.addFault("POST", Q7XAccountService::path("myuser/credentials"),
                         ScriptedFault::stall());
        expectFreeWhileStalled(
            page, [page] { click(page->getSubmitButton()); },
            [this, page] {
                // All three must hold before the window is tested: the submission is running, the
                // button is off, and the service has received the one request it does not answer.
                return page->isSubmitting() && !page->getSubmitButton()->IsEnabled() &&
                       sent("POST", "myuser/credentials") == 1U;
            });
    });
}

}  // namespace
