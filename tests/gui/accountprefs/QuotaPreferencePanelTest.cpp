/*
 * Tests the page that shows the account's quota and redeems voucher codes. The fixture answers
 * quota requests from the test account's current balance, so a redemption shows up in the page's
 * labels. The tests type a code, click the button and wait for the banner, then compare the field,
 * the hint and the number of voucher requests. They cover success, refusal, terms that must be
 * accepted first, logout and a stalled service.
 */
#include "gui/accountprefs/QuotaPreferencePanel.h"
#include "AccountPagesTestSupport.h"
#include "gui/account/Q7XAcceptAgbDlg.h"
#include "gui/controls/FeedbackBanner.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7LabeledTextCtrl.h"
#include "services/account/AccountService.h"

namespace {

using accountpagestest::AccountPagesTest;
using accountpagestest::click;
using accountpagestest::waitFor;

class QuotaPreferencePanelTest : public AccountPagesTest {
protected:
    /// The quota with the display texts the service sends along.
    QuotaPreferencePanelTest()
    {
        // The handler reads the balance anew at each request. The quota fetched after a redemption
        // therefore carries other minutes than the first one, which the comparison of the
        // available label relies on.
        service.setRoute(
            "GET", Q7XAccountService::path("myuser/quota"), [this](const LoggedRequest&) {
                const std::string minutes = std::to_string(account.balance());
                return ScriptedFault::answer(
                    200, TestService::halBody(
                             {{"self", Q7XAccountService::path("myuser/quota")},
                              {"voucher", Q7XAccountService::path("myuser/quota/voucher")}},
                             "\"absoluteBalance\": " + minutes + ", \"balance\": " + minutes +
                                 ", \"pending\": 30, \"balanceTxt\": \"" + minutes +
                                 " min\", \"pendingTxt\": \"30 min\"" +
                                 ", \"absoluteBalanceTxt\": \"" + minutes + " min in all\""));
            });
    }

    // Requests the quota at once, so the labels are filled when the test goes on. Call `login()`
    // first, since the request needs a logged-in client.
    QuotaPreferencePanel* makeFilledPage()
    {
        QuotaPreferencePanel* page = showInFrame(
            [this](wxWindow* frame) { return QuotaPreferencePanel::create(frame, client.get()); });
        EXPECT_TRUE(page->requestAndApplyClientData());
        return page;
    }
    // Trims both ends, so a label that holds only blanks counts as no hint.
    static wxString errorLine(QuotaPreferencePanel* page)
    {
        wxString text = page->getVoucherField()->getErrorLabel()->getLabelText();
        return text.Trim().Trim(false);
    }
    // A hidden banner gives an empty text even if its label still holds an old message, so waiting
    // for a text that is not empty waits for a shown banner.
    static wxString banner(QuotaPreferencePanel* page)
    {
        FeedbackBanner* banner = page->getFeedbackBanner();
        return banner->IsShown() ? banner->getLabel()->getLabelText() : wxString();
    }
    // Counts refused requests too, not just vouchers that were accepted.
    std::size_t redemptions() const { return sent("POST", "myuser/quota/voucher"); }
};

TEST_F(QuotaPreferencePanelTest, RedeemingACodeTopsUpAndEmptiesTheField)
{
    login();
    QuotaPreferencePanel* page = makeFilledPage();
    const wxString before = page->getAvailableLabel()->getLabelText();
    EXPECT_FALSE(before.empty());
    EXPECT_FALSE(page->getRedeemButton()->IsEnabled());
    EXPECT_TRUE(errorLine(page).empty());

    // Typing a character and deleting it shows the hint.
    click(page->getVoucherField()->getInput());
    type("x");
    wxUIActionSimulator().Char(WXK_BACK);
    testsupport::waitForInputHandled();
    // The field is as empty as it was at the start, when there was no hint: the hint depends on
    // the user having typed, not on the empty field alone.
    EXPECT_FALSE(errorLine(page).empty());
    EXPECT_FALSE(page->getRedeemButton()->IsEnabled());

    // The blanks around the code must neither disable the button nor reach the service: the
    // request body is searched for the code directly between its quotes.
    type("  CODE-1 ");
    ASSERT_TRUE(page->getRedeemButton()->IsEnabled());
    saveScreenshot(page, "accountprefs_quota.png");
    click(page->getRedeemButton());
    ASSERT_TRUE(waitFor([page] { return !banner(page).empty(); }));
    EXPECT_EQ(banner(page), PreferencePanel::text("PREF_QUOTA_REDEEM_SUCCESS"));
    ASSERT_EQ(redemptions(), 1U);
    EXPECT_NE(account.bodiesOf("POST", "myuser/quota/voucher")[0].find("\"CODE-1\""),
              std::string::npos);
    // The emptied field shows no hint this time, because the page emptied it and not the user.
    EXPECT_TRUE(page->getVoucherField()->getValue().empty());
    EXPECT_TRUE(errorLine(page).empty());
    EXPECT_FALSE(page->getRedeemButton()->IsEnabled());
    EXPECT_NE(page->getAvailableLabel()->getLabelText(), before);
}

TEST_F(QuotaPreferencePanelTest, RefusedCodeShowsTheFailureAndKeepsTheCode)
{
    login();
    QuotaPreferencePanel* page = makeFilledPage();
    // The service refuses the voucher with an error code, and the banner shows the text kept under
    // that code. Unlike a success, a refusal leaves the typed code in place to be corrected.
    account.account().refuse("POST", "myuser/quota/voucher", 400, "Q7E23");
    click(page->getVoucherField()->getInput());
    type("WRONG");
    click(page->getRedeemButton());
    ASSERT_TRUE(waitFor([page] { return !banner(page).empty(); }));
    EXPECT_EQ(banner(page), PreferencePanel::text("Q7X_Q7E23_MESSAGE"));
    EXPECT_EQ(page->getVoucherField()->getValue(), "WRONG");
    // The focus is back in the inner text control. The Enter key sent further down goes to the
    // focused window and depends on this.
    EXPECT_EQ(wxWindow::FindFocus(), page->getVoucherField()->getInput()->getTextCtrl());
    saveScreenshot(page, "accountprefs_quota_refused.png");

    // Enter in a blank field sends nothing and shows the hint.
    page->getVoucherField()->setValue("   ");
    wxUIActionSimulator().Char(WXK_RETURN);
    testsupport::waitForInputHandled();
    // Still the one refused request from above; the blank field added none.
    EXPECT_EQ(redemptions(), 1U);
    EXPECT_FALSE(errorLine(page).empty());
}

TEST_F(QuotaPreferencePanelTest, TermsRefusalOpensTheTermsAndRedeemsOnceMoreAfterAcceptance)
{
    login();
    QuotaPreferencePanel* page = makeFilledPage();
    // `once()` limits the refusal to the first request. The page sends the voucher again after the
    // terms are accepted, and that request reaches the account: 1 refused and 1 accepted make the
    // 2 redemptions below.
    service.addFault("POST", Q7XAccountService::path("myuser/quota/voucher"),
                     ScriptedFault::answer(403, AccountService::termsRefusalBody()).once());
    bool updateMode = false;
    // Must be in place before the click on the redeem button, because the dialog opens while the
    // redemption is under way and is answered from this callback.
    dialogtest::WhenShown<Q7XAcceptAgbDlg> accept([&updateMode](Q7XAcceptAgbDlg* dialog) {
        updateMode = dialog->isUpdateMode();
        click(dialog->getAcceptCheckBox());
        click(dialog->getAcceptButton());
    });
    click(page->getVoucherField()->getInput());
    type("CODE-2");
    click(page->getRedeemButton());
    ASSERT_TRUE(waitFor([page] { return !banner(page).empty(); }, 10000));
    EXPECT_TRUE(accept.sawDialog());
    EXPECT_TRUE(updateMode);
    EXPECT_EQ(sent("PUT", "myuser/agb"), 1U);
    EXPECT_EQ(redemptions(), 2U);
    EXPECT_EQ(banner(page), PreferencePanel::text("PREF_QUOTA_REDEEM_SUCCESS"));
}

TEST_F(QuotaPreferencePanelTest, LogoutEmptiesValuesFieldAndBanner)
{
    login();
    QuotaPreferencePanel* page = makeFilledPage();
    page->getVoucherField()->setValue("CODE");
    // Shown by hand, so that the logout has a visible banner to hide.
    page->getFeedbackBanner()->showFeedback("x", FeedbackBanner::Severity::FAILED);
    client->logout();
    ASSERT_TRUE(waitFor([this] { return !client->isLoggedIn(); }));
    testsupport::waitForInputHandled();
    EXPECT_TRUE(page->getAvailableLabel()->getLabelText().empty());
    EXPECT_TRUE(page->getVoucherField()->getValue().empty());
    EXPECT_FALSE(page->getFeedbackBanner()->IsShown());
    EXPECT_FALSE(page->getRedeemButton()->IsEnabled());
}

TEST_F(QuotaPreferencePanelTest, AStalledServiceLeavesTheWindowFree)
{
    login();
    QuotaPreferencePanel* page = makeFilledPage();
    service.addFault("POST", Q7XAccountService::path("myuser/quota/voucher"),
                     ScriptedFault::stall());
    click(page->getVoucherField()->getInput());
    type("CODE-3");
    // The stall counts as reached when the button is off and the service holds one voucher
    // request. Only then is the window checked for being free.
    AccountPagesTest::expectFreeWhileStalled(
        page, [page] { click(page->getRedeemButton()); },
        [this, page] { return !page->getRedeemButton()->IsEnabled() && redemptions() == 1U; });
}

}  // namespace
