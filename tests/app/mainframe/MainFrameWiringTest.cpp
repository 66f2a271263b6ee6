// The program-wide wiring on the real main window: the header's mode switch clicked with
// synthetic input, the tab bar in both modes, and the developers' test keys.
#include "MainFrameTestSupport.h"
#include "app/StartupUtils.h"
#include "app/mainframe/TestHotkeyController.h"
#include "features/FeatureController.h"
#include "gui/controls/Q7GroupedButton.h"
#include "gui/controls/Switch.h"
#include "gui/draw/WindowCapture.h"
#include "gui/editorwindow/Editor.h"
#include "gui/frame/GlobalSwitch.h"
#include "gui/managers/TextManager.h"
#include "gui/pgf/preview/PGFEditorPreviewPanel.h"
#include "gui/textview/TextViewArea.h"
#include "gui/theming/Theme.h"
#include "gui/toolbar/ToolBar.h"
#include "gui/toolbar/ToolBarIds.h"
#include "gui/toolbar/VerticalToolBar.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"
#include "gui/wiring/ToolBarEditorController.h"
#include "services/transport/TransportFaultInjector.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/GlobalEventManager.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/uiaction.h>

#include <string>

using mainframetest::MainFrameTest;
using mainframetest::saveScreenshot;
using mainframetest::useMode;

namespace {

// Runs the main window's mode switch, test hotkeys and memo button, then reads the outcome from
// the shared instances behind them and from the widgets that mirror those. One test moves and
// clicks the real pointer; the others build events by hand and pass them straight to a handler, so
// their results can be checked as soon as the call returns. In the hotkey handlers a false result
// means the key was consumed and true means it goes on. Mode, fault flags and memo state sit in
// process-wide instances, so several tests note the state beforehand and compare against that.
std::vector<int> shownTabs(ViewSelector* selector)
{
    std::vector<int> shown;
    // The ids come out in the selector's own order, so comparing with a literal list checks the
    // sequence as well as the visibility.
    for (const Q7GroupedButton* tab : selector->getTabs()) {
        if (tab->IsShown()) {
            shown.push_back(tab->GetId());
        }
    }
    return shown;
}

// wxWidgets keeps Control and raw Control apart on macOS, where the first means Command. Setting
// both makes the event count as Control whichever of the two a handler asks for. The key code has
// no setter, hence the direct write to the field.
wxKeyEvent keyUp(int keyCode, bool control, bool shift, bool alt)
{
    wxKeyEvent event(wxEVT_KEY_UP);
    event.m_keyCode = keyCode;
    event.SetControlDown(control);
    event.SetRawControlDown(control);
    event.SetShiftDown(shift);
    event.SetAltDown(alt);
    return event;
}

using MainFrameModeSwitchTest = MainFrameTest;

}  // namespace

TEST_F(MainFrameModeSwitchTest, ClickingTheHeaderSwitchGoesToTranscriptionAndIsRemembered)
{
    // The click below uses screen coordinates, so the window needs its place and size on the
    // screen first.
    showAt(1400, 900);
    // Starting in analysis makes the later change to transcription the work of the click alone.
    useMode(GlobalMode::ANALYSIS);
    ViewSelector* selector = main->getViewSelector();
    ASSERT_EQ(shownTabs(selector), (std::vector<int>{371, 360, 366, 368, 358}))
        << "no AI dialog tab while the AI dialog features are off";
    saveScreenshot(selector, "view-tabs-analysis");

    Switch* modeSwitch = main->getModeSwitch();
    ASSERT_NE(modeSwitch, nullptr);
    ASSERT_TRUE(modeSwitch->IsShownOnScreen());
    const wxRect rect = modeSwitch->GetScreenRect();
    wxUIActionSimulator simulator;
    // Aims a quarter of the way across, which is the left half, and halfway down. A switch 80 wide
    // and 24 high would be hit at offset 20, 12.
    simulator.MouseMove(rect.GetLeft() + rect.GetWidth() / 4, rect.GetTop() + rect.GetHeight() / 2);
    // The move has to be handled before the click, or the press could arrive while the pointer
    // still counts as being elsewhere.
    testsupport::waitForInputHandled();
    simulator.MouseClick();
    // The click travels through the event loop, so the mode is polled. The test stops here on
    // failure because everything after it depends on the new mode.
    ASSERT_TRUE(controlstest::waitFor(
        [] { return GlobalSwitch::getInstance()->getMode() == GlobalMode::TRANSCRIPTION; }));

    EXPECT_EQ(shownTabs(selector), std::vector<int>{371});
    EXPECT_EQ(selector->getSelectedViewId(), 371);
    EXPECT_EQ(mainPrefs->GetPrefInt(PREFID_GLOBAL_MODE), 2);
    // Feeds the stored preference back into the start-up choice, so both saving and reading back
    // are covered.
    EXPECT_EQ(StartupUtils::startMode(true, mainPrefs->GetPrefInt(PREFID_GLOBAL_MODE)), 2)
        << "a restart begins in transcription";
    saveScreenshot(selector, "view-tabs-transcription");
}

TEST(TestHotkeyControllerTest, KeysActOnlyWithControlShiftAndAlt)
{
    TestHotkeyController controller;
    TransportFaultInjector* faults = TransportFaultInjector::getInstance();
    struct Case {
        const char* name;
        int keyCode;
        bool control;
        bool shift;
        bool alt;
        bool consumed;
    };
    const Case cases[] = {
        {"H with all three", 'H', true, true, true, true},
        {"H without Alt", 'H', true, true, false, false},
        {"H without Control", 'H', false, true, true, false},
        {"M matches no entry", 'M', true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The injector outlives each case and keeps its flag, so a case is judged against the
        // value just before its key and not against a fixed one.
        const bool before = faults->isGlobalMaintenance();
        wxKeyEvent event = keyUp(c.keyCode, c.control, c.shift, c.alt);
        // Consumed is inverted because the handler returns false for a key it used. H with all
        // three modifiers gives false and flips the flag; H without Alt gives true and leaves it.
        EXPECT_EQ(controller.handleEvent(event), !c.consumed);
        EXPECT_EQ(faults->isGlobalMaintenance(), c.consumed ? !before : before);
    }
    for (const int key : {'I', 'J'}) {
        wxKeyEvent event = keyUp(key, true, true, true);
        controller.handleEvent(event);
    }
    EXPECT_TRUE(faults->isAIQueryMaintenance());
    EXPECT_TRUE(faults->isAIDialogMaintenance());
}

TEST(TestHotkeyControllerTest, CanvasLoggingKeyPrintsOnThenOff)
{
    TestHotkeyController controller;
    // The expected output begins with ON, which needs logging to be off before the first press.
    ASSERT_FALSE(FeatureController::getInstance()->isFeatureEnabled(FeatureId::PERFORMANCE_LOG));
    testing::internal::CaptureStderr();
    for (int i = 0; i < 2; ++i) {
        wxKeyEvent event = keyUp('K', true, true, true);
        controller.handleEvent(event);
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    // The whole capture is compared, so any other output to stderr during the two presses fails
    // the test too.
    EXPECT_EQ(printed, "[PGF CanvasPerf] logging ON\n[PGF CanvasPerf] logging OFF\n");
}

using MainFrameTestHotkeyTest = MainFrameTest;

TEST_F(MainFrameTestHotkeyTest, PreviewKeyTogglesTheTextViewsPreview)
{
    TextViewArea* view = main->getTextViewArea();
    TestHotkeyController controller;
    testing::internal::CaptureStderr();
    wxKeyEvent event = keyUp('L', true, true, true);
    EXPECT_FALSE(controller.handleEvent(event));
    // Ends the capture before a text is created, so nothing printed by that later work enters the
    // comparison.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[PGF EditorPreview] ON\n");
    EXPECT_TRUE(view->isPGFEditorPreviewEnabled());
    // Without a text the view still shows its info page.
    EXPECT_NE(view->getCurrentPage(), TextViewAreaPages::PGF_TEXT);

    TextManager* texts = MainFrame::getTextManager();
    texts->newText(false, false, wxString());
    // The preview is already enabled here, yet its page appears only once a text is selected.
    texts->selectFirst();
    EXPECT_EQ(view->getCurrentPage(), TextViewAreaPages::PGF_TEXT);
    ASSERT_NE(view->getPGFEditorPreview(), nullptr);

    wxKeyEvent again = keyUp('L', true, true, true);
    controller.handleEvent(again);
    EXPECT_FALSE(view->isPGFEditorPreviewEnabled());
    EXPECT_NE(view->getCurrentPage(), TextViewAreaPages::PGF_TEXT);
    EXPECT_NE(view->getEditor()->getFirstBlock(), nullptr) << "the editor shows the text again";
}

using MainFrameMemoSwitchTest = MainFrameTest;

TEST_F(MainFrameMemoSwitchTest, TheVerticalToolBarsMemoButtonSwitchesTheOtherBarAndEveryEditor)
{
    ToolBarEditorController* memoSwitch = ToolBarEditorController::getInstance();
    Editor* pin = new Editor(main, wxID_ANY, THEME_VIEW_EDITOR);
    // Registering the editor is what makes it follow the switch. The text view's editor is not
    // added here but is expected to follow as well.
    memoSwitch->addEditor(pin);
    Editor* textEditor = main->getTextViewArea()->getEditor();
    // The first press must hide memos, so they have to be showing at this point.
    ASSERT_TRUE(main->getToolBar()->isMemoButSelected());

    // One event serves both bars, since they share the button id. It is processed synchronously,
    // so no waiting is needed.
    wxCommandEvent press(wxEVT_BUTTON, ToolBarId::MEMO_BUTTON);
    main->getVerticalToolBar()->GetEventHandler()->ProcessEvent(press);
    EXPECT_FALSE(memoSwitch->isMemosShown());
    EXPECT_FALSE(main->getToolBar()->isMemoButSelected());
    EXPECT_FALSE(textEditor->isShowMemos());
    EXPECT_FALSE(pin->isShowMemos());

    Editor* later = new Editor(main, wxID_ANY, THEME_VIEW_EDITOR);
    memoSwitch->addEditor(later);
    EXPECT_FALSE(later->isShowMemos()) << "an editor added while memos are hidden hides them";

    pin->setShowMemos(true);
    // Activation brings the pin's own setting to the bars, although the text view's editor still
    // hides its memos.
    pin->activate(true);
    EXPECT_TRUE(main->getToolBar()->isMemoButSelected()) << "the bars show the active editor";
    EXPECT_FALSE(textEditor->isShowMemos()) << "other editors keep the switch";

    // The button now shows the pin's state, on, so this press turns memos off and the next one
    // turns them on for every editor checked.
    main->getToolBar()->GetEventHandler()->ProcessEvent(press);
    EXPECT_FALSE(memoSwitch->isMemosShown());
    main->getToolBar()->GetEventHandler()->ProcessEvent(press);
    EXPECT_TRUE(memoSwitch->isMemosShown());
    EXPECT_TRUE(main->getVerticalToolBar()->isMemoButSelected());
    EXPECT_TRUE(later->isShowMemos());
    for (Editor* editor : {pin, later}) {
        // Deregister before destroying, so that the controller is not left holding a destroyed
        // editor.
        memoSwitch->removeEditor(editor);
        editor->Destroy();
    }
}

TEST_F(MainFrameMemoSwitchTest, TheMemoHotkeyTogglesOncePerKeyPress)
{
    ToolBarEditorController* memoSwitch = ToolBarEditorController::getInstance();
    Editor* textEditor = main->getTextViewArea()->getEditor();
    // The controller is shared, so the starting state is read and not assumed; the checks below
    // are relative to it.
    const bool shown = memoSwitch->isMemosShown();
    long time = 1000;
    // Control+Shift+M, each press with its own time stamp.
    const auto keyDown = [&time](int code, bool shift) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.m_controlDown = true;
        key.m_shiftDown = shift;
        // The time is captured by reference, so changing the variable later gives the following
        // events a new stamp.
        key.SetTimestamp(time);
        return key;
    };

    wxKeyEvent press = keyDown('M', true);
    EXPECT_FALSE(GlobalEventManager::handleEvent(press, nullptr)) << "the press is consumed";
    EXPECT_EQ(memoSwitch->isMemosShown(), !shown);
    EXPECT_EQ(textEditor->isShowMemos(), !shown);
    EXPECT_EQ(main->getToolBar()->isMemoButSelected(), !shown);
    EXPECT_EQ(main->getVerticalToolBar()->isMemoButSelected(), !shown);

    // The same key-down seen a second time goes on and toggles nothing.
    EXPECT_TRUE(memoSwitch->handleEvent(press));
    EXPECT_EQ(memoSwitch->isMemosShown(), !shown);

    // Other keys pass; the next press toggles back.
    time = 2000;
    // This key and the next press both carry stamp 2000. A key that passes must not use up the
    // stamp, or the real press after it would be taken for a repeat.
    wxKeyEvent other = keyDown('M', false);
    EXPECT_TRUE(memoSwitch->handleEvent(other));
    EXPECT_EQ(memoSwitch->isMemosShown(), !shown);
    wxKeyEvent again = keyDown('M', true);
    EXPECT_FALSE(GlobalEventManager::handleEvent(again, nullptr));
    EXPECT_EQ(memoSwitch->isMemosShown(), shown);
    EXPECT_EQ(textEditor->isShowMemos(), shown);
}
