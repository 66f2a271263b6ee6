/*
 * Drives the real terms dialog with simulated clicks and keys and checks its texts, links and
 * close code. Most tests pass an action to run(), which creates the dialog, arms a watcher and
 * opens it; the watcher runs the action while open() is still waiting. The action therefore has to
 * end the dialog, or open() does not return. The fixture swaps the browser launcher for a
 * recorder, so a clicked link ends up in a list, and a flag decides whether the launch counts as
 * successful.
 */
#include "gui/account/Q7XAcceptAgbDlg.h"

#include "AccountDialogTestSupport.h"
#include "gui/account/Q7XServiceHtmlView.h"
#include "gui/account/ServiceBrowser.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/painted/wxPGFComponent.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <vector>

namespace {

using dialogtest::click;
using dialogtest::DialogTest;
using dialogtest::pressKey;
using dialogtest::WhenShown;

const std::string TERMS = "<h3>Contract</h3><p>§ 1 The service transcribes what you upload. "
                          "Stra\xC3\x9F"
                          "e and M\xC3\xBCnchen stay as they are.</p><p>§ 2 Prices are those of "
                          "the price list.</p><ul><li>Point one</li><li>Point two</li></ul>";

class Q7XAcceptAgbDlgTest : public DialogTest {
protected:
    Q7XAcceptAgbDlgTest()
        : mainWindow(new wxFrame(nullptr, wxID_ANY, "Main", wxPoint(0, 0), wxSize(900, 900)))
    {
        mainWindow->Show();
        // The lambda captures this, so the previous launcher is kept and put back in the
        // destructor; otherwise a later link click would call into a destroyed fixture. The
        // address is recorded before the result is returned, so failed launches are listed too.
        previousLauncher = ServiceBrowser::setLauncher([this](const wxString& url) {
            launched.push_back(url);
            return browserWorks;
        });
    }
    ~Q7XAcceptAgbDlgTest() override
    {
        ServiceBrowser::setLauncher(previousLauncher);
        mainWindow->Destroy();
    }

    /// Opens a dialog, runs `action` on it once shown and returns the close action.
    int run(bool updateMode, const std::function<void(Q7XAcceptAgbDlg*)>& action)
    {
        Q7XAcceptAgbDlg* dialog = Q7XAcceptAgbDlg::create(mainWindow, TERMS, updateMode);
        // The watcher has to exist before open(), because open() blocks until the dialog is closed
        // and nothing after it could act on the dialog.
        WhenShown<Q7XAcceptAgbDlg> when(action);
        const int code = dialog->open(wxDefaultPosition);
        // Without this check a dialog that closed without ever being seen would skip every
        // expectation inside the action and could still pass.
        EXPECT_TRUE(when.sawDialog());
        dialog->Destroy();
        testsupport::waitForInputHandled();
        return code;
    }

    wxFrame* mainWindow;
    std::vector<wxString> launched;
    // Read by the launcher at each click, so a test can set it to false at any time before the
    // link is used.
    bool browserWorks = true;
    ServiceBrowser::Launcher previousLauncher;
};

TEST_F(Q7XAcceptAgbDlgTest, FirstTimeAsksOnceAndAcceptsOnlyWhenTicked)
{
    const int code = run(false, [&](Q7XAcceptAgbDlg* dialog) {
        EXPECT_FALSE(dialog->isUpdateMode());
        EXPECT_EQ(dialog->getMessageLabel()->getLabelText(),
                  languagePrefs->GetPref("Q7X_ACCEPT_AGB_FIRST_TIME"));
        EXPECT_EQ(dialog->getChangesLink(), nullptr);
        EXPECT_FALSE(dialog->getAcceptButton()->IsEnabled());
        EXPECT_EQ(wxWindow::FindFocus(), dialog->getAcceptCheckBox());
        accounttest::saveScreenshot(dialog, "terms-dialog-first-time");

        // Pressing the disabled button does nothing.
        click(dialog->getAcceptButton());
        EXPECT_TRUE(dialog->IsShown());
        click(dialog->getAcceptCheckBox());
        EXPECT_TRUE(dialog->getAcceptCheckBox()->isSelected());
        EXPECT_TRUE(dialog->getAcceptButton()->IsEnabled());
        // The second click unticks the box, which must disable the button again; the third click
        // ticks it so that the accept button can close the dialog.
        click(dialog->getAcceptCheckBox());
        EXPECT_FALSE(dialog->getAcceptButton()->IsEnabled());
        click(dialog->getAcceptCheckBox());
        click(dialog->getAcceptButton());
    });
    EXPECT_EQ(code, Q7XAcceptAgbDlg::ACCEPTED);
}

TEST_F(Q7XAcceptAgbDlgTest, UpdateModeTellsOfChangesAndLinksToThem)
{
    const int code = run(true, [&](Q7XAcceptAgbDlg* dialog) {
        EXPECT_EQ(dialog->getMessageLabel()->getLabelText(),
                  languagePrefs->GetPref("Q7X_ACCEPT_AGB_UPDATE"));
        ASSERT_NE(dialog->getChangesLink(), nullptr);
        EXPECT_GT(dialog->getChangesLink()->GetPosition().y,
                  dialog->getMessageLabel()->GetPosition().y);
        EXPECT_LT(dialog->getChangesLink()->GetPosition().y,
                  dialog->getTermsView()->GetPosition().y);
        // The box's text and the privacy link read as one sentence on one row.
        const wxRect box = dialog->getAcceptCheckBox()->GetRect();
        const wxRect privacy = dialog->getPrivacyLink()->GetRect();
        // GetRight() is the last column inside the box. For a box at x 10 and 100 wide it is 109,
        // so the link may start anywhere from 109 to 120.
        EXPECT_GE(privacy.x, box.GetRight());
        EXPECT_LT(privacy.x - box.GetRight(), 12);
        // The two rectangles overlap vertically, which holds for one shared row even if their
        // heights or top edges differ.
        EXPECT_TRUE(privacy.y < box.GetBottom() && box.y < privacy.GetBottom());
        accounttest::saveScreenshot(dialog, "terms-dialog-update");

        click(dialog->getChangesLink());
        click(dialog->getPrivacyLink());
        ASSERT_EQ(launched.size(), 2u);
        EXPECT_EQ(launched[0], languagePrefs->GetPref("Q7X_AGB_CHANGES_URI"));
        EXPECT_EQ(launched[1], languagePrefs->GetPref("Q7X_PRIVACY_POLICY_URI"));
        EXPECT_TRUE(dialog->IsShown()) << "a link never closes the dialog";
        click(dialog->getCloseButton());
    });
    EXPECT_EQ(code, Q7XAcceptAgbDlg::CANCELLED);
}

TEST_F(Q7XAcceptAgbDlgTest, EscapeCancelsEvenWhenTicked)
{
    const int code = run(false, [&](Q7XAcceptAgbDlg* dialog) {
        click(dialog->getAcceptCheckBox());
        // The box is ticked and the key goes to a plain label, so the result depends on the
        // dialog's own handling of Escape and not on a focused button.
        pressKey(dialog->getMessageLabel(), WXK_ESCAPE);
    });
    EXPECT_EQ(code, Q7XAcceptAgbDlg::CANCELLED);
}

TEST_F(Q7XAcceptAgbDlgTest, AMissingBrowserIsToldAndTheDialogStaysAsItWas)
{
    browserWorks = false;
    bool missingShown = false;
    const int code = run(false, [&](Q7XAcceptAgbDlg* dialog) {
        click(dialog->getAcceptCheckBox());
        // This watcher is nested inside the action of the outer one and must be armed before the
        // click that brings up the notice.
        WhenShown<MessageDlg> message([&](MessageDlg* notice) {
            missingShown =
                !notice->getLabels().empty() &&
                notice->getLabels()[0]->getLabelText() == languagePrefs->GetPref("BROWSER_MISSING");
            notice->close(wxID_OK);
        });
        click(dialog->getPrivacyLink());
        dialogtest::waitFor([&] { return message.sawDialog(); }, 3000);
        testsupport::waitForInputHandled();
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_TRUE(dialog->getAcceptCheckBox()->isSelected());
        EXPECT_TRUE(dialog->getAcceptButton()->IsEnabled());
        click(dialog->getCloseButton());
    });
    EXPECT_TRUE(missingShown);
    // The failed launch was tried once and not repeated.
    EXPECT_EQ(launched.size(), 1u);
    EXPECT_EQ(code, Q7XAcceptAgbDlg::CANCELLED);
}

TEST_F(Q7XAcceptAgbDlgTest, EmptyTermsStillWork)
{
    // This test opens the dialog without run() because it passes empty terms instead of TERMS;
    // cancel() ends it without any simulated input.
    Q7XAcceptAgbDlg* dialog = Q7XAcceptAgbDlg::create(mainWindow, std::string(), false);
    WhenShown<Q7XAcceptAgbDlg> when([](Q7XAcceptAgbDlg* shown) { shown->cancel(); });
    EXPECT_EQ(dialog->open(wxDefaultPosition), Q7XAcceptAgbDlg::CANCELLED);
    dialog->Destroy();
}

}  // namespace
