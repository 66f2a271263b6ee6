// The preference window on the real main window: created hidden with it, opened by the menu
// entries (preferences on the page shown last, about on the information page).
#include "MainFrameTestSupport.h"
#include "app/mainframe/MainCommandIds.h"
#include "gui/preferences/PreferenceDlg.h"

#include <gtest/gtest.h>

using mainframetest::MainFrameTest;

namespace {

using MainFramePreferencesTest = MainFrameTest;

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
