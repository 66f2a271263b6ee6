#include "app/mainframe/MainFrame.h"

#include "app/mainframe/MainCommandIds.h"
#include "app/mainframe/MainFrameHooks.h"
#include "app/mainframe/MainTexts.h"
#include "app/mainframe/SidePanelManagers.h"
#include "commands/CommandRegistry.h"
#include "commands/EmptyCommand.h"
#include "commands/SpeakerDetection.h"
#include "crash/CrashGuard.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectMutator.h"
#include "data/ProjectRegistry.h"
#include "data/ProjectSwitch.h"
#include "data/Text.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/draw/CursorManager.h"
#include "gui/editorwindow/Editor.h"
#include "gui/filedialogs/FileHistory.h"
#include "gui/filedialogs/Files.h"
#include "gui/frame/StatusController.h"
#include "gui/textview/TextViewArea.h"
#include "gui/utils/QueuedInput.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"
#include "import/Q7ProjectLoader.h"
#include "import/TextImporter.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"
#include "utils/FreedMemory.h"
#include "utils/LongWork.h"
#include "utils/QuitState.h"

#include <boost/filesystem/path.hpp>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <list>
#include <memory>
#include <optional>
#include <string>

namespace {

/// Resets the main window's cursor when the load job leaves, on every path.
class BusyCursor {
public:
    explicit BusyCursor(wxWindow* window) : m_window(window)
    {
        CursorManager::getInstance()->busy(window, window);
    }
    ~BusyCursor() { CursorManager::getInstance()->reset(m_window); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    wxWindow* m_window;
};

/// The heading followed by the warnings (UTF-8 whatever the process's locale), one per line.
wxString headedWarningList(wxString heading, const std::list<std::string>& warnings)
{
    for (const std::string& warning : warnings) {
        heading += wxString::FromUTF8(warning) + "\n";
    }
    return heading;
}

/// A project of an earlier format: named ".q7" or ".q7a3" (letter case counts), or else of
/// format version 2 or lower.
bool isEarlierFormat(const boost::filesystem::path& path, const std::shared_ptr<Project>& project)
{
    const std::string extension = path.extension().string();
    if (extension == ".q7" || extension == ".q7a3") {
        return true;
    }
    return project->getVersion() <= 2;
}

/// Whether the loader could read and parse the file; a step that throws counts as a failure.
bool readsAsProject(Q7ProjectLoader& loader, const boost::filesystem::path& path)
{
    try {
        return loader.readFile(path);
    } catch (const WorkStopped&) {
        // The user ended the read.
    } catch (const std::exception& e) {
        wxLogError("Reading %s failed: %s", wxString(path.wstring()), e.what());
    } catch (...) {
        wxLogError("Reading %s failed", wxString(path.wstring()));
    }
    return false;
}

/// The active project leaves the state that its loader put it in.
void endLoadingState()
{
    const std::shared_ptr<Project> project = Project::getActiveProject();
    if (project && project->getProjectState() == ProjectState::LOADING) {
        ProjectMutator::getInstance().setProjectState(project, ProjectState::ACTIVE_READY);
    }
}

}  // namespace

void MainFrame::open()
{
    const FileDialogResult result = Files::choseFilesForOpen(this);
    if (result.getStatus() == FileDialogResult::OK) {
        open(result.getWxPaths());
    } else if (result.getStatus() == FileDialogResult::ERROR) {
        showInvalidFileSelectionMessage();
    }
}

void MainFrame::open(const wxArrayString& paths)
{
    if (!Files::isValidOpenFileSelection(paths)) {
        showInvalidFileSelectionMessage();
        return;
    }
    const wxString& first = paths[0];
    if (Files::isProjectFile(first)) {
        loadProject(Converter::wxstr2BoostPath(first));
    } else if (Files::isRefiFile(first)) {
        wxString extension = "." + wxFileName(first).GetExt();
        m_operations->loadRefiFile(extension.Lower(), first);
    } else if (Files::isImportDocumentFile(first)) {
        importDocuments(paths);
    } else if (Files::isMediaFile(first)) {
        newTextsForMedia(paths);
    }
}

void MainFrame::showInvalidFileSelectionMessage()
{
    MessageDlg dialog(this, mainText("INVALID_FILE_SELECTION_1"), MessageDlg::INFO);
    for (const char* key :
         {"INVALID_FILE_SELECTION_2", "INVALID_FILE_SELECTION_3", "INVALID_FILE_SELECTION_4"}) {
        dialog.addLabel(mainText(key), BaseSize<int>(0), true);
    }
    dialog.open(wxString());
}

void MainFrame::showFileErrorDlg(const wxString& fileName)
{
    MessageDlg::notify(this, wxString::Format(mainText("FILE_ERROR"), fileName), wxString());
}

void MainFrame::showLoadFailureDlg(const wxString& fileName, const LoadResult* result)
{
    const wxString reason = result != nullptr && !result->ok() ? result->message() : wxString();
    if (reason.empty()) {
        showFileErrorDlg(fileName);
        return;
    }
    MessageDlg::notify(this, reason, wxString());
}

void MainFrame::showImportWithWarningsDlg(const std::list<std::string>& warnings)
{
    MessageDlg::notify(this, headedWarningList(mainText("IMPORT_FINISHED_WITH_WARNINGS"), warnings),
                       wxString());
}

MainFrame::OpeningScope::OpeningScope(MainFrame& frame) : m_frame(frame)
{
    m_frame.m_opening = Opening{true, false, false, m_frame.quitUnderWay(), false};
    if (TextViewArea* area = m_frame.getTextViewArea()) {
        area->showOpeningProject(true);
    }
}

MainFrame::OpeningScope::~OpeningScope()
{
    // What was pressed until the text is on screen was aimed at the start page.
    m_frame.takeInputWhileOpening();
    m_frame.m_opening.active = false;
    if (TextViewArea* area = m_frame.getTextViewArea()) {
        area->showOpeningProject(false);
    }
    if (m_frame.m_opening.quit) {
        // The quit key's usual way, once the load job has left the queue. (A quit that began
        // elsewhere, a signal, closes the window itself.)
        m_frame.CallAfter([frame = &m_frame, fromOutside = m_frame.m_opening.quitFromOutside] {
            if (fromOutside) {
                // The open project is whole again: its unsaved changes outlast the end that
                // the signal announced, whatever the close asks.
                frame->writeRecoveryCopy();
            }
            frame->Close(false);
        });
    } else if (QuitState::isUnderWay()) {
        // Keys refused do not matter any more.
    } else if (m_frame.m_opening.keysRefused) {
        // After the reason why the project did not open, if there is one.
        StatusController::getInstance()->addErrorText(mainText("PROJECT_LOAD_KEYS_NOT_TAKEN"));
    }
}

MainFrame::OpeningWork::OpeningWork(MainFrame& frame, LongWork::OnQuit onQuit)
    : m_frame(frame), m_previous(frame.m_opening.work)
{
    m_work.emplace(wxString(), onQuit);
    m_frame.m_opening.work = &*m_work;
    // A quit taken before the work began (between the read and the filling) stops it at once.
    if (m_frame.isQuitAskedWhileOpening() || QuitState::isUnderWay()) {
        m_work->quit();
    }
}

MainFrame::OpeningWork::~OpeningWork()
{
    // The work ends as the opening's: its end takes no input from the queue.
    m_work.reset();
    m_frame.m_opening.work = m_previous;
}

bool MainFrame::isQuitKey(std::uint32_t character, int modifiers) const
{
    wxMenuBar* bar = GetMenuBar();
    wxMenuItem* item = bar != nullptr ? bar->FindItem(MainCommandId::EXIT) : nullptr;
    const std::unique_ptr<wxAcceleratorEntry> accelerator(item != nullptr ? item->GetAccel()
                                                                          : nullptr);
    if (!accelerator || character == 0) {
        return false;
    }
    int flags = wxACCEL_NORMAL;
    if ((modifiers & wxMOD_CONTROL) != 0) {
        flags |= wxACCEL_CTRL;
    }
    if ((modifiers & wxMOD_SHIFT) != 0) {
        flags |= wxACCEL_SHIFT;
    }
    if ((modifiers & wxMOD_ALT) != 0) {
        flags |= wxACCEL_ALT;
    }
    return accelerator->GetFlags() == flags &&
           accelerator->GetKeyCode() == static_cast<int>(character);
}

bool MainFrame::takeInputWhileOpening()
{
    if (!m_opening.active) {
        return false;
    }
    QueuedInput::takeInput(this, [this](const QueuedInput::Event& input) {
        using Kind = QueuedInput::Event::Kind;
        if (input.kind == Kind::CLOSE_REQUEST && input.inWindow) {
            m_opening.quit = true;
        } else if (input.kind == Kind::KEY_PRESS) {
            if (isQuitKey(input.character, input.modifiers)) {
                m_opening.quit = true;
            } else if (!input.modifierKey) {
                m_opening.keysRefused = true;
            }
        }
    });
    // A quit signal that comes while the project opens ends the opening as the quit key does.
    if (!m_opening.quitRequestedBefore && quitUnderWay()) {
        m_opening.quitFromOutside = m_opening.quitFromOutside || !m_opening.quit;
        m_opening.quit = true;
    }
    if (m_opening.quit) {
        // The quit is the program's from the key on: the opening's steps end at their next
        // one, and so does every other wait.
        QuitState::begin();
    }
    return m_opening.quit;
}

void MainFrame::loadProject(const boost::filesystem::path& path)
{
    startOperation("PROJECT_LOAD_FAILED", [this, path](OpToken::Lease) {
        runLoadJob(path);
        // The reader's tree of the file is freed by now: its pages go back to the system.
        FreedMemory::giveBackInBackground();
    });
}

void MainFrame::runLoadJob(const boost::filesystem::path& path)
{
    m_opToken.cancelPending();
    const ProjectSwitch::Scope switching;
    if (!saveIfDirty()) {
        return;
    }
    BusyCursor cursor(this);
    const OpeningScope opening(*this);
    // The file is read before the open project is closed: one that cannot become a project
    // leaves the window as it was.
    const std::shared_ptr<Project> active = Project::getActiveProject();
    Q7ProjectLoader loader(active);
    // A project that holds nothing loses nothing when a file that fails its last checks
    // replaces it: those checks may then run while the project fills.
    loader.setChecksWhileFilling(active && active->isEmpty() && !active->isDirty());
    bool read = false;
    {
        const OpeningWork reading(*this, LongWork::OnQuit::STOP);
        read = readsAsProject(loader, path);
    }
    if (!read) {
        // A quit while the file was read leaves the open project as it was, to the close's
        // questions.
        if (!m_opening.quit && !QuitState::isUnderWay()) {
            const LoadResult refusal = loader.getResult();
            showLoadFailureDlg(wxString(path.filename().wstring()), &refusal);
            StatusController::getInstance()->setErrorText(mainText("PROJECT_LOAD_FAILED"));
        }
        endLoadingState();
        return;
    }
    bool loaded = false;
    std::optional<LoadResult> result;
    try {
        newProject();
        StatusController::getInstance()->setStatusText(mainText("PROJECT_LOAD"));
        getViewPanelArea()->reset();
        {
            const OpeningWork filling(*this, LongWork::OnQuit::STOP);
            loaded = loader.loadProject(path);
        }
        result = loader.getResult();
        if (loaded) {
            afterSuccessfulRead(path);
            if (result->changesTheFile()) {
                markChangedByTheRead();
            }
        }
    } catch (const WorkStopped&) {
        loaded = false;
    } catch (const std::exception& e) {
        wxLogError("Loading %s failed: %s", wxString(path.wstring()), e.what());
        loaded = false;
    } catch (...) {
        wxLogError("Loading %s failed", wxString(path.wstring()));
        loaded = false;
    }
    if (!loaded) {
        // The reader emptied what it had filled, but the fill had changed the project: the
        // window holds a new empty one, which nobody is asked to save.
        discardFailedLoad();
        if (m_opening.quit || QuitState::isUnderWay()) {
            // The user ended the load: no question or notice keeps the program from ending.
            endLoadingState();
            return;
        }
        // A step that threw leaves no reason of the reader: the file error says enough.
        showLoadFailureDlg(wxString(path.filename().wstring()), result ? &*result : nullptr);
        StatusController::getInstance()->setErrorText(mainText("PROJECT_LOAD_FAILED"));
    } else if (result && !result->getWarnings().empty()) {
        const std::list<std::string> warnings(result->getWarnings().begin(),
                                              result->getWarnings().end());
        MessageDlg::notify(this,
                           headedWarningList(mainText("PROJECT_LOADED_WITH_WARNINGS"), warnings),
                           wxString());
    }
    endLoadingState();
    refreshAfterLoad();
}

void MainFrame::discardFailedLoad()
{
    // Whatever a step read or set before it threw goes: the window holds an empty project.
    try {
        newProject();
    } catch (...) {
        wxLogError("Emptying the project after a failed load failed");
    }
}

void MainFrame::afterSuccessfulRead(const boost::filesystem::path& path)
{
    StatusController::getInstance()->setStatusText(mainText("PROJECT_LOAD_SUCCESS"));
    CommandRegistry::cleanUp();
    const wxString pathText(path.wstring());
    setCurProjectFile(pathText);
    refreshTitle();
    CrashGuard* guard = CrashGuard::getInstance();
    const std::string narrowPath = pathText.utf8_string();
    guard->write(CrashGuard::KEY_LAST_SAVE, narrowPath);
    guard->write(CrashGuard::KEY_LAST_PROJECT, narrowPath);
    guard->write(CrashGuard::KEY_DIRTY_STATE, CrashGuard::VALUE_CLEAN);
    CommandRegistry::setDirty(false);

    const std::shared_ptr<Project> project = Project::getActiveProject();
    if (isEarlierFormat(path, project)) {
        MessageDlg::notify(this, mainText("OLD_FORMAT_HINT"), wxString());
        if (!saveProject(true)) {
            newProject();
            clearRegistries(false);
            return;
        }
        if (mainPrefs != nullptr && mainPrefs->GetPrefBool(PREFID_PERSON_DETECTION_IMPORT)) {
            const auto texts = DocumentRegistry::getAllTexts(project);
            if (!texts.empty()) {
                const auto group = std::make_shared<EmptyCommand>(project);
                const int words = mainPrefs->GetPrefInt(PREFID_PERSON_DETECTION_WORDS);
                for (const std::shared_ptr<Text>& text : texts) {
                    SpeakerDetection::detectAndInsertPersons(
                        text, static_cast<unsigned int>(std::max(words, 0)), group.get());
                }
            }
            saveProject(false);
        }
        return;
    }
    if (project->getVersion() >= 4) {
        MessageDlg::notify(this, mainText("NEW_FORMAT_HINT"), wxString());
    }
    if (!getCurProjectFile().empty()) {
        FileHistory::getInstance()->add(getCurProjectFile());
        notifyMainFrameAction(MainFrameAction::PROJECT_PATH_CHANGED);
    }
}

void MainFrame::markChangedByTheRead()
{
    // The file holds what the read left out: its next save, or the close's question, is the
    // user's to choose.
    CommandRegistry::setDirty(true);
    CrashGuard::getInstance()->write(CrashGuard::KEY_DIRTY_STATE, CrashGuard::VALUE_DIRTY);
}

void MainFrame::refreshAfterLoad()
{
    // Each step of a large project takes its own share of a second: the window paints between
    // them. A quit that comes meanwhile skips the steps left: the window closes, or, should the
    // user keep it after all, takes them when the quit is withdrawn.
    OpeningWork refreshing(*this, LongWork::OnQuit::FINISH);
    // Only its own steps paint: a command that one of them runs finds no answer due.
    refreshing.get().setPeriod(std::chrono::hours(24));
    const auto paint = [&refreshing] { refreshing.get().answerNow(); };
    const auto paintUnlessQuitting = [this, &paint] {
        paint();
        if (QuitState::isUnderWay()) {
            m_refreshAfterQuit = true;
            return false;
        }
        return true;
    };
    m_refreshAfterQuit = false;
    try {
        updateAIReadFeatureConditions();
        if (!paintUnlessQuitting()) {
            return;
        }
        getCodeManager()->initManager(paint);
        if (!paintUnlessQuitting()) {
            return;
        }
        getTextManager()->initManager();
        if (!paintUnlessQuitting()) {
            return;
        }
        getGroupManager()->initManager();
        getAIDialogManager()->initManager();
        updateLeftManagerBook();
        if (!paintUnlessQuitting()) {
            return;
        }
        ProjectRegistry::afterInitNotification(Project::getActiveProject());
        if (!paintUnlessQuitting()) {
            return;
        }
        // A long first text is put into the editor in batches of blocks with the window
        // painting between them.
        const Editor::BlockBatchPause pause(paint);
        getTextManager()->selectFirst();
    } catch (const std::exception& e) {
        wxLogError("Refreshing the window after a load failed: %s", e.what());
    } catch (...) {
        wxLogError("Refreshing the window after a load failed");
    }
}

void MainFrame::importDocuments(const wxArrayString& paths)
{
    const std::shared_ptr<Project> project = Project::getActiveProject();
    TextImporter importer(project, nullptr);
    const bool wasDirty = project != nullptr && project->isDirty();
    bool imported = false;
    std::size_t made = 0;
    bool stopped = false;
    // What the reading of the files had to change is told once, after the work.
    const TextImporter::Batch batch(importer);
    {
        // A long work: each file is read and parsed on a worker while the window paints and
        // shows the progress, and its text is made on the main thread in steps between which
        // the window paints. A quit stops the work at its next file; the text being made is
        // finished first, so that the quit takes back whole import steps only.
        LongWork importing(mainText("IMPORT_TEXT"), LongWork::OnQuit::STOP);
        try {
            for (std::size_t index = 0; index < paths.size(); ++index) {
                importing.showProgress(static_cast<int>(index), static_cast<int>(paths.size()));
                boost::filesystem::path path;
                try {
                    path = Converter::wxstr2BoostPath(paths[index]);
                } catch (const std::exception& e) {
                    // The converter has logged it; the batch goes on.
                    wxLogWarning("Import of \"%s\" failed: %s", paths[index], e.what());
                    continue;
                }
                TextImporter::ReadFile file;
                importing.runAside([&file, &path] { file = TextImporter::read(path); });
                {
                    // Each text made is one undo step. Its conversion and its speakers' search
                    // run aside and its registrations in paced steps; a quit lets it finish.
                    const LongWork making(wxString(), LongWork::OnQuit::FINISH);
                    const LongWork::Steps paced;
                    if (importer.importRead(path, file)) {
                        imported = true;
                        ++made;
                    }
                }
                if (importing.isStopped()) {
                    throw WorkStopped();
                }
            }
        } catch (const WorkStopped&) {
            stopped = true;
        }
    }
    if (stopped) {
        importer.dropBatchNotes();
        // Outside the work, so that nothing paces or stops the take-back: the project is as it
        // was before the import, with its own changes and its own undo history.
        for (std::size_t step = 0; step < made; ++step) {
            CommandRegistry::undo(project);
        }
        if (!wasDirty) {
            CommandRegistry::setDirty(project, false);
        }
        return;
    }
    // The reading's copies of a long text are freed by now: their pages go back to the system.
    FreedMemory::giveBackInBackground();
    const std::shared_ptr<Text> text = importer.getTextToAutoLoad();
    if (imported && text && getViewSelector()->getSelectedViewId() == TextViewArea::VIEW_ID) {
        // A long text is put into the editor in batches of blocks with the window painting
        // between them; a quit meanwhile lets the text be shown whole first.
        LongWork showing(mainText("IMPORT_TEXT"), LongWork::OnQuit::FINISH);
        // Only the batches paint: a command the showing runs finds no answer due.
        showing.setPeriod(std::chrono::hours(24));
        const Editor::BlockBatchPause pause([&showing] { showing.answerNow(); });
        getTextManager()->select(text);
    }
}

void MainFrame::newTextsForMedia(const wxArrayString& paths)
{
    // Only the last new text is selected; a single file opens the text's edit dialog.
    const bool single = paths.size() == 1;
    for (size_t i = 0; i < paths.size(); ++i) {
        const bool last = i + 1 == paths.size();
        getTextManager()->newText(last, single, paths[i]);
    }
}

void MainFrame::onTextMenu(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case MainCommandId::NEW_TEXT:
        getTextManager()->newText(true, true, wxString());
        break;
    case MainCommandId::LOAD_MEDIA_FILE: {
        const wxString path = Files::choseMediaFile(this, wxString());
        if (!path.empty()) {
            newTextsForMedia(wxArrayString(1, &path));
        }
        break;
    }
    case MainCommandId::IMPORT_TEXTS: {
        const FileDialogResult result = Files::choseFilesForDocumentImport(this);
        if (result.getStatus() == FileDialogResult::OK) {
            importDocuments(result.getWxPaths());
        }
        break;
    }
    default:
        break;
    }
}
