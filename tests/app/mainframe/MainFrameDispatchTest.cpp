// Keys and commands reaching the main window, and the window size kept for the next start.
#include "app/mainframe/OpeningTestSupport.h"

#include "app/StartupUtils.h"
#include "app/mainframe/MainCommandIds.h"
#include "app/mainframe/MainMenu.h"
#include "commands/EmptyCommand.h"
#include "data/DocumentRegistry.h"
#include "utils/Definitions.h"

#include <wx/uiaction.h>

using namespace openingtest;

namespace {

// Each test drives the window held in `main`, either with simulated key strokes or with command
// events passed straight to ProcessWindowEvent, and then checks the effect in state outside the
// event itself, such as the command registry, the preferences or the queue of pending operations.
// The key tests install an AppFilter, activate and focus the window, and let the input be handled
// before they check, because simulated keys arrive through the event loop.
class MainFrameDispatchTest : public OpeningTest {};

}  // namespace

TEST_F(MainFrameDispatchTest, OneKeyPressUndoesExactlyOneStepWhateverTheMenuOffers)
{
    AppFilter filter(main);
    // Three steps for three presses make a double undo visible: one step per press leaves 2, 1 and
    // 0 to undo, while two per press would leave 1 and then 0, failing the check after the second
    // press.
    for (int i = 0; i < 3; ++i) {
        std::make_shared<EmptyCommand>(project)->execute();
    }
    // With Undo enabled in the Edit menu its accelerator is live as well.
    main->getMainMenu()->refreshEditMenu();
    ASSERT_TRUE(main->getMainMenu()->getEditMenu()->IsEnabled(MainCommandId::UNDO));
    controlstest::showAndActivate(main);
    main->SetFocus();
    testsupport::waitForInputHandled();
    wxUIActionSimulator simulator;
    simulator.Char('Z', wxMOD_CONTROL);
    testsupport::waitForInputHandled();
    EXPECT_TRUE(CommandRegistry::canUndo());
    EXPECT_TRUE(CommandRegistry::canRedo());
    simulator.Char('Z', wxMOD_CONTROL);
    testsupport::waitForInputHandled();
    EXPECT_TRUE(CommandRegistry::canUndo());
    simulator.Char('Z', wxMOD_CONTROL);
    testsupport::waitForInputHandled();
    EXPECT_FALSE(CommandRegistry::canUndo());
}

TEST_F(MainFrameDispatchTest, WindowSizeAndMaximisedStateSurviveARestart)
{
    controlstest::showAndActivate(main);
    main->SetSize(wxSize(1100, 720));
    // A new size may take effect only once events are processed, so persisting straight after
    // SetSize could store the old one.
    ASSERT_TRUE(waitFor([this] { return main->GetSize() == wxSize(1100, 720); }));
    main->persistWindowSize();
    EXPECT_EQ(mainPrefs->GetPrefInt(PREFID_WINDOW_WIDTH), 1100);
    EXPECT_EQ(mainPrefs->GetPrefInt(PREFID_WINDOW_HEIGHT), 720);
    EXPECT_FALSE(mainPrefs->GetPrefBool(PREFID_WINDOW_MAXIMIZED));

    main->Maximize(true);
    // The result is not asserted, as a window manager may refuse to maximise; the checks below
    // therefore compare with IsMaximized() instead of expecting true.
    waitFor([this] { return main->IsMaximized(); }, 2000);
    testsupport::waitForInputHandled();
    main->persistWindowSize();
    EXPECT_EQ(mainPrefs->GetPrefBool(PREFID_WINDOW_MAXIMIZED), main->IsMaximized());
    // The normal size stays what the window returns to, not the maximised one.
    EXPECT_EQ(mainPrefs->GetPrefInt(PREFID_WINDOW_WIDTH), 1100);
    EXPECT_EQ(mainPrefs->GetPrefInt(PREFID_WINDOW_HEIGHT), 720);

    // The next start reads the stored keys back from the file.
    PreferenceManager reread(wxString((dir / "prefs.pref").wstring()));
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.GetPrefInt(PREFID_WINDOW_WIDTH), 1100);
    EXPECT_EQ(reread.GetPrefInt(PREFID_WINDOW_HEIGHT), 720);
    EXPECT_EQ(reread.GetPrefBool(PREFID_WINDOW_MAXIMIZED), main->IsMaximized());
}

TEST_F(MainFrameDispatchTest, ExitCommandClosesTheWindowThroughTheCloseHandler)
{
    bool closeSeen = false;
    main->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        closeSeen = true;
        // The veto, without a Skip, ends the handling here, so the window stays alive for the
        // fixture.
        event.Veto();
    });
    wxCommandEvent exit(wxEVT_MENU, MainCommandId::EXIT);
    main->ProcessWindowEvent(exit);
    EXPECT_TRUE(closeSeen);
}

TEST_F(MainFrameDispatchTest, NewTextArrivesFromTheMenuBarAndFromPopupButtons)
{
    for (const wxEventType type : {wxEVT_MENU, wxEVT_BUTTON}) {
        SCOPED_TRACE(type == wxEVT_MENU ? "menu" : "button");
        // Counted anew in each pass, because the menu pass has already added a text when the
        // button pass starts.
        const size_t before = DocumentRegistry::getAllTexts(project).size();
        wxCommandEvent command(type, MainCommandId::NEW_TEXT);
        main->ProcessWindowEvent(command);
        EXPECT_EQ(DocumentRegistry::getAllTexts(project).size(), before + 1);
    }
}

TEST_F(MainFrameDispatchTest, CtrlSReachesTheSaveOnceThoughTheMenuCarriesItsAccelerator)
{
    AppFilter filter(main);
    ASSERT_TRUE(main->getMainMenu()->getFileMenu()->IsEnabled(MainCommandId::SAVE));
    // wxWidgets takes the part after the tab as the item's accelerator, so the key has a second
    // way to the command.
    ASSERT_TRUE(
        main->getMainMenu()->FindItem(MainCommandId::SAVE)->GetItemLabel().EndsWith("\tCtrl+S"));
    // A running operation holds the queue, so the save waits there and can be counted.
    OpToken::Lease running;
    // Moving the lease into `running` keeps it beyond the callback, so the operation counts as
    // running until the release at the end.
    main->getOpToken().startOrDeferWithLease(
        [&](OpToken::Lease lease) { running = std::move(lease); });
    controlstest::showAndActivate(main);
    main->SetFocus();
    testsupport::waitForInputHandled();
    wxUIActionSimulator simulator;
    simulator.Char('S', wxMOD_CONTROL);
    testsupport::waitForInputHandled();
    EXPECT_EQ(main->getOpToken().pendingCount(), 1u);
    // The waiting save is dropped before the lease is released, since a freed queue could
    // otherwise start it.
    main->getOpToken().cancelPending();
    running.release();
}
