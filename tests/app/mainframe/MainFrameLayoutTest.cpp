// The main window's tree, its reshaping by the global mode, the autosave interval, and
// screenshots of the window with a project read by the project reader.
#include "MainFrameTestSupport.h"

#include "app/mainframe/MainFrameHooks.h"
#include "app/mainframe/SidePanelManagers.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7GroupedButton.h"
#include "gui/controls/Switch.h"
#include "gui/dialogs/Q7InvisibleSplitter.h"
#include "gui/draw/WindowCapture.h"
#include "gui/frame/FileDropPanel.h"
#include "gui/frame/GlobalSwitch.h"
#include "gui/frame/Q7Book.h"
#include "gui/frame/StatusController.h"
#include "gui/frame/StatusCtrl.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/textview/TextViewArea.h"
#include "gui/toolbar/VerticalToolBar.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"
#include "import/ProjectLoadHooks.h"
#include "import/Q7ProjectLoader.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/ScopedHook.h"

#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/panel.h>

#include <boost/filesystem/path.hpp>
#include <xercesc/util/PlatformUtils.hpp>

using controlstest::settle;
using mainframetest::MainFrameTest;
using mainframetest::saveScreenshot;
using mainframetest::useMode;

namespace {

class MainFrameLayoutTest : public MainFrameTest {
protected:
    /// The project reader parses with Xerces, which start-up initialises in the program.
    static void SetUpTestSuite() { xercesc::XMLPlatformUtils::Initialize(); }
};

// The first half checks the window as built, before it is shown. Positions are compared only after
// showAt, since they mean nothing until the window has been laid out.
TEST_F(MainFrameLayoutTest, ConstructionBuildsThreeColumnsWithTheCollapsedPartsHidden)
{
    EXPECT_EQ(MAIN_WINDOW_ID, main->GetId());
    EXPECT_EQ("New project - q7 " + VERSION, main->GetTitle());
    main->setCurProjectFile("/home/anna/Study 1.q7project");
    // Setting the project file is followed by an explicit refresh, after which the path stands
    // where "New project" stood.
    main->refreshTitle();
    EXPECT_EQ("/home/anna/Study 1.q7project - q7 " + VERSION, main->GetTitle());
    EXPECT_EQ(MainFrame::MAIN_PANEL_ID, main->getMainPanel()->GetId());
    EXPECT_EQ(MainFrame::LEFT_PANEL_ID, main->getLeftPanel()->GetId());
    EXPECT_EQ(MainFrame::RIGHT_PANEL_ID, main->getRightPanel()->GetId());
    EXPECT_FALSE(main->getVerticalToolBar()->IsShown());
    EXPECT_FALSE(main->getShowLeftButton()->IsShown());
    EXPECT_FALSE(main->getShowRightButton()->IsShown());
    EXPECT_FALSE(main->getRightCollapsedStrip()->IsShown());
    EXPECT_EQ(7, main->getRightCollapsedStrip()->GetMinSize().x);
    // The frame's drop target and the file drop panel are one and the same object.
    EXPECT_EQ(main->GetDropTarget(), main->getFileDropPanel());
    ASSERT_NE(nullptr, main->getTextViewArea());
    EXPECT_EQ(TextViewArea::VIEW_ID, main->getViewSelector()->getSelectedViewId());
    EXPECT_EQ(main->getTextViewArea()->getFirstToFocus(), main->getFirstToFocus());
    EXPECT_EQ(MainFrame::AUTOSAVE_TIMER_ID, main->getAutosaveTimer().GetId());
    EXPECT_TRUE(main->getAutosaveTimer().IsRunning());
    // The preference is in minutes and wxTimer counts milliseconds, so a setting of 5 gives 5 *
    // 60000 = 300000.
    EXPECT_EQ(mainPrefs->GetPrefInt(PREFID_AUTOSAVE_TIME) * 60000,
              main->getAutosaveTimer().GetInterval());

    showAt(1400, 900);
    // The tool bar tops the left column; the status line and the mode switch top the right one.
    const wxWindow* toolBar = reinterpret_cast<wxWindow*>(main->getToolBar());
    EXPECT_EQ(main->getLeftPanel(), toolBar->GetParent());
    EXPECT_LT(toolBar->GetPosition().y, main->getLeftManagerBook()->GetPosition().y);
    const wxWindow* status = reinterpret_cast<wxWindow*>(main->getStatusCtrl());
    // The status line and the mode switch share a parent, and that parent lies directly in the
    // right panel, so the two form one row there.
    EXPECT_EQ(main->getModeSwitch()->GetParent(), status->GetParent());
    EXPECT_EQ(main->getRightPanel(), status->GetParent()->GetParent());
    EXPECT_LT(status->GetScreenPosition().x, main->getModeSwitch()->GetScreenPosition().x);
    // Screen coordinates make the three columns comparable whatever their parents are, as
    // GetPosition is relative to the parent.
    EXPECT_LT(main->getLeftPanel()->GetScreenPosition().x,
              main->getCenterPanel()->GetScreenPosition().x);
    EXPECT_LT(main->getCenterPanel()->GetScreenPosition().x,
              main->getRightPanel()->GetScreenPosition().x);
}

TEST_F(MainFrameLayoutTest, GlobalModeReshapesTheWindowAndMovesTheSameTextsPanel)
{
    showAt(1400, 900);
    TextManager* texts = MainFrame::getTextManager();
    // With true as its first argument, newText leaves the new text selected, which gives the test
    // a selection to follow through the mode changes.
    texts->newText(true, false, wxString());
    ASSERT_EQ(1u, texts->getSelections().size());

    useMode(GlobalMode::ANALYSIS);
    auto* book = main->getLeftManagerBook();
    EXPECT_EQ(LeftManagerPages::ANALYSIS_WITHOUT_AI, book->getCurrentPage());
    EXPECT_TRUE(MainFrame::getCodeManager()->IsShown());
    EXPECT_FALSE(main->getMnemonicsPanel()->IsShown());
    EXPECT_FALSE(main->getMnemonicsSplitter()->isEnabled());
    // The vectors are compared element by element, so the order of the enabled views counts as
    // well as their ids.
    EXPECT_EQ((std::vector<int>{371, 360, 356, 366, 368, 358}),
              main->getViewSelector()->getEnabledViews());
    Q7GroupedButton* tab = main->getViewSelector()->getTab(TextViewArea::VIEW_ID);
    ASSERT_NE(nullptr, tab);
    EXPECT_EQ(Q7A_BG_CLR, tab->getStyles()->getBackgroundColorSelected());
    EXPECT_EQ(*wxBLACK, tab->getStyles()->getForegroundColorSelected());
    // Kept to tell the two pages apart later, and to check that the return to analysis finds this
    // same page.
    wxWindow* analysisPage = book->GetCurrentPage();
    // The texts panel lies two levels below the page. Checking its ancestor shows that the panel
    // was moved to the page and not merely shown.
    EXPECT_TRUE(texts->GetParent()->GetParent() == analysisPage);

    useMode(GlobalMode::TRANSCRIPTION);
    EXPECT_EQ(LeftManagerPages::MANUAL_TRANSCRIPTION, book->getCurrentPage());
    EXPECT_EQ(texts, MainFrame::getTextManager()) << "never re-created";
    EXPECT_TRUE(texts->GetParent()->GetParent() == book->GetCurrentPage());
    EXPECT_NE(analysisPage, book->GetCurrentPage());
    EXPECT_EQ(1u, texts->getSelections().size()) << "the selection moves with the panel";
    EXPECT_FALSE(MainFrame::getCodeManager()->IsShown());
    EXPECT_TRUE(main->getMnemonicsPanel()->IsShown());
    EXPECT_TRUE(main->getMnemonicsSplitter()->isEnabled());
    // Of the six views enabled in analysis mode only 371 remains, the first in that list.
    EXPECT_EQ(std::vector<int>{371}, main->getViewSelector()->getEnabledViews());
    // The tab is the pointer fetched in analysis mode, so the mode change restyles the existing
    // tab and does not build another.
    EXPECT_EQ(Q7_ORANGE, tab->getStyles()->getBackgroundColorSelected());
    EXPECT_EQ(TEXT_ON_ACCENT_CLR, tab->getStyles()->getForegroundColorSelected());

    // The way back has to undo the change fully: the same page, the texts panel under it again and
    // the six views in their earlier order.
    useMode(GlobalMode::ANALYSIS);
    EXPECT_EQ(LeftManagerPages::ANALYSIS_WITHOUT_AI, book->getCurrentPage());
    EXPECT_TRUE(texts->GetParent()->GetParent() == analysisPage);
    EXPECT_EQ((std::vector<int>{371, 360, 356, 366, 368, 358}),
              main->getViewSelector()->getEnabledViews());
}

TEST_F(MainFrameLayoutTest, ModeSwitchIsShownWhileAnalysisIsEnabled)
{
    GlobalSwitch* globalSwitch = GlobalSwitch::getInstance();
    // Transcription is enabled first, so one mode is still available when analysis is disabled.
    globalSwitch->enabledMode(GlobalMode::TRANSCRIPTION);
    globalSwitch->disabledMode(GlobalMode::ANALYSIS);
    EXPECT_FALSE(main->getModeSwitch()->IsShown());
    globalSwitch->enabledMode(GlobalMode::ANALYSIS);
    EXPECT_TRUE(main->getModeSwitch()->IsShown());
}

TEST_F(MainFrameLayoutTest, ChangedAutosaveIntervalRestartsTheTimer)
{
    // The preferences are shared beyond this window, so the old value is kept as text and written
    // back at the end. That write also tests a second change.
    const wxString before = mainPrefs->GetPref(PREFID_AUTOSAVE_TIME);
    // Changing the preference is all it takes: the window is not told separately, yet its timer is
    // already running with the new interval, 10 * 60000 = 600000.
    mainPrefs->ChangePref(PREFID_AUTOSAVE_TIME, 10);
    EXPECT_TRUE(main->getAutosaveTimer().IsRunning());
    EXPECT_EQ(600000, main->getAutosaveTimer().GetInterval());
    // A one-shot timer would save once and stop; restarting must keep it repeating.
    EXPECT_FALSE(main->getAutosaveTimer().IsOneShot());
    mainPrefs->ChangePref(PREFID_AUTOSAVE_TIME, before);
    EXPECT_EQ(wxAtoi(before) * 60000, main->getAutosaveTimer().GetInterval());
}

TEST_F(MainFrameLayoutTest, SelectedTextOfTheTextsPanelShowsInTheTextView)
{
    TextManager* texts = MainFrame::getTextManager();
    // With false as the first argument the new texts are not shown, so the text view is still
    // empty after both are made.
    const std::shared_ptr<Text> first = texts->newText(false, false, wxString());
    const std::shared_ptr<Text> second = texts->newText(false, false, "/media/Interview B.mp3");
    ASSERT_NE(nullptr, second);
    // The name comes from the media path without its folder and extension: "/media/Interview
    // B.mp3" becomes "Interview B".
    EXPECT_EQ(L"Interview B", second->getName());
    EXPECT_EQ(2u, texts->getData().texts.size());
    EXPECT_EQ(nullptr, main->getTextViewArea()->getShownText());

    texts->selectFirst();
    EXPECT_EQ(first, main->getTextViewArea()->getShownText());
    texts->select(second);
    // The selections hold weak pointers, so an entry has to be locked before it can be compared.
    // The text selected last is at the back.
    EXPECT_EQ(second, texts->getSelections().back().lock());
    EXPECT_EQ(second, main->getTextViewArea()->getShownText());
}

TEST_F(MainFrameLayoutTest, ScreenshotsOfAProjectReadByTheProjectReader)
{
    // The reader holds the busy lock and reports progress through the main window's hooks.
    ScopedHook<std::unique_ptr<ProjectLoadHooks>> hooks(&ProjectLoadHooks::set,
                                                        createMainFrameProjectLoadHooks());
    useMode(GlobalMode::ANALYSIS);
    const std::shared_ptr<Project> project = Project::getActiveProject();
    Q7ProjectLoader loader(project);
    ASSERT_TRUE(loader.loadProject(boost::filesystem::path(
        mainframetest::testData("import/data/v3/full.q7project").utf8_string())));
    // The lock taken during the read must be gone by now, or the window would still count as busy
    // in the steps that follow.
    EXPECT_FALSE(main->isLocked());
    TextManager* texts = MainFrame::getTextManager();
    // The loader was given only the project, not this panel. The panel is set up from the filled
    // project first, so that selectFirst has the text that was read.
    texts->initManager();
    texts->selectFirst();
    ASSERT_EQ(1u, texts->getData().texts.size());
    EXPECT_EQ(L"Interview 1", texts->getData().texts.front()->getName());
    ASSERT_NE(nullptr, main->getTextViewArea()->getShownText());

    showAt(1400, 900);
    EXPECT_TRUE(main->getLeftPanel()->IsShown());
    EXPECT_TRUE(main->getRightPanel()->IsShown());
    // A text that stays, so that the pictures show the status line.
    StatusController::getInstance()->setStatusText(languagePrefs->GetPref("PROJECT_LOAD_SUCCESS"),
                                                   0, 100, wxNullColour);
    saveScreenshot(main->getMainPanel(), "main-1400");

    // At 1100 the left panel no longer fits and gives way to the vertical tool bar, which is
    // hidden when the window is built.
    settleSize(1100);
    EXPECT_FALSE(main->getLeftPanel()->IsShown());
    EXPECT_TRUE(main->getVerticalToolBar()->IsShown());
    saveScreenshot(main->getMainPanel(), "main-1100-collapsed");

    // Widened again before the mode changes, so that the transcription picture is taken at the
    // full width and not in the collapsed layout.
    settleSize(1400);
    TextManager* before = texts;
    useMode(GlobalMode::TRANSCRIPTION);
    EXPECT_EQ(LeftManagerPages::MANUAL_TRANSCRIPTION, main->getLeftManagerBook()->getCurrentPage());
    // The same panel must survive the mode change with a loaded project too, not only with a text
    // made by hand.
    EXPECT_EQ(before, MainFrame::getTextManager());
    saveScreenshot(main->getMainPanel(), "main-transcription");
    // Leaves the mode as this test set it at its start.
    useMode(GlobalMode::ANALYSIS);
}

}  // namespace
