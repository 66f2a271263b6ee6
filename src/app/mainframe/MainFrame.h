#pragma once

#include "app/MainWindowLink.h"
#include "app/mainframe/MainFrameOpening.h"
#include "app/mainframe/MainFrameSaving.h"
#include "gui/dialogs/MainLockStack.h"
#include "gui/dialogs/Q7DialogEventProvider.h"
#include "gui/draw/ScrollBarSupport.h"
#include "gui/scaling/MainFrameLink.h"

#include <wx/frame.h>

/// The main window: a frame with the main window's id and the program's title. It holds the
/// busy-lock stack (`MainFrame::MainLocker`, `addLock`, `removeLock`) from which the
/// application's event filter learns what to swallow, and is the parent whose closing, moving or
/// minimising the dialogs inside it follow. Owned by the GUI library once created.
class MainFrame : public wxFrame,
                  public MainWindowLink,
                  public MainFrameLink,
                  public Q7DialogEventProvider,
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

    // ---- Saving, questions before leaving, autosave, crash recovery and new project ----

public:
    /// The local time that names autosave files.
    using AutosaveClock = std::function<wxDateTime()>;

    /// Saves the active project asynchronously: asks for a path when `saveAs` (a cancelled
    /// question ends the call and the lease), copies the project, clears the dirty flag and
    /// writes the copy on the thread "MainFrame::saveProjectAsync"; the completion comes back
    /// to the main thread (`onAfterSaveProject`). `lease` (the operation queue's lease) is kept
    /// until the thread has posted its completion. Never leaves the project clean when nothing
    /// was written. Main thread only.
    template <typename Lease> void saveProjectAsync(bool saveAs, Lease lease)
    {
        startSaveProjectAsync(saveAs, std::make_shared<Lease>(std::move(lease)));
    }
    /// Saves the active project on the calling (main) thread; true when the file was written.
    bool saveProject(bool saveAs);
    /// A registered copy of the active project (dirty flag unchanged, temporary AI messages left
    /// out) with its item mapping; the caller removes it. Main thread only.
    ProjectSnapshot createProjectSnapshotForExport();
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
    /// a worker thread; the project, its path and dirty flag stay untouched. A call while the
    /// previous autosave still writes is skipped. Main thread only.
    void autosave(bool force);
    /// The autosave file for the current project file and the clock's time.
    wxString buildFullAutosavePath() const;
    /// Replaces the clock of the autosave names (empty: the system's local time) and hands back
    /// the one replaced.
    AutosaveClock setAutosaveClock(AutosaveClock clock);
    /// Whether an autosave thread has not reported back yet.
    bool isAutosaveRunning() const { return m_autosaveRunning; }

    /// Reopens what a crashed instance wrote last and gives it that project's own path and
    /// dirty state.
    void recoverProject(const LockfileData& data) override;

    /// Empties the active project (the same object stays active), resets the views, clears the
    /// histories and the crash guard's file keys; no path, clean.
    void newProject();
    /// Handles (false) or drops (true) the pending events, then empties the registries of the
    /// active and the temporary project.
    static void clearRegistries(bool deletePendingEvents);

    /// The current project file; empty for a project never saved.
    const wxString& getCurProjectFile() const { return m_curProjectFile; }
    /// Set by a successful load.
    void setCurProjectFile(const wxString& path) { m_curProjectFile = path; }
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
    /// The chosen path, or none when the question was cancelled.
    std::optional<wxString> choosePath(bool saveAs);
    /// Puts back the state of a save that wrote nothing, and tells the user.
    void failSaveWithoutWrite(const std::shared_ptr<Project>& snapshot);
    void onAutosaveDone(bool ok, const wxString& path, const std::shared_ptr<Project>& snapshot);

    wxString m_curProjectFile;
    std::optional<wxString> m_proposedSavePath;
    bool m_saveInProgress = false;
    bool m_closeAfterSave = false;
    MessageDlg* m_saveWaitDialog = nullptr;
    bool m_mergeContextOpen = false;
    bool m_autosaveRunning = false;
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
    /// The import-complete message with the warnings (UTF-8 text), one per line.
    void showImportWithWarningsDlg(const std::list<std::string>& warnings);

    /// Carries out a command id of the menu bar or a popup; unknown ids do nothing.
    void onMainMenu(wxCommandEvent& event);
    /// The recent-projects commands: clear the list, or load the chosen entry.
    void onLoadMenu(wxCommandEvent& event);
    /// New text, new text for a media file, import of text documents.
    void onTextMenu(wxCommandEvent& event);
    /// The close handler: drops waiting jobs, asks the due questions, waits for a running save
    /// and tears the project down before the window goes.
    void onQuit(wxCloseEvent& event);
    /// Writes the window size and maximised state into the preferences.
    void persistWindowSize();
    /// One undo or redo step of the active project, when there is one.
    void undo() const;
    void redo() const;

    /// The menu bar, null before it is built.
    MainMenu* getMainMenu() const { return m_mainMenu; }
    /// The queue of long project operations (load, new project, save, REFI-QDA import).
    OpToken& getOpToken() { return m_opToken; }
    /// The active editor as the edit commands and the Edit menu see it.
    EditTarget& getEditTarget() { return *m_editTarget; }
    /// Replaces the active editor's link (null: none) and hands back the one replaced.
    std::unique_ptr<EditTarget> setEditTarget(std::unique_ptr<EditTarget> target);
    /// The operations whose dialogs and exports come from other parts of the program.
    MainWindowOperations& getOperations() { return *m_operations; }
    /// Replaces them (null: the defaults, which do nothing) and hands back the ones replaced.
    std::unique_ptr<MainWindowOperations>
    setOperations(std::unique_ptr<MainWindowOperations> operations);

private:
    /// Sets up the menu bar and the handlers of menu commands and keys; called once by the
    /// constructor.
    void setUpMenusAndDispatch();
    void createMenuBar();
    void bindButtonCommands();
    void onWindowSize(wxSizeEvent& event);
    /// Runs `job` on the operation queue; an exception escaping a job started at once is logged
    /// and the text of `failureKey` shown as an error status.
    void startOperation(const wxString& failureKey, std::function<void(OpToken::Lease)> job);
    void saveThroughQueue(bool saveAs);
    void newProjectThroughQueue();
    /// The load job of `loadProject`; never leaves the project in LOADING.
    void runLoadJob(const boost::filesystem::path& path);
    bool readProjectFile(const boost::filesystem::path& path);
    void afterSuccessfulRead(const boost::filesystem::path& path);
    /// The side panels and views follow the project that was (or failed to be) loaded.
    void refreshAfterLoad();
    void importDocuments(const wxArrayString& paths);
    void newTextsForMedia(const wxArrayString& paths);
    /// The focused native text field, or null.
    static wxTextCtrl* focusedTextCtrl();
    void showCopyHint();

    MainMenu* m_mainMenu = nullptr;
    OpToken m_opToken;
    std::unique_ptr<EditTarget> m_editTarget;
    std::unique_ptr<MainWindowOperations> m_operations;
    /// The last size seen while the window was neither maximised nor full screen.
    wxSize m_normalSize;
};
