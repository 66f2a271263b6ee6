#include "app/mainframe/MainFrame.h"

#include "app/AppHooks.h"
#include "app/mainframe/ActiveEditorEditTarget.h"
#include "app/mainframe/FileDropPanelMainFrameController.h"
#include "app/mainframe/MainCommandIds.h"
#include "app/mainframe/MainMenu.h"
#include "app/mainframe/MainTexts.h"
#include "commands/CommandRegistry.h"
#include "commands/StoppableWork.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/ProjectSwitch.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/dnd/DnDController.h"
#include "gui/editorwindow/UserInputTracker.h"
#include "gui/filedialogs/FileHistory.h"
#include "gui/filedialogs/Files.h"
#include "gui/frame/FileDropPanel.h"
#include "gui/frame/GlobalSwitch.h"
#include "gui/frame/StatusController.h"
#include "gui/utils/GuiUtils.h"
#include "gui/utils/MainLoopCall.h"
#include "services/transcription/Q7XClient.h"
#include "settings/HotkeyManager.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"
#include "utils/LongWork.h"
#include "utils/ProgramEnd.h"
#include "utils/QuitState.h"

#include <boost/filesystem/path.hpp>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>
#include <wx/wupdlock.h>

#include <exception>
#include <optional>
#include <utility>

namespace {

/// Whether the key press is the hotkey of one of `ids`.
bool isAnyHotkey(const wxKeyEvent& event, std::initializer_list<const wxString*> ids)
{
    const HotkeyManager* hotkeys = HotkeyManager::getInstance();
    for (const wxString* id : ids) {
        if (hotkeys->isHotkeyEvent(event, *id)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void MainFrame::setUpMenusAndDispatch()
{
    if (!m_editTarget) {
        m_editTarget = std::make_unique<ActiveEditorEditTarget>();
    }
    if (!m_operations) {
        m_operations = createOwnOperations();
    }
    createMenuBar();
    bindButtonCommands();
    createFileDrop();
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::onQuit, this);
    // A save chooser takes no quit key itself: it tells it on to the work after its answer.
    Files::setQuitKeyTest(
        [this](std::uint32_t character, int modifiers) { return isQuitKey(character, modifiers); });
}

void MainFrame::createFileDrop()
{
    // The layout installs the frame's drop target (owned by the frame); a second one would
    // replace and delete it.
    FileDropPanel* dropPanel = getFileDropPanel();
    if (dropPanel == nullptr) {
        dropPanel = new FileDropPanel(this, MainCommandId::FILE_DROP);
        SetDropTarget(dropPanel);
    }
    m_fileDropController =
        std::make_unique<FileDropPanelMainFrameController>(*dropPanel, *this, *this);
}

void MainFrame::createMenuBar()
{
    m_mainMenu = new MainMenu(*m_editTarget);
    SetMenuBar(m_mainMenu);
    for (int id :
         {MainCommandId::ABOUT, MainCommandId::CLOSE, MainCommandId::EXIT,
          MainCommandId::PREFERENCES, MainCommandId::NEW_PROJECT, MainCommandId::OPEN_PROJECT,
          MainCommandId::SAVE, MainCommandId::SAVE_AS, MainCommandId::UNDO, MainCommandId::REDO,
          MainCommandId::COPY, MainCommandId::COPY_WITH_REFERENCE, MainCommandId::COPY_REFERENCE,
          MainCommandId::CUT, MainCommandId::PASTE, MainCommandId::SELECT_ALL}) {
        Bind(wxEVT_MENU, &MainFrame::onMainMenu, this, id);
    }
    bindTextAndMergeCommands(wxEVT_MENU);
    Bind(wxEVT_MENU, &MainFrame::onLoadMenu, this, MainCommandId::RECENT_FIRST,
         MainCommandId::RECENT_LAST);
    Bind(wxEVT_MENU, &MainFrame::onLoadMenu, this, MainCommandId::CLEAR_RECENT);
}

void MainFrame::bindTextAndMergeCommands(const wxEventTypeTag<wxCommandEvent>& type)
{
    for (int id :
         {MainCommandId::NEW_TEXT, MainCommandId::IMPORT_TEXTS, MainCommandId::LOAD_MEDIA_FILE}) {
        Bind(type, &MainFrame::onTextMenu, this, id);
    }
    Bind(
        type, [this](wxCommandEvent&) { m_operations->mergeProject(); },
        MainCommandId::MERGE_PROJECT);
}

void MainFrame::bindButtonCommands()
{
    for (int id : {MainCommandId::OPEN_PROJECT, MainCommandId::NEW_PROJECT, MainCommandId::SAVE,
                   MainCommandId::SAVE_AS, MainCommandId::EXPORT_UNUSED,
                   MainCommandId::EXPORT_XHTML, MainCommandId::EXPORT_CURRENT_VIEW,
                   MainCommandId::EXPORT_ALL_TEXTS, MainCommandId::EXPORT_ALL_TEXTS_SRT,
                   MainCommandId::EXPORT_AI_DOCUMENTATION, MainCommandId::EXPORT_TEXT,
                   MainCommandId::EXPORT_TEXT_SRT, MainCommandId::EXPORT_AI_DIALOG,
                   MainCommandId::EXPORT_THEMATIC_SUMMARIES, MainCommandId::EXPORT_CASE_SUMMARIES,
                   MainCommandId::EXPORT_GROUP_COMMENTS, MainCommandId::EXPORT_TABLE,
                   MainCommandId::PREFERENCES_BUTTON, MainCommandId::EXIT_BUTTON}) {
        Bind(wxEVT_BUTTON, &MainFrame::onMainMenu, this, id);
    }
    bindTextAndMergeCommands(wxEVT_BUTTON);
    Bind(wxEVT_BUTTON, &MainFrame::onLoadMenu, this, MainCommandId::RECENT_FROM_POPUP);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { exportQdpx(); }, MainCommandId::EXPORT_QDPX);
}

std::unique_ptr<EditTarget> MainFrame::setEditTarget(std::unique_ptr<EditTarget> target)
{
    // The menu bar keeps a reference to the link: swap the contents, not the object it sees.
    std::unique_ptr<EditTarget> previous = std::move(m_editTarget);
    m_editTarget = target ? std::move(target) : std::make_unique<ActiveEditorEditTarget>();
    if (m_mainMenu != nullptr) {
        m_mainMenu->setEditTarget(*m_editTarget);
    }
    return previous;
}

std::unique_ptr<MainWindowOperations>
MainFrame::setOperations(std::unique_ptr<MainWindowOperations> operations)
{
    std::unique_ptr<MainWindowOperations> previous = std::move(m_operations);
    m_operations = operations ? std::move(operations) : createOwnOperations();
    return previous;
}

void MainFrame::startOperation(const wxString& failureKey, std::function<void(OpToken::Lease)> job)
{
    try {
        m_opToken.startOrDeferWithLease(std::move(job));
    } catch (const std::exception& e) {
        // The lease has ended in the unwinding; the queue goes on with the next job.
        wxLogError("%s: %s", failureKey, e.what());
        StatusController::getInstance()->setErrorText(mainText(failureKey));
    }
}

void MainFrame::saveThroughQueue(bool saveAs)
{
    // The job reads the project file when it runs, not when the command was given.
    startOperation("PROJECT_SAVE_FAILED", [this, saveAs](OpToken::Lease lease) {
        saveProjectAsync(saveAs || getCurProjectFile().empty(), std::move(lease));
    });
}

void MainFrame::newProjectThroughQueue()
{
    startOperation("NEW_PROJECT_FAILED", [this](OpToken::Lease) {
        m_opToken.cancelPending();
        const ProjectSwitch::Scope switching;
        if (!saveIfDirty()) {
            return;
        }
        newProject();
        ProjectRegistry::afterInitNotification(Project::getActiveProject());
    });
}

wxTextCtrl* MainFrame::focusedTextCtrl()
{
    auto* focused = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
    const UserInputTracker& input = UserInputTracker::getInstance();
    if (focused == nullptr || !input.isFocusHandedBack(focused)) {
        return focused;
    }
    // The desktop gave the field the focus back with the window for the click on its menu bar:
    // the user worked in another window, in its field or in its editor (the active editor).
    auto* worked = dynamic_cast<wxTextCtrl*>(input.getLastInputWindow());
    return worked != nullptr && worked->IsShownOnScreen() ? worked : nullptr;
}

void MainFrame::onMainMenu(wxCommandEvent& event)
{
    wxTextCtrl* field = focusedTextCtrl();
    Q7TextCtrl* q7Field = field == nullptr ? nullptr : Q7TextCtrl::getOwnerOf(field);
    EditTarget& editor = *m_editTarget;
    const bool selections = editor.hasActiveEditor() && editor.hasSelections();
    // Cut and the copies: the selection of the focused text field, else the active editor's
    // selections. A field without a selection has nothing to give: the desktop hands the main
    // window's field the focus back when its menu bar is clicked, while the user's selection is
    // in a pin or in a dialog's memo.
    long fieldFrom = 0;
    long fieldTo = 0;
    if (field != nullptr) {
        field->GetSelection(&fieldFrom, &fieldTo);
    }
    const bool fieldSelection = field != nullptr && fieldFrom != fieldTo;
    const auto fieldOrSelection = [&](const std::function<void(wxTextCtrl&)>& fieldAction,
                                      const std::function<void(EditTarget&)>& editorAction) {
        if (fieldSelection || (field != nullptr && !selections)) {
            fieldAction(*field);
        } else if (selections) {
            editorAction(editor);
        }
    };
    switch (event.GetId()) {
    case MainCommandId::NEW_PROJECT:
        newProjectThroughQueue();
        break;
    case MainCommandId::OPEN_PROJECT:
        open();
        break;
    case MainCommandId::SAVE:
        saveThroughQueue(false);
        break;
    case MainCommandId::SAVE_AS:
        saveThroughQueue(true);
        break;
    case MainCommandId::EXIT:
    case MainCommandId::EXIT_BUTTON:
        Close(false);
        break;
    case MainCommandId::PREFERENCES:
    case MainCommandId::PREFERENCES_BUTTON:
        m_operations->showPreferences(-1);
        break;
    case MainCommandId::ABOUT:
        m_operations->showPreferences(7);
        break;
    case MainCommandId::UNDO:
        if (field == nullptr) {
            undo();
        } else if (q7Field != nullptr) {
            q7Field->undo();
        }
        break;
    case MainCommandId::REDO:
        if (field == nullptr) {
            redo();
        } else if (q7Field != nullptr) {
            q7Field->redo();
        }
        break;
    case MainCommandId::CUT:
        fieldOrSelection([](wxTextCtrl& text) { text.Cut(); }, [](EditTarget& e) { e.cut(); });
        break;
    case MainCommandId::COPY:
        fieldOrSelection([](wxTextCtrl& text) { text.Copy(); },
                         [](EditTarget& e) { e.copyWithoutReference(); });
        break;
    case MainCommandId::COPY_REFERENCE:
        fieldOrSelection([](wxTextCtrl& text) { text.Copy(); },
                         [](EditTarget& e) { e.copyOnlyReference(); });
        break;
    case MainCommandId::COPY_WITH_REFERENCE:
        fieldOrSelection([](wxTextCtrl& text) { text.Copy(); },
                         [this](EditTarget& e) {
                             e.copyWithReference();
                             showCopyHint();
                         });
        break;
    case MainCommandId::PASTE:
        if (field != nullptr) {
            field->Paste();
        } else if (editor.hasActiveEditor()) {
            editor.paste();
        }
        break;
    case MainCommandId::SELECT_ALL:
        if (field != nullptr) {
            if (q7Field != nullptr) {
                q7Field->selectAll();
            }
        } else if (editor.hasActiveEditor()) {
            editor.selectAll();
        }
        break;
    case MainCommandId::EXPORT_ALL_TEXTS:
        m_operations->exportAllTexts(false);
        break;
    case MainCommandId::EXPORT_ALL_TEXTS_SRT:
        m_operations->exportAllTexts(true);
        break;
    case MainCommandId::EXPORT_AI_DOCUMENTATION:
        m_operations->exportSummary(MainWindowOperations::Summary::AI_DOCUMENTATION);
        break;
    case MainCommandId::EXPORT_CASE_SUMMARIES:
        m_operations->exportSummary(MainWindowOperations::Summary::CASE_SUMMARIES);
        break;
    case MainCommandId::EXPORT_THEMATIC_SUMMARIES:
        m_operations->exportSummary(MainWindowOperations::Summary::THEMATIC_SUMMARIES);
        break;
    case MainCommandId::EXPORT_GROUP_COMMENTS:
        m_operations->exportSummary(MainWindowOperations::Summary::GROUP_COMMENTS);
        break;
    case MainCommandId::EXPORT_TABLE:
        m_operations->exportTable();
        break;
    case MainCommandId::EXPORT_CURRENT_VIEW:
        m_operations->exportView();
        break;
    case MainCommandId::EXPORT_XHTML:
        printView();
        break;
    case MainCommandId::EXPORT_TEXT:
        m_operations->exportLastClickedText(false);
        break;
    case MainCommandId::EXPORT_TEXT_SRT:
        m_operations->exportLastClickedText(true);
        break;
    case MainCommandId::EXPORT_AI_DIALOG:
        m_operations->exportLastClickedAIDialog();
        break;
    default:
        break;
    }
}

void MainFrame::showCopyHint()
{
    if (mainPrefs == nullptr || !mainPrefs->GetPrefBool(PREFID_COPY_TYPE)) {
        return;
    }
    wxString hint = mainText("COPY_HINT");
    hint.Replace("%hotkey%", HotkeyManager::getInstance()->getLabel(KEYID_COPY), false);
    // An editor of a dialog or of the pin board keeps its window in front of the main window.
    wxWindow* editor = m_editTarget->getWindow();
    wxTopLevelWindow* parent =
        editor != nullptr ? Q7DialogBase::resolveDialogParent(editor) : nullptr;
    const bool elsewhere = parent != nullptr && parent != this;
    if (elsewhere) {
        Enable(false);
    }
    MessageDlg::notify(this, hint, PREFID_COPY_HINT);
    if (elsewhere) {
        parent->Raise();
        Enable(true);
    }
}

void MainFrame::onLoadMenu(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id == MainCommandId::CLEAR_RECENT) {
        FileHistory::getInstance()->clear();
        return;
    }
    wxString path;
    if (id == MainCommandId::RECENT_FROM_POPUP) {
        path = event.GetString();
    } else if (id >= MainCommandId::RECENT_FIRST && id <= MainCommandId::RECENT_LAST) {
        const size_t index = static_cast<size_t>(id - MainCommandId::RECENT_FIRST);
        FileHistory* history = FileHistory::getInstance();
        if (index < history->GetCount()) {
            path = history->GetHistoryFile(index);
        }
    }
    if (path.empty() || !GuiUtils::checkFileExistenceWithGuiErrorNotification(this, path)) {
        return;
    }
    loadProject(Converter::wxstr2BoostPath(path));
}

void MainFrame::undo() const
{
    if (!CommandRegistry::canUndo()) {
        return;
    }
    runUserUndo();
}

void MainFrame::redo() const
{
    if (!CommandRegistry::canRedo()) {
        return;
    }
    runUserRedo();
}

void MainFrame::onKeyDown(wxKeyEvent& event)
{
    // The field's own history first: Ctrl+Z in a text field never undoes a project step.
    Q7TextCtrl* field = Q7TextCtrl::getOwnerOf(wxWindow::FindFocus());
    if (isAnyHotkey(event, {&KEYID_UNDO, &KEYID_UNDO2})) {
        if (field != nullptr) {
            field->undo();
        } else {
            undo();
        }
    } else if (isAnyHotkey(event, {&KEYID_REDO, &KEYID_REDO2, &KEYID_REDO3})) {
        if (field != nullptr) {
            field->redo();
        } else {
            redo();
        }
    } else if (isAnyHotkey(event, {&KEYID_SAVE})) {
        saveThroughQueue(false);
    } else if (isAnyHotkey(event, {&KEYID_SAVE_AS})) {
        saveThroughQueue(true);
    } else if (isAnyHotkey(event, {&KEYID_LOAD})) {
        open();
    } else if (isAnyHotkey(event, {&KEYID_NEW_TEXT})) {
        wxCommandEvent command(wxEVT_MENU, MainCommandId::NEW_TEXT);
        onTextMenu(command);
    } else if (isAnyHotkey(event, {&KEYID_NEW_GROUP})) {
        if (GlobalSwitch::getInstance()->getMode() == GlobalMode::ANALYSIS) {
            m_operations->newGroup();
        } else {
            event.Skip();
        }
    }
}

void MainFrame::onQuit(wxCloseEvent& event)
{
    if (m_closing != Closing::NO) {
        // A second close (a quit signal, the window manager) while the first one's questions
        // are open would tear the window down under them.
        if (event.CanVeto()) {
            event.Veto();
        }
        return;
    }
    // From here on the program quits: every wait ends, and no question opens but the close's
    // own.
    QuitState::begin();
    if (handQuitToLongWork(!event.CanVeto())) {
        // The work ends first (a save the user asked for finishes); the close comes again then.
        if (event.CanVeto()) {
            event.Veto();
        }
        return;
    }
    if (!MainLoopCall::isMainLoopInCharge()) {
        // A close from inside a wait (the terms check's loop, a paint between two steps of
        // work): the waits end first, then the window closes from the main loop, where nothing
        // uses the project any more.
        if (event.CanVeto()) {
            event.Veto();
        }
        AppHooks::get().cancelWaitingDialogs();
        MainLoopCall::run([window = wxWeakRef<MainFrame>(this)] {
            if (window && !window->isClosing()) {
                window->Close(false);
            }
        });
        return;
    }
    m_closing = Closing::ASKING;
    const QuitState::Asking closeQuestions;
    const ProjectSwitch::Scope switching;
    const auto refuse = [this, &event](bool quitGoesOn) {
        m_closing = Closing::NO;
        if (!quitGoesOn) {
            // The user keeps the program: the quit is over, and the steps it skipped run.
            QuitState::withdraw();
            if (std::exchange(m_refreshAfterQuit, false)) {
                CallAfter([this] { refreshAfterLoad(); });
            }
        }
        if (event.CanVeto()) {
            event.Veto();
        }
    };
    m_opToken.cancelPending();
    if (!confirmCloseWithPendingAIRequests()) {
        refuse(false);
        return;
    }
    if (isSaveInProgress() && !waitForRunningSaveBeforeClose(m_opToken.isBusy())) {
        // The window closes once the save has ended, and the quit with it.
        refuse(m_closeAfterSave || m_saveWaitDialog != nullptr);
        return;
    }
    if (!saveIfDirty()) {
        refuse(false);
        return;
    }
    m_closing = Closing::DONE;
    ProgramEnd::begin();
    wxWindowUpdateLocker freeze(getMainPanel());
    persistWindowSize();
    clearRegistries(true);
    DnDController::getInstance()->cleanUp();
    Q7XClient::getInstance()->logout();
    event.Skip();
}

void MainFrame::persistWindowSize()
{
    if (mainPrefs == nullptr) {
        return;
    }
    mainPrefs->ChangePref(PREFID_WINDOW_MAXIMIZED, IsMaximized());
    // The size the window returns to, also while it is maximised.
    const wxSize normal =
        getState().normalSize.IsFullySpecified() ? getState().normalSize : GetSize();
    mainPrefs->ChangePref(PREFID_WINDOW_WIDTH, normal.GetWidth());
    mainPrefs->ChangePref(PREFID_WINDOW_HEIGHT, normal.GetHeight());
}
