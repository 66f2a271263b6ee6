/*
 * Drives the account strip inside a real main window and checks what it shows while features are
 * switched and the client logs in or out. The fixture stores credentials in the provider and then
 * changes the client's login state, and the strip is expected to follow by itself. The last test
 * goes on through the strip's buttons to the coordinator, which starts a login flow or opens the
 * preference dialog at a page. That coordinator is a singleton shared with other tests, so the
 * teardown shuts it down and resets it before the windows go.
 */
#include "gui/account/Q7XAccountManager.h"

#include "AccountTestSupport.h"
#include "features/FeatureSwitch.h"
#include "gui/account/PreferencePageSelector.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/frame/GlobalSwitch.h"
#include "services/transcription/Q7XClient.h"
#include "services/transcription/TestCredentialsProvider.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <vector>

namespace {

using accounttest::screenshot;
using dialogtest::click;
using dialogtest::DialogTest;
using featurestest::FeatureSwitch;

constexpr int MAIN_WINDOW_ID = 100;

/// The preference dialog as the coordinator finds it: window 305 of the main window.
class FakePreferences : public wxDialog, public Q7DialogBase, public PreferencePageSelector {
public:
    explicit FakePreferences(wxWindow* parent)
        : wxDialog(parent, 305, "Preferences", wxPoint(700, 100), wxSize(300, 200)),
          Q7DialogBase(this)
    {
    }
    void selectPreferencePage(int page) override { pages.push_back(page); }

    // Requested pages in call order, so that a repeated or missing request shows up in the
    // comparison.
    std::vector<int> pages;
};

class Q7XAccountManagerTest : public DialogTest {
protected:
    Q7XAccountManagerTest()
        : client(&provider),
          frame(new wxFrame(nullptr, MAIN_WINDOW_ID, "Main", wxPoint(40, 40), wxSize(320, 200)))
    {
        frame->SetBackgroundColour(*wxBLACK);
        manager = Q7XAccountManager::create(frame, &client);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(manager, 0, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        controlstest::waitUntilShown(frame);
    }
    ~Q7XAccountManagerTest() override
    {
        // The coordinator outlives the fixture and may still hold the frame and a login flow that
        // captures locals of a finished test, so it is wound up before the windows are destroyed.
        Q7XAccountCoordinator::getInstance()->shutdown();
        Q7XAccountCoordinator::getInstance()->reset();
        // At once: the strip leaves the client before the client goes.
        manager->Destroy();
        // Destroy() on a frame merely schedules the deletion, while a child window is deleted at
        // once. Left to the frame, the strip could still be registered with a client that is
        // already gone.
        frame->Destroy();
    }

    void logIn(const char* email)
    {
        // The credentials go in before the state change, because the strip reads the address when
        // the client reports the login.
        provider.setUserCredentials(Credentials(email, SecretValue(wxString("secret"))));
        client.setLoggedIn(true);
    }
    void logOut()
    {
        provider.clearUserCredentials();
        client.setLoggedIn(false);
    }
    Q7XAccountManagerPage page() const { return manager->getBook()->getCurrentPage(); }
    wxString email() const { return manager->getEmailLabel()->getLabelText(); }
    void layOut()
    {
        // The frame first gives the strip its width, then the strip places its own children.
        // Handling the pending events last makes later clicks hit the final positions.
        frame->Layout();
        manager->Layout();
        testsupport::waitForInputHandled();
    }

    // The provider is declared before the client, which keeps a pointer to it, so it is also
    // destroyed after the client.
    TestCredentialsProvider provider;
    Q7XClient client;
    wxFrame* frame;
    Q7XAccountManager* manager = nullptr;
};

TEST_F(Q7XAccountManagerTest, HiddenWithoutAServiceFeatureWhetherLoggedInOrNot)
{
    // Logged out has to come first: logIn() is not undone inside the loop.
    for (const bool loggedIn : {false, true}) {
        SCOPED_TRACE(loggedIn ? "logged in" : "logged out");
        if (loggedIn) {
            logIn("anna@example.org");
        }
        manager->update();
        EXPECT_FALSE(manager->IsShown());
        EXPECT_TRUE(email().empty());
        EXPECT_FALSE(manager->hasAnyAccountFeature());
    }
}

TEST_F(Q7XAccountManagerTest, FeaturesShowTheLoginOrTheAccountPage)
{
    const FeatureId features[] = {FeatureId::Q7X_SERVICE, FeatureId::AI_SHORT_IMPULSE_CREATE,
                                  FeatureId::AI_DIALOG_CREATE};
    for (const FeatureId feature : features) {
        SCOPED_TRACE(static_cast<int>(feature));
        {
            // The switch holds for this block; leaving the block turns the feature back, which the
            // check after it relies on.
            const FeatureSwitch on(feature, true);
            EXPECT_TRUE(manager->IsShown());
            EXPECT_EQ(page(), Q7XAccountManagerPage::LOGIN_PAGE);
        }
        EXPECT_FALSE(manager->IsShown());
    }

    // Logged in while hidden: the service's switch shows the address at once.
    logIn("anna@example.org");
    EXPECT_FALSE(manager->IsShown());
    const FeatureSwitch service(FeatureId::Q7X_SERVICE, true);
    EXPECT_TRUE(manager->IsShown());
    EXPECT_EQ(page(), Q7XAccountManagerPage::ACCOUNT_PAGE);
    EXPECT_EQ(email(), "anna@example.org");
    EXPECT_EQ(manager->getEmailLabel()->GetToolTipText(), "anna@example.org");
    layOut();
    screenshot(frame, "account_strip_account.png");

    logOut();
    EXPECT_EQ(page(), Q7XAccountManagerPage::LOGIN_PAGE);
    EXPECT_TRUE(email().empty());
    EXPECT_TRUE(manager->getEmailLabel()->GetToolTipText().empty());
    layOut();
    screenshot(frame, "account_strip_login.png");
}

TEST_F(Q7XAccountManagerTest, OtherFeaturesLeaveTheStripAlone)
{
    const FeatureSwitch service(FeatureId::Q7X_SERVICE, true);
    // A refresh of the logged-out strip would empty the label, so the marker surviving proves that
    // switching the other feature on and off triggered none.
    manager->getEmailLabel()->setLabel("untouched");
    {
        const FeatureSwitch footSwitch(FeatureId::FOOT_SWITCH, true);
    }
    EXPECT_EQ(email(), "untouched");
    EXPECT_TRUE(manager->IsShown());
}

TEST_F(Q7XAccountManagerTest, ChangedAddressShowsAtOnceOnTheSamePage)
{
    const FeatureSwitch service(FeatureId::Q7X_SERVICE, true);
    logIn("anna@example.org");
    provider.setUserCredentials(Credentials("bert@example.org", SecretValue(wxString("secret"))));
    // The login state stays true throughout, so this event is what has to bring the new address
    // into the strip.
    client.notifyQ7XEvent(Q7XEvent::USER_CREDENTIALS_UPDATE_SUCCESSFUL);
    EXPECT_EQ(email(), "bert@example.org");
    EXPECT_EQ(manager->getEmailLabel()->GetToolTipText(), "bert@example.org");
    EXPECT_EQ(page(), Q7XAccountManagerPage::ACCOUNT_PAGE);
}

TEST_F(Q7XAccountManagerTest, ButtonsHandTheirRequestsToTheCoordinator)
{
    const FeatureSwitch service(FeatureId::Q7X_SERVICE, true);
    Q7XAccountCoordinator* coordinator = Q7XAccountCoordinator::getInstance();
    std::vector<wxWindow*> logins;
    // The recorder replaces the real login, so the click opens no dialog and the test sees which
    // window it would appear over.
    coordinator->setLoginFlow([&](wxWindow* over) { logins.push_back(over); });
    coordinator->initialize(frame);
    layOut();
    click(manager->getLoginButton());
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0], frame) << "no parent: the main window";

    auto* preferences = new FakePreferences(frame);
    logIn("anna@example.org");
    layOut();
    GlobalSwitch* modes = GlobalSwitch::getInstance();
    modes->enabledMode(GlobalMode::ANALYSIS);
    modes->enabledMode(GlobalMode::TRANSCRIPTION);
    for (const GlobalMode mode : {GlobalMode::ANALYSIS, GlobalMode::TRANSCRIPTION}) {
        modes->setMode(mode);
        click(manager->getAccountButton());
        EXPECT_TRUE(preferences->IsShown());
        // Closed again in each round, so that the next click has to open the dialog anew.
        preferences->close(wxID_CANCEL);
    }
    // ANALYSIS comes first and asks for page 8, TRANSCRIPTION follows and asks for page 10.
    EXPECT_EQ(preferences->pages, (std::vector<int>{8, 10}));
    // The mode lives in a singleton, so it is put back for the tests that follow.
    modes->setMode(GlobalMode::ANALYSIS);
    preferences->Destroy();
}

}  // namespace
