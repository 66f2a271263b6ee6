#pragma once

#include "app/MainWindowLink.h"
#include "gui/component/Component.h"
#include "gui/dialogs/MainLockStack.h"
#include "gui/dialogs/Q7DialogEventProvider.h"
#include "gui/draw/ScrollBarSupport.h"
#include "gui/ppi/PPISupport.h"
#include "gui/scaling/BreakpointAwareness.h"
#include "gui/scaling/MainFrameLink.h"
#include "settings/PreferenceObserver.h"
#include "utils/EnumNames.h"
#include "utils/OpToken.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <memory>
#include <vector>

class AIDialogManager;
class AutomaticFunctionsManager;
class CodeManager;
class FileDropPanel;
class FootSwitch;
class GroupManager;
class MnemonicManager;
class PreferenceDlg;
class Q7Button;
class Q7ButtonVisibilityController;
class Q7InvisibleSplitter;
class Q7XAccountManager;
class Q7XJobManager;
class StatusCtrl;
class Switch;
template <typename Page> class Q7Book;
class Text;
class TextManager;
class TextViewArea;
class ToolBar;
class VerticalToolBar;
class ViewPanelArea;
class ViewSelector;
struct ViewSelectorData;
class wxBoxSizer;
class wxPanel;
class wxSizeEvent;

class ViewSelectorViewAreaController;
class ViewSelectorSearchFilterStatusCtrlController;
class ViewSelectorToolBarController;
class ViewSelectorToolBarTextManagerController;
class TextManagerViewSelectorController;
class TextManagerQ7XClientController;
class ToolBarSyncController;
class AIDialogManagerViewSelectorController;
class GroupManagerViewSelectorController;
class CodeManagerViewSelectorController;
class PinBoardToolBarController;
class TextManagerMediaBarController;

struct Q7ButtonVisibilityControllerActionSlotData;
struct FeatureActionSlotData;
struct GlobalSwitchActionSlotData;

/// What the user wants of the side columns; changed only by the user's show and hide actions.
struct MainFrameData {
    bool leftManagersShown = true;
    bool rightManagersShown = true;
};

/// The window size last seen while the window was neither maximised nor full screen.
struct MainFrameState {
    wxSize normalSize = wxDefaultSize;
};

/// The main window: three columns (side panels left, views in the middle, status line, mode
/// switch and code system or text substitutions right), the arrow buttons that collapse the side
/// columns, the wiring of its panels' controllers, and the busy-lock stack
/// (`MainFrame::MainLocker`, `addLock`, `removeLock`) from which the application's event filter
/// learns what to swallow. It is the parent whose closing, moving or minimising the dialogs
/// inside it follow. One per process, built by start-up; owned by the GUI library once created.
/// Main thread only.
class MainFrame : public wxFrame,
                  public MainWindowLink,
                  public MainFrameLink,
                  public Q7DialogEventProvider,
                  public Component<MainFrameData, MainFrameState>,
                  public PreferenceObserver,
                  public BreakpointAwareness,
                  public PPISupport,
                  public ScrollBarSupport,
                  public MainLockStack {
public:
    MainFrame(const wxPoint& position, const wxSize& size);
    ~MainFrame() override;

    wxTopLevelWindow* getWindow() override { return this; }

    // The busy lock, answered from the lock stack.
    bool isLocked() const override { return MainLockStack::isLocked(); }
    wxWindow* getLockException() const override { return MainLockStack::getLockException(); }
    bool blockEventsFor(wxWindow* window) const override
    {
        return MainLockStack::blockEventsFor(window);
    }

    wxSize getMainFrameSize() const override { return GetSize(); }

    // ---- Construction, layout, sizing and wiring ----

    /// The autosave timer's id.
    static constexpr int AUTOSAVE_TIMER_ID = 123;
    /// Window ids of the main panel and the two side columns.
    static constexpr int MAIN_PANEL_ID = 101;
    static constexpr int LEFT_PANEL_ID = 228;
    static constexpr int RIGHT_PANEL_ID = 317;

    /// Sets the frame's icons from the program's icon bundle.
    void createIcons();
    /// The title: the project file's full path (or the text of "NEW_PROJECT") and the version.
    void refreshTitle();
    /// The current project file; empty for a new project.
    const wxString& getCurProjectFile() const { return m_curProjectFile; }
    /// Sets the current project file (empty for a new project); the title follows with
    /// `refreshTitle`.
    void setCurProjectFile(const wxString& path) { m_curProjectFile = path; }
    /// Freezes the main panel, lays it out, refreshes it and thaws it.
    void refreshMainPanel() const override;
    void freezeMainFrame() override { Freeze(); }
    void thawMainFrame() override { Thaw(); }

    // The side panels, one per process, set while the window is built.
    static TextManager* getTextManager() { return s_textManager; }
    static CodeManager* getCodeManager() { return s_codeManager; }
    static GroupManager* getGroupManager() { return s_groupManager; }
    static AIDialogManager* getAIDialogManager() { return s_aiDialogManager; }
    static AutomaticFunctionsManager* getAutomaticManager() { return s_automaticManager; }
    static MnemonicManager* getMnemonicsManager() { return s_mnemonicsManager; }
    static Q7XAccountManager* getAccountManager() { return s_q7AccountManager; }
    static Q7XJobManager* getJobManager() { return s_q7xJobManager; }
    static FootSwitch* getFootSwitch() { return s_footswitch; }

    /// The text view of the view container; null when there is none.
    TextViewArea* getTextViewArea() const;
    ViewSelector* getViewSelector() const { return m_viewSelector; }
    ViewPanelArea* getViewPanelArea() const { return m_viewPanelArea; }
    /// The frame's drop target for files (owned by the frame).
    FileDropPanel* getFileDropPanel() const { return m_fileDropPanel; }
    wxPanel* getMainPanel() const { return m_mainPanel; }
    wxPanel* getLeftPanel() const { return m_leftPanel; }
    wxPanel* getCenterPanel() const { return m_centerPanel; }
    wxPanel* getRightPanel() const { return m_rightPanel; }
    wxPanel* getMnemonicsPanel() const { return m_mnemonicsPanel; }
    wxPanel* getRightCollapsedStrip() const { return m_rightCollapsedStrip; }
    ToolBar* getToolBar() const { return m_toolBar; }
    VerticalToolBar* getVerticalToolBar() const { return m_verticalToolBar; }
    Switch* getModeSwitch() const { return m_modeSwitch; }
    StatusCtrl* getStatusCtrl() const { return m_statusCtrl; }
    Q7Book<LeftManagerPages>* getLeftManagerBook() const { return m_leftManagerBook; }
    Q7InvisibleSplitter* getAIDialogSplitter() const { return m_aiDialogSplitter; }
    Q7InvisibleSplitter* getMnemonicsSplitter() const { return m_mnemonicsSplitter; }
    wxTimer& getAutosaveTimer() { return m_autosaveTimer; }
    OpToken& getOpToken() { return m_opToken; }
    Q7Button* getHideLeftButton() const { return m_hideLeftButton; }
    Q7Button* getShowLeftButton() const { return m_showLeftButton; }
    Q7Button* getHideRightButton() const { return m_hideRightButton; }
    Q7Button* getShowRightButton() const { return m_showRightButton; }
    const MainFrameData& getData() const { return data; }
    const MainFrameState& getState() const { return state; }

    void setFirstToFocus(wxWindow* window) { m_firstToFocus = window; }
    wxWindow* getFirstToFocus() override { return m_firstToFocus; }

    /// Whether an AI create feature (1 or 3) or the online transcription service (6) is on.
    bool hasAnyAccountFeature() const;

    // Sizing and layout breakpoints.
    int getScaledCollapseThreshold() const override { return *m_scaledCollapseThreshold; }
    int getScaledMinWidth() const override { return *m_scaledMinWidth; }
    double getScaleFactor() const override { return determineScale(); }
    double getMainFrameScale() const override { return determineScale(); }
    /// Ends the start-up phase: one forced breakpoint evaluation, then a relayout. Only the first
    /// call acts.
    void finishStartup() override;
    bool isDuringStartup() const { return m_duringStartup; }
    /// Below the collapse threshold hides the left column when both are shown (and the user
    /// wants both); at or above it shows the left column again when the user wants it.
    void collapseManagersIfNeeded(int width) const;
    /// The minimum window size and the groups panel's minimum size, after every rescaling.
    void updateSizes() override;
    void onBreakpointChange(const BreakpointEvent& event) override;
    void onPPIChanged(wxDPIChangedEvent& event) override;

    // Wiring.
    /// Builds the views the tab bar offers, hands them to it, sets the first focus; returns them.
    ViewSelectorData initViews();
    /// Chooses the left column's page from the global mode and the features.
    void updateLeftManagerBook();
    /// Shows the account and AI dialog slots the features ask for.
    void updateFeatureDependentManagerSlots();
    /// Sets the content condition of the AI read features from the active project.
    void updateAIReadFeatureConditions() override;
    /// Sets the AI preference condition of the AI create features.
    static void updateAIPreferenceCondition();
    /// Whether the active project holds an AI comment, or an AI dialog.
    static bool hasShortImpulses();
    static bool hasAIDlgs();
    void onPreferenceEvent(wxString key, PreferenceEventType type) override;

protected:
    void initControllers() override;
    void createComponents() override;
    void connectComponents() override;
    void initComponents() override;

private:
    void createLeftPanel();
    void createRightPanel();
    wxPanel* createGlobalSwitchPanel();
    wxPanel* createSplitterRepresentation(wxWindow* parent, int alignment);
    void registerAsPreferenceObserver();
    /// Takes the window out of the process-wide controllers and forgets its side panels.
    void disconnectFromControllers();
    /// Starts the autosave timer, repeating, with the preference's period in minutes.
    void startAutosaveTimer();
    void onSize(wxSizeEvent& event);
    /// Shows `text` in the text view (the texts panel's selection listener).
    void showSelectedText(const std::shared_ptr<Text>& text);

    SlotResult onManagerVisibilityChanged(Q7ButtonVisibilityControllerActionSlotData data);
    SlotResult onFeature(FeatureActionSlotData data);
    SlotResult onGlobalModeSwitched(GlobalSwitchActionSlotData data);
    SlotResult onGlobalModeEnabled(GlobalSwitchActionSlotData data);

    /// The queue of long project operations (loading, importing, new project, saving).
    OpToken m_opToken;
    Q7Book<LeftManagerPages>* m_leftManagerBook = nullptr;
    bool m_duringStartup = true;
    wxPanel* m_mnemonicsPanel = nullptr;
    wxWindow* m_firstToFocus = nullptr;
    wxPanel* m_mainPanel = nullptr;
    ViewPanelArea* m_viewPanelArea = nullptr;
    FileDropPanel* m_fileDropPanel = nullptr;
    ToolBar* m_toolBar = nullptr;
    VerticalToolBar* m_verticalToolBar = nullptr;
    wxPanel* m_leftPanel = nullptr;
    wxPanel* m_aiDialogSeparator = nullptr;
    Q7InvisibleSplitter* m_aiDialogSplitter = nullptr;
    wxPanel* m_rightPanel = nullptr;
    wxPanel* m_centerPanel = nullptr;
    Q7Button* m_showLeftButton = nullptr;
    Q7Button* m_hideLeftButton = nullptr;
    Q7Button* m_showRightButton = nullptr;
    Q7Button* m_hideRightButton = nullptr;
    wxPanel* m_rightCollapsedStrip = nullptr;
    wxBoxSizer* m_mainSizer = nullptr;
    // The controllers live as long as the window: they hold its windows.
    std::unique_ptr<Q7ButtonVisibilityController> m_hideLeftController;
    std::unique_ptr<Q7ButtonVisibilityController> m_showLeftController;
    std::unique_ptr<Q7ButtonVisibilityController> m_hideRightController;
    std::unique_ptr<Q7ButtonVisibilityController> m_showRightController;
    wxString m_curProjectFile;
    int* m_scaledCollapseThreshold = nullptr;
    wxSize* m_scaledGroupManagerMinSize = nullptr;
    int* m_scaledMinWidth = nullptr;
    wxTimer m_autosaveTimer;
    ViewSelector* m_viewSelector = nullptr;
    StatusCtrl* m_statusCtrl = nullptr;
    Switch* m_modeSwitch = nullptr;
    Q7InvisibleSplitter* m_mnemonicsSplitter = nullptr;
    PreferenceDlg* m_preferenceDlg = nullptr;
    /// The splitters of the side columns; they are no child windows, so the window owns them.
    std::vector<std::unique_ptr<Q7InvisibleSplitter>> m_splitters;
    std::unique_ptr<ViewSelectorViewAreaController> m_viewSelectorViewAreaController;
    std::unique_ptr<ViewSelectorSearchFilterStatusCtrlController>
        m_viewSelectorSearchFilterStatusCtrlController;
    std::unique_ptr<ViewSelectorToolBarController> m_viewSelectorToolBarController;
    std::unique_ptr<ViewSelectorToolBarTextManagerController>
        m_viewSelectorToolBarTextManagerController;
    std::unique_ptr<TextManagerViewSelectorController> m_textManagerViewSelectorController;
    std::unique_ptr<TextManagerQ7XClientController> m_textManagerQ7XClientController;
    std::unique_ptr<ToolBarSyncController> m_toolBarSyncController;
    std::unique_ptr<AIDialogManagerViewSelectorController> m_aiDialogManagerViewSelectorController;
    std::unique_ptr<GroupManagerViewSelectorController> m_groupManagerViewSelectorController;
    std::unique_ptr<CodeManagerViewSelectorController> m_codeManagerViewSelectorController;
    std::unique_ptr<PinBoardToolBarController> m_pinBoardToolBarController;
    std::unique_ptr<TextManagerMediaBarController> m_textManagerMediaBarController;

    static TextManager* s_textManager;
    static CodeManager* s_codeManager;
    static GroupManager* s_groupManager;
    static AIDialogManager* s_aiDialogManager;
    static Q7XAccountManager* s_q7AccountManager;
    static Q7XJobManager* s_q7xJobManager;
    static MnemonicManager* s_mnemonicsManager;
    static AutomaticFunctionsManager* s_automaticManager;
    static FootSwitch* s_footswitch;

    // ---- Saving, questions before leaving, autosave, crash recovery and new project ----

private:
    /// Sets up what saving needs once the window's parts exist (autosave and its timer's
    /// handler, the command observer); called once by the constructor.
    void setUpSaving();

    // ---- Opening and loading files, menus, command and key dispatch, closing ----

private:
    /// Sets up the menu bar and the handlers of menu commands and keys; called once by the
    /// constructor.
    void setUpMenusAndDispatch();
};
