/*
 * Runs the registration and the password loss dialog against a test service that answers the
 * password policy checks. Typed passwords are checked live and the results come back through the
 * main loop to the policy panel and the submit button. For that reason openWith() opens the dialog
 * inside the main loop, and the tests wait for policy results instead of reading them at once. A
 * submitted dialog returns 5100 and keeps its credentials, a cancelled one returns 5101. A derived
 * fixture takes the policy service away to show that a missing answer does not block the user.
 */
#include "gui/account/Q7XPasswordFormDlg.h"

#include "AccountTestSupport.h"
#include "PolicyServiceScope.h"
#include "gui/account/PasswordPolicyLiveCheck.h"
#include "gui/account/PasswordPolicyPanel.h"
#include "gui/account/Q7XPasswordLossDlg.h"
#include "gui/account/Q7XRegisterDlg.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/MessageDlg.h"
#include "services/account/AccountService.h"
#include "services/transcription/Q7XClient.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

namespace {

using accounttest::BULLET;
using accounttest::CHECK;
using accounttest::CROSS;
using dialogtest::click;
using dialogtest::waitFor;
using dialogtest::WhenShown;

/// Clicks into the field, types `text` and waits until the field shows `expected`.
bool type(Q7TextCtrl* field, const char* text, const wxString& expected)
{
    // Simulated keys go to whichever window has the focus, so the field is clicked first.
    click(field);
    // The click may put the caret in the middle of existing text. At the end, typing appends: "1"
    // after "abcdefgh" gives "abcdefgh1", which is why `expected` can differ from `text`.
    field->getTextCtrl()->SetInsertionPointEnd();
    wxUIActionSimulator().Text(text);
    // The keys arrive through the event queue, so the field changes later. The result is false if
    // it does not get there in time.
    return waitFor([&] { return field->GetValue() == expected; });
}

/// Clicks into the field and types `text` over its whole content.
bool retype(Q7TextCtrl* field, const char* text)
{
    click(field);
    // The first key replaces the selection, so the field ends up with exactly `text`.
    field->getTextCtrl()->SelectAll();
    wxUIActionSimulator().Text(text);
    return waitFor([&] { return field->GetValue() == text; });
}

bool shows(PasswordPolicyPanel* panel, Q7ExtendedLabel* label, const wxString& text)
{
    // The panel is asked as well, because a label's IsShown() reports its own flag even if the
    // panel around it is hidden.
    return panel->IsShown() && label->IsShown() && label->getLabelText() == text;
}

class Q7XPasswordFormDlgTest : public dialogtest::DialogTest {
protected:
    Q7XPasswordFormDlgTest()
        : mainWindow(new wxFrame(nullptr, wxID_ANY, "Main", wxPoint(50, 50), wxSize(700, 500)))
    {
        mainWindow->Show();
    }
    /// The window and its dialogs go while the client they listen to still exists.
    ~Q7XPasswordFormDlgTest() override
    {
        // The weak reference becomes null when the frame is really deleted, which happens some
        // time after Destroy(). This body runs before the members are destroyed, so waiting here
        // keeps the client alive for that long.
        const wxWeakRef<wxFrame> gone = mainWindow;
        mainWindow->Destroy();
        waitFor([&] { return !gone; });
    }

    /// Opens the dialog inside the main loop (where the policy results arrive) and runs
    /// `action` on it once it is shown; the close action.
    template <typename D> int openWith(D* dialog, const std::function<void(D*)>& action)
    {
        int result = -1;
        // Set up before open(), which does not return until the dialog is closed.
        const WhenShown<D> when([&](D* shown) {
            // The neutral list of all rules arrives for the empty password.
            EXPECT_TRUE(waitFor([&] { return shown->getPolicyPanel()->IsShown(); }));
            // A failed ASSERT inside the action returns from the action alone, so the code after
            // it still runs.
            action(shown);
            // A failed step leaves the dialog open: end it, so that the test goes on.
            if (shown->isOpen()) {
                shown->cancel();
            }
        });
        accounttest::inMainLoop([&] { result = dialog->open(); });
        EXPECT_TRUE(when.sawDialog());
        return result;
    }

    // The service is declared first because the account service and the policy scope refer to it;
    // destruction runs the other way round.
    TestService service;
    AccountService account{service};
    accounttest::PolicyServiceScope policy{&service};
    Q7XClient client;
    wxFrame* mainWindow;
};

TEST_F(Q7XPasswordFormDlgTest, RegistrationShowsTheRulesLiveAndClosesWithTheTypedCredentials)
{
    Q7XRegisterDlg* dialog = Q7XRegisterDlg::create(mainWindow, &client);
    EXPECT_FALSE(dialog->getStoreCredentialsCheckBox()->IsShown());
    const int result = openWith<Q7XRegisterDlg>(dialog, [](Q7XRegisterDlg* shown) {
        PasswordPolicyPanel* panel = shown->getPolicyPanel();
        // With no password typed there is nothing to judge, so both rules stand in the neutral
        // label and none is listed as missing.
        EXPECT_TRUE(shows(panel, panel->getNeutralLabel(),
                          BULLET + " At least 8 characters\n" + BULLET + " A digit"));
        EXPECT_FALSE(panel->getMissingLabel()->IsShown());
        EXPECT_FALSE(shown->getSubmitButton()->IsEnabled());

        ASSERT_TRUE(type(shown->getEmailField(), "ada@example.org", "ada@example.org"));
        // The comparison is case-sensitive.
        ASSERT_TRUE(type(shown->getVerifyEmailField(), "Ada@example.org", "Ada@example.org"));
        EXPECT_TRUE(shown->getEmailMismatchHint()->IsShown());

        // Eight letters and no digit: the length rule is met and the digit rule is not, so the two
        // labels share the rules between them.
        ASSERT_TRUE(type(shown->getPasswordField(), "abcdefgh", "abcdefgh"));
        // The result comes after the pause in typing.
        EXPECT_TRUE(waitFor([&] {
            return shows(panel, panel->getMissingLabel(), CROSS + " A digit") &&
                   shows(panel, panel->getMatchedLabel(), CHECK + " At least 8 characters");
        }));
        ASSERT_TRUE(type(shown->getVerifyPasswordField(), "abcdefgh", "abcdefgh"));
        EXPECT_FALSE(shown->getPasswordMismatchHint()->IsShown());
        // Two things hold the button back here: the missing digit and the address that differs in
        // its first letter.
        EXPECT_FALSE(shown->getSubmitButton()->IsEnabled());
        accounttest::screenshot(shown, "register_dialog.png");

        ASSERT_TRUE(retype(shown->getVerifyEmailField(), "ada@example.org"));
        EXPECT_FALSE(shown->getEmailMismatchHint()->IsShown());
        // The password becomes "abcdefgh1" while its repetition is still "abcdefgh", so the hint
        // appears. It is a local comparison and needs no wait.
        ASSERT_TRUE(type(shown->getPasswordField(), "1", "abcdefgh1"));
        EXPECT_TRUE(shown->getPasswordMismatchHint()->IsShown());
        ASSERT_TRUE(type(shown->getVerifyPasswordField(), "1", "abcdefgh1"));
        EXPECT_FALSE(shown->getPasswordMismatchHint()->IsShown());
        // This result comes from the service after the pause in typing. The button follows in the
        // same step, so it is checked without a further wait.
        EXPECT_TRUE(waitFor([&] { return shown->getPolicyCheck().isPolicyValid(); }));
        EXPECT_TRUE(shown->getSubmitButton()->IsEnabled());
        click(shown->getSubmitButton());
    });
    EXPECT_EQ(result, 5100);
    // The credentials were taken over before closing emptied the fields.
    EXPECT_EQ(dialog->getCredentials().getUser(), "ada@example.org");
    EXPECT_EQ(dialog->getCredentials().getPassword(), SecretValue("abcdefgh1"));
    EXPECT_FALSE(dialog->hasToStoreCredentials());
    // Closing overwrote and emptied every field.
    EXPECT_TRUE(dialog->getEmailField()->isEmpty());
    EXPECT_TRUE(dialog->getPasswordField()->isEmpty());
    EXPECT_TRUE(dialog->getVerifyPasswordField()->isEmpty());
    dialog->Destroy();
}

TEST_F(Q7XPasswordFormDlgTest, InvalidAddressShowsTheNoticeAndEmptiesThePasswords)
{
    Q7XRegisterDlg* dialog = Q7XRegisterDlg::create(mainWindow, &client);
    // Fills the address and its repetition, so neither has to be typed and no mismatch can arise.
    dialog->setEmail("ada@example");
    EXPECT_EQ(dialog->getVerifyEmailField()->GetValue(), "ada@example");
    wxString notice;
    const int result = openWith<Q7XRegisterDlg>(dialog, [&](Q7XRegisterDlg* shown) {
        EXPECT_FALSE(shown->getEmailMismatchHint()->IsShown());
        // Eight characters including a digit meet both rules, which leaves the address as the sole
        // fault.
        ASSERT_TRUE(type(shown->getPasswordField(), "abcdefg1", "abcdefg1"));
        ASSERT_TRUE(type(shown->getVerifyPasswordField(), "abcdefg1", "abcdefg1"));
        // The button is enabled although "ada@example" is no complete address: its form is checked
        // on submitting.
        EXPECT_TRUE(waitFor([&] { return shown->getSubmitButton()->IsEnabled(); }));
        // The watcher has to be in place before Return is sent, since the notice opens as a result
        // of it.
        const WhenShown<MessageDlg> closeNotice([&](MessageDlg* message) {
            notice = dialogtest::findShown<MessageDlg>() != nullptr ? "shown" : "";
            message->close(wxID_OK);
        });
        wxUIActionSimulator().Char(WXK_RETURN);
        EXPECT_TRUE(waitFor([&] { return closeNotice.sawDialog(); }));
        EXPECT_TRUE(waitFor([&] { return shown->getPasswordField()->isEmpty(); }));
        EXPECT_TRUE(shown->getVerifyPasswordField()->isEmpty());
        // The address stays so that it can be corrected, while both passwords have to be typed
        // again. With them empty the button is disabled once more.
        EXPECT_EQ(shown->getEmailField()->GetValue(), "ada@example");
        EXPECT_TRUE(shown->IsShown());
        EXPECT_FALSE(shown->getSubmitButton()->IsEnabled());
        dialogtest::pressKey(shown->getEmailField(), WXK_ESCAPE);
    });
    EXPECT_EQ(notice, "shown");
    EXPECT_EQ(result, 5101);
    // The refused attempt leaves no credentials behind.
    EXPECT_FALSE(dialog->getCredentials().isOk());
    EXPECT_TRUE(dialog->getEmailField()->isEmpty());
    EXPECT_TRUE(dialog->getVerifyEmailField()->isEmpty());
    dialog->Destroy();
}

TEST_F(Q7XPasswordFormDlgTest, LogoutEmptiesTheOpenRegistration)
{
    Q7XRegisterDlg* dialog = Q7XRegisterDlg::create(mainWindow, &client);
    const int result = openWith<Q7XRegisterDlg>(dialog, [&](Q7XRegisterDlg* shown) {
        ASSERT_TRUE(type(shown->getEmailField(), "ada@example.org", "ada@example.org"));
        ASSERT_TRUE(type(shown->getPasswordField(), "secret", "secret"));
        // This client was handed to create(), so the dialog listens to it. The fields are checked
        // without waiting, because they are emptied during the call.
        client.notifyQ7XEvent(Q7XEvent::LOGGED_OUT);
        EXPECT_TRUE(shown->getEmailField()->isEmpty());
        EXPECT_TRUE(shown->getPasswordField()->isEmpty());
        // A logout clears the entries but does not close the dialog; the click on the close button
        // does that.
        EXPECT_TRUE(shown->IsShown());
        click(shown->getCloseButton());
    });
    EXPECT_EQ(result, 5101);
    dialog->Destroy();
}

TEST_F(Q7XPasswordFormDlgTest, PasswordLossStartsAtTheNewPasswordWithTheStoredChoice)
{
    Q7XPasswordLossDlg* dialog = Q7XPasswordLossDlg::create(mainWindow);
    // Registration hides this box by default. Here it is shown and ticked beforehand, and the
    // choice has to survive until after the close.
    dialog->showStoreCredentialsCheckBox(true);
    dialog->setHasToStoreCredentials(true);
    // With the address known, the dialog starts in the password field.
    dialog->setEmail("ada@example.org");
    const int result = openWith<Q7XPasswordLossDlg>(dialog, [](Q7XPasswordLossDlg* shown) {
        EXPECT_TRUE(waitFor(
            [&] { return wxWindow::FindFocus() == shown->getPasswordField()->getTextCtrl(); }));
        EXPECT_TRUE(shown->getStoreCredentialsCheckBox()->IsShown());
        EXPECT_TRUE(shown->hasToStoreCredentials());
        // This dialog has no second address field and returns null for it, so code that handles
        // both dialogs has to test for that.
        EXPECT_EQ(shown->getVerifyEmailField(), nullptr);
        // Typed without a click, so the text arrives only if the password field really has the
        // focus. "abc" has three characters and no digit and misses both rules.
        wxUIActionSimulator().Text("abc");
        PasswordPolicyPanel* panel = shown->getPolicyPanel();
        EXPECT_TRUE(waitFor([&] {
            return shows(panel, panel->getMissingLabel(),
                         CROSS + " At least 8 characters\n" + CROSS + " A digit");
        }));
        ASSERT_TRUE(type(shown->getVerifyPasswordField(), "abd", "abd"));
        EXPECT_TRUE(shown->getPasswordMismatchHint()->IsShown());
        accounttest::screenshot(shown, "password_loss_dialog.png");
        // Replaces "abc" instead of appending to it; "abcdefg9" has eight characters and a digit.
        ASSERT_TRUE(retype(shown->getPasswordField(), "abcdefg9"));
        ASSERT_TRUE(retype(shown->getVerifyPasswordField(), "abcdefg9"));
        EXPECT_TRUE(waitFor([&] { return shown->getSubmitButton()->IsEnabled(); }));
        wxUIActionSimulator().Char(WXK_RETURN);
        // Return is handled through the event queue. Without this wait openWith() could still find
        // the dialog open and cancel it, and the result would not be 5100.
        EXPECT_TRUE(waitFor([&] { return !shown->isOpen(); }));
    });
    EXPECT_EQ(result, 5100);
    EXPECT_EQ(dialog->getCredentials().getUser(), "ada@example.org");
    EXPECT_EQ(dialog->getCredentials().getPassword(), SecretValue("abcdefg9"));
    EXPECT_TRUE(dialog->hasToStoreCredentials());
    dialog->Destroy();
}

class Q7XPasswordFormWithoutServiceTest : public Q7XPasswordFormDlgTest {
protected:
    // Constructed after the scope of the base class, so having no service is what counts during
    // the test, and destroyed before it.
    accounttest::PolicyServiceScope noPolicy{nullptr};
};

TEST_F(Q7XPasswordFormWithoutServiceTest, UnansweredPolicyHoldsNothingBack)
{
    Q7XPasswordLossDlg* dialog = Q7XPasswordLossDlg::create(mainWindow);
    int result = -1;
    // openWith() cannot be used here: it waits for the policy panel, which stays hidden without an
    // answer.
    const WhenShown<Q7XPasswordLossDlg> when([&](Q7XPasswordLossDlg* shown) {
        ASSERT_TRUE(type(shown->getEmailField(), "ada@example.org", "ada@example.org"));
        // One letter would break both rules of the test service, but nobody judges it here.
        ASSERT_TRUE(type(shown->getPasswordField(), "x", "x"));
        ASSERT_TRUE(type(shown->getVerifyPasswordField(), "x", "x"));
        testsupport::waitForInputHandled();
        EXPECT_FALSE(shown->getPolicyPanel()->IsShown());
        // Filled and matching fields are enough for the button as long as no policy result says
        // otherwise.
        EXPECT_TRUE(shown->getSubmitButton()->IsEnabled());
        click(shown->getSubmitButton());
        // Same precaution as in openWith(): a dialog left open would keep open() from returning.
        if (shown->isOpen()) {
            shown->cancel();
        }
    });
    accounttest::inMainLoop([&] { result = dialog->open(); });
    EXPECT_EQ(result, 5100);
    EXPECT_EQ(dialog->getCredentials().getUser(), "ada@example.org");
    dialog->Destroy();
}

}  // namespace
