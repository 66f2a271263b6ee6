// The hotkey page of the preference window built in transcription mode: its analysis-only
// heading and rows are hidden from the first time it is shown.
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

class MainFrameHotkeyPageTest : public MainFrameTest {
protected:
    static HotkeyPreferencePanel* hotkeyPageOf(wxWindow* parent)
    {
        for (wxWindow* child : parent->GetChildren()) {
            if (auto* found = dynamic_cast<HotkeyPreferencePanel*>(child)) {
                return found;
            }
            if (HotkeyPreferencePanel* below = hotkeyPageOf(child)) {
                return below;
            }
        }
        return nullptr;
    }

    wxUIActionSimulator simulator;
};

}  // namespace

TEST_F(MainFrameHotkeyPageTest, ThePageBuiltInTranscriptionModeHidesTheAnalysisRows)
{
    struct Case {
        const char* name;
        /// Started in analysis mode and switched with the mode switch before the preference
        /// window was built; else started in transcription mode.
        bool switched;
    };
    const Case cases[] = {
        {"started in transcription mode", false},
        {"switched before the window was built", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != &cases[0]) {
            // A main window of its own for each case: it builds its preference window once.
            main->Destroy();
            testsupport::waitForInputHandled();
            main = new MainFrame(wxPoint(0, 0), wxSize(1400, 900));
            main->Move(0, 0);
        }
        mainframetest::useMode(c.switched ? GlobalMode::ANALYSIS : GlobalMode::TRANSCRIPTION);
        showAt(1400, 900);
        if (c.switched) {
            mainframetest::clickCentre(simulator, main->getModeSwitch());
        }
        ASSERT_TRUE(controlstest::waitFor(
            [] { return GlobalSwitch::getInstance()->getMode() == GlobalMode::TRANSCRIPTION; },
            3000));

        wxCommandEvent open(wxEVT_MENU, MainCommandId::PREFERENCES);
        main->ProcessWindowEvent(open);
        PreferenceDlg* dialog = main->getPreferenceDlg();
        ASSERT_TRUE(controlstest::waitFor([dialog] { return dialog->IsShownOnScreen(); }, 3000));
        dialog->setActivePage(PreferencePage::HOTKEYS);
        HotkeyPreferencePanel* page = hotkeyPageOf(dialog);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(controlstest::waitFor([page] { return page->IsShownOnScreen(); }, 3000));
        const auto& analysisOnly = page->getAnalysisOnlyWindows();
        ASSERT_EQ(analysisOnly.size(), 12u);
        int shown = 0;
        for (wxWindow* window : analysisOnly) {
            shown += window->IsShown() ? 1 : 0;
        }
        EXPECT_EQ(shown, 0);
        dialog->close();
        ASSERT_TRUE(controlstest::waitFor([dialog] { return !dialog->IsShown(); }, 3000));
    }
}
