// The REFI-QDA import: a project archive or code book read into a new project, which the user
// then saves as a project of this program.
#include "app/mainframe/MainFrame.h"

#include "app/Q7App.h"
#include "app/QuitRequest.h"
#include "app/mainframe/MainTexts.h"
#include "app/mainframe/SidePanelManagers.h"
#include "commands/CommandRegistry.h"
#include "data/Project.h"
#include "data/ProjectMutator.h"
#include "data/ProjectRegistry.h"
#include "data/ProjectSwitch.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/draw/CursorManager.h"
#include "gui/frame/StatusController.h"
#include "gui/textview/TextViewArea.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"
#include "import/RefiProjectLoader.h"
#include "import/XmlLoader.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/LongWork.h"
#include "utils/QuitState.h"

#include <boost/filesystem/path.hpp>
#include <wx/event.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <exception>
#include <functional>
#include <list>
#include <utility>

wxString MainFrame::proposeImportSavePath(const wxString& path)
{
    // Only the file name changes: a folder named "x.qdpx" stays, so the proposal lies in a
    // folder that exists.
    const wxFileName file(path);
    wxString name = file.GetFullName();
    for (const char* extension : {".qdc", ".qdpx", ".qde", ".zip"}) {
        wxString lower = name.Lower();
        for (size_t at = lower.find(extension); at != wxString::npos;
             at = lower.find(extension, at + 1)) {
            name[at] = '_';
            lower[at] = '_';
        }
    }
    name += ".q7project";
    return file.GetPath().empty() ? name : wxFileName(file.GetPath(), name).GetFullPath();
}

void MainFrame::loadRefiFile(const std::string& extension, const boost::filesystem::path& path)
{
    // The import does not drop the jobs that wait before it.
    startOperation("PROJECT_LOAD_FAILED",
                   [this, extension, path](OpToken::Lease) { runRefiImportJob(extension, path); });
}

namespace {

/// While it lives, the quit key pressed in any window (a question that holds the toolkit's grab
/// takes the main window's keys too) goes to `onQuitKey` instead of the focused control.
class QuitKeyFilter : public wxEventFilter {
public:
    QuitKeyFilter(std::function<bool(const wxKeyEvent&)> isQuitKey, std::function<void()> onQuitKey)
        : m_isQuitKey(std::move(isQuitKey)), m_onQuitKey(std::move(onQuitKey))
    {
        wxEvtHandler::AddFilter(this);
    }
    ~QuitKeyFilter() override { wxEvtHandler::RemoveFilter(this); }
    QuitKeyFilter(const QuitKeyFilter&) = delete;
    QuitKeyFilter& operator=(const QuitKeyFilter&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_CHAR_HOOK ||
            !m_isQuitKey(static_cast<const wxKeyEvent&>(event))) {
            return Event_Skip;
        }
        m_onQuitKey();
        return Event_Processed;
    }

private:
    std::function<bool(const wxKeyEvent&)> m_isQuitKey;
    std::function<void()> m_onQuitKey;
};

/// The busy cursor of the import, reset when the job leaves.
class ImportCursor {
public:
    explicit ImportCursor(wxWindow* window) { CursorManager::getInstance()->busy(window, nullptr); }
    ~ImportCursor() { CursorManager::getInstance()->reset(nullptr); }
    ImportCursor(const ImportCursor&) = delete;
    ImportCursor& operator=(const ImportCursor&) = delete;
};

}  // namespace

bool MainFrame::quitUnderWay() const
{
    const Q7App* app = Q7App::get();
    return m_opening.quit || isClosing() || QuitState::isUnderWay() ||
           (app != nullptr && app->isQuitRequested());
}

void MainFrame::quitFromImportQuestion()
{
    if (quitUnderWay()) {
        return;
    }
    m_opening.quit = true;
    QuitState::begin();
    if (Q7App* app = Q7App::get()) {
        // As a quit signal: the questions end with what changes nothing, then the window closes.
        app->requestQuit();
        return;
    }
    QuitRequest::cancelModalDialogs();
    CallAfter([this] { Close(false); });
}

void MainFrame::runRefiImportJob(const std::string& extension, const boost::filesystem::path& path)
{
    const ProjectSwitch::Scope switching;
    // A quit asked for before this job began, or while one of its questions was open, ends the
    // flow: no question after it opens and no step after it runs.
    m_opening.quit = false;
    const QuitKeyFilter quitKey(
        [this](const wxKeyEvent& key) { return isQuitKey(key.GetKeyCode(), key.GetModifiers()); },
        [this] { quitFromImportQuestion(); });
    if (quitUnderWay() || !saveIfDirty() || quitUnderWay()) {
        return;
    }
    MessageDlg::notifyWithLink(this, mainText("REFI_IMPORT_HINT"), REFI_INFO_LINK,
                               PREFID_HIDE_REFI_IMPORT_HINT);
    if (quitUnderWay()) {
        return;
    }
    // Other programs name their archives ".zip", and a project document may come on its own.
    if (extension != ".qdc" && extension != ".qdpx" && extension != ".qde" && extension != ".zip") {
        return;
    }
    importRefiFile(path);
}

void MainFrame::waitForFreedRead()
{
    // The worker hands the tree's memory back to the system, hundreds of megabytes for a large
    // archive, and whatever maps memory meanwhile waits for it: the making of the save's
    // chooser that follows took five times as long, in one pause of the window.
    if (!XmlLoader::isFreeingTrees()) {
        return;
    }
    try {
        const OpeningWork freeing(*this, LongWork::OnQuit::STOP);
        LongWork::runAsideCurrent([] { XmlLoader::waitUntilTreesAreFreed(); });
    } catch (const WorkStopped&) {
        // A quit: the flow ends after the opening, as after a stopped read.
    }
}

void MainFrame::importRefiFile(const boost::filesystem::path& path)
{
    wxLogMessage("Reading the REFI-QDA file %s", wxString(path.wstring()));
    const ImportCursor cursor(this);
    std::shared_ptr<Project> loaded;
    std::list<std::string> warnings;
    wxString refusal;
    {
        const OpeningScope opening(*this);
        // The file is read into a project of its own before the open project is closed: one
        // that cannot be read leaves the window, its project and that project's changes as
        // they were.
        StatusController::getInstance()->setStatusText(mainText("PROJECT_LOAD"));
        std::shared_ptr<Project> aside;
        try {
            RefiProjectLoader loader;
            aside = loader.getProject();
            bool read = false;
            {
                const OpeningWork reading(*this, LongWork::OnQuit::STOP);
                read = loader.loadProject(path);
            }
            if (read) {
                loaded = aside;
            } else {
                // The reader's reason, in the user's language, names the file.
                refusal = loader.getResult().message();
            }
            warnings.assign(loader.getWarnings().begin(), loader.getWarnings().end());
        } catch (const WorkStopped&) {
            loaded.reset();
        } catch (const std::exception& e) {
            wxLogError("Importing %s failed: %s", wxString(path.wstring()), e.what());
            loaded.reset();
        }
        if (!loaded && aside) {
            ProjectRegistry::remove(aside);
        }
        waitForFreedRead();
        // The reader's own records of a large file take a while to free: the window answers
        // before the open project is closed, and the opening's end takes what was pressed
        // meanwhile too.
        paintPendingWindows();
    }
    // The end of the opening takes what was pressed meanwhile: a quit among it ends the flow
    // as one during the read does. Nothing of the read stays and nothing is asked.
    if (quitUnderWay()) {
        if (loaded) {
            ProjectRegistry::remove(loaded);
        }
        return;
    }
    if (!loaded) {
        if (refusal.empty()) {
            showFileErrorDlg(wxString(path.filename().wstring()));
        } else {
            MessageDlg::notify(this, refusal, wxString());
        }
        StatusController::getInstance()->setErrorText(mainText("PROJECT_LOAD_FAILED"));
        refreshAfterLoad();
        return;
    }
    try {
        newProject();
        getViewPanelArea()->reset();
        StatusController::getInstance()->setStatusText(mainText("PROJECT_LOAD_SUCCESS"));
        const wxString proposal = proposeImportSavePath(wxString(path.wstring()));
        setProposedSavePath(proposal);
        // The save dialog opens in the imported file's folder, where the proposal lies.
        const wxString folder = wxFileName(proposal).GetPath();
        if (mainPrefs != nullptr && !folder.empty() && wxFileName::DirExists(folder)) {
            mainPrefs->ChangePref(PREFID_LAST_PATH, folder);
        }
        Project::setActiveProject(loaded);
        CommandRegistry::cleanUp(loaded);
        ProjectMutator::getInstance().setEmpty(loaded, true);
        // The window shows the new project before the chooser, whose making takes a while of its
        // own; a quit meanwhile opens none.
        paintPendingWindows();
        const bool saved = !quitUnderWay() && saveProject(true);
        if (quitUnderWay()) {
            // The user never saw the import: it goes with the quit, and the quit asks nothing
            // about it.
            newProject();
            CommandRegistry::setDirty(Project::getActiveProject(), false);
            return;
        }
        // A cancelled or failed save leaves the imported project open and dirty.
        CommandRegistry::setDirty(loaded, !saved);
        if (!warnings.empty()) {
            showImportWithWarningsDlg(warnings);
        }
    } catch (const std::exception& e) {
        wxLogError("Opening the import of %s failed: %s", wxString(path.wstring()), e.what());
        StatusController::getInstance()->setErrorText(mainText("PROJECT_LOAD_FAILED"));
    }
    refreshAfterLoad();
}
