// The preference window on the real main window: created hidden with it, opened by the menu
// entries (preferences on the page shown last, about on the information page).
#include "MainFrameClicks.h"
#include "MainFrameTestSupport.h"
#include "app/mainframe/MainCommandIds.h"
#include "gui/controls/Switch.h"
#include "gui/preferences/PreferenceDlg.h"
#include "gui/preferences/ProgramPreferencePanels.h"

#include <wx/uiaction.h>

#include <gtest/gtest.h>

using mainframetest::MainFrameTest;

namespace {

using MainFramePreferencesTest = MainFrameTest;

template <typename W> W* findChild(wxWindow* parent)
{
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* found = dynamic_cast<W*>(child)) {
            return found;
        }
        if (W* below = findChild<W>(child)) {
            return below;
        }
    }
    return nullptr;
}

}  // namespace

TEST_F(MainFramePreferencesTest, MenuEntriesOpenTheWindowOnTheirPages)
{
    showAt(1400, 900);
    PreferenceDlg* dialog = main->getPreferenceDlg();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetId(), PreferenceDlg::WINDOW_ID);
    EXPECT_EQ(dialog->GetParent(), main);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->getCurrentPage(), PreferencePage::VIEW);

    wxCommandEvent about(wxEVT_MENU, MainCommandId::ABOUT);
    main->ProcessWindowEvent(about);
    ASSERT_TRUE(controlstest::waitFor([dialog] { return dialog->IsShownOnScreen(); }, 3000));
    EXPECT_EQ(dialog->getCurrentPage(), PreferencePage::INFO);
    dialog->close();
    ASSERT_TRUE(controlstest::waitFor([dialog] { return !dialog->IsShown(); }, 3000));

    for (const wxEventType type : {wxEVT_MENU, wxEVT_BUTTON}) {
        const int id =
            type == wxEVT_MENU ? MainCommandId::PREFERENCES : MainCommandId::PREFERENCES_BUTTON;
        SCOPED_TRACE(id);
        dialog->setActivePage(PreferencePage::HOTKEYS);
        wxCommandEvent open(type, id);
        main->ProcessWindowEvent(open);
        ASSERT_TRUE(controlstest::waitFor([dialog] { return dialog->IsShownOnScreen(); }, 3000));
        EXPECT_EQ(dialog->getCurrentPage(), PreferencePage::HOTKEYS) << "the page shown last";
        dialog->close();
        ASSERT_TRUE(controlstest::waitFor([dialog] { return !dialog->IsShown(); }, 3000));
    }
}

// The mode switch of the main window and the open preference window: switched to transcription,
// the hotkeys of coding and of the analysis views leave the hotkey page, and come back with
// analysis.
TEST_F(MainFramePreferencesTest, TheHotkeyPageFollowsTheModeSwitch)
{
    showAt(1400, 900);
    mainframetest::useMode(GlobalMode::ANALYSIS);
    PreferenceDlg* dialog = main->getPreferenceDlg();
    auto* hotkeys = findChild<HotkeyPreferencePanel>(dialog);
    ASSERT_NE(hotkeys, nullptr);
    const auto& analysisOnly = hotkeys->getAnalysisOnlyWindows();
    ASSERT_EQ(analysisOnly.size(), 12u);
    const auto allShown = [&analysisOnly](bool shown) {
        for (wxWindow* window : analysisOnly) {
            if (window->IsShown() != shown) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(allShown(true));

    wxUIActionSimulator simulator;
    mainframetest::clickCentre(simulator, main->getModeSwitch());
    ASSERT_TRUE(controlstest::waitFor(
        [] { return GlobalSwitch::getInstance()->getMode() == GlobalMode::TRANSCRIPTION; }, 3000));
    EXPECT_TRUE(allShown(false));
    dialog->setActivePage(PreferencePage::HOTKEYS);
    wxCommandEvent open(wxEVT_MENU, MainCommandId::PREFERENCES);
    main->ProcessWindowEvent(open);
    ASSERT_TRUE(controlstest::waitFor([dialog] { return dialog->IsShownOnScreen(); }, 3000));
    EXPECT_TRUE(allShown(false)) << "opening the window does not bring them back";
    dialog->close();
    ASSERT_TRUE(controlstest::waitFor([dialog] { return !dialog->IsShown(); }, 3000));

    // A click of its own, not the rest of a double click on the switch.
    mainframetest::letTheDoubleClickIntervalPass();
    mainframetest::clickCentre(simulator, main->getModeSwitch());
    ASSERT_TRUE(controlstest::waitFor(
        [] { return GlobalSwitch::getInstance()->getMode() == GlobalMode::ANALYSIS; }, 3000));
    EXPECT_TRUE(allShown(true));
}
