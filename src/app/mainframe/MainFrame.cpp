/*
 * Builds the main window, keeps its title, autosave timer and layout current, and unhooks it from
 * the process-wide controllers at its end. The constructor sets up the project data first, then
 * the contents through runCreationSteps, and last the saving, menus and focus that rely on those
 * contents. Managers are reached through static pointers that are shared beyond the window, so the
 * destructor must clear them along with the controllers' references. The hooks set during
 * construction therefore need their counterpart in the destructor or in disconnectFromControllers.
 */
#include "app/mainframe/MainFrame.h"

#include "app/mainframe/Q7ButtonVisibilityController.h"
#include "app/mainframe/SidePanelColumnFit.h"
#include "app/mainframe/SidePanelManagers.h"
#include "data/CodeRegistry.h"
#include "data/GroupRegistryUpdater.h"
#include "data/Project.h"
#include "data/ProjectMutator.h"
#include "data/ProjectRegistry.h"
#include "features/FeatureController.h"
#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/contentviews/SummaryViewArea.h"
#include "gui/dialogs/Q7InvisibleSplitter.h"
#include "gui/editorwindow/Editor.h"
#include "gui/filedialogs/Files.h"
#include "gui/filters/FilterManagerControllers.h"
#include "gui/frame/GlobalSwitch.h"
#include "gui/frame/StatusController.h"
#include "gui/images/Q7IconBundle.h"
#include "gui/pinboard/PinBoard.h"
#include "gui/pinboard/PinBoardToolBarController.h"
#include "gui/preferences/PreferenceDlg.h"
#include "gui/scaling/ElementStyleAwarenessController.h"
#include "gui/scaling/MainFrameBreakpointController.h"
#include "gui/search/SearchViewArea.h"
#include "gui/styles/Styles.h"
#include "gui/textview/TextViewArea.h"
#include "gui/toolbar/ToolBarSyncController.h"
#include "gui/toolbar/VerticalToolBar.h"
#include "gui/utils/CloseRequests.h"
#include "gui/utils/GuiUtils.h"
#include "gui/views/SearchBarControllers.h"
#include "gui/views/SelectiveViewArea.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"
#include "gui/wiring/AutoPlayPauseController.h"
#include "gui/wiring/CodeManagerEditorController.h"
#include "gui/wiring/EditorActionPauseController.h"
#include "gui/wiring/GroupCreatorController.h"
#include "gui/wiring/ManagerViewSelectorControllers.h"
#include "gui/wiring/MediaBarControllers.h"
#include "gui/wiring/MnemonicManagerEditorController.h"
#include "gui/wiring/PlaybackEditorController.h"
#include "gui/wiring/TextManagerEditorController.h"
#include "gui/wiring/TextManagerQ7XClientController.h"
#include "gui/wiring/ToolBarEditorController.h"
#include "gui/wiring/ToolBarExportViewController.h"
#include "gui/wiring/ViewSelectorControllers.h"
#include "media/FootSwitch.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/QuitState.h"

#include <wx/panel.h>

// Shared by the whole process, not held per window. disconnectFromControllers resets them, the
// managers only when the text manager sits in the window being destroyed.
TextManager* MainFrame::s_textManager = nullptr;
CodeManager* MainFrame::s_codeManager = nullptr;
GroupManager* MainFrame::s_groupManager = nullptr;
AIDialogManager* MainFrame::s_aiDialogManager = nullptr;
Q7XAccountManager* MainFrame::s_q7AccountManager = nullptr;
Q7XJobManager* MainFrame::s_q7xJobManager = nullptr;
MnemonicManager* MainFrame::s_mnemonicsManager = nullptr;
AutomaticFunctionsManager* MainFrame::s_automaticManager = nullptr;
FootSwitch* MainFrame::s_footswitch = nullptr;

MainFrame::MainFrame(const wxPoint& position, const wxSize& size)
    : wxFrame(nullptr, MAIN_WINDOW_ID, "q7", position, size, wxDEFAULT_FRAME_STYLE, "frame"),
      PPISupport(wxWeakRef<wxWindow>(this), new Styles()), m_autosaveTimer(this, AUTOSAVE_TIMER_ID)
{
    // The same base width of 1200 is scaled by StartupUtils::needsResolutionHint when it judges
    // whether a display is too narrow.
    m_scaledCollapseThreshold = addScalableSize(BaseSize<int>(1200));
    m_scaledGroupManagerMinSize = addScalableSize(BaseSize<wxSize>(wxSize(-1, 150)));
    m_scaledMinWidth = addScalableSize(BaseSize<int>(960));

    // A quit ends the window it began in: a window built anew begins without one (a test
    // program builds one after another; the program's start asks again for a quit that came
    // before its window).
    QuitState::reset();
    // Full screen needs nothing to be enabled on this platform (`ShowFullScreen`).
    ProjectMutator::getInstance();
    // The result is unused: the call is made for its effect alone, before the first project is
    // created and made active.
    GroupRegistryUpdater::getInstance();
    Project::setActiveProject(ProjectRegistry::create());
    CodeRegistry::getNullCode();
    // An empty path stands for a project that has no file yet; refreshTitle relies on this.
    m_curProjectFile.clear();

    createIcons();
    Q7XAccountCoordinator::getInstance()->initialize(this);
    // The callback captures this window, so the destructor replaces it with null before the window
    // is gone.
    Q7XAccountCoordinator::getInstance()->setPreferencesOpener(
        [this](int page) { showPreferences(page); });
    // Bound before the creation steps, so a size event sent while the contents are being built
    // already reaches onSize.
    Bind(wxEVT_SIZE, &MainFrame::onSize, this);
    // The window's close is a quit also while a modal dialog runs.
    CloseRequests::deliverUnderModalDialogs(this);
    runCreationSteps();

    setUpSaving();
    setUpMenusAndDispatch();

    CentreOnScreen(wxBOTH);
    // From here on the view selector and the tool bar are used without a null test, so this part
    // must stay behind runCreationSteps.
    m_viewSelector->setSelectedView(TextViewArea::VIEW_ID);
    startAutosaveTimer();
    refreshTitle();
    m_toolBar->SetFocus();
    registerAsPreferenceObserver();
    GuiUtils::ReLayoutParent(m_viewSelector, 3);
}

MainFrame::~MainFrame()
{
    // The disconnect names the same method and object as the connection did; feature changes
    // during the rest of the teardown then no longer reach this window.
    FeatureController::getInstance()->disconnectFeatureAction(FeatureAction::FEATURE_DISABLED,
                                                              &MainFrame::onFeature, this);
    FeatureController::getInstance()->disconnectFeatureAction(FeatureAction::FEATURE_ENABLED,
                                                              &MainFrame::onFeature, this);
    // The preferences may be absent, as startAutosaveTimer also allows for.
    if (mainPrefs != nullptr) {
        mainPrefs->deregisterObserver(this);
    }
    Q7XAccountCoordinator::getInstance()->setPreferencesOpener(nullptr);
    Q7XAccountCoordinator::getInstance()->shutdown();
    if (m_preferenceDlg != nullptr) {
        m_preferenceDlg->Destroy();
        m_preferenceDlg = nullptr;
    }
    m_autosaveTimer.Stop();
    Files::setQuitKeyTest(nullptr);
    // The child windows still exist at this point, because the wxWidgets base classes destroy them
    // after this body. The calls below depend on that when they search for views and read their
    // editors.
    disconnectFromControllers();
}

// Clears this window's parts out of the shared controllers. Several controllers are first asked
// whether they still hold this window's object, so that a registration made by another window
// survives. The static manager pointers serve as the reference for those comparisons and so are
// reset only after them.
void MainFrame::disconnectFromControllers()
{
    // The process-wide controllers outlive the window: none may call it, or hand out its
    // windows, once it is gone.
    GlobalSwitch* globalSwitch = GlobalSwitch::getInstance();
    globalSwitch->disconnectGlobalSwitchAction(GlobalSwitchAction::MODE_SWITCHED,
                                               &MainFrame::onGlobalModeSwitched, this);
    globalSwitch->disconnectGlobalSwitchAction(GlobalSwitchAction::MODE_ENABLED,
                                               &MainFrame::onGlobalModeEnabled, this);
    // One handler serves both the enabling and the disabling of a mode, hence the same method as
    // above.
    globalSwitch->disconnectGlobalSwitchAction(GlobalSwitchAction::MODE_DISABLED,
                                               &MainFrame::onGlobalModeEnabled, this);
    if (globalSwitch->getGlobalSwitch() == m_modeSwitch) {
        globalSwitch->setGlobalSwitch(nullptr);
    }
    StatusController::getInstance()->removeStatusCtrl(m_statusCtrl);
    if (m_viewPanelArea != nullptr) {
        // A view built from here on joins nothing of a window that is going.
        m_viewPanelArea->dropContentMadeHandlers();
    }
    ToolBarEditorController* memoSwitch = ToolBarEditorController::getInstance();
    memoSwitch->removeToolBar(m_toolBar);
    memoSwitch->removeToolBar(m_verticalToolBar);
    SearchBarToolBarController::getInstance()->removeToolBar(m_toolBar);
    SearchBarToolBarController::getInstance()->removeToolBar(m_verticalToolBar);
    if (TextViewArea* textView = getTextViewArea()) {
        memoSwitch->removeEditor(textView->getEditor());
    }
    // Without a view area the result is null, and dynamic_cast gives null for a view of another
    // type, so either case skips the removal.
    if (auto* searchView =
            m_viewPanelArea != nullptr
                ? dynamic_cast<SearchViewArea*>(m_viewPanelArea->findView(SearchViewArea::VIEW_ID))
                : nullptr) {
        memoSwitch->removeEditor(searchView->getEditor());
    }
    if (auto* summary = m_viewPanelArea != nullptr ? dynamic_cast<SummaryViewArea*>(
                                                         m_viewPanelArea->findView(VIEW_ID_SUMMARY))
                                                   : nullptr) {
        memoSwitch->removeEditor(summary->getEditor());
    }
    if (auto* selective = dynamic_cast<SelectiveViewArea*>(
            m_viewPanelArea->findView(SelectiveViewArea::VIEW_ID))) {
        for (Editor* editor : {selective->getEditorA(), selective->getEditorB()}) {
            memoSwitch->removeEditor(editor);
        }
        m_selectivePlayback.clear();
        m_selectivePause.clear();
        GroupCreatorController::getInstance()->setFilterA(nullptr);
        GroupCreatorController::getInstance()->setFilterB(nullptr);
    }
    CodeManagerEditorController* coding = CodeManagerEditorController::getInstance();
    // Comparing first keeps a code manager that was registered by someone else. The filter
    // controllers below follow the same pattern with their own managers.
    if (coding->getCodeManager() == s_codeManager) {
        coding->setCodeManager(nullptr);
    }
    if (CodeFilterManagerController::getInstance()->getCodeManager() == s_codeManager) {
        CodeFilterManagerController::getInstance()->setCodeManager(nullptr);
    }
    if (TextFilterManagerController::getInstance()->getTextManager() == s_textManager) {
        TextFilterManagerController::getInstance()->setTextManager(nullptr);
    }
    if (GroupFilterManagerController::getInstance()->getGroupManager() == s_groupManager) {
        GroupFilterManagerController::getInstance()->setGroupManager(nullptr);
    }
    if (AIDialogFilterManagerController::getInstance()->getDialogManager() == s_aiDialogManager) {
        AIDialogFilterManagerController::getInstance()->setDialogManager(nullptr);
    }
    MainFrameBreakpointController* breakpoints = MainFrameBreakpointController::getInstance();
    // The setter returns the window registered before, so it doubles as a query: null is set
    // first, and a different previous window is put back. If window B is registered while A is
    // destroyed, the call returns B, B differs from A, and B is restored. A null result is merely
    // set again.
    if (MainFrameLink* previous = breakpoints->setMainFrame(nullptr); previous != this) {
        breakpoints->setMainFrame(previous);
    }
    ElementStyleAwarenessController* styles = ElementStyleAwarenessController::getInstance();
    if (MainFrameLink* previous = styles->setMainFrame(nullptr); previous != this) {
        styles->setMainFrame(previous);
    }
    // The text manager's place stands for that of the other managers: if its top-level parent is
    // this window, the whole group of pointers is reset. If it is null or lives elsewhere, they
    // are left as they are.
    if (s_textManager != nullptr && s_textManager->GetParent() != nullptr &&
        wxGetTopLevelParent(s_textManager) == this) {
        // This must come before the pointer is reset, since it compares against it.
        if (TextManagerEditorController::getInstance()->getTextManager() == s_textManager) {
            TextManagerEditorController::getInstance()->setTextManager(nullptr);
        }
        s_textManager = nullptr;
        s_codeManager = nullptr;
        if (s_groupManager != nullptr) {
            GroupCreatorController::getInstance()->setGroupManager(nullptr);
            GroupCreatorController::getInstance()->setGroupEditDlg(nullptr);
        }
        MnemonicManagerEditorController::getInstance()->setMnemonicManager(nullptr);
        s_groupManager = nullptr;
        s_aiDialogManager = nullptr;
        s_q7AccountManager = nullptr;
        s_q7xJobManager = nullptr;
        s_mnemonicsManager = nullptr;
        s_automaticManager = nullptr;
    }
    AutoPlayPauseController::setAutomaticFunctionsManager(nullptr);
    // The foot switch is owned through this static pointer. Deleting null does nothing, so a
    // window without one needs no test, and the reset keeps a later window from seeing a dangling
    // pointer.
    delete s_footswitch;
    s_footswitch = nullptr;
}

void MainFrame::createIcons()
{
    SetIcons(Q7IconBundle::getInstance()->getIcons());
}

void MainFrame::refreshTitle()
{
    // A project without a file shows the translated "NEW_PROJECT" text in place of its path. To
    // stay correct the title must be refreshed after the path changes.
    const wxString project =
        m_curProjectFile.empty() ? languageStringOrKey("NEW_PROJECT") : m_curProjectFile;
    SetTitle(project + " - " + PRODUCT_VERSION);
}

void MainFrame::startAutosaveTimer()
{
    const int minutes = mainPrefs != nullptr ? mainPrefs->GetPrefInt(PREFID_AUTOSAVE_TIME) : 0;
    // A period of 0 would fire on every idle pass: without a positive interval there is no
    // autosave.
    if (minutes > 0) {
        // The timer counts in milliseconds: 5 minutes become 300000. Starting a running timer
        // restarts it with the new period, so the method can be called again after the setting
        // changes.
        m_autosaveTimer.Start(minutes * 60000, wxTIMER_CONTINUOUS);
    } else {
        m_autosaveTimer.Stop();
    }
}

void MainFrame::refreshMainPanel() const
{
    if (m_mainPanel == nullptr) {
        return;
    }
    // Freezing holds back painting, so the new layout appears in one go. Each Freeze needs its
    // Thaw, which is why the null test returns before it.
    m_mainPanel->Freeze();
    m_mainPanel->Layout();
    m_mainPanel->Refresh(true);
    m_mainPanel->Thaw();
}

TextViewArea* MainFrame::getTextViewArea() const
{
    if (m_viewPanelArea == nullptr) {
        return nullptr;
    }
    // Null also when the view under this id is of another type, so callers have to test the
    // result.
    return dynamic_cast<TextViewArea*>(m_viewPanelArea->getView(TextViewArea::VIEW_ID));
}

bool MainFrame::hasAnyAccountFeature() const
{
    const FeatureController* features = FeatureController::getInstance();
    return features->isAnyAICreateFeatureEnabled() ||
           features->isFeatureEnabled(FeatureId::Q7X_SERVICE);
}

void MainFrame::initComponents()
{
    // The views come first, so that they are already in place when updatePPI runs.
    initViews();
    updatePPI();
}
