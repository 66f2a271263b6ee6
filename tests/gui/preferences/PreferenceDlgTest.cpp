/*
 * Runs the preferences window over a parent frame with a service client whose login state the
 * tests set, and checks how navigation, pages, visibility and stored values react. State enters by
 * three ways: the client's login, the conditions in the process-wide feature controller, and real
 * mouse and keyboard input. Tests that only read state or visibility leave the window hidden;
 * those that send input call open first. After simulated input the tests let the event queue drain
 * or poll for the result before they go on. The fixture switches its features off again and
 * destroys the dialog before the client.
 */
#include "gui/preferences/PreferenceDlg.h"

#include "features/FeatureController.h"
#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7CheckBox.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/painted/Q7OptionCanvas.h"
#include "gui/painted/Q7OptionPanel.h"
#include "gui/popups/DropDownCtrl.h"
#include "gui/popups/DropDownPopup.h"
#include "gui/prefctrls/CheckBoxPrefCtrl.h"
#include "gui/prefctrls/DropDownPrefCtrl.h"
#include "gui/preferences/PreferencePanel.h"
#include "gui/preferences/PreferencesTestSupport.h"
#include "gui/preferences/TranscriptionPreferencePanel.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/wiring/FootSwitchControllers.h"
#include "services/transcription/Q7XClient.h"
#include "support/ProgramPreferencePages.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

namespace {

using dialogtest::click;
using preferencestest::findControl;
using preferencestest::PreferencesTest;
using preferencestest::settle;
using preferencestest::waitFor;

/// A service client of the test's own whose login state the test sets.
class FakeClient : public Q7XClient {
public:
    FakeClient() = default;
};

/// The conditions of a feature: the base ones and the AI preference.
void setFeature(FeatureId id, bool base, bool aiPreference)
{
    FeatureController* features = FeatureController::getInstance();
    // The three base conditions move together and decide whether the feature is available. The AI
    // preference is set apart from them, because switching it off has to leave the feature
    // available.
    for (const FeatureCondition condition :
         {FeatureCondition::STARTUP_FINISHED, FeatureCondition::RELEASED,
          FeatureCondition::COMMAND_LINE}) {
        features->setFeatureCondition(id, condition, base);
    }
    features->setFeatureCondition(id, FeatureCondition::AI_PREFERENCE, aiPreference);
}

// Switches both AI create features alike, so that no test leaves just one of them available. The
// AI entry of the navigation would otherwise stay visible through the other one.
void setAIFeatures(bool base, bool aiPreference)
{
    setFeature(FeatureId::AI_SHORT_IMPULSE_CREATE, base, aiPreference);
    setFeature(FeatureId::AI_DIALOG_CREATE, base, aiPreference);
}

// Builds the dialog hidden, with the AI features on and the service feature untouched, and leaves
// it to the test to call open. The client is a member, so it still exists while the destructor's
// body takes the dialog down.
class PreferenceDlgTest : public PreferencesTest {
protected:
    PreferenceDlgTest()
    {
        // Set before the dialog is built, so that its AI entry is visible from the start.
        setAIFeatures(true, true);
        parent = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(1200, 900));
        m_windows.push_back(parent);
        parent->Show();
        dialog = new PreferenceDlg(parent, &client);
    }
    ~PreferenceDlgTest() override
    {
        // A test may have closed the window itself, as the one with Ctrl+W does, so it is closed
        // here only when it is still shown.
        if (dialog->IsShown()) {
            dialog->close();
        }
        // The feature controller outlives the fixture, and conditions left on would carry over
        // into the next test.
        setAIFeatures(false, false);
        setFeature(FeatureId::Q7X_SERVICE, false, false);
        // Before the client it listens to.
        dialog->Destroy();
        // Destroying a top-level window only puts it on wxPendingDelete; it is deleted later, when
        // the application is idle. The wait lasts until that has happened, since the client member
        // goes as soon as this body ends.
        waitFor([this] { return !wxPendingDelete.Member(dialog); });
    }

    void open()
    {
        dialog->open(wxPoint(60, 40));
        // Being visible is not enough: simulated keys go to the active window, so the wait covers
        // both.
        ASSERT_TRUE(waitFor([this] { return dialog->IsShownOnScreen() && dialog->IsActive(); }));
        testsupport::waitForInputHandled();
    }

    bool shown(PreferencePage page) const
    {
        // IsShown reads the window's own flag and ignores hidden parents, so this gives the right
        // answer even while the dialog has not been opened.
        return dialog->getEntryWindow(dialog->getEntry(page))->IsShown();
    }

    FakeClient client;
    wxFrame* parent = nullptr;
    PreferenceDlg* dialog = nullptr;
};

TEST_F(PreferenceDlgTest, StartsHiddenOnTheViewPageWithTheNavigationOf19Rows)
{
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->GetId(), 305);
    EXPECT_EQ(dialog->getCurrentPage(), PreferencePage::VIEW);
    EXPECT_EQ(dialog->GetTitle(), "Program settings");
    EXPECT_TRUE(dialog->getEntry(PreferencePage::VIEW)->isSelected());
    EXPECT_EQ(dialog->getNavigation()->getRowCount(), 18) << "3 section labels, 15 entries";
    // 19 rows of 32 pixels make 608, which is also the client height expected below.
    EXPECT_EQ(dialog->getNavigation()->getNavigationHeight(), 19 * 32) << "hidden rows count";
    // The standard sizes, wider by what the navigation's widest entry needs beyond its standard
    // width.
    const int wider = dialog->getLeftPanel()->GetMinSize().x - 300;
    EXPECT_GE(wider, 0);
    // A left panel 320 wide would make the difference 20, so the minimum would be 870 by 608 and
    // the opening size 970 by 608. The height does not depend on it.
    EXPECT_EQ(dialog->GetMinClientSize(), wxSize(850 + wider, 608));
    EXPECT_EQ(dialog->GetClientSize(), wxSize(950 + wider, 608));
    EXPECT_EQ(dialog->getBook()->GetPageCount(), 8u) << "no account pages yet";
    EXPECT_EQ(
        dialog->getEntry(PreferencePage::AI_FUNCTIONS)->getEmphasisStyles()->getForegroundColor(),
        AI_WORD_CLR_ON_DARK_BG);
    // The cast selects the page's FootSwitchInfoPage base, whose address can differ from that of
    // the whole page object.
    EXPECT_EQ(FootSwitchPrefPanelController::getInstance().getFootswitchPrefPanel(),
              static_cast<FootSwitchInfoPage*>(dialog->getTranscriptionPage()));
}

TEST_F(PreferenceDlgTest, AccountVisibilityFollowsLoginAndFeatures)
{
    // The first three flags are the input and the last three the expected result. The account rows
    // need a login and at least one of the two features, the service group needs a login and the
    // service feature, and the login button needs a logged-out client and at least one feature. So
    // "in, AI" shows the account rows without the service group.
    struct Case {
        const char* name;
        bool loggedIn;
        bool ai;
        bool service;
        bool account;
        bool serviceGroup;
        bool login;
    };
    const Case cases[] = {
        {"out, AI", false, true, false, false, false, true},
        {"out, service", false, false, true, false, false, true},
        {"out, neither", false, false, false, false, false, false},
        {"in, service and AI", true, true, true, true, true, false},
        {"in, service", true, false, true, true, true, false},
        {"in, AI", true, true, false, true, false, false},
        {"in, neither", true, false, false, false, false, false},
    };
    // All cases run on the same dialog, so each one also checks the change from the state before
    // it, such as the login button going when "out, neither" is followed by "in, service and AI".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.setLoggedIn(c.loggedIn);
        setAIFeatures(c.ai, true);
        setFeature(FeatureId::Q7X_SERVICE, c.service, false);
        EXPECT_EQ(dialog->getAccountLabel()->IsShown(), c.account);
        for (const PreferencePage page :
             {PreferencePage::ACCOUNT_ADDRESS, PreferencePage::AVV, PreferencePage::CHANGE_PASSWORD,
              PreferencePage::CANCELLATION}) {
            EXPECT_EQ(shown(page), c.account) << static_cast<int>(page);
        }
        // Logout is an action and not a page, so its entry has its own getter and is checked
        // outside the loop, by the same rule as the account pages.
        EXPECT_EQ(dialog->getEntryWindow(dialog->getLogoutEntry())->IsShown(), c.account);
        EXPECT_EQ(dialog->getQ7XLabel()->IsShown(), c.serviceGroup);
        EXPECT_EQ(shown(PreferencePage::QUOTA), c.serviceGroup);
        EXPECT_EQ(shown(PreferencePage::BOOKINGS), c.serviceGroup);
        EXPECT_EQ(dialog->getLoginButton()->IsShown(), c.login);
        EXPECT_EQ(dialog->getLoginPanel()->IsShown(), c.login);
        // The height stays at 19 times 32 in each case, however many rows are hidden.
        EXPECT_EQ(dialog->getNavigation()->getNavigationHeight(), 608);
    }
}

TEST_F(PreferenceDlgTest, OtherFeaturesChangeNoVisibility)
{
    client.setLoggedIn(true);
    setAIFeatures(true, true);
    ASSERT_TRUE(dialog->getAccountLabel()->IsShown());
    // Hidden by hand: only a change of feature 1, 3 or 6 applies the rules again.
    dialog->getAccountLabel()->Hide();
    // Turning one feature on and off and changing a condition of another gives the dialog several
    // notifications. If any of them applied the rules, the label would come back, because the
    // client is logged in and the AI features are on.
    setFeature(FeatureId::FOOT_SWITCH, true, false);
    setFeature(FeatureId::FOOT_SWITCH, false, false);
    FeatureController::getInstance()->setFeatureCondition(FeatureId::PERSON_HIGHLIGHT,
                                                          FeatureCondition::COMMAND_LINE, true);
    EXPECT_FALSE(dialog->getAccountLabel()->IsShown());
    // The service feature does take part in the rules, so this change brings the label back and
    // shows that the hand-made hiding was no lasting state.
    setFeature(FeatureId::Q7X_SERVICE, true, false);
    EXPECT_TRUE(dialog->getAccountLabel()->IsShown());
    // Taken back here because the fixture's destructor resets just the AI and service features.
    FeatureController::getInstance()->setFeatureCondition(FeatureId::PERSON_HIGHLIGHT,
                                                          FeatureCondition::COMMAND_LINE, false);
}

TEST_F(PreferenceDlgTest, TheAIEntryGoesWithTheLastAvailableAICreateFeature)
{
    ASSERT_TRUE(shown(PreferencePage::AI_FUNCTIONS));
    dialog->setActivePage(PreferencePage::AI_FUNCTIONS);
    ASSERT_EQ(dialog->getCurrentPage(), PreferencePage::AI_FUNCTIONS);
    // The AI preference off keeps the features available: the page stays.
    setAIFeatures(true, false);
    EXPECT_TRUE(shown(PreferencePage::AI_FUNCTIONS));
    EXPECT_EQ(dialog->getCurrentPage(), PreferencePage::AI_FUNCTIONS);
    // The current page loses its entry here, so the dialog has to fall back to the view page, with
    // the selection and the title following.
    setAIFeatures(false, false);
    EXPECT_FALSE(shown(PreferencePage::AI_FUNCTIONS));
    EXPECT_EQ(dialog->getCurrentPage(), PreferencePage::VIEW);
    EXPECT_TRUE(dialog->getEntry(PreferencePage::VIEW)->isSelected());
    EXPECT_EQ(dialog->GetTitle(), "Program settings");
    // The entry returns with the features.
    setAIFeatures(true, true);
    EXPECT_TRUE(shown(PreferencePage::AI_FUNCTIONS));
}

TEST_F(PreferenceDlgTest, ClicksOnTheActiveEntryAndOnTheLogoutAction)
{
    // The logout entry is visible only with a login and an available feature, so both are set
    // before the window opens.
    client.setLoggedIn(true);
    setFeature(FeatureId::Q7X_SERVICE, true, false);
    open();
    int selections = 0;
    // The handler already in place is copied and called from the counting one. Replacing it
    // outright would count the clicks but no longer change the page.
    auto selected = dialog->getNavigation()->pageSelected;
    dialog->getNavigation()->pageSelected = [&](PreferencePage page) {
        ++selections;
        selected(page);
    };
    Q7Button* hotkeys = dialog->getEntry(PreferencePage::HOTKEYS);
    click(hotkeys);
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(dialog->getCurrentPage(), PreferencePage::HOTKEYS);
    EXPECT_TRUE(hotkeys->isSelected());
    EXPECT_FALSE(dialog->getEntry(PreferencePage::VIEW)->isSelected());
    // Past the toolkit's double-click interval, so that the next click is a click of its own.
    settle(400);
    click(hotkeys);
    EXPECT_EQ(selections, 1) << "the active entry calls nothing";
    EXPECT_TRUE(hotkeys->isSelected()) << "and stays selected";
    EXPECT_EQ(dialog->getNavigation()->getMarker(hotkeys)->GetBackgroundColour(),
              NAV_SELECTION_MARKER_CLR);

    ASSERT_TRUE(dialog->getLogoutEntry()->IsShownOnScreen());
    // The count stays at 1 because logging out does not go through pageSelected; the hotkey page
    // and its button remain the active ones while the logout entry itself disappears.
    click(dialog->getLogoutEntry());
    EXPECT_FALSE(client.isLoggedIn());
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(dialog->getCurrentPage(), PreferencePage::HOTKEYS) << "logout changes no page";
    EXPECT_EQ(dialog->getNavigation()->getActiveButton(), hotkeys);
    EXPECT_FALSE(dialog->getEntryWindow(dialog->getLogoutEntry())->IsShown());
}

TEST_F(PreferenceDlgTest, LoginButtonAsksTheCoordinatorAndCtrlWCloses)
{
    Q7XAccountCoordinator* coordinator = Q7XAccountCoordinator::getInstance();
    // The coordinator is shared by the whole process and the flow set below captures this fixture,
    // hence the reset here and another at the end.
    coordinator->reset();
    coordinator->setLoginFlow([this](wxWindow* over) {
        EXPECT_EQ(over, dialog);
        // Stands in for a completed login. The fixture has the AI features on and the service off,
        // so the login button must go and the account label must appear.
        client.setLoggedIn(true);
    });
    open();
    EXPECT_EQ(coordinator->getForegroundConnectivityParent(), dialog);
    ASSERT_TRUE(dialog->getLoginButton()->IsShownOnScreen());
    click(dialog->getLoginButton());
    EXPECT_EQ(coordinator->getLoginRequestCount(), 1);
    EXPECT_TRUE(dialog->IsShown()) << "the login flow does not auto-close the preferences";
    EXPECT_FALSE(dialog->getLoginButton()->IsShown());
    EXPECT_TRUE(dialog->getAccountLabel()->IsShown());

    // Ctrl+W closes, as Command+W does on the other platform.
    wxUIActionSimulator simulator;
    simulator.Char('W', wxMOD_CONTROL);
    ASSERT_TRUE(waitFor([this] { return !dialog->IsShown(); }, 2000));
    // The coordinator names this dialog only while it is open; after closing, it must no longer
    // hold a pointer to it.
    EXPECT_EQ(coordinator->getForegroundConnectivityParent(), nullptr);
    coordinator->reset();
}

TEST_F(PreferenceDlgTest, PicturesOfTheProgramPagesInBothModes)
{
    open();
    for (const bool analysis : {true, false}) {
        setAnalysisEnabled(analysis);
        for (const auto& entry : PROGRAM_PREFERENCE_PAGES) {
            SCOPED_TRACE(entry.name);
            dialog->setActivePage(entry.page);
            dialog->Layout();
            testsupport::waitForInputHandled();
            saveScreenshot(dialog, std::string("preferences-") + entry.name + "-" +
                                       (analysis ? "analysis" : "transcription") + ".png");
            if (entry.page == PreferencePage::VIEW || entry.page == PreferencePage::HOTKEYS) {
                // The analysis rows stand at the end of these pages.
                auto* page = dynamic_cast<PreferencePanel*>(dialog->getBook()->GetCurrentPage());
                // A page that is not a PreferencePanel gives null here, and the scrolling below
                // needs its content panel.
                ASSERT_NE(page, nullptr);
                // The full height of the content is the target, so the last rows come into view
                // for a second picture; the page then goes back to the top.
                page->scrollTo(page->getContentPanel()->GetVirtualSize().y, 4);
                testsupport::waitForInputHandled();
                saveScreenshot(dialog, std::string("preferences-") + entry.name + "-end-" +
                                           (analysis ? "analysis" : "transcription") + ".png");
                page->scrollTo(0, 0);
            }
        }
    }
    // The loop ends in transcription mode, so analysis mode is restored before the last picture is
    // taken.
    setAnalysisEnabled(true);
    dialog->setActivePage(PreferencePage::TRANSCRIPTION);
    TranscriptionPreferencePanel* page = dialog->getTranscriptionPage();
    // The fraction has four letters, which the format does not accept; the message has to name the
    // offending part, "mmmm".
    page->getTimestampFormatInput()->setValue("HH:MM:SS.mmmm");
    testsupport::waitForInputHandled();
    EXPECT_TRUE(page->getTimestampFormatErrorLabel()->getLabelText().Contains("mmmm"));
    saveScreenshot(dialog, "preferences-transcription-invalid-format.png");
}

TEST_F(PreferenceDlgTest, TheRestartMessageOverTheWindowLeavesItOpen)
{
    open();
    click(dialog->getEntry(PreferencePage::LANGUAGE));
    ASSERT_EQ(dialog->getCurrentPage(), PreferencePage::LANGUAGE);
    auto* languages = findControl<DropDownPrefCtrl>(dialog, PREFID_LANGUAGE);
    ASSERT_NE(languages, nullptr);
    wxString shownText;
    {
        // English is selected; Up picks "Deutsch", the entry above it.
        dialogtest::WhenShown<MessageDlg> answer([&shownText](MessageDlg* message) {
            // The text is copied while the message exists and compared only after it has closed.
            shownText = message->getLabels().front()->getLabelText();
            // Uses the first button when the message has none with the OK id, so that the message
            // is answered either way.
            click(message->findButton(wxID_OK) != nullptr ? message->findButton(wxID_OK)
                                                          : message->getButtons().front());
        });
        click(languages->getComboBox()->getButton());
        // The keys must not be sent before the list is open, or they would not move its selection.
        ASSERT_TRUE(waitFor([languages] { return languages->getComboBox()->isPopupShown(); }));
        testsupport::waitForInputHandled();
        wxUIActionSimulator simulator;
        simulator.Char(WXK_UP);
        testsupport::waitForInputHandled();
        simulator.Char(WXK_RETURN);
        ASSERT_TRUE(waitFor([&answer] { return answer.sawDialog(); }, 3000));
        testsupport::waitForInputHandled();
    }
    EXPECT_EQ(shownText, "This setting takes effect after you restart q7.");
    // The new language is stored at once, although the message says that it takes effect only
    // after a restart.
    EXPECT_TRUE(fileHas("LANGUAGE", "de"));
    EXPECT_TRUE(dialog->IsShown()) << "answering the message does not close the preferences";
}

TEST_F(PreferenceDlgTest, DrivenInputIsStoredInThePreferenceFile)
{
    open();
    // A box on the view page.
    auto* spaceSaving = findControl<CheckBoxPrefCtrl>(dialog, PREFID_SPACE_SAVING_MODE);
    ASSERT_NE(spaceSaving, nullptr);
    // The box starts unchecked, so a single click stores "1".
    click(spaceSaving->getCheckBox());
    EXPECT_TRUE(fileHas("SPACE_SAVING_MODE", "1"));

    // An entry of a drop-down: the button opens the list, Down moves, Return commits.
    auto* lines = findControl<DropDownPrefCtrl>(dialog, PREFID_LINES_TEXTS);
    ASSERT_NE(lines, nullptr);
    click(lines->getComboBox()->getButton());
    ASSERT_TRUE(waitFor([lines] { return lines->getComboBox()->isPopupShown(); }));
    testsupport::waitForInputHandled();
    wxUIActionSimulator simulator;
    simulator.Char(WXK_DOWN);
    testsupport::waitForInputHandled();
    simulator.Char(WXK_RETURN);
    ASSERT_TRUE(waitFor([lines] { return !lines->getComboBox()->isPopupShown(); }));
    // The list may be gone before the value is on disk, so the file is polled separately.
    EXPECT_TRUE(waitFor([this] { return fileHas("LINES_TEXTS", "2"); }));
    testsupport::waitForInputHandled();
    EXPECT_TRUE(dialog->IsShown()) << "the list closing leaves the window open";

    // The same list by the mouse: a click on the row of "5".
    click(lines->getComboBox()->getButton());
    ASSERT_TRUE(waitFor([lines] { return lines->getComboBox()->isPopupShown(); }));
    testsupport::waitForInputHandled();
    Q7OptionCanvas* canvas = lines->getComboBox()->getPopup()->getOptionPanel()->getCanvas();
    const auto& rows = canvas->getSizer()->getSizerItems();
    ASSERT_GE(rows.size(), 4u);
    // Three steps from the beginning lead to the fourth row, which is why at least four are
    // required. The rectangle is in canvas coordinates: a row at (0, 60) of size 100 by 20 has its
    // centre at (50, 70), which ClientToScreen converts for the simulator.
    const wxRect row = std::next(rows.begin(), 3)->getLayoutResult().getClientBoundaries();
    simulator.MouseMove(canvas->ClientToScreen(row.GetPosition() + row.GetSize() / 2));
    testsupport::waitForInputHandled();
    simulator.MouseClick();
    ASSERT_TRUE(waitFor([lines] { return !lines->getComboBox()->isPopupShown(); }));
    EXPECT_TRUE(waitFor([this] { return fileHas("LINES_TEXTS", "5"); }));
    testsupport::waitForInputHandled();
    EXPECT_TRUE(dialog->IsShown()) << "a click in the list does not close the window";

    // A format typed into the transcription page, committed with Enter.
    click(dialog->getEntry(PreferencePage::TRANSCRIPTION));
    ASSERT_EQ(dialog->getCurrentPage(), PreferencePage::TRANSCRIPTION);
    Q7TextCtrl* field = dialog->getTranscriptionPage()->getTimestampFormatInput();
    testsupport::waitForInputHandled();
    click(field);
    ASSERT_TRUE(waitFor([field] { return field->getTextCtrl()->HasFocus(); }));
    // With the old format selected, the typed text replaces it and is not inserted into it.
    field->getTextCtrl()->SelectAll();
    simulator.Text("(HH:MM:SS.m)");
    testsupport::waitForInputHandled();
    simulator.Char(WXK_RETURN);
    ASSERT_TRUE(waitFor([this] { return fileHas("TIMESTAMP_FORMAT", "(HH:MM:SS.m)"); }));
    // The brackets are kept and the single "m" gives one digit of the fraction, so the sample time
    // reads 56.7 seconds.
    EXPECT_EQ(dialog->getTranscriptionPage()->getTimestampFormatPreviewLabel()->getLabelText(),
              "(02:34:56.7)");
}

}  // namespace
