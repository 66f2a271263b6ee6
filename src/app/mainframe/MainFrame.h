#pragma once

#include "app/MainWindowLink.h"
#include "app/mainframe/EditTarget.h"
#include "app/mainframe/MainWindowOperations.h"
#include "gui/dialogs/MainLockStack.h"
#include "gui/dialogs/Q7DialogEventProvider.h"
#include "gui/draw/ScrollBarSupport.h"
#include "gui/scaling/MainFrameLink.h"
#include "utils/OpToken.h"

#include <wx/frame.h>

#include <list>
#include <memory>
#include <string>

class MainMenu;
class wxSizeEvent;
class wxTextCtrl;
class wxCloseEvent;
class wxCommandEvent;
namespace boost::filesystem {
class path;
}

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

private:
    /// Sets up what saving needs once the window's parts exist (autosave and its timer's
    /// handler, the command observer); called once by the constructor.
    void setUpSaving();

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
    /// Runs `job` on the operation queue; an exception escaping it is logged and reported.
    template <typename Job> void startOperation(Job&& job);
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
