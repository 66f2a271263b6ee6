/*
 * Tests the page that cancels the account, shown in a frame and backed by the fixture's client and
 * service. Where a code is asked for, the answers are queued before the click, because the code
 * dialog opens during the submission. The tests then wait for a logout or a banner and compare it
 * with the confirmation requests the service received.
 */
#include "gui/accountprefs/CancellationPreferencePanel.h"
#include "AccountPagesTestSupport.h"
#include "gui/controls/FeedbackBanner.h"
#include "gui/controls/Q7ExtendedLabel.h"

namespace {

using accountpagestest::AccountPagesTest;
using accountpagestest::click;
using accountpagestest::CodeAnswers;
using accountpagestest::waitFor;

class CancellationPreferencePanelTest : public AccountPagesTest {
protected:
    CancellationPreferencePanel* makePage()
    {
        return showInFrame([this](wxWindow* frame) {
            return CancellationPreferencePanel::create(frame, client.get());
        });
    }
    // Gives an empty text for a hidden banner, so `empty()` serves both to wait for feedback and
    // to check that there is none.
    static wxString banner(CancellationPreferencePanel* page)
    {
        FeedbackBanner* banner = page->getFeedbackBanner();
        return banner->IsShown() ? banner->getLabel()->getLabelText() : wxString();
    }
    std::size_t confirmations() const { return sent("POST", "myuser/cancellation/code"); }
};

TEST_F(CancellationPreferencePanelTest, RightCodeAfterAWrongOneCancelsAndLogsOut)
{
    login();
    CancellationPreferencePanel* page = makePage();
    ASSERT_TRUE(page->getSubmitButton()->IsEnabled());
    saveScreenshot(page, "accountprefs_cancellation.png");
    // One answer for each opening of the dialog: the wrong code costs one message and one POST,
    // the right code a second POST. Hence 2 openings, 1 message and 2 confirmations below.
    CodeAnswers answers({"999999", Q7XService::RIGHT_CODE});
    click(page->getSubmitButton());
    ASSERT_TRUE(waitFor([this] { return !client->isLoggedIn(); }, 15000));
    testsupport::waitForInputHandled();
    EXPECT_EQ(answers.openings, 2);
    EXPECT_EQ(answers.messages, 1);
    EXPECT_EQ(answers.line, wxString::FromUTF8(service.user()));
    EXPECT_EQ(confirmations(), 2U);
    EXPECT_TRUE(banner(page).empty());
    EXPECT_FALSE(page->getSubmitButton()->IsEnabled());
}

TEST_F(CancellationPreferencePanelTest, ConfirmationNeverSentIsNoCancellation)
{
    login();
    CancellationPreferencePanel* page = makePage();
    CodeAnswers answers({Q7XService::RIGHT_CODE});
    // The session ends while the code dialog is open: nothing is sent and nothing is stored.
    answers.beforeAnswer = [this] { client->setLoggedIn(false); };
    click(page->getSubmitButton());
    ASSERT_TRUE(waitFor([page] { return !banner(page).empty(); }, 15000));
    EXPECT_EQ(banner(page), PreferencePanel::text("PREF_CANCELLATION_FAILED"));
    EXPECT_EQ(confirmations(), 0U);
    saveScreenshot(page, "accountprefs_cancellation_failed.png");
}

TEST_F(CancellationPreferencePanelTest, CancellingTheCodeDialogKeepsTheAccount)
{
    login();
    CancellationPreferencePanel* page = makePage();
    CodeAnswers answers({""});
    click(page->getSubmitButton());
    ASSERT_TRUE(waitFor([page] { return !banner(page).empty(); }, 15000));
    EXPECT_EQ(banner(page), PreferencePanel::text("PREF_CANCELLATION_CONFIRMATION_CANCELLED"));
    EXPECT_TRUE(client->isLoggedIn());
    EXPECT_EQ(confirmations(), 0U);
    // A new selection of the page hides the banner.
    page->reloadData();
    EXPECT_TRUE(banner(page).empty());
}

TEST_F(CancellationPreferencePanelTest, LoggedOutTheButtonIsOff)
{
    CancellationPreferencePanel* page = makePage();
    EXPECT_FALSE(page->getSubmitButton()->IsEnabled());
    // Called directly, since a disabled button takes no click: the submission has to refuse on its
    // own as well.
    EXPECT_FALSE(page->submit());
    login();
    // Logging in does not enable the button of a page already open; the page takes up the login
    // with `reloadData()`.
    EXPECT_FALSE(page->getSubmitButton()->IsEnabled());
    page->reloadData();
    EXPECT_TRUE(page->getSubmitButton()->IsEnabled());
}

TEST_F(CancellationPreferencePanelTest, AStalledServiceLeavesTheWindowFree)
{
    login();
    CancellationPreferencePanel* page = makePage();
    page->reloadData();
    service.addFault("POST", Q7XAccountService::path("myuser/cancellation"),
                     ScriptedFault::stall());
    AccountPagesTest::expectFreeWhileStalled(
        page, [page] { click(page->getSubmitButton()); },
        [this, page] {
            // Describes the stalled state: the submission is still running, the button is off
            // against a second click, and exactly one POST has reached the service.
            return page->isSubmitting() && !page->getSubmitButton()->IsEnabled() &&
                   sent("POST", "myuser/cancellation") == 1U;
        });
    EXPECT_TRUE(client->isLoggedIn());
}

}  // namespace
