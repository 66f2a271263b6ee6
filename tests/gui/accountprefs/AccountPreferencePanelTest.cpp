/*
 * Runs the account page against the local test service with simulated typing and clicks:
 * validation, saving name and address, an e-mail change through the code dialog, logout and a
 * stalled request. Each test logs in and then takes a page that already shows the client's data.
 * login() empties the request log, so the counts cover only what came after it. The service starts
 * without an address, so a first save creates one, and the e-mail tests store an address
 * beforehand to leave the e-mail as the only change.
 */
#include "gui/accountprefs/AccountPreferencePanel.h"
#include "AccountPagesTestSupport.h"
#include "gui/controls/FeedbackBanner.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7LabeledTextCtrl.h"
#include "utils/Definitions.h"

namespace {

using accountpagestest::AccountPagesTest;
using accountpagestest::click;
using accountpagestest::CodeAnswers;
using accountpagestest::waitFor;
using Page = AccountPreferencePanel;

class AccountPreferencePanelTest : public AccountPagesTest {
protected:
    Page* makeFilledPage()
    {
        Page* page =
            showInFrame([this](wxWindow* frame) { return Page::create(frame, client.get()); },
                        wxSize(760, 980));
        // No dialog selects the page here, so its loading is started by hand. A failed wait is
        // only recorded with EXPECT_TRUE, because ASSERT_TRUE can't be used in a function that
        // returns a value.
        page->requestAndApplyClientData();
        EXPECT_TRUE(waitFor([page] { return page->hasClientDataLoaded(); }));
        testsupport::waitForInputHandled();
        return page;
    }
    static wxString value(Page* page, Page::Field field)
    {
        return page->getField(field).input->getTextCtrl()->GetValue();
    }
    static wxString error(Page* page, Page::Field field)
    {
        // An empty error line holds a blank, which keeps its height.
        wxString text = page->getField(field).labeled->getErrorLabel()->getLabelText();
        return text.Trim().Trim(false);
    }
    // Asks for visibility and text together, so a banner with another message doesn't pass. `key`
    // is a text key, not the shown text.
    static bool bannerShows(Page* page, const wxString& key)
    {
        FeedbackBanner* banner = page->getFeedbackBanner();
        return banner->IsShown() &&
               banner->getLabel()->getLabelText() == PreferencePanel::text(key);
    }
    /// Fills every field with the user's address (the service has none yet).
    void typeAddress(Page* page)
    {
        retype(page->getField(Page::STREET).input, "Main Street 1");
        retype(page->getField(Page::ZIP_CODE).input, "12345");
        retype(page->getField(Page::CITY).input, "London");
        retype(page->getField(Page::COUNTRY).input, "UK");
    }
};

TEST_F(AccountPreferencePanelTest, ShowsTheUsersDataAndEnablesSubmitOnlyForAValidChange)
{
    login();
    Page* page = makeFilledPage();
    EXPECT_EQ(value(page, Page::LAST_NAME), wxString::FromUTF8(client->getUser().lastName));
    // The page shows the address in lower case, whatever the spelling of the login name.
    EXPECT_EQ(value(page, Page::EMAIL), wxString(service.user()).Lower());
    EXPECT_TRUE(value(page, Page::STREET).empty());
    EXPECT_FALSE(page->getSubmitButton()->IsEnabled());

    // Editing one field shows the hint there only.
    retype(page->getField(Page::FIRST_NAME).input, "");
    EXPECT_FALSE(error(page, Page::FIRST_NAME).empty());
    // The street is empty as well but wasn't edited, so it shows no hint yet.
    EXPECT_TRUE(error(page, Page::STREET).empty());
    // Puts the stored name back, so that the address typed next is the only change that can enable
    // the button.
    retype(page->getField(Page::FIRST_NAME).input,
           wxString::FromUTF8(client->getUser().firstName).utf8_string());
    typeAddress(page);
    EXPECT_TRUE(page->getSubmitButton()->IsEnabled());
    // Blanks and letter case of the e-mail are no change; a blank makes it invalid.
    retype(page->getField(Page::EMAIL).input, " " + service.user());
    EXPECT_FALSE(page->isFormValid());
    EXPECT_FALSE(page->getSubmitButton()->IsEnabled());
    EXPECT_FALSE(error(page, Page::EMAIL).empty());
    saveScreenshot(page, "accountprefs_account.png");
}

TEST_F(AccountPreferencePanelTest, ChangingNameAndAddressSavesThemAndShowsSuccess)
{
    login();
    Page* page = makeFilledPage();
    retype(page->getField(Page::LAST_NAME).input, "King");
    typeAddress(page);
    ASSERT_TRUE(page->getSubmitButton()->IsEnabled());
    click(page->getSubmitButton());
    // Waits for any banner and checks its text afterwards, so a failure message shows up at once
    // and not as a timeout.
    ASSERT_TRUE(waitFor([page] { return page->getFeedbackBanner()->IsShown(); }));
    EXPECT_TRUE(bannerShows(page, "PREF_ACCOUNT_UPDATE_SUCCESS"));
    // Name and address go out as separate requests. The address is a POST because none exists yet,
    // and the unchanged e-mail causes no credentials request.
    EXPECT_EQ(sent("PUT", "myuser"), 1U);
    ASSERT_EQ(sent("POST", "myuser/addresses"), 1U);
    EXPECT_NE(account.bodiesOf("POST", "myuser/addresses")[0].find("Main Street 1"),
              std::string::npos);
    EXPECT_EQ(sent("PUT", "myuser/credentials"), 0U);
    EXPECT_EQ(sent("POST", "myuser/credentials"), 0U);
    ASSERT_TRUE(waitFor([page] { return value(page, Page::STREET) == "Main Street 1"; }));
    EXPECT_EQ(value(page, Page::LAST_NAME), "King");
    // The fields now equal the stored data, so there is nothing left to submit.
    EXPECT_FALSE(page->getSubmitButton()->IsEnabled());
    saveScreenshot(page, "accountprefs_account_saved.png");

    // The second save updates the address that exists now.
    retype(page->getField(Page::CITY).input, "Leeds");
    click(page->getSubmitButton());
    ASSERT_TRUE(waitFor([this] { return sent("PUT", "myuser/addresses/1") == 1U; }));
    EXPECT_EQ(sent("POST", "myuser/addresses"), 1U);
    EXPECT_EQ(sent("PUT", "myuser"), 1U);
}

TEST_F(AccountPreferencePanelTest, EmailChangeRunsTheCodeDialogUntilTheRightCode)
{
    // Set before login(), so that the login leaves an entry in the keyring for the last checks.
    mainPrefs->ChangePref(PREFID_STORE_CREDENTIALS, true);
    login();
    Page* page = makeFilledPage();
    typeAddress(page);
    click(page->getSubmitButton());
    ASSERT_TRUE(waitFor([page] { return bannerShows(page, "PREF_ACCOUNT_UPDATE_SUCCESS"); }));

    // Has to exist before the click, as its timer serves the dialog while the change is under way.
    // The wrong code uses up the first opening and brings one message, the right one the second: 2
    // openings, 1 message.
    CodeAnswers answers({"999999", Q7XService::RIGHT_CODE});
    // Typed in mixed case; the dialog, the credentials, the page and the keyring all end up with
    // the lower-case form.
    retype(page->getField(Page::EMAIL).input, "New.Address@Example.org");
    ASSERT_TRUE(page->getSubmitButton()->IsEnabled());
    click(page->getSubmitButton());
    // The banner is no use as a signal here: the save before may have left one with the same text.
    // The long limit leaves room for two rounds of the dialog.
    ASSERT_TRUE(waitFor([page] { return !page->isSubmitting(); }, 15000));
    EXPECT_TRUE(bannerShows(page, "PREF_ACCOUNT_UPDATE_SUCCESS"));
    EXPECT_EQ(answers.openings, 2);
    EXPECT_EQ(answers.messages, 1);
    EXPECT_EQ(answers.line, "new.address@example.org");
    EXPECT_EQ(client->getUserCredentials().getUser(), "new.address@example.org");
    EXPECT_EQ(value(page, Page::EMAIL), "new.address@example.org");
    // The kept entry follows, so the next login with it does not fail.
    ASSERT_EQ(keyring.count(SECRET_Q7.ToStdString()), 1U);
    EXPECT_EQ(keyring[SECRET_Q7.ToStdString()].getUser(), "new.address@example.org");
}

TEST_F(AccountPreferencePanelTest, CancellingTheCodeDialogKeepsTheOldAddress)
{
    login();
    Page* page = makeFilledPage();
    typeAddress(page);
    click(page->getSubmitButton());
    ASSERT_TRUE(waitFor([page] { return bannerShows(page, "PREF_ACCOUNT_UPDATE_SUCCESS"); }));

    // An empty answer presses the dialog's close button instead of typing a code.
    CodeAnswers answers({""});
    retype(page->getField(Page::EMAIL).input, "other@example.org");
    click(page->getSubmitButton());
    // This text differs from the success banner of the first save, so the banner itself can be
    // waited for.
    ASSERT_TRUE(waitFor(
        [page] { return bannerShows(page, "PREF_ACCOUNT_EMAIL_CONFIRMATION_CANCELLED"); }, 15000));
    // The client keeps the login name in its own spelling, while the page shows it in lower case.
    EXPECT_EQ(client->getUserCredentials().getUser(), service.user());
    EXPECT_EQ(value(page, Page::EMAIL), wxString(service.user()).Lower());
    EXPECT_TRUE(keyring.empty());
}

TEST_F(AccountPreferencePanelTest, LogoutEmptiesAndDisablesThePage)
{
    login();
    Page* page = makeFilledPage();
    // Raises an error hint before the logout, so that the empty error lines below prove it was
    // cleared.
    retype(page->getField(Page::FIRST_NAME).input, "");
    client->logout();
    ASSERT_TRUE(waitFor([this] { return !client->isLoggedIn(); }));
    testsupport::waitForInputHandled();
    // Runs up to FIELD_COUNT, so a field added to the enumeration is covered without a change
    // here.
    for (int field = 0; field < Page::FIELD_COUNT; ++field) {
        const auto index = static_cast<Page::Field>(field);
        EXPECT_TRUE(value(page, index).empty()) << field;
        EXPECT_TRUE(error(page, index).empty()) << field;
        EXPECT_FALSE(page->getField(index).input->IsEnabled()) << field;
    }
    EXPECT_FALSE(page->getSubmitButton()->IsEnabled());
    EXPECT_FALSE(page->getFeedbackBanner()->IsShown());
    saveScreenshot(page, "accountprefs_account_logged_out.png");
}

TEST_F(AccountPreferencePanelTest, AStalledServiceLeavesTheWindowFree)
{
    login();
    Page* page = makeFilledPage();
    typeAddress(page);
    // The changed name makes the save send the PUT to "myuser", the request that the fault below
    // holds up.
    retype(page->getField(Page::LAST_NAME).input, "Stall");
    ASSERT_TRUE(page->getSubmitButton()->IsEnabled());
    // Added once the page is filled, so that loading it isn't affected.
    service.addFault("PUT", Q7XAccountService::path("myuser"), ScriptedFault::stall());
    // The helper destroys the page while the request waits, so `page` must not be used after this
    // call.
    AccountPagesTest::expectFreeWhileStalled(
        page, [page] { click(page->getSubmitButton()); },
        [this, page] {
            // True only once the button and the field are locked and the request has arrived at
            // the service, so the page is then closed in the middle of the request.
            return page->isSubmitting() && !page->getSubmitButton()->IsEnabled() &&
                   !page->getField(Page::LAST_NAME).input->IsEnabled() &&
                   sent("PUT", "myuser") == 1U;
        });
}

}  // namespace
