/*
 * Opens the security-code dialog and checks the action that each way of closing returns, the code
 * that is kept, and the behaviour on an empty code, a length limit and a logout. The fixture
 * creates one dialog and a test may open it several times, which shows what open() resets. As
 * open() returns the closing action, the steps taken on the visible dialog are handed to
 * openAndDo() as a function. The kept code is read after that call has returned.
 */
#include "gui/account/Q7XVerificationDlg.h"

#include "AccountTestSupport.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/painted/wxPGFComponent.h"
#include "services/transcription/Q7XClient.h"
#include "settings/PreferenceManager.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <functional>

namespace {

using accounttest::press;
using accounttest::screenshot;
using accounttest::typeInto;
using dialogtest::click;
using dialogtest::DialogTest;
using dialogtest::WhenShown;

class Q7XVerificationDlgTest : public DialogTest {
protected:
    Q7XVerificationDlgTest()
        : parent(new wxFrame(nullptr, wxID_ANY, "Main", wxPoint(40, 40), wxSize(900, 700)))
    {
        parent->Show();
        dialog = Q7XVerificationDlg::create(parent);
    }
    ~Q7XVerificationDlgTest() override
    {
        dialog->Destroy();
        parent->Destroy();
    }

    /// Opens the dialog and runs `act` on it once it is on screen; the close action.
    int openAndDo(const std::function<void(Q7XVerificationDlg*)>& act, unsigned int length = 6,
                  const wxString& line = "anna@example.org", const wxString& title = "Account")
    {
        // Must be armed before open(), which gives back the closing action: `act` runs while
        // open() is still going on and has to close the dialog itself.
        WhenShown<Q7XVerificationDlg> when(act);
        const int action = dialog->open(line, length, title);
        // Without this check a dialog that never appeared would go unnoticed, as the expectations
        // inside `act` would simply not run.
        EXPECT_TRUE(when.sawDialog());
        return action;
    }

    wxTextCtrl* field() const { return dialog->getCodeField()->getTextCtrl(); }

    wxFrame* parent;
    Q7XVerificationDlg* dialog;
};

TEST_F(Q7XVerificationDlgTest, TypedCodeConfirmsWithEnterAsTyped)
{
    const int action = openAndDo([this](Q7XVerificationDlg* shown) {
        EXPECT_EQ(shown->getHeadline()->getLabelText(), "Account");
        EXPECT_EQ(shown->getLineLabel()->getLabelText(), "anna@example.org");
        EXPECT_TRUE(shown->HasFlag(wxSTAY_ON_TOP));
        // The inner blank is part of the code: nothing is trimmed or joined, so the same four
        // characters are expected back below.
        typeInto(field(), "12 3");
        screenshot(shown, "verification_dialog.png");
        press(field(), WXK_RETURN);
    });
    EXPECT_EQ(action, wxID_OK);
    EXPECT_EQ(dialog->getSecurityCode(), "12 3");
}

TEST_F(Q7XVerificationDlgTest, ClosingWaysGiveTheirActionsAndKeepTheTypedCode)
{
    struct Case {
        const char* name;
        std::function<void(Q7XVerificationDlg*)> close;
        int expected;
    };
    // The typed code survives every way of closing, cancelling included. Blanks count as a code
    // and give wxID_OK, unlike an empty field, which brings up a notice.
    const Case cases[] = {
        {"confirm button", [](Q7XVerificationDlg* d) { click(d->getConfirmButton()); }, wxID_OK},
        {"blanks only", [](Q7XVerificationDlg* d) { click(d->getConfirmButton()); }, wxID_OK},
        {"resend link", [](Q7XVerificationDlg* d) { click(d->getResendLink()); },
         Q7XVerificationDlg::RESEND},
        {"close button", [](Q7XVerificationDlg* d) { click(d->getCloseButton()); }, wxID_CANCEL},
        {"Escape", [](Q7XVerificationDlg* d) { press(d->getCodeField(), WXK_ESCAPE); },
         wxID_CANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's name picks its code, so renaming "blanks only" here or in the table alone
        // would turn it into a second "confirm button" case.
        const wxString code = wxString(c.name) == "blanks only" ? "   " : "4711";
        const int action = openAndDo([&](Q7XVerificationDlg* shown) {
            // From the second round on this tests open(): the dialog still held the code of the
            // round before, such as "4711".
            EXPECT_TRUE(field()->IsEmpty()) << "each open starts empty";
            typeInto(field(), code);
            c.close(shown);
        });
        EXPECT_EQ(action, c.expected);
        EXPECT_EQ(dialog->getSecurityCode(), code);
    }
}

TEST_F(Q7XVerificationDlgTest, EmptyCodeShowsOneNoticeAndStaysOpen)
{
    wxString notice;
    int notices = 0;
    const int action = openAndDo([&](Q7XVerificationDlg* shown) {
        {
            // Nested in the function that runs on the dialog, since the notice opens on top of it.
            // The block ends this watcher before the dialog is cancelled.
            WhenShown<MessageDlg> message([&](MessageDlg* shownMessage) {
                ++notices;
                EXPECT_FALSE(shown->IsShown()) << "hidden behind its notice";
                if (!shownMessage->getLabels().empty()) {
                    notice = shownMessage->getLabels()[0]->getLabelText();
                }
                shownMessage->close(wxID_OK);
            });
            press(field(), WXK_RETURN);
            // Both conditions are needed: the dialog is hidden while its notice is up, so a look
            // right after the notice was counted could still find it hidden.
            dialogtest::waitFor([&] { return notices == 1 && shown->IsShown(); }, 3000);
        }
        EXPECT_TRUE(shown->IsShown());
        // Being open is more than being visible: the dialog was hidden for the notice, yet its
        // open() call hasn't returned. The cancel() below ends that call and gives the wxID_CANCEL
        // expected at the end.
        EXPECT_TRUE(shown->isOpen());
        shown->cancel();
    });
    EXPECT_EQ(action, wxID_CANCEL);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(notice, languagePrefs->GetPref("Q7X_REQUEST_CODE_VALIDATION_FAILED"));
}

TEST_F(Q7XVerificationDlgTest, TypingStopsAtTheCodeLengthAndZeroLeavesItOpen)
{
    openAndDo(
        [this](Q7XVerificationDlg* shown) {
            // Six characters against a length of 4: "5" and "6" are dropped while typing, which
            // leaves "1234".
            typeInto(field(), "123456");
            shown->cancel();
        },
        4);
    EXPECT_EQ(dialog->getSecurityCode(), "1234");

    // The next open clears the code and takes the new title, line and length.
    openAndDo(
        [this](Q7XVerificationDlg* shown) {
            EXPECT_EQ(shown->getHeadline()->getLabelText(), "Reset");
            EXPECT_EQ(shown->getLineLabel()->getLabelText(), "bert@example.org");
            EXPECT_TRUE(field()->IsEmpty());
            // Length 0 means no limit. Nine characters pass, more than the default of 6 and the 4
            // of the opening before, so no older limit is left over.
            typeInto(field(), "123456789");
            shown->cancel();
        },
        0, "bert@example.org", "Reset");
    EXPECT_EQ(dialog->getSecurityCode(), "123456789");
}

TEST_F(Q7XVerificationDlgTest, LogoutEmptiesTheDialogAndLeavesItOpen)
{
    openAndDo([this](Q7XVerificationDlg* shown) {
        typeInto(field(), "999");
        // The event is raised directly on the shared client, so the dialog's reaction is tested
        // without any login. The wait after it lets queued handling finish before the checks.
        Q7XClient::getInstance()->notifyQ7XEvent(Q7XEvent::LOGGED_OUT);
        testsupport::waitForInputHandled();
        EXPECT_TRUE(shown->IsShown());
        // The title "Account" given to open() is replaced by a general headline, while code and
        // line are emptied.
        EXPECT_EQ(shown->getHeadline()->getLabelText(),
                  languagePrefs->GetPref("Q7X_SPEECH_RECOGNITION"));
        EXPECT_TRUE(field()->IsEmpty());
        EXPECT_TRUE(shown->getLineLabel()->getLabelText().empty());
        // The logout doesn't close the dialog, so the test has to.
        shown->cancel();
    });
}

}  // namespace
