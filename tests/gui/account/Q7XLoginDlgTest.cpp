/*
 * Exercises the login dialog with real focus, keys and clicks, and checks which action code,
 * credentials and field contents remain after the different ways of closing it. One dialog serves
 * a whole test: openAndDo() opens it, runs the steps while it is shown and returns the action.
 * Several tests open it repeatedly, because the address outlives a close while the password field
 * is emptied. Refused entries appear as a separate message dialog, which noticesOf() counts and
 * closes from within those steps.
 */
#include "gui/account/Q7XLoginDlg.h"

#include "AccountTestSupport.h"
#include "gui/TextContrast.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/draw/WindowCapture.h"
#include "gui/painted/wxPGFComponent.h"
#include "services/transcription/Q7XClient.h"
#include "settings/PreferenceManager.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <functional>

namespace {

using accounttest::enterIn;
using accounttest::press;
using accounttest::screenshot;
using accounttest::typeInto;
using dialogtest::click;
using dialogtest::DialogTest;
using dialogtest::WhenShown;

class Q7XLoginDlgTest : public DialogTest {
protected:
    Q7XLoginDlgTest()
        : parent(new wxFrame(nullptr, wxID_ANY, "Main", wxPoint(40, 40), wxSize(900, 700)))
    {
        parent->Show();
        dialog = Q7XLoginDlg::create(parent);
    }
    ~Q7XLoginDlgTest() override
    {
        // The dialog is a child of the frame, which would delete it along with itself, so it is
        // destroyed first.
        dialog->Destroy();
        parent->Destroy();
    }

    int openAndDo(const std::function<void(Q7XLoginDlg*)>& act)
    {
        // open() does not return until the dialog is closed, so the watcher has to be set up
        // before it and `act` has to end by closing the dialog. Without the check of sawDialog(),
        // a dialog that failed to appear would skip the steps and their expectations unnoticed.
        WhenShown<Q7XLoginDlg> when(act);
        const int action = dialog->open(wxDefaultPosition);
        EXPECT_TRUE(when.sawDialog());
        return action;
    }

    // The inner text control has the keyboard focus, not the Q7TextCtrl around it, so it is the
    // one to compare with FindFocus().
    wxTextCtrl* email() const { return dialog->getEmailField()->getTextCtrl(); }
    wxTextCtrl* password() const { return dialog->getPasswordField()->getTextCtrl(); }

    /// Counts the validation notices a step shows, closing each.
    int noticesOf(const std::function<void()>& step)
    {
        // Stays 0 if the step is accepted without a notice.
        int notices = 0;
        WhenShown<MessageDlg> message([&](MessageDlg* shown) {
            ++notices;
            EXPECT_FALSE(dialog->IsShown()) << "hidden behind its notice";
            ASSERT_FALSE(shown->getLabels().empty());
            EXPECT_EQ(shown->getLabels()[0]->getLabelText(),
                      languagePrefs->GetPref("Q7X_LOGIN_VALIDATION_FAILED"));
            shown->close(wxID_OK);
        });
        step();
        // Both conditions are needed: the dialog is still shown before the notice appears, and the
        // count is already reached while the dialog is hidden behind it.
        dialogtest::waitFor([&] { return notices > 0 && dialog->IsShown(); }, 3000);
        // Gives a second, unwanted notice the chance to appear and be counted.
        testsupport::waitForInputHandled();
        return notices;
    }

    wxFrame* parent;
    Q7XLoginDlg* dialog;
};

TEST_F(Q7XLoginDlgTest, EnterInThePasswordFieldLogsInWithTheAddressAsTyped)
{
    // The box is hidden by default and could not be clicked below.
    dialog->showStoreCredentialsCheckBox(true);
    const wxString typedPassword = "pass word-1";
    const int action = openAndDo([&](Q7XLoginDlg* shown) {
        EXPECT_EQ(wxWindow::FindFocus(), email()) << "an empty dialog starts in the e-mail field";
        EXPECT_TRUE(shown->HasFlag(wxSTAY_ON_TOP));
        typeInto(email(), "Anna.B@Example.org");
        typeInto(password(), typedPassword);
        click(shown->getStoreCredentialsBox());
        EXPECT_TRUE(shown->hasToStoreCredentials());
        screenshot(shown, "login_dialog.png");
        // Enter in the e-mail field does nothing of its own.
        enterIn(email());
        EXPECT_TRUE(shown->IsShown());
        // Enter here acts like the login button: it closes the dialog with wxID_OK.
        enterIn(password());
    });
    EXPECT_EQ(action, wxID_OK);
    // The credentials were taken over before the close emptied the password field. The mixed case
    // of the address has to come back unchanged.
    const Credentials credentials = dialog->getCredentials();
    EXPECT_EQ(credentials.getUser(), "Anna.B@Example.org");
    EXPECT_EQ(credentials.getPassword().GetAsString(), typedPassword);
    EXPECT_TRUE(dialog->hasToStoreCredentials());
    EXPECT_TRUE(password()->IsEmpty()) << "no password stays in the field after a close";
    EXPECT_EQ(dialog->getEmail(), "Anna.B@Example.org");
}

TEST_F(Q7XLoginDlgTest, InvalidEntriesShowOneNoticeAndKeepTheDialogOpen)
{
    struct Case {
        const char* name;
        const char* email;
        const char* password;
    };
    const Case cases[] = {
        {"both empty", "", ""},
        {"trailing blank", "anna@example.org ", "secret"},
        {"leading blank", " anna@example.org", "secret"},
        {"no password", "anna@example.org", ""},
        {"no domain", "anna@example", "secret"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int action = openAndDo([&](Q7XLoginDlg* shown) {
            // The address of the previous case is still in the field, since closing keeps it. The
            // password field needs no such step.
            shown->getEmailField()->changeValue(wxString());
            if (*c.email != '\0') {
                typeInto(email(), c.email);
            }
            if (*c.password != '\0') {
                typeInto(password(), c.password);
            }
            // "both empty" fails on the address and on the password and must still give one
            // notice, not two.
            EXPECT_EQ(noticesOf([&] { click(shown->getLoginButton()); }), 1);
            EXPECT_TRUE(shown->isOpen());
            EXPECT_EQ(shown->getEmailField()->GetValue(), c.email) << "the fields keep their text";
            EXPECT_EQ(shown->getPasswordField()->GetValue(), c.password);
            click(shown->getCloseButton());
        });
        EXPECT_EQ(action, wxID_CANCEL);
        EXPECT_TRUE(dialog->getCredentials().isEmpty());
        // Even a refused address is kept as typed, including its blanks.
        EXPECT_EQ(dialog->getEmail(), c.email);
    }
}

TEST_F(Q7XLoginDlgTest, LinksAndEscapeCloseWithTheirActionsAndNoCredentials)
{
    // `close` ends the dialog in the way under test and `expected` is the action that open() then
    // has to return.
    struct Case {
        const char* name;
        std::function<void(Q7XLoginDlg*)> close;
        int expected;
    };
    const Case cases[] = {
        {"password lost", [](Q7XLoginDlg* d) { click(d->getPasswordLostLink()); },
         Q7XLoginDlg::PASSWORD_LOST},
        {"register", [](Q7XLoginDlg* d) { click(d->getRegisterLink()); }, Q7XLoginDlg::REGISTER},
        {"Escape", [](Q7XLoginDlg* d) { press(d->getEmailField(), WXK_ESCAPE); }, wxID_CANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int action = openAndDo([&](Q7XLoginDlg* shown) {
            shown->getEmailField()->changeValue(wxString());
            typeInto(email(), "anna@example");
            typeInto(password(), "secret");
            // The refused login comes first on purpose: the invalid address blocks the login, but
            // the links and Escape must still close the dialog without checking it.
            EXPECT_EQ(noticesOf([&] { enterIn(password()); }), 1);
            c.close(shown);
        });
        EXPECT_EQ(action, c.expected);
        EXPECT_TRUE(dialog->getCredentials().isEmpty());
        EXPECT_EQ(dialog->getEmail(), "anna@example");
        // The password was still in the field after the notice, so it is the close that has to
        // remove it.
        EXPECT_TRUE(password()->IsEmpty());
    }
}

TEST_F(Q7XLoginDlgTest, TheLinksReadOnTheDarkDialog)
{
    const int action = openAndDo([&](Q7XLoginDlg* shown) {
        // A pointer resting on a link could change how the link is drawn and with it the measured
        // contrast.
        WindowCapture::movePointerAway();
        struct Case {
            const char* name;
            wxWindow* link;
            // Selects the pixels that count as text. The register link is measured by its reddish
            // pixels; the other link passes a default filter.
            textcontrast::PixelFilter isText;
        };
        const Case cases[] = {
            {"register", shown->getRegisterLink(), textcontrast::isReddish},
            {"password lost", shown->getPasswordLostLink(), {}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The capture waits until the picture no longer changes, so that a half-painted link
            // is not measured.
            const textcontrast::Measured seen =
                textcontrast::measure(WindowCapture::captureWhenSettled(c.link, 3000), c.isText);
            // A ratio means nothing if no text was found in the picture.
            ASSERT_TRUE(seen.found);
            EXPECT_GE(seen.ratio, Contrast::MINIMUM_RATIO) << seen.describe();
        }
        press(shown->getEmailField(), WXK_ESCAPE);
    });
    EXPECT_EQ(action, wxID_CANCEL);
}

TEST_F(Q7XLoginDlgTest, PresetCredentialsFocusTheLoginButtonOnlyOnce)
{
    // The accented letter shows that a password beyond ASCII passes through the field and back
    // unchanged.
    const wxString secret = wxString::FromUTF8("sécret-1");
    dialog->setCredentials(Credentials("anna@example.org", SecretValue(secret)));
    const int action = openAndDo([&](Q7XLoginDlg* shown) {
        EXPECT_EQ(shown->getEmailField()->GetValue(), "anna@example.org");
        EXPECT_EQ(shown->getPasswordField()->GetValue(), secret);
        // With address and password both preset there is nothing left to type, so a single Return
        // logs in.
        EXPECT_EQ(wxWindow::FindFocus(), shown->getLoginButton());
        press(shown->getLoginButton(), WXK_RETURN);
    });
    EXPECT_EQ(action, wxID_OK);
    EXPECT_EQ(dialog->getCredentials().getUser(), "anna@example.org");
    EXPECT_EQ(dialog->getCredentials().getPassword().GetAsString(), secret);

    // The next open, without new credentials, starts with an empty password in the e-mail field.
    openAndDo([&](Q7XLoginDlg* shown) {
        EXPECT_TRUE(dialog->getCredentials().isEmpty()) << "each open forgets the last login";
        EXPECT_EQ(shown->getEmailField()->GetValue(), "anna@example.org");
        EXPECT_TRUE(password()->IsEmpty());
        // The address is still filled in, yet the focus is not on the button: the preset counted
        // for one open, and the password is missing now.
        EXPECT_EQ(wxWindow::FindFocus(), email());
        shown->cancel();
    });
}

TEST_F(Q7XLoginDlgTest, LogoutEmptiesPasswordAndCredentialsAndLeavesTheDialogOpen)
{
    openAndDo([&](Q7XLoginDlg* shown) {
        typeInto(email(), "anna@example.org");
        typeInto(password(), "secret");
        // The dialog was created without a client of its own, so the event is sent through the
        // shared instance it listens to.
        Q7XClient::getInstance()->notifyQ7XEvent(Q7XEvent::LOGGED_OUT);
        testsupport::waitForInputHandled();
        EXPECT_TRUE(shown->IsShown());
        EXPECT_TRUE(password()->IsEmpty());
        // A logout keeps the address here, unlike in the registration dialog, which empties it
        // too.
        EXPECT_EQ(shown->getEmailField()->GetValue(), "anna@example.org");
        shown->cancel();
    });
    EXPECT_TRUE(dialog->getCredentials().isEmpty());
}

TEST_F(Q7XLoginDlgTest, StoreBoxIsHiddenUnlessAskedForAndKeepsItsState)
{
    EXPECT_FALSE(dialog->getStoreCredentialsBox()->IsShown());
    // The state can be set and read while the box is hidden, so it does not depend on the box
    // being visible.
    dialog->setHasToStoreCredentials(true);
    EXPECT_TRUE(dialog->hasToStoreCredentials());
    dialog->setHasToStoreCredentials(false);
    EXPECT_FALSE(dialog->hasToStoreCredentials());
    dialog->showStoreCredentialsCheckBox(true);
    openAndDo([&](Q7XLoginDlg* shown) {
        // IsShown() reports the box's own flag, while IsShownOnScreen() also needs its parents to
        // be visible, so this can be checked only while the dialog is open.
        EXPECT_TRUE(shown->getStoreCredentialsBox()->IsShownOnScreen());
        click(shown->getStoreCredentialsBox());
        EXPECT_TRUE(shown->hasToStoreCredentials());
        click(shown->getStoreCredentialsBox());
        EXPECT_FALSE(shown->hasToStoreCredentials());
        shown->cancel();
    });
}

}  // namespace
