/*
 * Checks the scaffolding of a preference page (rows, headings, buttons, sticky footer and feedback
 * banner) and then three finished pages. The first group fills an almost empty page by hand and
 * compares spacers, ids, colours and positions, so pending layout has to be processed before
 * anything is measured. The view and hotkey pages are built once and then switched between
 * analysis and transcription mode, to show that existing rows follow the mode. The language page
 * is driven through the main preference store, with a helper answering the message that each real
 * change brings up.
 */
#include "gui/preferences/PreferencePanel.h"

#include "gui/controls/FeedbackBanner.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/popups/Q7ScrollPanel.h"
#include "gui/prefctrls/DropDownPrefCtrl.h"
#include "gui/prefctrls/KeyPrefCtrl.h"
#include "gui/preferences/PreferencesTestSupport.h"
#include "gui/preferences/ProgramPreferencePanels.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>
#include <wx/sizer.h>

namespace {

using dialogtest::click;
using dialogtest::WhenShown;
using preferencestest::PreferencesTest;
using preferencestest::settle;
using preferencestest::waitFor;

// A page without rows of its own, to be filled by the tests. It counts button events by id, so an
// event from a different control is not mistaken for a press of 121.
class ButtonPage : public PreferencePanel {
public:
    using PreferencePanel::PreferencePanel;
    void onButton(wxCommandEvent& event) override
    {
        if (event.GetId() == 121) {
            ++presses;
        }
    }
    int presses = 0;
};

using PreferencePanelTest = PreferencesTest;

/// The spacer items of a row window's sizer, in order.
int spacerCount(wxWindow* row)
{
    int count = 0;
    for (wxSizerItem* item : row->GetSizer()->GetChildren()) {
        count += item->IsSpacer() ? 1 : 0;
    }
    return count;
}

TEST_F(PreferencePanelTest, SubCategoriesAfterTheFirstHaveAGapAbove)
{
    auto* page = showInFrame([](wxWindow* parent) { return new ButtonPage(parent); });
    EXPECT_EQ(page->getElementIndex(), 0);
    Q7ExtendedLabel* first = page->addSubCategory(wxID_ANY, "GENERAL");
    page->addCheckBox(wxID_ANY, "SPACE_SAVING_MODE", PREFID_SPACE_SAVING_MODE, wxString(), false);
    Q7ExtendedLabel* second = page->addSubCategory(wxID_ANY, "ANALYSIS");
    // Headings and controls count alike: two sub-categories and one check box take the index from
    // 0 to 3.
    EXPECT_EQ(page->getElementIndex(), 3);
    EXPECT_EQ(first->getLabelText(), "General");
    EXPECT_EQ(spacerCount(first->GetParent()), 1) << "only the row spacing";
    EXPECT_EQ(spacerCount(second->GetParent()), 2) << "row spacing and the gap of 20";
    // Rows are added ahead of the bottom spacer, so it must still be the last item after three
    // additions.
    EXPECT_EQ(page->getRowSizer()->GetChildren().GetLast()->GetData()->IsSpacer(), true)
        << "the bottom spacer stays last";
}

TEST_F(PreferencePanelTest, AButtonReachesOnButtonOnARowWithoutId)
{
    auto* page = showInFrame([](wxWindow* parent) {
        auto* made = new ButtonPage(parent);
        made->addCategory(wxID_ANY, "AUTOSAVE", wxNullColour);
        made->addButton(121, "TO_AUTOSAVE_DIR");
        return made;
    });
    page->refresh();
    testsupport::waitForInputHandled();
    auto* button = dynamic_cast<Q7Button*>(wxWindow::FindWindowById(121, page));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getLabelText(), "Show backup copies");
    wxWindow* row = button->GetParent()->GetParent();
    // FindWindowById goes from the page downwards and would meet a row with id 121 before the
    // button in it; the cast above would then give null. Ids that wxWidgets assigns by itself are
    // negative, hence the next check.
    EXPECT_EQ(row->GetId() == 121, false);
    EXPECT_LT(row->GetId(), 0) << "the row takes an id of its own";
    // A third of the width is a loose bound that leaves room for margins: in a row 600 wide the
    // right half starts at 300, and anything beyond 200 passes.
    EXPECT_GT(button->GetScreenPosition().x, row->GetScreenPosition().x + row->GetSize().x / 3)
        << "the button fills the right half";
    click(button);
    EXPECT_EQ(page->presses, 1);
}

TEST_F(PreferencePanelTest, CategoryEmphasisTakesTheGivenColour)
{
    auto* page = showInFrame([](wxWindow* parent) { return new ButtonPage(parent); });
    page->addCategory(401, "PREF_AI_FUNCTIONS", AI_WORD_CLR);
    // wxNullColour is not a valid colour, so this heading gets no emphasis colour, and IsOk tells
    // the two cases apart.
    page->addCategory(402, "PREF_CAT_VIEW", wxNullColour);
    auto* emphasised = dynamic_cast<Q7ExtendedLabel*>(wxWindow::FindWindowById(401, page));
    auto* plain = dynamic_cast<Q7ExtendedLabel*>(wxWindow::FindWindowById(402, page));
    ASSERT_NE(emphasised, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(emphasised->getEmphasisStyles()->getForegroundColor(), AI_WORD_CLR);
    EXPECT_FALSE(plain->getEmphasisStyles()->getForegroundColor().IsOk())
        << "no colour of its own: drawn in the heading's colour";
}

TEST_F(PreferencePanelTest, StickyFooterShowsBelowTheScrolledArea)
{
    auto* page = showInFrame([](wxWindow* parent) { return new ButtonPage(parent); });
    EXPECT_FALSE(page->getStickyFooterParent()->IsShown());
    // Measured while the footer is hidden, because the footer's 60 pixels have to come out of the
    // scrolled area's height.
    const int before = page->getScrollPanel()->GetSize().y;
    auto* footer =
        new wxPanel(page->getStickyFooterParent(), wxID_ANY, wxDefaultPosition, wxSize(-1, 60));
    page->getStickyFooterSizer()->Add(footer, 0, wxEXPAND);
    page->showStickyFooter(true);
    testsupport::waitForInputHandled();
    EXPECT_TRUE(page->getStickyFooterParent()->IsShown());
    EXPECT_LT(page->getScrollPanel()->GetSize().y, before);
    EXPECT_GE(page->getStickyFooterParent()->GetPosition().y,
              page->getScrollPanel()->GetRect().GetBottom());
}

TEST_F(PreferencePanelTest, TheFeedbackBannerSitsBelowTheHeadingAndMakesRoom)
{
    auto* page = showInFrame([](wxWindow* parent) {
        auto* made = new ButtonPage(parent);
        made->addCategory(wxID_ANY, "AUTOSAVE", wxNullColour);
        return made;
    });
    FeedbackBanner* banner = page->addFeedbackBanner();
    page->refresh();
    testsupport::waitForInputHandled();
    EXPECT_FALSE(banner->IsShown());
    // Taken while the banner is hidden. Showing it must push the scrolled area down, and hiding it
    // must bring back exactly this position, with no gap left.
    const int scrollTop = page->getScrollPanel()->GetPosition().y;
    banner->showFeedback("Saved", FeedbackBanner::Severity::SUCCESS);
    testsupport::waitForInputHandled();
    EXPECT_TRUE(banner->IsShown());
    EXPECT_EQ(banner->GetParent(), page->getHeaderPanel());
    EXPECT_GT(page->getScrollPanel()->GetPosition().y, scrollTop) << "the page laid out again";
    banner->hideFeedback();
    testsupport::waitForInputHandled();
    EXPECT_EQ(page->getScrollPanel()->GetPosition().y, scrollTop);
}

TEST_F(PreferencePanelTest, ViewPageHidesItsAnalysisRowsInTranscriptionMode)
{
    auto* page = showInFrame([](wxWindow* parent) { return ViewPreferencePanel::create(parent); });
    const auto& windows = page->getAnalysisOnlyWindows();
    // Rows 10 and 12 to 16: the "ANALYSIS" heading and five drop-downs.
    ASSERT_EQ(windows.size(), 6u);
    EXPECT_EQ(dynamic_cast<Q7ExtendedLabel*>(windows.front())->getLabelText(), "Analysis");
    auto* codeSystem = dynamic_cast<DropDownPrefCtrl*>(
        page->getRowSizer()->GetItem(std::size_t{9})->GetWindow()->GetChildren().front());
    ASSERT_NE(codeSystem, nullptr);
    EXPECT_EQ(codeSystem->getKey(), PREFID_CODESYSTEM_AFTER_OPENING);

    // The mode changes after the page was built, so the rows have to react to the change and not
    // just to the mode at creation.
    setAnalysisEnabled(false);
    for (wxWindow* window : windows) {
        EXPECT_FALSE(window->IsShown());
        EXPECT_TRUE(window->GetParent()->IsShown()) << "the row keeps its spacing";
    }
    EXPECT_TRUE(codeSystem->IsShown()) << "row 11 stays in both modes";
    setAnalysisEnabled(true);
    for (wxWindow* window : windows) {
        EXPECT_TRUE(window->IsShown());
    }
}

TEST_F(PreferencePanelTest, HotkeyPageHidesTheAnalysisAndViewRowsInTranscriptionMode)
{
    auto* page =
        showInFrame([](wxWindow* parent) { return HotkeyPreferencePanel::create(parent); });
    int hotkeyRows = 0;
    for (wxSizerItem* item : page->getRowSizer()->GetChildren()) {
        // Spacers have no window and headings have a different first child, so neither is counted
        // as a hotkey row.
        if (wxWindow* row = item->GetWindow();
            row != nullptr && !row->GetChildren().empty() &&
            dynamic_cast<KeyPrefCtrl*>(row->GetChildren().front()) != nullptr) {
            ++hotkeyRows;
        }
    }
    EXPECT_EQ(hotkeyRows, HotkeyPreferencePanel::HOTKEY_ROWS);
    const auto& windows = page->getAnalysisOnlyWindows();
    // The "ANALYSIS" heading, its three rows and the eight view rows.
    ASSERT_EQ(windows.size(), 12u);
    // One heading, three analysis rows and eight view rows make the 12 windows that must disappear
    // together and come back together.
    setAnalysisEnabled(false);
    for (wxWindow* window : windows) {
        EXPECT_FALSE(window->IsShown());
    }
    setAnalysisEnabled(true);
    for (wxWindow* window : windows) {
        EXPECT_TRUE(window->IsShown());
    }
}

TEST_F(PreferencePanelTest, TheRestartMessageComesOncePerChangeOfTheLanguage)
{
    // The returned page is not used; it only has to exist, since the changes below go straight to
    // the store.
    showInFrame([](wxWindow* parent) { return LanguagePreferencePanel::create(parent); });
    int messages = 0;
    const auto change = [&messages](const wxString& language) {
        // The helper is set up before the value changes so that it is ready when the message
        // appears. Each call makes a new one, and when the value is the same as before it ends
        // without having answered anything.
        WhenShown<MessageDlg> answer([&messages](MessageDlg* message) {
            EXPECT_EQ(message->getLabels().front()->getLabelText(),
                      "This setting takes effect after you restart q7.");
            ++messages;
            message->ok();
        });
        mainPrefs->ChangePref(PREFID_LANGUAGE, language);
        testsupport::waitForInputHandled();
    };
    change("de");
    EXPECT_EQ(messages, 1);
    change("de");
    EXPECT_EQ(messages, 1) << "the same value again: no message";
    change("fr");
    EXPECT_EQ(messages, 2);
    // The reset leaves the language at "fr", so there is no change to report and the count stays
    // at 2.
    mainPrefs->ResetAll();
    testsupport::waitForInputHandled();
    EXPECT_EQ(messages, 2) << "LANGUAGE is not reset";
    EXPECT_EQ(mainPrefs->GetPref(PREFID_LANGUAGE), "fr");
}

}  // namespace
