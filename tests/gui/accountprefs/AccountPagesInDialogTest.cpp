/*
 * Checks the account pages inside a real preference dialog: a page loads when it is selected, a
 * logout empties it, and a stalled request holds up neither the other pages nor closing. Each test
 * logs in, builds the dialog over a frame and picks its pages out of the dialog's book by type.
 * Loading goes on in the background, so the tests poll the state of a page or the service's
 * request log before they go on.
 */
#include "AccountPagesTestSupport.h"
#include "gui/accountprefs/AccountPreferencePanel.h"
#include "gui/accountprefs/BookingsPreferencePanel.h"
#include "gui/accountprefs/CancellationPreferencePanel.h"
#include "gui/accountprefs/QuotaPreferencePanel.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/preferences/PreferenceDlg.h"

namespace {

using accountpagestest::AccountPagesTest;
using accountpagestest::waitFor;

/// The installed factory puts the account pages into every new preference dialog.
class AccountPagesInDialogTest : public AccountPagesTest {
protected:
    // Only the frame is registered in `m_windows`. The dialog is left to the caller, who either
    // registers it too or deletes it.
    PreferenceDlg* makeDialog()
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(20, 20), wxSize(400, 300));
        m_windows.push_back(frame);
        frame->Show();
        return new PreferenceDlg(frame, client.get());
    }
    template <typename P> static P* pageOf(PreferenceDlg* dialog)
    {
        // Returns the first child of the wanted type, or null if the dialog has no such page, so
        // callers check the result before use.
        for (wxWindow* child : dialog->getBook()->GetChildren()) {
            if (auto* found = dynamic_cast<P*>(child)) {
                return found;
            }
        }
        return nullptr;
    }
};

TEST_F(AccountPagesInDialogTest, SelectingAPageRunsItsCycleAndALogoutLeavesIt)
{
    login();
    PreferenceDlg* dialog = makeDialog();
    // Placed ahead of its parent frame, so that a pass from front to back reaches the dialog while
    // the frame still exists.
    m_windows.insert(m_windows.begin(), dialog);
    auto* quota = pageOf<QuotaPreferencePanel>(dialog);
    auto* account = pageOf<AccountPreferencePanel>(dialog);
    auto* cancellation = pageOf<CancellationPreferencePanel>(dialog);
    ASSERT_NE(quota, nullptr);
    ASSERT_NE(account, nullptr);
    ASSERT_NE(cancellation, nullptr);
    // Building the dialog loads nothing; the selection below starts it.
    EXPECT_FALSE(quota->hasClientDataLoaded());

    dialog->Show();
    dialog->setActivePage(PreferencePage::QUOTA);
    ASSERT_TRUE(waitFor([quota] { return quota->hasClientDataLoaded(); }));
    // Loading is done page by page: the quota page is filled while the account page hasn't been
    // asked yet.
    EXPECT_FALSE(account->hasClientDataLoaded());
    dialog->setActivePage(PreferencePage::ACCOUNT_ADDRESS);
    ASSERT_TRUE(waitFor([account] { return account->hasClientDataLoaded(); }));
    EXPECT_EQ(dialog->GetTitle(), PreferencePanel::text("PREF_NAV_ACCOUNT"));

    client->logout();
    ASSERT_TRUE(waitFor([this] { return !client->isLoggedIn(); }));
    testsupport::waitForInputHandled();
    // The logout moves the dialog from the account page to one that needs no session.
    EXPECT_EQ(dialog->getCurrentPage(), PreferencePage::VIEW);
    EXPECT_FALSE(account->hasClientDataLoaded());
    dialog->Hide();
}

TEST_F(AccountPagesInDialogTest, APageWaitingForAStalledServiceLetsTheOthersWorkAndTheDialogClose)
{
    login();
    PreferenceDlg* dialog = makeDialog();
    auto* bookings = pageOf<BookingsPreferencePanel>(dialog);
    auto* quota = pageOf<QuotaPreferencePanel>(dialog);
    ASSERT_NE(bookings, nullptr);
    ASSERT_NE(quota, nullptr);
    // Added after login(), whose own reads must get through, and before the page is selected.
    service.addFault("GET", Q7XAccountService::path("myuser/bookings"), ScriptedFault::stall());
    dialog->Show();
    dialog->setActivePage(PreferencePage::BOOKINGS);
    // Proves that the request has reached the service and hangs there. The count is exact because
    // login() clears the log.
    ASSERT_TRUE(waitFor([this] { return sent("GET", "myuser/bookings") == 1U; }));
    EXPECT_TRUE(bookings->isLoading());

    // Another page fills meanwhile.
    dialog->setActivePage(PreferencePage::QUOTA);
    ASSERT_TRUE(waitFor([quota] { return quota->hasClientDataLoaded(); }));
    // Still loading, so the quota page was filled during the stall and not after it.
    EXPECT_TRUE(bookings->isLoading());

    // Closing the dialog cuts the waiting request at once.
    const auto closing = std::chrono::steady_clock::now();
    // A direct delete puts the whole teardown between the two clock readings, whereas Destroy()
    // may put it off. It is allowed because this dialog was never put into `m_windows`.
    delete dialog;
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::milliseconds(1500));
    testsupport::waitForInputHandled();
    // Cutting the request must not end the session.
    EXPECT_TRUE(client->isLoggedIn());
}

}  // namespace
