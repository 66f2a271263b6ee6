#pragma once

#include "app/MainWindowLink.h"
#include "app/mainframe/MainFrameOpening.h"
#include "app/mainframe/MainFrameSaving.h"
#include "gui/component/Component.h"
#include "gui/dialogs/MainLockStack.h"
#include "gui/dialogs/Q7DialogEventProvider.h"
#include "gui/draw/ScrollBarSupport.h"
#include "gui/ppi/PPISupport.h"
#include "gui/scaling/BreakpointAwareness.h"
#include "gui/scaling/MainFrameLink.h"
#include "import/LoadResult.h"
#include "settings/PreferenceObserver.h"
#include "utils/EnumNames.h"
#include "utils/LongWork.h"
#include "utils/OpToken.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class MainMenu;
class wxCloseEvent;
class wxCommandEvent;
namespace boost::filesystem {
class path;
}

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
class SidePanelColumnFit;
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
class AIDialog;
class DocumentExporter;
enum class ProjectSummary;

class ViewSelectorViewAreaController;
class ViewSelectorSearchFilterStatusCtrlController;
class ViewSelectorToolBarController;
class ViewSelectorToolBarTextManagerController;
class TextManagerViewSelectorController;
class TextManagerQ7XClientController;
class SearchViewArea;
class SelectiveViewArea;
class ToolBarEditorController;
class ToolBarExportViewController;
class ToolBarSyncController;
class AIDialogManagerViewSelectorController;
class GroupManagerViewSelectorController;
class CodeManagerViewSelectorController;
class PinBoardToolBarController;
class TextManagerMediaBarController;
class PlaybackEditorController;
class EditorActionPauseController;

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
    /// As the lock stack answers; but while a long work runs under a lock of one of this
    /// window's panels, the window's own close is not blocked (MainFrameLongWork.cpp).
    bool blockEventsFor(wxWindow* window) const override;

    wxSize getMainFrameSize() const override { return GetSize(); }
    bool isMainFrameDuringStartup() const override { return m_duringStartup; }
    MainFrameActionSignals* getMainFrameActionSignals() override { return &m_mainFrameActions; }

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
    /// Puts the status line beside the mode switch, or in a row of its own under it where the
    /// switch leaves it too little room.
    void placeStatusLine(wxPanel* panel);
    wxPanel* createSplitterRepresentation(wxWindow* parent, int alignment);
    void registerAsPreferenceObserver();
    /// Joins the tool bars and every view's parts to the "current view" export rule.
    void joinViewExport();
    /// Joins the selective view, once built, to the tool bars, the memo switch, playback and the
    /// group creator.
    void joinSelectiveView(SelectiveViewArea& selective, ToolBarExportViewController& exports,
                           ToolBarEditorController& memoSwitch);
    /// Takes the window out of the process-wide controllers and forgets its side panels.
    void disconnectFromControllers();
    /// Starts the autosave timer, repeating, with the preference's period in minutes.
    void startAutosaveTimer();
    void onSize(wxSizeEvent& event);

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
    wxBoxSizer* m_switchRow = nullptr;
    wxBoxSizer* m_statusRow = nullptr;
    const int* m_statusLeastWidth = nullptr;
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
    /// The sharing of the left column's pages among their panels in a short window, and the
    /// scaled heights of a panel's head with two rows and of its head alone.
    std::vector<std::unique_ptr<SidePanelColumnFit>> m_columnFits;
    const int* m_scaledManagerLeastHeight = nullptr;
    const int* m_scaledManagerHeadHeight = nullptr;
    std::unique_ptr<ViewSelectorViewAreaController> m_viewSelectorViewAreaController;
    std::unique_ptr<ViewSelectorSearchFilterStatusCtrlController>
        m_viewSelectorSearchFilterStatusCtrlController;
    std::unique_ptr<ViewSelectorToolBarController> m_viewSelectorToolBarController;
    std::unique_ptr<ViewSelectorToolBarTextManagerController>
        m_viewSelectorToolBarTextManagerController;
    std::unique_ptr<TextManagerViewSelectorController> m_textManagerViewSelectorController;
    std::unique_ptr<TextManagerQ7XClientController> m_textManagerQ7XClientController;
    std::unique_ptr<ToolBarSyncController> m_toolBarSyncController;
    std::unique_ptr<ToolBarExportViewController> m_toolBarExportViewController;
    std::unique_ptr<AIDialogManagerViewSelectorController> m_aiDialogManagerViewSelectorController;
    std::unique_ptr<GroupManagerViewSelectorController> m_groupManagerViewSelectorController;
    std::unique_ptr<CodeManagerViewSelectorController> m_codeManagerViewSelectorController;
    std::unique_ptr<PinBoardToolBarController> m_pinBoardToolBarController;
    std::unique_ptr<TextManagerMediaBarController> m_textManagerMediaBarController;
    // The selective view's sides A and B: each editor's playback requests reach its side's
    // player, and its editor actions pause that player. The view's library lies below these
    // controllers, so the window joins them.
    std::vector<std::unique_ptr<PlaybackEditorController>> m_selectivePlayback;
    std::vector<std::unique_ptr<EditorActionPauseController>> m_selectivePause;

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

public:
    /// The local time that names autosave files.
    using AutosaveClock = std::function<wxDateTime()>;

    /// Saves the active project asynchronously: asks for a path when `saveAs` (a cancelled
    /// question ends the call and the lease), copies the project, clears the dirty flag and
    /// writes the copy on the thread "MainFrame::saveProjectAsync"; the completion comes back
    /// to the main thread (`onAfterSaveProject`). `lease` (the operation queue's lease) is kept
    /// until that completion has run (or was dropped with the window), so a close meanwhile
    /// waits for the save's end to be said. Never leaves the project clean when nothing was
    /// written. Main thread only.
    template <typename Lease> void saveProjectAsync(bool saveAs, Lease lease)
    {
        startSaveProjectAsync(saveAs, std::make_shared<Lease>(std::move(lease)));
    }
    /// Saves the active project on the calling (main) thread; true when the file was written.
    bool saveProject(bool saveAs);
    /// A registered copy of the active project (dirty flag unchanged, temporary AI messages left
    /// out) with its item mapping; the caller removes it. Main thread only.
    ProjectSnapshot createProjectSnapshotForExport();
    /// The same for a save, an autosave or a recovery copy: the snapshot keeps its codings as
    /// records that only the project writer reads (`ProjectSnapshotCommand::createForProjectFile`).
    /// `paced`: outside long work the copy is a work of its own (`LongWork::OnQuit::FINISH`,
    /// `LongWork::Answer::PAINT_KEEPING_INPUT`) between whose steps the window paints, the keys
    /// typed meanwhile kept for the project it leaves; inside long work the running one paces it.
    /// A quit meanwhile ends the program once the copy is written.
    ProjectSnapshot createProjectSnapshotForProjectFile(bool paced);
    ProjectSnapshot takeSnapshot(bool forProjectFile);
    /// Deletes the status lines of running AI requests from every document of a snapshot.
    static void removeTemporaryAIMessages(const std::shared_ptr<Project>& snapshot);
    /// With `saveAs`, asks for the target and puts it into `path`; false when cancelled.
    bool onPreSaveProject(bool saveAs, wxString& path);
    /// Writes the project file; false on any failure, never throws.
    static bool onDoSaveProject(const boost::filesystem::path& target,
                                const std::shared_ptr<Project>& project);
    /// Builds the project XML and writes it through the safe write; false on failure.
    static bool writeQ7ProjectFile(std::shared_ptr<Project> project,
                                   const boost::filesystem::path& target);
    /// The completion of a save, main thread: success updates path, title, recent files and
    /// crash guard; failure shows the failure message and marks the project dirty again.
    void onAfterSaveProject(bool ok, wxString path, boost::filesystem::path target);

    /// Asks whether a dirty project is saved first: true when the caller may go on (clean,
    /// discarded, or saved), false when it must stop.
    bool saveIfDirty();
    /// Asks whether to close while AI requests are running (only when AI features are on);
    /// true when closing may go on.
    bool confirmCloseWithPendingAIRequests();
    /// Sets whether AI requests are running (the AI request controller answers; none by
    /// default) and hands back the query replaced.
    static std::function<bool()> setActiveAIRequestsQuery(std::function<bool()> query);
    /// Sets what cancels the running AI requests once the user agreed to close (the AI request
    /// controller; nothing by default) and hands back the one replaced.
    static std::function<void()> setActiveAIRequestsCancel(std::function<void()> cancel);
    /// The close handler's step for a running save (`queueBusy`: the operation queue holds a
    /// lease). True when closing may go on; otherwise the close is to be refused: the wait
    /// message was shown (the window then closes itself after a successful save) or is shown
    /// already.
    bool waitForRunningSaveBeforeClose(bool queueBusy);
    /// The command observer: re-evaluates the AI read features once a merge's context ends.
    void onCommandEvent(CommandEvent* event);

    /// The handler of the autosave timer: `autosave(false)`.
    void onAutosave(wxTimerEvent& event);
    /// Writes an autosave copy of the active project when it is dirty (always with `force`) on
    /// a worker thread; the project, its path and dirty flag stay untouched. A timer's call while
    /// the previous autosave still writes is skipped; a forced one (the protective copy before a
    /// merge) first waits until that write has ended, so its copy holds the latest changes.
    /// Main thread only.
    void autosave(bool force);
    /// The autosave file for the current project file and the clock's time.
    wxString buildFullAutosavePath() const;
    /// Replaces the clock of the autosave names (empty: the system's local time) and hands back
    /// the one replaced.
    AutosaveClock setAutosaveClock(AutosaveClock clock);
    /// Whether an autosave thread has not reported back yet.
    bool isAutosaveRunning() const { return m_autosavesRunning > 0; }
    /// The autosave of a dirty project written at once on this thread, after a running
    /// autosave has reported, and recorded in the lock file as an autosave is. For a quit
    /// request from outside: a kill after it loses nothing. Nothing once the close went through.
    void writeRecoveryCopy() override;
    void cancelAIRequests() override;

    /// Reopens what a crashed instance wrote last and gives it that project's own path and
    /// dirty state, as one job of the operation queue (after a running one).
    void recoverProject(const LockfileData& data) override;

    /// Empties the active project (the same object stays active), resets the views, clears the
    /// histories and the crash guard's file keys; no path, clean.
    void newProject();
    /// Handles (false) or drops (true) the pending events, then empties the registries of the
    /// active and the temporary project.
    static void clearRegistries(bool deletePendingEvents);
    /// A path the next save starts from instead of the project file (set by an import).
    void setProposedSavePath(const wxString& path) { m_proposedSavePath = path; }
    bool isSaveInProgress() const { return m_saveInProgress; }

    /// The main window's action signal.
    MainFrameActionObserveable& getMainFrameActions() { return m_mainFrameActions; }
    void notifyMainFrameAction(MainFrameAction action);

private:
    /// Sets up what saving needs once the window's parts exist (autosave and its timer's
    /// handler, the command observer); called once by the constructor.
    void setUpSaving();
    void startSaveProjectAsync(bool saveAs, std::shared_ptr<void> lease);
    /// The recovery's load and, when it loaded, the crashed project's path and dirty state.
    void runRecovery(const LockfileData& data);
    /// The chosen path, or none when the question was cancelled.
    std::optional<wxString> choosePath(bool saveAs);
    /// Puts back the state of a save that wrote nothing, and tells the user; the snapshot (if
    /// any) is released.
    void failSaveWithoutWrite(std::shared_ptr<Project> snapshot);
    /// A save failed: a close that waited for it is off, and so is the quit, so that the
    /// failure is told and the changes stay.
    void keepProgramAfterFailedSave();
    /// The completion of an autosave, main thread: releases the snapshot and records the copy.
    void onAutosaveDone(bool ok, const boost::filesystem::path& target,
                        std::shared_ptr<Project> snapshot);
    /// Keeps the newest autosave copies of the written copy's project file and deletes the
    /// older ones, except every copy that a lock file names for a recovery.
    static void pruneAutosaveCopies(const boost::filesystem::path& written);
    /// Blocks until the autosave thread started last has written its file and posted its
    /// completion.
    void waitForRunningAutosaveWrite();
    static std::function<bool()>& activeAIRequestsQuery();
    static std::function<void()>& activeAIRequestsCancel();

    std::optional<wxString> m_proposedSavePath;
    bool m_saveInProgress = false;
    bool m_closeAfterSave = false;
    MessageDlg* m_saveWaitDialog = nullptr;
    /// A save completion that arrived while the close handler showed the wait message.
    std::function<void(MainFrame&)> m_completionAfterWait;
    bool m_mergeContextOpen = false;
    /// Autosave threads whose completion has not run yet.
    int m_autosavesRunning = 0;
    /// Set by the autosave thread started last once its completion is posted.
    std::shared_ptr<AutosaveWriteDone> m_lastAutosaveWrite;
    AutosaveClock m_autosaveClock;
    MainFrameActionObserveable m_mainFrameActions;
    std::unique_ptr<CommandObserver> m_commandObserver;
    /// Expires the targets of the save and autosave threads' completions with the window.
    SafeCallGuard m_saveCallGuard;

    // ---- Opening and loading files, menus, command and key dispatch, closing ----

public:
    /// The application hotkeys that the event filter hands over (undo, redo, save, save as,
    /// open, new text, new group); a matching key is consumed.
    void onKeyDown(wxKeyEvent& event) override;
    /// Shows the open dialog and opens the chosen files by their kind; an invalid selection
    /// shows the refusal, a cancelled dialog does nothing.
    void open();
    /// Opens files by the kind of the first: one project is loaded (queued), one REFI-QDA file
    /// imported, documents imported as texts, media files made into new texts. Any other
    /// selection shows the refusal and changes nothing.
    void open(const wxArrayString& paths) override;
    /// Queues the load of a project file on the operation queue (runs at once when the queue
    /// is free). The outcome is reported through the status line, dialogs and the window.
    void loadProject(const boost::filesystem::path& path);
    /// The refusal of a file selection, naming the accepted combinations.
    void showInvalidFileSelectionMessage();
    /// The message that the file (its name without folder) is damaged or not supported.
    void showFileErrorDlg(const wxString& fileName);
    /// The reason that the reader of a project file gave (`result`, when there is one and it
    /// names a failure), else the message that the file is damaged or not supported.
    void showLoadFailureDlg(const wxString& fileName, const LoadResult* result);
    /// The import-complete message with the warnings (UTF-8 text), one per line.
    void showImportWithWarningsDlg(const std::list<std::string>& warnings);

    /// Carries out a command id of the menu bar or a popup; unknown ids do nothing.
    void onMainMenu(wxCommandEvent& event);
    /// The recent-projects commands: clear the list, or load the chosen entry.
    void onLoadMenu(wxCommandEvent& event);
    /// New text, new text for a media file, import of text documents.
    void onTextMenu(wxCommandEvent& event);
    /// The close handler: begins the program's quit, drops waiting jobs, asks the due questions,
    /// waits for a running save and tears the project down before the window goes. A close
    /// requested while the questions are open, or after the close went through, is refused: the
    /// first one decides. A close that comes inside a wait (a loop of its own, a paint between
    /// two steps of work) ends the waits and closes the window from the main loop. Cancel to a
    /// question withdraws the quit.
    void onQuit(wxCloseEvent& event);
    bool isClosing() const override { return m_closing != Closing::NO; }
    bool handQuitToRunningWork() override { return handQuitToLongWork(true); }
    /// While a project opens (from the read of its file until its text is on screen), called at
    /// each paint of the load: takes the user's keys, clicks and wheel turns out of the display's
    /// queue, so that none lands on the start page or waits for a window or question that the
    /// load shows later. Keys are refused (the status line says so once the project is open);
    /// the quit key and a close request of the window end the load and then the program.
    /// Returns whether the user asked to quit; false when no project opens.
    bool takeInputWhileOpening();
    /// Whether the user asked to quit while the project that now opens was opening (taken by
    /// `takeInputWhileOpening`); the load ends at its next step.
    bool isQuitAskedWhileOpening() const { return m_opening.active && m_opening.quit; }
    /// Whether a project is being opened (`OpeningScope`).
    bool isOpening() const { return m_opening.active; }
    /// Writes the window size and maximised state into the preferences.
    void persistWindowSize();
    /// One undo or redo step of the active project, when there is one. The step of a merge runs
    /// as long work: the window paints and shows its text meanwhile, and a quit waits for its
    /// end, as the step is never left half-way.
    void undo() const;
    void redo() const;
    /// The undo context that encloses a merge of another project.
    static constexpr int MERGE_CONTEXT = 13;

    /// The menu bar, null before it is built.
    MainMenu* getMainMenu() const { return m_mainMenu; }
    /// The active editor as the edit commands and the Edit menu see it.
    EditTarget& getEditTarget() { return *m_editTarget; }
    /// Replaces the active editor's link (null: the window's own, the editor that the active
    /// editor tracking names) and hands back the one replaced.
    std::unique_ptr<EditTarget> setEditTarget(std::unique_ptr<EditTarget> target);
    /// The operations whose dialogs and exports come from other parts of the program.
    MainWindowOperations& getOperations() { return *m_operations; }
    /// Replaces them (null: the window's own) and hands back the ones replaced.
    std::unique_ptr<MainWindowOperations>
    setOperations(std::unique_ptr<MainWindowOperations> operations);
    /// Opens the preference window at the top-left corner of the text list on `page` (-1: the
    /// page shown last).
    void showPreferences(int page);
    /// The preference window, made when first asked for: most sessions never open it, and it
    /// is one of the costliest parts of the window to build.
    PreferenceDlg* getPreferenceDlg();

private:
    /// Sets up the menu bar and the handlers of menu commands and keys; called once by the
    /// constructor.
    void setUpMenusAndDispatch();
    void createMenuBar();
    void bindButtonCommands();
    /// The text commands and merging, which the menu bar and the popups both send.
    void bindTextAndMergeCommands(const wxEventTypeTag<wxCommandEvent>& type);
    /// The drop target of files on the window and its controller.
    void createFileDrop();
    /// Runs `job` on the operation queue; an exception escaping a job started at once is logged
    /// and the text of `failureKey` shown as an error status.
    void startOperation(const wxString& failureKey, std::function<void(OpToken::Lease)> job);
    void saveThroughQueue(bool saveAs);
    void newProjectThroughQueue();
    /// The load job of `loadProject`; never leaves the project in LOADING.
    void runLoadJob(const boost::filesystem::path& path);
    /// Empties what a load step that threw may have left (a path or read content).
    void discardFailedLoad();
    void afterSuccessfulRead(const boost::filesystem::path& path);
    /// The project just read differs from its file (the read removed what it could not keep):
    /// it counts as changed.
    void markChangedByTheRead();
    /// The side panels and views follow the project that was (or failed to be) loaded.
    void refreshAfterLoad();
    void importDocuments(const wxArrayString& paths);
    void newTextsForMedia(const wxArrayString& paths);
    /// The focused native text field, or null.
    static wxTextCtrl* focusedTextCtrl();
    void showCopyHint();

    /// A project opens for the lifetime of the object: the start page says so and takes no
    /// clicks, and the user's input goes to `takeInputWhileOpening`.
    class OpeningScope {
    public:
        explicit OpeningScope(MainFrame& frame);
        ~OpeningScope();
        OpeningScope(const OpeningScope&) = delete;
        OpeningScope& operator=(const OpeningScope&) = delete;

    private:
        MainFrame& m_frame;
    };
    /// A long work of an opening: the reading and the filling, which a quit stops
    /// (`WorkStopped` from their steps), and the steps that follow a load, which a quit lets
    /// finish. A quit goes the opening's way (`OpeningScope`, or the main loop's once the scope
    /// has ended), not that of other long work: no input is taken from the queue for it.
    class OpeningWork {
    public:
        OpeningWork(MainFrame& frame, LongWork::OnQuit onQuit);
        ~OpeningWork();
        OpeningWork(const OpeningWork&) = delete;
        OpeningWork& operator=(const OpeningWork&) = delete;

        LongWork& get() { return *m_work; }

    private:
        MainFrame& m_frame;
        std::optional<LongWork> m_work;
        const LongWork* m_previous;
    };
    /// Whether the key pressed is the quit command's key of the menu bar.
    bool isQuitKey(std::uint32_t character, int modifiers) const;
    /// After the load: the window closes when the user asked to quit while it ran.
    void endOpening();

    struct Opening {
        bool active = false;
        bool quit = false;
        bool keysRefused = false;
        /// A quit was requested from outside before the opening began (start-up finishes it,
        /// a recovered project among it, and then quits): only one that comes later ends it.
        bool quitRequestedBefore = false;
        /// The quit came from outside while the opening ran (a quit signal), whose request
        /// left the recovery copy to the opening's end: the close writes it first.
        bool quitFromOutside = false;
        /// The innermost long work of the opening (`OpeningWork`), while it runs.
        const LongWork* work = nullptr;
    };
    Opening m_opening;
    /// A quit skipped the steps after a load; they run should the user keep the window.
    bool m_refreshAfterQuit = false;

    // ---- Long work: a search, a save, an export, a merge (MainFrameLongWork.cpp) ----

public:
    /// A quit of the program while long work runs (`LongWork`): the quit is handed to the work
    /// (a search, an export or a merge stops at its next step, a save the user asked for goes
    /// on) and true is returned; the close is to be refused now and comes again, forced when
    /// `forced`, once the outermost work has ended. False when no long work runs.
    bool handQuitToLongWork(bool forced);
    /// While a long work that lets the window only paint runs (`LongWork::Answer::PAINT`; one of
    /// `PAINT_KEEPING_INPUT` leaves the input queued for after it), called at each of its paints:
    /// takes the user's keys, clicks and wheel turns out of the display's queue; the quit key and
    /// a close request of the window are handed to the work (`handQuitToLongWork`), other keys
    /// are refused (the status line says so once the work has ended). Returns whether the user
    /// asked to quit; false when no such work runs.
    bool takeInputDuringLongWork();
    /// The outermost long work ends: after a quit the window closes from the main loop, else a
    /// refused key is told in the status line.
    void endLongWork();

private:
    /// What happened during the running long work that its end acts on.
    struct AfterLongWork {
        bool quit = false;
        bool forced = false;
        bool keysRefused = false;
    };
    AfterLongWork m_afterLongWork;

    /// Where the window's close stands: none, asking its questions, or gone through.
    enum class Closing { NO, ASKING, DONE };
    Closing m_closing = Closing::NO;
    MainMenu* m_mainMenu = nullptr;
    std::unique_ptr<EditTarget> m_editTarget;
    std::unique_ptr<FileDropPanelMainFrameController> m_fileDropController;
    std::unique_ptr<MainWindowOperations> m_operations;

    // Media devices (MainFrameMedia.cpp).
    /// Creates the foot switch, on when the foot-switch feature is, and joins it to the player,
    /// the editors and the preference page.
    void setUpFootSwitch();

public:
    /// Creates the controller of the player hotkeys and media keys for this window, through the
    /// main loop: after the first frame, which waits for no session bus.
    void initHotkeyPlayerController() override;

private:
    // ---- Exports, REFI-QDA, merging and printing ----

public:
    /// The print view: writes the XHTML of the first text selected in the texts panel into a
    /// new private temporary folder and opens it with the system's opener. A failed write starts
    /// no viewer, removes the folder and shows "SAVE_FILE_FAILED_STATUS". A quit while the page
    /// is written stops it: the folder goes, nothing opens and nothing is told. The written path,
    /// or empty on failure or stop.
    wxString printView();
    /// Safe write of the XHTML of the first text selected in the texts panel to `path`, as long
    /// work ("EXPORT_RUNNING") on a worker while the window paints; false (logged, target
    /// untouched) when no selected text exists or the write fails. Throws `WorkStopped`, having
    /// written nothing, when a quit stopped it.
    static bool exportXhtml(std::shared_ptr<Project> project, const wxString& path);
    /// The REFI-QDA export (command 185): asks for a ".qdpx" or ".qdc" target, shows the format's
    /// hint and writes a snapshot of the active project (the archive on a worker thread the
    /// window waits for). Success is silent; a failure leaves the target as it was and shows
    /// "SAVE_FILE_FAILED_STATUS". True when a file was written.
    bool exportQdpx();
    /// The code book of `project` at `path` by safe writing; false on failure.
    static bool writeQdcFile(const std::shared_ptr<Project>& project,
                             const boost::filesystem::path& path);
    /// The project archive of `project` at `path`, replacing it in one step; false on failure.
    static bool writeQdpxFile(const std::shared_ptr<Project>& project,
                              const boost::filesystem::path& path);

    /// Queues the import of a REFI-QDA file on the operation queue (after the waiting jobs):
    /// asks to save a dirty project, shows the import hint, and for `extension` ".qdpx", ".qdc",
    /// ".qde" or ".zip" (lower case, with its dot; the reader tells the kind from the content)
    /// reads the file into a new project that becomes the
    /// active one, proposes `proposeImportSavePath` and forces a save as, then lists the
    /// reader's warnings. A file that cannot be read shows the file error and
    /// "PROJECT_LOAD_FAILED" and leaves the emptied project active. The side panels follow in
    /// every case. The file is read as a project file is (the window shows "Loading project"
    /// and answers, the read runs aside). A quit ends the flow where it arrives: before the
    /// read it does not begin, during it the read ends, at the save's chooser the import the
    /// user has not seen goes, and no question after it opens.
    void loadRefiFile(const std::string& extension, const boost::filesystem::path& path);
    /// The save path proposed for an imported REFI-QDA file: in its file name only (letter case
    /// ignored) every ".qdc", ".qdpx", ".qde" and ".zip" becomes "_qdc", "_qdpx", ... and
    /// ".q7project" is appended; the folder stays as it is.
    static wxString proposeImportSavePath(const wxString& path);

    /// Merges another project (command 213): explanation, one project or REFI-QDA file, what its
    /// reader left out or changed (as opening the file lists it), the identifier, the
    /// differences when texts or AI dialogs differ, an autosave copy and the
    /// merge as one undo step. Cancelling anywhere, or a file that cannot be read, leaves the
    /// open project and the project registry as they were.
    void fusionProject();

    /// The proposed name of an export: "<project stem> - <suggestion>" (the suggestion alone
    /// without a project file), followed by a space and `time` as "%Y-%m-%d_%H%M" when given.
    static wxString proposeExportName(const wxString& projectFile, const wxString& suggestion,
                                      const std::optional<wxDateTime>& time = std::nullopt);
    /// The single-text exports (Word, subtitles) of `text`, read live while the window waits.
    void exportText(const std::shared_ptr<Text>& text);
    void exportTextAsSrt(const std::shared_ptr<Text>& text);
    /// All texts in one ZIP file, written from a snapshot; the result is not reported unless
    /// the export failed.
    void exportAllTexts();
    void exportAllTextsAsSrt();
    /// The AI documentation of one dialog, from a snapshot removed also when cancelled.
    void exportAIDialog(const std::shared_ptr<AIDialog>& dialog);
    /// The project summaries of `project` (a snapshot the caller removes).
    void exportCodesAndQuotes(const std::shared_ptr<Project>& project);
    void exportCaseSummaries(const std::shared_ptr<Project>& project);
    void exportGroupComments(const std::shared_ptr<Project>& project);
    void exportAIDocumentation(const std::shared_ptr<Project>& project);
    /// The command handler's form of the summaries: a snapshot of the active project taken and
    /// removed around the export.
    void exportSummaryOfSnapshot(ProjectSummary summary);
    /// Exports what the selected view shows; nothing without a selected view.
    void exportView();
    /// The table export (XLSX): the table view's active table (`currentView`) or all codes by
    /// all texts; the exporter's errors and warnings are reported one per line.
    void exportTable(bool currentView);
    /// The message of an export's result, empty when none is shown: after a failure or with
    /// errors "SAVE_FILE_ERROR" and each error on a line of its own; else each warning after a
    /// line break (the message begins with one); else, with `withWarning`,
    /// "EXPORT_FINISHED_WITH_WARNING". The lists are UTF-8 and shown in their (byte) order.
    static wxString exportResultMessage(bool failed, bool withWarning,
                                        const std::set<std::string>& errors,
                                        const std::set<std::string>& warnings);
    /// Reports an export's result: "SAVE_FILE_FAILED_STATUS" as an error or "EXPORT_FINISHED"
    /// in the status line, and `exportResultMessage` when it is not empty.
    void showExportResult(bool failed, bool withWarning, const std::set<std::string>& errors,
                          const std::set<std::string>& warnings);
    /// Replaces the clock of the view exports' time stamps (empty: the local time) and hands
    /// back the one replaced.
    AutosaveClock setExportClock(AutosaveClock clock);

private:
    void runRefiImportJob(const std::string& extension, const boost::filesystem::path& path);
    /// The part of the import after its questions: reads the file into a project of its own
    /// (the window painting, a quit ending it), makes that the active one and has it saved.
    void importRefiFile(const boost::filesystem::path& path);
    /// Lets the window answer until the reader's tree, freed on a worker, is gone.
    void waitForFreedRead();
    /// Whether the program is to quit: the quit key or the window's close while a project
    /// opened or the import asked, the window closing, the program's quit (`QuitState`), or a
    /// quit requested from outside (a signal) before or since the main loop ran. A flow of
    /// questions and steps looks here before each step and takes none once it is true.
    bool quitUnderWay() const;
    /// The quit key in a question of the import: the program quits as from the main window.
    void quitFromImportQuestion();
    /// Reads the chosen file into a source project and merges it; the file dialog was answered.
    void mergeFromFile(const boost::filesystem::path& path);
    /// The Word export of a document: asks for the target of kind `kind` (no options) and runs
    /// the exporter `make` builds after the dialog on a worker; reports the result.
    void exportDocument(const wxString& titleKey, const wxString& proposal,
                        const std::function<std::unique_ptr<DocumentExporter>()>& make);
    void exportSingleText(const std::shared_ptr<Text>& text, bool asSrt);
    void exportTextsAsZip(bool asSrt);
    void exportSummary(ProjectSummary summary, const std::shared_ptr<Project>& project);
    void exportAIDialogOfSnapshot(const std::shared_ptr<AIDialog>& dialog);
    /// The operations of the commands, carried out by this window.
    std::unique_ptr<MainWindowOperations> createOwnOperations();

    AutosaveClock m_exportClock;
};
