// The REFI-QDA import: a project archive or code book read into a new project, which the user
// then saves as a project of this program.
#include "app/mainframe/MainFrame.h"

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
#include "import/ProjectLoadHooks.h"
#include "import/RefiProjectLoader.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <boost/filesystem/path.hpp>
#include <wx/filename.h>
#include <wx/log.h>

#include <exception>
#include <list>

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

void MainFrame::runRefiImportJob(const std::string& extension, const boost::filesystem::path& path)
{
    const ProjectSwitch::Scope switching;
    if (!saveIfDirty()) {
        return;
    }
    MessageDlg::notifyWithLink(this, mainText("REFI_IMPORT_HINT"), REFI_INFO_LINK,
                               PREFID_HIDE_REFI_IMPORT_HINT);
    // Other programs name their archives ".zip", and a project document may come on its own.
    if (extension != ".qdc" && extension != ".qdpx" && extension != ".qde" && extension != ".zip") {
        return;
    }
    CursorManager::getInstance()->busy(this, nullptr);
    const OpeningScope opening(*this);
    // The file is read into a project of its own before the open project is closed: one that
    // cannot be read leaves the window, its project and that project's changes as they were.
    StatusController::getInstance()->setStatusText(mainText("PROJECT_LOAD"));
    std::shared_ptr<Project> aside;
    std::shared_ptr<Project> loaded;
    std::list<std::string> warnings;
    wxString refusal;
    try {
        RefiProjectLoader loader;
        aside = loader.getProject();
        if (loader.loadProject(path)) {
            loaded = aside;
        } else {
            // The reader's reason, in the user's language, names the file.
            refusal = loader.getResult().message();
        }
        warnings.assign(loader.getWarnings().begin(), loader.getWarnings().end());
    } catch (const LoadInterrupted&) {
        loaded.reset();
    } catch (const std::exception& e) {
        wxLogError("Importing %s failed: %s", wxString(path.wstring()), e.what());
        loaded.reset();
    }
    if (!loaded && aside) {
        ProjectRegistry::remove(aside);
    }
    if (!loaded) {
        CursorManager::getInstance()->reset(nullptr);
        if (m_opening.quit) {
            return;
        }
        if (refusal.empty()) {
            showFileErrorDlg(wxString(path.filename().wstring()));
        } else {
            MessageDlg::notify(this, refusal, wxString());
        }
        StatusController::getInstance()->setErrorText(mainText("PROJECT_LOAD_FAILED"));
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
        // A cancelled or failed save leaves the imported project open and dirty.
        CommandRegistry::setDirty(loaded, !saveProject(true));
        if (!warnings.empty()) {
            showImportWithWarningsDlg(warnings);
        }
    } catch (const std::exception& e) {
        wxLogError("Opening the import of %s failed: %s", wxString(path.wstring()), e.what());
        StatusController::getInstance()->setErrorText(mainText("PROJECT_LOAD_FAILED"));
    }
    CursorManager::getInstance()->reset(nullptr);
    refreshAfterLoad();
}
